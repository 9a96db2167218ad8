#include "main/lx/Notes.h"

Notes::Notes() : StandInPage("Note") {}

void Notes::buildNotes(const platform::JsonValue& source, const platform::XmlNode& section) {
    record("buildNotes", {source.dump(), describe(section)});
    source_ = source;
}
