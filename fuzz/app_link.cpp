// Links that open the app: read, and a shared map's id only ever a number.

#include "fuzz/support/FuzzInput.h"
#include "main/lx/AppLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view link = fuzz::text(data, size);
    AppLink::query(link);
    if (auto id = AppLink::sharedMapId(link)) fuzz::check(*id >= 0, "a map id is never negative");
    fuzz::check(AppLink::idNumber(link) >= 0, "an id number is never negative");
    return 0;
}
