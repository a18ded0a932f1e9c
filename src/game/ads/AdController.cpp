#include "game/ads/AdController.h"

#include "engine/ads/RewardedVideo.h"
#include "engine/core/Log.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "game/flow/GameManager.h"

#include <algorithm>
#include <sstream>

namespace game {

AdController* AdController::instance = nullptr;

void AdController::RegisterOperations(engine::Operations& ops) {
    ops.Add<AdController>("showRewardVideo", &AdController::showRewardVideo);
    ops.Add<AdController>("loadRewardVideo", &AdController::loadRewardVideo);
    ops.Add<AdController>("RewardVideo", &AdController::RewardVideo);
}

void AdController::OnCreate() {
    if (instance && instance != this) {
        scene().DestroyNow(sceneObject());
        return;
    }
    instance = this;
}

void AdController::Start() {
    // Here rather than at creation: the content sets the fields after the component is added.
    rewardVideoAdId_ = rewardAndroid;
    // Attached once, before the first load: a first load that fails must reach the controller
    // to be retried.
    if (!blockAds)
        Attach();
    loadRewardVideo();
}

void AdController::OnDestroy() {
    if (instance != this)
        return;
    Detach();
    instance = nullptr;
}

void AdController::Attach() {
    engine::RewardedVideo& video = engine::RewardedVideo::Shared(scene());
    video.OnAdRewarded.Attach(this, [this, &video](const engine::AdReward& reward) {
        onRewardedVideoEvent(&video, reward);
    });
    video.OnAdClosed.Attach(this, [this, &video] { onRewardedVideoSkippedEvent(&video); });
    video.OnAdFailedToLoad.Attach(this, [this, &video] { onRewardedVideoFailedEvent(&video); });
    attached_ = true;
}

void AdController::Detach() {
    if (!attached_)
        return;
    if (auto* video = scene().FindSystem<engine::RewardedVideo>()) {
        video->OnAdRewarded.Detach(this);
        video->OnAdClosed.Detach(this);
        video->OnAdFailedToLoad.Detach(this);
    }
    attached_ = false;
}

void AdController::loadRewardVideo() {
    if (blockAds)
        return;
    video_ = &engine::RewardedVideo::Shared(scene());
    video_->LoadAd(engine::AdRequest{}, rewardVideoAdId_);
}

bool AdController::HaveRewardVideo() const {
    return !blockAds && video_ && video_->IsLoaded();
}

void AdController::showRewardVideo() {
    if (!HaveRewardVideo())
        return;
    video_->Show();
    Attach();
    retryDelay_ = kFirstRetrySeconds;
    oldTimeScale_ = scene().time.timeScale();
    scene().time.SetTimeScale(0);
    onScreen_ = true;
}

void AdController::onRewardedVideoEvent(const void* /*sender*/, const engine::AdReward& reward) {
    std::ostringstream line;
    line << "User rewarded with: " << reward.amount << " " << reward.type;
    engine::Log::Info(line.str());
    scene().events.Emit("log", {{"line", line.str()}});
    if (onScreen_)
        scene().time.SetTimeScale(oldTimeScale_);
    loadRewardVideo();
    CancelCall("RewardVideo");
    CallLater("RewardVideo", 1);
}

void AdController::onRewardedVideoSkippedEvent(const void* /*sender*/) {
    EndVideo();
    loadRewardVideo();
}

void AdController::onRewardedVideoFailedEvent(const void* /*sender*/) {
    EndVideo();
    // A provider that cannot fill now is asked again later, ever less often.
    const float wait = retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, kLastRetrySeconds);
    StartRoutine(wait, [this] { loadRewardVideo(); });
}

void AdController::EndVideo() {
    // A failed retry while no video is on screen must not touch the game: the clock may be
    // stopped by the pause box, and the continue box's flag is the hub's own.
    if (!onScreen_)
        return;
    onScreen_ = false;
    if (GameManager::instance)
        GameManager::instance->showingAd = false;
    scene().time.SetTimeScale(oldTimeScale_);
}

void AdController::RewardVideo() {
    if (GameManager::instance)
        GameManager::instance->RewardSaveMe();
}

} // namespace game
