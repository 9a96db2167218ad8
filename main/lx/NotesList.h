#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the list of notes and inquiries: keeps its list type, builds once until reset, and
// records its calls.
class NotesList : public StandInPage {
public:
    NotesList();

    void build(const platform::XmlNode& section, const std::string& type);
    void reset();
    // "notes-type" or "requires-type"; other values are ignored.
    void setListType(const std::string& type);
    const std::string& listType() const { return listType_; }

private:
    std::string listType_ = "notes-type";
    bool built_ = false;
};
