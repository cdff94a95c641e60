/*
 * Turns a run's input record into line-based text and back. ToText writes the header, seed and
 * start first and then the events in their stored order. Parse splits each line on whitespace,
 * checks it strictly and fills a local record that reaches the caller only when the whole text was
 * accepted. The number helpers at the top keep both directions exact and independent of the
 * locale.
 */
#include "app/bot/InputRecord.h"

#include <charconv>
#include <sstream>

namespace om {
namespace {

// to_chars without a precision gives the shortest text that reads back as the same float, so a
// replayed point equals the recorded one bit for bit.
std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// The number has to use up the whole word: "1.5x" and a missing (empty) word both fail.
bool ReadFloat(const std::string& s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

template <typename T>
bool ReadInt(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::string InputRecord::ToText() const {
    std::string out = "orbit-miners-record 1\nseed " + std::to_string(seed) + "\nstart " +
                      std::to_string(startTicks) + "\n";
    // The scene has to be a single word, since Parse takes only the first word after the tag.
    if (!scene.empty()) out += "scene " + scene + "\n";
    for (const Entry& e : entries) {
        out += std::to_string(e.frame);
        switch (e.kind) {
            case Kind::Stick:
                out += " stick ";
                break;
            case Kind::Down:
                out += " down ";
                break;
            case Kind::Up:
                out += " up ";
                break;
            case Kind::Key:
                out += " key ";
                break;
        }
        if (e.kind == Kind::Key)
            out += std::to_string(e.code) + (e.down ? " 1" : " 0");
        else
            out += FloatText(e.value.x) + " " + FloatText(e.value.y);
        out += "\n";
    }
    // A negative count means the run has not ended, so no end line is written and Parse leaves
    // frames at -1.
    if (frames >= 0) out += "end " + std::to_string(frames) + "\n";
    return out;
}

bool InputRecord::Parse(const std::string& text, InputRecord& out, std::string& error) {
    InputRecord r;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool header = false, haveSeed = false, haveStart = false;
    long long lastFrame = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::istringstream ls(line);
        std::string a, b, c, d;
        // Missing words stay empty and are caught by the number checks. "40 key 32 1" gives a=40,
        // b=key, c=32, d=1.
        ls >> a >> b >> c >> d;
        auto fail = [&](const char* why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (!header) {
            if (a != "orbit-miners-record" || b != "1") return fail("not an input record (version 1)");
            header = true;
        } else if (a == "seed") {
            if (!ReadInt(b, r.seed)) return fail("bad seed");
            haveSeed = true;
        } else if (a == "start") {
            if (!ReadInt(b, r.startTicks)) return fail("bad start instant");
            haveStart = true;
        } else if (a == "scene") {
            r.scene = b;
        } else if (a == "end") {
            // Equal to the last event's frame is allowed, smaller is not: after an event at frame
            // 90, "end 90" passes and "end 89" fails.
            if (!ReadInt(b, r.frames) || r.frames < lastFrame) return fail("bad frame count");
        } else {
            Entry e;
            // Frames may repeat but not go back, because the replay walks the entries once, front
            // to back.
            if (!ReadInt(a, e.frame) || e.frame < lastFrame) return fail("bad or decreasing frame");
            if (b == "key") {
                int down = 0;
                if (!ReadInt(c, e.code) || !ReadInt(d, down) || down < 0 || down > 1) return fail("bad key");
                e.kind = Kind::Key;
                e.down = down == 1;
            } else {
                if (b == "stick")
                    e.kind = Kind::Stick;
                else if (b == "down")
                    e.kind = Kind::Down;
                else if (b == "up")
                    e.kind = Kind::Up;
                else
                    return fail("unknown event");
                if (!ReadFloat(c, e.value.x) || !ReadFloat(d, e.value.y)) return fail("bad point");
            }
            lastFrame = e.frame;
            r.entries.push_back(e);
        }
    }
    if (!header) {
        error = "empty file";
        return false;
    }
    if (!haveSeed || !haveStart) {
        error = "the seed or the start instant is missing";
        return false;
    }
    // Assigned only here, so a failed parse leaves the caller's record as it was.
    out = std::move(r);
    return true;
}

}  // namespace om
