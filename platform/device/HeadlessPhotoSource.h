#pragma once

#include <vector>

#include "platform/device/PhotoSource.h"

namespace platform {

// A photo source the test answers: it records each launch with its filters, then the test picks
// a file or a picture, cancels or fails the open request.
class HeadlessPhotoSource final : public PhotoSource {
public:
    explicit HeadlessPhotoSource(Kind kind) : PhotoSource(kind) {}

    bool isSupported() const override { return supported_; }
    void setSupported(bool supported) { supported_ = supported; }

    const std::vector<std::vector<FileFilter>>& launches() const { return launches_; }

    void choose(const std::filesystem::path& path) { deliverFile(path); }
    void choose(std::shared_ptr<PixelData> pixels) { deliverPicture(std::move(pixels)); }
    void cancel() { deliverCancel(); }
    void fail(std::string message) { deliverFailure(std::move(message)); }

private:
    void open(const std::vector<FileFilter>& filters) override { launches_.push_back(filters); }

    bool supported_ = true;
    std::vector<std::vector<FileFilter>> launches_;
};

}  // namespace platform
