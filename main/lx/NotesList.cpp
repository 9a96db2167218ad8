#include "main/lx/NotesList.h"

NotesList::NotesList() : StandInPage("Notes") {}

void NotesList::build(const platform::XmlNode& section, const std::string& type) {
    record("build", {describe(section), type});
    built_ = true;
}

void NotesList::reset() {
    record("reset");
    built_ = false;
}

void NotesList::setListType(const std::string& type) {
    record("setListType", {type});
    if (type == "notes-type" || type == "requires-type") listType_ = type;
}
