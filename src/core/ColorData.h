/*
 * Groups flame looks as nested records: ColorData holds a list of entries, an entry holds a colour
 * type, three gradients and a sparkle colour, and a gradient holds a list of colour keys. Each
 * record lists its own members in Fields(), which lets a reader descend from the outer record to
 * the single key.
 */
#pragma once
// Flame colours per skin colour of the base-level player; only looks, never
// read by the game's rules.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameEnums.h"
#include "core/RecordJson.h"
#include "platform/math/Math.h"

// One stop of a gradient; without values it is opaque white at the start.
struct GradientColorKey {
    engine::Color color = {1.f, 1.f, 1.f, 1.f};
    // 0..1 along the gradient.
    float time = 0.f;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(GradientColorKey, color), RECORD_FIELD(GradientColorKey, time));
    }
};

// Keys stay in the order given and nothing here sorts them, so the asset has to list them by
// rising time, for example 0, 0.4, 1.
struct ColorGradientData {
    // Ascending time.
    std::vector<GradientColorKey> colorKeys;

    static constexpr auto Fields() { return std::make_tuple(RECORD_FIELD(ColorGradientData, colorKeys)); }
};

struct ParticleColorStruct {
    // Name and ColorType are independent: an entry that omits the type stays BLUE whatever its
    // name says.
    std::string Name;
    ::ColorType ColorType = ::ColorType::BLUE;
    ColorGradientData flameParentGradient;
    ColorGradientData flameLongGradient;
    ColorGradientData flameSparkleGradient;
    engine::Color sparkleColor = {1.f, 1.f, 1.f, 1.f};

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(ParticleColorStruct, Name),
                               RECORD_FIELD(ParticleColorStruct, ColorType),
                               RECORD_FIELD(ParticleColorStruct, flameParentGradient),
                               RECORD_FIELD(ParticleColorStruct, flameLongGradient),
                               RECORD_FIELD(ParticleColorStruct, flameSparkleGradient),
                               RECORD_FIELD(ParticleColorStruct, sparkleColor));
    }
};

class ColorData {
public:
    bool SetEditor = false;
    // Empty by default, so code that looks for a skin colour must expect to find no entry.
    std::vector<ParticleColorStruct> ParticleColorStructs;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(ColorData, SetEditor),
                               RECORD_FIELD(ColorData, ParticleColorStructs));
    }
};
