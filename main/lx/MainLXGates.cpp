#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "platform/time/FrameLoop.h"

// The version gate and the closing of every pop-up that may be open (the version gate and the
// links that open the app use it).

void MainLX::homeVersionControl(const BMParams& params) {
    const std::optional<std::string> version = params.string("version");
    // An answer without the header says nothing about the version.
    if (!version) return;
    const bool accepted = register_mc->checkVersion(*version);
    _wrongVersion = !accepted;
    if (accepted) return;
    register_mc->reset();
    goRegistration(LogOut::Yes, Direction::Back);
}

void MainLX::versionError() {
    closePossiblePopups();
}

void MainLX::closePossiblePopups() {
    // The pop-ups report "win-close" as they hide; that must not start the art-hunt
    // announcement over whatever comes next.
    const bool wasClosing = closingPopups_;
    closingPopups_ = true;
    featuredTookArrival_ = false;
    // A game already applied stays: the announcement is not made again, so nothing would
    // load it again.
    arthuntData_mc->dropGameLoad();
    arthuntData_mc->closeWindows();
    if (featuredExhibits_mc) {
        featuredExhibits_mc->setShowDelay(-1);
        platform::DelayedCall::killOf(&featuredShowKey_);
        featuredExhibits_mc->hideMe();
    }
    if (tempInfo_mc) tempInfo_mc->hideMe();
    guestbook_mc->hideMe();
    notesList_mc->hideMe();
    notes_mc->hideMe();
    viewer_mc->hideMe();
    mapSelector_mc->hideMe();
    workInfo_mc->closePopups();
    arthuntWindows_mc->closeWindows();
    artHome_->hidePopup();
    closingPopups_ = wasClosing;
}
