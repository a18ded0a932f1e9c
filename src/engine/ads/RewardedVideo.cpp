/*
 * Plays the part of a rewarded video provider with timers in place of a network. LoadAd starts a
 * wait that ends in a loaded or a failed advert, Show spends a loaded one and starts the video,
 * and Step counts both down. A video that runs out raises the reward and then closes; Close called
 * sooner gives no reward. The stages are held in loading_, loaded_ and showing_, and the main ones
 * are also emitted as "advert" events.
 */
#include "engine/ads/RewardedVideo.h"

#include "engine/ads/VideoOverlay.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

namespace {

constexpr std::pair<const char*, AdsMode> kModeWords[] = {
    {"off", AdsMode::Off}, {"ok", AdsMode::Ok}, {"fail", AdsMode::Fail}, {"slow", AdsMode::Slow}};

} // namespace

const char* AdsModeWord(AdsMode mode) {
    for (const auto& [name, value] : kModeWords)
        if (value == mode)
            return name;
    // Reached only by a value that is not in the table.
    return "ok";
}

// The word must match exactly, case included; on an unknown word `mode` is left as it was.
bool ParseAdsMode(const std::string& word, AdsMode& mode) {
    for (const auto& [name, value] : kModeWords)
        if (word == name) {
            mode = value;
            return true;
        }
    return false;
}

void RewardedVideo::LoadAd(const AdRequest& /*request*/, const std::string& adUnitId) {
    adUnitId_ = adUnitId;
    scene_.events.Emit("advert", {{"do", "load"}, {"adUnit", adUnitId}});
    // Without a provider nothing ever answers: no fill, no failure.
    if (settings_.mode == AdsMode::Off)
        return;
    // A second call during a load starts the wait again. An advert already loaded stays ready
    // meanwhile.
    loading_ = true;
    loadLeft_ = settings_.mode == AdsMode::Slow ? settings_.slowLoadSeconds : settings_.loadSeconds;
}

void RewardedVideo::Show() {
    if (!loaded_ || showing_)
        return;
    // One load pays for one showing: the next needs another LoadAd.
    loaded_ = false;
    showing_ = true;
    videoLeft_ = settings_.videoSeconds;
    scene_.events.Emit("advert", {{"do", "show"}, {"adUnit", adUnitId_}});
    // Comes after showing_ and videoLeft_ are set, because the countdown text is worked out from
    // both.
    ShowOverlay(true);
}

void RewardedVideo::Close() {
    if (!showing_)
        return;
    // Cleared before the handlers run, so a Close called from one of them returns at once.
    showing_ = false;
    ShowOverlay(false);
    // videoLeft_ still holds what was left: 3.2 means closed early, 0 or less means watched to the
    // end.
    scene_.events.Emit("advert", {{"do", "closed"}, {"watched", videoLeft_ <= 0}});
    OnAdClosed.Raise();
}

int RewardedVideo::secondsLeft() const {
    // Rounds up, so 4.2 s shows 5 and the count reaches 0 only at the end. The tiny subtraction
    // keeps rounding error from adding a second: 5.0000000001 gives 5, not 6.
    return showing_ ? static_cast<int>(std::ceil(videoLeft_ - 1e-9)) : 0;
}

void RewardedVideo::Step(Scene& scene, float /*frameTime*/) {
    // Real time: the game's time scale is 0 while a video plays.
    const double real = scene.time.realFrameTime();
    StepLoad(real);
    StepVideo(real);
}

void RewardedVideo::StepLoad(double real) {
    if (!loading_)
        return;
    loadLeft_ -= real;
    if (loadLeft_ > 0)
        return;
    // Cleared before the failure is raised, so that a handler can call LoadAd again at once and
    // its new wait is kept.
    loading_ = false;
    if (settings_.mode == AdsMode::Fail) {
        scene_.events.Emit("advert", {{"do", "failed"}, {"adUnit", adUnitId_}});
        OnAdFailedToLoad.Raise();
        return;
    }
    // Set before the event, so a listener may call Show straight away.
    loaded_ = true;
    scene_.events.Emit("advert", {{"do", "loaded"}, {"adUnit", adUnitId_}});
}

void RewardedVideo::StepVideo(double real) {
    if (!showing_)
        return;
    const int before = secondsLeft();
    videoLeft_ -= real;
    if (videoLeft_ > 0) {
        // The text changes only with the whole second: 4.51 to 4.49 leaves 5 standing, 4.01 to
        // 3.99 turns it into 4.
        if (secondsLeft() != before)
            UpdateCountdown();
        return;
    }
    // Watched to the end: the reward, then the close, as providers report them.
    const AdReward reward{settings_.rewardType, settings_.rewardAmount};
    scene_.events.Emit("advert",
                       {{"do", "rewarded"}, {"type", reward.type}, {"amount", reward.amount}});
    // showing_ is still true here, so a Show from a handler is ignored, and if a handler calls
    // Close, the one below does nothing.
    OnAdRewarded.Raise(reward);
    Close();
}

SceneObject& RewardedVideo::Overlay() {
    // Built at the first showing and reused; it is built again if the reference no longer yields
    // an object.
    if (SceneObject* existing = overlay_.get())
        return *existing;
    SceneObject& built = VideoOverlay::Build(scene_);
    overlay_ = built.Ref();
    return built;
}

void RewardedVideo::ShowOverlay(bool on) {
    // Hiding must not build an overlay just to switch it off.
    if (!on && !overlay_)
        return;
    SceneObject& overlay = Overlay();
    // The number is set before the overlay appears, so the last video's count is not seen.
    if (on)
        UpdateCountdown();
    overlay.SetActive(on);
}

void RewardedVideo::UpdateCountdown() {
    if (auto* o = overlay_.get())
        if (auto* overlay = o->GetComponent<VideoOverlay>(); overlay && overlay->countdown)
            overlay->countdown->SetText(std::to_string(secondsLeft()));
}

} // namespace engine
