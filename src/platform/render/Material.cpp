/*
 * Clone copies each property by hand into a new Material, so a property added to the class must be
 * added here too.
 */
#include "platform/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    m->emission = emission;
    m->glow = glow;
    m->glowColor = glowColor;
    m->smoothness = smoothness;
    m->rim = rim;
    m->unlit = unlit;
    m->doubleSided = doubleSided;
    m->blend = blend;
    return m;
}

}  // namespace engine
