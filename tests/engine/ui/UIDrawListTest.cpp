/*
 * Checks the list that UIDrawList::Build makes from a scene: which graphics get in, in what order,
 * at which pixels, and which are marked disabled. Each test grows a small tree with Node, builds
 * the list and compares its items, by object name where order or membership matters. Tests that
 * change the scene build the same list again, so entries left over from an earlier Build would
 * make them fail. Items point at live components, so they are read straight after a Build.
 */
#include "engine/ui/UIDrawList.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Image;
using engine::Scene;
using engine::SceneObject;
using engine::Text;
using engine::UIDrawList;
using engine::UIRoot;
using Names = std::vector<std::string>;

class UIDrawListFixture : public testing::Test {
protected:
    SceneObject& Node(const std::string& name, SceneObject* parent) {
        return scene.CreateObject(name, parent);
    }
    // An object with both graphics gives two names, as "badge:image" and "badge:text" show; the
    // suffix depends only on whether the item's text pointer is set.
    Names Drawn() {
        list.Build(scene);
        Names names;
        for (const UIDrawList::Item& item : list.items())
            names.push_back(item.graphic->sceneObject().name() + (item.text ? ":text" : ":image"));
        return names;
    }
    Scene scene;
    UIDrawList list;
};

TEST_F(UIDrawListFixture, DrawsUIRootsBackToFrontParentsFirst) {
    SceneObject& hud = Node("hud", nullptr);
    hud.AddComponent<UIRoot>();
    SceneObject& world = Node("world", nullptr); // not a UI root: its images are not UI
    world.AddComponent<Image>();
    SceneObject& popup = Node("popup", nullptr);
    popup.AddComponent<UIRoot>();

    SceneObject& bar = Node("bar", &hud);
    bar.AddComponent<Image>();
    Node("score", &bar).AddComponent<Text>();
    SceneObject& badge = Node("badge", &hud);
    badge.AddComponent<Image>();
    badge.AddComponent<Text>();
    // Two ways to be left out: "hidden" has its Image disabled, while "under off" is itself
    // enabled and active but has an inactive parent.
    Node("hidden", &hud).AddComponent<Image>().SetEnabled(false);
    SceneObject& off = Node("off", &hud);
    Node("under off", &off).AddComponent<Text>();
    off.SetActive(false);
    Node("back", &popup).AddComponent<Image>();

    EXPECT_EQ(Drawn(),
              (Names{"bar:image", "score:text", "badge:image", "badge:text", "back:image"}));
    // A lower sortingOrder moves the whole root to the back, so "back" goes from last to first
    // while hud's items keep their order.
    popup.GetComponent<UIRoot>()->sortingOrder = -1;
    EXPECT_EQ(Drawn(),
              (Names{"back:image", "bar:image", "score:text", "badge:image", "badge:text"}));
    // One root goes by its disabled component, the other by its inactive object, which leaves
    // nothing to draw.
    popup.GetComponent<UIRoot>()->SetEnabled(false);
    hud.SetActive(false);
    EXPECT_EQ(Drawn(), Names{});
}

TEST_F(UIDrawListFixture, ItemsAreInScreenPixels) {
    scene.System<engine::Screen>().SetSize(1080, 2340); // 1.6875 px per reference px
    SceneObject& root = Node("ui", nullptr);
    root.AddComponent<UIRoot>();
    SceneObject& label = Node("label", &root);
    // The scale is 1080 / 640 = 1.6875, so x is 540 - 320 * 1.6875 = 0. Reference y points up and
    // screen y down: 1170 - 480 * 1.6875 = 360.
    label.transform().SetLocalPosition({-320, 480, 0});
    label.AddComponent<engine::UIRect>(100, 40);
    auto& text = label.AddComponent<Text>();
    text.fontSize = 40;
    text.color = {1, 0, 0, 0.5f};

    list.Build(scene);
    ASSERT_EQ(list.items().size(), 1u);
    const UIDrawList::Item& item = list.items()[0];
    EXPECT_EQ(item.text, &text);
    EXPECT_EQ(item.image, nullptr);
    EXPECT_FLOAT_EQ(item.scaleFactor, 1.6875f);
    EXPECT_NEAR(item.placement.center.x, 0, 1e-3f);
    EXPECT_NEAR(item.placement.center.y, 360, 1e-3f) << "the top edge of the reference area";
    EXPECT_NEAR(item.placement.size.x, 168.75f, 1e-3f);
    EXPECT_NEAR(item.placement.size.y, 67.5f, 1e-3f);
    EXPECT_EQ(item.graphic->color, text.color);
}

// A control that cannot be pressed is drawn greyed: its own image, its label and its icon; a
// box that holds it and the controls beside it are not.
TEST_F(UIDrawListFixture, MarksThePartsOfControlsThatAreNotInteractable) {
    SceneObject& ui = Node("ui", nullptr);
    ui.AddComponent<UIRoot>();
    SceneObject& panel = Node("panel", &ui);
    panel.AddComponent<Image>();
    SceneObject& key = Node("key", &panel);
    key.AddComponent<Image>();
    auto& keyButton = key.AddComponent<engine::Button>();
    Node("label", &key).AddComponent<Text>();
    SceneObject& icon = Node("icon", &key);
    icon.AddComponent<Image>();
    SceneObject& video = Node("video", &panel);
    video.AddComponent<Image>();
    video.AddComponent<engine::Button>();

    auto disabled = [&] {
        list.Build(scene);
        Names names;
        for (const UIDrawList::Item& item : list.items())
            if (item.disabled)
                names.push_back(item.graphic->sceneObject().name());
        return names;
    };
    EXPECT_EQ(disabled(), Names{});
    // Only key's subtree is expected: panel is above the disabled button, and video has a button
    // of its own.
    keyButton.SetInteractable(false);
    EXPECT_EQ(disabled(), (Names{"key", "label", "icon"}));
    // A button nested in a disabled one answers for its own part.
    icon.AddComponent<engine::Button>();
    // The nearest button at or above a graphic decides its mark. For icon that is now its own,
    // which is interactable; for label it is still key's.
    EXPECT_EQ(disabled(), (Names{"key", "label"}));
    keyButton.SetInteractable(true);
    EXPECT_EQ(disabled(), Names{});
}

} // namespace
