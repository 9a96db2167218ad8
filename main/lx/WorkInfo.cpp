#include "main/lx/WorkInfo.h"

WorkInfo::WorkInfo() : StandInPage("Artwork") {}

void WorkInfo::build(const platform::JsonValue& source) {
    record("build", {source.dump()});
    source_ = source;
}
