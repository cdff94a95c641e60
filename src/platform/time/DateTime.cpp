/*
 * Turns calendar dates, Unix milliseconds and the stored 64-bit form into ticks and back. Calendar
 * work goes through a day count: DaysFromCivil and CivilFromDays are inverses, used by FromCivil
 * and ToIsoString. ToBinary and FromBinary are the matching pair for storage, with the text
 * functions as thin layers over them. Local values depend on the machine's offset, looked up again
 * at each conversion.
 */
#include "platform/time/DateTime.h"

#include <charconv>
#include <ctime>

#include <fmt/format.h>

#include "platform/time/Clock.h"

namespace engine {
namespace {

constexpr std::uint64_t kKindUtc = 0x4000000000000000ULL;
constexpr std::uint64_t kKindLocal = 0x8000000000000000ULL;
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
// 2^62, one more than kTicksMask. Adding it to a small negative tick count gives the same bits as
// wrapping that count to 62 bits.
constexpr std::int64_t kTicksCeiling = 0x4000000000000000LL;

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so a leap day is the last day of its year and needs no special
    // case. 2024-02-29 becomes year 2023 with doy (153 * 11 + 2) / 5 + 28 = 365.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days. 0001-01-01 gives doy 306 in year 0, so the result for it is
    // exactly 0.
    return era * 146097 + doe - 306;  // days since 0000-03-01 shifted to 0001-01-01
}

void CivilFromDays(std::int64_t days, int& y, int& m, int& d) {
    days += 306;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    // Takes the leap days out before dividing by 365. On the era's last day, doe 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year too many.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March: 0 is March, 9 December, 10 January. January and February then
    // get the year added back below.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The machine's UTC offset, in ticks, at the given UTC moment.
std::int64_t LocalOffsetTicks(std::int64_t utcTicks) {
    std::time_t t =
        static_cast<std::time_t>((utcTicks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond);
    std::tm local{};
    // If the conversion fails the offset is 0, so local and UTC ticks coincide.
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::kTicksPerSecond;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             DateTimeKind kind) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes kDays; the short circuit keeps a bad month from
    // reading outside the table.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] + (month == 2 && IsLeap(year)) || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return DateTime(0, kind);
    std::int64_t days = DaysFromCivil(year, month, day) - DaysFromCivil(1, 1, 1);
    std::int64_t ticks = days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond +
                         millisecond * kTicksPerMillisecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t ms) {
    return DateTime(kUnixEpochTicks + ms * kTicksPerMillisecond, DateTimeKind::Utc);
}

DateTime DateTime::UtcNow() {
    return Clock::Current().UtcNow();
}

DateTime DateTime::ToUniversalTime() const {
    // Unspecified ticks are taken to be UTC already and are just relabelled.
    if (kind_ != DateTimeKind::Local)
        return DateTime(ticks_, kind_ == DateTimeKind::Utc ? kind_ : DateTimeKind::Utc);
    // The offset at the local moment is taken as the offset at the nearly equal UTC one.
    return DateTime(ticks_ - LocalOffsetTicks(ticks_), DateTimeKind::Utc);
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    // Subtracts as integers first: present-day tick counts exceed the 53 bits a double holds
    // exactly.
    return static_cast<double>(ToUniversalTime().ticks_ - earlier.ToUniversalTime().ticks_) /
           static_cast<double>(kTicksPerSecond);
}

std::int64_t DateTime::ToBinary() const {
    if (kind_ == DateTimeKind::Local) {
        std::int64_t utc = ticks_ - LocalOffsetTicks(ticks_);
        if (utc < 0) utc += kTicksCeiling;  // moments before year 1 in UTC wrap, as readers expect
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kKindLocal);
    }
    std::uint64_t kind = kind_ == DateTimeKind::Utc ? kKindUtc : 0;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(ticks_) & kTicksMask) | kind);
}

bool DateTime::FromBinary(std::int64_t data, DateTime& out) {
    auto bits = static_cast<std::uint64_t>(data);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (bits & kKindLocal) {
        // Undoes the wrap made by ToBinary. With a +1 h offset, local tick 0 is stored as 2^62 -
        // 36,000,000,000 and comes back as -36,000,000,000 before the offset is added. One day is
        // margin enough for an offset, and kMaxTicks lies far below this band.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        std::int64_t local = ticks + LocalOffsetTicks(ticks);
        if (local < 0 || local > kMaxTicks) return false;
        out = DateTime(local, DateTimeKind::Local);
        return true;
    }
    // The mask has removed the sign, so the upper bound is the one check needed.
    if (ticks > kMaxTicks) return false;
    out = DateTime(ticks, (bits & kKindUtc) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    return true;
}

std::string DateTime::ToBinaryString() const {
    return std::to_string(ToBinary());
}

bool DateTime::TryParseBinary(std::string_view text, DateTime& out) {
    if (text.empty()) return false;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Overflow shows up in ec; trailing characters, as in "12x", leave ptr short of end.
    if (ec != std::errc() || ptr != end) return false;
    return FromBinary(value, out);
}

std::string DateTime::ToIsoString() const {
    std::int64_t days = ticks_ / kTicksPerDay;
    std::int64_t rest = ticks_ % kTicksPerDay;
    int y, m, d;
    CivilFromDays(days + DaysFromCivil(1, 1, 1), y, m, d);
    // Ticks below a millisecond are cut off, not rounded. A rest of 45,296,789 ms prints as
    // 12:34:56.789.
    std::int64_t ms = rest / kTicksPerMillisecond;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}", y, m, d, ms / 3'600'000,
                       ms / 60'000 % 60, ms / 1000 % 60, ms % 1000, kind_ == DateTimeKind::Utc ? "Z" : "");
}

}  // namespace engine
