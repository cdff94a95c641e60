#pragma once
// A moment as 100 ns ticks since 0001-01-01 00:00:00 (proleptic Gregorian),
// with a kind, and its 64-bit binary form as stored in the save file:
//   bits 0..61   ticks (for Local: the UTC ticks of that moment)
//   bits 62..63  kind: 00 unspecified, 01 UTC, 1x local
// Reading rejects values whose ticks fall outside 0001-01-01 .. 9999-12-31.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 864'000'000'000;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    DateTime() = default;
    DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
    // From calendar fields; out-of-range fields give a default (year 1) moment.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0, DateTimeKind kind = DateTimeKind::Utc);
    static DateTime FromUnixMilliseconds(std::int64_t ms);

    // The current UTC time of the installed clock (Clock::Current()).
    static DateTime UtcNow();

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    // Local moments are shifted by the machine's UTC offset; others keep their ticks.
    DateTime ToUniversalTime() const;
    // Seconds (with fraction) from `earlier` to this moment, both taken as UTC.
    double SecondsSince(const DateTime& earlier) const;

    std::int64_t ToBinary() const;
    // False (and `out` untouched) for a value no writer could have produced.
    static bool FromBinary(std::int64_t data, DateTime& out);
    // The binary form as decimal text ("-" only if negative), and back: the
    // text must be exactly an optional "-" and digits, within 64 bits.
    std::string ToBinaryString() const;
    static bool TryParseBinary(std::string_view text, DateTime& out);

    // "2024-05-01T12:30:00.000Z" style, for logs and analytics.
    std::string ToIsoString() const;

    bool operator==(const DateTime&) const = default;

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
