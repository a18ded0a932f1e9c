#pragma once

#include "../fixtures/HubScene.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace game::testing {

// assets/data of the source tree.
std::filesystem::path ShippedContent();

// A copy of the shipped content folder in a temp folder, one file of which a test breaks.
class ContentPack {
public:
    ContentPack();
    const std::filesystem::path& dir() const { return temp_.path(); }

    // Replaces a file's text.
    void Write(const std::string& file, const std::string& text) const;
    // Applies a JSON patch (RFC 6902, given as text) to a file.
    void Patch(const std::string& file, const std::string& patch) const;
    void Remove(const std::string& file) const;

private:
    TempDir temp_;
};

} // namespace game::testing
