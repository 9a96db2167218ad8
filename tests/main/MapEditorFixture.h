/*
 * Builds a map editor on the test stage, drives it with taps, drags and a headless keyboard, and
 * reads back what its rows show. SetUp installs the services and binds the classes before the
 * design is loaded. The editor is made by a separate call to makeEditor, so a derived test can
 * prepare its data first; until then the shared pointer is null and the helpers that use it can't
 * be called. TearDown takes the editor off the stage before the services are reset and ends with
 * the base fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main/lx/IndexLX.h"
#include "main/lx/MapSelector.h"
#include "main/lx/ShellClasses.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/HeadlessServices.h"
#include "platform/device/Services.h"
#include "platform/device/TextInputHeadless.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpClient.h"
#include "tests/main/ToolkitWidgetsFixture.h"

// The app's whole design with the shell's classes bound, headless device services, and helpers
// to reach the map editor's parts: its windows, rows and the name field's keyboard.
class MapEditorFixture : public ToolkitWidgetsFixture {
protected:
    void SetUp() override {
        ToolkitWidgetsFixture::SetUp();
        services = platform::HeadlessServices::install();
        auto& library = platform::DesignLibrary::instance();
        ShellClasses::registerAll(library);
        // The library is a singleton that outlives a test, so a symbol already present means the
        // folder need not be read again.
        if (!library.hasSymbol("mapSelectPoint"))
            library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
    }
    void TearDown() override {
        // A test can fail before the editor is made or put on the stage, hence both checks.
        if (editor && editor->parent()) editor->parent()->removeChild(*editor);
        editor.reset();
        platform::HttpClient::instance().setTransport(nullptr);
        platform::HttpClient::instance().reset();
        // The token is static and would carry a login over into the next test.
        IndexLX::TOKEN.clear();
        platform::Services::reset();
        ToolkitWidgetsFixture::TearDown();
    }
    // The editor on a 640 x 1136 stage at scale 1, as the controller lays it out.
    void makeEditor() {
        editor = build<MapSelector>("MapSelector");
        // A failed assertion leaves this helper but not its caller, which goes on with a null
        // editor.
        ASSERT_TRUE(editor);
        host->stage().addChild(editor);
        editor->init(640, 1136, 1136, 1);
        record(*editor, {BMEvent::INFO_CHANGED, BMEvent::WIN_CLOSE, BMEvent::POINTS_SELECT});
    }
    std::vector<std::string> rowTitles(const MapSelectorRecords& records) const {
        std::vector<std::string> titles;
        for (const auto& record : records)
            titles.push_back(fieldText(*record->item, "txt"));
        return titles;
    }
    std::vector<bool> marks() const {
        std::vector<bool> shown;
        for (const auto& record : editor->listItems())
            shown.push_back(platform::findChild(*record->item, "selection")->visible());
        return shown;
    }
    static std::string fieldText(const platform::DisplayObject& holder, const std::string& path) {
        auto field = platform::child<platform::TextField>(holder, path);
        return field ? field->text() : "<none>";
    }
    platform::TextInputHeadless& keyboard() {
        // The cast to a reference throws std::bad_cast unless the native field is the headless
        // one, so the headless services must be installed.
        return dynamic_cast<platform::TextInputHeadless&>(
            editor->create_win->nativeField()->field());
    }
    // A press at the middle of a part of the stage, dragged by dy, then released.
    void press(const platform::DisplayObject& part, double dy = 0) {
        const platform::Point at = centreOf(part);
        host->pointerDown(at.x, at.y);
        // Four moves, a frame apart: a dy of 40 goes through 10, 20, 30 and 40. With dy 0 the
        // pointer stays where it was pressed.
        for (int step = 1; step <= 4; ++step) {
            host->advance(16);
            host->pointerMove(at.x, at.y + dy * step / 4);
        }
        host->pointerUp(at.x, at.y + dy);
        host->advance(16);
    }
    void tapButton(MapSelectorWindow& window, const std::string& name) {
        auto button = window.getButton(name);
        ASSERT_TRUE(button) << name;
        tap(*button);
        host->advance(16);
    }

    platform::HeadlessServices services;
    std::shared_ptr<MapSelector> editor;
};
