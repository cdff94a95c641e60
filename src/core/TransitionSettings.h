#pragma once
// The fade overlay's template and look ("TransitionSettings" asset); the fade
// time itself comes from GameSettings.
#include <string_view>
#include <tuple>

#include "core/NamedConfigAsset.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"

namespace vantro::SceneTransitionKit {

class TransitionSettings : public NamedConfigAsset<TransitionSettings> {
public:
    static constexpr std::string_view kAssetName = "TransitionSettings";

    TransitionSettings();

    // Builds the overlay object (a TransitionCanvas). Code-authored: not in the asset.
    engine::Prefab transitionCanvas;
    // The overlay's colour when fully opaque.
    engine::Color overlayColor{0.f, 0.f, 0.f, 1.f};

    static constexpr auto Fields() { return std::make_tuple(RECORD_FIELD(TransitionSettings, overlayColor)); }

    static const engine::Prefab& TransitionCanvas() { return GetInstance()->transitionCanvas; }
    // Seconds of each half of a transition.
    static float FadeTime();
    // False when the fade time is (about) zero: below eight times the smallest float32.
    static bool TransitionEnabled();
};

}  // namespace vantro::SceneTransitionKit
