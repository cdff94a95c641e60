/*
 * Checks the text form of recorded input in both directions. A record holding each kind of event
 * is written and parsed back and must match field by field, and a table of damaged texts must each
 * be refused with a reason that helps to find the fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/bot/InputRecord.h"

namespace {

using om::InputRecord;

TEST(InputRecord, TextRoundTripKeepsEveryEventExactly) {
    InputRecord r;
    // The largest unsigned 64-bit value, which would be lost on the way through a signed integer
    // or a double.
    r.seed = 18446744073709551615ull;
    r.startTicks = 639337118839242719;
    r.scene = "BaseLevel_1";
    r.frames = 900;
    // Floats that a decimal detour would bend, and each kind of event.
    r.entries.push_back({3, InputRecord::Kind::Stick, {0.1f, -0.70710677f}, 0, false});
    // Shares frame 3 with the stick event: several events may fall on one frame, and their order
    // must survive.
    r.entries.push_back({3, InputRecord::Kind::Down, {270.f, 595.2f}, 0, false});
    r.entries.push_back({6, InputRecord::Kind::Up, {270.f, 595.2f}, 0, false});
    r.entries.push_back({8, InputRecord::Kind::Key, {0.f, 0.f}, 23, true});
    InputRecord back;
    std::string error;
    ASSERT_TRUE(InputRecord::Parse(r.ToText(), back, error)) << error;
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.startTicks, r.startTicks);
    EXPECT_EQ(back.scene, r.scene);
    EXPECT_EQ(back.frames, r.frames);
    ASSERT_EQ(back.entries.size(), r.entries.size());
    for (size_t i = 0; i < r.entries.size(); ++i) {
        EXPECT_EQ(back.entries[i].frame, r.entries[i].frame);
        EXPECT_EQ(back.entries[i].kind, r.entries[i].kind);
        // Compared with EXPECT_EQ rather than a tolerance, because a replay needs the very same
        // floats.
        EXPECT_EQ(back.entries[i].value.x, r.entries[i].value.x);
        EXPECT_EQ(back.entries[i].value.y, r.entries[i].value.y);
        EXPECT_EQ(back.entries[i].code, r.entries[i].code);
        EXPECT_EQ(back.entries[i].down, r.entries[i].down);
    }
}

TEST(InputRecord, TextNoRecorderWroteIsRefusedWithItsLine) {
    const std::string head = "orbit-miners-record 1\nseed 1\nstart 5\n";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"other file", "{\"money\":3}\n", "line 1"},
        {"newer version", "orbit-miners-record 2\nseed 1\nstart 5\n", "line 1"},
        {"no start", "orbit-miners-record 1\nseed 1\n", "start"},
        {"frames go back", head + "9 up 1 1\n4 up 1 1\n", "line 5"},
        {"unknown event", head + "4 jump 1 1\n", "line 4"},
        {"bad number", head + "4 stick 0.5 nan?\n", "line 4"},
        {"key not 0 or 1", head + "4 key 23 2\n", "line 4"},
        {"end before the last event", head + "9 up 1 1\nend 3\n", "line 5"},
    };
    for (const Case& c : cases) {
        InputRecord out;
        // Differs from the seed 1 in the texts, so a parser that filled the target before finding
        // the error would be noticed.
        out.seed = 42;
        std::string error;
        EXPECT_FALSE(InputRecord::Parse(c.text, out, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(out.seed, 42u) << c.name << ": a refused record leaves the target alone";
    }
}

}  // namespace
