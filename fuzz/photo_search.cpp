// The image-search answer of the photo road: any text reads as found or not found, and only a
// safe id leaves it for a record URL.

#include "fuzz/support/FuzzInput.h"
#include "main/PhotoSearchAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RecognitionMatch match = PhotoSearchAnswer::read(fuzz::text(data, size));
    if (!match.found) return 0;
    if (const std::optional<std::string> kept = PhotoSearchAnswer::acceptId(match.id)) {
        fuzz::check(!kept->empty() && kept->size() <= 64, "a kept id is 1 to 64 characters");
        for (char c : *kept)
            fuzz::check((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '_',
                        "a kept id holds letters, digits and _ only");
    }
    return 0;
}
