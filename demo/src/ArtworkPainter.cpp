#include "demo/src/ArtworkPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "demo/src/ArtworkManners.h"

namespace demo {

namespace {

struct ArtistManner {
    Manner paint;
    Palette palette;
    Grain grain = Grain::None;  // None: the medium decides
};

// The catalogue's artists 201 to 230 in order.
const std::array<ArtistManner, 30> kArtists{{
    {paintInterior, {212, 38, 0.55}},              // interiors and coastal light
    {paintVessel, {28, 30, 0.55}},                 // driftwood cast in bronze
    {paintNightHarbour, {225, 42, 0.6}},           // harbours at night
    {paintRoofs, {14, 200, 0.55}},                 // roofs from the bell tower
    {paintInk, {350, 45, 0.5}},                    // linocut and monotype
    {paintVessel, {210, 200, 0.12}},               // steel and rope
    {paintBands, {182, 55, 0.45}},                 // the river's moods
    {paintScreen, {265, 285, 0.6}},                // video and light
    {paintPortrait, {205, 30, 0.2}},               // the people of the docks
    {paintVessel, {44, 20, 0.75}},                 // vessels mended in gold
    {paintPortrait, {16, 214, 0.6}},               // rust and blue
    {paintGrid, {28, 200, 0.45}},                  // woven maps of streets
    {paintBands, {95, 48, 0.45}},                  // landscapes in one sitting
    {paintInk, {220, 40, 0.05}, Grain::Paper},     // graphite, dense as weather
    {paintVessel, {38, 30, 0.1}},                  // soft forms from hard stone
    {paintInterior, {40, 210, 0.06}},              // long exposures of empty rooms
    {paintBoats, {218, 40, 0.5}},                  // boats, nets and gulls
    {paintStillLife, {28, 160, 0.5}},              // still lifes
    {paintNestedRooms, {34, 200, 0.35}},           // rooms inside rooms
    {paintGeometric, {48, 30, 0.7}, Grain::Wood},  // bright abstracts on found wood
    {paintFigures, {32, 18, 0.35}},                // figures in wax and plaster
    {paintStreet, {0, 0, 0}},                      // street photographs
    {paintInterior, {200, 190, 0.25}},             // northern light on bare walls
    {paintVessel, {172, 190, 0.55}},               // glazes of the sea floor
    {paintGarden, {330, 205, 0.55}},               // gardens
    {paintScreen, {205, 192, 0.5}},                // films of the tide
    {paintShopfronts, {4, 45, 0.7}},               // signs and shopfronts
    {paintFigures, {282, 34, 0.45}},               // musicians mid-song
    {paintGrid, {2, 218, 0.65}},                   // quilts of sailcloth and flags
    {paintMobile, {8, 40, 0.7}},                   // kinetic sculpture
}};

const ArtistManner& mannerOf(const ArtSubject& work) {
    int index = work.artist - 201;
    if (index < 0 || index >= int(kArtists.size())) index = int(work.seed % kArtists.size());
    return kArtists[std::size_t(index)];
}

}  // namespace

Grain ArtworkPainter::grainOf(const ArtSubject& work) {
    const ArtistManner& manner = mannerOf(work);
    if (manner.grain != Grain::None) return manner.grain;
    switch (work.medium) {
        case 1:
            return Grain::Canvas;
        case 4:
        case 8:
            return Grain::Paper;
        case 5:
            return Grain::Weave;
        default:
            return Grain::Photo;
    }
}

double ArtworkPainter::hueOf(int artist) {
    return mannerOf(ArtSubject{artist, 1, std::uint32_t(artist)}).palette.hue;
}

void ArtworkPainter::paint(cairo_surface_t* surface, const ArtSubject& work) {
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    const ArtistManner& manner = mannerOf(work);
    Dice dice(work.seed);
    Palette palette = manner.palette;
    palette.hue += dice.between(-12, 12);  // each work leans a little off the artist's colour
    palette.accent += dice.between(-12, 12);
    cairo_t* cr = cairo_create(surface);
    // Half the works are composed the other way round, and light falls across each from a
    // side of its own: works of one manner then differ in their large masses too.
    bool mirrored = dice.chance(0.5);
    if (mirrored) {
        cairo_translate(cr, width, 0);
        cairo_scale(cr, -1, 1);
    }
    manner.paint(cr, width, height, palette, dice);
    cairo_identity_matrix(cr);
    double angle = dice.between(0, 2 * M_PI), reach = std::hypot(width, height) / 2;
    double cx = width / 2.0, cy = height / 2.0;
    cairo_pattern_t* light =
        cairo_pattern_create_linear(cx - std::cos(angle) * reach, cy - std::sin(angle) * reach,
                                    cx + std::cos(angle) * reach, cy + std::sin(angle) * reach);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.97, 0.9, 0.16);
    cairo_pattern_add_color_stop_rgba(light, 0.45, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(light, 1, 0, 0, 0.05, 0.32);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
    Grain grain = grainOf(work);
    if (grain == Grain::Canvas || grain == Grain::Wood)
        Texture::brushMarks(cr, surface, std::max(1.5, std::min(width, height) * 0.007),
                            work.seed + 1);
    cairo_destroy(cr);
    Texture::apply(surface, grain, work.seed);
}

void ArtworkPainter::paintAt(cairo_t* cr, double x, double y, double width, double height,
                             const ArtSubject& work) {
    int pixelsWide = std::max(1, int(std::lround(width)));
    int pixelsHigh = std::max(1, int(std::lround(height)));
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh);
    paint(surface, work);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, width / pixelsWide, height / pixelsHigh);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

}  // namespace demo
