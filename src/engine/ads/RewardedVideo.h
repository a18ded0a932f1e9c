#pragma once

#include "engine/core/Scene.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SceneObject;

// How the simulated provider answers: nothing ever loads (Off), loads succeed after a short
// wait (Ok) or a long one (Slow), or every load fails (Fail). Nothing leaves the machine.
enum class AdsMode { Off, Ok, Fail, Slow };

struct AdsSettings {
    AdsMode mode = AdsMode::Ok;
    double loadSeconds = 0.5;     // real seconds before a load answers (Ok, Fail)
    double slowLoadSeconds = 8.0; // the same, for Slow
    double videoSeconds = 5.0;    // real seconds a shown video plays before it rewards
    std::string rewardType = "coins";
    double rewardAmount = 1;
};

// Parses "off", "ok", "fail" or "slow"; false for anything else.
bool ParseAdsMode(const std::string& word, AdsMode& mode);
const char* AdsModeWord(AdsMode mode);

// A load request with no options: the provider's default.
struct AdRequest {};

struct AdReward {
    std::string type;
    double amount = 0;
};

// Handlers of one provider event, attached and detached by owner, so that a handler attached
// again replaces itself instead of running twice.
template <class... Args> class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    void Attach(const void* owner, Handler handler) {
        Detach(owner);
        handlers_.emplace_back(owner, std::move(handler));
    }
    void Detach(const void* owner) {
        std::erase_if(handlers_, [owner](const auto& h) { return h.first == owner; });
    }
    bool attached(const void* owner) const {
        for (const auto& h : handlers_)
            if (h.first == owner)
                return true;
        return false;
    }
    void Raise(Args... args) const {
        // A copy: a handler may detach itself or others.
        const auto handlers = handlers_;
        for (const auto& h : handlers)
            h.second(args...);
    }

private:
    std::vector<std::pair<const void*, Handler>> handlers_;
};

// The scene's rewarded-video instance, a stand-in for an advertising provider: one video at a
// time is loaded, shown over the game as an overlay with a countdown and a close control, and
// reported back through three events. Everything runs on real (unscaled) time, in the Late
// phase of the frame, so the events arrive on the main thread even while the game's time
// scale is 0 for the video.
class RewardedVideo : public SceneSystem {
public:
    explicit RewardedVideo(Scene& scene) : scene_(scene) {}
    // The shared instance of a scene.
    static RewardedVideo& Shared(Scene& scene) { return scene.System<RewardedVideo>(); }

    Phase phase() const override { return Phase::Late; }
    void Step(Scene& scene, float frameTime) override;

    void Configure(const AdsSettings& settings) { settings_ = settings; }
    const AdsSettings& settings() const { return settings_; }

    // Starts loading a video for the ad unit; a load already under way is replaced.
    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const { return loaded_; }
    // Shows the loaded video; does nothing without one.
    void Show();
    // The overlay's close control: ends the video now, without the reward if it was not over.
    void Close();

    bool showing() const { return showing_; }
    bool loading() const { return loading_; }
    // Whole seconds left to watch, as the countdown shows them.
    int secondsLeft() const;
    const std::string& adUnitId() const { return adUnitId_; }

    AdEvent<const AdReward&> OnAdRewarded;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdFailedToLoad;

private:
    void StepLoad(double real);
    void StepVideo(double real);
    void ShowOverlay(bool on);
    void UpdateCountdown();
    SceneObject& Overlay();

    Scene& scene_;
    AdsSettings settings_;
    std::string adUnitId_;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    double loadLeft_ = 0;
    double videoLeft_ = 0;
    ObjectRef overlay_;
};

} // namespace engine
