#pragma once

// The tour, note and inquiry pages built alone from the real design, on the shell's headless
// stage with its fake transport, and the sections they are built with.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/data/XmlDocument.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/TextInputHeadless.h"
#include "tests/main/ShellFixture.h"
#include "ui/NativeText.h"

namespace tourpages {

constexpr const char* kToursSection = R"(<tours>
  <launch>[server-url]/tours/[id]/</launch>
  <src>[server-url]/tours/[id]/</src>
  <request>[server-url]/tours/[id]/request/</request>
  <messages>
    <sending><title>Sending</title><message>Sending your tour request...</message></sending>
    <request-error><title>Request error</title><message>Please try again.</message></request-error>
  </messages>
</tours>)";

constexpr const char* kNotesSection = R"(<notes><messages>
  <sending><title>Sending</title><message>Saving your note...</message></sending>
  <sent><title>Note saved</title><message>Your note is in your profile.</message></sent>
  <sending-error><title>Error</title><message>Your note could not be saved.</message></sending-error>
</messages></notes>)";

class TourPages : public shelltest::ShellFixture {
protected:
    void SetUp() override { ShellFixture::SetUp(); }

    // A page of the design, on the stage, laid out for 640 x 1136 and shown.
    template <typename T>
    std::shared_ptr<T> page(const std::string& symbol) {
        auto built = platform::DesignLibrary::instance().build<T>(symbol);
        EXPECT_TRUE(built) << symbol;
        if (!built) return built;
        host.stage().addChild(built);
        built->init(640, 1136, 1136, 1);
        built->showMe(0);
        host.advance(16);
        return built;
    }
    platform::XmlNode section(const char* text) {
        documents_.push_back(platform::XmlDocument::parse(text).value());
        return documents_.back().root();
    }
    void tapPart(const platform::DisplayObject& part) {
        const platform::Rect box = part.getBounds(host.stage());
        tapAt(box.x + box.width / 2, box.y + box.height / 2);
    }
    void tapAt(double x, double y) {
        host.pointerDown(x, y);
        host.advance(50);
        host.pointerUp(x, y);
        host.advance(16);
    }
    static platform::TextInputHeadless& keys(NativeText* input) {
        return dynamic_cast<platform::TextInputHeadless&>(input->field());
    }
    // Lets the answers in and the tweens end.
    void settleAnswers(int frames = 30) {
        for (int frame = 0; frame < frames; ++frame)
            host.advance(16);
    }

    std::vector<platform::XmlDocument> documents_;
};

}  // namespace tourpages
