/*
 * Checks the player's balance: how it is written as text, which analytics events a change sends,
 * which values are refused and how an on-screen counter follows it. The balance is reached through
 * static calls on Money, so the fixture subscribes to its change event for the length of one test
 * and counts the calls. Events land in the recording sink inherited from CoreTest, where the tests
 * read them back in the order they were sent.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CoreTest.h"
#include "core/Money.h"
#include "core/MoneyBarText.h"
#include "core/SDKEventManager.h"
#include "core/TarvikManager.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/ui/UiFactory.h"

namespace {

using vantro::MoneyKit::Money;

class Wallet : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The callback captures this fixture, so TearDown has to remove it by its token; left in
        // place, it would be called on a destroyed object.
        changes = Money::OnChanged.Add([this] { ++changed; });
    }
    void TearDown() override {
        Money::OnChanged.Remove(changes);
        CoreTest::TearDown();
    }
    engine::RecordingAnalyticsSink& sink = analytics;
    engine::EventToken changes;
    int changed = 0;
};

TEST_F(Wallet, MoneyTextsWithTheShippedSettings) {
    // Digits are cut, not rounded: 999999 reads 999.9K$ and never 1000.0K$. Values below a million
    // keep one decimal, millions and billions keep two, so 1234567 reads 1.23M$.
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {999.99f, "999.9$"},
        {5.f, "5.0$"},
        {0.f, "0.0$"},
        {1234.5f, "1.2K$"},
        {999999.f, "999.9K$"},
        {1000.f, "1.0K$"},
        {1000.5f, "1.0K$"},
        {999.5f, "999.5$"},
        {1234567.f, "1.23M$"},
        {1000000.f, "1.00M$"},
        {999999936.f, "999.99M$"},  // the largest float below one billion
        {5000000000.f, "5.00B$"},
        {1e9f, "1.00B$"},
        {2147483648.f, "2.14B$"},  // counts as ten digits at the int32 limit
        {2147483647.f, "2.14B$"},
        {1e12f, "1000.00B$"},  // no band above billions
        {-1234.f, "-1.3$"},    // floor goes towards minus infinity
        {-5.f, "-5.0$"},
        {-2147483648.f, "-2.2$"},  // eleven characters with the sign: three groups
    };
    for (const Case& c : cases) EXPECT_EQ(Money::ConvertToMoneyFormat(c.value), c.text) << c.value;
}

TEST_F(Wallet, WholeNumbersWithoutAbbreviations) {
    // The settings instance is shared, so the flag is switched back before the test ends. The
    // balance does not change in between, which shows that the text is made from the settings in
    // force when it is asked for. Without abbreviations 1234.5 rounds up to 1235.
    vantro::MoneyKit::MoneySettings::GetInstance()->abbreviations = false;
    Money::SetMoney(1234.5f, "t");
    EXPECT_EQ(Money::GetMoneyString(), "1235$");
    vantro::MoneyKit::MoneySettings::GetInstance()->abbreviations = true;
    EXPECT_EQ(Money::GetMoneyString(), "1.2K$");
}

TEST_F(Wallet, TransactionsCarryTruncatedAmountsAndTheSource) {
    data().levelTextValue = 6;
    Money::SetMoney(12.9f, "start");
    Money::SetMoney(2.9f, "meteor_income");
    Money::IncreaseMoney(1000.f, "test_money_increase");
    Money::DecreaseMoney(0.4f, "FUEL_Incremental");
    Money::SetMoney(-7.5f, "mining_area_upgrade_money");
    ASSERT_EQ(sink.events.size(), 5u);
    const engine::AnalyticsEvent& e = sink.events[1];
    EXPECT_EQ(e.kind, engine::AnalyticsKind::Transaction);
    EXPECT_EQ(e.type, "Money");
    EXPECT_EQ(e.level, 6);
    // The amount is the balance before the change, 12.9 cut to 12, and not the difference of 10;
    // the final amount is 2.9 cut to 2. Taking 0.4 from 1002.9 still sends an event, although the
    // whole part stays 1002.
    EXPECT_EQ(e.amount, 12);
    EXPECT_EQ(e.finalAmount, 2);
    EXPECT_EQ(e.source, "meteor_income");
    EXPECT_EQ(sink.events[2].finalAmount, 1002);
    EXPECT_EQ(sink.events[3].source, "FUEL_Incremental");
    EXPECT_EQ(sink.events[4].finalAmount, -7);  // toward zero
    EXPECT_EQ(Money::GetMoney(), -7.5f);
    EXPECT_EQ(changed, 5);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));  // money changes are not saved by themselves
}

TEST_F(Wallet, SameValueSendsNothingButStillRaises) {
    Money::SetMoney(50.f, "a");
    sink.Clear();
    changed = 0;
    Money::SetMoney(50.f, "again");
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(changed, 1);
}

TEST_F(Wallet, NonFiniteBalancesAreRefused) {
    Money::SetMoney(300.f, "a");
    sink.Clear();
    Money::SetMoney(std::numeric_limits<float>::quiet_NaN(), "bad");
    Money::IncreaseMoney(std::numeric_limits<float>::infinity(), "bad");
    Money::SetMoney(std::numeric_limits<float>::max(), "huge");
    // The largest float is finite and accepted, but adding it to itself gives infinity. That makes
    // three refusals, with NaN and the plain infinity, each logging an error and leaving the
    // balance alone. The one event sent holds its amount at the int64 maximum, since a float near
    // 3.4e38 does not fit.
    Money::IncreaseMoney(std::numeric_limits<float>::max(), "overflow");
    EXPECT_EQ(Money::GetMoney(), std::numeric_limits<float>::max());
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].finalAmount, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(Wallet, CounterFollowsTheWalletWhileEnabled) {
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("HUD");
    engine::Text* text = engine::UiFactory::CreateText("Money", canvas->transform(), "", 40.f);
    auto* bar = text->gameObject()->AddComponent<vantro::MoneyKit::MoneyBarText>();
    EXPECT_EQ(text->text, "0.0$");
    Money::SetMoney(1000.5f, "a");
    EXPECT_EQ(text->text, "1.0K$");
    Money::DecreaseMoney(1.f, "b");
    EXPECT_EQ(text->text, "999.5$");
    // A disabled counter misses the change to 5 and keeps its old text; enabling it must refresh
    // the text at once, without waiting for another change.
    bar->SetEnabled(false);
    Money::SetMoney(5.f, "c");
    EXPECT_EQ(text->text, "999.5$");
    bar->SetEnabled(true);
    EXPECT_EQ(text->text, "5.0$");
}

TEST_F(Wallet, LevelEventsCarryThePlayerFacingLevel) {
    data().levelTextValue = 4;
    SDKEventManager::SendStartGame();
    SDKEventManager::SendWinGame();
    SDKEventManager::SendFailGame();
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[0].kind, engine::AnalyticsKind::LevelStarted);
    EXPECT_EQ(sink.events[1].kind, engine::AnalyticsKind::LevelCompleted);
    EXPECT_EQ(sink.events[2].kind, engine::AnalyticsKind::LevelFailed);
    for (const auto& e : sink.events) EXPECT_EQ(e.level, 4);
}

}  // namespace
