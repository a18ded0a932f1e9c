#include "../fixtures/HubScene.h"

#include "engine/ads/RewardedVideo.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"
#include "game/ads/AdController.h"

#include <gtest/gtest.h>

namespace {

using engine::AdsMode;
using engine::RewardedVideo;
using game::AdController;
using game::testing::HubScene;

// The hub scene with the shared video answering as the mode says and an advert controller,
// past its first frame (the load is under way).
struct AdScene : HubScene {
    RewardedVideo& video = RewardedVideo::Shared(scene);
    AdController* ads = nullptr;

    explicit AdScene(AdsMode mode, bool blockAds = false) {
        engine::AdsSettings settings;
        settings.mode = mode;
        video.Configure(settings);
        ads = &AddController("Ads", blockAds);
        RunFrame();
    }
    AdController& AddController(const std::string& name, bool blockAds) {
        engine::SceneObject& object = scene.CreateObject(name);
        object.SetActive(false);
        auto& controller = object.AddComponent<AdController>();
        controller.rewardAndroid = "android-unit";
        controller.rewardIOS = "ios-unit";
        controller.blockAds = blockAds;
        object.SetActive(true);
        return controller;
    }
    int Adverts(const std::string& what) const {
        int n = 0;
        for (const auto& e : Events("advert"))
            n += e["do"] == what;
        return n;
    }
    // A loss, then the video control tapped with a video loaded.
    void WatchFromTheContinueBox() {
        RunFor(1);
        hub->ShowGameLose();
        ASSERT_TRUE(ads->HaveRewardVideo());
        ASSERT_TRUE(ui.Click("SetSaveMe"));
        ASSERT_TRUE(video.showing());
    }
};

TEST(AdController, ASecondControllerDestroysItselfAndTheFirstKeepsServing) {
    AdScene s(AdsMode::Ok);
    AdController& second = s.AddController("Ads2", false);
    (void)second;
    EXPECT_EQ(s.scene.Find("Ads2"), nullptr);
    EXPECT_EQ(AdController::instance, s.ads);
    EXPECT_EQ(s.ads->rewardVideoAdId(), "android-unit");
    s.RunFor(1);
    EXPECT_TRUE(s.ads->HaveRewardVideo());
    EXPECT_EQ(s.video.adUnitId(), "android-unit");
}

// A game made while another one's scene is still there (a test, the window then a headless
// run) gets its own controller, which loads its own videos.
TEST(AdController, AControllerOfAnotherSceneTakesOver) {
    AdScene first(AdsMode::Ok);
    AdScene second(AdsMode::Ok);
    EXPECT_NE(second.scene.Find("Ads"), nullptr);
    EXPECT_EQ(AdController::instance, second.ads);
    EXPECT_EQ(second.Adverts("load"), 1);
    EXPECT_NE(first.scene.Find("Ads"), nullptr) << "the first scene keeps its own";
}

TEST(AdController, AVideoClosedBeforeItsEndGrantsNoContinue) {
    AdScene s(AdsMode::Ok);
    s.WatchFromTheContinueBox();
    EXPECT_TRUE(s.hub->showingAd);
    EXPECT_EQ(s.scene.time.timeScale(), 0);
    s.ui.Click("KeySaveMe");
    EXPECT_EQ(s.hub->myKey, 5) << "the box ignores its controls during the video";
    s.RunFor(2);

    ASSERT_TRUE(s.ui.Click("CloseAdvert"));
    EXPECT_FALSE(s.hub->showingAd);
    EXPECT_EQ(s.scene.time.timeScale(), 1);
    s.RunFor(3);
    EXPECT_EQ(s.CountOps("RewardSaveMe"), 0);
    EXPECT_TRUE(s.Shown(s.boxSaveMe)) << "the continue box stays open";
    EXPECT_EQ(s.Adverts("load"), 2) << "the next video is asked for";
    EXPECT_TRUE(s.ui.Click("KeySaveMe"));
    EXPECT_EQ(s.hub->myKey, 4) << "its controls work again";
}

TEST(AdController, AWatchedVideoContinuesOnceOneSecondAfterTheReward) {
    AdScene s(AdsMode::Ok);
    s.WatchFromTheContinueBox();
    s.RunFor(5.0 + 1.0 / 60); // the video's five real seconds: reward, then close
    ASSERT_EQ(s.Adverts("rewarded"), 1);
    EXPECT_EQ(s.scene.time.timeScale(), 1);
    EXPECT_FALSE(s.hub->showingAd);
    EXPECT_EQ(s.CountOps("RewardSaveMe"), 0);
    s.RunFor(0.9);
    EXPECT_EQ(s.CountOps("RewardSaveMe"), 0);
    s.RunFor(0.15);
    EXPECT_EQ(s.CountOps("RewardSaveMe"), 1);
    EXPECT_EQ(s.StateOf(s.boxSaveMe), "Hide");
    s.RunFor(3);
    EXPECT_EQ(s.CountOps("RewardSaveMe"), 1);
}

TEST(AdController, ASecondRewardWithinTheSecondMovesTheContinue) {
    AdScene s(AdsMode::Ok);
    s.RunFor(1);
    s.hub->ShowGameLose();
    const engine::AdReward reward{"coins", 1};
    s.ads->onRewardedVideoEvent(&s.video, reward);
    s.RunFor(0.5);
    s.ads->onRewardedVideoEvent(&s.video, reward);
    s.RunFor(0.9);
    EXPECT_EQ(s.CountOps("RewardSaveMe"), 0);
    s.RunFor(0.15);
    EXPECT_EQ(s.CountOps("RewardSaveMe"), 1);
    s.RunFor(2);
    EXPECT_EQ(s.CountOps("RewardSaveMe"), 1);
}

TEST(AdController, BlockedAdvertsLoadShowAndHearNothing) {
    AdScene s(AdsMode::Ok, true);
    s.RunFor(2);
    EXPECT_EQ(s.Adverts("load"), 0);
    EXPECT_FALSE(s.ads->HaveRewardVideo());
    EXPECT_FALSE(s.video.OnAdRewarded.attached(s.ads));
    EXPECT_FALSE(s.video.OnAdClosed.attached(s.ads));
    EXPECT_FALSE(s.video.OnAdFailedToLoad.attached(s.ads));
    s.hub->ShowGameLose();
    EXPECT_TRUE(s.ui.Click("SetSaveMe"));
    EXPECT_FALSE(s.video.showing());
    EXPECT_FALSE(s.hub->showingAd);
    EXPECT_EQ(s.scene.time.timeScale(), 1);
}

TEST(AdController, WithNoVideoLoadedTheBoxKeepsItsThreeControls) {
    AdScene s(AdsMode::Off);
    s.RunFor(2);
    s.hub->ShowGameLose();
    EXPECT_TRUE(s.ui.Click("SetSaveMe"));
    EXPECT_FALSE(s.hub->showingAd);
    EXPECT_EQ(s.scene.time.timeScale(), 1);
    EXPECT_TRUE(s.ui.Click("KeySaveMe"));
    EXPECT_EQ(s.StateOf(s.boxSaveMe), "Hide");
}

TEST(AdController, AFailedLoadIsRetriedEverLessOftenAndLeavesThePauseAlone) {
    AdScene s(AdsMode::Fail);
    // The load at the first frame fails 0.5 s later; then retries after 5, 10, 20 s...
    s.RunFor(1);
    EXPECT_EQ(s.Adverts("failed"), 1);
    s.scene.time.SetTimeScale(0); // the pause box is up
    s.RunFor(4.6);
    EXPECT_EQ(s.Adverts("load"), 2);
    EXPECT_EQ(s.scene.time.timeScale(), 0) << "a failure with no video on screen";
    s.scene.time.SetTimeScale(1);
    s.RunFor(11); // the second failure came at about 6 s: the third load 10 s later
    EXPECT_EQ(s.Adverts("load"), 3);
    s.RunFor(19.4); // the third failure at about 16.5 s: the fourth load 20 s later
    EXPECT_EQ(s.Adverts("load"), 3);
    s.RunFor(0.6);
    EXPECT_EQ(s.Adverts("load"), 4);
    s.RunFor(200);
    EXPECT_FLOAT_EQ(s.ads->retryDelay(), AdController::kLastRetrySeconds);

    // The provider comes back: the next retry loads, and a video can be shown.
    engine::AdsSettings ok;
    s.video.Configure(ok);
    s.RunFor(AdController::kLastRetrySeconds + 1);
    EXPECT_TRUE(s.ads->HaveRewardVideo());
}

} // namespace
