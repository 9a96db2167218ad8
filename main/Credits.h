#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/Gallery.h"
#include "main/MonumentInfo.h"
#include "main/MonumentRecord.h"

// A list of monuments, one row each with its picture, name, found sign and photo credit: the
// credits list, and with the city rows the list of one pin's monuments. Row pictures come one at
// a time in list order (each next one when a picture notice arrives), or all at once for a
// list built with load all; the chain holds while the list is paused.
class Credits : public Gallery {
public:
    // Design units between two rows.
    static constexpr double DY = 0;
    static constexpr const char* DEFAULT_POINT_CLASS = "creditsPoint";
    // States of a row's found sign.
    static constexpr int FOUND = 1;
    static constexpr int NOT_FOUND = 2;

    Credits();
    ~Credits() override;
    void onDesignBuilt() override;

    // Holds the picture chain, or lets it go on.
    void paused(bool on);
    bool isPaused() const { return _paused; }
    // The row symbol of later lists.
    void pointClass(const std::string& symbol) { pointClass_ = symbol; }
    // Marks the first row of that monument found.
    void findPin(int id);
    void initCredits(const std::vector<std::shared_ptr<ShownRecord>>& records,
                     const std::optional<std::vector<bool>>& found = std::nullopt,
                     bool loadAll = false);
    // The world map's monuments as they are kept.
    void initCredits(const std::vector<std::shared_ptr<MonumentRecord>>& records,
                     const std::optional<std::vector<bool>>& found = std::nullopt,
                     bool loadAll = false);
    void init(double width, double height, double visibleHeight, double scale) override;

    // The records, in list order (the rows are the base's `monuments`, same order).
    const std::vector<std::shared_ptr<ShownRecord>>& records() const { return records_; }
    int loadingCounter() const { return loadingCounter_; }
    bool requestAnswered() const { return _gotNextRequest; }

    std::shared_ptr<platform::Container> list_mc;

protected:
    void clear() override;

private:
    void imgLoaded(platform::Event& event);
    void loadNextImage();
    void request(GalleryPoint& row);
    void showPicture(GalleryPoint& row, const platform::Bitmap& picture);

    std::vector<std::shared_ptr<ShownRecord>> records_;
    std::string pointClass_ = DEFAULT_POINT_CLASS;
    int loadingCounter_ = 0;
    bool _gotNextRequest = true;
    bool _paused = false;
    platform::ListenerId cacheListener_ = 0;
};
