#pragma once

#include <memory>

#include "platform/pixels/PixelData.h"

// The camera photo as the image search wants it: resampled so that its shorter side has the
// given length, then turned a quarter clockwise.
class PhotoPreparation {
public:
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    // The size after scaling: the shorter side becomes shorterSide (a square counts as
    // landscape), the other keeps the ratio with its fraction dropped. Zero for an empty photo.
    static Size scaledSize(int width, int height, unsigned shorterSide);

    // Each null for an empty photo or a zero length. `original` is the size of the picture the
    // photo was decoded from when the decoder reduced it (zero: the photo's own): the result has
    // the size scaledSize gives for the original.
    static std::shared_ptr<platform::PixelData> scale(const platform::PixelData& photo,
                                                      unsigned shorterSide, Size original);
    static std::shared_ptr<platform::PixelData> prepare(const platform::PixelData& photo,
                                                        unsigned shorterSide, Size original);
    static std::shared_ptr<platform::PixelData> scale(const platform::PixelData& photo,
                                                      unsigned shorterSide) {
        return scale(photo, shorterSide, Size{});
    }
    static std::shared_ptr<platform::PixelData> prepare(const platform::PixelData& photo,
                                                        unsigned shorterSide) {
        return prepare(photo, shorterSide, Size{});
    }
};
