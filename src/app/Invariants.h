#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace app {

class Trace;

// An invariant of the game that the scene breaks: its name and the values that break it.
struct BrokenInvariant {
    std::string name;
    nlohmann::json values;
};

// What must hold after every frame, whatever the player does:
//   nextPoint        the hero's nextPoint is never below 0;
//   onePowerUp       at most one of usingSpring, usingParachute, usingRocket;
//   parachute        the hero's parachute is shown exactly while usingParachute;
//   handRocket       the rocket in the hand is shown exactly while usingRocket;
//   bonusNow         the multiplier is one of 1, 5, 10, 20, 50, 100;
//   panelItem        the power-up panel is shown exactly when one of its icons is;
//   totalScore       the money balance is never below 0;
//   onePendingCall   no component has two delayed calls of one name pending.
class Invariants {
public:
    static constexpr int kBroken = 3;

    // The first invariant the scene breaks now, in the order above, or none. The hub and hero
    // checks need the scene's hub; a scene without one only checks the delayed calls.
    static std::optional<BrokenInvariant> Check(const engine::Scene& scene);

    // Checks after every frame from now on: the first broken invariant writes an "invariant"
    // line to the trace (its name and values) and stops the run with status kBroken.
    static void Watch(engine::Scene& scene, Trace& trace);
};

} // namespace app
