#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/lx/ExhibitInfo.h"

class Image;

// The tour page: the tour's title, address, dates, times and number of exhibits, its description
// and a list of its exhibits (or, without any, its galleries), with a button for the tour's map.
// It shows no main picture. A list row reports "point-select" {exhibit} or {gallery} with the
// row's record; the map button {tour: id, lat, lng}, the first gallery's position or -1, -1.
//
// The design gives panel_mc with title_txt, info0_mc to info3_mc (each with txt), hline_mc,
// gtitle_mc, info_txt, list_mc, btn0 and bg_mc; a row is the library symbol tourExPoint (txt,
// img_mc, over_mc).
class TourInfo : public ExhibitInfo {
public:
    static constexpr const char* ROW_SYMBOL = "tourExPoint";
    static constexpr double REVEAL_STEP = 1.0 / 22;

    struct Row {
        std::shared_ptr<platform::Container> view;
        platform::JsonValue conf;
        // "exhibit" or "gallery".
        std::string type;
    };

    TourInfo() = default;
    ~TourInfo() override;
    void onDesignBuilt() override;
    void build(const std::string& url) override;
    void init(double width, double height, double visibleHeight, double scale) override;

    const std::vector<Row>& rows() const { return rows_; }

    std::shared_ptr<platform::Container> list_mc;
    std::shared_ptr<platform::DisplayObject> gtitle_mc;

protected:
    std::shared_ptr<platform::DisplayObject> findButton() override;
    void clearInfo();
    void listLoaded(const std::string& body) override;
    void mUp(platform::PointerEvent* event) override;

private:
    std::shared_ptr<platform::Container> infoRow(int index) const;
    void addRow(const platform::JsonValue& record, const std::string& type, double& rowY);
    void reveal(const std::vector<std::shared_ptr<platform::DisplayObject>>& parts);
    void reportMap();

    std::vector<Row> rows_;
    // The key of the reveal's delayed calls.
    char revealKey_ = 0;
};
