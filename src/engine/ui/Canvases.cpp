#include "engine/ui/Canvases.h"

#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

void Canvases::Add(Canvas& canvas) {
    for (const Entry& e : entries_)
        if (e.canvas == &canvas)
            return;
    entries_.push_back({&canvas, nextSequence_++});
}

void Canvases::Remove(const Canvas& canvas) {
    std::erase_if(entries_, [&](const Entry& e) { return e.canvas == &canvas; });
}

const std::vector<Canvas*>& Canvases::ordered() {
    // Sorted on every query: sortingOrder may change at any time, and there are only a few.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.sequence < b.sequence;
    });
    ordered_.clear();
    for (const Entry& e : entries_)
        ordered_.push_back(e.canvas);
    return ordered_;
}

} // namespace engine
