/*
 * Gathers stateless helpers for the screens: cutting text to a field, formatting numbers and
 * dates, checking JSON objects and making new bitmaps from old ones. The text cutters lay trial
 * starts out in the caller's own field, search for the longest that fits, and put the field's
 * content back on leaving. Number formatting rests on toFixed, which rounds on exact decimal
 * digits. The bitmap helpers draw into fresh pixels and wrap them in a new Bitmap, though
 * resizeImage also rescales its source.
 */
#include "ui/BMUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/pixels/PixelData.h"
#include "platform/render/DrawToPixels.h"
#include "platform/time/WallClock.h"
#include "ui/DateInfo.h"
#include "ui/TextSplit.h"
#include "ui/TextUnits.h"

using platform::Bitmap;
using platform::PixelData;

namespace {

const std::array<std::string, 12> kMonthes = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kDateFormat = "[mon] [day] [year] [hr]:[min]:[sec]";

// A double's exact decimal expansion never has more fractional digits than this.
constexpr unsigned kExactDigits = 1074;

// Only the first occurrence changes, so a placeholder repeated in a format stays visible the
// second time; a missing one is no error.
void replaceFirst(std::string& text, std::string_view placeholder, std::string_view value) {
    std::size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

std::optional<int> parseNumber(std::string_view text) {
    // Nine digits at most, so the value cannot overflow an int: 999999999 still fits.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "08" gives 8, while "12a" and " 5" give nothing. A leading
    // minus is accepted, so callers check ranges themselves.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string twoDigits(int value) {
    std::string text = std::to_string(value);
    return value >= 0 && value < 10 ? "0" + text : text;
}

// Digits grouped by threes from the units, joined by separator.
std::string groupDigits(std::string_view digits, char separator) {
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits is left: "1234567" gets one
        // before index 1 and one before index 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

// Null, false, 0, NaN and empty text are falsy; an object is not, even when it has no keys.
bool isFalsy(const platform::JsonValue& value) {
    switch (value.type()) {
        case platform::JsonType::Null:
            return true;
        case platform::JsonType::Bool:
            return !value.asBool();
        case platform::JsonType::Number: {
            double number = value.asNumber();
            return number == 0.0 || std::isnan(number);
        }
        case platform::JsonType::String:
            return value.asString().empty();
        default:
            return false;
    }
}

std::span<const std::string> monthTable(std::span<const std::string> months) {
    return months.empty() ? std::span<const std::string>(kMonthes) : months;
}

textunits::Source sourceOf(BMUtils::TextMarkup markup) {
    return markup == BMUtils::TextMarkup::Html ? textunits::Source::Html : textunits::Source::Plain;
}

void showText(platform::TextField& field, const std::string& text, BMUtils::TextMarkup markup) {
    if (markup == BMUtils::TextMarkup::Html)
        field.setHtmlText(text);
    else
        field.setText(text);
}

// What a field shows, kept across a measurement and put back as it was, HTML or plain.
class ShownText {
public:
    // Relies on the member order below: html_ is initialised before text_, which reads it.
    explicit ShownText(platform::TextField& field)
        : field_(field), html_(field.isHtml()), text_(html_ ? field.htmlText() : field.text()) {}
    // Runs on every way out of a cutter, so early returns restore the field too.
    ~ShownText() {
        if (html_)
            field_.setHtmlText(text_);
        else
            field_.setText(text_);
    }
    ShownText(const ShownText&) = delete;
    ShownText& operator=(const ShownText&) = delete;

private:
    platform::TextField& field_;
    bool html_;
    std::string text_;
};

// The count must not exceed the number of words.
std::string joinWords(const std::vector<std::string_view>& words, std::size_t count) {
    std::string joined;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) joined += ' ';
        joined += words[i];
    }
    return joined;
}

// The units of a text cut word by word.
struct WordCount {
    // Offers has and total so that largestFitting can treat words as it treats textunits::Ends.
    std::size_t words;
    bool has(std::size_t count) const { return count <= words; }
    std::size_t total() const { return words; }
};

// The largest count of units for which fits holds, 0 when none does, for a fits that holds up
// to some count and not beyond (a longer start of a text is never narrower or shorter). The
// search doubles from a short start and then halves, so a long text cut early is laid out only
// in short pieces, a handful of times, and read only as far as the cut.
template <typename Units, typename Fits>
std::size_t largestFitting(Units& units, Fits fits) {
    // With 100 units of which 20 fit, 8 and 16 pass and 32 fails; halving then tries 24, 20, 22
    // and 21, and returns 20. Throughout, fitting is known to fit (or is 0) and tooMany is not.
    std::size_t fitting = 0;
    std::size_t tooMany = 8;
    while (units.has(tooMany) && fits(tooMany)) {
        fitting = tooMany;
        tooMany *= 2;
    }
    // The text ran out before the doubled count, so its full length becomes the upper bound. It is
    // tried once, unless that very count has already passed.
    if (!units.has(tooMany)) {
        tooMany = units.total();
        if (tooMany == fitting || fits(tooMany)) return tooMany;
    }
    while (tooMany - fitting > 1) {
        // Lies strictly between the bounds while they are more than one apart, so each round
        // narrows them and the loop ends.
        const std::size_t middle = fitting + (tooMany - fitting) / 2;
        if (fits(middle))
            fitting = middle;
        else
            tooMany = middle;
    }
    return fitting;
}

int wholePixels(double size) {
    // Written as a negation so that NaN lands here too, along with negative sizes and anything
    // below one pixel.
    if (!(size >= 1)) return 0;
    // Fractions are dropped, 99.9 giving 99, and the cap keeps the cast within int range.
    return size >= 1e9 ? 1000000000 : static_cast<int>(size);
}

std::shared_ptr<PixelData> whitePixels(double width, double height) {
    return PixelData::create(wholePixels(width), wholePixels(height),
                             platform::Transparency::Transparent, 0xFFFFFFFF);
}

std::shared_ptr<Bitmap> bitmapOf(std::shared_ptr<PixelData> pixels) {
    return std::make_shared<Bitmap>(std::move(pixels), platform::Smoothing::Off);
}

}  // namespace

std::string BMUtils::cutSingleLine(platform::TextField& field, const std::string& text,
                                   TextMarkup markup) {
    // Characters go whole: a letter with its accents, an emoji, and in HTML an entity or a tag.
    const textunits::Source source = sourceOf(markup);
    // Must be made before the first trial, since each trial overwrites what the field shows.
    ShownText shown(field);
    textunits::Ends ends(text, source);
    auto fits = [&](std::size_t units) {
        showText(field, text.substr(0, ends.of(units)), markup);
        return field.textWidth() <= field.width();
    };
    // A short text, as most titles are, is tried whole first: when it fits, one layout answers.
    constexpr std::size_t kShort = 32;
    // Up to 32 units count as short. Empty text returns without any layout; a short text that is
    // too wide goes on to the search.
    if (!ends.has(kShort + 1) && (ends.total() == 0 || fits(ends.total()))) return text;
    const std::size_t kept = largestFitting(ends, fits);
    // Nothing lies beyond the kept units, so the whole text fits and goes back unchanged.
    if (!ends.has(kept + 1)) return text;
    // Below four there are not enough units to drop for the dots.
    if (kept < 4) return "...";
    std::string cut = text.substr(0, ends.of(kept));
    // The kept start was measured without the dots, so four units make way for them: ten fitting
    // plain characters leave six and "...".
    textunits::dropLast(cut, 4, source);
    return cut + "...";
}

std::string BMUtils::cutMultiLine(const std::string& text, platform::TextField& field,
                                  TextMarkup markup) {
    ShownText shown(field);
    // The views point into text, which has to outlive them; every trial joins the first words anew
    // with single spaces.
    const std::vector<std::string_view> words = splitText(text, ' ');
    WordCount wordCount{words.size()};
    std::size_t kept = largestFitting(wordCount, [&](std::size_t count) {
        showText(field, joinWords(words, count), markup);
        return field.textHeight() <= field.height();
    });
    // Returns the caller's text itself rather than the joined copy.
    if (kept == words.size()) return text;
    std::string cut;
    if (markup == TextMarkup::Html) {
        // In HTML a whole word makes way for the dots, so three fitting words leave two; plain
        // text gives up three characters instead. When no word fits, the result is just the dots.
        if (kept > 0) --kept;
        cut = joinWords(words, kept);
    } else {
        cut = joinWords(words, kept);
        textunits::dropLast(cut, 3, textunits::Source::Plain);
    }
    return cut + "...";
}

std::string BMUtils::removeSpaces(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (c != ' ') result += c;
    return result;
}

void BMUtils::swapButtonStates(platform::Button& button) {
    std::shared_ptr<platform::DisplayObject> up = button.upState();
    std::shared_ptr<platform::DisplayObject> down = button.downState();
    // Without a down state the swap would leave the button no up state, and with one shared object
    // there is nothing to swap.
    if (!down || up == down) return;
    button.setUpState(down);
    button.setDownState(up);
}

std::string BMUtils::replaceSymbol(std::string_view text, std::string_view what,
                                   std::string_view with) {
    std::string result(text);
    // An empty pattern is found at every position, so the loops below would not end.
    if (what.empty()) return result;
    // A shorter replacement is applied until no occurrence is left: with two spaces replaced by
    // one, a run of four spaces shrinks to three, two and then one.
    if (with.size() < what.size()) {
        // Each round shortens the text, so replacing until none is left must end. A new
        // occurrence can only start within what's length before the last replacement.
        std::size_t from = 0;
        std::size_t at;
        while ((at = result.find(what, from)) != std::string::npos) {
            result.replace(at, what.size(), with);
            // Steps back by one less than the pattern's length: after a match at 5 with a pattern
            // of two characters, the search resumes at 4.
            from = at >= what.size() ? at - what.size() + 1 : 0;
        }
        return result;
    }
    std::size_t from = 0;
    std::size_t at;
    while ((at = result.find(what, from)) != std::string::npos) {
        result.replace(at, what.size(), with);
        // Continues behind the inserted text; otherwise replacing "a" with "aa" would find its own
        // output forever.
        from = at + with.size();
    }
    return result;
}

bool BMUtils::validateObject(const platform::JsonValue& object,
                             const std::vector<std::string>& keys) {
    if (isFalsy(object)) return false;
    for (const std::string& key : keys) {
        // Only a missing or null key fails the check; false, 0 and empty text count as present.
        if (!object.has(key) || object.at(key).isNull()) return false;
    }
    return true;
}

bool BMUtils::checkInteger(double n) {
    // Zero is answered first because the quotient below would be 0/0. NaN and the infinities end
    // in a NaN quotient and so give false.
    if (n == 0.0) return true;
    // Rounding halves up, as the rule is written; n - floor(n) is exact, n + 0.5 would not be.
    double rounded = std::floor(n);
    if (n - rounded >= 0.5) rounded += 1.0;
    return rounded / n == 1.0;
}

std::string BMUtils::cutNumber(int n) {
    // Widened before negating, since -2147483648 has no positive counterpart in an int.
    std::int64_t wide = n;
    std::string digits = std::to_string(wide < 0 ? -wide : wide);
    return (wide < 0 ? "-" : "") + groupDigits(digits, ',');
}

std::string BMUtils::toFixed(double n, unsigned digits) {
    if (!std::isfinite(n)) return std::isnan(n) ? "NaN" : (n < 0 ? "-Infinity" : "Infinity");
    // Keeps the digit that decides the rounding inside the printed text, which has one place more
    // than this limit.
    if (digits > kExactDigits) digits = kExactDigits;
    // The exact expansion, so that only the digit after the last kept one decides the rounding.
    std::vector<char> buffer(kExactDigits + 400);
    // Prints the magnitude only; the sign returns at the end, so halves round away from zero: 2.5
    // and -2.5 with no digits give 3 and -3.
    std::snprintf(buffer.data(), buffer.size(), "%.*f", kExactDigits + 1, std::fabs(n));
    std::string exact(buffer.data());
    std::size_t point = exact.find('.');
    std::string kept = exact.substr(0, point) + exact.substr(point + 1, digits);
    // The double nearest 1.005 lies just below it, so its third decimal is 4 and two digits give
    // "1.00".
    if (exact[point + 1 + digits] >= '5') {
        std::size_t i = kept.size();
        // Carries through trailing nines: 9.99 to one digit keeps "99", which turns to "00" and
        // then gains a leading 1, for "10.0".
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    // Counted from the end, because the carry may have added an integer digit.
    std::size_t integerDigits = kept.size() - digits;
    std::string text = kept.substr(0, integerDigits);
    if (digits > 0) text += "." + kept.substr(integerDigits);
    // A negative number that rounds to zero loses its sign: -0.001 to two digits is "0.00".
    bool shownZero = kept.find_first_not_of('0') == std::string::npos;
    return (n < 0 && !shownZero ? "-" : "") + text;
}

double BMUtils::fixNumber(double n, unsigned digits) {
    if (!std::isfinite(n)) return n;
    // Gives the double nearest to the rounded decimal text, which need not equal that decimal
    // exactly.
    return std::strtod(toFixed(n, digits).c_str(), nullptr);
}

std::string BMUtils::formatSpacesNumber(double n, unsigned digits) {
    std::string fixed = toFixed(n, digits);
    // "NaN" and "Infinity" must not reach the digit grouping.
    if (!std::isfinite(n)) return fixed;
    bool negative = !fixed.empty() && fixed[0] == '-';
    // The sign is set aside so it is not counted as a digit, and the fraction keeps its point:
    // -1234567.891 to two digits gives "-1 234 567.89".
    std::string_view unsignedText = std::string_view(fixed).substr(negative ? 1 : 0);
    std::size_t point = unsignedText.find('.');
    std::string_view integer = unsignedText.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : unsignedText.substr(point);
    return (negative ? "-" : "") + groupDigits(integer, ' ') + std::string(fraction);
}

std::string BMUtils::formatDate(std::string_view text, std::string_view format,
                                std::span<const std::string> months) {
    // Turns "2024-03-05 14:07:09.250" into "Mar 05 2024 14:07:09" by default. Parts are copied as
    // written, so "2024-3-5" shows the day as 5; only the month is checked, since it picks a name.
    std::vector<std::string_view> segments = splitText(text, ' ');
    std::vector<std::string_view> dateParts = splitText(segments[0], '-');
    if (dateParts.size() != 3) return "";
    std::optional<int> month = parseNumber(dateParts[1]);
    std::span<const std::string> names = monthTable(months);
    // A caller's table may hold fewer than twelve names; a month beyond it gives an empty result
    // instead of a read past the end.
    if (!month || *month < 1 || *month > 12 || static_cast<std::size_t>(*month) > names.size())
        return "";

    std::string_view timeText =
        segments.size() > 1 && !segments[1].empty() ? segments[1] : "00:00:00";
    std::vector<std::string_view> timeParts = splitText(timeText, ':');
    // A shortened time reads its missing parts as zero.
    while (timeParts.size() < 3)
        timeParts.push_back("00");
    // Drops fractions of a second; without a point, find gives npos and the whole part stays.
    std::string_view second = timeParts[2].substr(0, timeParts[2].find('.'));

    std::string result(format.empty() ? kDateFormat : format);
    // The closing bracket keeps "[mon]" from matching inside "[mon-num]".
    replaceFirst(result, "[mon]", names[*month - 1]);
    replaceFirst(result, "[mon-num]", dateParts[1]);
    replaceFirst(result, "[day]", dateParts[2]);
    replaceFirst(result, "[year]", dateParts[0]);
    replaceFirst(result, "[hr]", timeParts[0]);
    replaceFirst(result, "[min]", timeParts[1]);
    replaceFirst(result, "[sec]", second);
    return result;
}

std::string BMUtils::formatDateString(std::int64_t date, std::string_view format,
                                      std::span<const std::string> months) {
    platform::WallTime t = platform::WallClock::toLocal(date);
    std::span<const std::string> names = monthTable(months);
    // A table too short for the month leaves the name blank but still formats the rest, where
    // formatDate gives up entirely.
    std::string month =
        static_cast<std::size_t>(t.month) <= names.size() ? names[t.month - 1] : std::string();
    std::string result(format.empty() ? kDateFormat : format);
    replaceFirst(result, "[mon]", month);
    replaceFirst(result, "[day]", twoDigits(t.day));
    replaceFirst(result, "[year]", std::to_string(t.year));
    replaceFirst(result, "[hr]", twoDigits(t.hour));
    replaceFirst(result, "[min]", twoDigits(t.minute));
    replaceFirst(result, "[sec]", twoDigits(t.second));
    return result;
}

// Stricter than formatDate: a time, when given, needs all three parts as whole numbers, so "14:07"
// and "14:07:09.250" are refused. Beyond the month, ranges are not checked here, and the numbers
// go to makeLocalDate as they are.
std::optional<std::int64_t> BMUtils::getDateObject(std::string_view text) {
    std::vector<std::string_view> segments = splitText(text, ' ');
    if (segments.size() > 2) return std::nullopt;
    std::vector<std::string_view> dateParts = splitText(segments[0], '-');
    if (dateParts.size() != 3) return std::nullopt;
    std::optional<int> year = parseNumber(dateParts[0]);
    std::optional<int> month = parseNumber(dateParts[1]);
    std::optional<int> day = parseNumber(dateParts[2]);
    if (!year || !month || !day || *month < 1 || *month > 12) return std::nullopt;
    // A date alone means midnight.
    int fields[3] = {0, 0, 0};
    if (segments.size() == 2) {
        std::vector<std::string_view> timeParts = splitText(segments[1], ':');
        if (timeParts.size() != 3) return std::nullopt;
        for (int i = 0; i < 3; ++i) {
            std::optional<int> value = parseNumber(timeParts[i]);
            if (!value) return std::nullopt;
            fields[i] = *value;
        }
    }
    return DateInfo::makeLocalDate(*year, *month, *day, fields[0], fields[1], fields[2]);
}

std::shared_ptr<Bitmap> BMUtils::cloneBitmap(const Bitmap& bitmap,
                                             const std::optional<platform::BlurFilter>& filter) {
    std::shared_ptr<PixelData> pixels = whitePixels(bitmap.width(), bitmap.height());
    if (bitmap.pixelData()) {
        PixelData::DrawOptions options;
        // The bitmap's scale is baked into the new pixels, so the copy needs none of its own.
        cairo_matrix_init_scale(&options.matrix, bitmap.scaleX(), bitmap.scaleY());
        pixels->draw(*bitmap.pixelData(), options);
    }
    // Comes after the drawing, so that it works on the picture and not on the blank ground.
    if (filter) pixels->applyFilter(*filter);
    return bitmapOf(std::move(pixels));
}

std::shared_ptr<Bitmap> BMUtils::cutBitmap(const Bitmap& bitmap, double width, double height,
                                           const platform::Rect& rect,
                                           const platform::Point& dest) {
    std::shared_ptr<PixelData> pixels = whitePixels(width, height);
    if (bitmap.pixelData()) {
        // The rectangle counts in the source's own pixels, whatever the bitmap's scale, and
        // fractions are cut off: 10.9 becomes 10. The result's size comes from width and height,
        // not from the rectangle.
        platform::PixelRect source{static_cast<int>(rect.x), static_cast<int>(rect.y),
                                   static_cast<int>(rect.width), static_cast<int>(rect.height)};
        pixels->copyPixels(*bitmap.pixelData(), source, static_cast<int>(dest.x),
                           static_cast<int>(dest.y));
    }
    return bitmapOf(std::move(pixels));
}

std::shared_ptr<Bitmap> BMUtils::resizeImage(Bitmap& source, double width) {
    // Changes the caller's bitmap too. The order matters: the width sets scaleX, which is copied
    // to scaleY, and only then is the height read. A 400 by 200 picture set to width 100 gets
    // scale 0.25 and height 50.
    source.setWidth(width);
    double scale = source.scaleX();
    source.setScaleY(scale);
    std::shared_ptr<PixelData> pixels = whitePixels(source.width(), source.height());
    if (source.pixelData()) {
        PixelData::DrawOptions options;
        cairo_matrix_init_scale(&options.matrix, scale, scale);
        options.smoothing = platform::Smoothing::On;
        pixels->draw(*source.pixelData(), options);
    }
    return bitmapOf(std::move(pixels));
}

std::shared_ptr<Bitmap> BMUtils::resizeImage(platform::Container& loader, double width) {
    // Takes the first Bitmap among the direct children, rescaling it as well; null when there is
    // none.
    for (const std::shared_ptr<platform::DisplayObject>& child : loader.children()) {
        if (auto picture = std::dynamic_pointer_cast<Bitmap>(child))
            return resizeImage(*picture, width);
    }
    return nullptr;
}

std::shared_ptr<Bitmap> BMUtils::getScreengrab(const platform::DisplayObject& object, double width,
                                               double height) {
    // Zero stands for the object's own measure, for width and height separately.
    double grabWidth = width == 0 ? object.width() : width;
    double grabHeight = height == 0 ? object.height() : height;
    std::shared_ptr<PixelData> pixels =
        PixelData::create(wholePixels(grabWidth), wholePixels(grabHeight),
                          platform::Transparency::Transparent, 0x00FFFFFF);
    // A size below one pixel in either direction leaves nothing to draw on.
    if (!pixels->isEmpty()) platform::drawToPixels(*pixels, object);
    return bitmapOf(std::move(pixels));
}
