#include "levels/prefabs/GroundCanvas.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace om::levels::ground {

namespace math = engine::math;
using engine::Vec3;

Vec3 SouthAt(const Vec3& up) {
    Vec3 t = -(math::Up - up * glm::dot(math::Up, up));
    if (glm::dot(t, t) < 1e-6f) t = math::Forward;
    return glm::normalize(t);
}

engine::Canvas* FlatCanvas(const char* name, engine::Transform* spot, float height, engine::Vec2 size,
                           float scale) {
    engine::Canvas* c = engine::UiFactory::CreateCanvas(name, 0, engine::CanvasRenderMode::WorldSpace);
    c->transform()->SetParent(spot, false);
    c->rectTransform()->SetSizeDelta(size);
    const Vec3 up = glm::normalize(spot->up());
    c->transform()->SetPosition(spot->position() + up * height);
    c->transform()->SetRotation(math::LookRotation(SouthAt(up), up) * math::Euler(90.f, 0.f, 0.f));
    c->transform()->SetLocalScale(Vec3(scale));
    c->dynamicPixelsPerUnit = 1.5f;  // glyph pixels per canvas unit: these labels are small on screen
    c->gameObject()->AddComponent<GroundLabelFacing>()->normal = up;
    return c;
}

namespace {
constexpr float kSwitchPastDegrees =
    55.f;                          // past the 45 degree middle, so a camera on the line does not flicker
constexpr float kTurnRate = 10.f;  // per second: a quarter turn settles in about a third of a second
}  // namespace

void GroundLabelFacing::Start() {
    normal = glm::normalize(normal);
    south_ = SouthAt(normal);
    transform()->SetRotation(Facing(quarter_));
}

engine::Quat GroundLabelFacing::Facing(int quarter) const {
    const Vec3 textUp = math::AngleAxis(90.f * static_cast<float>(quarter), normal) * south_;
    return math::LookRotation(textUp, normal) * math::Euler(90.f, 0.f, 0.f);
}

void GroundLabelFacing::LateUpdate() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    // The text's up should point away from the viewer along the ground.
    Vec3 look = cam->transform()->forward();
    look -= normal * glm::dot(look, normal);
    if (glm::dot(look, look) < 1e-4f) {  // looking straight down: the screen's up decides
        look = cam->transform()->up();
        look -= normal * glm::dot(look, normal);
        if (glm::dot(look, look) < 1e-4f) return;
    }
    look = glm::normalize(look);
    const float angle =
        glm::degrees(std::atan2(glm::dot(glm::cross(south_, look), normal), glm::dot(south_, look)));
    float off = std::remainder(angle - 90.f * static_cast<float>(quarter_), 360.f);
    if (std::abs(off) > kSwitchPastDegrees) {
        quarter_ = static_cast<int>(std::lround(angle / 90.f)) & 3;
    }
    const engine::Quat target = Facing(quarter_);
    const engine::Quat now = transform()->rotation();
    if (std::abs(glm::dot(now, target)) > 0.99999f) return;
    const float t = 1.f - std::exp(-kTurnRate * engine::Time::deltaTime());
    transform()->SetRotation(math::Slerp(now, target, t));
}

}  // namespace om::levels::ground
