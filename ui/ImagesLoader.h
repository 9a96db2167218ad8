#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Bitmap.h"
#include "platform/net/HttpLoader.h"
#include "ui/ImagesLoaderEntry.h"
#include "ui/ImagesLoaderEvent.h"

// The process's one store of downloaded pictures, keyed by URL: one download per URL however
// many takers, announcements on one shared channel (ImagesLoaderEvent), a picture of its own for
// every taker to draw into and dispose (the pixels stay shared until one of them writes), and a
// cap on what it holds.
//
// The cap counts each loaded entry's file bytes and its decoded pixels (width x height x 4), and
// pictures are decoded no larger than the largest size the app shows them at (they are reduced
// to cover that size), so a few large photos cannot fill the memory. Over the cap, loaded and
// unpinned entries are evicted in order of first request.
//
// A failed download (an error, a status other than 2xx, a body that is not a picture, or no
// answer within the HTTP time-out) is announced like a success with an empty picture, which
// takers receive as one opaque white pixel; then the entry goes, so the next request downloads
// again.
//
// Pictures are decoded and reduced on a worker pool; a downloaded picture counts as loading until
// it is announced, on the UI thread, at the start of the frame after it is ready, in the order
// the downloads finished. Removing a loading entry drops its picture work.
//
// Announcements run over a snapshot of the listeners and of the entries: a listener may ask for
// another picture, take one out, or stop listening while it is being told.
class ImagesLoader {
public:
    // Cap in mebibytes.
    static constexpr double MAX_CACHE_SIZE = 70;
    static constexpr std::uint64_t MAX_CACHE_BYTES = 70ull * 1024 * 1024;

    // Pinned entries are never evicted by the cap.
    enum class Pin { Evictable, Pinned };
    // What a successful download leaves in its entry: the decoded picture, or the download.
    enum class Keep { Picture, Download };
    // Whether taking a picture also takes its entry out of the cache.
    enum class Take { Copy, Remove };

    ImagesLoader() = delete;

    // Requests a picture. The first request of a URL starts its download; a request for a loaded
    // URL announces "image-loaded" inside the call, so register and record the URL first. The
    // flags count only on the first request.
    static void loadImage(const std::string& path, Pin pin = Pin::Evictable,
                          Keep keep = Keep::Picture);
    // A new bitmap over a copy of the loaded picture (1 x 1 opaque white for a failed one); null
    // while the URL is loading, was never requested, or keeps its download. The copy shares the
    // cache's pixels until either writes, and stays valid when the entry goes.
    static std::shared_ptr<platform::Bitmap> getImage(const std::string& path,
                                                      Take take = Take::Copy);
    // Asks for path's picture fitted to a frame, made on the worker pool with the picture when
    // it arrives; counts only while the URL is downloading. Takers then ask getFitted first.
    static void prepareFit(const std::string& path, const platform::CoverFit& fit);
    // loadImage and prepareFit in one, for a picture already loaded too: its fit is then cut on
    // the worker pool and "image-loaded" comes at the start of a later frame (inside the call
    // only when that fit was made already, needs no cut, or the entry keeps its download).
    static void loadFitted(const std::string& path, const platform::CoverFit& fit);
    // A new bitmap (smoothed) over a copy of the prepared fit; null when none was made (a loaded
    // picture asked too late, a failed download, a fit that needs no scaling): the taker fits
    // getImage's picture itself, with the same result. Take::Remove takes out the entry.
    static std::shared_ptr<platform::Bitmap> getFitted(const std::string& path,
                                                       const platform::CoverFit& fit,
                                                       Take take = Take::Copy);
    // The download of a loaded entry that keeps it (shared, not copied); null otherwise.
    static std::shared_ptr<platform::HttpLoader> getDownload(const std::string& path,
                                                             Take take = Take::Copy);

    static platform::ListenerId addEventListener(const std::string& type,
                                                 platform::EventDispatcher::Listener listener);
    static void removeEventListener(const std::string& type, platform::ListenerId id);
    static void dispatchEvent(platform::Event& event);
    static bool hasEventListener(const std::string& type);

    // The largest size, in screen pixels, at which any picture of the cache is shown; the layout
    // sets it to the screen's size. Pictures arriving later are reduced to cover it.
    static void setLargestPictureSize(int width, int height);
    static int largestPictureWidth();
    static int largestPictureHeight();

    // What the cache holds: entries, loading or loaded, and the bytes the loaded ones count.
    static std::size_t entryCount();
    static bool isLoading(const std::string& path);
    static bool isLoaded(const std::string& path);
    static std::uint64_t totalBytes();
    // The bytes one loaded entry counts (0 for any other URL).
    static std::uint64_t entrySize(const std::string& path);

    // The cap in bytes. Tests and tools only; the app keeps MAX_CACHE_BYTES.
    static void setCapBytes(std::uint64_t bytes);
    static std::uint64_t capBytes();

    // Between tests: closes every download, forgets every entry and listener, restores the
    // defaults.
    static void reset();

private:
    using EntryPointer = std::shared_ptr<ImagesLoaderEntry>;

    static EntryPointer find(const std::string& path);
    static EntryPointer findLoaded(const std::string& path);
    static EntryPointer findByLoader(const platform::HttpLoader* loader);
    static void startDownload(const EntryPointer& entry);
    static void progress(const platform::HttpLoader* loader, std::uint64_t loaded,
                         std::uint64_t total);
    static void complete(const platform::HttpLoader* loader, int status);
    // Hands a downloaded picture to the worker pool; it stays loading until announced.
    static void startDecoding(const EntryPointer& entry);
    // Hands a loaded picture to the worker pool for one more fit, announced when made.
    static void startCutting(const EntryPointer& entry, const platform::CoverFit& fit);
    static void takeCut(const EntryPointer& entry, const std::string& path,
                        const platform::CoverFit& fit,
                        std::vector<std::pair<platform::CoverFit,
                                              std::shared_ptr<platform::PixelData>>> made);
    // At the start of a frame: the pictures ready since the last frame, in order of arrival.
    static void announceDecoded();
    static void fail(const EntryPointer& entry);
    static void finish(const EntryPointer& entry);
    static void announceLoaded(const EntryPointer& entry);
    static void removeEntry(const EntryPointer& entry);
    static void checkCap();
};
