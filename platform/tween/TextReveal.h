#pragma once

#include <cstddef>
#include <memory>

#include "platform/display/TextField.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Easing.h"

namespace platform {

// How each letter arrives: from an offset and an alpha to its place, fully opaque.
struct LetterEffect {
    double fromOffsetX = 0;
    double fromOffsetY = 0;
    double fromAlpha = 0;
    double durationMs = 150;
    // Drives offset and alpha alike; alpha is kept within 0..1 when the curve overshoots.
    EaseFunction ease = Easing::easeOutBack;
};

// What a letter looks like before its turn.
enum class LettersAtStart { Hidden, Shown };

struct TextRevealOptions {
    double intervalMs = 20;
    // From start() to the first letter.
    double delayMs = 0;
    LettersAtStart lettersAtStart = LettersAtStart::Hidden;
    LetterEffect effect;
};

// Shows one text field's text letter by letter on the frame loop's clock. It draws through the
// field's letter looks, so it goes wherever the field goes; when the text changes mid-way the
// new text continues from the same moment. When the last letter has arrived the field shows
// its text normally again.
class TextReveal {
public:
    TextReveal(std::shared_ptr<TextField> field, TextRevealOptions options);
    ~TextReveal();
    TextReveal(const TextReveal&) = delete;
    TextReveal& operator=(const TextReveal&) = delete;

    // Starts from the first letter, now; a running reveal starts over.
    void start();
    // Ends at once; the field shows its text.
    void stop();
    bool running() const { return listener_ != 0; }

    const TextRevealOptions& options() const { return options_; }
    // The look of a letter at a time since start().
    LetterLook lookAt(std::size_t letter, double elapsedMs) const;
    // When the last of that many letters has arrived, since start().
    double durationMs(std::size_t letters) const;

private:
    void step();

    std::weak_ptr<TextField> field_;
    TextRevealOptions options_;
    double startMs_ = 0;
    FrameListenerId listener_ = 0;
};

}  // namespace platform
