/*
 * Turns a picture description into pixels and pixels into JPEG or PNG bytes. Drawing creates a
 * cairo surface, lets the artwork painter or a scene painter fill it, adds the museum label where
 * asked, and hands the surface over as pixel data. Two atomic counters, shared by all threads,
 * record how many drawings overlap.
 */
#include "demo/src/PictureMaker.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>

#include "demo/src/ArtworkPainter.h"
#include "demo/src/PictureText.h"
#include "demo/src/ScenePainter.h"
#include "platform/pixels/JpegEncoder.h"

namespace demo {

namespace {

std::atomic<int> drawingNow{0};
std::atomic<int> mostAtOnce{0};

// Counts the pictures being drawn at this moment, keeping the most seen.
class DrawingCount {
public:
    DrawingCount() {
        int now = ++drawingNow;
        int most = mostAtOnce.load();
        // A failed exchange reloads most with the current value, so the loop ends either when this
        // thread stores its count or when another has stored one at least as high. The recorded
        // maximum never drops here.
        while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {
        }
    }
    ~DrawingCount() { --drawingNow; }
    DrawingCount(const DrawingCount&) = delete;
    DrawingCount& operator=(const DrawingCount&) = delete;
};

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    // Tells cairo to go on writing; it calls this repeatedly as the PNG grows.
    return CAIRO_STATUS_SUCCESS;
}

void drawScene(cairo_t* cr, int width, int height, const PictureSpec& picture) {
    switch (picture.style) {
        case PictureStyle::Installation:
            ScenePainter::installation(cr, width, height, picture);
            break;
        case PictureStyle::Room:
            ScenePainter::room(cr, width, height, picture);
            break;
        case PictureStyle::Facade:
            ScenePainter::facade(cr, width, height, picture);
            break;
        case PictureStyle::Logo:
            ScenePainter::logo(cr, width, height, picture);
            break;
        case PictureStyle::Portrait:
            ScenePainter::portrait(cr, width, height, picture);
            break;
        case PictureStyle::Initials:
            ScenePainter::initials(cr, width, height, picture);
            break;
        case PictureStyle::Street:
            ScenePainter::street(cr, width, height, picture);
            break;
        case PictureStyle::Guide:
            ScenePainter::guide(cr, width, height, picture);
            break;
        case PictureStyle::Field:
        // Artworks are painted before this function is reached, so this label only keeps the
        // switch complete.
        case PictureStyle::Artwork:
            ScenePainter::field(cr, width, height, picture);
            break;
    }
}

}  // namespace

std::shared_ptr<platform::PixelData> PictureMaker::draw(const PictureSpec& picture) {
    // Lives until the function returns, so the count covers the whole drawing, including early
    // exits by exception; encoding falls outside it.
    DrawingCount counted;
    // Keeps both sides at least 1 and bounds the memory: 4096 x 4096 at four bytes a pixel is 64
    // MiB.
    int width = std::clamp(picture.width, 1, 4096), height = std::clamp(picture.height, 1, 4096);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (picture.style == PictureStyle::Artwork) {
        // The artwork painter works on the surface itself, before a context for the label is
        // opened on it. A description without works still gets a painting, with its manner picked
        // from the seed.
        ArtworkPainter::paint(surface, picture.works.empty() ? ArtSubject{0, 1, picture.seed}
                                                             : picture.works.front());
    }
    cairo_t* cr = cairo_create(surface);
    if (picture.style != PictureStyle::Artwork) drawScene(cr, width, height, picture);
    // Drawn last so that it lies on top of the work.
    if (picture.label) PictureText::label(cr, width, height, picture.title, picture.caption);
    cairo_destroy(cr);
    // Cairo may hold back drawing; flushing completes it before the pixels are read directly.
    cairo_surface_flush(surface);
    // Only logos have a see-through ground; the rest are declared opaque.
    auto transparency = picture.style == PictureStyle::Logo ? platform::Transparency::Transparent
                                                            : platform::Transparency::Opaque;
    return platform::PixelData::adopt(surface, transparency);
}

int PictureMaker::mostDrawnAtOnce() {
    return mostAtOnce.load();
}

void PictureMaker::resetMostDrawnAtOnce() {
    // Restarts from the drawings still running rather than from zero, since they overlap with
    // whatever starts next.
    mostAtOnce = drawingNow.load();
}

std::string PictureMaker::encode(const PictureSpec& picture) {
    auto pixels = draw(picture);
    if (!pixels || pixels->isEmpty()) return {};
    return encode(*pixels, picture.format);
}

std::string PictureMaker::encode(const platform::PixelData& pixels, PictureFormat format,
                                 int quality) {
    if (pixels.isEmpty()) return {};
    if (format == PictureFormat::Png) {
        std::string out;
        // Cairo hands the bytes over in pieces through appendBytes. If it fails midway, the
        // partial file is dropped and the caller sees an empty string.
        if (cairo_surface_write_to_png_stream(pixels.readSurface(), appendBytes, &out) !=
            CAIRO_STATUS_SUCCESS)
            return {};
        return out;
    }
    // Quality matters only on this path; PNG is lossless and ignores it.
    std::vector<std::uint8_t> bytes = platform::JpegEncoder::encode(pixels, quality);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace demo
