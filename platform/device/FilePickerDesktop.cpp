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
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error || size > PhotoSource::MAX_FILE_BYTES) return nullptr;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    auto picture = ImageDecoder::decodeUpright(bytes, side, side);
    if (!picture || picture->isEmpty() || picture->width() <= 0 || picture->height() <= 0)
        return nullptr;
    auto thumb = PixelData::create(side, side, Transparency::Opaque, 0xFFF2F2F2);
    if (!thumb || thumb->isEmpty()) return nullptr;
    cairo_t* cairo = cairo_create(thumb->surface());
    const double scale = std::max(static_cast<double>(side) / picture->width(),
                                  static_cast<double>(side) / picture->height());
    cairo_translate(cairo, (side - picture->width() * scale) / 2,
                    (side - picture->height() * scale) / 2);
    cairo_scale(cairo, scale, scale);
    cairo_set_source_surface(cairo, picture->readSurface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_paint(cairo);
    cairo_destroy(cairo);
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
        cairo_fill_preserve(cairo);
        DialogPainter::setColour(cairo, 0xCCCCCC);
        cairo_set_line_width(cairo, 2);
        cairo_stroke(cairo);
    }
    DialogText text(label, {"Lato", 20, DialogText::Weight::Bold});
    text.paint(cairo, rect.x + (rect.width - text.width()) / 2,
               rect.y + (rect.height - text.height()) / 2, primary ? 0xFFFFFF : INK);
}

}  // namespace

Rect FilePickerDesktop::Layout::tile(int index, int firstRow) const {
    const int row = index / COLUMNS - firstRow, column = index % COLUMNS;
    return {grid.x + gap + column * (tileWidth + gap), grid.y + gap + row * (tileHeight + gap),
            tileWidth, tileHeight};
}

FilePickerDesktop::FilePickerDesktop(const std::shared_ptr<Stage>& stage) : stage_(stage) {}

FilePickerDesktop::~FilePickerDesktop() {
    if (taker_) FrameLoop::instance().removeEnterFrame(taker_);
    if (auto stage = stage_.lock(); stage && overlay_) stage->overlays().remove(overlay_);
}

DesktopPhotoSource::Chooser FilePickerDesktop::chooser() {
    return [this](const DesktopPhotoSource::ChooserRequest& request,
                  DesktopPhotoSource::Answer answer) {
        open(request.folder ? *request.folder : FilePickerModel::picturesFolder(), request.filters,
             std::move(answer));
    };
}

FilePickerDesktop::Layout FilePickerDesktop::layout() const {
    Layout layout;
    auto stage = stage_.lock();
    const double width = stage ? stage->stageWidth() : 640;
    const double height = stage ? stage->stageHeight() : 1136;
    layout.header = {0, 0, width, HEADER};
    layout.footer = {0, height - FOOTER, width, FOOTER};
    layout.grid = {0, HEADER, width, std::max(0.0, height - HEADER - FOOTER)};
    layout.gap = GAP;
    layout.tileWidth = std::floor((width - GAP * (COLUMNS + 1)) / COLUMNS);
    layout.tileHeight = layout.tileWidth + NAME;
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
        if (answer) answer(std::nullopt);
        return;
    }
    folder_ = folder;
    answer_ = std::move(answer);
    ++generation_;
    thumbnails_.clear();
    const Layout shape = layout();
    model_.emplace(FilePickerModel::list(folder, filters), COLUMNS, shape.visibleRows);
    requested_.assign(model_->files().size(), false);
    pressed_ = {Press::None, -1};
    Overlay overlay;
    overlay.paint = [this](cairo_t* cairo) { paint(cairo); };
    overlay.pointer = [this](const PointerEvent& event) { return pointer(event); };
    overlay.key = [this](const KeyEvent& event) { return key(event); };
    overlay_ = stage->overlays().add(std::move(overlay));
    requestVisible();
    invalidate();
}

void FilePickerDesktop::finish() {
    if (!model_) return;
    std::optional<fs::path> chosen =
        model_->outcome() == FilePickerModel::Outcome::Chosen ? model_->chosen() : std::nullopt;
    model_.reset();
    thumbnails_.clear();
    ++generation_;
    if (auto stage = stage_.lock(); stage && overlay_) stage->overlays().remove(overlay_);
    overlay_ = 0;
    invalidate();
    auto answer = std::move(answer_);
    answer_ = nullptr;
    if (answer) answer(std::move(chosen));
}

void FilePickerDesktop::invalidate() const {
    if (auto stage = stage_.lock()) stage->overlays().invalidate();
}

bool FilePickerDesktop::wheel(int steps) {
    if (!model_) return false;
    model_->scrollRows(-steps);
    requestVisible();
    invalidate();
    return true;
}

bool FilePickerDesktop::thumbnailShown(int index) const {
    auto it = thumbnails_.find(index);
    return it != thumbnails_.end() && it->second;
}

void FilePickerDesktop::requestVisible() {
    if (!model_) return;
    const Layout shape = layout();
    const int side = static_cast<int>(shape.tileWidth);
    const int count = static_cast<int>(model_->files().size());
    // The rows in view and the one after, which the wheel brings in next.
    const int first = model_->firstRow() * COLUMNS;
    const int end = std::min(count, first + (shape.visibleRows + 2) * COLUMNS);
    for (int index = first; index < end; ++index) {
        if (requested_[static_cast<std::size_t>(index)]) continue;
        requested_[static_cast<std::size_t>(index)] = true;
        ++outstanding_;
        WorkerPool::pictures().post([inbox = inbox_, gen = generation_, index, side,
                                     path = model_->files()[static_cast<std::size_t>(index)]] {
            auto thumb = thumbnailOf(path, side);
            std::lock_guard lock(inbox->mutex);
            inbox->arrivals.push_back({gen, index, std::move(thumb)});
        });
    }
    auto& loop = FrameLoop::instance();
    if (outstanding_ > 0 && !(taker_ && loop.hasEnterFrame(taker_)))
        taker_ = loop.addEnterFrame([this] { takeArrivals(); }, FrameLoop::Phase::Pump);
}

void FilePickerDesktop::takeArrivals() {
    std::vector<Arrival> arrivals;
    {
        std::lock_guard lock(inbox_->mutex);
        arrivals.swap(inbox_->arrivals);
    }
    for (auto& arrival : arrivals) {
        --outstanding_;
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
    if (!model_ || !shape.grid.contains(point)) return {Press::None, -1};
    const int count = static_cast<int>(model_->files().size());
    const int first = model_->firstRow() * COLUMNS;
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
        if (pressed.first == Press::None || pressed != hitAt(point)) return true;
        if (pressed.first == Press::Cancel) model_->cancel();
        if (pressed.first == Press::Open) model_->choose();
        if (pressed.first == Press::Tile) {
            // A click selects; a click on the selected picture takes it.
            if (pressed.second == model_->selected())
                model_->choose();
            else
                model_->select(pressed.second);
        }
        if (model_->outcome() != FilePickerModel::Outcome::Open) finish();
    }
    // The page covers everything: nothing under it takes the pointer.
    return true;
}

bool FilePickerDesktop::key(const KeyEvent& event) {
    if (!model_) return false;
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
        case KeyEvent::ESCAPE:
        case KeyEvent::BACK:
            model_->cancel();
            break;
        default:
            return true;
    }
    if (model_->outcome() != FilePickerModel::Outcome::Open) {
        finish();
        return true;
    }
    requestVisible();
    invalidate();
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
    cairo_rectangle(cairo, shape.grid.x, shape.grid.y, shape.grid.width, shape.grid.height);
    cairo_clip(cairo);
    const int count = static_cast<int>(model_->files().size());
    const int first = model_->firstRow() * COLUMNS;
    for (int index = first; index < count && index < first + (shape.visibleRows + 1) * COLUMNS;
         ++index)
        paintTile(cairo, index, shape.tile(index, model_->firstRow()));
    if (count == 0) {
        DialogText empty("No pictures in this folder", {"Lato", 20});
        empty.paint(cairo, (shape.grid.width - empty.width()) / 2,
                    shape.grid.y + shape.grid.height / 3, QUIET);
    }
    cairo_restore(cairo);

    DialogText title("Choose a picture", {"Lato", 28, DialogText::Weight::Bold});
    title.paint(cairo, GAP, 22, INK);
    DialogText where(folder_.string(), {"Lato", 15}, shape.header.width - GAP * 2);
    pango_layout_set_ellipsize(where.layout(), PANGO_ELLIPSIZE_START);
    where.paint(cairo, GAP, 22 + title.height() + 4, QUIET);
    DialogPainter::setColour(cairo, RULE);
    cairo_rectangle(cairo, 0, shape.header.bottom() - 1, shape.header.width, 1);
    cairo_rectangle(cairo, 0, shape.footer.y, shape.footer.width, 1);
    cairo_fill(cairo);

    paintButton(cairo, shape.cancel, "Cancel", false, true, pressed_.first == Press::Cancel);
    paintButton(cairo, shape.open, "Open", true, model_->selected() >= 0,
                pressed_.first == Press::Open);
    cairo_restore(cairo);
}

void FilePickerDesktop::paintTile(cairo_t* cairo, int index, const Rect& rect) const {
    const bool selected = index == model_->selected();
    const bool pressed = pressed_.first == Press::Tile && pressed_.second == index;
    const Rect picture{rect.x, rect.y, rect.width, rect.width};
    auto thumb = thumbnails_.find(index);
    if (thumb != thumbnails_.end() && thumb->second) {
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
        cairo_rectangle(cairo, rect.x + 2.5, rect.y + 2.5, rect.width - 5, rect.height - 5);
        cairo_stroke(cairo);
    }
    const std::string name = model_->files()[static_cast<std::size_t>(index)].filename().string();
    DialogText label(name, {"Lato", 15}, rect.width - 12);
    pango_layout_set_ellipsize(label.layout(), PANGO_ELLIPSIZE_MIDDLE);
    pango_layout_set_height(label.layout(), -1);
    label.setAlignment(PANGO_ALIGN_CENTER);
    label.paint(cairo, rect.x + 6, nameBand.y + (nameBand.height - 20) / 2,
                selected ? 0xFFFFFF : INK);
}

}  // namespace platform
