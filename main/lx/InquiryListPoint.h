#pragma once

#include <memory>
#include <string>

#include "main/lx/ListPoint.h"

// The card of the user's inquiries: the list gives it the artwork title, the date, the message
// and the status, which it formats itself. A missing text shows "-".
class InquiryListPoint : public ListPoint {
public:
    void onDesignBuilt() override;

    void setTitle(const std::string& text);
    void setDate(const std::string& text);
    void setMessage(const std::string& text);
    // "contacted", "waiting", "closed_yes"/"closed_no", "not_contacted" pick the status look;
    // anything else hides it.
    void setState(const std::string& state);

    std::shared_ptr<platform::TextField> date_txt;
    std::shared_ptr<platform::TextField> message_txt;
    std::shared_ptr<platform::DisplayObject> state_mc;
};
