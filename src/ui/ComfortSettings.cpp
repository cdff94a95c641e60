/*
 * Holds the comfort choices as one value, loaded on first use and stored as a small JSON object.
 * Callers change the reference from Current and then call Changed, which writes the file and
 * applies the text size through the global Text::sizeScale. Reduced motion needs no applying, as
 * it is read whenever a tween is made.
 */
#include "ui/ComfortSettings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/log/Log.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Storage.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace {
std::optional<ComfortSettings>& Loaded() {
    static std::optional<ComfortSettings> s;
    return s;
}
}  // namespace

ComfortSettings& ComfortSettings::Current() {
    std::optional<ComfortSettings>& s = Loaded();
    if (!s) {
        // Must be stored before Apply runs: Apply calls Current again, and with s still empty that
        // would load and recurse without end.
        s = Load();
        Apply();
    }
    return *s;
}

void ComfortSettings::Reset() {
    Loaded().reset();
    // The global scale outlives the settings, so it is put back here; the next Current call sets
    // it from the file.
    engine::Text::sizeScale = 1.f;
}

std::string ComfortSettings::ToText() const {
    nlohmann::json j;
    j["reducedMotion"] = reducedMotion;
    j["largeText"] = largeText;
    return j.dump();
}

bool ComfortSettings::FromText(const std::string& text, ComfortSettings& out) {
    // Parsing with exceptions off turns broken text into a discarded value, which is no object and
    // so fails the next test.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    ComfortSettings s;
    // Unknown keys are kept out; a key of the wrong type makes the whole file suspect.
    for (auto [key, field] :
         {std::pair{"reducedMotion", &s.reducedMotion}, std::pair{"largeText", &s.largeText}}) {
        auto it = j.find(key);
        // A missing key keeps its default, so {"largeText":true} is valid and leaves reducedMotion
        // false.
        if (it == j.end()) continue;
        if (!it->is_boolean()) return false;
        *field = it->get<bool>();
    }
    out = s;
    return true;
}

ComfortSettings ComfortSettings::Load() {
    ComfortSettings s;
    const auto path = engine::Storage::PathInDataDir(kFileName);
    if (!engine::Storage::Exists(path)) return s;
    std::string text, error;
    if (!engine::Storage::ReadText(path, text, error)) {
        engine::Log::Warn("settings: {} could not be read ({}); using the defaults", path.string(), error);
        return s;
    }
    if (!FromText(text, s)) {
        engine::Log::Warn("settings: {} is not a settings file; using the defaults", path.string());
        return ComfortSettings{};
    }
    return s;
}

bool ComfortSettings::Save(const ComfortSettings& settings) {
    const auto path = engine::Storage::PathInDataDir(kFileName);
    if (!engine::Storage::WriteText(path, settings.ToText())) {
        engine::Log::Warn("settings: {} could not be written; the change lasts this session only",
                          path.string());
        return false;
    }
    return true;
}

void ComfortSettings::Apply() {
    engine::Text::sizeScale = Current().largeText ? kLargeTextScale : 1.f;
}

void ComfortSettings::PopIn(engine::Transform* panel, float seconds) {
    if (!panel) return;
    // Ends a tween still running on the panel, so that two don't drive its scale at once when it
    // is reopened quickly.
    engine::Tweens::Kill(panel);
    panel->SetLocalScale(engine::Vec3(0.85f));
    // With reduced motion, 0.3 s becomes 0.09 s and OutQuad replaces OutBack, which would
    // overshoot full size.
    engine::Tweens::Scale(panel, 1.f, TweenSeconds(seconds))
        .SetEase(PunchAllowed() ? engine::Ease::OutBack : engine::Ease::OutQuad)
        .SetUpdate(engine::UpdateMode::Unscaled);
}

void ComfortSettings::Changed() {
    // The result isn't needed: after a failed write the choice is still applied and holds for this
    // session.
    Save(Current());
    Apply();
}
