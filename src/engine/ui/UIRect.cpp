/*
 * Gives each anchor a sign per axis and a content name, and finds an anchor by name. UIRoot
 * multiplies the signs by the free room beside the area to move anchored elements outwards. Both
 * name lookups read the same table, so a name written by one is understood by the other.
 */
#include "engine/ui/UIRect.h"

#include <array>
#include <utility>

namespace engine {

namespace {

using Anchor = UIRect::Anchor;

constexpr std::array<std::pair<Anchor, const char*>, 10> kNames{{
    {Anchor::Area, "Area"},
    {Anchor::UpperLeft, "UpperLeft"},
    {Anchor::UpperCenter, "UpperCenter"},
    {Anchor::UpperRight, "UpperRight"},
    {Anchor::MiddleLeft, "MiddleLeft"},
    {Anchor::MiddleRight, "MiddleRight"},
    {Anchor::LowerLeft, "LowerLeft"},
    {Anchor::LowerCenter, "LowerCenter"},
    {Anchor::LowerRight, "LowerRight"},
    {Anchor::Screen, "Screen"},
}};

} // namespace

Vec2 AnchorSides(Anchor anchor) {
    switch (anchor) {
    case Anchor::UpperLeft:
        return {-1, 1};
    case Anchor::UpperCenter:
        return {0, 1};
    case Anchor::UpperRight:
        return {1, 1};
    case Anchor::MiddleLeft:
        return {-1, 0};
    case Anchor::MiddleRight:
        return {1, 0};
    case Anchor::LowerLeft:
        return {-1, -1};
    case Anchor::LowerCenter:
        return {0, -1};
    case Anchor::LowerRight:
        return {1, -1};
    // Neither moves: a Screen rect stays centred and gets its size from UIRoot::LaidOutSize.
    case Anchor::Area:
    case Anchor::Screen:
        break;
    }
    return {0, 0};
}

const char* AnchorName(Anchor anchor) {
    for (const auto& [a, name] : kNames)
        if (a == anchor)
            return name;
    return "Area";
}

// The match is exact, case included; an unknown name leaves `anchor` as it was.
bool AnchorFromName(std::string_view name, Anchor& anchor) {
    for (const auto& [a, n] : kNames)
        if (name == n) {
            anchor = a;
            return true;
        }
    return false;
}

} // namespace engine
