#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/device/FileFilter.h"
#include "platform/device/PhotoEvent.h"
#include "platform/time/FrameLoop.h"

namespace platform {

// The camera's still capture, the photo-roll picker or the file browser. launch() opens the
// source; exactly one PhotoEvent follows, never from inside launch(): SELECT with the picture,
// CANCEL, or FAILURE (the file could not be read or is not a picture). A chosen file is read and
// decoded on the picture pool; its event comes at the start of a later frame (under a virtual
// clock, that frame waits for the decode), and the source stays open until then.
class PhotoSource : public EventDispatcher {
public:
    enum class Kind { Camera, PhotoRoll, FileBrowser };
    enum class LaunchResult { Opened, Unsupported, AlreadyOpen };

    static constexpr const char* SELECT = "photo-select";
    static constexpr const char* CANCEL = "photo-cancel";
    static constexpr const char* FAILURE = "photo-failure";
    // Pictures larger than this are refused rather than read.
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    // The upright size the taker needs of a picture whose own upright size is given; a JPEG is
    // then decoded at the smallest of its reduced scales that still covers it. Called on a
    // worker thread: it must depend on the size alone.
    using Needed = std::function<Size(int width, int height)>;

    explicit PhotoSource(Kind kind) : kind_(kind) {}
    ~PhotoSource() override;

    Kind kind() const { return kind_; }
    virtual bool isSupported() const = 0;

    // Empty filters mean FileFilter::images(); no `needed` means the picture at full size.
    LaunchResult launch(std::vector<FileFilter> filters = {}, Needed needed = {});
    bool isOpen() const { return open_; }

protected:
    // Backends show their chooser here and answer later through one of the deliver calls.
    virtual void open(const std::vector<FileFilter>& filters) = 0;

    // Each ends the open request; calls while nothing is open are ignored.
    void deliverFile(const std::filesystem::path& path);
    void deliverPicture(std::shared_ptr<PixelData> pixels);
    void deliverCancel();
    void deliverFailure(std::string message);

private:
    struct Reading;

    void finish(std::unique_ptr<PhotoEvent> event);
    // At the start of a frame: the chosen file's picture, once the pool has it.
    void takeReading();
    void stopReading();

    Kind kind_;
    bool open_ = false;
    bool launching_ = false;
    Needed needed_;
    std::shared_ptr<Reading> reading_;
    FrameListenerId poll_ = 0;
};

}  // namespace platform
