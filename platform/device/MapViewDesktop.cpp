/*
 * Shows an interactive map in an overlay of the stage, and turns pointer, wheel and pinch input
 * into camera moves and info window actions. Painting and hit testing share one geometry:
 * toStage() places a coordinate relative to the camera, markerBounds() and infoBox() build
 * rectangles from that, and both the paint methods and pointer() use them. Cache callbacks,
 * overlay hooks and scheduled reports hold a bare this, so the destructor has to detach the
 * overlay and cancel the reports. A drag is worked out from the camera saved at the press, while
 * wheel and pinch both end in zoomAbout().
 */
#include "platform/device/MapViewDesktop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/device/DialogLayout.h"
#include "platform/device/DialogPainter.h"
#include "platform/device/DialogText.h"
#include "platform/device/MapViewProjection.h"
#include "platform/display/Stage.h"
#include "platform/pixels/PixelData.h"
#include "platform/time/FrameLoop.h"

namespace platform {

namespace {
constexpr std::uint32_t GROUND = 0xEAE6DF;
constexpr std::uint32_t MAJOR_LINE = 0xCBC3B5;
constexpr std::uint32_t MINOR_LINE = 0xDCD6CC;
constexpr std::uint32_t USER_DOT = 0x2F7BEA;
// A press that travels less than this is a click, not a pan.
constexpr double CLICK_SLOP = 8;
// The default pin is measured in radii: two wide and three high, so 22 by 33 units.
constexpr double PIN_RADIUS = 11;

Point centreOf(const Rect& rect) {
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}
}  // namespace

MapViewDesktop::MapViewDesktop(const std::shared_ptr<Stage>& stage, MapTileCache::Settings tiles)
    : tiles_(std::make_unique<MapTileCache>(tiles)),
      labels_(std::make_unique<MapTileCache>(tiles)),
      stage_(stage) {
    tiles_->setOnChange([this] { changed(); });
    labels_->setOnChange([this] { changed(); });
    // The hooks must be filled before the overlay is added. They are kept as a member because
    // raised() registers the same set again.
    overlayHooks_.paint = [this](cairo_t* cairo) { paint(cairo); };
    overlayHooks_.area = [this] { return exists() && visible() ? rect() : Rect{}; };
    overlayHooks_.pointer = [this](const PointerEvent& event) { return pointer(event); };
    if (stage) overlay_ = stage->overlays().add(overlayHooks_);
}

MapViewDesktop::~MapViewDesktop() {
    // The callbacks scheduled in created() use this object, so they must not outlive it.
    FrameLoop::instance().cancelOwnedBy(this);
    if (auto stage = stage_.lock()) stage->overlays().remove(overlay_);
}

void MapViewDesktop::setTileSource(MapTileSource source) {
    MapView::setTileSource(source);
    // The labels are taken out of the source before the next line moves it away; in the other
    // order they would be read from a moved-from object.
    labels_->setSource(source.labels());
    tiles_->setSource(std::move(source));
    changed();
}

void MapViewDesktop::changed() {
    if (auto stage = stage_.lock()) stage->overlays().invalidate(overlay_);
}

void MapViewDesktop::raised() {
    auto stage = stage_.lock();
    if (!stage) return;
    stage->overlays().remove(overlay_);
    // Adding yields a new id, which must replace the old one because changed() and the destructor
    // address the overlay by it.
    overlay_ = stage->overlays().add(overlayHooks_);
}

void MapViewDesktop::created() {
    // As on a device, the view reports itself after the call that made it.
    auto& loop = FrameLoop::instance();
    // The load report is scheduled from inside the creation report, so it cannot come first. Both
    // are owned by this view, which lets the destructor cancel whichever is still pending.
    loop.schedule(
        loop.nowMs(),
        [this] {
            reportCreated();
            auto& next = FrameLoop::instance();
            next.schedule(
                next.nowMs(), [this] { reportLoadComplete(); }, this);
        },
        this);
}

void MapViewDesktop::setUserPosition(std::optional<GeoPosition> position) {
    // The position is kept even while the dot is hidden, so it is there once the location is
    // shown; a repaint is needed only when it is visible.
    userPosition_ = position;
    if (showsUserLocation()) changed();
}

Point MapViewDesktop::toStage(double latitude, double longitude) const {
    const double zoom = camera().zoom;
    const Point centre = MapViewProjection::toWorld(camera().latitude, camera().longitude, zoom);
    Point world = MapViewProjection::toWorld(latitude, longitude, zoom);
    const double size = MapViewProjection::worldSize(zoom);
    // Shifts the place by whole worlds until it is within half a world of the centre. At zoom 0,
    // with the camera at longitude 170, a place at -170 lies about 242 units to the left; rounding
    // -0.94 gives -1, so 256 is added and it lands about 14 units to the right.
    world.x -= std::round((world.x - centre.x) / size) * size;
    const Point middle = centreOf(rect());
    return {middle.x + world.x - centre.x, middle.y + world.y - centre.y};
}

Rect MapViewDesktop::markerBounds(const MapViewMarker& marker, const Point& at) const {
    // An icon stands with its bottom middle on the place. The default pin does too: for a place at
    // (100, 100) its box starts at (89, 67) and ends at y 100.
    if (auto picture = icon(marker.icon))
        return {at.x - picture->width() / 2.0, at.y - picture->height(),
                static_cast<double>(picture->width()), static_cast<double>(picture->height())};
    return {at.x - PIN_RADIUS, at.y - 3 * PIN_RADIUS, 2 * PIN_RADIUS, 3 * PIN_RADIUS};
}

std::vector<const std::pair<const int, MapViewMarker>*> MapViewDesktop::drawOrder() const {
    // The list points into markers() instead of copying, so it must be used up before the markers
    // change.
    std::vector<const std::pair<const int, MapViewMarker>*> order;
    order.reserve(markers().size());
    for (const auto& entry : markers())
        order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        if (a->second.latitude != b->second.latitude)
            return a->second.latitude > b->second.latitude;
        return a->second.textId < b->second.textId;
    });
    return order;
}

std::optional<int> MapViewDesktop::markerAt(const Point& stagePoint) const {
    // The marker drawn on top takes the click.
    const auto order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Point at = toStage((*it)->second.latitude, (*it)->second.longitude);
        // The whole rectangle counts as a hit, including the corners around the pin or transparent
        // parts of an icon.
        if (markerBounds((*it)->second, at).contains(stagePoint)) return (*it)->first;
    }
    return std::nullopt;
}

std::optional<MapViewDesktop::InfoBox> MapViewDesktop::infoBox() const {
    const auto open = openInfoWindow();
    if (!open) return std::nullopt;
    // at() throws for an unknown id, so the open window must belong to a marker that is still
    // present.
    const MapViewMarker& marker = markers().at(*open);
    const Point at = toStage(marker.latitude, marker.longitude);
    const Rect pin = markerBounds(marker, at);
    const double padding = 14;
    // Ten units stay free on either side in a narrow view: a view 300 wide allows a box of 280.
    const double maxWidth = std::min(360.0, rect().width - 20);
    DialogText title(marker.title, {"Lato", 22, DialogText::Weight::Bold}, maxWidth - 2 * padding);
    const double infoHeight =
        marker.info.empty()
            ? 0
            : DialogText(marker.info, {"Lato", 19}, maxWidth - 2 * padding).height() + 6;
    double width = title.width() + 2 * padding;
    if (!marker.info.empty())
        width = std::max(width, DialogText(marker.info, {"Lato", 19}).width() + 2 * padding);
    width = std::clamp(width, 80.0, maxWidth);
    const double height = title.height() + infoHeight + 2 * padding;
    // The tip of the tail stops 4 above the marker and the box ends 12 above the tip. With the
    // marker's top at y 67, the tip is at 63 and the box's bottom at 51.
    const Point anchor{at.x, pin.top() - 4};
    return InfoBox{{anchor.x - width / 2, anchor.y - 12 - height, width, height}, anchor};
}

void MapViewDesktop::paintGrid(cairo_t* cairo, const Point& centreWorld) const {
    const Rect& view = rect();
    const Point middle = centreOf(view);
    // Thin lines every quarter tile go first, so that the heavier lines at full tile steps cover
    // them. The steps are fixed in stage units and do not scale with a fractional zoom as the
    // tiles do.
    for (const auto& [step, colour, width] :
         {std::tuple{MapViewProjection::TILE / 4, MINOR_LINE, 0.8},
          std::tuple{MapViewProjection::TILE, MAJOR_LINE, 1.6}}) {
        DialogPainter::setColour(cairo, colour);
        cairo_set_line_width(cairo, width);
        // World coordinate of the view's left edge. With the centre at 1000 and a view 400 wide it
        // is 800, so the first thin line is at 768, 32 units outside the view, where the clip set
        // in paint() hides it.
        const double left = centreWorld.x - (middle.x - view.left());
        const double top = centreWorld.y - (middle.y - view.top());
        for (double x = std::floor(left / step) * step; x <= left + view.width; x += step) {
            const double stageX = view.left() + (x - left);
            cairo_move_to(cairo, stageX, view.top());
            cairo_line_to(cairo, stageX, view.bottom());
        }
        for (double y = std::floor(top / step) * step; y <= top + view.height; y += step) {
            const double stageY = view.top() + (y - top);
            cairo_move_to(cairo, view.left(), stageY);
            cairo_line_to(cairo, view.right(), stageY);
        }
        cairo_stroke(cairo);
    }
}

void MapViewDesktop::paintTiles(cairo_t* cairo, const Point& centreWorld,
                                MapTileCache& cache) const {
    if (cache.source().empty()) return;
    const auto level = cache.source().levelFor(camera().zoom);
    if (!level) return;
    // Tiles exist at whole levels, so a fractional zoom stretches them. At zoom 4.5 with tiles of
    // level 4 the scale is about 1.41 and each tile covers about 362 units.
    const double scale = std::pow(2.0, camera().zoom - *level);
    const double size = MapViewProjection::TILE * scale;
    const Rect& view = rect();
    const Point middle = centreOf(view);
    const double left = centreWorld.x - (middle.x - view.left());
    const double top = centreWorld.y - (middle.y - view.top());
    // The floor matters left of or above the world's origin: with left at -100 and tiles of 256 it
    // gives -1, where plain truncation would give 0 and leave a gap.
    const int firstX = static_cast<int>(std::floor(left / size));
    const int lastX = static_cast<int>(std::floor((left + view.width) / size));
    const int firstY = static_cast<int>(std::floor(top / size));
    const int lastY = static_cast<int>(std::floor((top + view.height) / size));
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            // Only the lookup uses the normalised key. The position below comes from the loop's
            // own x and y, so a tile stays in its column even when its key was changed.
            const auto key = MapTileSource::normalised({*level, x, y});
            if (!key) continue;
            const auto pixels = cache.request(*key);
            if (!pixels) continue;
            double stageX = view.left() + x * size - left;
            double stageY = view.top() + y * size - top;
            // Stage units per pixel of the picture, which need not be 256 wide: a 512 pixel tile
            // covering 256 units is drawn at 0.5.
            const double drawn = size / pixels->width();
            cairo_save(cairo);
            if (drawn == 1) {
                // Whole pixels at the tile's own size: sharp and the cheapest copy.
                stageX = std::round(stageX);
                stageY = std::round(stageY);
            }
            cairo_translate(cairo, stageX, stageY);
            if (drawn != 1) cairo_scale(cairo, drawn, drawn);
            cairo_set_source_surface(cairo, pixels->readSurface(), 0, 0);
            cairo_pattern_t* pattern = cairo_get_source(cairo);
            cairo_pattern_set_filter(pattern, drawn == 1 ? CAIRO_FILTER_FAST : CAIRO_FILTER_GOOD);
            // Scaled, the edge pixels would blend with nothing and seams would show.
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
            // In the tile's own pixels, as the scale is already applied. The rectangle also bounds
            // the padded pattern, which would otherwise smear its edge pixels over the rest of the
            // view.
            cairo_rectangle(cairo, 0, 0, pixels->width(), pixels->height());
            cairo_fill(cairo);
            cairo_restore(cairo);
        }
    }
}

void MapViewDesktop::paintAttribution(cairo_t* cairo) const {
    const std::string& text = tiles_->source().attribution;
    if (text.empty() || tiles_->source().empty()) return;
    const Rect& view = rect();
    // Text wraps at 16 less than the view's width and the box adds 12, so the credit always leaves
    // at least 4 units free on the left.
    DialogText credit(text, {"Lato", 15}, view.width - 16);
    const double width = credit.width() + 12;
    const double height = credit.height() + 6;
    const Rect box{view.right() - width, view.bottom() - height, width, height};
    cairo_rectangle(cairo, box.x, box.y, box.width, box.height);
    DialogPainter::setColour(cairo, 0xFFFFFF, 0.78);
    cairo_fill(cairo);
    credit.paint(cairo, box.x + 6, box.y + 3, 0x444444);
}

void MapViewDesktop::paintMarker(cairo_t* cairo, const MapViewMarker& marker,
                                 const Point& at) const {
    const Rect bounds = markerBounds(marker, at);
    if (auto picture = icon(marker.icon)) {
        cairo_set_source_surface(cairo, picture->readSurface(), bounds.x, bounds.y);
        cairo_paint(cairo);
        return;
    }
    // The default pin: a round head over a point on the place.
    const double r = PIN_RADIUS;
    const Point head{at.x, at.y - 2 * r};
    cairo_move_to(cairo, at.x, at.y);
    // This point is where the arc starts: at 0.77 pi the cosine is about -0.75 and the sine about
    // 0.66. The arc then runs over the top to the mirrored point at 2.23 pi, and closing the path
    // returns to the tip.
    cairo_line_to(cairo, head.x - r * 0.75, head.y + r * 0.66);
    cairo_arc(cairo, head.x, head.y, r, std::numbers::pi * 0.77, std::numbers::pi * 2.23);
    cairo_close_path(cairo);
    DialogPainter::setColour(cairo, DialogLayout::ACCENT);
    cairo_fill(cairo);
    cairo_arc(cairo, head.x, head.y, r * 0.4, 0, 2 * std::numbers::pi);
    DialogPainter::setColour(cairo, 0xFFFFFF);
    cairo_fill(cairo);
}

void MapViewDesktop::paintInfoBox(cairo_t* cairo, const MapViewMarker& marker,
                                  const InfoBox& info) const {
    // Padding, fonts and the gap of 6 before the info text must match those in infoBox(), which
    // sized the box; otherwise the texts would wrap differently or run out of it.
    const double padding = 14;
    DialogPainter::roundedRectangle(cairo, info.box, 8);
    cairo_move_to(cairo, info.anchor.x - 10, info.box.bottom());
    cairo_line_to(cairo, info.anchor.x, info.anchor.y);
    cairo_line_to(cairo, info.anchor.x + 10, info.box.bottom());
    cairo_close_path(cairo);
    DialogPainter::setColour(cairo, 0xFFFFFF);
    // The path is kept so that the outline can be stroked along the same shape.
    cairo_fill_preserve(cairo);
    DialogPainter::setColour(cairo, 0x000000, 0.15);
    cairo_set_line_width(cairo, 1);
    cairo_stroke(cairo);
    const double inner = info.box.width - 2 * padding;
    DialogText title(marker.title, {"Lato", 22, DialogText::Weight::Bold}, inner);
    title.paint(cairo, info.box.x + padding, info.box.y + padding, 0x222222);
    if (!marker.info.empty())
        DialogText(marker.info, {"Lato", 19}, inner)
            .paint(cairo, info.box.x + padding, info.box.y + padding + title.height() + 6,
                   0x666666);
}

void MapViewDesktop::paint(cairo_t* cairo) const {
    const Rect& view = rect();
    // Checked here as well as in the area hook, because paintFrame() calls this directly.
    if (!exists() || !visible() || view.isEmpty()) return;
    cairo_save(cairo);
    cairo_rectangle(cairo, view.x, view.y, view.width, view.height);
    // Grid lines, edge tiles and markers may reach past the view; the clip cuts them off until the
    // final restore.
    cairo_clip(cairo);
    DialogPainter::setColour(cairo, GROUND);
    cairo_paint(cairo);
    const Point centreWorld =
        MapViewProjection::toWorld(camera().latitude, camera().longitude, camera().zoom);
    paintGrid(cairo, centreWorld);
    paintTiles(cairo, centreWorld, *tiles_);

    for (const auto* entry : drawOrder())
        paintMarker(cairo, entry->second, toStage(entry->second.latitude, entry->second.longitude));
    paintTiles(cairo, centreWorld, *labels_);

    if (showsUserLocation() && userPosition_) {
        const Point at = toStage(userPosition_->latitude, userPosition_->longitude);
        // A white disc of radius 10 under a coloured one of 7 leaves a ring 3 wide, which sets the
        // dot off from the map.
        cairo_arc(cairo, at.x, at.y, 10, 0, 2 * std::numbers::pi);
        DialogPainter::setColour(cairo, 0xFFFFFF);
        cairo_fill(cairo);
        cairo_arc(cairo, at.x, at.y, 7, 0, 2 * std::numbers::pi);
        DialogPainter::setColour(cairo, USER_DOT);
        cairo_fill(cairo);
    }
    // Reading the open id is valid here because infoBox() answers only when a window is open.
    if (const auto info = infoBox()) paintInfoBox(cairo, markers().at(*openInfoWindow()), *info);
    paintAttribution(cairo);
    cairo_restore(cairo);
}

bool MapViewDesktop::pointer(const PointerEvent& event) {
    const Point point{event.stageX(), event.stageY()};
    if (event.type() == PointerEvent::DOWN) {
        if (!exists() || !visible() || !rect().contains(point)) return false;
        pressedAt_ = point;
        pressedCamera_ = camera();
        dragged_ = false;
        return true;
    }
    // Without a press that began inside the view, the event is left to others. After such a press,
    // moves and the release are handled even outside it.
    if (!pressedAt_) return false;
    const Point delta{point.x - pressedAt_->x, point.y - pressedAt_->y};
    // Once set, this stays set until the next press, so dragging out and back is not a click. An
    // offset of (6, 6) is about 8.5 and pans; (5, 6) is about 7.8 and is still a click.
    if (std::hypot(delta.x, delta.y) >= CLICK_SLOP) dragged_ = true;
    if (event.type() == PointerEvent::MOVE) {
        if (dragged_) {
            // Each move applies the whole offset to the camera saved at the press, so errors don't
            // add up. Moving the pointer 50 to the right puts the centre 50 further left in the
            // world, and the map follows the pointer.
            const double zoom = pressedCamera_.zoom;
            Point world =
                MapViewProjection::toWorld(pressedCamera_.latitude, pressedCamera_.longitude, zoom);
            world.x -= delta.x;
            world.y -= delta.y;
            const auto position = MapViewProjection::fromWorld(world, zoom);
            moveCamera({position.latitude, position.longitude, zoom});
        }
        return true;
    }
    if (event.type() == PointerEvent::UP) {
        // The press ends before the actions below, so whatever they set off finds no press in
        // progress.
        pressedAt_.reset();
        if (!dragged_) {
            const auto info = infoBox();
            // The window is painted over the markers, so it is tested before them. Its tail is not
            // part of the box.
            if (info && info->box.contains(point))
                tapInfoWindow();
            else if (const auto marker = markerAt(point))
                openInfoWindowOf(*marker);
            else
                closeInfoWindow();
        }
    }
    return true;
}

bool MapViewDesktop::wheel(const Point& stagePoint, double steps) {
    if (!exists() || !visible() || !rect().contains(stagePoint) || steps == 0) return false;
    // Rounding the sum lands on a whole level even after a pinch: one step in from 4.4 gives 5,
    // from 4.6 gives 6.
    return zoomAbout(stagePoint, std::round(camera().zoom + steps));
}

bool MapViewDesktop::pinch(const Point& stagePoint, double scale) {
    if (!exists() || !visible() || !rect().contains(stagePoint)) return false;
    // An unusable scale has no finite logarithm; it is consumed without moving the camera.
    if (!std::isfinite(scale) || scale <= 0) return true;
    // Doubling the scale is one level in, halving it one level out.
    return zoomAbout(stagePoint, camera().zoom + std::log2(scale));
}

bool MapViewDesktop::zoomAbout(const Point& stagePoint, double wanted) {
    const Camera before = camera();
    const double zoom = std::clamp(wanted, MIN_ZOOM, MAX_ZOOM);
    // At a zoom limit the input still counts as handled, though nothing moves.
    if (zoom == before.zoom) return true;
    // The place under the pointer stays under it.
    const Point middle = centreOf(rect());
    const Point offset{stagePoint.x - middle.x, stagePoint.y - middle.y};
    Point world = MapViewProjection::toWorld(before.latitude, before.longitude, before.zoom);
    world.x += offset.x;
    world.y += offset.y;
    const double factor = std::pow(2.0, zoom - before.zoom);
    // With the centre at 1000, the pointer 100 to its right and one level in, the place at 1100
    // moves to 2200, so the new centre is 2100. Near the top and bottom of the world fromWorld()
    // limits the latitude, and the place may then shift.
    const Point scaled{world.x * factor - offset.x, world.y * factor - offset.y};
    const auto position = MapViewProjection::fromWorld(scaled, zoom);
    moveCamera({position.latitude, position.longitude, zoom});
    return true;
}

}  // namespace platform
