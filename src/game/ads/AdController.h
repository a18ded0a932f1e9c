#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine {
class Operations;
class RewardedVideo;
struct AdReward;
} // namespace engine

namespace game {

// Keeps one rewarded video loaded, shows it when the continue box asks, freezes the game while
// it is on screen and grants the continue 1 s after the reward. One per game, reached through
// `instance`; the scene lives as long as the game, so it serves every level.
class AdController : public engine::Component {
public:
    static AdController* instance;

    std::string rewardAndroid; // the ad unit this build uses
    std::string rewardIOS;     // kept with the content; this build never reads it
    bool blockAds = false;

    // The first wait before a failed load is tried again, doubled each time up to the last.
    static constexpr float kFirstRetrySeconds = 5;
    static constexpr float kLastRetrySeconds = 60;

    static void RegisterOperations(engine::Operations& ops);

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    void showRewardVideo();
    bool HaveRewardVideo() const;
    void loadRewardVideo();
    void onRewardedVideoEvent(const void* sender, const engine::AdReward& reward);
    void onRewardedVideoSkippedEvent(const void* sender);
    void onRewardedVideoFailedEvent(const void* sender);
    void RewardVideo();

    const std::string& rewardVideoAdId() const { return rewardVideoAdId_; }
    float oldTimeScale() const { return oldTimeScale_; }
    // The wait before the next retry of a failed load.
    float retryDelay() const { return retryDelay_; }

private:
    void Attach();
    void Detach();
    // Puts the game's clock back as it was before the video, once per video.
    void EndVideo();

    std::string rewardVideoAdId_;
    engine::RewardedVideo* video_ = nullptr;
    float oldTimeScale_ = 1;
    bool onScreen_ = false;
    bool attached_ = false;
    float retryDelay_ = kFirstRetrySeconds;
};

} // namespace game
