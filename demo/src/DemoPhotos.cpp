/*
 * Turns drawn pictures into repeatable fake phone photos and saves them as JPEG files.
 * DemoPhotos::write goes through the artwork ids, has PictureMaker draw each subject, passes it to
 * photograph and encodes the result, then does the same for a street scene that is no artwork.
 * photograph works backwards: for each pixel of the photo it finds the matching point of the
 * subject through an inverted projective matrix, samples it, then adds light, tint and grain. All
 * randomness comes from the seed, so the same subject and seed give the same photo.
 */
#include "demo/src/DemoPhotos.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

#include "demo/src/PaintKit.h"
#include "demo/src/PictureIndex.h"
#include "demo/src/PictureMaker.h"
#include "demo/src/RecordWriter.h"

namespace demo {

namespace {

// Side of the square photo in pixels. The subject is stretched over the unit square whatever its
// own proportions, so a wide picture comes out nearly square.
constexpr int kSide = 560;

using Matrix = std::array<double, 9>;

// The projective map of the unit square onto the quad (x0,y0)..(x3,y3), corners clockwise
// from the top left.
Matrix squareToQuad(const std::array<double, 8>& q) {
    // The matrix is stored by rows: x = (m0*u + m1*v + m2) / (m6*u + m7*v + 1), and y likewise
    // from the second row. For a parallelogram sx and sy are 0, so g and h vanish and the map is
    // affine. det is 0 when corners 1, 2 and 3 lie on one line, so the quad must not be
    // degenerate.
    double x0 = q[0], y0 = q[1], x1 = q[2], y1 = q[3], x2 = q[4], y2 = q[5], x3 = q[6], y3 = q[7];
    double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    double det = dx1 * dy2 - dx2 * dy1;
    double g = (sx * dy2 - dx2 * sy) / det, h = (dx1 * sy - sx * dy1) / det;
    return {
        x1 - x0 + g * x1, x3 - x0 + h * x3, x0, y1 - y0 + g * y1, y3 - y0 + h * y3, y0, g, h, 1};
}

// Cofactors divided by the determinant, which must not be 0. The last element need not come out as
// 1, so whoever applies the result has to divide by the third row.
Matrix inverse(const Matrix& m) {
    double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    double det = a * A + b * B + c * C;
    return {A / det, -(b * i - c * h) / det, (b * f - c * e) / det,
            B / det, (a * i - c * g) / det,  -(a * f - c * d) / det,
            C / det, -(a * h - b * g) / det, (a * e - b * d) / det};
}

// Blends the four pixels around (x, y) by distance and returns an opaque pixel. The source must be
// at least 2 pixels wide and high.
std::uint32_t sample(const platform::PixelData& source, double x, double y) {
    int width = source.width(), height = source.height();
    // Stopping short of the last pixel keeps ix + 1 inside the row: for a width of 600, x ends at
    // 598.999, so ix is 598 and its neighbour 599.
    x = std::clamp(x, 0.0, width - 1.001);
    y = std::clamp(y, 0.0, height - 1.001);
    int ix = int(x), iy = int(y);
    double fx = x - ix, fy = y - iy;
    auto at = [&](int px, int py) {
        return reinterpret_cast<const std::uint32_t*>(source.data() +
                                                      std::size_t(py) * source.stride())[px];
    };
    std::uint32_t p00 = at(ix, iy), p10 = at(ix + 1, iy), p01 = at(ix, iy + 1),
                  p11 = at(ix + 1, iy + 1);
    std::uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        auto c = [&](std::uint32_t p) { return double((p >> shift) & 0xFF); };
        double top = c(p00) + (c(p10) - c(p00)) * fx, bottom = c(p01) + (c(p11) - c(p01)) * fx;
        out |= std::uint32_t(std::lround(top + (bottom - top) * fy)) << shift;
    }
    return out;
}

// A phone's shot of the subject on a wall: held a little askew and off-square, lit from one
// side with the corners falling dark, warmer than the original and grainy.
std::shared_ptr<platform::PixelData> photograph(const platform::PixelData& subject,
                                                std::uint32_t seed, bool onWall) {
    Dice dice(seed);
    // Each draw advances the dice, so adding or moving one changes every value drawn after it and
    // with it the finished photos.
    double turn = dice.between(-0.02, 0.02), keystone = dice.between(-0.025, 0.025);
    double cx = kSide / 2.0 + dice.between(-6, 6), cy = kSide / 2.0 + dice.between(-6, 6);
    // At 0.5 the subject just about fills the photo, and shift and tilt bare slivers of frame and
    // wall. At 0.56 it reaches about 34 pixels past each edge, more than shift, turn and keystone
    // take back, so neither shows.
    double half = kSide * (onWall ? 0.5 : 0.56);
    std::array<double, 8> corners{-1, -1, 1, -1, 1, 1, -1, 1};
    std::array<double, 8> quad{};
    for (int i = 0; i < 4; ++i) {
        double x = corners[2 * i], y = corners[2 * i + 1];
        // With keystone 0.02 the top edge is scaled by 0.98 and the bottom edge by 1.02.
        double lean = 1 + keystone * y;  // nearer edge wider: the phone is tilted
        x *= half * lean;
        y *= half * (1 - keystone * 0.3 * x / half);
        quad[2 * i] = cx + x * std::cos(turn) - y * std::sin(turn);
        quad[2 * i + 1] = cy + x * std::sin(turn) + y * std::cos(turn);
    }
    // Mapping photo to subject, not the other way, gives every photo pixel exactly one value and
    // leaves no holes.
    Matrix toSquare = inverse(squareToQuad(quad));
    // A share of the subject's side, so roughly 10 pixels here.
    double frame = 0.018;
    double lightX = dice.between(-0.6, 0.6), lightY = dice.between(-0.6, 0);
    auto photo =
        platform::PixelData::create(kSide, kSide, platform::Transparency::Opaque, 0xFF000000);
    std::mt19937 noise(seed);
    for (int y = 0; y < kSide; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(photo->data() + std::size_t(y) * photo->stride());
        for (int x = 0; x < kSide; ++x) {
            double w = toSquare[6] * x + toSquare[7] * y + toSquare[8];
            double u = (toSquare[0] * x + toSquare[1] * y + toSquare[2]) / w;
            double v = (toSquare[3] * x + toSquare[4] * y + toSquare[5]) / w;
            std::uint32_t pixel;
            if (u >= 0 && u <= 1 && v >= 0 && v <= 1)
                pixel = sample(subject, u * subject.width(), v * subject.height());
            else if (u > -frame && u < 1 + frame && v > -frame && v < 1 + frame)
                pixel = 0xFF2A2420;  // the frame
            else
                pixel = 0xFFDAD5CC;  // the wall
            double nx = double(x) / kSide * 2 - 1, ny = double(y) / kSide * 2 - 1;
            // The factor is about 1.04 in the middle and 0.76 in a corner, where nx * nx + ny * ny
            // is 2, before the side light adds or takes up to 0.06. lightY is never positive, so
            // the light does not come from below.
            double light = 1.04 - 0.14 * (nx * nx + ny * ny) + 0.05 * (nx * lightX + ny * lightY);
            std::uint32_t out = 0xFF000000u;
            int shiftIndex = 0;
            for (int shift : {16, 8, 0}) {
                // Index 0 is the red channel and 2 the blue one, which relies on the order of the
                // shifts in the loop.
                double warm = shiftIndex == 0 ? 6 : shiftIndex == 2 ? -6 : 0;
                // Each channel draws its own noise of -12 to 12, so the grain is coloured. A red
                // of 200 in the middle becomes 208 + 6, give or take 12.
                double value =
                    double((pixel >> shift) & 0xFF) * light + warm + (double(noise() % 25) - 12);
                out |= std::uint32_t(std::clamp(int(value), 0, 255)) << shift;
                ++shiftIndex;
            }
            row[x] = out;
        }
    }
    // The pixels were written directly through data(), so the image is told once the last row is
    // done.
    photo->markDirty();
    return photo;
}

bool save(const std::string& path, const std::string& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers opening and
    // writing. Empty bytes count as a failure too, since they hold no picture.
    if (!out || bytes.empty()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

const std::vector<int>& DemoPhotos::artworks() {
    static const std::vector<int> kArtworks{501, 502, 503, 517, 560};
    return kArtworks;
}

std::string DemoPhotos::fileName(int artwork) {
    return RecordWriter::pictureName("artwork-", artwork);
}

// The artwork's id is the seed, so each work has its own tilt, light and grain, the same on every
// run.
std::shared_ptr<platform::PixelData> DemoPhotos::photoOf(const Artwork& work,
                                                         const Catalogue& catalogue) {
    auto subject = PictureMaker::draw(PictureIndex::comparedArtworkSpec(work, catalogue));
    return photograph(*subject, static_cast<std::uint32_t>(work.id), true);
}

std::shared_ptr<platform::PixelData> DemoPhotos::photoOfNoArtwork() {
    // A street of the town, which is no artwork: the search must not find one in it.
    PictureSpec street;
    street.title = "Gull Street";
    street.width = 600;
    street.height = 600;
    street.style = PictureStyle::Street;
    street.seed = 12345;
    return photograph(*PictureMaker::draw(street), 7, false);
}

bool DemoPhotos::write(const Catalogue& catalogue, const std::string& directory,
                       std::string& error) {
    // The first failure ends the run, and files saved before it stay. The directory must already
    // exist, as opening a file does not create it.
    for (int id : artworks()) {
        const Artwork* work = catalogue.artwork(id);
        if (!work) {
            error = "no artwork " + std::to_string(id);
            return false;
        }
        if (!save(directory + "/" + fileName(id),
                  PictureMaker::encode(*photoOf(*work, catalogue), PictureFormat::Jpeg, 80), error))
            return false;
    }
    return save(directory + "/" + kNotAnArtwork,
                PictureMaker::encode(*photoOfNoArtwork(), PictureFormat::Jpeg, 80), error);
}

}  // namespace demo
