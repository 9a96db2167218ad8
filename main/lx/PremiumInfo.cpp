#include "main/lx/PremiumInfo.h"

#include <algorithm>

#include "main/BMEvent.h"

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

void PremiumInfo::addLoadingListener(const std::shared_ptr<platform::DisplayObject>& control) {
    if (!control) return;
    record("addLoadingListener", {control->name()});
    const bool known = std::any_of(waiting_.begin(), waiting_.end(),
                                   [&](const auto& held) { return held.lock() == control; });
    if (!known) waiting_.push_back(control);
    applyWaiting();
}

void PremiumInfo::applyWaiting() {
    for (const auto& held : waiting_) {
        auto control = held.lock();
        if (!control) continue;
        control->setAlpha(firstAnswerCame_ ? 1 : WAITING_ALPHA);
        control->setTouchable(firstAnswerCame_);
    }
}

void PremiumInfo::setFinalExecution(const std::string& name, std::function<void()> operation) {
    record("setFinalExecution", {name});
    finalName_ = name;
    finalOperation_ = std::move(operation);
}

void PremiumInfo::buildFlow(const std::string& work, const std::string& artist) {
    record("buildFlow", {work, artist});
}

void PremiumInfo::showFlow(double delay, bool skipFirst, bool noNext) {
    record("showFlow", {describe(delay), describe(skipFirst), describe(noNext)});
    // No questions to put on screen yet: the flow counts as completed at once.
    if (finalOperation_) {
        auto operation = finalOperation_;
        operation();
    }
    BMEvent event(BMEvent::STEPS_COMPLETED, BMParams());
    dispatchEvent(event);
}

void PremiumInfo::holdFirstAnswer() {
    firstAnswerCame_ = false;
    answered_ = false;
    applyWaiting();
}

void PremiumInfo::answer(bool nothingLeft) {
    firstAnswerCame_ = true;
    answered_ = nothingLeft;
    applyWaiting();
}
