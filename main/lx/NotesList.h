#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/lx/ObjectsList.h"
#include "main/lx/WorkInfoWin.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"

// The user's notes on artworks: one row per note with its date and the artwork's title; a tap
// opens the note in a pop-up. Rows open no other page.
class NotesList : public ObjectsList {
public:
    static constexpr const char* NOTES_TYPE = "notes-type";
    static constexpr const char* REQUIRES_TYPE = "requires-type";
    static constexpr double TOP_Y = 142;
    static constexpr double ROW_X = 59;

    // "[MM/DD/YY HH:MM] <font face='LetoSans Bold'>title": the title escaped, the time only
    // when the date has one, no date part for a record without a readable date.
    static std::string rowLabel(const platform::JsonValue& record);
    // The row record of one note.
    static platform::JsonValue rowRecord(const platform::JsonValue& element);

    NotesList();
    void onDesignBuilt() override;

    // "notes-type" selects the note rows; any other value changes nothing.
    void setListType(const std::string& type);
    const std::string& rowType() const { return rowType_; }
    void build(const platform::XmlNode& section, const std::string& type,
               const std::string& align = TOP_ALIGN) override;
    void loadList(const std::string& listPath, const std::string& pointPath = {},
                  const platform::UrlVariables& loadingInfo = {}, bool nextPage = false,
                  const std::string& align = TOP_ALIGN, const std::string& method = "GET") override;
    double hideMe(double delay = 0) override;
    void init(double width, double height, double visibleHeight, double scale) override;

    // The row whose note the pop-up shows, if any.
    std::shared_ptr<ListPoint> openRow() const;

    std::shared_ptr<WorkInfoWin> win_mc;
    std::shared_ptr<platform::DisplayObject> empty_mc;
    std::shared_ptr<platform::DisplayObject> tabs_mc;

protected:
    Linkage detectLinkage(const platform::JsonValue& record) override;
    std::vector<platform::JsonValue> detectObjectsArray() override;
    std::optional<bool> listLoaded(const platform::HttpCompleteEvent* event,
                                   std::optional<platform::JsonValue> page = std::nullopt) override;
    void addCards(const std::vector<platform::JsonValue>& records) override;
    void writeTexts(ListPoint& card, const platform::JsonValue& record) override;
    void mUp(platform::PointerEvent* event) override;

private:
    void popupClosed();
    void hideEmpty();

    std::string rowType_ = NOTES_TYPE;
    std::shared_ptr<platform::DisplayObject> endMark_;
};
