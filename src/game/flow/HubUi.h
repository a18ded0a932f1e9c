#pragma once

#include <initializer_list>
#include <string>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

// How the hub shows, closes and labels the objects of its UI; shared by the level flow and the
// scoring module.
namespace game::hub {

// A box comes in with its "Show" state when it has one.
void Show(engine::SceneObject* box);
// A box goes out through its "Hide" state, whose end switches it off; one without that state
// is switched off at once, so it can never stay on screen.
void Close(engine::SceneObject* box);
void Activate(engine::SceneObject* object);
void Deactivate(engine::SceneObject* object);
void PlayState(engine::SceneObject* object, const std::string& state);
// The text label at a child path given by indices, or null when the scene lacks it.
engine::Text* LabelAt(engine::SceneObject* box, std::initializer_list<int> path);
void SetLabel(engine::Text* label, std::string text);
// A money label counts from old by the increase half a second later; one without a count-up
// shows where the count ends.
void CountUp(engine::Text* label, float old, float increase);

} // namespace game::hub
