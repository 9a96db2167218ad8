#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/lx/MapSelectorWindow.h"
#include "ui/BMDynamicSprite.h"
#include "ui/NativeText.h"

namespace platform {
class TextField;
}

// The editor's window for naming a new map: a drawn field showing the name (or the grey
// placeholder) with the device's one-line text input laid over it while the user types.
class MapSelectorInputWindow : public MapSelectorWindow {
public:
    static constexpr const char* DEF_SEARCH_TEXT = "NEW MAP NAME...";
    static constexpr double INPUT_FONT_SIZE = 22;
    static constexpr int MAX_CHARS = 20;
    static constexpr std::uint32_t TEXT_COLOR = 0x1F2022;
    static constexpr std::uint32_t PLACEHOLDER_COLOR = 0x86868A;  // 3 : 1 on the lightest field
    // Letters, digits, the space and the listed signs; nothing else reaches a map name.
    static const char* const ALLOWED_CHARS;

    ~MapSelectorInputWindow() override;

    void onDesignBuilt() override;
    void place(int x, int y) override;
    void setState(const std::string& state) override;
    // The typed name as of the last change.
    std::string getInputData() const;
    void resetInput();
    // Whether the text is a name: not the placeholder in any case, and more than spaces.
    static bool isName(const std::string& text);
    void leaving() override;

    std::shared_ptr<BMDynamicSprite> input_mc;
    std::shared_ptr<NativeText> nativeField() const { return native_; }
    std::shared_ptr<platform::TextField> drawnField() const { return fake_; }

protected:
    void buttonHandler(const std::string& name) override;

private:
    void buildInput();
    void placeField();
    void focusIn();
    void focusOut();
    void inputChange();
    bool checkSubmit();

    std::shared_ptr<NativeText> native_;
    std::shared_ptr<platform::TextField> fake_;
    TapHandler holderTap_;
};
