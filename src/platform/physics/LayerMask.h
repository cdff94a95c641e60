#pragma once
// The layer table: up to 32 named layers, the masks built from them and the
// collision matrix (which layer pairs touch). It is project data, shared by
// every runtime of the process; the game fills it once at start-up.
//
// A mask is an int whose bit n stands for layer n. Layers outside 0..31 are in
// no mask and collide with nothing.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kEverything = ~0;
    static constexpr int kNothing = 0;
    static constexpr int kDefault = 0;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    // OR of the named layers; an unknown name logs an error and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    // Bit of one layer (0 outside 0..31).
    static std::uint32_t Bit(int layer) {
        return layer >= 0 && layer < kLayerCount ? 1u << static_cast<unsigned>(layer) : 0u;
    }
    static bool Contains(int mask, int layer) { return (static_cast<std::uint32_t>(mask) & Bit(layer)) != 0; }

    // Names a layer; an out-of-range layer or a name already used by another layer
    // logs an error and changes nothing. An empty name clears the layer's name.
    static bool SetLayerName(int layer, std::string name);

    // Collision matrix, symmetric; every pair collides until told otherwise.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Layers that `layer` collides with, as a mask (0 outside 0..31).
    static std::uint32_t CollisionMask(int layer);
    static bool LayersCollide(int a, int b) { return (CollisionMask(a) & Bit(b)) != 0; }

    // Back to a table with only "Default" named and every pair colliding.
    static void ResetTable();
};

}  // namespace engine
