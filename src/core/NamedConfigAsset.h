#pragma once
// Named configuration singletons: GetInstance() loads the asset of the type's
// name on first use and keeps it for the process. A missing or malformed asset
// is logged once and the built-in values serve instead, so callers always get
// an object. Each registers with GameWideState, so UnloadAll forgets it too.
#include <memory>

#include "core/ConfigAssets.h"
#include "core/GameWideState.h"

template <typename T>
class NamedConfigAsset {
public:
    static T* GetInstance() {
        if (!instance) {
            om::GameWideState::Register(&Unload);
            instance = std::make_unique<T>();
            ConfigAssets::LoadRecord(T::kAssetName, *instance);
            if constexpr (requires(T & t) { t.OnLoaded(); }) instance->OnLoaded();
        }
        return instance.get();
    }
    // Forgets the loaded asset; the next GetInstance() loads it again (tests and tools).
    static void Unload() { instance.reset(); }

    static inline std::unique_ptr<T> instance;
};
