/*
 * Turns the rows the store reports into gallery points, a few frames apart, so the counter on the
 * preloader can move between rows. The connector's event leaves its report in dbReport_, and
 * dbConnected() builds one job per row and starts the frame loop. decoding() then takes the jobs
 * in row order. Both the empty and the finished path end in the same three calls: preloader
 * removed, cover or first screen shown, horizontal scrolling turned on.
 */
#include "main/BMEvent.h"
#include "main/DBConnector.h"
#include "main/Main.h"
#include "platform/design/DesignChild.h"
#include "platform/display/TextField.h"
#include "platform/pixels/Base64.h"
#include "platform/time/FrameLoop.h"

void Main::connectToDatabase() {
    dbConnector_ = std::make_unique<DBConnector>();
    dbConnector_->addEventListener(BMEvent::DB_CONNECTED, [this](platform::Event& event) {
        // The report has to be stored before dbConnected() runs, because that method reads its
        // rows from dbReport_ and takes no argument.
        if (auto* report = dynamic_cast<BMEvent*>(&event)) dbReport_ = report->params;
        dbConnected();
    });
}

void Main::coverOrFirstScreen() {
    // The cover is shown only with a positive delay and an existing clip; otherwise coverClick()
    // runs at once, as if the cover had been dismissed.
    if (Cover::LOAD_DELAY > 0 && cover_mc) {
        cover_mc->showMe();
    } else {
        coverClick();
    }
}

void Main::dbConnected() {
    platform::JsonValue rows = dbReport_.json("data");
    if (dbReport_.json("len").asInt() <= 0 || rows.empty()) {
        removeLPreloader();
        coverOrFirstScreen();
        turnOnHorScroll();
        return;
    }
    decodingStack_.clear();
    for (const platform::JsonValue& row : rows.elements()) {
        DecodeJob job;
        job.id = row["image_id"].asString();
        auto info = platform::JsonValue::parse(row["match_id"].asString());
        // Text that is not a JSON object still yields a job, so the total matches the number of
        // rows, but decoding() adds no point for it.
        job.readable = info.has_value() && info->isObject();
        if (job.readable) job.info = *info;
        job.scale = currentSize_.scale;
        job.bytesString = row["image_data"].asString();
        job.imagePath = job.info["imagePath"].asString();
        decodingStack_.push_back(std::move(job));
    }
    decodingDone_ = 0;
    decodingMax_ = decodingStack_.size();
    if (lpreloader_mc) lpreloader_mc->setVisible(true);
    launchDecoding();
}

void Main::launchDecoding() {
    // A non-zero listener means a loop is already running; a second one would count the shared
    // delays down twice per frame.
    if (decodingStack_.empty() || decodingListener_) return;
    setDecodingLabel();
    delay_ = adelay_ = DECODING_FRAMES_DELAY;
    // The refresh in which the store answered is not one of the loop's.
    platform::FrameLoop& loop = platform::FrameLoop::instance();
    // Outside a frame this stays empty, and an empty optional equals no frame number, so
    // decoding() then skips nothing.
    decodingStartFrame_ =
        loop.inFrame() ? std::optional<std::uint64_t>(loop.frameCount()) : std::nullopt;
    decodingListener_ = platform::FrameLoop::instance().addEnterFrame([this] { decoding(); });
}

void Main::setDecodingLabel() {
    decodingLabel_ = std::to_string(decodingDone_) + "/" + std::to_string(decodingMax_);
    if (!lpreloader_mc) return;
    if (auto label = platform::child<platform::TextField>(*lpreloader_mc, "label_txt"))
        label->setText(decodingLabel_);
}

void Main::decoding() {
    if (decodingStartFrame_ == platform::FrameLoop::instance().frameCount()) return;
    if (!decodingStack_.empty()) {
        // With a delay of 3 and two rows, the rows are handled on counted frames 3 and 6. The last
        // row falls through and spends the first tick of adelay_, so the loop ends on frame 8.
        if (--delay_ > 0) return;
        DecodeJob job = std::move(decodingStack_.front());
        decodingStack_.erase(decodingStack_.begin());
        // A row that does not decode is skipped; the count still goes on, so the loop ends.
        if (job.readable && !job.bytesString.empty()) {
            if (auto bytes = platform::Base64::decode(job.bytesString)) {
                job.bytes = std::move(*bytes);
                addGalleryPoint(job);
            }
        } else if (job.readable && !job.imagePath.empty()) {
            addGalleryPoint(job);
        }
        ++decodingDone_;
        setDecodingLabel();
        if (!decodingStack_.empty()) {
            delay_ = DECODING_FRAMES_DELAY;
            return;
        }
    }
    if (--adelay_ > 0) return;
    platform::FrameLoop::instance().removeEnterFrame(decodingListener_);
    // Zero marks the loop as stopped, which lets launchDecoding() start another.
    decodingListener_ = 0;
    removeLPreloader();
    coverOrFirstScreen();
    turnOnHorScroll();
}
