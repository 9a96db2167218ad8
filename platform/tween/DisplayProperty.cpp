/*
 * Maps a tween property to the matching getter or setter of a display object, so that callers can
 * handle position, alpha, scale and size through one pair of functions. It keeps no state and
 * writes straight through to the target.
 */
#include "platform/tween/DisplayProperty.h"

#include "platform/display/DisplayObject.h"

namespace platform {

// Tests by exclusion, so a newly added property counts as numeric at once, even before get and set
// have a case for it.
bool DisplayProperty::isNumeric(TweenProperty property) {
    return property != TweenProperty::Color && property != TweenProperty::Value;
}

double DisplayProperty::get(const DisplayObject& target, TweenProperty property) {
    switch (property) {
        case TweenProperty::X:
            return target.x();
        case TweenProperty::Y:
            return target.y();
        case TweenProperty::Alpha:
            return target.alpha();
        case TweenProperty::ScaleX:
            return target.scaleX();
        case TweenProperty::ScaleY:
            return target.scaleY();
        case TweenProperty::Width:
            return target.width();
        case TweenProperty::Height:
            return target.height();
        // Listed by name instead of under a default, so that compilers can warn when a new
        // property has no case.
        case TweenProperty::Color:
        case TweenProperty::Value:
            break;
    }
    return 0;
}

void DisplayProperty::set(DisplayObject& target, TweenProperty property, double value) {
    switch (property) {
        case TweenProperty::X:
            target.setX(value);
            break;
        case TweenProperty::Y:
            target.setY(value);
            break;
        case TweenProperty::Alpha:
            target.setAlpha(value);
            break;
        case TweenProperty::ScaleX:
            target.setScaleX(value);
            break;
        case TweenProperty::ScaleY:
            target.setScaleY(value);
            break;
        case TweenProperty::Width:
            target.setWidth(value);
            break;
        case TweenProperty::Height:
            target.setHeight(value);
            break;
        // The write is dropped without an error; isNumeric tells a caller beforehand.
        case TweenProperty::Color:
        case TweenProperty::Value:
            break;
    }
}

}  // namespace platform
