/*
 * Builds the overlay as a tree of scene objects and hands back its root, switched off. Taps travel
 * by operation name: a button is bound to the overlay component and a word, and RegisterOperations
 * ties that word to a member function. Closing is passed on to the scene's RewardedVideo, so no
 * playback state is kept here.
 */
#include "engine/ads/VideoOverlay.h"

#include "engine/ads/RewardedVideo.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {

// Above every UI root of the game.
constexpr int kOverlaySortingOrder = 10000;
// Far beyond the 640 x 960 reference area, so the shade reaches the edges of any window shape.
constexpr float kShadeSize = 20000;

// The position is local to the parent, so the label placed at {0, 0} under Close sits on the
// button's own origin and follows it if the button is moved.
SceneObject& Element(Scene& scene, const char* name, SceneObject& parent, Vec2 at, Vec2 size) {
    SceneObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition({at.x, at.y, 0});
    object.AddComponent<UIRect>(size.x, size.y);
    return object;
}

Text& Label(SceneObject& object, const char* text, int fontSize, Color color) {
    auto& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

} // namespace

SceneObject& VideoOverlay::Build(Scene& scene) {
    // The provider's own controls answer in whatever scene it shows in.
    RegisterOperations(scene.operations());
    SceneObject& root = scene.CreateObject("AdvertOverlay");
    // Switched off before any component or child is added, so the half-built tree is never active
    // and the caller chooses when it appears.
    root.SetActive(false);
    root.AddComponent<UIRoot>().sortingOrder = kOverlaySortingOrder;
    auto& overlay = root.AddComponent<VideoOverlay>();

    SceneObject& shade = Element(scene, "Shade", root, {0, 0}, {kShadeSize, kShadeSize});
    shade.AddComponent<Image>().color = {0.05f, 0.06f, 0.1f, 0.94f};
    shade.AddComponent<Button>().Bind(overlay, "IgnoreTap");

    SceneObject& title = Element(scene, "Title", root, {0, 120}, {560, 80});
    Label(title, "Advert", 56, {1, 1, 1, 1});
    SceneObject& note = Element(scene, "Note", root, {0, 40}, {560, 60});
    Label(note, "Watch to the end to continue", 28, {0.8f, 0.85f, 0.95f, 1});
    SceneObject& countdown = Element(scene, "Countdown", root, {0, -60}, {200, 120});
    // Only a pointer is kept; the text belongs to the Countdown object. It starts empty and shows
    // no number until one is written through this pointer.
    overlay.countdown = &Label(countdown, "", 96, {1, 0.84f, 0.3f, 1});

    SceneObject& close = Element(scene, "Close", root, {0, -260}, {240, 88});
    close.AddComponent<Image>().color = {0.85f, 0.25f, 0.25f, 1};
    close.AddComponent<Button>().Bind(overlay, "CloseAdvert");
    SceneObject& closeLabel = Element(scene, "Label", close, {0, 0}, {240, 88});
    Label(closeLabel, "Close", 40, {1, 1, 1, 1});
    return root;
}

// These words must match the strings given to Bind in Build; renaming one means changing both.
void VideoOverlay::RegisterOperations(Operations& ops) {
    ops.Add<VideoOverlay>("CloseAdvert", &VideoOverlay::CloseAdvert);
    ops.Add<VideoOverlay>("IgnoreTap", &VideoOverlay::IgnoreTap);
}

void VideoOverlay::CloseAdvert() {
    RewardedVideo::Shared(scene()).Close();
}

} // namespace engine
