#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInOverlay.h"
#include "platform/data/XmlNode.h"

// Stand-in of the process-wide buyer-questions gate: one instance, keeps whether its flow is on
// screen, and records its calls.
class PremiumInfo : public StandInOverlay {
public:
    PremiumInfo();

    static std::shared_ptr<PremiumInfo> getInstance();
    // Drops the single instance (between tests).
    static void dropInstance();
    void setConfig(const std::string& server, const platform::XmlNode& section);
    // True while its explanation pages or its questions are on screen.
    bool checkFlow() const { return inFlow_; }
    void setInFlow(bool on) { inFlow_ = on; }

private:
    bool inFlow_ = false;
};
