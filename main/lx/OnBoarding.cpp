#include "main/lx/OnBoarding.h"

#include "main/BMEvent.h"
#include "platform/display/InputEvents.h"

OnBoarding::OnBoarding() : StandInOverlay("Welcome") {
    // The stand-in has one page: a tap anywhere ends the carousel.
    pressListener_ =
        addEventListener(platform::PointerEvent::UP, [this](platform::Event&) { skip(); });
}

void OnBoarding::skip() {
    BMEvent done(BMEvent::POINTS_SELECT, BMParams());
    dispatchEvent(done);
}
