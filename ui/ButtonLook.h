#pragma once

#include <memory>

namespace platform {
class DisplayObject;
}

// A button drawn live or off. Off, it takes no touches and shows its off look: a part "off_mc"
// of its up state (of the part itself, for a plain container) that the design draws with a
// label that keeps its contrast, in place of the rest of that state. A button whose design has
// no off look is dimmed to the off alpha instead.
namespace ButtonLook {

void show(platform::DisplayObject& button, bool live, double offAlpha);
std::shared_ptr<platform::DisplayObject> offLookOf(const platform::DisplayObject& button);

}  // namespace ButtonLook
