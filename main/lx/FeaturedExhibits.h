#pragma once

#include <memory>
#include <string>

#include "main/lx/ArrivalWindow.h"

// The featured exhibit window over Home: loads the one exhibit the server features, shows its
// picture and title, and reports "info-loaded" {} when valid content arrived and "info-failed" {}
// when an answer failed or held no valid record. A tap on the
// picture or on the footer's button closes the window and reports "point-select" {type
// "exhibit", data: the record}. Valid content is kept for the life of the process.
class FeaturedExhibits : public ArrivalWindow {
public:
    FeaturedExhibits();
    void onDesignBuilt() override;

    // Ignored while its own request runs.
    void build(const std::string& url) override;
    bool dataLoaded() const { return dataLoaded_; }
    // The last answer failed or held no valid record; a later valid answer clears it.
    bool lastAnswerFailed() const { return failed_; }
    double showDelay() const { return showDelay_; }
    void setShowDelay(double delay) { showDelay_ = delay; }
    const platform::JsonValue& record() const { return record_; }

    // Every key present and neither 0 nor empty.
    static bool validRecord(const platform::JsonValue& record);

    std::shared_ptr<Image> image_mc;
    std::shared_ptr<platform::DisplayObject> header_mc;
    std::shared_ptr<platform::DisplayObject> footer_mc;
    std::shared_ptr<platform::DisplayObject> home_btn;

protected:
    void answerArrived(int status, const std::string& body) override;
    void requestFailed() override;
    void resetContent() override;
    double placeBottom() override;
    void shrinkTiles(double factor) override;

private:
    void pictureHandler();
    void showError();

    platform::JsonValue record_;
    bool dataLoaded_ = false;
    bool failed_ = false;
    double showDelay_ = 0;
    TapHandler homeTap_;
};
