#pragma once

#include "engine/render/SpriteId.h"
#include "game/widgets/MarginSprite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The presentation widgets of an object, as read from the content (docs/content.md, "Widgets").
// Local paths start at the object itself; root paths name a root object of game.json's world.

struct MarginSpritesDef {
    MarginSprite margin = MarginSprite::middle;
};

// The sound toggle draws on the image of its own object.
struct ButtonAudioDef {
    engine::SpriteId audioOn;
    engine::SpriteId audioOff;
};

// The flip-book plays on the image of its own object.
struct PlayListSpritesDef {
    std::vector<engine::SpriteId> listSprite;
    std::int32_t maxFrame = 5;
    bool isLoop = true;
};

struct PauseMenuDef {
    std::string boxPause; // local path
};

struct TapHintDef {
    std::string hint;                   // local path
    std::vector<std::string> listBoxes; // root paths ("UIRoot/boxMessage")
};

struct WidgetsDef {
    // World objects.
    std::optional<MarginSpritesDef> marginSprites;
    bool scaleSprites = false;
    // UI objects.
    std::optional<ButtonAudioDef> buttonAudio;
    std::optional<PlayListSpritesDef> playListSprites;
    std::optional<PauseMenuDef> pauseMenu;
    std::optional<TapHintDef> tapHint;

    // Whether a component refers to other objects, to be wired once every object exists.
    bool NeedsWiring() const { return pauseMenu || tapHint; }
};

} // namespace game
