#pragma once

#include <cstdint>
#include <memory>

#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"

// One day cell of the month calendar: the day-of-month number, today's underline, a marker for a
// selected or event day and an optional pre-marker. Its number is coloured by whether it is
// today, a day of today's month or a day of another month; marking paints it white.
//
// Dates are epoch milliseconds, read in the wall clock's local time zone.
class BMDayPoint : public platform::Container, public platform::DesignBound {
public:
    // Whether unmarking also takes the pre-marker away.
    enum class Premark { Keep, Remove };

    inline static std::uint32_t OTHER_DAY_COL = 0x585858;
    inline static std::uint32_t PRESENT_DAY_COL = 0xFFFFFF;
    inline static std::uint32_t TODAY_COL = 0xF15B29;
    inline static std::uint32_t MARKED_COL = 0xFFFFFF;

    BMDayPoint() = default;
    void onDesignBuilt() override;

    void premark();
    void unpremark();
    void mark();
    void unmark(Premark premark = Premark::Keep);
    virtual void init(std::int64_t day, std::int64_t today);
    std::int64_t day() const { return _day; }

    bool isMarked() const;
    bool isPremarked() const;
    bool isUnderlined() const;
    // The colour the number is drawn in now.
    std::uint32_t numberColor() const;

protected:
    // Stores the dates, shows the number and picks its colour from the three given.
    void initWith(std::int64_t day, std::int64_t today, std::uint32_t otherDay,
                  std::uint32_t presentDay, std::uint32_t todayColor);
    virtual std::uint32_t markedColor() const { return MARKED_COL; }

    std::int64_t _day = 0;
    std::int64_t _today = 0;

private:
    void setNumberColor(std::uint32_t rgb);

    std::shared_ptr<platform::TextField> txt_;
    std::shared_ptr<platform::DisplayObject> uline_;
    std::shared_ptr<platform::DisplayObject> marker_;
    std::shared_ptr<platform::DisplayObject> premarker_;
    std::uint32_t unmarkedColor_ = PRESENT_DAY_COL;
};
