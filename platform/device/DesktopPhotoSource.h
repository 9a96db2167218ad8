#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "platform/device/PhotoSource.h"

namespace platform {

// Stands in for the camera, the photo roll and the file browser on a desktop. With a chooser
// (the host's drawn file list) the user picks among the pictures of the configured folder;
// without one, a configured file is taken, else the newest picture of the folder.
class DesktopPhotoSource final : public PhotoSource {
public:
    struct ChooserRequest {
        Kind kind;
        std::vector<FileFilter> filters;
        std::optional<std::filesystem::path> folder;
        std::vector<std::filesystem::path> candidates;  // newest first
    };
    // The chooser answers once, with a path or std::nullopt for cancel; later answers are
    // ignored, and so is an answer after the source is gone.
    using Answer = std::function<void(std::optional<std::filesystem::path>)>;
    using Chooser = std::function<void(const ChooserRequest&, Answer)>;

    struct Settings {
        std::optional<std::filesystem::path> file;    // always this picture
        std::optional<std::filesystem::path> folder;  // pick among its pictures
        Chooser chooser;
    };

    DesktopPhotoSource(Kind kind, Settings settings);

    bool isSupported() const override;
    void setChooser(Chooser chooser) { settings_.chooser = std::move(chooser); }

    // The folder's regular files that match a filter, newest first (then by name).
    static std::vector<std::filesystem::path> candidatesIn(const std::filesystem::path& folder,
                                                           const std::vector<FileFilter>& filters);

private:
    void open(const std::vector<FileFilter>& filters) override;

    Settings settings_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t request_ = 0;
};

}  // namespace platform
