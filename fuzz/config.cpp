// The configuration document: parsed and prepared with its server text put in place, with and
// without a server override.

#include "fuzz/support/FuzzInput.h"
#include "main/ConfigDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    ConfigDocument::prepare(fuzz::text(data, size), std::nullopt, &error);
    ConfigDocument::prepare(fuzz::text(data, size), std::string("http://127.0.0.1:1/[server-url]"),
                            &error);
    return 0;
}
