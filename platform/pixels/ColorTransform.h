#pragma once

#include <cstdint>

namespace platform {

// A per-channel tint: each unpremultiplied channel becomes value * multiplier + offset, clamped
// to 0..255. Display objects carry one too; pixel data applies it when drawing.
struct ColorTransform {
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 &&
               alphaMultiplier == 1 && redOffset == 0 && greenOffset == 0 && blueOffset == 0 &&
               alphaOffset == 0;
    }

    // A solid tint to 0xRRGGBB, keeping alpha: every visible pixel takes that colour.
    static ColorTransform tint(std::uint32_t rgb) {
        ColorTransform t;
        t.redMultiplier = t.greenMultiplier = t.blueMultiplier = 0;
        t.redOffset = (rgb >> 16) & 0xFF;
        t.greenOffset = (rgb >> 8) & 0xFF;
        t.blueOffset = rgb & 0xFF;
        return t;
    }

    // This transform applied after `inner`.
    ColorTransform concat(const ColorTransform& inner) const {
        ColorTransform r;
        r.redMultiplier = redMultiplier * inner.redMultiplier;
        r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
        r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
        r.redOffset = redMultiplier * inner.redOffset + redOffset;
        r.greenOffset = greenMultiplier * inner.greenOffset + greenOffset;
        r.blueOffset = blueMultiplier * inner.blueOffset + blueOffset;
        r.alphaOffset = alphaMultiplier * inner.alphaOffset + alphaOffset;
        return r;
    }

    bool operator==(const ColorTransform&) const = default;
};

}  // namespace platform
