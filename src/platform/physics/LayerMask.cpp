/*
 * Holds one process-wide table of layer names and, for each layer, a 32-bit row of the layers it
 * collides with. Names resolve to indices, indices to bits, and masks are ORs of those bits.
 * Setters check the range before they index the arrays, and lookups answer a bad layer with an
 * empty result.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/log/Log.h"

namespace engine {
namespace {

struct LayerTable {
    std::array<std::string, LayerMask::kLayerCount> names;
    std::array<std::uint32_t, LayerMask::kLayerCount> collides;
    LayerTable() { Reset(); }
    void Reset() {
        for (auto& n : names) n.clear();
        names[0] = "Default";
        collides.fill(~0u);
    }
};

LayerTable& Table() {
    // Built on first use, so code running during static initialisation can already use it.
    static LayerTable table;
    return table;
}

bool InRange(int layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Table().names;
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    // The result is a reference, so the out-of-range answer needs a string that outlives the call.
    static const std::string empty;
    return InRange(layer) ? Table().names[static_cast<size_t>(layer)] : empty;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Error("LayerMask::GetMask: no layer is named \"{}\"", n);
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9.
        mask |= Bit(layer);
    }
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (!InRange(layer)) {
        Log::Error("LayerMask::SetLayerName: layer {} is outside 0..{}", layer, kLayerCount - 1);
        return false;
    }
    int existing = NameToLayer(name);
    // Giving a layer its own name again passes, and so does an empty name, which NameToLayer
    // reports as -1; many layers can therefore be unnamed.
    if (existing >= 0 && existing != layer) {
        Log::Error("LayerMask::SetLayerName: \"{}\" already names layer {}", name, existing);
        return false;
    }
    Table().names[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void LayerMask::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) {
        Log::Error("LayerMask::IgnoreLayerCollision: layers {} and {} must be inside 0..{}", a, b,
                   kLayerCount - 1);
        return;
    }
    auto& c = Table().collides;
    if (ignore) {
        // LayersCollide reads only the row of its first argument, so both rows must change to give
        // the same answer in either order.
        c[static_cast<size_t>(a)] &= ~Bit(b);
        c[static_cast<size_t>(b)] &= ~Bit(a);
    } else {
        c[static_cast<size_t>(a)] |= Bit(b);
        c[static_cast<size_t>(b)] |= Bit(a);
    }
}

bool LayerMask::GetIgnoreLayerCollision(int a, int b) {
    // A layer out of range counts as ignored, since its mask and its bit are both 0.
    return !LayersCollide(a, b);
}

std::uint32_t LayerMask::CollisionMask(int layer) {
    return InRange(layer) ? Table().collides[static_cast<size_t>(layer)] : 0u;
}

void LayerMask::ResetTable() {
    Table().Reset();
}

}  // namespace engine
