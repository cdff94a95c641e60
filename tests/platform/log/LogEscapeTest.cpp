/*
 * Checks that text is made printable before it reaches the log, first by calling
 * Log::EscapeUnprintable on a table of byte strings, then by logging a line to a real file and
 * reading it back. Valid UTF-8 and tabs pass through; line breaks, other control characters and
 * bytes that form no valid UTF-8 come out as \xNN with upper-case digits.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/log/Log.h"
#include "support/TempDir.h"

namespace engine {
namespace {

TEST(LogEscape, BytesThatAreNotPrintableTextBecomeHexAndTextIsKept) {
    struct Case {
        std::string in, out;
    };
    // The nul case passes its length, 10, because a std::string built from the bare literal would
    // end at the zero byte.
    const Case cases[] = {
        {"plain <b>text</b>", "plain <b>text</b>"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x80",
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x80"},              // é € rocket
        {"parse error at \x87 here", "parse error at \\x87 here"},  // a stray byte
        {"cut \xE2\x82", "cut \\xE2\\x82"},                         // truncated
        {"over \xC0\xAF long", "over \\xC0\\xAF long"},             // overlong '/'
        {"sur \xED\xA0\x80", "sur \\xED\\xA0\\x80"},                // a surrogate
        {"two\nlines\r", "two\\x0Alines\\x0D"},
        {"esc \x1b[31mred", "esc \\x1B[31mred"},  // no terminal codes from data
        {std::string("nul \0 byte", 10), "nul \\x00 byte"},
        {"tab\tkept", "tab\tkept"},
        {"c1 \xC2\x85 control", "c1 \\xC2\\x85 control"},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::EscapeUnprintable(c.in), c.out) << c.out;
}

TEST(LogEscape, TheLogFileGetsOneEscapedLine) {
    test::TempDir dir;
    Log::SetEchoToStderr(false);
    const std::string path = (dir.path() / "game.log").string();
    ASSERT_TRUE(Log::SetFile(path));
    Log::Error("save: not JSON at byte 3 ('\x87')\nsecond");
    Log::SetFile("");
    // The echo switch is static, so it has to be turned back on for tests that run later in the
    // same process.
    Log::SetEchoToStderr(true);
    std::stringstream ss;
    ss << std::ifstream(path).rdbuf();
    const std::string text = ss.str();
    EXPECT_NE(text.find("[error] save: not JSON at byte 3 ('\\x87')\\x0Asecond\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find('\x87'), std::string::npos);
}

}  // namespace
}  // namespace engine
