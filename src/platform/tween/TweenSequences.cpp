/*
 * Sets up tweens before they start: gives them a start value, arranges them and empty intervals on
 * a sequence's timeline, and sets their delay. Tweens are addressed by index, and each one's state
 * is split between a Hot and a Cold record. The start-value and sequence-building methods log a
 * warning and change nothing once the tween or sequence has kStarted. Building a sequence keeps
 * its children in a linked list through the Cold records, with start times relative to the parent,
 * and refreshes the sequence's duration after each addition.
 */
#include "platform/tween/TweenInternals.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/log/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace engine {

using namespace tween_detail;

// ---------------------------------------------------------------- configuration

void TweenSystem::ApplyFrom(std::uint32_t i, const Vec4& value, int components, bool isQuat) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    if (h.flags & kStarted) {
        Log::Warn("tween: From() on a tween that already started is ignored");
        return;
    }
    if (!Info(h.kind).from) {
        Log::Warn("tween: From() is not supported by punch, shake, path, sequence or callback tweens");
        return;
    }
    // Both ends are read so that b survives the write back; only the start is replaced.
    Vec4 a, b;
    Ends(h, c, a, b);
    a = GivenStart(h, c, value, components, isQuat);
    SetEnds(h, c, a, b);
    h.flags |= kFromSet;
    if (!TargetsAlive(i, h)) return;
    // Show the start value at once (for a relative tween the end is only known at the start).
    WriteValue(h, c, a);
}

void TweenSystem::ApplyFromCurrent(std::uint32_t i) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    if (h.flags & kStarted) {
        Log::Warn("tween: From() on a tween that already started is ignored");
        return;
    }
    if (!TargetsAlive(i, h)) return;
    // Swap: the current value becomes the end, the given end (relative: offset) the start.
    const KindInfo& k = Info(h.kind);
    if (!k.swap) {
        Log::Warn("tween: From() is only supported by value, move, scale, jump and rotate tweens");
        return;
    }
    Vec4 current, a, end;
    // The current value has to be read before ApplyFrom writes the new start to the target. A
    // failed read leaves the tween unchanged.
    if (!ReadValue(h, c, current)) return;
    Ends(h, c, a, end);
    const bool quat = k.space == Space::Rotation;
    Vec4 start = end;
    if (h.flags & kRelative) {
        start = Combine(k, current, end);
        // Both ends are absolute from here on, so the flag must go or the end would be taken as an
        // offset again.
        h.flags &= ~kRelative;
    }
    if (c.axisMask) {
        // Axes outside the mask start where they already are, so start and end match and they do
        // not move.
        for (int n = 0; n < 3; ++n)
            if (!(c.axisMask & (1 << n))) start[n] = current[n];
    }
    // Must precede ApplyFrom, which reads the ends back and keeps this one. With a current value
    // of 2 and a given end of 5, the tween runs from 5 to 2.
    SetEnds(h, c, a, current);
    ApplyFrom(i, start, 4, quat);
}

bool TweenSystem::AddToSequence(std::uint32_t seq, std::uint32_t child, int place, double at) {
    Hot& hs = HotAt(seq);
    Hot& hc = HotAt(child);
    Cold& cs = ColdAt(seq);
    Cold& cc = ColdAt(child);
    if (hs.flags & kStarted) {
        Log::Warn("tween: a sequence that already started cannot take more items");
        return false;
    }
    // The clock test also refuses a tween whose delay is already counting down. Exact comparison
    // works because SetDelay stores the same converted value.
    if (seq == child || (hc.flags & kNested) || (hc.flags & kStarted) ||
        hc.time != -static_cast<double>(cc.delay)) {
        Log::Warn(
            "tween: only a fresh top-level tween can join a sequence (not itself, a nested or a running "
            "one)");
        return false;
    }
    // Walks up from the sequence through its parents; meeting the child there would close a loop.
    for (std::uint32_t p = seq; p != kNone; p = ColdAt(p).parent) {
        if (p == child) {
            Log::Warn("tween: a sequence cannot contain itself");
            return false;
        }
    }
    if (cc.loops < 0) {
        Log::Warn("tween: a nested tween cannot loop forever; it plays once");
        cc.loops = 1;
    }
    if (hc.flags & kSpeedBased) {
        Log::Warn("tween: a nested tween cannot be speed-based; its value is used as the duration");
        hc.flags &= ~kSpeedBased;
    }
    // Taken after the loop and speed adjustments above, so it measures the tween as it will play.
    const double span = Span(child);
    const double len = cs.length;
    const auto where = static_cast<Sequence::Place>(place);
    double start = 0.0;
    switch (where) {
        case Sequence::Place::Append:
            start = len;
            break;
        case Sequence::Place::Join:
            start = cs.lastStart;
            break;
        case Sequence::Place::Insert:
            // A negative time is clamped to 0.
            start = std::max(0.0, at);
            break;
        // Everything already placed moves back by the new span. Children at 0 and 2 in a length of
        // 3 move to 1.5 and 3.5 for a span of 1.5, and the length becomes 4.5.
        case Sequence::Place::Prepend:
            for (std::uint32_t ch = cs.firstChild; ch != kNone; ch = ColdAt(ch).nextSibling)
                ColdAt(ch).start += span;
            if (cs.cursor > 0.0) cs.cursor += span;
            cs.length += span;
            start = 0.0;
            break;
    }
    // An item that fits inside the current length does not extend it: with length 3, a span of 1
    // at 1 leaves 3, while at 2.5 it gives 3.5.
    cs.length = std::max(cs.length, start + span);
    cs.lastStart = start;
    hc.flags |= kNested;
    hc.ticket = 0;  // off the update lists: the sequence drives it
    // A nested tween's clock counts from its own start inside the parent, delay included.
    hc.time = -static_cast<double>(cc.delay);
    cc.parent = seq;
    cc.start = start;
    // The list follows the order of joining, not start times: Insert and Join also add at the
    // tail.
    if (where == Sequence::Place::Prepend) {
        cc.prevSibling = kNone;
        cc.nextSibling = cs.firstChild;
        if (cs.firstChild != kNone) ColdAt(cs.firstChild).prevSibling = child;
        cs.firstChild = child;
        if (cs.lastChild == kNone) cs.lastChild = child;
    } else {
        cc.nextSibling = kNone;
        cc.prevSibling = cs.lastChild;
        if (cs.lastChild != kNone) ColdAt(cs.lastChild).nextSibling = child;
        cs.lastChild = child;
        if (cs.firstChild == kNone) cs.firstChild = child;
    }
    SetDuration(hs, static_cast<float>(cs.length));
    return true;
}

bool TweenSystem::AddInterval(std::uint32_t seq, double seconds, bool prepend) {
    Hot& hs = HotAt(seq);
    if (hs.flags & kStarted) {
        Log::Warn("tween: a sequence that already started cannot take more items");
        return false;
    }
    // The negated comparison also catches NaN, which fails every ordering test.
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) {
        Log::Warn("tween: interval {} is not a valid time, ignored", seconds);
        return false;
    }
    Cold& cs = ColdAt(seq);
    if (prepend) {
        for (std::uint32_t ch = cs.firstChild; ch != kNone; ch = ColdAt(ch).nextSibling)
            ColdAt(ch).start += seconds;
        cs.cursor += seconds;
        cs.lastStart = 0.0;
        cs.length += seconds;
    } else {
        // A following Join starts together with the gap, a following Append after it: adding 0.5
        // to a length of 2 puts them at 2 and 2.5.
        cs.lastStart = cs.length;
        cs.cursor = cs.length + seconds;
        cs.length = cs.cursor;
    }
    SetDuration(hs, static_cast<float>(cs.length));
    return true;
}

void TweenSystem::SetDelay(std::uint32_t i, float seconds) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    c.delay = seconds;
    // The clock counts from the end of the delay; a nested tween's was set when it joined.
    if (!(h.flags & kStarted)) h.time = -static_cast<double>(seconds);
}

}  // namespace engine
