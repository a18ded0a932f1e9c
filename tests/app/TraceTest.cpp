/*
 * Checks how a trace turns events into JSON lines and hands them on. Trace::Line is tested alone
 * for its stamps and clashing names; the Trace tests then send a scene's events and Record calls
 * to a string stream or a watcher and look at what arrives. Scene and stream are declared ahead of
 * the Trace that uses them, so they outlive it.
 */
#include "app/Trace.h"

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using app::Trace;
using nlohmann::json;

std::vector<json> Lines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    return lines;
}

TEST(TraceLine, StampsTimeFrameAndEventBeforeTheFields) {
    // The text itself is compared, so order counts: 1/60 s is rounded to 0.017, and value, though
    // given first, comes after key.
    const auto line = Trace::Line(1.0 / 60, 1, "save", {{"value", 4}, {"key", "MyKey"}});
    EXPECT_EQ(line.dump(), R"({"t":0.017,"frame":1,"ev":"save","key":"MyKey","value":4})");
}

TEST(TraceLine, KeepsFieldsThatShareTheStampsNames) {
    // A field whose name a stamp already took is kept under that name with an underscore added.
    const auto line = Trace::Line(2, 120, "op", {{"ev", "x"}, {"t", 1}, {"frame", 2}});
    EXPECT_EQ(line["ev"], "op");
    EXPECT_EQ(line["t"], 2.0);
    EXPECT_EQ(line["frame"], 120);
    EXPECT_EQ(line["ev_"], "x");
    EXPECT_EQ(line["t_"], 1);
    EXPECT_EQ(line["frame_"], 2);
}

TEST(TraceLine, KeepsAFieldThatIsNoObject) {
    // A bare value is stored under "value", while null adds no such field.
    EXPECT_EQ(Trace::Line(0, 0, "log", "hello")["value"], "hello");
    EXPECT_FALSE(Trace::Line(0, 0, "log", nullptr).contains("value"));
}

TEST(Trace, WritesTheScenesEventsWithTheFrameTheyHappenedIn) {
    engine::Scene scene;
    engine::HeadlessPlatform platform(scene);
    std::ostringstream out;
    {
        // The inner scope ends the trace, so the later event must leave no line and no listener
        // behind.
        Trace trace(scene, &out);
        platform.RunFrames(3);
        scene.events.Emit("shown", {{"object", "boxGameWin"}});
        trace.Record("dump", {{"levelNow", 2}});
    }
    scene.events.Emit("shown", {{"object", "afterTheTrace"}});
    const auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2u) << out.str();
    // Three frames of 1/60 s make 0.05.
    EXPECT_EQ(lines[0],
              (json{{"t", 0.05}, {"frame", 3}, {"ev", "shown"}, {"object", "boxGameWin"}}));
    EXPECT_EQ(lines[1]["ev"], "dump");
    EXPECT_EQ(lines[1]["levelNow"], 2);
    EXPECT_FALSE(scene.events.listening());
}

TEST(Trace, WatchersSeeEveryEventWithoutAStream) {
    engine::Scene scene;
    Trace trace(scene, nullptr);
    std::vector<std::string> seen;
    const int id =
        trace.Watch([&](const std::string& event, const json&) { seen.push_back(event); });
    scene.events.Emit("level");
    trace.Record("dump");
    trace.Unwatch(id);
    scene.events.Emit("hidden");
    EXPECT_EQ(seen, (std::vector<std::string>{"level", "dump"}));
    EXPECT_TRUE(trace.good());
}

TEST(Trace, ReportsAStreamThatFailed) {
    engine::Scene scene;
    std::ostringstream out;
    Trace trace(scene, &out);
    out.setstate(std::ios::badbit);
    trace.Record("dump");
    EXPECT_FALSE(trace.good());
}

} // namespace
