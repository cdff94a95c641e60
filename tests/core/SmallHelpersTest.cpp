/*
 * Checks integer division, the upgrade formulas, the random angle and the state machine. Fixed
 * results cover the arithmetic, while the state machine is judged by the order of its calls: Probe
 * states append to a log owned by the test, which is then compared whole. The random angle has no
 * fixed answer, so its test draws many times and checks the range.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/DivisionResult.h"
#include "core/Extentions.h"
#include "core/StateManager.h"

namespace {

TEST(DivisionResult, TruncatesAndKeepsTheDividendSign) {
    // A zero divisor gives quotient 0 and the dividend as remainder, and the lowest int over -1
    // gives itself; plain C++ leaves both undefined. For -7 / 2 the quotient is cut to -3, so the
    // remainder is -7 + 6 = -1.
    struct Case {
        int a, b, q, r;
    } cases[] = {
        {7, 0, 0, 7}, {-7, 2, -3, -1},
        {7, 2, 3, 1}, {7, -2, -3, 1},
        {0, 5, 0, 0}, {std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::min(), 0},
    };
    for (const Case& c : cases) {
        const DivisionResult d = DivisionResult::Divide(c.a, c.b);
        EXPECT_EQ(d.Quotient, c.q) << c.a << "/" << c.b;
        EXPECT_EQ(d.Remainder, c.r) << c.a << "/" << c.b;
    }
}

TEST(UpgradeFormulas, LinearAndCompoundedPercent) {
    // Percent compounds: 100 * 1.1 * 1.1 = 121. Linear adds 10 twice to reach 120, which the true
    // flag holds to the range 0 to 110.
    EXPECT_FLOAT_EQ(Extentions::CalculatePercent(100, 10, 2, false, 0, 0), 121.f);
    EXPECT_FLOAT_EQ(Extentions::CalculateLinear(100, 10, 2, true, 0, 110), 110.f);
    EXPECT_FLOAT_EQ(Extentions::CalculateLinear(100, 10, 2, false, 0, 110), 120.f);
    EXPECT_FLOAT_EQ(Extentions::CalculateLinear(100, -60, 2, true, 0, 110), 0.f);
    EXPECT_FLOAT_EQ(Extentions::CalculatePercent(100, 10, 0, false, 0, 0), 100.f);
}

struct Probe : IState {
    std::vector<std::string>* log;
    std::string name;
    Probe(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void Enter() override { log->push_back(name + ".Enter"); }
    void Execute() override { log->push_back(name + ".Execute"); }
    void Exit() override { log->push_back(name + ".Exit"); }
};

TEST(StateManager, RunsOneStateAndReentersOnSameState) {
    std::vector<std::string> log;
    Probe a(&log, "A"), b(&log, "B");
    StateManager runner;
    runner.Tick();
    EXPECT_TRUE(log.empty());
    runner.SetState(&a);
    runner.Tick();
    runner.SetState(&a);
    runner.SetState(&b);
    runner.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"A.Enter", "A.Execute", "A.Exit", "A.Enter", "A.Exit", "B.Enter",
                                             "B.Execute"}));
}

// A state that switches from inside Execute: the switch happens at once.
struct Switcher : IState {
    StateManager* runner;
    IState* next;
    int executed = 0;
    void Enter() override {}
    void Execute() override {
        ++executed;
        runner->SetState(next);
    }
    void Exit() override {}
};

TEST(StateManager, SwitchInsideExecuteTakesEffectImmediately) {
    std::vector<std::string> log;
    StateManager runner;
    Probe b(&log, "B");
    Switcher s;
    s.runner = &runner;
    s.next = &b;
    runner.SetState(&s);
    runner.Tick();
    EXPECT_EQ(runner.currentState, &b);
    // The first tick entered B without executing it, so the log holds a single B.Execute, from
    // this second tick.
    runner.Tick();
    EXPECT_EQ(s.executed, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"B.Enter", "B.Execute"}));
}

}  // namespace

namespace {

TEST(RandomAngle, WholeDegreesAndSymmetricRange) {
    bool sawZero = false, saw359 = false;
    // If the 360 values are equally likely, 20000 draws miss a given one with a chance of about
    // e^-55, so the end checks do not fail by luck.
    for (int i = 0; i < 20000; ++i) {
        const int a = Extentions::GetRandomAngle();
        ASSERT_GE(a, 0);
        ASSERT_LE(a, 359);
        sawZero |= a == 0;
        saw359 |= a == 359;
        const float f = Extentions::GetRandomAngle(30.f);
        ASSERT_GE(f, -30.f);
        ASSERT_LE(f, 30.f);
    }
    EXPECT_TRUE(sawZero && saw359);
}

}  // namespace
