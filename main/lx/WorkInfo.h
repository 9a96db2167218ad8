#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/JsonValue.h"

// Stand-in of the artwork page: keeps the artwork record that opened it and records its calls.
class WorkInfo : public StandInPage {
public:
    WorkInfo();

    void build(const platform::JsonValue& source);
    void reset() { record("reset"); }
    void closePopups() { record("closePopups"); }
    const platform::JsonValue& source() const { return source_; }

private:
    platform::JsonValue source_;
};
