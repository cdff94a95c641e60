// UI layout and draw-list building for a HUD of 200 elements: the per-frame
// cost when nothing changes, when counters and gauges change every frame, and
// of a hit test; and the heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/Screen.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/IconSprites.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "support/AllocCounter.h"

namespace {

using namespace engine;

// Length in seconds of the one step that Frame and Build hand to the engine, so runs do not depend
// on the wall clock.
constexpr float kDt = 1.f / 60.f;
// 20 cards of ten elements give the 200 in the benchmark names; the constructor lays them out four
// to a row, so in five rows.
constexpr int kCards = 20;  // ten elements each

// The screen under test together with the runtime that steps it. values, gauges and bars run in
// parallel: index i in each belongs to card i, and Change relies on their equal length.
struct Hud {
    Runtime runtime;
    Canvas* canvas = nullptr;
    std::vector<Text*> values;
    std::vector<Image*> gauges;
    std::vector<Image*> bars;
    // Texts made once in the constructor, so Change assigns a ready string and number formatting
    // stays out of the measured time and allocation counts.
    std::array<std::string, 16> numbers;
    int elements = 0;
    long frame = 0;

    Hud() {
        Screen::Set(1080, 1920);
        canvas = UiFactory::CreateCanvas("Hud");
        for (int i = 0; i < kCards; ++i) {
            // Columns fall at x = -390, -130, 130 and 390 and rows at y = 760 down to -680. With
            // cards of 240 x 340 that leaves a gap of 20 both ways, so cards do not overlap.
            const float x = -390.f + 260.f * static_cast<float>(i % 4);
            const float y = 760.f - 360.f * static_cast<float>(i / 4);
            Image* card =
                UiFactory::CreatePanel("Card", canvas->transform(), Color(0.12f, 0.16f, 0.28f, 0.9f));
            card->rectTransform()->Place(Vec2(0.5f), {240, 340}, {x, y});
            Transform* t = card->transform();
            Image* icon =
                UiFactory::CreateImage("Icon", t, IconSprites::Get(Icon::Star), Color(1, 0.8f, 0.2f, 1));
            icon->rectTransform()->Place({0.5f, 1}, {64, 64}, {-70, -50}, Vec2(0.5f));
            Text* title = UiFactory::CreateText("Title", t, "SPEED", 30.f);
            title->rectTransform()->Place({0.5f, 1}, {140, 40}, {30, -50}, Vec2(0.5f));
            Text* value = UiFactory::CreateText("Value", t, "12.5", 40.f, Color(0.6f, 1, 0.6f, 1));
            value->outlineWidth = 2.f;
            value->rectTransform()->Place({0.5f, 1}, {200, 50}, {0, -110}, Vec2(0.5f));
            Image* ring =
                UiFactory::CreateImage("Ring", t, ShapeSprites::Get(Shape::Ring), Color(1, 1, 1, 0.2f));
            ring->rectTransform()->Place(Vec2(0.5f), {90, 90}, {0, -20});
            Image* gauge = UiFactory::CreateImage("Gauge", t, ShapeSprites::Get(Shape::Ring),
                                                  Color(0.3f, 0.8f, 1, 1), ImageType::Filled);
            // Same place and size as the ring, so the partly filled gauge lies on its faint full
            // circle. Move both together.
            gauge->rectTransform()->Place(Vec2(0.5f), {90, 90}, {0, -20});
            gauge->fillAmount = 0.4f;
            Image* barBack = UiFactory::CreateImage("BarBack", t, nullptr, Color(0, 0, 0, 0.4f));
            barBack->rectTransform()->Place({0.5f, 0}, {200, 16}, {0, 100}, Vec2(0.5f));
            Image* bar =
                UiFactory::CreateImage("Bar", t, nullptr, Color(0.2f, 0.9f, 0.3f, 1), ImageType::Filled);
            bar->fillMethod = FillMethod::Horizontal;
            bar->fillOrigin = Image::kOriginLeft;
            bar->rectTransform()->Place({0.5f, 0}, {200, 16}, {0, 100}, Vec2(0.5f));
            Button* buy = UiFactory::CreateButton("Buy", t, "150", Color(0.2f, 0.7f, 0.3f, 1), 34.f);
            buy->rectTransform()->Place({0.5f, 0}, {200, 70}, {0, 45}, Vec2(0.5f));
            values.push_back(value);
            gauges.push_back(gauge);
            bars.push_back(bar);
            // Counted by hand, and main prints the sum; adding or removing an element above means
            // changing this number too.
            elements += 10;  // card, icon, title, value, ring, gauge, bar back, bar, button, label
        }
        // Gives "100.5K", "137.5K" and so on up to "655.5K". All are six characters long, so the
        // amount of text stays the same from frame to frame.
        for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = std::to_string(100 + i * 37) + ".5K";
        // 120 frames exceed both cycles in Change, 16 texts and 100 fill steps, so each value has
        // been shown before anything is measured.
        for (int i = 0; i < 120; ++i) Frame(true);  // every glyph and size rasterised once
    }

    // Moves every card one step on. With frame at 121, card 0 gets numbers[121 % 16 = 9],
    // "433.5K", a gauge of 0.21 and a bar of 0.79. Adding i keeps neighbouring cards on different
    // values, and as the 16 texts differ, no call leaves a text as it was.
    void Change() {
        ++frame;
        for (size_t i = 0; i < values.size(); ++i) {
            values[i]->text = numbers[(static_cast<size_t>(frame) + i) % numbers.size()];
            gauges[i]->fillAmount = static_cast<float>((frame + static_cast<long>(i)) % 100) / 100.f;
            bars[i]->fillAmount = 1.f - gauges[i]->fillAmount;
        }
    }
    // Changes go in before the step, so the same frame already has to deal with them.
    void Frame(bool changing) {
        if (changing) Change();
        runtime.Step(kDt);
    }
    // Layout and draw-list building alone (the UI's late phase).
    void Build() {
        UiSystem& ui = runtime.GetOrAddSystem<UiSystem>();
        // Calls the two phases directly instead of through runtime.Step, which keeps the rest of a
        // frame out of the timing. The late update comes before the end of the frame.
        ui.OnLateUpdate(kDt);
        runtime.GetOrAddSystem<UiFrame>().OnEndOfFrame();
    }
};

// Benchmark functions receive only their State, so they reach the HUD through this pointer. It
// refers to a local of main and must be set before the benchmarks run.
Hud* g_hud = nullptr;
// Nanoseconds per iteration, stored by Capture and turned into microseconds in main.
double g_staticNs = 0.0, g_changingNs = 0.0;

void BM_Hud200_LayoutAndDraw_Static(benchmark::State& state) {
    for (auto _ : state) {
        g_hud->Build();
        benchmark::DoNotOptimize(g_hud->canvas->drawList().vertices.data());
    }
    // Read after the loop, so the counters add nothing to the measured time.
    state.counters["vertices"] = static_cast<double>(g_hud->canvas->drawList().vertices.size());
    state.counters["commands"] = static_cast<double>(g_hud->canvas->drawList().commands.size());
}
BENCHMARK(BM_Hud200_LayoutAndDraw_Static)->Unit(benchmark::kMicrosecond);

void BM_Hud200_LayoutAndDraw_CountersChanging(benchmark::State& state) {
    for (auto _ : state) {
        // Inside the timed loop, so the cost of assigning the new values counts too.
        g_hud->Change();
        g_hud->Build();
        benchmark::DoNotOptimize(g_hud->canvas->drawList().vertices.data());
    }
}
BENCHMARK(BM_Hud200_LayoutAndDraw_CountersChanging)->Unit(benchmark::kMicrosecond);

void BM_Hud200_LayoutAndHitTest(benchmark::State& state) {
    UiSystem& ui = g_hud->runtime.GetOrAddSystem<UiSystem>();
    UiHit hit;
    for (auto _ : state) {
        // Layout runs in every iteration, so the result is the cost of a layout plus a hit test,
        // not of the ray alone.
        ui.Layout();
        // (540, 960) is the middle of the 1080 x 1920 screen, so the point is offset by (130,
        // 300). Card 6 is placed at (130, 400) and is 340 high, which puts that offset within its
        // span of 230 to 570.
        benchmark::DoNotOptimize(ui.RaycastTop({540.f + 130.f, 960.f + 300.f}, hit));
    }
}
BENCHMARK(BM_Hud200_LayoutAndHitTest)->Unit(benchmark::kMicrosecond);

// Prints the usual console table and also keeps the two times that main compares with its goals.
class Capture : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            // Matched by the registered name: renaming a benchmark, or giving it arguments that
            // extend its name, needs the same change here.
            if (r.benchmark_name() == "BM_Hud200_LayoutAndDraw_Static")
                g_staticNs = r.GetAdjustedRealTime() * 1e3;
            if (r.benchmark_name() == "BM_Hud200_LayoutAndDraw_CountersChanging")
                g_changingNs = r.GetAdjustedRealTime() * 1e3;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Hud hud;
    g_hud = &hud;
    std::printf("HUD elements: %d\n", hud.elements);

    constexpr int kFrames = 600;
    // Counting starts after the constructor's warm-up frames and ends before the benchmark library
    // runs, so neither adds to the figures.
    bench::AllocScope still;
    for (int i = 0; i < kFrames; ++i) hud.Frame(false);
    // Read before the changing frames start. The division is in double, so even a single
    // allocation in 600 frames shows as about 0.0017 rather than 0.
    const double stillPerFrame = static_cast<double>(still.Count()) / kFrames;
    bench::AllocScope moving;
    for (int i = 0; i < kFrames; ++i) hud.Frame(true);
    const double movingPerFrame = static_cast<double>(moving.Count()) / kFrames;

    Capture reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bench::Goal("ui_hud200_layout_draw_us", g_staticNs / 1e3, "<= 150 us", " us");
    bench::Goal("ui_hud200_layout_draw_changing_us", g_changingNs / 1e3, "<= 250 us", " us");
    bench::Goal("ui_hud200_heap_allocations_per_still_frame", stillPerFrame, "0");
    bench::Goal("ui_hud200_heap_allocations_per_changing_frame", movingPerFrame, "0");
    bench::PrintGoals();
    return 0;
}
