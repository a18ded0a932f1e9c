#pragma once

#include "engine/core/Component.h"
#include "game/meta/ElementsLevel.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class Button;
class SceneObject;
class Text;
} // namespace engine

namespace game {

// One upgradable element of a building location: its levels are bought in order with the money
// balance, each showing the element's next look and playing its building effect. The number of
// levels bought is saved under "Upgraded" + nameElement, so names must be unique across all
// locations.
class BuildingElements : public engine::Component {
public:
    std::string nameElement;
    std::vector<ElementsLevel> listLevel;
    engine::SceneObject* effectBuilding = nullptr;
    engine::Button* butUpgrade = nullptr; // bound to ButtonUpgrade
    engine::Text* textCost = nullptr;     // the next level's price, or "MAX"

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void LoadIndexUpgraded();
    void LoadData();
    bool IsMaxUpgrade() const;
    void ButtonUpgrade();

    int indexUpgrade() const { return indexUpgrade_; }
    // The saved key of this element's count.
    std::string SaveKey() const;
    // For the dump: name, count, levels and the price on sale (null at the last level).
    nlohmann::json DumpState() const;

    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    int LevelCount() const { return static_cast<int>(listLevel.size()); }
    void ShowIcon(const ElementsLevel& level, bool bought) const;

    // Levels bought, 0 to the number of levels: the one on sale is listLevel[indexUpgrade_].
    int indexUpgrade_ = 0;
};

} // namespace game
