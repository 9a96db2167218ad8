#pragma once

#include <map>
#include <string>
#include <vector>

#include "main/IHScrollPage.h"
#include "main/lx/CallLog.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"

// The base of the pages that stand in for screens not built yet: a white page with its name, the
// page contract with its defaults, and a record of every call the controller makes, so that the
// shell's flows run end to end and can be checked. Each stand-in keeps the flags the shell reads
// as the real page would, until the real page takes its place.
class StandInPage : public platform::Container,
                    public IHScrollPage,
                    public platform::DesignBound,
                    public CallLog {
public:
    explicit StandInPage(std::string title);

    platform::DisplayObject& pageView() override { return *this; }
    void onDesignBuilt() override;

    void init(double width, double height, double visibleHeight, double scale) override;
    double showMe(double delay = 0) override;
    double hideMe(double delay = 0) override;

    // Named values of the page (the galleries list keeps "paid" here).
    void setParam(const std::string& name, platform::JsonValue value);
    platform::JsonValue getParam(const std::string& name) const;

    const std::string& title() const { return title_; }

private:
    std::string title_;
    std::map<std::string, platform::JsonValue> params_;
};
