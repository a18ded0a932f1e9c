/*
 * Gives each test its own temporary copy of the shipped content to overwrite, patch or delete
 * from, so the source tree stays untouched.
 */
#include "ContentPack.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace game::testing {

std::filesystem::path ShippedContent() {
    // Climbs from this file through content, game and tests to the root, so moving the file
    // changes the number of steps.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
           "assets" / "data";
}

ContentPack::ContentPack() {
    for (const auto& entry : std::filesystem::directory_iterator(ShippedContent()))
        std::filesystem::copy_file(entry.path(), dir() / entry.path().filename());
}

void ContentPack::Write(const std::string& file, const std::string& text) const {
    std::ofstream out(dir() / file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + file);
}

void ContentPack::Patch(const std::string& file, const std::string& patch) const {
    std::ifstream in(dir() / file);
    std::ostringstream text;
    text << in.rdbuf();
    // A patch that cannot be applied throws here, before Write truncates the file.
    const nlohmann::json patched =
        nlohmann::json::parse(text.str()).patch(nlohmann::json::parse(patch));
    Write(file, patched.dump(2));
}

void ContentPack::Remove(const std::string& file) const {
    std::filesystem::remove(dir() / file);
}

} // namespace game::testing
