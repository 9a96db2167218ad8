#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/device/FileFilter.h"
#include "platform/device/PhotoEvent.h"

namespace platform {

// The camera's still capture, the photo-roll picker or the file browser. launch() opens the
// source; exactly one PhotoEvent follows, never from inside launch(): SELECT with the picture,
// CANCEL, or FAILURE (the file could not be read or is not a picture).
class PhotoSource : public EventDispatcher {
public:
    enum class Kind { Camera, PhotoRoll, FileBrowser };
    enum class LaunchResult { Opened, Unsupported, AlreadyOpen };

    static constexpr const char* SELECT = "photo-select";
    static constexpr const char* CANCEL = "photo-cancel";
    static constexpr const char* FAILURE = "photo-failure";
    // Pictures larger than this are refused rather than read.
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

    explicit PhotoSource(Kind kind) : kind_(kind) {}
    ~PhotoSource() override;

    Kind kind() const { return kind_; }
    virtual bool isSupported() const = 0;

    // Empty filters mean FileFilter::images().
    LaunchResult launch(std::vector<FileFilter> filters = {});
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
    void finish(std::unique_ptr<PhotoEvent> event);

    Kind kind_;
    bool open_ = false;
    bool launching_ = false;
};

}  // namespace platform
