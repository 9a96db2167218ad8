#include "main/lx/PremiumInfo.h"

PremiumInfo::PremiumInfo() : StandInOverlay("Buyer questions") {}

namespace {
std::shared_ptr<PremiumInfo>& single() {
    static std::shared_ptr<PremiumInfo> instance;
    return instance;
}
}  // namespace

std::shared_ptr<PremiumInfo> PremiumInfo::getInstance() {
    if (!single()) single() = std::make_shared<PremiumInfo>();
    return single();
}

void PremiumInfo::dropInstance() {
    single().reset();
}

void PremiumInfo::setConfig(const std::string& server, const platform::XmlNode& section) {
    record("setConfig", {server, describe(section)});
}
