#pragma once
// How each attack kind of alien and each hostile shot reads at a glance,
// whatever the player's colour vision: assets/config/AlienLooks.json. The
// kind's outline (body proportions, back spikes, horns, antennae) and, in the
// kind's animator controller, its own idle motion carry the message; colour
// only adds to it. Looks only: no rule number lives here.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/RecordJson.h"

struct AlienKindLook {
    std::string kind = "Passive";  // Melee, MeleeWeapon, Ranged or Passive
    float size = 1.f;
    float bodyWidth = 1.f;
    float bodyHeight = 1.f;
    float bodyDepth = 1.f;
    // A crest of spikes over the head and down the back.
    std::int32_t crestSpikes = 0;
    float crestSpikeLength = 0.16f;
    // Horns replace the antennae on their bones.
    std::int32_t horns = 0;
    float hornLength = 0.2f;
    std::int32_t antennae = 2;  // 0, 2 or 3
    float antennaLength = 0.22f;
    bool teeth = false;

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(AlienKindLook, kind), RECORD_FIELD(AlienKindLook, size),
            RECORD_FIELD(AlienKindLook, bodyWidth), RECORD_FIELD(AlienKindLook, bodyHeight),
            RECORD_FIELD(AlienKindLook, bodyDepth), RECORD_FIELD(AlienKindLook, crestSpikes),
            RECORD_FIELD(AlienKindLook, crestSpikeLength), RECORD_FIELD(AlienKindLook, horns),
            RECORD_FIELD(AlienKindLook, hornLength), RECORD_FIELD(AlienKindLook, antennae),
            RECORD_FIELD(AlienKindLook, antennaLength), RECORD_FIELD(AlienKindLook, teeth));
    }
};

// A hostile shot: a spiked star that spins, never the player's round-ended streak.
struct HostileShotLook {
    std::int32_t spikes = 6;
    float spikeLength = 0.3f;
    float spinDegreesPerSecond = 240.f;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(HostileShotLook, spikes),
                               RECORD_FIELD(HostileShotLook, spikeLength),
                               RECORD_FIELD(HostileShotLook, spinDegreesPerSecond));
    }
};

struct AlienLooks {
    std::vector<AlienKindLook> kinds;
    HostileShotLook alienShot;
    HostileShotLook bossShot{8, 0.45f, 180.f};

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(AlienLooks, kinds), RECORD_FIELD(AlienLooks, alienShot),
                               RECORD_FIELD(AlienLooks, bossShot));
    }

    // The shipped looks (loaded once).
    static const AlienLooks& Get();
    // The look of that kind; a kind missing from the file gets the record's defaults.
    const AlienKindLook& Of(std::string_view kind) const;
};
