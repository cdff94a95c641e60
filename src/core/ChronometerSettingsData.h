/*
 * Holds the settings for drawing the stopwatch as one shared instance. Passing itself to
 * NamedConfigAsset gives the class GetInstance, and the static getters are shortcuts that each
 * read one field of that instance.
 */
#pragma once
// Whether and how the stopwatch is drawn on screen ("ChronometerSettingsData" asset).
#include <cstdint>
#include <string_view>
#include <tuple>

#include "core/NamedConfigAsset.h"
#include "platform/math/Math.h"
#include "platform/ui/Text.h"

namespace vantro::GameToolkit {

class ChronometerSettingsData : public NamedConfigAsset<ChronometerSettingsData> {
public:
    static constexpr std::string_view kAssetName = "ChronometerSettingsData";

    // Off by default, so the stopwatch stays hidden until this is turned on.
    bool displayInGame = false;
    std::int32_t fontSize = 32;
    engine::Color textColor{1.f, 1.f, 1.f, 1.f};
    engine::TextAnchor textAlignment = engine::TextAnchor::MiddleCenter;

    // A new setting needs an entry here as well as a member, or the asset cannot change it.
    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(ChronometerSettingsData, displayInGame),
                               RECORD_FIELD(ChronometerSettingsData, fontSize),
                               RECORD_FIELD(ChronometerSettingsData, textColor),
                               RECORD_FIELD(ChronometerSettingsData, textAlignment));
    }
    // An alignment number outside the nine anchors falls back to the middle centre.
    void OnLoaded();

    static bool DisplayInGame() { return GetInstance()->displayInGame; }
    static std::int32_t FontSize() { return GetInstance()->fontSize; }
    // Gives a reference into the shared instance, so it must not be kept longer than the instance
    // lives; the other getters return copies.
    static const engine::Color& TextColor() { return GetInstance()->textColor; }
    static engine::TextAnchor TextAlignment() { return GetInstance()->textAlignment; }
};

}  // namespace vantro::GameToolkit
