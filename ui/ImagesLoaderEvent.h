#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/net/HttpLoader.h"
#include "platform/pixels/PixelData.h"

// An announcement of the picture cache, heard by every listener of its one channel; listeners
// filter by path. "image-loading" carries the download's progress (0 to 1); "image-loaded" the
// cache's own picture, which stays the cache's: takers copy it with ImagesLoader::getImage.
class ImagesLoaderEvent : public platform::Event {
public:
    static constexpr const char* IMAGE_LOADING = "image-loading";
    static constexpr const char* IMAGE_LOADED = "image-loaded";

    static ImagesLoaderEvent loading(std::string path, double status) {
        ImagesLoaderEvent event(IMAGE_LOADING, std::move(path));
        event.status_ = status;
        return event;
    }
    static ImagesLoaderEvent loaded(std::string path, std::shared_ptr<platform::PixelData> bmp,
                                    std::shared_ptr<platform::HttpLoader> download = nullptr) {
        ImagesLoaderEvent event(IMAGE_LOADED, std::move(path));
        event.status_ = 1;
        event.bmp_ = std::move(bmp);
        event.download_ = std::move(download);
        return event;
    }

    const std::string& path() const { return path_; }
    // Bytes loaded over bytes total; 0 while the total is not known.
    double status() const { return status_; }
    // The stored picture: empty pixel data (width 0) after a failed download; null for an
    // entry that keeps its download instead.
    const std::shared_ptr<platform::PixelData>& bmp() const { return bmp_; }
    // The download itself, for an entry that keeps it.
    const std::shared_ptr<platform::HttpLoader>& download() const { return download_; }

private:
    ImagesLoaderEvent(const char* type, std::string path)
        : platform::Event(type), path_(std::move(path)) {}

    std::string path_;
    double status_ = 0;
    std::shared_ptr<platform::PixelData> bmp_;
    std::shared_ptr<platform::HttpLoader> download_;
};
