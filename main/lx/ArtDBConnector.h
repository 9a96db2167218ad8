#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/IDBConnector.h"

// The art app's start-up store gate: it keeps no data of its own, only deletes the database
// files that two older products left in app storage, then reports ready.
class ArtDBConnector : public IDBConnector {
public:
    ArtDBConnector();
    ~ArtDBConnector() override;

    bool isFirstTime() const override { return true; }
    void connect() override;
    void insert(const std::string&, const std::string&, const std::string&) override {}
    platform::ListenerId addEventListener(const std::string& type,
                                          platform::EventDispatcher::Listener listener) override;

    const std::vector<std::string>& databasesToRemove() const { return _databasesToRemove; }

private:
    std::vector<std::string> _databasesToRemove{"Lumexa.db", "Obelon.db"};
    std::shared_ptr<platform::EventDispatcher> dispatcher_;
    // Tells a pending ready report that the connector is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
