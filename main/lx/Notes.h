#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"

// Stand-in of the note editor of an artwork: keeps the note record and records its calls.
class Notes : public StandInPage {
public:
    Notes();

    void buildNotes(const platform::JsonValue& source, const platform::XmlNode& section);
    const platform::JsonValue& source() const { return source_; }

private:
    platform::JsonValue source_;
};
