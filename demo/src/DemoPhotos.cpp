#include "demo/src/DemoPhotos.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>

#include "demo/src/PictureIndex.h"
#include "demo/src/PictureMaker.h"
#include "demo/src/RecordWriter.h"

namespace demo {

namespace {

std::shared_ptr<platform::PixelData> photograph(const platform::PixelData& subject,
                                                std::uint32_t seed) {
    constexpr int kSide = 560;
    auto photo =
        platform::PixelData::create(kSide, kSide, platform::Transparency::Opaque, 0xFF808080);
    cairo_t* cr = cairo_create(photo->surface());
    cairo_translate(cr, kSide / 2.0, kSide / 2.0);
    double scale = double(kSide) / std::max(subject.width(), subject.height());
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -subject.width() / 2.0, -subject.height() / 2.0);
    cairo_set_source_surface(cr, subject.surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(photo->surface());

    // Sensor noise and a brighter exposure.
    std::mt19937 noise(seed);
    std::uint8_t* rows = photo->data();
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(rows + std::size_t(y) * photo->stride());
        for (int x = 0; x < kSide; ++x) {
            std::uint32_t pixel = row[x];
            std::uint32_t out = 0xFF000000;
            for (int shift : {16, 8, 0}) {
                int value = int((pixel >> shift) & 0xFF) + 6 + int(noise() % 21) - 10;
                out |= std::uint32_t(std::clamp(value, 0, 255)) << shift;
            }
            row[x] = out;
        }
    }
    photo->markDirty();
    return photo;
}

bool save(const std::string& path, const std::string& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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

bool DemoPhotos::write(const Catalogue& catalogue, const std::string& directory,
                       std::string& error) {
    for (int id : artworks()) {
        const Artwork* work = catalogue.artwork(id);
        if (!work) {
            error = "no artwork " + std::to_string(id);
            return false;
        }
        auto subject = PictureMaker::draw(PictureIndex::artworkSpec(*work, catalogue));
        auto photo = photograph(*subject, static_cast<std::uint32_t>(id));
        if (!save(directory + "/" + fileName(id),
                  PictureMaker::encode(*photo, PictureFormat::Jpeg, 80), error))
            return false;
    }
    // A gallery's front, which is no artwork: the search must not find one in it.
    PictureSpec wall;
    wall.title = "Gallery wall";
    wall.caption = "no artwork here";
    wall.width = 640;
    wall.height = 480;
    wall.seed = 12345;
    auto photo = photograph(*PictureMaker::draw(wall), 7);
    return save(directory + "/" + kNotAnArtwork,
                PictureMaker::encode(*photo, PictureFormat::Jpeg, 80), error);
}

}  // namespace demo
