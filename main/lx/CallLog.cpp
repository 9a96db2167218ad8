/*
 * Keeps calls as finished strings in order of arrival, so a search by name is a prefix comparison.
 */
#include "main/lx/CallLog.h"

#include <sstream>

std::vector<std::string> CallLog::callsOf(const std::string& name) const {
    std::vector<std::string> found;
    for (const std::string& call : calls_) {
        // The bracket belongs to the compared prefix: "set" finds "set(1)" but not
        // "setLoading(true)".
        if (call.compare(0, name.size() + 1, name + "(") == 0) found.push_back(call);
    }
    return found;
}

std::string CallLog::describe(const platform::XmlNode& node) {
    return node.isNull() ? "none" : "<" + node.name() + ">";
}

// Uses the stream's default six significant digits: 1234567 shows as 1.23457e+06.
std::string CallLog::describe(double number) {
    std::ostringstream text;
    text << number;
    return text.str();
}

void CallLog::record(const std::string& name, const std::vector<std::string>& arguments) {
    std::string call = name + "(";
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        if (index > 0) call += ",";
        call += arguments[index];
    }
    calls_.push_back(call + ")");
}
