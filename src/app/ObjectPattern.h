#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace app {

// Objects named as the trace writes their paths ("UIRoot/boxMessage/Panel"), where a name of
// "*" stands for any name: "UIRoot/boxMessage/*" is each direct child of the box.
class ObjectPattern {
public:
    // What is wrong with the text as a pattern (an empty path or name, a '*' inside a name),
    // or empty when nothing is.
    static std::string Problem(std::string_view text);
    // The text must be a good pattern (Problem is empty); throws std::invalid_argument if not.
    explicit ObjectPattern(std::string_view text);

    const std::string& text() const { return text_; }
    bool Matches(const engine::SceneObject& object) const;
    // The live objects it names that are not destroyed, in hierarchy order.
    std::vector<const engine::SceneObject*> Find(const engine::Scene& scene) const;

private:
    bool Takes(std::size_t level, const engine::SceneObject& object) const;
    void Collect(const engine::SceneObject& object, std::size_t level,
                 std::vector<const engine::SceneObject*>& found) const;

    std::string text_;
    std::vector<std::string> names_;
};

} // namespace app
