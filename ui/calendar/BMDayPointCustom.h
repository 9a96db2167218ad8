#pragma once

#include <cstdint>

#include "ui/calendar/BMDayPoint.h"

// A day cell with its own colour set, for calendars drawn on a light page.
class BMDayPointCustom : public BMDayPoint {
public:
    // Light enough to set another month's days apart, dark enough to read (3 : 1 on white).
    std::uint32_t _OTHER_DAY_COL = 0x8E8E93;
    std::uint32_t _PRESENT_DAY_COL = 0x131416;
    std::uint32_t _TODAY_COL = 0xF15B29;
    std::uint32_t _MARKED_COL = 0xFFFFFF;

    void init(std::int64_t day, std::int64_t today) override;

protected:
    std::uint32_t markedColor() const override { return _MARKED_COL; }
};
