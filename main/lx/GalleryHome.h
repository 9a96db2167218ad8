#pragma once

#include <memory>
#include <string>

#include "main/lx/GalleryCover.h"
#include "main/lx/Home.h"
#include "main/lx/Image.h"
#include "platform/data/JsonValue.h"
#include "platform/display/Geometry.h"

// A gallery's own home screen (page 3): loads the gallery-home record named by the opening item's
// `config`, lays the logo cover over the screen, shows the record's exhibition and its first artist
// as two stacked picture tiles above the panel of gallery actions, and carries out gallery visits,
// its own and those of the gallery information page.
//
// A visit's answer applies to the gallery it was sent for: the visit icon follows it only while
// that gallery is the one shown, and a visit for another gallery never takes the place of the
// record shown here.
class GalleryHome : public Home {
public:
    GalleryHome();
    ~GalleryHome() override;
    void onDesignBuilt() override;

    // Keeps the opening item and loads its `config`; every call reloads.
    void build(const platform::JsonValue& record);
    void init(double width, double height, double visibleHeight, double scale) override;
    void resetContent() override;

    // Marks a gallery visited: the record given (the information page's), or the one shown when
    // none is given; options.visitedPath is the request's URL.
    void visitGallery(const platform::JsonValue& record, const platform::JsonValue& options);
    // The camera button's offset from the stage's child that holds the page, unscaled; (0, 0)
    // without a camera button.
    platform::Point getCameraPosition() const;

    // The shown record's id, or -1.
    int galleryID() const;
    // The opening item's id, or -1 before the first build.
    int getID() const;
    // The shown gallery record (with `path`), or null.
    const platform::JsonValue& galleryData() const { return galleryData_; }
    const platform::JsonValue& openingRecord() const { return conf_; }
    // Whether the visit button shows its visited look.
    bool likedShown() const { return liked_; }
    bool visitInFlight() const { return visitLoader_ != nullptr; }
    const std::shared_ptr<GalleryCover>& cover() const { return cover_mc; }

    std::shared_ptr<Image> img1_mc;
    std::shared_ptr<Image> img2_mc;
    std::shared_ptr<GalleryCover> cover_mc;

    // The loose test of a record's `visited` that the page applies: 1, "1" and true count.
    static bool isVisited(const platform::JsonValue& value);

protected:
    void listLoaded(const std::string& body) override;
    void setLiked(bool liked);

private:
    void resetTiles();
    void fillTile(Image& tile, const platform::JsonValue& item, const char* type,
                  const std::string& name, const std::string& dates);
    void tileLoaded(Image& tile);
    void sendVisit(const std::string& url, const platform::JsonValue& target);
    void visitAnswered(const std::string& body, const platform::JsonValue& target);
    void visitFailed(const platform::JsonValue& target);
    // Whether the id is the shown gallery's.
    bool showing(const platform::JsonValue& id) const;
    void hostCover();

    platform::JsonValue conf_;
    platform::JsonValue galleryData_;
    std::shared_ptr<platform::DisplayObject> panelBg_;
    std::shared_ptr<platform::HttpLoader> visitLoader_;
    // The gallery whose visit the loader carries.
    std::string visitingId_;
    bool liked_ = false;
};
