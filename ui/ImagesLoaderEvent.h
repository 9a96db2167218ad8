#pragma once

#include <memory>
#include <string>

#include "platform/net/HttpLoader.h"
#include "platform/pixels/PixelData.h"
#include "ui/BMEvent.h"

// The picture cache's announcements, heard by every listener of its one channel: BMEvents whose
// params a page reads as it reads every other report; listeners filter by `path`.
//   "image-loading" {path, status: the download's progress, 0 to 1}
//   "image-loaded"  {path, status: 1, bmp: the cache's own picture, download: for an entry that
//                    keeps its download instead of a picture}
// The picture stays the cache's: takers copy it with ImagesLoader::getImage. These build the
// announcements and read their params.
struct ImagesLoaderEvent {
    static constexpr const char* IMAGE_LOADING = BMEvent::IMAGE_LOADING;
    static constexpr const char* IMAGE_LOADED = BMEvent::IMAGE_LOADED;

    static BMEvent loading(std::string path, double status) {
        BMParams params;
        params.set("path", path);
        params.set("status", platform::JsonValue(status));
        return BMEvent(IMAGE_LOADING, params);
    }
    static BMEvent loaded(std::string path, std::shared_ptr<platform::PixelData> bmp,
                          std::shared_ptr<platform::HttpLoader> download = nullptr) {
        BMParams params;
        params.set("path", path);
        params.set("status", platform::JsonValue(1.0));
        params.setAny("bmp", std::move(bmp));
        if (download) params.setAny("download", std::move(download));
        return BMEvent(IMAGE_LOADED, params);
    }

    static std::string path(const platform::Event& event) {
        const auto* report = dynamic_cast<const BMEvent*>(&event);
        return report ? report->params.string("path").value_or(std::string()) : std::string();
    }
    // Bytes loaded over bytes total; 0 while the total is not known.
    static double status(const platform::Event& event) {
        const auto* report = dynamic_cast<const BMEvent*>(&event);
        return report ? report->params.number("status").value_or(0) : 0;
    }
    // The stored picture: empty pixel data (width 0) after a failed download; null for an entry
    // that keeps its download instead.
    static std::shared_ptr<platform::PixelData> bmp(const platform::Event& event) {
        const auto* report = dynamic_cast<const BMEvent*>(&event);
        const auto* held =
            report ? report->params.get<std::shared_ptr<platform::PixelData>>("bmp") : nullptr;
        return held ? *held : nullptr;
    }
};
