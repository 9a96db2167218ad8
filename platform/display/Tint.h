#pragma once

#include <cstdint>

#include "platform/pixels/ColorTransform.h"

namespace platform {

// A tint towards 0xRRGGBB by amount 0..1 (0: unchanged, 1: solid colour), alpha kept.
inline ColorTransform tint(std::uint32_t rgb, double amount) {
    ColorTransform transform;
    double keep = 1 - amount;
    transform.redMultiplier = transform.greenMultiplier = transform.blueMultiplier = keep;
    transform.redOffset = ((rgb >> 16) & 0xFF) * amount;
    transform.greenOffset = ((rgb >> 8) & 0xFF) * amount;
    transform.blueOffset = (rgb & 0xFF) * amount;
    return transform;
}

}  // namespace platform
