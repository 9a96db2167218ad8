#include "main/lx/WelcomeLX.h"

WelcomeLX::WelcomeLX() : StandInOverlay("Message bubble") {}

void WelcomeLX::resizeMe(double width, double height, double scale) {
    record("resizeMe", {describe(width), describe(height), describe(scale)});
}

void WelcomeLX::setCameraPosition(double x, double y) {
    record("setCameraPosition", {describe(x), describe(y)});
    camera_ = {x, y};
}
