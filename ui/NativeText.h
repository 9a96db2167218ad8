#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/device/TextInput.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Geometry.h"
#include "platform/display/Shape.h"

// The platform's native text input (made by the device services, so it is of the installed
// kind), handled almost like a display object. The native field is
// drawn above the whole display tree at a viewport in stage coordinates and moves with no
// container, so x and y here are stage coordinates: owners set them to the stage position of the
// drawn field the input covers. Its height follows from the font and the number of lines.
//
// Listeners of the native field's own event types (text change, focus, keys, soft keyboard) are
// routed to the native field, so the event's target is the field, from which owners read the
// text. The wrapper knows no placeholder; owners apply that rule themselves.
//
// x, y, width, height, visible and the listener calls hide the display object's versions of the
// same names: call them on a NativeText, not through a base pointer.
class NativeText : public platform::Container {
public:
    explicit NativeText(unsigned lines = 1);
    ~NativeText() override;

    platform::TextInput& field() { return *field_; }
    const platform::TextInput& field() const { return *field_; }
    unsigned numberOfLines() const { return numberOfLines_; }
    bool multiline() const { return field_->multiline(); }

    platform::ListenerId addEventListener(const std::string& type, Listener listener);
    void removeEventListener(const std::string& type, platform::ListenerId id);

    double x() const { return DisplayObject::x(); }
    void setX(double x);
    double y() const { return DisplayObject::y(); }
    void setY(double y);
    unsigned width() const { return width_; }
    void setWidth(double width) override;
    // Computed from the font and the lines at each render; 0 before the first.
    unsigned height() const { return height_; }
    // The height is not set from outside.
    void setHeight(double) override {}
    bool visible() const { return DisplayObject::visible(); }
    void setVisible(bool visible);

    unsigned fontSize() const;
    void setFontSize(unsigned size);
    int maxChars() const { return field_->maxChars(); }
    void setMaxChars(int maxChars) { field_->setMaxChars(maxChars); }
    void setFontFamily(const std::string& family) { field_->setFontFamily(family); }
    void setFontWeight(platform::TextInput::Weight weight) { field_->setFontWeight(weight); }
    void setFontPosture(platform::TextInput::Posture posture) { field_->setFontPosture(posture); }
    void setRestrict(const std::string& pattern) { field_->setRestrict(pattern); }
    void setAutoCapitalize(const std::string& mode) { field_->setAutoCapitalize(mode); }
    void setReturnKeyLabel(const std::string& label) { field_->setReturnKeyLabel(label); }
    void setSoftKeyboardType(const std::string& type) { field_->setSoftKeyboardType(type); }
    void setAutoCorrect(bool correct) { field_->setAutoCorrect(correct); }
    void setDisplayAsPassword(bool password) { field_->setDisplayAsPassword(password); }
    void setEditable(bool editable) { field_->setEditable(editable); }
    void setColor(std::uint32_t rgb) { field_->setColor(rgb); }
    void setText(const std::string& text) { field_->setText(text); }
    // Passed to the native field: its text's language and where its text lines up.
    const std::string& locale() const { return field_->locale(); }
    void setLocale(const std::string& locale) { field_->setLocale(locale); }
    const std::string& textAlign() const { return field_->textAlign(); }
    void setTextAlign(const std::string& align) { field_->setTextAlign(align); }

    int selectionActiveIndex() const;
    int selectionAnchorIndex() const;

    unsigned borderThickness() const { return borderThickness_; }
    void setBorderThickness(unsigned thickness);
    std::uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(std::uint32_t rgb);
    unsigned borderCornerSize() const { return borderCornerSize_; }
    void setBorderCornerSize(unsigned size);

    void assignFocus() { field_->assignFocus(); }
    void selectRange(int anchor, int active);

    // A picture of the field in its place, with the native field hidden; unfreeze undoes it.
    void freeze();
    void unfreeze();
    bool isFrozen() const { return snapshot_ != nullptr; }
    // Releases the native field; the wrapper is not used afterwards.
    void clear();

    // The font's line height (ascent plus descent), measured as render measures it.
    double fontHeight();
    // A fixed distance between lines, in stage units, so the field's lines sit where a drawn
    // text's do: the field is then exactly its lines tall. 0 returns to the font's own spacing.
    double lineHeight() const { return lineHeight_; }
    void setLineHeight(double height);

protected:
    void stageChanged() override;
    // Ascent plus descent of one line in the field's font; a measure of its own for tests that
    // need a given line height.
    virtual double measureLine() const;

private:
    static bool isRoutedType(const std::string& type);
    bool isOnStage() const;
    void render();
    // The viewport for the current geometry and a line height.
    platform::Rect viewportFor(double lineHeight) const;
    void drawBorder(platform::Shape& shape) const;

    std::shared_ptr<platform::TextInput> field_;
    unsigned numberOfLines_;
    unsigned width_ = 0;
    unsigned height_ = 0;
    std::shared_ptr<platform::Shape> border_;
    std::shared_ptr<platform::Bitmap> snapshot_;
    unsigned borderThickness_ = 0;
    std::uint32_t borderColor_ = 0;
    unsigned borderCornerSize_ = 0;
    std::optional<double> lineMetric_;
    double lineHeight_ = 0;
};
