#include "main/lx/ObjectsList.h"

ObjectsList::ObjectsList(std::string title) : StandInPage(std::move(title)) {}

void ObjectsList::build(const platform::XmlNode& configuration, const std::string& listType,
                        const std::string& alignment) {
    record("build", {describe(configuration), listType, alignment});
    if (built_) return;
    built_ = true;
    configuration_ = configuration;
    listType_ = listType;
    alignment_ = alignment;
}

void ObjectsList::reset() {
    record("reset");
    built_ = false;
    configuration_ = platform::XmlNode();
    listType_.clear();
    reloadable_ = false;
}

void ObjectsList::reload() {
    record("reload");
    if (configuration_.isNull()) return;
    const platform::XmlNode configuration = configuration_;
    const std::string listType = listType_;
    const std::string alignment = alignment_;
    const bool reloadable = reloadable_;
    reset();
    reloadable_ = reloadable;
    build(configuration, listType, alignment);
}

bool ObjectsList::checkConfig(const platform::XmlNode& configuration) const {
    return configuration_.isNull() || configuration.toString() != configuration_.toString();
}

void ObjectsList::setReloadable() {
    record("setReloadable");
    reloadable_ = true;
}

void ObjectsList::setEmptyLabel(std::shared_ptr<platform::DisplayObject> view) {
    record("setEmptyLabel", {view ? view->name() : std::string("none")});
    emptyLabel_ = std::move(view);
}
