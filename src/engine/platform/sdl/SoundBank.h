#pragma once

#include "engine/platform/sdl/SynthSound.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace engine {

// The synthesised sounds of the audio clips, by clip id. The SDL audio backend has each one
// rendered on its worker thread once its clip is added; a clip without one (and without a
// sound file) plays silent.
class SoundBank {
public:
    void Add(const std::string& clipId, SynthSound sound) { sounds_[clipId] = std::move(sound); }
    // The sound of that clip, or null.
    const SynthSound* Find(const std::string& clipId) const {
        auto it = sounds_.find(clipId);
        return it == sounds_.end() ? nullptr : &it->second;
    }
    std::size_t size() const { return sounds_.size(); }

    // Reads a bank from JSON (format in docs/sdl-backend.md), strictly: an unknown field, a
    // wrong type or a value out of range throws DataError naming `where`, the JSON path and
    // what was expected.
    static SoundBank Parse(const nlohmann::json& json, const std::string& where);

private:
    std::map<std::string, SynthSound> sounds_;
};

} // namespace engine
