// A design file through all three passes of the parser.

#include <vector>

#include "fuzz/support/FuzzInput.h"
#include "platform/design/DesignParser.h"

// Each pass runs only if the one before succeeded, because the formats are read against the
// palette and the symbols against both. A refused input is a normal result, not a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::DesignParser parser("fuzz.xml", "/nonexistent-design-folder");
    if (!parser.parse(fuzz::text(data, size))) return 0;
    platform::DesignPalette palette;
    platform::DesignFormats formats;
    std::vector<platform::DesignSymbol> symbols;
    if (parser.readPalette(palette) && parser.readFormats(palette, formats))
        parser.readSymbols(palette, formats, symbols);
    return 0;
}
