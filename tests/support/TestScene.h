#pragma once

#include <memory>

#include "platform/display/Container.h"
#include "platform/pixels/PixelData.h"

namespace testsupport {

// The scene the render snapshot and the window test draw, 320 x 240 units: shapes (fills,
// a line, a curve, a circle, a rounded box), a nine-slice part stretched, a tinted bitmap and a
// masked container. Objects that tests address are named.
std::shared_ptr<platform::Container> buildTestScene();

// A 16 x 16 picture of four coloured quarters, opaque.
std::shared_ptr<platform::PixelData> quarteredPixels();

constexpr int kSceneWidth = 320;
constexpr int kSceneHeight = 240;

}  // namespace testsupport
