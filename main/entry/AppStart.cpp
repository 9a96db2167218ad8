/*
 * Builds the document that the hosts put on stage. Cleanup goes to a worker, then the design
 * folder is read while the text engine starts on a second thread, and the document is built once
 * both are ready. A separate check tells whether the home page is at rest.
 */
#include "main/entry/AppStart.h"

#include <cstdio>
#include <thread>

#include "main/lx/CameraHandler.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "main/lx/PageId.h"
#include "main/lx/ShellClasses.h"
#include "platform/core/Log.h"
#include "platform/data/AppPackage.h"
#include "platform/design/DesignLibrary.h"
#include "platform/design/IconCache.h"
#include "platform/device/MapTileCache.h"
#include "platform/pixels/WorkerPool.h"
#include "platform/storage/AppStorage.h"
#include "platform/text/TextEngine.h"

void AppStart::sweepLeftovers() {
    // The tile folder is looked up on the calling thread and handed to the task; an empty path
    // skips the tile sweep.
    platform::WorkerPool::pictures().post([tiles = platform::MapTileCache::defaultFolder()] {
        platform::AppStorage::removeStaleTemporaryDirectories(CameraHandler::UPLOAD_FOLDER);
        if (!tiles.empty()) platform::MapTileCache::removeStaleParts(tiles);
    });
}

std::shared_ptr<IndexLX> AppStart::buildDocument() {
    sweepLeftovers();
    IndexLX::SCREEN_WIDTH = STAGE_WIDTH;
    IndexLX::SCREEN_HEIGHT = STAGE_HEIGHT;
    platform::DesignLibrary& library = platform::DesignLibrary::instance();
    platform::IconCache::openLibraryEarly();
    // The text engine (fontconfig reading its configuration and font lists) starts while the
    // design is read: neither needs the other, and building the pages needs both.
    std::thread fonts([] { platform::text::TextEngine::instance(); });
    ShellClasses::registerAll(library);
    const auto report = library.loadFolder(platform::AppPackage::instance().root() / "design");
    // The join also has to come before the function ends: destroying a thread that is still
    // joinable terminates the program.
    fonts.join();
    for (const std::string& error : report.errors)
        platform::Log::warning("design: " + error);
    ShellClasses::addMissingSymbols(library);
    auto document = library.build<IndexLX>("IndexLX");
    if (!document) {
        // Without the shell's design the app still starts, with plain parts.
        document = std::make_shared<IndexLX>();
        // The library did not build this object, so its hook is called by hand.
        document->onDesignBuilt();
    }
    return document;
}

bool AppStart::homeIsOn(const IndexLX& document) {
    const auto& controller = document.controller();
    // Without a controller the answer is false.
    return controller && controller->hscroll() == PageId::HOME && !controller->hscrolling();
}
