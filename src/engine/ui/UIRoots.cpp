#include "engine/ui/UIRoots.h"

#include "engine/ui/UIRoot.h"

#include <algorithm>

namespace engine {

void UIRoots::Add(UIRoot& uiRoot) {
    for (const Entry& e : entries_)
        if (e.uiRoot == &uiRoot)
            return;
    entries_.push_back({&uiRoot, nextSequence_++});
}

void UIRoots::Remove(const UIRoot& uiRoot) {
    std::erase_if(entries_, [&](const Entry& e) { return e.uiRoot == &uiRoot; });
}

const std::vector<UIRoot*>& UIRoots::ordered() {
    // Sorted on every query: sortingOrder may change at any time, and there are only a few.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.uiRoot->sortingOrder != b.uiRoot->sortingOrder)
            return a.uiRoot->sortingOrder < b.uiRoot->sortingOrder;
        return a.sequence < b.sequence;
    });
    ordered_.clear();
    for (const Entry& e : entries_)
        ordered_.push_back(e.uiRoot);
    return ordered_;
}

} // namespace engine
