#pragma once

#include <string>
#include <vector>

#include "platform/data/XmlNode.h"

// The record a stand-in keeps of the calls it received, in order, as "name(arguments)".
class CallLog {
public:
    const std::vector<std::string>& calls() const { return calls_; }
    // The calls whose name is `name`.
    std::vector<std::string> callsOf(const std::string& name) const;
    void clearCalls() { calls_.clear(); }

    // How arguments show in the record: a node by its element name, numbers as written.
    static std::string describe(const platform::XmlNode& node);
    static std::string describe(bool flag) { return flag ? "true" : "false"; }
    static std::string describe(double number);
    static std::string describe(int number) { return std::to_string(number); }
    static std::string describe(const std::string& text) { return text; }
    static std::string describe(const char* text) { return text; }

protected:
    void record(const std::string& name, const std::vector<std::string>& arguments = {});

private:
    std::vector<std::string> calls_;
};
