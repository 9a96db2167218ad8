#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/JsonValue.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Button.h"
#include "platform/display/Container.h"
#include "platform/display/Geometry.h"
#include "platform/display/TextField.h"
#include "platform/pixels/BlurFilter.h"
#include "platform/time/Random.h"

// Static helpers used across the app: fitting text into fields, testing server records, replacing
// text, shuffling, number formatting, placeholder date strings and new pictures from bitmaps.
class BMUtils {
public:
    enum class TextMarkup { Plain, Html };

    BMUtils() = delete;

    // The text shortened from its end until it fits the field's width on one line; when any
    // character went, four more go and "..." follows (not measured again). With Html the HTML
    // source loses characters, markup included. The field keeps showing what it showed; callers
    // set the result themselves.
    static std::string cutSingleLine(platform::TextField& field, const std::string& text,
                                     TextMarkup markup = TextMarkup::Plain);
    // The text shortened word by word (words split at single spaces) until it fits the field's
    // height; then plain text loses its last 3 characters and HTML one more word, and "..."
    // follows. The field keeps showing what it showed.
    static std::string cutMultiLine(const std::string& text, platform::TextField& field,
                                    TextMarkup markup = TextMarkup::Plain);

    // Every space (code 32) removed; tabs and line breaks stay.
    static std::string removeSpaces(std::string_view text);
    // Swaps a button's normal and pressed pictures, so that code shows it pressed (or back)
    // while something else takes the touches.
    static void swapButtonStates(platform::Button& button);
    // Replaces what by with until none is left. A replacement as long as what or longer could
    // bring what back forever, so then each occurrence of the text is replaced once, left to
    // right, and the inserted text is not searched again. An empty what changes nothing.
    static std::string replaceSymbol(std::string_view text, std::string_view what,
                                     std::string_view with);

    // False for a missing record (null, false, 0, NaN or ""), and as soon as one key is absent
    // or null; 0, false and "" count as present.
    static bool validateObject(const platform::JsonValue& object,
                               const std::vector<std::string>& keys);
    static void traceObject(const platform::JsonValue& object) {}

    template <typename T>
    static std::vector<T> cloneArray(const std::vector<T>& array) {
        return array;
    }
    // Takes round(r x (remaining - 1)) with halves up, so the first and last remaining elements
    // are picked half as often as the others.
    template <typename T>
    static std::vector<T> randomizeArray(const std::vector<T>& array);

    // True for finite whole numbers.
    static bool checkInteger(double n);
    // 1234567 gives "1,234,567"; a minus sign goes before the digits.
    static std::string cutNumber(int n);
    // Rounded as the fixed-point rendering rounds: halves away from zero, on the exact value.
    static double fixNumber(double n, unsigned digits = 2);
    // 1234567.891 with 2 gives "1 234 567.89".
    static std::string formatSpacesNumber(double n, unsigned digits = 1);
    // The fixed-point rendering under fixNumber and formatSpacesNumber: digits decimals of the
    // exact value of n, halves away from zero; "-" only when a non-zero digit is shown.
    static std::string toFixed(double n, unsigned digits);

    // Placeholders "[mon]", "[mon-num]", "[day]", "[year]", "[hr]", "[min]", "[sec]" filled from
    // a server date "YYYY-MM-DD[ HH:MM:SS[.fff]]" as written. An empty format means
    // "[mon] [day] [year] [hr]:[min]:[sec]"; empty months mean "Jan" to "Dec". A text that is not
    // of that form, or a month outside the table, gives "".
    static std::string formatDate(std::string_view text, std::string_view format = "",
                                  std::span<const std::string> months = {});
    // The same from a date (epoch milliseconds), read in local time with two-digit fields.
    static std::string formatDateString(std::int64_t date, std::string_view format = "",
                                        std::span<const std::string> months = {});
    // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" as a local date; empty for another form.
    static std::optional<std::int64_t> getDateObject(std::string_view text);

    // New pictures. Each is a new bitmap at scale 1 with smoothing off over new pixel data that
    // starts opaque white (the snapshot starts transparent). Sizes are cut to whole pixels.

    // The bitmap as displayed: its picture drawn at the bitmap's own scale, then blurred over the
    // whole copy when a filter is given.
    static std::shared_ptr<platform::Bitmap> cloneBitmap(
        const platform::Bitmap& bitmap, const std::optional<platform::BlurFilter>& filter = {});
    // A width x height picture holding the bitmap's pixels of rect, copied without blending so
    // that rect's top-left corner lands at dest; parts of rect outside the source stay white.
    static std::shared_ptr<platform::Bitmap> cutBitmap(const platform::Bitmap& bitmap, double width,
                                                       double height, const platform::Rect& rect,
                                                       const platform::Point& dest = {});
    // Scales the source uniformly to the width (the source itself keeps that scale) and draws it,
    // smoothed, into a picture of its new displayed size.
    static std::shared_ptr<platform::Bitmap> resizeImage(platform::Bitmap& source, double width);
    // The same for a loader's picture: its first bitmap child. Null when it holds none.
    static std::shared_ptr<platform::Bitmap> resizeImage(platform::Container& loader, double width);
    // The object drawn at its own origin, without its placement, into a transparent picture; a
    // size of 0 means the object's displayed size.
    static std::shared_ptr<platform::Bitmap> getScreengrab(const platform::DisplayObject& object,
                                                           double width = 0, double height = 0);
};

template <typename T>
std::vector<T> BMUtils::randomizeArray(const std::vector<T>& array) {
    std::vector<T> remaining = array;
    std::vector<T> result;
    result.reserve(array.size());
    while (!remaining.empty()) {
        double spot = platform::Random::next() * static_cast<double>(remaining.size() - 1);
        auto index = static_cast<std::size_t>(spot + 0.5);
        if (index >= remaining.size()) index = remaining.size() - 1;
        result.push_back(std::move(remaining[index]));
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return result;
}
