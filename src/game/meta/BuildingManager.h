#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class Button;
class Input;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class BuildingElements;
class BuildingLocations;

// The building screen, the building tab of the level score screen: one location at a time, its
// elements bought with the money balance from the location's upgrade panel, paged with the next
// and back controls, with swipes and with keys. A location stays locked until every element of
// the one before it is complete. The location shown is saved as "IndexLocationNow".
//
// While the screen is shown it also runs a small gesture detector on the raw pointer
// (BuildingInput.cpp): horizontal swipes page, the other gestures only write diagnostic lines.
class BuildingManager : public engine::Component {
public:
    // Screen.
    std::vector<BuildingLocations*> listLocations;
    engine::Button* butNext = nullptr;
    engine::Button* butBack = nullptr;
    engine::SceneObject* butBuild = nullptr;
    engine::SceneObject* butClose = nullptr;
    engine::SceneObject* bgTitle = nullptr;
    engine::Text* textNumPage = nullptr;
    engine::Text* textTotalMoney = nullptr;
    engine::SceneObject* effectComplete = nullptr;
    engine::SceneObject* lockPanel = nullptr;

    // Gestures: swipe thresholds in pixels of a 640 x 960 screen, scaled to the real one.
    float minSwipeDistX = 50;
    float minSwipeDistY = 50;

    // Seconds for a second press to make a double tap, and for a held press to be a long one.
    static constexpr double kDoubleTapTime = 0.25;
    static constexpr double kLongPressTime = 0.25;

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void OnActivated() override;
    void OnDeactivated() override;
    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    void UpdateShowLocation();
    void ButtonNext();
    void ButtonBack();
    void ButtonBuild();
    void ButtonClose();
    void CheckLockPanel();
    void CheckComplete();

    // Gestures (BuildingInput.cpp).
    void InputButtonDown();
    void InputButtonStay();
    void InputButtonUp();
    void TapDown(bool leftSide);
    void PressDown(bool leftSide);
    void DoubleTap();
    void SwipeLeft();
    void SwipeRight();
    void SwipeUp();
    void SwipeDown();

    int locationNow() const { return locationNow_; }
    // Locked: some element of the location before is below its last level. Location 0 never is.
    bool IsLocked(int location) const;
    // For the dump: the location shown, whether it is locked, complete, its panel open, and
    // its elements.
    nlohmann::json DumpState() const;
    // A purchase, for the trace.
    void TraceUpgrade(const BuildingElements& element, float cost);

private:
    int LocationCount() const { return static_cast<int>(listLocations.size()); }
    BuildingLocations* LocationShown() const;
    void ShowMoney();
    void SaveLocation();
    void Trace(const char* what, nlohmann::json fields = nlohmann::json::object());
    // A diagnostic line: to the log, for people, and to the trace.
    void Log(const std::string& line);

    // Gestures: the pointer in screen pixels with y up, and the screen's size.
    engine::Vec2 PointerUp(const engine::Input& input) const;
    bool LeftSide(const engine::Input& input) const;
    engine::Vec2 ScreenSize() const;
    double Clock() const;
    void Keys(const engine::Input& input);

    int locationNow_ = 0;

    engine::Vec2 startPos{0, 0};
    engine::Vec2 KTCScenes{640, 960};
    bool firstSwipe = false;
    int pressDown = 0;
    double oldTimeTap = 0;
    double timeStartPress = 0;
    bool checkPress = false;
    bool usePress = false;
};

} // namespace game
