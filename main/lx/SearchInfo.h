#pragma once

#include <memory>
#include <string>

#include "main/lx/Home.h"
#include "platform/display/TextField.h"

// The search result page (page 20): one catalogue item found by search, with its picture, the
// title, "BY " and the credits, and the description. It has no control of its own and reports
// nothing. Its texts are filled only for an answer whose JSON `code` is 200.
//
// The design gives panel_mc with title_txt, author_txt, info_txt and bg_mc.
class SearchInfo : public Home {
public:
    SearchInfo() = default;
    void onDesignBuilt() override;

    // Resets the content when built before, then loads the item's URL with the login token.
    void build(const std::string& url);
    void resetContent() override;
    void init(double width, double height, double visibleHeight, double scale) override;
    const std::string& url() const;

    std::shared_ptr<platform::TextField> title_txt;
    std::shared_ptr<platform::TextField> author_txt;
    std::shared_ptr<platform::TextField> info_txt;
    std::shared_ptr<platform::DisplayObject> bg_mc;

protected:
    void superListLoaded(const std::string& body) { Home::listLoaded(body); }
    void listLoaded(const std::string& body) override;
    void mUp(platform::PointerEvent* event) override { superMUp(event); }

private:
    static bool codeIs200(const platform::JsonValue& answer);
};
