#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the gallery information page: builds once until reset from the configuration it is
// given, keeps its paid flag, and records its calls.
class GalleryInfo : public StandInPage {
public:
    GalleryInfo();

    void build(const platform::XmlNode& configuration);
    void reset();
    void setPaid(bool paid);
    void markVisited(int id) { record("markVisited", {describe(id)}); }

    const platform::XmlNode& configuration() const { return configuration_; }
    bool paid() const { return paid_; }

private:
    platform::XmlNode configuration_;
    bool built_ = false;
    bool paid_ = false;
};
