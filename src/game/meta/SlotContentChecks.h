#pragma once

#include <string>

namespace game {

struct ObjectDef;
class ContentLookup;

// Checks the two slot machine entries share: what the machine's and the reels' objects must
// hold so that a spin always ends and the machine can always be closed.
namespace slot {

// The object's clip player has the state; returns the clip's name. Fails naming `who`.
const std::string& RequireState(const ContentLookup& lookup, const ObjectDef& object,
                                const std::string& state, const std::string& who);
// The object at a root path ("UIRoot/slotMachine") carries the component of that key.
const ObjectDef& RequireAt(const ContentLookup& lookup, const ObjectDef& from,
                           const std::string& path, const char* key, const std::string& field,
                           const std::string& what);

} // namespace slot

} // namespace game
