#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/lx/PickWindow.h"

// The selected-for-you window over Home: one item picked at random from the pool of exhibits
// and artworks the server selects for the user, a button for another pick and today's date. On
// its pass days (Sunday, by the device's clock) it neither loads nor shows. A tap on the picture
// closes the window and reports "point-select" {type: the item's "exhibit" or "artwork", data}.
class SelectedForYou2 : public PickWindow {
public:
    static constexpr const char* EXHIBIT_TYPE = "exhibit";
    static constexpr const char* ARTWORK_TYPE = "artwork";
    // The weekdays (0 Sunday) on which the window does nothing.
    inline static const std::vector<int> DAYS_TO_PASS{0};

    SelectedForYou2();
    void onDesignBuilt() override;

    bool checkPass() const;
    void build(const std::string& url) override;
    void showMe(double delay = 0) override;
    // Another pick (the more button).
    void moreClick() override;

    const std::vector<platform::JsonValue>& pool() const { return pool_; }
    int picked() const { return selected_; }

    std::shared_ptr<Image> image_mc;

protected:
    void answerArrived(int status, const std::string& body) override;
    void resetContent() override;
    double placeBottom() override;
    void shrinkTiles(double factor) override;

private:
    void pick();

    std::vector<platform::JsonValue> pool_;
    int selected_ = -1;
};
