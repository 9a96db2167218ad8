#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the guestbook sign-up pop-up, numbered and laid out with the pages but shown over
// the current page by its opener: keeps its section, gallery and pre-filled user, and records its
// calls.
class GuestbookWin : public StandInPage {
public:
    GuestbookWin();

    void build(const platform::XmlNode& section, int galleryId);
    void setInfo(const std::string& userName, const std::string& userMail);
    int galleryId() const { return galleryId_; }

private:
    int galleryId_ = -1;
};
