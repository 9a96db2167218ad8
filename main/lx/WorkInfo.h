#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "main/lx/ExhibitInfo.h"
#include "main/lx/PremiumInfo.h"
#include "platform/data/JsonValue.h"

class InterestedPanel;
class WorkInfoWin;

// The artwork page (page 12): the picture cropped to fill the area above the panel, the name,
// "BY " and the artist, the gallery it is showing at, and the description, like, note, inquiry
// and share controls, with a magnifier over the panel's right end. The inquiry panel slides up
// over the page; the description opens in its pop-up. Like and unlike are sent from here; the
// rest is reported to the controller. Note and inquiry go through the buyer-questions gate.
class WorkInfo : public ExhibitInfo, public FinalExecutionTarget {
public:
    static constexpr std::uint32_t BUSY_TINT = 0x9C9C9C;
    static constexpr std::uint32_t ACCENT_TINT = 0xF15B29;
    static constexpr double DISABLED_ALPHA = 0.4;
    static constexpr double WORK_GALLERY_MAX_WIDTH = 500;
    static constexpr const char* DESCRIPTION_HEADER = "About the work";

    WorkInfo();
    ~WorkInfo() override;
    void onDesignBuilt() override;

    double hideMe(double delay = 0) override;
    void closePopups();
    // Keeps the source (a path, the work id and the action URLs) and loads its path unless it
    // is the one shown.
    void build(const platform::JsonValue& source);
    void reset() override;
    void openNotes();
    void interestedIn();
    // The gate's deferred note or inquiry, once the questions are answered.
    void callByName(const std::string& method, const std::any* arg) override;
    void init(double width, double height, double visibleHeight, double scale) override;

    const platform::JsonValue& source() const { return sourceConf; }
    bool workLiked() const { return liked; }
    bool likeBusy() const { return _likeLoader || _unlikeLoader; }

    std::shared_ptr<platform::DisplayObject> in_mc;
    std::shared_ptr<platform::TextField> name_txt;
    std::shared_ptr<platform::DisplayObject> btn0;
    std::shared_ptr<platform::DisplayObject> btn2;
    std::shared_ptr<platform::DisplayObject> btn3;
    std::shared_ptr<platform::DisplayObject> btn4;
    std::shared_ptr<platform::DisplayObject> btn5;
    std::shared_ptr<platform::DisplayObject> zoomImage_mc;
    std::shared_ptr<InterestedPanel> notes_mc;
    std::shared_ptr<WorkInfoWin> win_mc;

protected:
    void removeLikeLoader() override;
    void tintLike(bool isLiked, bool busy);
    void tintInfo(bool enabled);
    void unlikeLoaded(const std::string& body);
    void likeLoaded(const std::string& body);
    void listLoaded(const std::string& body) override;
    void mainImageLoaded(const platform::Event& event) override;
    void mUp(platform::PointerEvent* event) override;
    std::shared_ptr<platform::DisplayObject> findButton() override;
    void showFlow();

    platform::JsonValue sourceConf;
    std::shared_ptr<platform::HttpLoader> _likeLoader;
    std::shared_ptr<platform::HttpLoader> _unlikeLoader;
    bool liked = false;

private:
    void likeMe();
    void likeFailed();
    void applyIdFix();
    void layoutUnderName();
    void placeMagnifier();
    void handleTap(const std::shared_ptr<platform::DisplayObject>& control);
    std::string actionUrl(const char* key) const;
    std::shared_ptr<platform::DisplayObject> likeLook() const;
    std::shared_ptr<platform::DisplayObject> rule() const { return hline_mc; }

    bool shownRecord_ = false;
};
