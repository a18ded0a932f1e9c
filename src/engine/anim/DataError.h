#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Bad content: the message names the file, the JSON path and what was expected there, e.g.
// "clips.json: /Hide/tracks/0/keys/1/time: expected a number".
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
