/*
 * Reveals a text field's letters by giving it a fresh list of looks on each frame. start() notes
 * the time and registers step(), which asks lookAt() for every letter until durationMs() has
 * passed, and then stop() clears the looks. The field is held weakly, so a reveal does not keep it
 * alive.
 */
#include "platform/tween/TextReveal.h"

#include <algorithm>
#include <vector>

namespace platform {

TextReveal::TextReveal(std::shared_ptr<TextField> field, TextRevealOptions options)
    : field_(field), options_(options) {}

TextReveal::~TextReveal() {
    stop();
}

void TextReveal::start() {
    FrameLoop& loop = FrameLoop::instance();
    startMs_ = loop.nowMs();
    // A restart keeps a listener the loop still knows, so step() is not registered twice.
    if (listener_ == 0 || !loop.hasEnterFrame(listener_))
        listener_ = loop.addEnterFrame([this] { step(); }, FrameLoop::Phase::Tween);
    // The frame drawn right after the start already shows the first looks.
    step();
}

void TextReveal::stop() {
    // The listener captures this, so it must be gone before the object is.
    if (listener_ != 0) FrameLoop::instance().removeEnterFrame(listener_);
    listener_ = 0;
    if (auto field = field_.lock()) field->setLetterLooks({});
}

LetterLook TextReveal::lookAt(std::size_t letter, double elapsedMs) const {
    const LetterEffect& effect = options_.effect;
    // With no delay and an interval of 20, letter 3 starts at 60 ms; a 150 ms effect has it
    // halfway at 135 ms.
    const double letterStart = options_.delayMs + static_cast<double>(letter) * options_.intervalMs;
    if (elapsedMs < letterStart) {
        if (options_.lettersAtStart == LettersAtStart::Shown) return {};
        // Alpha is 0 here, not fromAlpha, so a waiting letter stays invisible.
        return {effect.fromOffsetX, effect.fromOffsetY, 0};
    }
    const double progress =
        effect.durationMs > 0 ? std::min(1.0, (elapsedMs - letterStart) / effect.durationMs) : 1;
    if (progress >= 1) return {};
    const double eased = effect.ease(progress);
    return {effect.fromOffsetX * (1 - eased), effect.fromOffsetY * (1 - eased),
            std::clamp(effect.fromAlpha + (1 - effect.fromAlpha) * eased, 0.0, 1.0)};
}

double TextReveal::durationMs(std::size_t letters) const {
    // Without this, letters - 1 would wrap round to a huge unsigned number.
    if (letters == 0) return 0;
    return options_.delayMs + static_cast<double>(letters - 1) * options_.intervalMs +
           std::max(0.0, options_.effect.durationMs);
}

void TextReveal::step() {
    auto field = field_.lock();
    if (!field) {
        stop();
        return;
    }
    // Read every frame: a text changed mid-way is revealed from the same moment.
    const std::size_t letters = field->letterCount();
    const double elapsed = FrameLoop::instance().nowMs() - startMs_;
    // An empty text has duration 0 and ends here on the first step.
    if (elapsed >= durationMs(letters)) {
        stop();
        return;
    }
    std::vector<LetterLook> looks;
    looks.reserve(letters);
    for (std::size_t letter = 0; letter < letters; ++letter)
        looks.push_back(lookAt(letter, elapsed));
    field->setLetterLooks(std::move(looks));
}

}  // namespace platform
