#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/data/JsonValue.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Button.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpLoader.h"
#include "ui/NativeText.h"
#include "ui/TapHandler.h"

// The message box: a free text of up to 255 characters in a drawn field with a send button under
// it. While the user edits, a multi-line native field lies over the drawn one. The button is live
// only while the box holds a real text (not the placeholder, not only spaces). Sending POSTs the
// text with the login token to the owner's URL and reports "sending-data", then "data-sent"
// {message} or "sending-data-error". A text the server did not take stays in the box.
//
// Owners call inputHeight, build, init (scale), then set the path (and the other setters) before
// the user sends.
class MultilineInput : public platform::Container, public platform::DesignBound {
public:
    static constexpr unsigned LOAD_MAX_ATTEMPTS = 0;
    static constexpr const char* DEFAULT_TEXT = "MESSAGE";
    static constexpr const char* FONT_FAMILY = "LetoSans";
    static constexpr unsigned FONT_SIZE = 21;
    static constexpr std::uint32_t FONT_COLOR = 0x555555;
    static constexpr int MAX_CHARS = 255;
    static constexpr std::uint32_t TEXT_COLOR = 0x131416;
    static constexpr std::uint32_t PLACEHOLDER_COLOR = 0x86868A;  // 3 : 1 on the lightest field
    static constexpr double DISABLED_ALPHA = 0.7;

    MultilineInput() = default;
    ~MultilineInput() override;
    void onDesignBuilt() override;

    // The total height of box, gap and button, in the box's own units.
    void setInputHeight(int height);
    void build();
    void init(double scale);
    void setPath(std::string path) { _dataPath = std::move(path); }
    const std::string& path() const { return _dataPath; }
    void setMessageParamName(std::string name) { _messageParamName = std::move(name); }
    void setIsInterested(bool interested) { _isInterested = interested; }
    void setWorkID(int id) { _workID = id; }
    void setWorkName(std::string name) { _workName = std::move(name); }

    void enable();
    void disable();
    // Both fields back to the placeholder.
    void reset();
    // Aborts a running send; nothing is reported.
    void resetLoading();
    // Opens the field when the box is on screen under the pointer.
    void hitInput();
    void inputChange();

    bool isSending() const { return _dataLoader != nullptr; }
    bool sendEnabled() const;
    NativeText* nativeText() const { return ntxt.get(); }
    const std::shared_ptr<platform::TextField>& displayField() const { return input_txt; }

protected:
    virtual void removeLoader();
    virtual void dataLoaded(const platform::HttpCompleteEvent& event);
    virtual void dataStatusHandler(const platform::HttpStatusEvent& event);
    virtual void dataLoadError(const platform::HttpErrorEvent& event);

    std::string _dataPath;
    std::shared_ptr<platform::HttpLoader> _dataLoader;
    std::string _dataStatus;
    platform::JsonValue _dataData;
    unsigned _dataLoadAttempts = 0;
    std::string _messageParamName = "message";
    bool _isInterested = false;
    int _workID = -1;
    std::string _workName;
    double _DY = 0;
    std::optional<std::string> _prevText;
    std::optional<std::string> _pprevText;
    std::shared_ptr<NativeText> ntxt;
    std::shared_ptr<platform::TextField> input_txt;
    std::shared_ptr<platform::DisplayObject> input_mc;
    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::Button> submit_btn;

private:
    void openField();
    void focusIn();
    void focusOut();
    void testSubmit();
    void send();
    void placeNativeField();
    bool isRealText() const;
    void dispatchReport(const char* type, const std::optional<std::string>& message = {});

    TapHandler boxTap_;
    TapHandler sendTap_;
    double fieldWidth_ = 0;
    // Distance between two lines of the drawn field, in the box's units.
    double linePitch_ = 0;
};
