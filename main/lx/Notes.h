#pragma once

#include <memory>
#include <string>

#include "main/lx/Home.h"
#include "main/lx/MultilineInput.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

// The note editor of an artwork: its title and a by-line over a message box that POSTs the note
// to the artwork's note URL. While the note travels the page is blocked under a progress
// dialog; an alert tells how it went. Each opening starts afresh for the artwork it is given.
class Notes : public Home {
public:
    static constexpr int NOTE_DIALOG = 202;
    static constexpr int OTHER_DIALOG = 201;
    static constexpr const char* PARAM_NAME = "note";

    Notes();
    ~Notes() override;
    void onDesignBuilt() override;

    void buildNotes(const platform::JsonValue& source, const platform::XmlNode& section);
    void init(double width, double height, double visibleHeight, double scale) override;
    void closeProgressDialogs();

    const platform::JsonValue& source() const { return source_; }
    const std::string& path() const { return path_; }
    const platform::XmlNode& section() const { return section_; }
    bool blocked() const { return block_ && block_->visible(); }

    std::shared_ptr<platform::TextField> wname_txt;
    std::shared_ptr<platform::TextField> aname_txt;
    std::shared_ptr<MultilineInput> notes_mc;
    std::shared_ptr<platform::DisplayObject> shadow_mc;

private:
    void sending();
    void ended(const char* key);
    std::string message(const char* key, const char* part) const;

    platform::JsonValue source_;
    platform::XmlNode section_;
    std::string path_;
    std::shared_ptr<platform::Shape> block_;
};
