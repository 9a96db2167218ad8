#pragma once

#include <string>

#include "main/lx/ExhibitInfo.h"

// The feature page: a titled article with its picture and its text. The title is shown as it
// stands and the text is the record's `info`, else `text`, else `description`. Taps are the
// exhibit page's.
class FeatureInfo : public ExhibitInfo {
public:
    FeatureInfo() = default;
    void onDesignBuilt() override;
    void build(const std::string& url) override { ExhibitInfo::build(url); }

    static constexpr double TEXT_GAP = 22;

protected:
    void listLoaded(const std::string& body) override;
    void mUp(platform::PointerEvent* event) override { ExhibitInfo::mUp(event); }
};
