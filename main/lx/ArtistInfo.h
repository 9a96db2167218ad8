#pragma once

#include <string>

#include "main/lx/ExhibitInfo.h"

// The artist page (page 8): picture, name, life dates and biography, and a works button that
// reports {from, artist_id} for the controller to open the artist's artworks. It keeps the
// exhibit page's load, layout and press look, and fills and taps on its own.
class ArtistInfo : public ExhibitInfo {
public:
    ArtistInfo();
    void onDesignBuilt() override;
    void build(const std::string& url) override;

protected:
    void listLoaded(const std::string& body) override;
    void mUp(platform::PointerEvent* event) override;

private:
    void fillOlderShape(const platform::JsonValue& item);
    void fillCurrentShape(const platform::JsonValue& item);
    void growBiography(const std::string& html);
};
