#include "app/RecordedProgress.h"

#include "engine/store/Store.h"
#include "game/flow/SaveKeys.h"

#include <string>

namespace app {

namespace {

enum class Kind { Int, Float, Text };

struct KnownKey {
    const char* key;
    Kind kind;
};

// The keys of game::SaveKeys with their types. "Upgraded" keys take an element's name after
// them; only the bare key can be looked up without a list of the elements.
constexpr KnownKey kKeys[] = {
    {game::SaveKeys::LevelNow, Kind::Int},         {game::SaveKeys::MyKey, Kind::Int},
    {game::SaveKeys::TotalScore, Kind::Float},     {game::SaveKeys::OldMap, Kind::Text},
    {game::SaveKeys::IndexClothes, Kind::Int},     {game::SaveKeys::ShowGuide, Kind::Int},
    {game::SaveKeys::IndexLocationNow, Kind::Int}, {game::SaveKeys::Upgraded, Kind::Int},
    {game::SaveKeys::AudioGame, Kind::Int}};

// A key holds a value of a type when two different defaults both read back the same value.
std::optional<ProgressEntry> Read(const engine::Store& store, const KnownKey& k) {
    if (!store.HasKey(k.key))
        return std::nullopt;
    switch (k.kind) {
    case Kind::Int:
        if (const int v = store.GetInt(k.key, 0); v == store.GetInt(k.key, 1))
            return ProgressEntry{k.key, v};
        return std::nullopt;
    case Kind::Float:
        if (const float v = store.GetFloat(k.key, 0); v == store.GetFloat(k.key, 1))
            return ProgressEntry{k.key, v};
        return std::nullopt;
    case Kind::Text:
        if (std::string v = store.GetString(k.key, ""); v == store.GetString(k.key, "-"))
            return ProgressEntry{k.key, std::move(v)};
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::vector<ProgressEntry> ReadProgress(const engine::Store& store) {
    std::vector<ProgressEntry> progress;
    for (const KnownKey& k : kKeys)
        if (auto entry = Read(store, k))
            progress.push_back(std::move(*entry));
    return progress;
}

std::unique_ptr<engine::Store> ProgressStore(const std::vector<ProgressEntry>& progress) {
    auto store = engine::Store::OpenInMemory();
    for (const ProgressEntry& entry : progress) {
        if (const int* i = std::get_if<int>(&entry.value))
            store->SetInt(entry.key, *i);
        else if (const float* f = std::get_if<float>(&entry.value))
            store->SetFloat(entry.key, *f);
        else
            store->SetString(entry.key, std::get<std::string>(entry.value));
    }
    store->Flush();
    return store;
}

} // namespace app
