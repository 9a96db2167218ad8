#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "main/lx/ExhibitInfo.h"
#include "platform/data/XmlNode.h"

// The gallery information page (page 10): picture, name, description and one row each for the
// address, phone, e-mail and website (map link, dialler, e-mail composer, browser), a visit
// button for a signed-in user and, for a gallery with a home in the app, a gallery-home button.
// It keeps the exhibit page's load, layout and press look and fills and taps on its own.
class GalleryInfo : public ExhibitInfo {
public:
    // Gap between contact rows, and half the margin under the description.
    static constexpr double BUTTONS_DY = 10;
    static constexpr std::uint32_t VISITED_TINT = 0xF15B29;
    static constexpr std::uint32_t NOT_VISITED_TINT = 0xFFFFFF;

    GalleryInfo();
    void onDesignBuilt() override;

    // Held until the next record arrives; that record's `paid` replaces it.
    void setPaid(bool paid);
    void markVisited(int id);
    void tintLike(std::uint32_t colour);
    // Loads the section's point-src once until the next reset.
    void build(const platform::XmlNode& section);
    void build(const std::string& url) override { ExhibitInfo::build(url); }

    const platform::XmlNode& configuration() const;
    bool paid() const { return _paid; }
    // Whether the shown record has been visited.
    bool visited() const;

    // The dialler link of a phone row's text: its digits with a leading "+" kept, or empty when
    // the text holds no digit.
    static std::string dialLink(const std::string& phone);
    // Only web links leave the page from a record's text.
    static bool isWebLink(const std::string& url);

    std::shared_ptr<platform::DisplayObject> btn0, btn1, btn2, btn3, btn4, btn5;

protected:
    void listLoaded(const std::string& body) override;
    void prepareButton(platform::DisplayObject& button, const std::string& text);
    void mUp(platform::PointerEvent* event) override;

private:
    void handleTap(const std::shared_ptr<platform::DisplayObject>& control);
    void composeEmail();

    bool _paid = false;
    double startH = 0;
    std::shared_ptr<platform::DisplayObject> visitIcon_;
    // Each contact row's text, in row order (address, phone, e-mail, website).
    std::array<std::string, 4> rowData_;
    // Each row label's design width.
    std::map<const platform::DisplayObject*, double> startTextW_;
};
