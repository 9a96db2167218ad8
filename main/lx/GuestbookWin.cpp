#include "main/lx/GuestbookWin.h"

GuestbookWin::GuestbookWin() : StandInPage("Guestbook") {}

void GuestbookWin::build(const platform::XmlNode& section, int galleryId) {
    record("build", {describe(section), describe(galleryId)});
    galleryId_ = galleryId;
}

void GuestbookWin::setInfo(const std::string& userName, const std::string& userMail) {
    record("setInfo", {userName, userMail});
}
