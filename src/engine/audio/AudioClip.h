#pragma once

#include <memory>
#include <string>

namespace engine {

// A sound known by its id. The samples belong to the backend, which finds them by the id; the
// engine needs only the length, to know when a source that plays the clip ends.
struct AudioClip {
    std::string id;
    float length = 0; // seconds
};

// Sources share clips rather than copy them: copying a source (Spawn) copies a pointer.
using AudioClipRef = std::shared_ptr<const AudioClip>;

} // namespace engine
