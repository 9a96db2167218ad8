// The new map's name window while the user types, with the desktop's field drawn over the stage
// as a phone's field would be.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "main/lx/MapSelector.h"
#include "platform/data/XmlDocument.h"
#include "platform/device/TextInputDesktop.h"
#include "platform/display/InputEvents.h"
#include "platform/net/FakeHttpTransport.h"
#include "tests/main/MapEditorFixture.h"
#include "tests/support/ImageCompare.h"

using platform::FakeHttpResponse;

namespace {

class MapSelectorSnapshotTest : public MapEditorFixture {};

// Walks from the maps list to the new map's window, types a name and compares the drawn stage with
// a stored picture.
TEST_F(MapSelectorSnapshotTest, DrawsTheNameWhileTyping) {
    // Set before makeEditor(), so that the name field is a desktop field on this host's stage
    // whenever the editor comes to make it.
    platform::Services::setTextInputMaker([this](platform::TextInputLines lines) {
        return std::make_shared<platform::TextInputDesktop>(host->stagePointer(), lines);
    });
    platform::FakeHttpTransport transport;
    platform::HttpClient::instance().setTransport(&transport);
    transport.on("http://127.0.0.1/me/maps/for-exhibit/",
                 FakeHttpResponse::answer(200, R"({"data":[{"id":1,"title":"sculpture"}]})"));
    auto document = platform::XmlDocument::parse(
        "<map><maps-list-exhibit>http://127.0.0.1/me/maps/for-exhibit/[exhibit_id]/"
        "</maps-list-exhibit></map>");
    ASSERT_TRUE(document);
    makeEditor();
    editor->setExhibit(101);
    editor->build(document->root());
    editor->showMe();
    host->advance(200);
    tap(*editor->select_win->getButton("create_btn"));
    host->advance(200);
    // The tap gives the field the focus; the text is then sent to the host and not to a particular
    // field.
    tap(*editor->create_win->input_mc);
    host->key(platform::KeyEvent::textInput("Rooftops"));
    host->advance(50);
    // The comparison reads the frame's surface, so the typed text has to be drawn first.
    host->render();
    EXPECT_TRUE(editor->create_win->buttonEnabled("confirmCreate_btn"));
    // Written before the comparison and with a check that doesn't stop the test, so the picture is
    // there to look at when the comparison fails.
    EXPECT_TRUE(host->snapshot(std::string(EASELRY_BINARY_DIR) + "/map-editor-create.png"));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host->frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/map-editor-create.png"));
    editor->hideMe();
}

}  // namespace
