/*
 * Shows a full-page picture chooser as an overlay on the stage and gives the chosen path, or
 * nothing, to the caller's answer. FilePickerModel holds the listing, selection and outcome;
 * pointer() and key() act on it and then call stepped(), which closes the page or refreshes it.
 * Thumbnails are decoded on worker threads, which put them in a shared inbox that takeArrivals()
 * empties on the frame loop. A generation number ties each result to the listing it was asked for,
 * so results for a folder already left are dropped.
 */
#include "platform/device/FilePickerDesktop.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/device/DialogPainter.h"
#include "platform/device/DialogText.h"
#include "platform/display/Stage.h"
#include "platform/pixels/ImageDecoder.h"
#include "platform/pixels/WorkerPool.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t ACCENT = 0xF15B29;
constexpr std::uint32_t ACCENT_PRESSED = 0xC9481F;
constexpr std::uint32_t INK = 0x222222;
constexpr std::uint32_t QUIET = 0x777777;
constexpr std::uint32_t RULE = 0xE5E5E5;
constexpr std::uint32_t WELL = 0xF2F2F2;
constexpr double HEADER = 104, FOOTER = 112, GAP = 16, NAME = 40;

// Decoded and cut to a square that the tile shows as it is, so a frame never resamples.
std::shared_ptr<PixelData> thumbnailOf(const fs::path& path, int side) {
    // Runs on a worker thread, so it uses just its arguments and reports failure as null. The size
    // is checked before the file is read into memory.
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error || size > PhotoSource::MAX_FILE_BYTES) return nullptr;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    auto picture = ImageDecoder::decodeUpright(bytes, side, side);
    if (!picture || picture->isEmpty() || picture->width() <= 0 || picture->height() <= 0)
        return nullptr;
    // The background is the same grey as WELL, so see-through parts of a picture blend with an
    // empty tile.
    auto thumb = PixelData::create(side, side, Transparency::Opaque, 0xFFF2F2F2);
    if (!thumb || thumb->isEmpty()) return nullptr;
    cairo_t* cairo = cairo_create(thumb->surface());
    // The larger ratio fills the square and lets the longer side overhang. A 400 by 200 picture
    // with side 200 gets scale 1 and an x offset of -100, which cuts 100 from the left and right.
    const double scale = std::max(static_cast<double>(side) / picture->width(),
                                  static_cast<double>(side) / picture->height());
    cairo_translate(cairo, (side - picture->width() * scale) / 2,
                    (side - picture->height() * scale) / 2);
    cairo_scale(cairo, scale, scale);
    cairo_set_source_surface(cairo, picture->readSurface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    // Completes pending drawing before the pixels are handed to another thread.
    cairo_surface_flush(thumb->surface());
    return thumb;
}

void paintButton(cairo_t* cairo, const Rect& rect, const std::string& label, bool primary,
                 bool enabled, bool pressed) {
    DialogPainter::roundedRectangle(cairo, rect, 10);
    if (primary) {
        DialogPainter::setColour(cairo, pressed ? ACCENT_PRESSED : ACCENT, enabled ? 1 : 0.35);
        cairo_fill(cairo);
    } else {
        DialogPainter::setColour(cairo, pressed ? RULE : 0xFFFFFF);
        // Keeps the path so that the outline below can be stroked along it.
        cairo_fill_preserve(cairo);
        DialogPainter::setColour(cairo, 0xCCCCCC);
        cairo_set_line_width(cairo, 2);
        cairo_stroke(cairo);
    }
    DialogText text(label, {"Lato", 20, DialogText::Weight::Bold});
    text.paint(cairo, rect.x + (rect.width - text.width()) / 2,
               rect.y + (rect.height - text.height()) / 2, primary ? 0xFFFFFF : INK);
}

// A folder drawn in the accent colour; the parent's carries an arrow up.
void paintFolder(cairo_t* cairo, const Rect& well, bool parent) {
    // All measures are fractions of the well, so the folder scales with the tile.
    const double width = well.width * 0.46, height = width * 0.72;
    const double x = well.x + (well.width - width) / 2, y = well.y + (well.height - height) / 2;
    DialogPainter::setColour(cairo, ACCENT, 0.75);
    // The tab goes first because the body, drawn in the full colour, covers its lower part.
    DialogPainter::roundedRectangle(cairo, {x, y - height * 0.12, width * 0.42, height * 0.3}, 4);
    cairo_fill(cairo);
    DialogPainter::setColour(cairo, ACCENT);
    DialogPainter::roundedRectangle(cairo, {x, y, width, height}, 6);
    cairo_fill(cairo);
    if (!parent) return;
    const double middle = x + width / 2, top = y + height * 0.22, bottom = y + height * 0.8;
    DialogPainter::setColour(cairo, 0xFFFFFF);
    cairo_set_line_width(cairo, width * 0.07);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cairo, middle, bottom);
    cairo_line_to(cairo, middle, top);
    // Starts a second subpath for the arrow's head; one stroke then draws shaft and head together.
    cairo_move_to(cairo, middle - width * 0.16, top + width * 0.16);
    cairo_line_to(cairo, middle, top);
    cairo_line_to(cairo, middle + width * 0.16, top + width * 0.16);
    cairo_stroke(cairo);
}

}  // namespace

Rect FilePickerDesktop::Layout::tile(int index, int firstRow) const {
    // Rows count from the first one in view. With three columns and firstRow 1, index 7 lands in
    // row 1, column 1; an entry above the view gets a negative row.
    const int row = index / COLUMNS - firstRow, column = index % COLUMNS;
    return {grid.x + gap + column * (tileWidth + gap), grid.y + gap + row * (tileHeight + gap),
            tileWidth, tileHeight};
}

FilePickerDesktop::FilePickerDesktop(const std::shared_ptr<Stage>& stage) : stage_(stage) {}

FilePickerDesktop::~FilePickerDesktop() {
    // The frame listener and the overlay both capture this and must go first. Jobs still running
    // hold the inbox by shared pointer and do not touch the picker.
    if (taker_) FrameLoop::instance().removeEnterFrame(taker_);
    if (auto stage = stage_.lock(); stage && overlay_) stage->overlays().remove(overlay_);
}

DesktopPhotoSource::Chooser FilePickerDesktop::chooser() {
    // The returned function captures this, so the picker must outlive it.
    return [this](const DesktopPhotoSource::ChooserRequest& request,
                  DesktopPhotoSource::Answer answer) {
        open(request.folder ? *request.folder : FilePickerModel::picturesFolder(), request.filters,
             std::move(answer));
    };
}

FilePickerDesktop::Layout FilePickerDesktop::layout() const {
    Layout layout;
    auto stage = stage_.lock();
    // Without a stage a fixed size stands in, so the arithmetic still gives a usable layout.
    const double width = stage ? stage->stageWidth() : 640;
    const double height = stage ? stage->stageHeight() : 1136;
    layout.header = {0, 0, width, HEADER};
    layout.footer = {0, height - FOOTER, width, FOOTER};
    layout.grid = {0, HEADER, width, std::max(0.0, height - HEADER - FOOTER)};
    layout.gap = GAP;
    // Rounded down to a whole number, so the thumbnail side used in requestVisible() equals the
    // tile width. With three columns and width 640, (640 - 64) / 3 gives 192.
    layout.tileWidth = std::floor((width - GAP * (COLUMNS + 1)) / COLUMNS);
    layout.tileHeight = layout.tileWidth + NAME;
    // Counts whole rows, at least one. A grid 920 high with tiles 232 high gives 904 / 248, so 3;
    // the rest may show part of a fourth row.
    layout.visibleRows =
        std::max(1, static_cast<int>((layout.grid.height - GAP) / (layout.tileHeight + GAP)));
    const double buttonWidth = (width - GAP * 3) / 2;
    const double buttonY = layout.footer.y + (FOOTER - 64) / 2;
    layout.cancel = {GAP, buttonY, buttonWidth, 64};
    layout.open = {GAP * 2 + buttonWidth, buttonY, buttonWidth, 64};
    return layout;
}

void FilePickerDesktop::open(const fs::path& folder, std::vector<FileFilter> filters,
                             DesktopPhotoSource::Answer answer) {
    if (filters.empty()) filters.push_back(FileFilter::images());
    // A second request replaces the first, which is cancelled.
    if (isOpen()) finish();
    auto stage = stage_.lock();
    if (!stage) {
        // With no stage to show the page on, the request is answered at once as cancelled.
        if (answer) answer(std::nullopt);
        return;
    }
    answer_ = std::move(answer);
    const Layout shape = layout();
    model_.emplace(folder, std::move(filters), COLUMNS, shape.visibleRows);
    // Sizes requested_ to the new listing, which requestVisible() relies on when it indexes by
    // entry.
    newListing();
    pressed_ = {Press::None, -1};
    Overlay overlay;
    overlay.paint = [this](cairo_t* cairo) { paint(cairo); };
    overlay.pointer = [this](const PointerEvent& event) { return pointer(event); };
    overlay.key = [this](const KeyEvent& event) { return key(event); };
    overlay_ = stage->overlays().add(std::move(overlay));
    requestVisible();
    invalidate();
}

void FilePickerDesktop::newListing() {
    folder_ = model_->folder();
    // Indices now mean other entries, so results still on their way for the old listing must no
    // longer match.
    ++generation_;
    thumbnails_.clear();
    // Runs parallel to the model's entries, one flag each.
    requested_.assign(model_->entries().size(), false);
}

// Must follow each model action that can end the choice or change the folder. After finish() the
// model is gone, so nothing more may be read from it.
void FilePickerDesktop::stepped() {
    if (!model_) return;
    if (model_->outcome() != FilePickerModel::Outcome::Open) {
        finish();
        return;
    }
    // A changed folder or entry count means that the thumbnails' indices are stale.
    if (model_->folder() != folder_ || requested_.size() != model_->entries().size()) newListing();
    requestVisible();
    invalidate();
}

void FilePickerDesktop::finish() {
    if (!model_) return;
    // Copied out before the model is destroyed. An outcome still open, as when a new request
    // interrupts, gives no path just like a cancel.
    std::optional<fs::path> chosen =
        model_->outcome() == FilePickerModel::Outcome::Chosen ? model_->chosen() : std::nullopt;
    model_.reset();
    thumbnails_.clear();
    // Makes late results stale. outstanding_ is left alone because those jobs will still arrive
    // and be counted off.
    ++generation_;
    if (auto stage = stage_.lock(); stage && overlay_) stage->overlays().remove(overlay_);
    overlay_ = 0;
    invalidate();
    // The answer is called last and from a local, with the picker already closed, so the callback
    // can open it again without its new answer being overwritten.
    auto answer = std::move(answer_);
    answer_ = nullptr;
    if (answer) answer(std::move(chosen));
}

void FilePickerDesktop::invalidate() const {
    if (auto stage = stage_.lock()) stage->overlays().invalidate();
}

bool FilePickerDesktop::wheel(int steps) {
    if (!model_) return false;
    // The sign is turned: a positive wheel step asks the model for a negative row change.
    model_->scrollRows(-steps);
    requestVisible();
    invalidate();
    return true;
}

bool FilePickerDesktop::thumbnailShown(int index) const {
    auto it = thumbnails_.find(index);
    // A null entry records a failed decode, so being in the map is not enough.
    return it != thumbnails_.end() && it->second;
}

void FilePickerDesktop::requestVisible() {
    if (!model_) return;
    const Layout shape = layout();
    const int side = static_cast<int>(shape.tileWidth);
    const auto& entries = model_->entries();
    const int count = static_cast<int>(entries.size());
    // The rows in view and the one after, which the wheel brings in next.
    const int first = model_->firstRow() * COLUMNS;
    // Two rows beyond the whole ones: the partly visible row and the next. With three columns,
    // three visible rows and firstRow 2, this covers indices 6 to 20, cut off at the entry count.
    const int end = std::min(count, first + (shape.visibleRows + 2) * COLUMNS);
    for (int index = first; index < end; ++index) {
        const auto& entry = entries[static_cast<std::size_t>(index)];
        if (requested_[static_cast<std::size_t>(index)] ||
            entry.kind != FilePickerModel::Entry::Kind::Picture)
            continue;
        // Set before posting and left set after a failure, so each picture is decoded at most once
        // per listing.
        requested_[static_cast<std::size_t>(index)] = true;
        ++outstanding_;
        // The job owns all it needs: the shared inbox, the generation and a copy of the path. It
        // must not capture this, since the picker may be destroyed first.
        WorkerPool::pictures().post(
            [inbox = inbox_, gen = generation_, index, side, path = entry.path] {
                auto thumb = thumbnailOf(path, side);
                // Locked after decoding, so a slow picture does not hold up other workers or the
                // frame loop.
                std::lock_guard lock(inbox->mutex);
                inbox->arrivals.push_back({gen, index, std::move(thumb)});
            });
    }
    auto& loop = FrameLoop::instance();
    // One listener serves all jobs. An id that the loop no longer knows is replaced, or results
    // would stay in the inbox.
    if (outstanding_ > 0 && !(taker_ && loop.hasEnterFrame(taker_)))
        taker_ = loop.addEnterFrame([this] { takeArrivals(); }, FrameLoop::Phase::Pump);
}

void FilePickerDesktop::takeArrivals() {
    std::vector<Arrival> arrivals;
    {
        // Swapping keeps the lock short; the results are handled after it is released.
        std::lock_guard lock(inbox_->mutex);
        arrivals.swap(inbox_->arrivals);
    }
    for (auto& arrival : arrivals) {
        // Counts jobs, not usable thumbnails, so stale and failed results lower it too. Otherwise
        // the listener would never be removed.
        --outstanding_;
        // Null pixels are stored as well, which lets paintTile() tell a failed picture from one
        // still loading.
        if (arrival.generation == generation_ && model_)
            thumbnails_[arrival.index] = std::move(arrival.pixels);
    }
    if (!arrivals.empty()) invalidate();
    if (outstanding_ <= 0 && taker_) {
        outstanding_ = 0;
        FrameLoop::instance().removeEnterFrame(taker_);
        taker_ = 0;
    }
}

std::pair<FilePickerDesktop::Press, int> FilePickerDesktop::hitAt(const Point& point) const {
    const Layout shape = layout();
    if (shape.cancel.contains(point)) return {Press::Cancel, -1};
    if (shape.open.contains(point)) return {Press::Open, -1};
    // The partly visible last row reaches below the grid, so a point must lie in the grid before
    // tiles are tried.
    if (!model_ || !shape.grid.contains(point)) return {Press::None, -1};
    const int count = static_cast<int>(model_->entries().size());
    const int first = model_->firstRow() * COLUMNS;
    // The same range as in paint(), with one row more than the whole ones, so a tile cut off at
    // the bottom can be clicked.
    for (int index = first; index < count && index < first + (shape.visibleRows + 1) * COLUMNS;
         ++index)
        if (shape.tile(index, model_->firstRow()).contains(point)) return {Press::Tile, index};
    return {Press::None, -1};
}

bool FilePickerDesktop::pointer(const PointerEvent& event) {
    if (!model_) return false;
    const Point point{event.stageX(), event.stageY()};
    if (event.type() == PointerEvent::DOWN) {
        pressed_ = hitAt(point);
        invalidate();
    } else if (event.type() == PointerEvent::UP) {
        const auto pressed = pressed_;
        pressed_ = {Press::None, -1};
        invalidate();
        // Release must hit what was pressed. If the wheel moved the rows in between, another index
        // lies under the pointer and nothing happens.
        if (pressed.first == Press::None || pressed != hitAt(point)) return true;
        if (pressed.first == Press::Cancel) model_->cancel();
        if (pressed.first == Press::Open) model_->choose();
        if (pressed.first == Press::Tile) {
            // A click selects; a click on the selected entry takes it.
            if (pressed.second == model_->selected())
                model_->choose();
            else
                model_->select(pressed.second);
        }
        // Runs once after whichever action was taken; it is what closes the page after a cancel or
        // a successful choice.
        stepped();
    }
    // The page covers everything: nothing under it takes the pointer.
    return true;
}

bool FilePickerDesktop::key(const KeyEvent& event) {
    if (!model_) return false;
    // Swallowed like the presses, since the page is modal.
    if (event.type() != KeyEvent::KEY_DOWN) return true;
    using Move = FilePickerModel::Move;
    switch (event.keyCode()) {
        case KeyEvent::LEFT:
            model_->move(Move::Left);
            break;
        case KeyEvent::RIGHT:
            model_->move(Move::Right);
            break;
        case KeyEvent::UP:
            model_->move(Move::Up);
            break;
        case KeyEvent::DOWN:
            model_->move(Move::Down);
            break;
        case KeyEvent::HOME:
            model_->move(Move::First);
            break;
        case KeyEvent::END:
            model_->move(Move::Last);
            break;
        case KeyEvent::ENTER:
            model_->choose();
            break;
        case KeyEvent::BACKSPACE:
            model_->up();
            break;
        case KeyEvent::ESCAPE:
        case KeyEvent::BACK:
            model_->cancel();
            break;
        default:
            // Unknown keys change nothing, so they skip stepped() but still do not pass to what
            // lies below.
            return true;
    }
    stepped();
    return true;
}

void FilePickerDesktop::paint(cairo_t* cairo) const {
    if (!model_) return;
    auto stage = stage_.lock();
    if (!stage) return;
    const Layout shape = layout();
    cairo_save(cairo);
    DialogPainter::setColour(cairo, 0xFFFFFF);
    cairo_rectangle(cairo, 0, 0, stage->stageWidth(), stage->stageHeight());
    cairo_fill(cairo);

    cairo_save(cairo);
    // Clips the partly visible last row, which would otherwise run into the footer.
    cairo_rectangle(cairo, shape.grid.x, shape.grid.y, shape.grid.width, shape.grid.height);
    cairo_clip(cairo);
    const int count = static_cast<int>(model_->entries().size());
    const int first = model_->firstRow() * COLUMNS;
    for (int index = first; index < count && index < first + (shape.visibleRows + 1) * COLUMNS;
         ++index)
        paintTile(cairo, index, shape.tile(index, model_->firstRow()));
    // Tests the files and not the entries, so the note can appear while folders are still listed
    // above it.
    if (model_->files().empty()) {
        DialogText empty(
            model_->readable() ? "No pictures in this folder" : "This folder cannot be read",
            {"Lato", 20});
        // Keeps the note below a first row of folders. With tiles 232 high that is 264, which wins
        // over a third of a grid 600 high, 200.
        const double rowsShown = count > 0 ? shape.tileHeight + GAP * 2 : 0;
        empty.paint(cairo, (shape.grid.width - empty.width()) / 2,
                    shape.grid.y + std::max(shape.grid.height / 3, rowsShown), QUIET);
    }
    if (!model_->problem().empty()) {
        // Why the last choice did not go through, on a band at the foot of the grid.
        DialogText why(model_->problem(), {"Lato", 17}, shape.grid.width - GAP * 4);
        pango_layout_set_ellipsize(why.layout(), PANGO_ELLIPSIZE_MIDDLE);
        const double bandHeight = why.height() + GAP * 1.5;
        const Rect band{GAP, shape.grid.bottom() - bandHeight - GAP, shape.grid.width - GAP * 2,
                        bandHeight};
        DialogPainter::roundedRectangle(cairo, band, 8);
        DialogPainter::setColour(cairo, INK, 0.92);
        cairo_fill(cairo);
        why.paint(cairo, band.x + GAP, band.y + GAP * 0.75, 0xFFFFFF);
    }
    cairo_restore(cairo);

    DialogText title("Choose a picture", {"Lato", 28, DialogText::Weight::Bold});
    title.paint(cairo, GAP, 22, INK);
    DialogText where(FilePickerModel::visibleName(folder_.string()), {"Lato", 15},
                     shape.header.width - GAP * 2);
    // Shortens a long path at its start, so the current folder's own name stays readable.
    pango_layout_set_ellipsize(where.layout(), PANGO_ELLIPSIZE_START);
    where.paint(cairo, GAP, 22 + title.height() + 4, QUIET);
    DialogPainter::setColour(cairo, RULE);
    cairo_rectangle(cairo, 0, shape.header.bottom() - 1, shape.header.width, 1);
    cairo_rectangle(cairo, 0, shape.footer.y, shape.footer.width, 1);
    cairo_fill(cairo);

    paintButton(cairo, shape.cancel, "Cancel", false, true, pressed_.first == Press::Cancel);
    // Open is drawn faint while the model reports a negative selection.
    paintButton(cairo, shape.open, "Open", true, model_->selected() >= 0,
                pressed_.first == Press::Open);
    cairo_restore(cairo);
}

void FilePickerDesktop::paintTile(cairo_t* cairo, int index, const Rect& rect) const {
    const bool selected = index == model_->selected();
    const bool pressed = pressed_.first == Press::Tile && pressed_.second == index;
    // The picture area is a square as wide as the tile; the remaining height is the name band.
    const Rect picture{rect.x, rect.y, rect.width, rect.width};
    using Kind = FilePickerModel::Entry::Kind;
    const FilePickerModel::Entry& entry = model_->entries()[static_cast<std::size_t>(index)];
    // There are three cases for a picture: no map entry while it loads, a null entry after a
    // failed decode, and pixels to draw.
    auto thumb = thumbnails_.find(index);
    if (entry.kind != Kind::Picture) {
        DialogPainter::setColour(cairo, WELL);
        cairo_rectangle(cairo, picture.x, picture.y, picture.width, picture.height);
        cairo_fill(cairo);
        paintFolder(cairo, picture, entry.kind == Kind::Parent);
    } else if (thumb != thumbnails_.end() && thumb->second) {
        // Placed at the tile's corner without scaling, as the thumbnail was made at the tile's
        // width.
        cairo_set_source_surface(cairo, thumb->second->readSurface(), picture.x, picture.y);
        cairo_rectangle(cairo, picture.x, picture.y, picture.width, picture.height);
        cairo_fill(cairo);
    } else {
        DialogPainter::setColour(cairo, WELL);
        cairo_rectangle(cairo, picture.x, picture.y, picture.width, picture.height);
        cairo_fill(cairo);
        // Decoded and found to be no picture (still loading shows the plain well).
        if (thumb != thumbnails_.end()) {
            DialogText note("No preview", {"Lato", 15});
            note.paint(cairo, picture.x + (picture.width - note.width()) / 2,
                       picture.y + (picture.height - note.height()) / 2, QUIET);
        }
    }
    if (pressed) {
        DialogPainter::setColour(cairo, 0x000000, 0.18);
        cairo_rectangle(cairo, rect.x, rect.y, rect.width, rect.height);
        cairo_fill(cairo);
    }
    const Rect nameBand{rect.x, picture.bottom(), rect.width, rect.height - picture.height};
    if (selected) {
        DialogPainter::setColour(cairo, ACCENT);
        cairo_rectangle(cairo, nameBand.x, nameBand.y, nameBand.width, nameBand.height);
        cairo_fill(cairo);
        cairo_set_line_width(cairo, 5);
        // The line is 5 wide and centred on its path, so an inset of 2.5 puts its outer edge
        // exactly on the tile's edge.
        cairo_rectangle(cairo, rect.x + 2.5, rect.y + 2.5, rect.width - 5, rect.height - 5);
        cairo_stroke(cairo);
    }
    const std::string name = entry.kind == Kind::Parent
                                 ? std::string("Up one folder")
                                 : FilePickerModel::visibleName(entry.path.filename().string());
    DialogText label(name, {"Lato", 15}, rect.width - 12);
    pango_layout_set_ellipsize(label.layout(), PANGO_ELLIPSIZE_MIDDLE);
    // A negative height counts lines per paragraph, so a long name is shortened to one line.
    pango_layout_set_height(label.layout(), -1);
    // Centres the text within the label's own width, which leaves 6 on either side of the tile.
    label.setAlignment(PANGO_ALIGN_CENTER);
    // Takes 20 as the line's height: in a band 40 high the text starts 10 below its top.
    label.paint(cairo, rect.x + 6, nameBand.y + (nameBand.height - 20) / 2,
                selected ? 0xFFFFFF : INK);
}

}  // namespace platform
