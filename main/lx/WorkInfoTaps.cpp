// The artwork page's taps: reports to the controller, the like and unlike requests it makes
// itself, and the note and inquiry actions behind the buyer-questions gate.
#include "main/BMEvent.h"
#include "main/FlurryAnalytics.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/IndexLX.h"
#include "main/lx/InterestedPanel.h"
#include "main/lx/PremiumInfo.h"
#include "main/lx/WorkInfo.h"
#include "main/lx/WorkInfoWin.h"

using platform::DisplayObject;
using platform::JsonValue;

// The order settles overlaps: the buttons win over the artist's name, and that over the gallery.
// An untouchable control can still be returned; mUp turns it away.
std::shared_ptr<DisplayObject> WorkInfo::findButton() {
    const platform::Point point = pointerOnStage();
    for (const auto& part : buttons)
        if (hits(part, point)) return part;
    if (hits(author_txt, point)) return author_txt;
    if (hits(gallery_mc, point)) return gallery_mc;
    return nullptr;
}

void WorkInfo::mUp(platform::PointerEvent* event) {
    // Kept before the base call, so that whatever it does to wasScrolled cannot make a drag pass
    // for a tap.
    const bool dragged = wasScrolled;
    ExhibitInfo::mUp(event);
    if (!event || dragged || !panel_mc->visible() || !shownRecord_) return;
    const std::shared_ptr<DisplayObject> control = findButton();
    // This is where taps end on a like control that is busy and on a description button whose
    // record has no description.
    if (!control || !control->touchable()) return;
    handleTap(control);
}

void WorkInfo::handleTap(const std::shared_ptr<DisplayObject>& control) {
    const bool guest = IndexLX::TOKEN.empty();
    const JsonValue item = record();
    BMParams params;
    if (control == btn0) {
        if (!win_mc) return;
        win_mc->setInfo(item["description"].asString());
        win_mc->showMe();
    } else if (control == gallery_mc) {
        if (item["gallery"]["id"].isNull()) return;
        params.set("type", "gallery");
        params.set("gallery", item["gallery"]["id"]);
        report(params);
    } else if (control == author_txt) {
        if (item["artist"]["id"].isNull()) return;
        params.set("type", "artist");
        params.set("artist", item["artist"]["id"]);
        report(params);
    } else if (control == btn5) {
        params.set("type", "share");
        params.set("title", item["title"]);
        params.set("artist", item["artist"]["name"]);
        report(params);
    } else if (control == zoomImage_mc) {
        params.set("type", "zoom");
        params.set("path", item["image"]["original"]);
        report(params);
    } else if (control == btn2 || control == btn3 || control == btn4) {
        // An empty token means a guest. The tap is answered with NEED_TO_LOGIN and not remembered,
        // so nothing here resumes the action after a login.
        if (guest) {
            BMEvent event(BMEvent::NEED_TO_LOGIN, BMParams());
            dispatchEvent(event);
            return;
        }
        if (control == btn2) {
            likeMe();
            return;
        }
        const bool inquiry = control == btn4;
        auto gate = PremiumInfo::getInstance();
        // Once the questions are answered the action runs directly; otherwise its name is left
        // with the gate and the flow is shown.
        if (gate->checkQuestionsAnswered()) {
            inquiry ? openNotes() : interestedIn();
            return;
        }
        auto self = std::dynamic_pointer_cast<WorkInfo>(shared_from_this());
        // The two names must match those callByName tests for, as it ignores any other. They are
        // set before showFlow, so the gate knows its target when the flow opens.
        gate->setFinalExecution(std::static_pointer_cast<FinalExecutionTarget>(self),
                                inquiry ? "openNotes" : "interestedIn");
        showFlow();
    }
}

void WorkInfo::showFlow() {
    const JsonValue item = record();
    auto gate = PremiumInfo::getInstance();
    gate->buildFlow(item["title"].asString(), item["artist"]["name"].asString());
    gate->showFlow();
}

void WorkInfo::callByName(const std::string& method, const std::any*) {
    if (method == "openNotes") {
        openNotes();
    } else if (method == "interestedIn") {
        interestedIn();
    }
}

void WorkInfo::openNotes() {
    if (notes_mc) notes_mc->open();
}

// The note goes out as a report of type "notes", with its path filled for this artwork; openNotes,
// in contrast, opens the inquiry panel on the page itself.
void WorkInfo::interestedIn() {
    const JsonValue item = record();
    BMParams params;
    params.set("type", "notes");
    params.set("artist", item["artist"]);
    params.set("work", item);
    params.set("path", actionUrl("note-path"));
    report(params);
}

void WorkInfo::likeMe() {
    removeLikeLoader();
    // Flipped before the server agrees; likeFailed flips it back. The new value also picks the
    // path and the member that holds the loader.
    liked = !liked;
    const bool wanted = liked;
    auto loader = platform::HttpLoader::create();
    // Serves only for comparison and is not dereferenced. Capturing the shared pointer instead
    // would make the loader own itself through its callback.
    const platform::HttpLoader* held = loader.get();
    loader->onComplete([this, held, wanted](const platform::HttpCompleteEvent& event) {
        const auto& current = wanted ? _likeLoader : _unlikeLoader;
        if (current.get() != held) return;
        wanted ? likeLoaded(event.text()) : unlikeLoaded(event.text());
    });
    loader->onError([this, held, wanted](const platform::HttpErrorEvent&) {
        const auto& current = wanted ? _likeLoader : _unlikeLoader;
        if (current.get() == held) likeFailed();
    });
    (wanted ? _likeLoader : _unlikeLoader) = loader;
    tintLike(liked, true);
    // Started last, because the callbacks know their request by the stored loader: even an
    // immediate answer must find it there.
    loader->load(
        tokenRequest(actionUrl(wanted ? "like-path" : "unlike-path"), platform::HttpMethod::Post));
}

void WorkInfo::likeLoaded(const std::string& body) {
    _likeLoader.reset();
    // A request that completes can still be refused in its body, and then counts as failed.
    if (!answeredOk(body, true)) {
        likeFailed();
        return;
    }
    // Only a confirmed like is logged; unlikeLoaded logs nothing.
    tintLike(true, false);
    JsonValue parameters = JsonValue::object();
    parameters.set("id", record()["id"]);
    parameters.set("name", record()["title"]);
    FlurryAnalytics::getInstance().logEvent(FlurryCodes::LIKE_ARTWORK, parameters);
}

void WorkInfo::unlikeLoaded(const std::string& body) {
    _unlikeLoader.reset();
    if (!answeredOk(body, true)) {
        likeFailed();
        return;
    }
    tintLike(false, false);
}

// A refused or lost request leaves the artwork as it was, and the control live again.
void WorkInfo::likeFailed() {
    removeLikeLoader();
    // Undoes the flip made in likeMe, so it must run once per request. With the loaders already
    // dropped, a second callback for the same request is ignored.
    liked = !liked;
    tintLike(liked, false);
}
