#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "main/lx/WorkInfoWin.h"
#include "ui/NativeText.h"
#include "ui/TapHandler.h"

// The art hunt's prize claim form: full name, e-mail and phone in three rows, each a drawn field
// with a native input laid over it while it is edited, and a submit button that takes taps only
// while all three entries are valid. The button has no action: nothing sends the entries.
class ArthuntRedeem : public WorkInfoWin {
public:
    struct InputDef {
        const char* row;
        const char* placeholder;
        const char* restrict;
        int maxChars;
        bool email;
    };
    static constexpr const char* INPUT_FONT = "LetoSans";
    static constexpr unsigned INPUT_FONT_SIZE = 22;
    static constexpr std::uint32_t INPUT_COLOR = 0x000000;
    static constexpr std::uint32_t FILLED_COLOR = 0x212121;
    static constexpr std::uint32_t EMPTY_COLOR = 0x86868A;  // 3 : 1 on the lightest field
    static constexpr std::size_t ROWS = 3;
    static const std::array<InputDef, ROWS>& INPUT_DEF_OPTIONS();

    ArthuntRedeem();
    ~ArthuntRedeem() override;
    void onDesignBuilt() override;
    void init(double width, double realHeight, double height, double scale) override;
    // Closes a native input being edited first: it floats above every page.
    void hideMe() override;

    // Whether the text of that row passes its test (spaces ignored, the placeholder empty).
    static bool rowValid(std::size_t index, const std::string& text);
    static bool validMail(const std::string& text);

    bool submitEnabled() const { return submitEnabled_; }
    NativeText* nativeInput(std::size_t index) const;
    std::string shownText(std::size_t index) const;
    std::uint32_t shownColor(std::size_t index) const;

    std::shared_ptr<platform::DisplayObject> btn_btn;

private:
    struct Row {
        std::size_t id = 0;
        std::shared_ptr<NativeText> txt;
        std::shared_ptr<platform::Container> row;
        std::shared_ptr<platform::TextField> fake;
        bool email = false;
        TapHandler tap;
    };

    void edit(Row& row);
    void focusIn(Row& row);
    void focusOut(Row& row);
    void evaluate();
    void placeInputs();

    std::vector<std::unique_ptr<Row>> rows_;
    bool submitEnabled_ = false;
};
