/*
 * Two whole-picture passes that rewrite a picture's pixels in place and finish with markDirty().
 * The blur unpacks premultiplied words into a plane of floats, runs a one-dimensional kernel along
 * the rows and then the columns, and packs the rounded result back. The tint works pixel by pixel
 * on unpremultiplied colour. Both reach the rows through the writable data(), so a picture sharing
 * its pixels with a clone gets its own before the first one is read.
 */
#include "platform/pixels/PixelFilters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/pixels/PixelData.h"
#include "platform/pixels/PixelFormat.h"

namespace platform {

namespace {

// Four premultiplied channels per pixel, as floats, for the blur passes.
using Plane = std::vector<float>;

// Sigma is half the size and the kernel reaches three sigmas each way: size 4 gives sigma 2,
// radius 6 and 13 weights.
std::vector<float> gaussianKernel(double size) {
    double sigma = size / 2.0;
    int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
    std::vector<float> kernel(static_cast<std::size_t>(radius) * 2 + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        double w = std::exp(-(i * i) / (2 * sigma * sigma));
        kernel[static_cast<std::size_t>(i + radius)] = static_cast<float>(w);
        sum += w;
    }
    // The sampled weights do not add up to one by themselves; dividing by their sum keeps flat
    // colour, and an opaque alpha of 255, as it was.
    for (float& w : kernel)
        w = static_cast<float>(w / sum);
    return kernel;
}

std::vector<float> boxKernel(double size) {
    int n = std::max(1, static_cast<int>(std::lround(size)));
    // Odd widths centre on the pixel; even ones lean one pixel to the right.
    int left = (n - 1) / 2;
    int right = n / 2;
    // The longer side sets the radius, because convolveLine takes the middle entry as the centre.
    // Size 4 gives left 1, right 2 and the weights 0, 1/4, 1/4, 1/4, 1/4.
    int radius = std::max(left, right);
    std::vector<float> kernel(static_cast<std::size_t>(radius) * 2 + 1, 0.0f);
    for (int i = -left; i <= right; ++i) {
        kernel[static_cast<std::size_t>(i + radius)] = 1.0f / static_cast<float>(n);
    }
    return kernel;
}

// One convolution along a line of `count` pixels `step` floats apart, edges clamped.
void convolveLine(const float* in, float* out, int count, int step, const std::vector<float>& k) {
    int radius = static_cast<int>(k.size() / 2);
    for (int i = 0; i < count; ++i) {
        float sum[4] = {0, 0, 0, 0};
        for (int j = -radius; j <= radius; ++j) {
            float w = k[static_cast<std::size_t>(j + radius)];
            if (w == 0) continue;
            // Past either end the edge pixel is repeated, so the weights used still add up to one
            // and the borders do not fade.
            int at = std::clamp(i + j, 0, count - 1);
            const float* p = in + static_cast<std::ptrdiff_t>(at) * step;
            for (int c = 0; c < 4; ++c)
                sum[c] += w * p[c];
        }
        float* o = out + static_cast<std::ptrdiff_t>(i) * step;
        for (int c = 0; c < 4; ++c)
            o[c] = sum[c];
    }
}

// Both planes must have the same size. The line pass cannot work in place, since later pixels
// still need the unblurred values of earlier ones.
void convolve(Plane& plane, Plane& scratch, int width, int height, const std::vector<float>& k,
              bool horizontal) {
    if (horizontal) {
        for (int y = 0; y < height; ++y) {
            std::size_t offset = static_cast<std::size_t>(y) * width * 4;
            convolveLine(plane.data() + offset, scratch.data() + offset, width, 4, k);
        }
    } else {
        for (int x = 0; x < width; ++x) {
            std::size_t offset = static_cast<std::size_t>(x) * 4;
            // Down a column, neighbouring pixels lie a whole row of floats apart.
            convolveLine(plane.data() + offset, scratch.data() + offset, height, width * 4, k);
        }
    }
    // The result is handed back in plane, so passes can be chained; scratch is left with the old
    // values.
    plane.swap(scratch);
}

// The stride counts bytes, so it is added before the cast to words.
std::uint32_t* rowOf(PixelData& pixels, int y) {
    return reinterpret_cast<std::uint32_t*>(pixels.data() +
                                            static_cast<std::ptrdiff_t>(y) * pixels.stride());
}

std::uint32_t clampChannel(double v) {
    return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

void blurPixels(PixelData& pixels, const BlurFilter& filter) {
    int width = pixels.width();
    int height = pixels.height();
    bool alongX = filter.blurX > 1;
    bool alongY = filter.blurY > 1;
    if (pixels.isEmpty() || (!alongX && !alongY)) return;

    Plane plane(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = rowOf(pixels, y);
        for (int x = 0; x < width; ++x) {
            float* p = &plane[(static_cast<std::size_t>(y) * width + x) * 4];
            // Channel 0 is the lowest byte, blue, and channel 3 is alpha. Blurring them
            // premultiplied keeps transparent pixels from bleeding colour into their neighbours.
            for (int c = 0; c < 4; ++c)
                p[c] = static_cast<float>((row[x] >> (c * 8)) & 0xFF);
        }
    }
    Plane scratch(plane.size());
    bool gaussian = filter.kind == BlurFilter::Kind::Gaussian;
    // Only the box blur repeats; repeated boxes come close to a Gaussian curve.
    int passes = gaussian ? 1 : std::clamp(filter.passes, 1, 15);
    auto kernelX = gaussian ? gaussianKernel(filter.blurX) : boxKernel(filter.blurX);
    auto kernelY = gaussian ? gaussianKernel(filter.blurY) : boxKernel(filter.blurY);
    for (int pass = 0; pass < passes; ++pass) {
        if (alongX) convolve(plane, scratch, width, height, kernelX, true);
        if (alongY) convolve(plane, scratch, width, height, kernelY, false);
    }
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = rowOf(pixels, y);
        for (int x = 0; x < width; ++x) {
            const float* p = &plane[(static_cast<std::size_t>(y) * width + x) * 4];
            std::uint32_t a = clampChannel(p[3]);
            std::uint32_t word = a << 24;
            // Premultiplied channels may never exceed alpha.
            for (int c = 0; c < 3; ++c)
                word |= std::min(clampChannel(p[c]), a) << (c * 8);
            row[x] = word;
        }
    }
    pixels.markDirty();
}

void applyColorTransform(PixelData& pixels, const ColorTransform& t) {
    if (pixels.isEmpty() || t.isIdentity()) return;
    for (int y = 0; y < pixels.height(); ++y) {
        std::uint32_t* row = rowOf(pixels, y);
        for (int x = 0; x < pixels.width(); ++x) {
            // Multipliers and offsets apply to straight colour: red 200 with multiplier 0.5 and
            // offset 20 becomes 120. A fully transparent pixel comes back as 0, so its colour
            // starts from black.
            std::uint32_t argb = unpremultiply(row[x]);
            std::uint32_t a =
                clampChannel(((argb >> 24) & 0xFF) * t.alphaMultiplier + t.alphaOffset);
            std::uint32_t r = clampChannel(((argb >> 16) & 0xFF) * t.redMultiplier + t.redOffset);
            std::uint32_t g =
                clampChannel(((argb >> 8) & 0xFF) * t.greenMultiplier + t.greenOffset);
            std::uint32_t b = clampChannel((argb & 0xFF) * t.blueMultiplier + t.blueOffset);
            row[x] = premultiply((a << 24) | (r << 16) | (g << 8) | b);
        }
    }
    pixels.markDirty();
}

}  // namespace platform
