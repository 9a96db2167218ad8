#pragma once

#include "platform/core/Event.h"

namespace platform {

// An alert closed: which one (its id) and which button closed it. The cancel button is index 0,
// the other buttons count from 1 in the order given. Every listener of the dialog service hears
// every alert's closing.
class DialogEvent : public Event {
public:
    static constexpr const char* CLOSED = "dialog-closed";

    DialogEvent(int id, int buttonIndex) : Event(CLOSED), id_(id), buttonIndex_(buttonIndex) {}
    int id() const { return id_; }
    int buttonIndex() const { return buttonIndex_; }

private:
    int id_;
    int buttonIndex_;
};

}  // namespace platform
