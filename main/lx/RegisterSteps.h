#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/BMParams.h"
#include "main/ScrollableMovie.h"
#include "main/lx/IntroFlow.h"
#include "main/lx/LoginAnswer.h"
#include "main/lx/Quizzes.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"
#include "platform/display/Button.h"
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpLoader.h"
#include "ui/NativeText.h"
#include "ui/TapHandler.h"

// Page 0, the account screen: the log-in, registration and password-recovery forms, their
// requests, the version gate, the remembered log-in, and after a first sign-in the taste
// questionnaire. It reports "steps-completed" {finished[, continue_case]}, "point-selected"
// (passed on from an introduction flow, when the design has one) and "version-error".
class RegisterSteps : public ScrollableMovie {
public:
    static constexpr const char* LOGIN_PHASE = "login-phase";
    static constexpr const char* REGISTER_PHASE = "register-phase";
    static constexpr const char* RECOVER_PHASE = "recover-phase";
    static constexpr const char* FLOW_PHASE = "flow-phase";
    static constexpr const char* QUIZ_PHASE = "quiz-phase";

    static constexpr int ACCOUNT_DIALOG = 202;
    static constexpr int DATA_DIALOG = 201;
    // Each alert of the screen has its own id, so a closing report acts only for its own.
    static constexpr int MESSAGE_ALERT = 210;
    static constexpr int VERSION_ALERT = 211;
    static constexpr int RETRY_ALERT = 212;

    static constexpr const char* FONT = "LetoSans";
    static constexpr const char* MASKED_FONT = "Courier New";
    static constexpr double FONT_SIZE = 22;
    static constexpr std::uint32_t FONT_COLOR = 0x000000;
    static constexpr std::uint32_t TYPED_COLOR = 0x131416;
    static constexpr std::uint32_t PLACEHOLDER_COLOR = 0x86868A;  // 3 : 1 on the lightest field
    static constexpr double DISABLED_ALPHA = 0.7;
    static constexpr const char* MAIL_CHARACTERS = "A-Za-z0-9\\-_.@";
    static constexpr const char* NAME_CHARACTERS = "A-Za-z0-9 ";
    // The local store keys of the remembered log-in.
    static constexpr const char* AUTO_USER = "auto-user";
    static constexpr const char* AUTO_PASSWORD = "auto-password";
    static constexpr const char* WELCOME_TEXT =
        "<font size='-20'>Thank you,<br>[user],<br>for your patience!<br>We are on the last "
        "step,<br>and it's all about you</font><br><br><font size='-10'>I am going to ask you a "
        "few questions about your tastes and preferences to help me better customize and "
        "optimize your experience";

    struct FieldDef {
        const char* holder;
        const char* placeholder;
        const char* restrict;
        int maxChars;
        bool masked;
        bool mail;
        bool password1;
        bool password2;
    };
    static const std::vector<FieldDef>& INPUT_DEFS();

    struct LoginDetails {
        std::string name;
        std::string passcode;
    };

    RegisterSteps();
    ~RegisterSteps() override;
    void onDesignBuilt() override;

    void build(const platform::XmlNode& section, bool logOut = false);
    void reset();
    double showMe(double delay = 0) override;
    void init(double width, double height, double visibleHeight, double scale) override;
    bool checkVersion(const std::string& version);
    void closeProgressDialogs();
    const std::string& token() const { return token_; }

    // Writes the remembered log-in when both values are given (the password only into a store
    // that keeps secrets), reads it when neither is.
    static LoginDetails detectLoginDetails(
        const std::optional<std::string>& email = std::nullopt,
        const std::optional<std::string>& password = std::nullopt);
    // "Easelry-[version]" with the installed version.
    static std::string storeName();

    const std::string& phase() const { return phase_; }
    void setPhase(const std::string& phase);
    const platform::XmlNode& section() const { return section_; }
    // The texts of the password-error message when the registration passwords differ.
    std::optional<std::pair<std::string, std::string>> checkSubmit();
    // The text a field sends: empty while it shows its placeholder.
    std::string fieldValue(int id) const;
    // What the drawn field of that id shows, and in which colour and font.
    std::string shownText(int id) const;
    std::uint32_t shownColor(int id) const;
    std::string shownFont(int id) const;
    NativeText* nativeInput(int id) const;
    std::shared_ptr<platform::DisplayObject> holder(int id) const;
    std::shared_ptr<platform::Button> button(const std::string& name) const;
    const std::shared_ptr<Quizzes>& quizzes() const { return quizzes_mc; }
    const std::shared_ptr<IntroFlow>& flow() const { return flow_mc; }
    bool blocked() const { return block_ && block_->visible(); }
    bool requestRunning() const { return loader_ != nullptr; }
    bool dataRequestRunning() const { return dataLoader_ != nullptr; }

    void loginClick(const std::string& button);
    void switchClick();
    void resetFields(int id = -1);

protected:
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;

private:
    struct Field {
        int id = 0;
        FieldDef def;
        std::shared_ptr<NativeText> txt;
        std::shared_ptr<platform::Container> holder;
        std::shared_ptr<platform::TextField> fake;
        double designY = 0;
        // A start point's y over the art's height, else the gap to the previous holder.
        double ratio = 0;
        double gap = 0;
        bool start = false;
        double designWidth = 0;
    };

    // Fields and phases.
    void makeFields();
    void hideMovies();
    std::vector<std::shared_ptr<platform::DisplayObject>> getCurrentMovies() const;
    std::vector<const Field*> phaseFields() const;
    void focusIn(Field& field);
    void focusOut(Field& field);
    void inputChange(Field& field);
    void placeField(Field& field);
    // An open field goes back to its drawn look, keeping what was typed.
    void closeFields();
    void setMasked(Field& field, bool masked);
    void placeholderLook(Field& field);
    void fill(Field& field, const std::string& text, bool masked);
    Field* fieldUnder(double stageX, double stageY);
    bool isPlaceholder(const Field& field) const;
    void placeNativeInputs();
    void layoutFields(bool underTitle);
    void applyRememberedLogin(bool firstShow);
    void fillTestValues();
    double laidOutYOf(const platform::DisplayObject& part) const;

    // Requests.
    void sendAccountRequest(const std::string& kind);
    void regStatusHandler(const platform::HttpStatusEvent& event);
    void regLoaded(const platform::HttpCompleteEvent& event);
    void regError();
    void applyLoginAnswer(const LoginAnswer& answer);
    void showRefusal(const std::optional<platform::JsonValue>& body, int status);
    void loadData(const std::string& url, const std::string& kind, const std::string& title,
                  const std::string& message, bool noDialog, platform::HttpMethod method,
                  const platform::JsonValue& variables);
    void dataLoaded(const platform::HttpCompleteEvent& event);
    void dataError();
    void quizLoaded(const std::optional<platform::JsonValue>& record);
    void quizzesCompleted(const platform::JsonValue& answers);
    void flowCompleted();
    void showQuizzes();
    void completeSteps();
    void removeLoader();
    void removeDataLoader();
    void showProgress(int id, const std::string& messageKey);
    void showAlert(const std::string& title, const std::string& message, int id = MESSAGE_ALERT,
                   const std::string& cancelLabel = "Close",
                   const std::vector<std::string>& otherLabels = {});
    void showMessage(const std::string& key, int id = MESSAGE_ALERT);
    std::string messageText(const std::string& key, const char* part) const;
    void dialogClosed(int id, int button);
    void dispatchReport(const char* type, BMParams params = BMParams());

    platform::XmlNode section_;
    std::string phase_ = REGISTER_PHASE;
    bool firstShow_ = true;
    std::string token_;
    std::string userName_;
    double width_ = 640;
    double height_ = 1136;
    double realHeight_ = 1136;
    double scale_ = 1;

    std::vector<Field> inputs;
    std::shared_ptr<platform::DisplayObject> back_mc;
    std::shared_ptr<platform::DisplayObject> title_mc;
    std::shared_ptr<Quizzes> quizzes_mc;
    std::shared_ptr<IntroFlow> flow_mc;
    bool flowListened_ = false;
    std::vector<std::pair<std::string, std::shared_ptr<platform::Button>>> buttons_;
    std::vector<std::unique_ptr<TapHandler>> buttonTaps_;
    std::shared_ptr<platform::Shape> block_;
    std::shared_ptr<platform::DisplayObject> pressedHolder_;
    double titleRatio_ = 0;
    double artHeight_ = 1136;
    std::vector<std::pair<std::string, double>> bottomGaps_;
    std::vector<double> laidOutY_;
    std::map<const platform::DisplayObject*, double> designX_;
    bool quizListened_ = false;

    std::shared_ptr<platform::HttpLoader> loader_;
    std::string requestKind_;
    int status_ = 0;
    std::optional<std::string> versionHeader_;
    std::string sentEmail_;
    std::string sentPassword_;
    std::shared_ptr<platform::HttpLoader> dataLoader_;
    std::string dataKind_;
    int dataStatus_ = 0;
    platform::JsonValue pendingAnswers_;
    platform::ListenerId dialogListener_ = 0;
};
