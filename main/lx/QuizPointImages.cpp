/*
 * Shows a question whose answers are pictures: build places the title and the line, then stacks
 * one tile per answer in a scrolling list. The list holds the ticks, so answers, reset and the
 * selection state are passed on to it, and its selection reports are sent out again from this
 * page. resize has to follow build, because the list gets its size only there.
 */
#include "main/lx/QuizPointImages.h"

#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/text/TextCase.h"

void QuizPointImages::onDesignBuilt() {
    QuizPoint::onDesignBuilt();
    hline_mc = platform::findChild(*this, "hline_mc");
}

void QuizPointImages::build(const QuizQuestion& question, bool pictures, double fitShare) {
    // A second call changes nothing, so the page keeps its first question and a single list.
    if (list_) return;
    question_ = question;
    pictures_ = pictures;
    fitShare_ = fitShare;
    putTitle(platform::text::TextCase::upper(question.title));
    if (title_txt) titleStartY_ = static_cast<int>(title_txt->y());
    const double titleBottom = title_txt ? title_txt->y() + title_txt->height() : 0;
    if (hline_mc) hline_mc->setY(std::trunc(titleBottom + LINE_GAP));

    list_ = std::make_shared<QuizScrollableMovie>();
    list_->setY(titleBottom + LIST_GAP);
    addChild(list_);
    list_->addEventListener(BMEvent::POINTS_SELECT, [this](platform::Event& event) {
        if (auto* report = dynamic_cast<BMEvent*>(&event)) {
            BMEvent relayed(BMEvent::POINTS_SELECT, report->params);
            dispatchEvent(relayed);
        }
    });
    auto& library = platform::DesignLibrary::instance();
    double y = 0;
    for (const QuizQuestion::Answer& answer : question.answers) {
        auto tile = library.build<Image>(TILE_SYMBOL);
        // A tile that cannot be built leaves no gap, because y moves on only after a placed one.
        if (!tile) continue;
        tile->setX(0);
        tile->setY(y);
        tile->init(answer.image, Image::Sizing::Cover);
        tile->setData(answer);
        list_->addItem(tile);
        y += tile->tileHeight() + 1;
    }
}

void QuizPointImages::resize(double frameHeight) {
    // The height is kept even while there is no list, and -1 reuses the last one. A frame of 1000
    // with the list at y 300 gives a list 640 high.
    if (frameHeight != -1) frameHeight_ = frameHeight;
    if (!list_) return;
    const double height = std::max(0.0, frameHeight_ - list_->y() - LIST_BOTTOM_GAP);
    list_->init(FRAME_WIDTH, height, height, 1);
}

std::string QuizPointImages::answers() const {
    return list_ ? list_->answers() : std::string();
}

void QuizPointImages::reset() {
    if (list_) list_->reset();
}

std::vector<QuizPoint::Entrant> QuizPointImages::entrants() const {
    std::vector<Entrant> parts;
    if (!list_) return parts;
    for (const auto& tile : list_->tiles())
        parts.push_back({tile, std::nullopt});
    return parts;
}
