#pragma once

#include <memory>

#include "platform/pixels/PixelData.h"

// The camera photo as the image search wants it: resampled so that its shorter side has the
// given length, then turned a quarter clockwise.
class PhotoPreparation {
public:
    // Null for an empty photo or a zero length.
    static std::shared_ptr<platform::PixelData> prepare(const platform::PixelData& photo,
                                                        unsigned shorterSide);
};
