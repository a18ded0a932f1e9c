#include "engine/core/Operations.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::Component;
using engine::Scene;

class Bell : public Component {
public:
    int rings = 0;
    void Ring() { ++rings; }
};

// Each scene answers only what was put in its own table: two scenes set up differently in one
// process never see each other's operations.
TEST(SceneOperations, AreTheScenesOwn) {
    Scene ringing;
    Scene silent;
    ringing.operations().Add<Bell>("Ring", &Bell::Ring);
    Bell& loud = ringing.CreateObject("bell").AddComponent<Bell>();
    Bell& quiet = silent.CreateObject("bell").AddComponent<Bell>();

    EXPECT_TRUE(ringing.operations().Knows("Ring"));
    EXPECT_FALSE(silent.operations().Knows("Ring"));
    EXPECT_TRUE(ringing.operations().Call(loud, "Ring"));
    EXPECT_FALSE(silent.operations().Call(quiet, "Ring"));
    EXPECT_EQ(loud.rings, 1);
    EXPECT_EQ(quiet.rings, 0);
}

// A delayed call by name looks the name up in its component's scene.
TEST(SceneOperations, DelayedCallsByNameUseTheComponentsScene) {
    Scene ringing;
    Scene silent;
    ringing.operations().Add<Bell>("Ring", &Bell::Ring);
    Bell& loud = ringing.CreateObject("bell").AddComponent<Bell>();
    Bell& quiet = silent.CreateObject("bell").AddComponent<Bell>();

    loud.CallLater("Ring", 0);
    ringing.RunFrame(1.0 / 60.0);
    EXPECT_EQ(loud.rings, 1);
    EXPECT_THROW(quiet.CallLater("Ring", 0), std::logic_error);
}

} // namespace
