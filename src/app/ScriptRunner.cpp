/*
 * Plays a parsed script against a platform's scene: Run records each command in the trace and
 * RunOne dispatches it by kind. Pointer and key commands only queue input, click and call go
 * straight to the scene, and only wait and until run frames, through Frame. Queued input therefore
 * needs a later wait or until before a frame can process it. A missing click or call target or an
 * expired until is recorded and the script goes on; a refused frame ends it. Dumps gather the hub,
 * the camera and named objects into one JSON object.
 */
#include "app/ScriptRunner.h"

#include "app/ObjectDump.h"
#include "app/Trace.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIRoot.h"
#include "game/flow/GameManager.h"
#include "game/hero/PlayerManager.h"
#include "game/meta/BuildingManager.h"
#include "game/meta/SlotMachineManager.h"
#include "game/scoring/ScoreBoardManager.h"
#include "game/widgets/HeightBar.h"
#include "game/widgets/LevelLabel.h"

#include <algorithm>
#include <charconv>

namespace app {

namespace {

using Kind = ScriptCommand::Kind;

// The first live component, in hierarchy order, whose class has the operation.
engine::Component* FirstWith(const engine::Operations& operations,
                             const engine::SceneObject& object, const std::string& operation) {
    // A destroyed object hides its whole subtree. Otherwise its own components are tried before
    // its children, so a parent wins over a child with the same operation.
    if (object.destroyed())
        return nullptr;
    for (const auto& c : object.components())
        if (!c->destroyed() && operations.Find(*c, operation))
            return c.get();
    for (int i = 0; i < object.childCount(); ++i)
        if (engine::Component* found = FirstWith(operations, object.GetChild(i), operation))
            return found;
    return nullptr;
}

// Roots are searched in order. Only destroyed objects are passed over, so a component on an
// inactive object can be the target.
engine::Component* FirstWith(const engine::Scene& scene, const std::string& operation) {
    for (const auto& root : scene.roots())
        if (engine::Component* found = FirstWith(scene.operations(), *root, operation))
            return found;
    return nullptr;
}

// The first live component of the class, in hierarchy order.
template <class T> const T* FirstOf(const engine::SceneObject& object) {
    if (object.destroyed())
        return nullptr;
    if (const T* found = object.GetComponent<T>())
        return found;
    for (int i = 0; i < object.childCount(); ++i)
        if (const T* found = FirstOf<T>(object.GetChild(i)))
            return found;
    return nullptr;
}

// Null when no root holds the class, so the dump keeps its key either way.
template <class T> nlohmann::json DumpOfFirst(const engine::Scene& scene) {
    for (const auto& root : scene.roots())
        if (const T* found = FirstOf<T>(*root))
            return found->DumpState();
    return nullptr;
}

// Why a click found nothing to tap: no control for it at all, none shown, or the shown one
// disabled.
std::string MissingReason(const engine::UIInput& ui, const std::string& operation) {
    // The checks go from the widest cause to the narrowest. "no target" is left for a control that
    // is shown and interactable, and is used only if the click then fails.
    if (ui.ButtonsBoundTo(operation).empty())
        return "no control";
    const engine::Button* shown = ui.FindButton(operation);
    if (!shown)
        return "not shown";
    return shown->interactable() ? "no target" : "disabled";
}

// The whole text must be a number: "12" gives 12, while "12px" stops before the end and gives
// nothing. from_chars also refuses leading blanks and a plus sign.
std::optional<double> AsNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// Strings must match exactly and numbers by value, so both "3" and "3.0" match 3. Anything else is
// compared with its compact JSON text: "true" matches a true field and "[1,2]" an array.
bool FieldHolds(const nlohmann::json& field, const std::string& value) {
    if (field.is_string())
        return field.get<std::string>() == value;
    if (field.is_number()) {
        const auto number = AsNumber(value);
        return number && *number == field.get<double>();
    }
    return field.dump() == value;
}

void AddShown(nlohmann::json& boxes, const engine::SceneObject* box) {
    if (box && box->IsActive())
        boxes.push_back(box->name());
}

} // namespace

ScriptRunner::ScriptRunner(engine::Platform& platform, Trace& trace,
                           std::optional<long long> frameCap)
    : platform_(platform), trace_(trace), frameCap_(frameCap) {}

engine::Vec2 ScriptRunner::OutputPoint(const engine::Platform& platform, engine::Vec2 scriptPoint) {
    using engine::UIRoot;
    const float width = static_cast<float>(platform.screenWidth());
    const float height = static_cast<float>(platform.screenHeight());
    // Exactly the point, not the same within rounding, so that a headless run taps where its
    // script says.
    if (width == UIRoot::kReferenceWidth && height == UIRoot::kReferenceHeight)
        return scriptPoint;
    // The smaller ratio keeps the whole script screen inside the output, and the spare space is
    // split evenly. On 1280 x 960 the ratios are 2 and 1, so the scale is 1 and script point (0,
    // 0) lands on (320, 0).
    const float scale =
        std::min(width / UIRoot::kReferenceWidth, height / UIRoot::kReferenceHeight);
    return {width / 2 + (scriptPoint.x - UIRoot::kReferenceWidth / 2) * scale,
            height / 2 + (scriptPoint.y - UIRoot::kReferenceHeight / 2) * scale};
}

ScriptRunner::End ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        // Recorded before the command runs, so that its line precedes the events it causes.
        trace_.Record("script", {{"line", c.line}, {"cmd", c.text}});
        if (!RunOne(c))
            return End::Cap;
    }
    return End::Script;
}

// The cap is compared with the platform's own frame count, not with a count kept by this runner.
// With a cap of 10, a frame still runs at count 9 and is refused at 10.
bool ScriptRunner::Frame() {
    if (platform_.quitRequested() || (frameCap_ && platform_.framesRun() >= *frameCap_))
        return false;
    platform_.RunFrame();
    return true;
}

bool ScriptRunner::RunOne(const ScriptCommand& c) {
    switch (c.kind) {
    case Kind::Wait:
        return Wait(c.seconds);
    case Kind::Until:
        return Until(c);
    case Kind::Tap:
    case Kind::Press:
    case Kind::Move:
    case Kind::Release:
        Pointer(c);
        return true;
    case Kind::Key:
        // Down and up are queued together, with no frame run between them here.
        platform_.input().QueueKeyDown(c.key);
        platform_.input().QueueKeyUp(c.key);
        return true;
    case Kind::Click:
        Click(c.operation);
        return true;
    case Kind::Call:
        Call(c);
        return true;
    case Kind::Dump:
        trace_.Record("dump", DumpFields(platform_.scene(), c.objects));
        return true;
    }
    return true;
}

// When the time comes to zero frames this succeeds even at the cap, since no frame is asked for.
bool ScriptRunner::Wait(double seconds) {
    const long long frames = engine::HeadlessPlatform::FramesFor(seconds);
    for (long long i = 0; i < frames; ++i)
        if (!Frame())
            return false;
    return true;
}

bool ScriptRunner::Until(const ScriptCommand& c) {
    bool seen = false;
    // Only events recorded from here on count; one that came during an earlier command is not
    // found. The flag stays set once a match is seen, whatever events follow in the same frame.
    const int watcher = trace_.Watch([&](const std::string& event, const nlohmann::json& fields) {
        seen = seen || Matches(event, fields, c.event, c.value);
    });
    const long long frames = engine::HeadlessPlatform::FramesFor(c.seconds);
    bool capped = false;
    // The flag is read between frames, so the frame that brings the event is completed. An event
    // in the last allowed frame still counts.
    for (long long i = 0; i < frames && !seen; ++i)
        if (!Frame()) {
            capped = true;
            break;
        }
    // The watcher refers to this call's locals, so it must be gone before either return below.
    trace_.Unwatch(watcher);
    if (capped)
        return false;
    // Running out of time is not an end of the script: the line is recorded and the next command
    // runs.
    if (!seen)
        trace_.Record("until-timeout",
                      {{"line", c.line}, {"until", c.text}, {"seconds", c.seconds}});
    return true;
}

void ScriptRunner::Pointer(const ScriptCommand& c) {
    engine::Input& input = platform_.input();
    // Mapped when the command runs, so the point follows the output size of that moment.
    const engine::Vec2 point = OutputPoint(platform_, c.point);
    switch (c.kind) {
    case Kind::Tap:
        input.QueuePointerDown(point);
        input.QueuePointerUp(point);
        return;
    case Kind::Press:
        input.QueuePointerDown(point);
        return;
    case Kind::Move:
        input.QueuePointerMove(point);
        return;
    // RunOne passes only the four pointer kinds, so this is Release.
    default:
        input.QueuePointerUp(point);
        return;
    }
}

void ScriptRunner::Click(const std::string& operation) {
    auto& ui = platform_.scene().System<engine::UIInput>();
    // Why is worked out before the tap: the tap may hide the control.
    const std::string reason = MissingReason(ui, operation);
    if (!ui.Click(operation))
        trace_.Record("click-missing", {{"op", operation}, {"reason", reason}});
}

void ScriptRunner::Call(const ScriptCommand& c) {
    // Just one component gets the call, even if several have the operation.
    engine::Component* target = FirstWith(platform_.scene(), c.operation);
    if (!target) {
        trace_.Record("call-missing", {{"op", c.operation}});
        return;
    }
    platform_.scene().operations().Call(*target, c.operation, c.argument);
}

bool ScriptRunner::Matches(const std::string& event, const nlohmann::json& fields,
                           const std::string& awaited, const std::optional<std::string>& value) {
    if (event != awaited)
        return false;
    if (!value)
        return true;
    // Iterating an array would compare its elements as if they were fields, so a payload that is
    // not an object never matches a value. Without a value the event name alone is enough,
    // whatever the payload.
    if (!fields.is_object())
        return false;
    for (const auto& field : fields)
        if (FieldHolds(field, *value))
            return true;
    return false;
}

nlohmann::json ScriptRunner::DumpFields(const engine::Scene& scene,
                                        const std::vector<ObjectPattern>& objects) {
    // The result is an object even without a hub, so the camera and the objects can be added to it
    // in both cases.
    nlohmann::json fields = DumpFields(scene);
    // Every dump tells where the player's view is.
    fields["camera"] = DumpCamera(scene);
    if (!objects.empty())
        AddObjects(fields, scene, objects);
    return fields;
}

namespace {

// The hub's score board, null when the content has none.
nlohmann::json DumpScoreBoard(const game::GameManager& hub) {
    // The board is looked up on the same scene object as the hub's aniScoreBoard, not searched for
    // in the scene.
    const game::ScoreBoardManager* board =
        hub.aniScoreBoard ? hub.aniScoreBoard->sceneObject().GetComponent<game::ScoreBoardManager>()
                          : nullptr;
    return board ? board->DumpState() : nlohmann::json(nullptr);
}

} // namespace

nlohmann::json ScriptRunner::DumpFields(const engine::Scene& scene) {
    // The hub is one per process; it must be this scene's, not one of a scene run before.
    const game::GameManager* hub = game::GameManager::instance;
    if (!hub || hub->destroyed() || &hub->scene() != &scene)
        return {{"hub", nullptr}};
    // Names of the active boxes, in the order listed here rather than that of the hierarchy; null
    // and inactive ones are left out.
    nlohmann::json boxes = nlohmann::json::array();
    for (const engine::SceneObject* box :
         {hub->boxMessage, hub->boxGameWin, hub->boxLevelScore, hub->boxBonusScore, hub->boxSaveMe,
          hub->boxSpecialSuit, hub->panelScore, hub->panelBonus, hub->panelCancel, hub->panelItem,
          hub->scoreTab, hub->buildingTab})
        AddShown(boxes, box);
    // A content pack without a hero still dumps, with a null hero.
    const nlohmann::json hero =
        hub->myPlayer && !hub->myPlayer->destroyed() ? hub->myPlayer->DumpState() : nullptr;
    const nlohmann::json building =
        hub->myBuilding && !hub->myBuilding->destroyed() ? hub->myBuilding->DumpState() : nullptr;
    const nlohmann::json slotMachine = hub->slotMachine && !hub->slotMachine->destroyed()
                                           ? hub->slotMachine->DumpState()
                                           : nullptr;
    // The keys are the same whatever the content has: a missing part is null. The two entries of
    // "where" are searched for in the scene, not reached through the hub.
    return {{"levelNow", hub->levelNow},
            {"scoreNow", hub->scoreNow},
            {"bonusNow", hub->bonusNow},
            {"totalScore", hub->totalScore},
            {"myKey", hub->myKey},
            {"boxes", boxes},
            {"hero", hero},
            {"scoreBoard", DumpScoreBoard(*hub)},
            {"building", building},
            {"slotMachine", slotMachine},
            {"where",
             {{"level", DumpOfFirst<game::LevelLabel>(scene)},
              {"height", DumpOfFirst<game::HeightBar>(scene)}}}};
}

} // namespace app
