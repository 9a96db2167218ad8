#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <utility>
#include <vector>
#include "platform/net/HttpLoader.h"

#include "platform/pixels/CoverFit.h"
#include "platform/pixels/PixelData.h"
#include "platform/time/FrameLoop.h"

// One URL of the picture cache: its download while it runs, then its picture.
struct ImagesLoaderEntry {
    // The URL as requested, compared exactly.
    std::string path;
    // Null while loading; the decoded picture after success; empty pixel data after a failure.
    std::shared_ptr<platform::PixelData> bmp;
    // Fits takers asked for before the download finished, made on the pool with the picture.
    std::vector<platform::CoverFit> fits;
    std::vector<std::pair<platform::CoverFit, std::shared_ptr<platform::PixelData>>> fitted;
    // The download that serves this entry; kept as the content of an entry that asks for it.
    std::shared_ptr<platform::HttpLoader> loader;
    // What the entry counts against the cap: the file's bytes plus the decoded picture's
    // (width x height x 4), prepared fits included. 0 while loading.
    std::uint64_t size = 0;
    std::uint64_t fileBytes = 0;
    bool loaded = false;
    // Pinned: never evicted by the cap.
    bool special = false;
    // Keeps the download object instead of decoding its content.
    bool outside = false;
    // The HTTP time-out that fails a download that stalls.
    platform::TaskId timeout = 0;
};
