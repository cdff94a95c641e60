// Game-core costs: writing and reading the full shipped progress record, and
// the number texts that counters refresh every frame (which must not touch the
// heap for results of up to 15 characters).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/Extentions.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Helpers.h"
#include "core/Money.h"
#include "core/SaveManager.h"
#include "platform/log/Log.h"
#include "support/AllocCounter.h"

namespace {

namespace fs = std::filesystem;

// The pointer is dereferenced without a check, so GameData() must not return null here.
GameData& Record() {
    return *vantro::GlobalData::GameData();
}

void BM_SaveData(benchmark::State& state) {
    GameData& g = Record();
    for (auto _ : state) benchmark::DoNotOptimize(SaveManager::SaveData(g));
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

void BM_LoadData(benchmark::State& state) {
    GameData& g = Record();
    // Saving first gives the load a complete file to read, even when a filter skips BM_SaveData.
    SaveManager::SaveData(g);
    for (auto _ : state) SaveManager::LoadData(g);
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond);

// The record's text alone, without the file system.
void BM_RecordToJson(benchmark::State& state) {
    GameData& g = Record();
    for (auto _ : state) benchmark::DoNotOptimize(g.ToJson());
}
BENCHMARK(BM_RecordToJson)->Unit(benchmark::kMicrosecond);

void BM_RecordFromText(benchmark::State& state) {
    // The text is built once before the loop, so only the reading is timed.
    const std::string text = Record().ToJson();
    // A local record takes the parsed values, which leaves the global one untouched for the other
    // benchmarks. It is reused, so from the second pass on the text is read into an already filled
    // record.
    GameData g;
    std::string why;
    for (auto _ : state) benchmark::DoNotOptimize(SaveManager::ReadFromText(text, g, "bench", why));
}
BENCHMARK(BM_RecordFromText)->Unit(benchmark::kMicrosecond);

// Values across every band of the money and count texts.
constexpr float kValues[] = {5.f, 999.99f, 1234.5f, 999999.f, 1234567.f, 5e9f, -1234.f, 42.f};
constexpr int kValueCount = static_cast<int>(sizeof kValues / sizeof kValues[0]);

// The mask 7 fits the eight entries of kValues: i = 9 picks index 1, 999.99. A shorter array would
// be read past its end and a longer one would have entries never used, so change the mask in each
// user along with the array. The reported time is an average over the bands.
void BM_ConvertToMoneyFormat(benchmark::State& state) {
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(vantro::MoneyKit::Money::ConvertToMoneyFormat(kValues[i++ & 7]));
}
// With no unit given, the library reports nanoseconds, which is what the goals in main expect for
// the text benchmarks.
BENCHMARK(BM_ConvertToMoneyFormat);

void BM_FormatNumber(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Extentions::FormatNumber(kValues[i++ & 7]));
}
BENCHMARK(BM_FormatNumber);

void BM_ToStringFastIntF1(benchmark::State& state) {
    int i = 0;
    // Runs through the integers 150 to 1173, so texts of different lengths are mixed.
    for (auto _ : state) benchmark::DoNotOptimize(Extentions::ToStringFast(150 + (i++ & 1023), "F1"));
}
BENCHMARK(BM_ToStringFastIntF1);

void BM_ToStringFastFloat(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Extentions::ToStringFast(kValues[i++ & 7]));
}
BENCHMARK(BM_ToStringFastFloat);

void BM_GetDesiredText(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Helpers::GetDesiredText(kValues[i++ & 7], 2, "+"));
}
BENCHMARK(BM_GetDesiredText);

// Heap allocations per call over every value, counted outside the timing loop.
template <typename F>
double AllocationsPerCall(F&& call) {
    call(0);  // settings and tables loaded
    // 8000 is a multiple of eight, so each entry of kValues is used exactly 1000 times.
    constexpr int kCalls = 8000;
    // Opened after the first call, so one-time loading isn't counted.
    bench::AllocScope scope;
    for (int i = 0; i < kCalls; ++i) call(i);
    // The result may be a fraction: if one value in eight allocates once, it is 0.125.
    return static_cast<double>(scope.Count()) / kCalls;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    // The process id keeps runs at the same time in separate directories. The directory and the
    // environment variable are both set up before the record is first touched.
    const fs::path dir = fs::temp_directory_path() / ("om-core-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("ORBIT_MINERS_DATA_DIR", dir.c_str(), 1);
    Record();  // the shipped defaults

    benchmark::Initialize(&argc, argv);
    struct Collect : benchmark::ConsoleReporter {
        // Times are kept in each benchmark's own unit, whatever the map's name says: microseconds
        // for the record benchmarks, nanoseconds for the text ones.
        std::map<std::string, double> us;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs) us[r.benchmark_name()] = r.GetAdjustedRealTime();
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    using vantro::MoneyKit::Money;
    const double moneyAllocs = AllocationsPerCall(
        [](int i) { benchmark::DoNotOptimize(Money::ConvertToMoneyFormat(kValues[i & 7])); });
    const double formatAllocs =
        AllocationsPerCall([](int i) { benchmark::DoNotOptimize(Extentions::FormatNumber(kValues[i & 7])); });
    // One call here makes four texts, so the figure is allocations per group of four.
    const double fastAllocs = AllocationsPerCall([](int i) {
        benchmark::DoNotOptimize(Extentions::ToStringFast(i, "F1"));
        benchmark::DoNotOptimize(Extentions::ToStringFast(kValues[i & 7]));
        benchmark::DoNotOptimize(Extentions::ToStringFast(kValues[i & 7], "F2"));
        benchmark::DoNotOptimize(Extentions::ToStringFast(LevelNames::SurvivorLevel_2));
    });
    // Fifteen characters is what a libstdc++ string holds without the heap, so a longer value or
    // suffix here could break the zero goal.
    const double desiredAllocs = AllocationsPerCall(
        [](int i) { benchmark::DoNotOptimize(Helpers::GetDesiredText(kValues[i & 7], 2, "+", "m")); });

    // Indexing the map adds a missing name with 0, so a benchmark left out by a filter shows up as
    // 0. The keys must match the function names exactly.
    bench::Goal("SaveData full record", reporter.us["BM_SaveData"], "< 2000 us (one atomic, synced write)",
                " us");
    bench::Goal("LoadData full record", reporter.us["BM_LoadData"], "< 500 us", " us");
    bench::Goal("record to JSON text", reporter.us["BM_RecordToJson"], "< 100 us", " us");
    bench::Goal("record from JSON text", reporter.us["BM_RecordFromText"], "< 200 us", " us");
    bench::Goal("ConvertToMoneyFormat per call", reporter.us["BM_ConvertToMoneyFormat"], "< 500 ns", " ns");
    bench::Goal("FormatNumber per call", reporter.us["BM_FormatNumber"], "< 500 ns", " ns");
    bench::Goal("ToStringFast(int, F1) per call", reporter.us["BM_ToStringFastIntF1"], "< 500 ns", " ns");
    bench::Goal("ToStringFast(float) per call", reporter.us["BM_ToStringFastFloat"], "< 500 ns", " ns");
    bench::Goal("GetDesiredText per call", reporter.us["BM_GetDesiredText"], "< 500 ns", " ns");
    bench::Goal("money text heap allocations per call", moneyAllocs, "0");
    bench::Goal("FormatNumber heap allocations per call", formatAllocs, "0");
    bench::Goal("ToStringFast heap allocations per call", fastAllocs, "0");
    bench::Goal("GetDesiredText (<= 15 chars) heap allocations per call", desiredAllocs, "0");
    bench::PrintGoals();
    // Removal comes last, once nothing will save or load again. This overload throws if it fails.
    fs::remove_all(dir);
    return 0;
}
