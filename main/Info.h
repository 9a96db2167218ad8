#pragma once

#include <memory>
#include <string>

#include "main/MonumentInfo.h"
#include "main/ScrollableMovie.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Bitmap.h"
#include "platform/display/TextField.h"

// The monument information page: the monument's picture across the top, then its name, place,
// photo credit and description, dragged vertically. It shows the last record given; a record
// without a picture shows its texts at once and its picture when the cache brings it.
class Info : public ScrollableMovie {
public:
    // Pixels between the picture and the text block; for every information page.
    static inline double iDY = 10;
    // Design units between the description's bottom and the rule under it.
    static constexpr double HLINE_GAP = 50;

    Info();
    ~Info() override;
    void onDesignBuilt() override;

    void setInfo(const std::shared_ptr<ShownRecord>& record,
                 const std::shared_ptr<platform::Bitmap>& picture = nullptr,
                 const std::string& url = "");
    bool isEmpty() const { return _isEmpty; }
    void showPreloader();
    void init(double width, double height, double visibleHeight, double scale) override;

    const std::shared_ptr<ShownRecord>& record() const { return record_; }
    const std::shared_ptr<platform::Bitmap>& picture() const { return picture_; }
    const std::string& awaitedUrl() const { return awaited_; }

    std::shared_ptr<platform::DisplayObject> info_mc;
    std::shared_ptr<platform::TextField> name_txt;
    std::shared_ptr<platform::TextField> location_txt;
    std::shared_ptr<platform::TextField> credits_txt;
    std::shared_ptr<platform::TextField> info_txt;
    std::shared_ptr<platform::DisplayObject> hline_mc;
    std::shared_ptr<platform::DisplayObject> empty_mc;
    std::shared_ptr<platform::DisplayObject> loading_mc;

private:
    void loadImage(const std::string& url);
    void imgLoaded(platform::Event& event);
    void showTexts(const ShownRecord& record);

    std::shared_ptr<ShownRecord> record_;
    std::shared_ptr<platform::Bitmap> picture_;
    std::string awaited_;
    bool _isEmpty = true;
    platform::ListenerId cacheListener_ = 0;
};
