#pragma once
// Whether and how the stopwatch is drawn on screen ("ChronometerSettingsData" asset).
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>

#include "core/EnumName.h"
#include "core/NamedConfigAsset.h"
#include "platform/math/Math.h"

namespace vantro::GameToolkit {

// Where a label's text sits inside its rectangle.
enum class TextAnchor : std::int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
inline constexpr EnumEntry<TextAnchor> kTextAnchorEntries[] = {
    {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
};
constexpr std::span<const EnumEntry<TextAnchor>> EnumEntries(TextAnchor) {
    return kTextAnchorEntries;
}

class ChronometerSettingsData : public NamedConfigAsset<ChronometerSettingsData> {
public:
    static constexpr std::string_view kAssetName = "ChronometerSettingsData";

    bool displayInGame = false;
    std::int32_t fontSize = 32;
    engine::Color textColor{1.f, 1.f, 1.f, 1.f};
    TextAnchor textAlignment = TextAnchor::MiddleCenter;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(ChronometerSettingsData, displayInGame),
                               RECORD_FIELD(ChronometerSettingsData, fontSize),
                               RECORD_FIELD(ChronometerSettingsData, textColor),
                               RECORD_FIELD(ChronometerSettingsData, textAlignment));
    }

    static bool DisplayInGame() { return GetInstance()->displayInGame; }
    static std::int32_t FontSize() { return GetInstance()->fontSize; }
    static const engine::Color& TextColor() { return GetInstance()->textColor; }
    static TextAnchor TextAlignment() { return GetInstance()->textAlignment; }
};

}  // namespace vantro::GameToolkit
