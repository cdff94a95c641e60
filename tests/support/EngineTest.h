#pragma once
// The headless fixture: a fresh runtime with fixed dt (1/60 s), fixed step
// 1/50 s, a seeded random source and engine assertions that fail the test.
// Also: a FakeClock as Clock::Current(), a temporary data directory, and
// recording analytics and haptics sinks installed as the current ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Runtime.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/services/RecordingHaptics.h"
#include "platform/time/FakeClock.h"
#include "support/TempDir.h"

namespace engine::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Runtime& runtime() { return *runtime_; }
    // Steps whole frames of dt until at least `seconds` of frame time has passed.
    void StepSeconds(double seconds);
    void StepFrames(int frames);

    float dt = 1.f / 60.f;
    // Installed as Clock::Current() for the test; each stepped frame advances it by dt.
    FakeClock clock;
    // The test's own data directory (Storage::DataDir()), removed afterwards.
    TempDir dataDir{"om-data"};
    // What the code under test sent to AnalyticsSink::Current() and HapticsBackend::Current().
    RecordingAnalyticsSink analytics;
    RecordingHaptics haptics;
    std::unique_ptr<Runtime> runtime_;
    std::vector<std::string> errors;    // error lines logged during the test
    std::vector<std::string> warnings;  // warning lines logged during the test
    // Engine assertions fail the test unless a test that provokes one on
    // purpose sets expectAsserts; they are collected here either way.
    bool expectAsserts = false;
    std::vector<std::string> asserts;
};

}  // namespace engine::test
