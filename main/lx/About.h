#pragma once

#include <array>
#include <memory>
#include <string>

#include "main/ScrollableMovie.h"
#include "main/lx/Image.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpLoader.h"

// The about page (page 29): the curator's picture, title, subtitle and description between two
// thin lines, and three buttons that open the curator's social pages in the browser. The record is
// asked for once per run, and again at the next opening after a failure; every later opening of a
// shown record replays the reveal.
class About : public ScrollableMovie {
public:
    // Under the description, and between the lower line and the buttons (design units).
    static constexpr double LINE_GAP = 20;
    static constexpr double BUTTONS_GAP = 25;
    static constexpr double END_GAP = 10;

    About();
    ~About() override;
    void onDesignBuilt() override;

    void build(const platform::XmlNode& section);
    void init(double width, double height, double visibleHeight, double scale) override;

    bool built() const { return _built; }
    const platform::JsonValue& answer() const { return answer_; }
    bool failed() const;
    // Each button's link, in button order: instagram, facebook, twitter.
    std::array<std::string, 3> links() const;
    double buttonsY() const { return buttonsY_; }
    double lineY() const { return lineY_; }
    // Where the content may be dragged to (design units).
    double contentEnd() const { return contentEnd_; }

    std::shared_ptr<Image> image_mc;
    std::shared_ptr<platform::TextField> title_txt;
    std::shared_ptr<platform::TextField> subtitle_txt;
    std::shared_ptr<platform::TextField> info_txt;
    std::shared_ptr<platform::DisplayObject> hline1_mc;
    std::shared_ptr<platform::DisplayObject> hline2_mc;
    std::array<std::shared_ptr<platform::DisplayObject>, 3> btns;
    std::shared_ptr<platform::Clip> preloader_mc;
    std::shared_ptr<platform::DisplayObject> glow_mc;

protected:
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;

private:
    void answered(const std::string& body);
    void fail();
    bool fill(const platform::JsonValue& data);
    void reveal();
    std::shared_ptr<platform::DisplayObject> buttonAt(double stageX, double stageY) const;

    bool _built = false;
    platform::XmlNode section_;
    platform::JsonValue answer_;
    bool shown_ = false;
    std::shared_ptr<platform::HttpLoader> loader_;
    std::shared_ptr<platform::Shape> end_mc;
    std::shared_ptr<platform::DisplayObject> pressed_;
    double lineY_ = 0;
    double buttonsY_ = 0;
    double contentEnd_ = 0;
    double screenScale_ = 1;
};
