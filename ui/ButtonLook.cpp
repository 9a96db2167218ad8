/*
 * Switches a button between its live and off drawings by changing which children of one container
 * are visible. Both functions find that container through the same lookup, and without it or its
 * "off_mc" part the whole object is dimmed instead.
 */
#include "ui/ButtonLook.h"

#include "platform/design/DesignChild.h"
#include "platform/display/Button.h"
#include "platform/display/Container.h"

namespace ButtonLook {

namespace {

// The container that holds the off look: a button's up state, or the part itself.
platform::Container* lookHolder(const platform::DisplayObject& button) {
    if (const auto* pressable = dynamic_cast<const platform::Button*>(&button))
        return dynamic_cast<platform::Container*>(pressable->upState().get());
    return const_cast<platform::Container*>(dynamic_cast<const platform::Container*>(&button));
}

}  // namespace

std::shared_ptr<platform::DisplayObject> offLookOf(const platform::DisplayObject& button) {
    const platform::Container* holder = lookHolder(button);
    return holder ? platform::findChild(*holder, "off_mc") : nullptr;
}

void show(platform::DisplayObject& button, bool live, double offAlpha) {
    button.setTouchable(live);
    platform::Container* holder = lookHolder(button);
    auto offLook = holder ? platform::findChild(*holder, "off_mc") : nullptr;
    if (!offLook) {
        button.setAlpha(live ? 1 : offAlpha);
        return;
    }
    button.setAlpha(1);
    // Live hides the off look and shows its siblings; off does the reverse. With live false, the
    // off look gives false != true, so it is visible.
    for (const auto& part : holder->children())
        part->setVisible(live != (part == offLook));
}

}  // namespace ButtonLook
