#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the generic paged server list on which every list screen stands: it keeps the
// configuration, list type and alignment it was built with, builds once until reset, and
// records its calls; it loads nothing.
class ObjectsList : public StandInPage {
public:
    static constexpr const char* MIDDLE_ALIGN = "middle-align";
    static constexpr const char* TOP_ALIGN = "top-align";

    explicit ObjectsList(std::string title = "List");

    // Once until reset: keeps type and configuration (and would load page 1 of its `src`).
    void build(const platform::XmlNode& configuration, const std::string& listType,
               const std::string& alignment = TOP_ALIGN);
    void reset();
    // With a configuration held: reset and build again with the same values; else nothing.
    void reload();
    // True when the list has no configuration yet or the node's text differs from the current.
    bool checkConfig(const platform::XmlNode& configuration) const;
    void setReloadable();
    void setEmptyLabel(std::shared_ptr<platform::DisplayObject> view);

    const platform::XmlNode& configuration() const { return configuration_; }
    const std::string& listType() const { return listType_; }
    const std::string& alignment() const { return alignment_; }
    bool isBuilt() const { return built_; }
    bool reloadable() const { return reloadable_; }
    const std::shared_ptr<platform::DisplayObject>& emptyLabel() const { return emptyLabel_; }

private:
    platform::XmlNode configuration_;
    std::string listType_;
    std::string alignment_ = TOP_ALIGN;
    bool built_ = false;
    bool reloadable_ = false;
    std::shared_ptr<platform::DisplayObject> emptyLabel_;
};
