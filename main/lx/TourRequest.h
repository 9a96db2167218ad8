#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/ScrollableMovie.h"
#include "main/lx/TourRequestWin.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"
#include "platform/device/DialogDate.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpLoader.h"
#include "ui/NativeText.h"
#include "ui/TapHandler.h"

// The tour booking form: contact name, mobile number, date (from the date picker), number in
// party and notes, and a request button live only while all five hold a real entry. The request
// is POSTed for the tour chosen on the pager; a status 200 answer opens the thank-you window,
// whose closing empties the form and reports "steps-completed". The entries stay across
// openings and tours, but never pass to another signed-in user.
class TourRequest : public ScrollableMovie {
public:
    struct FieldDef {
        const char* holder;
        const char* defaultText;
        const char* restrict;
        int maxChars;
        unsigned lines;  // 0: as many as the drawn text shows, plus 4
        bool date;
        const char* variable;
    };
    static const std::array<FieldDef, 5>& INPUT_DEF_OPTIONS();

    static constexpr const char* FONT = "LetoSans";
    static constexpr double FONT_SIZE = 21;
    static constexpr std::uint32_t TEXT_COLOR = 0x131416;
    static constexpr std::uint32_t DEFAULT_COLOR = 0x86868A;  // 3 : 1 on the lightest field
    static constexpr double DISABLED_ALPHA = 0.7;
    static constexpr int SENDING_DIALOG = 201;
    static constexpr int OTHER_DIALOG = 202;
    static constexpr const char* THANKS_HEADER = "Thank you for your tour request";
    static constexpr const char* THANKS_TEXT = "You will be contacted by a tour specialist shortly";
    static constexpr const char* ERROR_TITLE = "Request error";

    // The date as shown ("DEC 26, 2026") and as sent ("2026-12-26").
    static std::string shownDate(const platform::DialogDate& date);
    static std::string sentDate(const platform::DialogDate& date);
    // The alert an answer calls for: none for a status 200 with a JSON body (the thank-you
    // window), else the title and text, empty parts to be filled by the default texts.
    struct Refusal {
        std::string title;
        std::string message;
    };
    static std::optional<Refusal> refusalOf(int status,
                                            const std::optional<platform::JsonValue>& body);

    TourRequest();
    ~TourRequest() override;
    void onDesignBuilt() override;

    void build(int tourId, const std::string& tourName, const std::string& server,
               const platform::XmlNode& section);
    void init(double width, double height, double visibleHeight, double scale) override;
    void closeProgressDialogs();

    int tourId() const { return tourId_; }
    const std::string& tourName() const { return tourName_; }
    bool requestEnabled() const;
    bool blocked() const { return block_ && block_->visible(); }
    bool sending() const { return loader_ != nullptr; }
    // The drawn text of a field, the native input's text, and the date as sent.
    std::string shownText(int id) const;
    std::uint32_t shownColor(int id) const;
    NativeText* nativeInput(int id) const;
    const std::string& dateString() const { return dateString_; }

    std::shared_ptr<platform::DisplayObject> request_btn;
    std::shared_ptr<TourRequestWin> win_mc;

protected:
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;

private:
    struct Field {
        int id = 0;
        FieldDef def{};
        std::shared_ptr<platform::DisplayObject> holder;
        std::shared_ptr<platform::TextField> drawn;
        std::shared_ptr<NativeText> native;
    };

    void makeFields();
    Field* fieldUnder(double stageX, double stageY);
    void openField(Field& field);
    void focusIn(Field& field);
    void focusOut(Field& field);
    void inputChange(Field& field);
    void commitFocused();
    bool checkFields();
    void resetFields();
    void openDatePicker();
    void dateChosen(const platform::DialogDate& date);
    void send();
    void answered(const platform::HttpCompleteEvent& event);
    void failed();
    void removeLoader();
    void showAlert(std::string title, std::string message);
    std::string message(const char* key, const char* part) const;
    void thanksClosed();
    void showBlock();

    std::vector<Field> fields_;
    int tourId_ = -1;
    std::string tourName_;
    std::string server_;
    platform::XmlNode section_;
    std::string dateString_;
    // The login token the entries were typed under; none before the first entry.
    std::optional<std::string> entriesToken_;
    bool dragOff_ = false;
    std::shared_ptr<platform::HttpLoader> loader_;
    int status_ = 0;
    std::shared_ptr<platform::DisplayObject> pressed_;
    std::shared_ptr<platform::Shape> block_;
    double scale_ = 1;
    TapHandler requestTap_;
    platform::ListenerId pickerListener_ = 0;
    platform::ListenerId pickerCancelListener_ = 0;
};
