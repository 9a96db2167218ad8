#include "main/lx/InterestedPanel.h"

#include "platform/design/DesignChild.h"
#include "platform/display/InputEvents.h"
#include "ui/BMUtils.h"

InterestedPanel::InterestedPanel() = default;

void InterestedPanel::onDesignBuilt() {
    input_mc = platform::child<MultilineInput>(*this, "input_mc");
    bg_mc = platform::findChild(*this, "bg_mc");
    name_txt = platform::child<platform::TextField>(*this, "name_txt");
    author_txt = platform::child<platform::TextField>(*this, "author_txt");
    close_btn = platform::findChild(*this, "close_btn");
    if (close_btn) {
        close_btn->addEventListener(platform::PointerEvent::UP,
                                    [this](platform::Event&) { close(); });
    }
    setVisible(false);
}

void InterestedPanel::setPath(const std::string& path) {
    record("path", {path});
    path_ = path;
    if (input_mc) input_mc->setPath(path);
}

void InterestedPanel::setWorkName(const std::string& name) {
    record("workName", {name});
    if (name_txt) name_txt->setText(BMUtils::cutSingleLine(*name_txt, name));
}

void InterestedPanel::setAuthor(const std::string& name) {
    record("author", {name});
    if (author_txt) author_txt->setText(BMUtils::cutSingleLine(*author_txt, name));
}

void InterestedPanel::reset() {
    record("reset");
    if (name_txt) name_txt->setText("");
    if (author_txt) author_txt->setText("");
    if (input_mc) input_mc->reset();
}

void InterestedPanel::open(double delay) {
    record("open", {describe(delay)});
    open_ = true;
    setVisible(true);
    setY(startY_);
    if (input_mc) input_mc->enable();
}

void InterestedPanel::close(double delay) {
    record("close", {describe(delay)});
    open_ = false;
    if (input_mc) input_mc->disable();
    setY(endY_);
    setVisible(false);
}

void InterestedPanel::setScaleHeight(double height) {
    record("scaleHeight", {describe(height)});
    const double closeHeight = close_btn ? close_btn->height() : 0;
    if (bg_mc) bg_mc->setHeight(height - closeHeight);
}

void InterestedPanel::setStartY(double y) {
    startY_ = y;
    if (open_) setY(y);
}

void InterestedPanel::setEndY(double y) {
    endY_ = y;
    if (!open_) setY(y);
}

void InterestedPanel::init(double scale) {
    record("init", {describe(scale)});
    if (input_mc) input_mc->init(scale);
}
