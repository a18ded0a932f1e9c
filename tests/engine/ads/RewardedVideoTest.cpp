/*
 * Tests the rewarded video by running a scene frame by frame in simulated time and comparing the
 * events it raises with an ordered list. VideoScene configures the shared video in one mode and
 * attaches handlers that append to heard; a test then calls LoadAd, runs past the provider's wait
 * and calls Show. The reward and the close at the video's end arrive while frames run, whereas the
 * close button acts at once. The last two tests need no scene: they check AdEvent and ParseAdsMode
 * alone.
 */
#include "engine/ads/RewardedVideo.h"

#include "engine/ads/VideoOverlay.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::AdReward;
using engine::AdsMode;
using engine::AdsSettings;
using engine::RewardedVideo;

constexpr double kFrame = 1.0 / 60;

// A scene with the shared video and a record of every event it raised, in order.
struct VideoScene {
    // Declared before video, which is initialised from it; swapping the two would hand Shared a
    // scene not yet constructed.
    engine::Scene scene;
    RewardedVideo& video = RewardedVideo::Shared(scene);
    std::vector<std::string> heard;

    explicit VideoScene(AdsMode mode) {
        AdsSettings settings;
        settings.mode = mode;
        settings.rewardType = "keys";
        settings.rewardAmount = 2;
        video.Configure(settings);
        video.OnAdRewarded.Attach(this, [this](const AdReward& r) {
            heard.push_back("rewarded " + r.type + " " + std::to_string(int(r.amount)));
        });
        video.OnAdClosed.Attach(this, [this] { heard.push_back("closed"); });
        video.OnAdFailedToLoad.Attach(this, [this] { heard.push_back("failed"); });
    }
    void Run(double seconds) {
        // Rounds to the nearest whole frame, so a quotient a hair under 6 for 0.1 s still gives 6
        // frames, where truncation would give 5.
        for (int i = 0, n = int(seconds / kFrame + 0.5); i < n; ++i)
            scene.RunFrame(kFrame);
    }
    engine::SceneObject* Overlay() const { return scene.Find("AdvertOverlay"); }
    // Works only once Show has put an overlay in the scene, so a test asserts Overlay() before
    // calling this.
    std::string Countdown() const {
        return Overlay()->FindPath("Countdown")->GetComponent<engine::Text>()->text;
    }
};

TEST(RewardedVideo, AnswersALoadAfterTheProvidersWait) {
    struct Case {
        AdsMode mode;
        double seconds; // when the answer comes
        bool loads;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {AdsMode::Ok, 0.5, true, {}},
        {AdsMode::Slow, 8.0, true, {}},
        {AdsMode::Fail, 0.5, false, {"failed"}},
    };
    for (const Case& c : cases) {
        VideoScene s(c.mode);
        s.video.LoadAd({}, "unit-1");
        // Brackets the answer: for 0.5 s it runs 24 frames (0.4 s) and expects silence, then 12
        // more (0.6 s) and expects the result.
        s.Run(c.seconds - 0.1);
        EXPECT_FALSE(s.video.IsLoaded());
        EXPECT_TRUE(s.heard.empty());
        s.Run(0.2);
        EXPECT_EQ(s.video.IsLoaded(), c.loads);
        EXPECT_EQ(s.heard, c.heard);
        EXPECT_EQ(s.video.adUnitId(), "unit-1");
    }
}

TEST(RewardedVideo, WithoutAProviderNothingEverAnswers) {
    VideoScene s(AdsMode::Off);
    s.video.LoadAd({}, "unit-1");
    s.Run(90);
    EXPECT_FALSE(s.video.IsLoaded());
    EXPECT_TRUE(s.heard.empty());
    s.video.Show();
    EXPECT_FALSE(s.video.showing());
    EXPECT_EQ(s.Overlay(), nullptr);
}

TEST(RewardedVideo, AVideoWatchedToItsEndRewardsThenClosesOnRealTime) {
    VideoScene s(AdsMode::Ok);
    s.video.LoadAd({}, "unit-1");
    s.Run(1);
    // The game stops its clock for the video: the video goes on regardless.
    s.scene.time.SetTimeScale(0);
    s.video.Show();
    ASSERT_TRUE(s.video.showing());
    EXPECT_FALSE(s.video.IsLoaded()) << "a shown video is used up";
    ASSERT_NE(s.Overlay(), nullptr);
    EXPECT_TRUE(s.Overlay()->IsActive());
    EXPECT_EQ(s.Countdown(), "5");
    // With 2.5 s of the 5 left the text reads 3, so the countdown rounds up. The next 2.6 s bring
    // the total to 5.1 s, just past the end.
    s.Run(2.5);
    EXPECT_EQ(s.Countdown(), "3");
    EXPECT_TRUE(s.heard.empty());
    s.Run(2.6);
    EXPECT_EQ(s.heard, (std::vector<std::string>{"rewarded keys 2", "closed"}));
    EXPECT_FALSE(s.video.showing());
    EXPECT_FALSE(s.Overlay()->IsActive());
}

TEST(RewardedVideo, TheCloseControlEndsTheVideoWithoutTheReward) {
    VideoScene s(AdsMode::Ok);
    s.video.LoadAd({}, "unit-1");
    s.Run(1);
    s.video.Show();
    s.Run(1);
    auto* close = s.Overlay()->FindPath("Close")->GetComponent<engine::Button>();
    ASSERT_NE(close, nullptr);
    // The close is reported inside Tap: no frame runs before the check.
    EXPECT_TRUE(close->Tap());
    EXPECT_EQ(s.heard, std::vector<std::string>{"closed"});
    EXPECT_FALSE(s.Overlay()->IsActive());
    s.Run(10);
    EXPECT_EQ(s.heard, std::vector<std::string>{"closed"}) << "nothing follows a closed video";
}

TEST(RewardedVideo, ShowWithoutALoadedVideoDoesNothing) {
    VideoScene s(AdsMode::Ok);
    s.video.Show();
    s.video.LoadAd({}, "unit-1");
    // Neither early call is remembered: the load finishes at 0.5 s, yet nothing is shown during
    // the 10 s run.
    s.video.Show(); // still loading
    s.Run(10);
    EXPECT_FALSE(s.video.showing());
    EXPECT_TRUE(s.heard.empty());
}

TEST(RewardedVideo, AHandlerAttachedAgainRunsOnce) {
    engine::AdEvent<> event;
    int calls = 0;
    // Only its address matters: it is the key that makes the second Attach count as the same
    // handler.
    const int owner = 0;
    event.Attach(&owner, [&] { ++calls; });
    event.Attach(&owner, [&] { ++calls; });
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(event.attached(&owner));
    event.Detach(&owner);
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.attached(&owner));
}

TEST(RewardedVideo, ModesAreReadFromTheirWords) {
    const std::pair<const char*, AdsMode> words[] = {{"off", AdsMode::Off},
                                                     {"ok", AdsMode::Ok},
                                                     {"fail", AdsMode::Fail},
                                                     {"slow", AdsMode::Slow}};
    for (const auto& [word, mode] : words) {
        AdsMode parsed = AdsMode::Off;
        EXPECT_TRUE(engine::ParseAdsMode(word, parsed)) << word;
        EXPECT_EQ(parsed, mode) << word;
    }
    // Starts at Slow rather than Off, so that a parser which wrote Off on failure would be caught.
    AdsMode untouched = AdsMode::Slow;
    for (const char* bad : {"", "OK", "on", "fail "})
        EXPECT_FALSE(engine::ParseAdsMode(bad, untouched)) << bad;
    EXPECT_EQ(untouched, AdsMode::Slow);
}

} // namespace
