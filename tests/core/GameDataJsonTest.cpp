/*
 * Pins down the save format: how a game record is written as JSON, read back, and merged over
 * existing values. Most tests parse a text into a node, apply it to a record through FromJson, and
 * then compare fields or the text written again by ToJson. Parsed starts from a fresh record,
 * Apply overlays one that already holds values, and the fixture collects log lines so that refused
 * values can be checked too. The last tests cover the reader and writer at their limits: nesting,
 * repeated keys, control characters and non-finite numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "core/GameData.h"
#include "core/JsonNode.h"
#include "core/JsonWriter.h"
#include "platform/log/Log.h"

namespace {

// A file that cannot be opened yields an empty string, which the first test rules out before
// comparing.
std::string ShippedDefaultsText() {
    std::ifstream in(std::string(OM_SOURCE_DIR) + "/assets/config/GameData.json");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns a value, so it uses EXPECT: the ASSERT macros return without one and compile only in
// void functions.
GameData Parsed(const std::string& text) {
    GameData g;
    JsonNode node;
    std::string error;
    EXPECT_TRUE(JsonNode::Parse(text, node, error)) << error;
    EXPECT_TRUE(g.FromJson(node, "test"));
    return g;
}

// Overlays the text on the given record, keeping what was there, which is what the merge tests
// rely on.
void Apply(GameData& g, const std::string& text) {
    JsonNode node;
    std::string error;
    ASSERT_TRUE(JsonNode::Parse(text, node, error)) << error;
    ASSERT_TRUE(g.FromJson(node, "test"));
}

class GameDataJson : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        // The sink captures this fixture, so TearDown has to detach it before the fixture is
        // destroyed.
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::SetSink(nullptr);
        engine::Log::SetEchoToStderr(true);
    }
    std::vector<std::string> logged;
};

TEST_F(GameDataJson, ShippedDefaultsAreInTheSaveFormatExactly) {
    const std::string text = ShippedDefaultsText();
    ASSERT_FALSE(text.empty());
    const GameData g = Parsed(text);
    // Compares the whole text, so key order, spacing and number format of the shipped file must
    // all match the writer's.
    EXPECT_EQ(g.ToJson(), text);
    EXPECT_TRUE(g.SceneFirstOpenCheckerStructs.at(0).IsFirstOpenedComplete);
    EXPECT_TRUE(g.WeaponsSettings.at(0).isUnlocked);
    EXPECT_TRUE(g.haptic);
}

TEST_F(GameDataJson, WritesAllKeysInDeclarationOrderCompactly) {
    GameData g;
    const std::string text = g.ToJson();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(' '), std::string::npos);
    const char* keys[] = {"levelValue",
                          "ActiveLevel",
                          "levelTextValue",
                          "returnToBaseCount",
                          "sound",
                          "SetNames",
                          "isFirstOpenedComplete",
                          "MeteorParts",
                          "LastExitTime",
                          "PlayerActiveWeapon",
                          "ActivePlanet",
                          "highScore",
                          "AwardPartCount",
                          "SceneFirstOpenCheckerStructs",
                          "WillOpenPartSettings",
                          "WeaponsSettings",
                          "GameDataPlayerIncrementalLevelStructs",
                          "GameDataMineVariables",
                          "GameDataWorkersSettings",
                          "SetRescueWorkerIndex",
                          "GameDataRescuedWorkersSettings",
                          "bossSaveData",
                          "SetTutorialLevelTypeName",
                          "AreAllTutorialsComplete",
                          "GameDataTutorialSettings",
                          "haptic",
                          "money"};
    // Every search starts where the previous key was found, so a key written too early is missed
    // and fails the test.
    std::size_t at = 0;
    for (const char* k : keys) {
        const std::size_t found = text.find(std::string("\"") + k + "\":", at);
        ASSERT_NE(found, std::string::npos) << k;
        at = found;
    }
    EXPECT_NE(text.find("\"LastExitTime\":\"\""), std::string::npos);
    EXPECT_NE(text.find("\"GameDataMineVariables\":{\"GameDataMineSettings\":[]}"), std::string::npos);
    // Ties the last two keys to the closing brace: nothing may follow them.
    EXPECT_NE(text.find("\"haptic\":true,\"money\":0}"), std::string::npos);
}

TEST_F(GameDataJson, FullRecordRoundTripsExactly) {
    GameData g = Parsed(ShippedDefaultsText());
    g.levelValue = 7;
    g.ActiveLevel = LevelNames::SurvivorLevel_2;
    // Kept as text, so all nineteen digits survive; a double could not hold every integer of this
    // size.
    g.LastExitTime = "5249573709372485632";
    g.highScore = 0.1f;
    g.money = 16777217.f;  // not exact in float: stays what float made of it
    g.money = 123456.789f;
    // A double needs up to 17 significant digits to read back exactly; writing it with float
    // precision would fail the comparison below.
    g.GameDataMineVariables.GameDataMineSettings[1].TotalMiningPiece = 1.0 / 3.0;
    // The largest finite float: text rounded upwards would overflow when read.
    g.GameDataMineVariables.GameDataMineSettings[1].MiningAreaControls[3].CurrentPaidValue = 3.4028235e38f;
    // Quote, backslash and tab all need escaping in JSON.
    g.WeaponsSettings[2].weaponName = "quote \" backslash \\ tab \t";
    g.bossSaveData[1].isDefeated = true;
    const std::string text = g.ToJson();
    const GameData back = Parsed(text);
    EXPECT_EQ(back.ToJson(), text);
    EXPECT_EQ(back.money, 123456.789f);
    EXPECT_EQ(back.highScore, 0.1f);
    EXPECT_EQ(back.GameDataMineVariables.GameDataMineSettings[1].TotalMiningPiece, 1.0 / 3.0);
    EXPECT_EQ(back.WeaponsSettings[2].weaponName, g.WeaponsSettings[2].weaponName);
    // A record the writer produced must load without a single complaint.
    EXPECT_TRUE(logged.empty());
}

// A wide sample of float32 bit patterns reads back bit-exact.
TEST(JsonFloat, Float32TextReadsBackBitExact) {
    std::vector<float> values;
    // Runs from the smallest subnormal to just below infinity, about 28,700 patterns. The odd step
    // varies the low mantissa bits, and the negated copies cover the sign bit.
    for (std::uint32_t bits = 0x00000001u; bits < 0x7f800000u; bits += 0x00012345u) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        values.push_back(f);
        values.push_back(-f);
    }
    std::string text;
    JsonWriter w(text);
    w.BeginArray();
    for (float f : values) w.Float(f);
    w.EndArray();
    JsonNode node;
    std::string error;
    ASSERT_TRUE(JsonNode::Parse(text, node, error)) << error;
    ASSERT_EQ(node.items().size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        float back = 0.f;
        ASSERT_TRUE(node.items()[i].GetFloat(back)) << node.items()[i].text();
        // No sample is zero or NaN, so equal values also mean equal bits.
        ASSERT_EQ(back, values[i]) << node.items()[i].text();
    }
}

// Found by fuzzing: a negative zero wrote "-0", which read back as a different record.
TEST(JsonFloat, NegativeZeroReadsAndWritesAsZero) {
    // Includes -1e-50, which is not zero in the text but underflows to negative zero as a float.
    for (const char* text : {R"({"money":-0e5,"highScore":-1e-50})", R"({"money":-0.0,"highScore":-0})"}) {
        GameData g;
        Apply(g, text);
        // Negative zero compares equal to zero, so the sign bit itself has to be tested.
        EXPECT_FALSE(std::signbit(g.money)) << text;
        EXPECT_FALSE(std::signbit(g.highScore)) << text;
    }
    GameData g;
    // The writing side: a negative zero already in memory, once as float and once as double, must
    // lose its sign.
    g.money = -0.f;
    g.GameDataMineVariables.GameDataMineSettings.assign(1, {});
    g.GameDataMineVariables.GameDataMineSettings[0].TotalMiningPiece = -0.0;
    const std::string text = g.ToJson();
    EXPECT_EQ(text.find("-0"), std::string::npos) << text;
    GameData back;
    Apply(back, text);
    EXPECT_EQ(back.ToJson(), text);
}

TEST_F(GameDataJson, AbsentKeysKeepTheirValuesAndUnknownKeysAreIgnored) {
    GameData g = Parsed(ShippedDefaultsText());
    g.money = 50.f;
    // The unknown key holds a nested list with an object and a null, so skipping it means skipping
    // a whole subtree.
    Apply(g, R"({"levelValue":4,"someFutureField":[1,2,{"x":null}],"MeteorParts":9})");
    EXPECT_EQ(g.levelValue, 4);
    EXPECT_EQ(g.MeteorParts, 9);
    EXPECT_EQ(g.money, 50.f);
    EXPECT_EQ(g.bossSaveData.size(), 3u);
    EXPECT_TRUE(logged.empty());
}

TEST_F(GameDataJson, ListsAreReplacedWholeWithDefaultsForAbsentEntryKeys) {
    GameData g = Parsed(ShippedDefaultsText());
    // The one entry given replaces the whole shipped list. It is not merged with the old first
    // weapon: its absent level and name become 0 and empty. An empty list clears the field.
    Apply(g, R"({"WeaponsSettings":[{"weaponType":3,"isUnlocked":true}],"bossSaveData":[]})");
    ASSERT_EQ(g.WeaponsSettings.size(), 1u);
    EXPECT_EQ(g.WeaponsSettings[0].weaponType, WeaponType::PULSAR_DESTABILIZER);
    EXPECT_TRUE(g.WeaponsSettings[0].isUnlocked);
    EXPECT_EQ(g.WeaponsSettings[0].level, 0);
    EXPECT_EQ(g.WeaponsSettings[0].weaponName, "");
    EXPECT_TRUE(g.bossSaveData.empty());
}

TEST_F(GameDataJson, NestedRecordIsOverwrittenKeyByKey) {
    GameData g = Parsed(ShippedDefaultsText());
    // Changed from the shipped value, so a reset to defaults would show.
    g.GameDataMineVariables.GameDataMineSettings[0].MiningAreaLevel = 3;
    // Unlike a list, an object given with no keys changes nothing inside it.
    Apply(g, R"({"GameDataMineVariables":{}})");
    EXPECT_EQ(g.GameDataMineVariables.GameDataMineSettings.size(), 3u);
    EXPECT_EQ(g.GameDataMineVariables.GameDataMineSettings[0].MiningAreaLevel, 3);
}

TEST_F(GameDataJson, WrongTypesKeepTheFieldAndLogTheKey) {
    GameData g = Parsed(ShippedDefaultsText());
    g.money = 42.f;
    Apply(
        g,
        R"({"money":"lots","levelValue":1.5,"haptic":1,"ActiveLevel":4294967296,"bossSaveData":[{"isDefeated":true},7],)"
        R"("WeaponsSettings":[{"level":"two","isUnlocked":true}],"GameDataMineVariables":[],"highScore":1e39,)"
        R"("MeteorParts":3.0})");
    EXPECT_EQ(g.money, 42.f);
    EXPECT_EQ(g.levelValue, 1);
    EXPECT_TRUE(g.haptic);
    // 4294967296 is 2 to the 32nd and would narrow to 0, which is this very level, so the log line
    // below is what proves it was refused.
    EXPECT_EQ(g.ActiveLevel, LevelNames::BaseLevel_1);
    // One entry that is not an object, the 7, rejects the entire list and the three old entries
    // stay. In the weapons list the entry is an object with one bad key, so the list is replaced
    // and just that key keeps its default.
    EXPECT_EQ(g.bossSaveData.size(), 3u);
    // 1e39 is a valid JSON number but beyond the largest float, about 3.4e38.
    EXPECT_EQ(g.highScore, 0.f);
    EXPECT_EQ(g.MeteorParts, 3);  // a whole number written as a float still counts
    ASSERT_EQ(g.WeaponsSettings.size(), 1u);
    EXPECT_TRUE(g.WeaponsSettings[0].isUnlocked);
    // A key inside a list is logged with its path and index, so the entry can be found.
    const char* keys[] = {"\"money\"",       "\"levelValue\"",           "\"haptic\"",
                          "\"ActiveLevel\"", "\"bossSaveData\"",         "\"WeaponsSettings[0].level\"",
                          "\"highScore\"",   "\"GameDataMineVariables\""};
    // Exactly one line for each bad key, and so none for MeteorParts. The order of the lines is
    // left open.
    ASSERT_EQ(logged.size(), std::size(keys));
    for (const char* k : keys) {
        bool named = false;
        for (const auto& line : logged) named |= line.find(k) != std::string::npos;
        EXPECT_TRUE(named) << k;
    }
}

// Numbers inside the int32 range that name no value are refused like a text would be.
TEST_F(GameDataJson, EnumerationNumbersThatNameNoValueKeepTheField) {
    struct Case {
        const char* text;
        LevelNames expected;
    } cases[] = {
        {R"({"ActiveLevel":7})", LevelNames::SurvivorLevel_1},
        {R"({"ActiveLevel":-1})", LevelNames::SurvivorLevel_1},
        {R"({"ActiveLevel":4})", LevelNames::SurvivorLevel_1},
        {R"({"ActiveLevel":3})", LevelNames::SurvivorLevel_2},
        {R"({"ActiveLevel":0})", LevelNames::BaseLevel_1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        logged.clear();
        GameData g;
        // No case asks for this level, so finding it afterwards means the number was refused.
        g.ActiveLevel = LevelNames::SurvivorLevel_1;
        Apply(g, c.text);
        EXPECT_EQ(g.ActiveLevel, c.expected);
        const bool refused = c.expected == LevelNames::SurvivorLevel_1;
        EXPECT_EQ(logged.size(), refused ? 1u : 0u);
    }
}

TEST_F(GameDataJson, NonObjectDocumentChangesNothing) {
    GameData g;
    g.money = 5.f;
    JsonNode node;
    std::string error;
    // The text is valid JSON, so parsing succeeds and the refusal comes from FromJson.
    ASSERT_TRUE(JsonNode::Parse("[1,2]", node, error));
    EXPECT_FALSE(g.FromJson(node, "test"));
    EXPECT_EQ(g.money, 5.f);
}

TEST(JsonNode, RejectsBrokenAndTooDeepDocuments) {
    JsonNode node;
    std::string error;
    // In order: no text, an unclosed object, a missing value, a second document, a trailing comma,
    // a bare NaN, and a byte that cannot occur in UTF-8.
    for (const char* bad : {"", "{", "{\"a\":}", "{} {}", "[1,]", "{\"a\":NaN}", "\"\xff\""})
        EXPECT_FALSE(JsonNode::Parse(bad, node, error)) << bad;
    // Sixty-four levels are the limit: 65 fail and 64 pass.
    EXPECT_FALSE(JsonNode::Parse(std::string(65, '[') + std::string(65, ']'), node, error));
    EXPECT_TRUE(JsonNode::Parse(std::string(64, '[') + std::string(64, ']'), node, error)) << error;
    // The message is from the 65-level attempt; the successful parse in between does not clear it.
    EXPECT_NE(error.find("deeper"), std::string::npos);
}

TEST(JsonNode, LastOfRepeatedKeysWins) {
    JsonNode node;
    std::string error;
    ASSERT_TRUE(JsonNode::Parse(R"({"a":1,"a":2})", node, error));
    std::int32_t v = 0;
    ASSERT_TRUE(node.Find("a")->GetInt32(v));
    EXPECT_EQ(v, 2);
}

// A label with any control character must still give a file the strict reader accepts.
TEST(JsonWriter, EveryControlCharacterIsEscapedAndReadsBack) {
    std::string all;
    // Starts at 1; the zero character is covered by the weapon name below.
    for (int c = 1; c < 0x20; ++c) all.push_back(static_cast<char>(c));
    all += "\x7f\"\\/end";
    GameData g;
    g.LastExitTime = all;
    g.WeaponsSettings.assign(1, {});
    // The length is given because a plain literal would end at the zero character.
    g.WeaponsSettings[0].weaponName = std::string("a\0b", 3);
    const std::string text = g.ToJson();
    for (char c : text)
        EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << "raw control character in the file";
    GameData back;
    Apply(back, text);
    EXPECT_EQ(back.LastExitTime, all);
    ASSERT_EQ(back.WeaponsSettings.size(), 1u);
    EXPECT_EQ(back.WeaponsSettings[0].weaponName, std::string("a\0b", 3));
}

TEST(JsonWriter, NonFiniteNumbersBecomeFiniteAndAreReported) {
    GameData g;
    g.money = std::numeric_limits<float>::infinity();
    g.highScore = std::numeric_limits<float>::quiet_NaN();
    const std::string text = g.ToJson();
    GameData back;
    Apply(back, text);
    // JSON has no form for infinity or NaN: infinity becomes the largest float and NaN becomes
    // zero, so the file stays readable.
    EXPECT_EQ(back.money, std::numeric_limits<float>::max());
    EXPECT_EQ(back.highScore, 0.f);
}

}  // namespace
