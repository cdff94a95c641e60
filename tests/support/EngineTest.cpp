/*
 * Points the engine's assertion, log, clock, storage, analytics and haptics hooks at members of
 * the fixture, builds a runtime on top of them and undoes it all after the test. Stepping moves
 * the fake clock and the runtime together, one frame at a time.
 */
#include "support/EngineTest.h"

#include "platform/log/Assert.h"
#include "platform/log/Log.h"
#include "platform/storage/Storage.h"

namespace engine::test {

void EngineTest::SetUp() {
    SetAssertHandler([this](std::string_view expr, std::string_view msg, const char* file, int line) {
        asserts.emplace_back(msg);
        if (!expectAsserts)
            ADD_FAILURE_AT(file, line) << "engine assertion failed: " << msg << " (" << expr << ")";
    });
    Log::SetEchoToStderr(false);
    Log::SetSink([this](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    Clock::Install(&clock);
    Storage::SetDataDirOverride(dataDir.path());
    AnalyticsSink::Install(&analytics);
    HapticsBackend::Install(&haptics);
    runtime_ = std::make_unique<Runtime>();
}

void EngineTest::TearDown() {
    // Destroyed while the hooks are still installed, so what its shutdown logs or asserts is still
    // recorded.
    runtime_.reset();
    Log::SetSink(nullptr);
    Log::SetEchoToStderr(true);
    SetAssertHandler(nullptr);
    Clock::Install(nullptr);
    Storage::SetDataDirOverride({});
    AnalyticsSink::Install(nullptr);
    HapticsBackend::Install(nullptr);
}

void EngineTest::StepSeconds(double seconds) {
    // Rounds to the nearest frame: 0.25 s at 1/60 s is 15 frames even if the division yields
    // 14.999, and zero seconds still steps one.
    int frames = static_cast<int>(seconds / dt + 0.5);
    StepFrames(frames < 1 ? 1 : frames);
}

void EngineTest::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        clock.Advance(dt);
        runtime_->Step(dt);
    }
}

}  // namespace engine::test
