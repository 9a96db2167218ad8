#pragma once

#include <string>

#include "platform/core/EventDispatcher.h"

// The local-store connector that the controller starts at start-up and waits for: it reports
// "db-connected" once ready, always in a later turn of the frame loop, never from inside connect().
class IDBConnector {
public:
    virtual ~IDBConnector() = default;

    virtual bool isFirstTime() const = 0;
    virtual void connect() = 0;
    // Stores one recognised photo: its id, its picture data and its match record, as text.
    virtual void insert(const std::string& id, const std::string& picture,
                        const std::string& record) = 0;
    virtual platform::ListenerId addEventListener(const std::string& type,
                                                  platform::EventDispatcher::Listener listener) = 0;
};
