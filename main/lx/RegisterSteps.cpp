#include "main/lx/RegisterSteps.h"

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "platform/device/Analytics.h"
#include "platform/device/Services.h"

RegisterSteps::RegisterSteps() : StandInPage("Account") {}

void RegisterSteps::build(const platform::XmlNode& section, bool logOut) {
    record("build", {describe(section), describe(logOut)});
    section_ = section;
    if (!logOut) return;
    IndexLX::TOKEN.clear();
    platform::Services::analytics()->endSession();
}

void RegisterSteps::reset() {
    record("reset");
}

bool RegisterSteps::checkVersion(const std::string& version) {
    record("checkVersion", {version});
    if (IndexLX::acceptsVersion(version)) return true;
    BMEvent error(BMEvent::VERSION_ERROR, BMParams());
    dispatchEvent(error);
    return false;
}
