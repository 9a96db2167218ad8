#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/ScrollableMovie.h"
#include "main/lx/Image.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpLoader.h"
#include "ui/TapHandler.h"

// The tour pager: one guided tour at a time (picture, title, address, price, length and
// description), arrows to the tours before and after it, and a request button that reports
// "point-select" {code "request-tour", tourID, tourName} so that the booking form opens. The
// first tour is fetched once per run; the page has no reset.
class Tours : public ScrollableMovie {
public:
    static constexpr const char* PRICE_LABEL = "$[price] - UP TO FIVE PEOPLE";
    static constexpr const char* LENGTH_LABEL = "[length]";
    static constexpr double DISABLED_ALPHA = 0.7;

    // What the record's lines read; false when a required field is missing or unreadable.
    struct Lines {
        std::string picture;
        std::string title;
        std::string address;
        std::string price;
        std::string length;
        std::string description;
        bool previous = false;
        bool next = false;
    };
    static bool readRecord(const platform::JsonValue& record, Lines& lines);

    Tours();
    ~Tours() override;
    void onDesignBuilt() override;

    void build(const std::string& server, const platform::XmlNode& section);
    void init(double width, double height, double visibleHeight, double scale) override;

    bool isBuilt() const { return built_; }
    const std::string& server() const { return server_; }
    const platform::XmlNode& section() const { return section_; }
    bool tourShown() const { return shown_; }
    bool loading() const { return loader_ != nullptr; }
    // Whether the preloader shows its error look.
    bool failed() const;
    const platform::JsonValue& record() const { return record_; }
    bool requestEnabled() const;

    std::shared_ptr<Image> image_mc;
    std::shared_ptr<platform::TextField> title_txt;
    std::shared_ptr<platform::DisplayObject> hline1_mc;
    std::shared_ptr<platform::DisplayObject> address_mc;
    std::shared_ptr<platform::DisplayObject> price_mc;
    std::shared_ptr<platform::DisplayObject> length_mc;
    std::shared_ptr<platform::DisplayObject> hline2_mc;
    std::shared_ptr<platform::TextField> info_txt;
    std::shared_ptr<platform::Clip> preloader_mc;
    std::shared_ptr<platform::DisplayObject> prev_btn;
    std::shared_ptr<platform::DisplayObject> next_btn;
    std::shared_ptr<platform::DisplayObject> prevDis_mc;
    std::shared_ptr<platform::DisplayObject> nextDis_mc;
    std::shared_ptr<platform::DisplayObject> request_btn;

private:
    void load(const std::string& urlTemplate, long long id);
    void answered(const platform::HttpCompleteEvent& event);
    void failedLoad();
    void fadeIn(double delay);
    void clearContent();
    void step(const char* key);
    void requestTap();
    void setArrow(const std::shared_ptr<platform::DisplayObject>& arrow,
                  const std::shared_ptr<platform::DisplayObject>& disabled, bool on);
    void enableRequest(bool on);
    void removeLoader();
    std::vector<std::shared_ptr<platform::DisplayObject>> contentParts() const;

    bool built_ = false;
    bool shown_ = false;
    std::string server_;
    platform::XmlNode section_;
    std::shared_ptr<platform::HttpLoader> loader_;
    platform::JsonValue record_;
    TapHandler prevTap_;
    TapHandler nextTap_;
    TapHandler requestTap_;
};
