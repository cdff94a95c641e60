/*
 * Hands a rigidbody over to the planet's own gravity. Awake finds the attractor by tag and
 * prepares the body, then each physics step asks the attractor to pull and align it.
 */
#include "base/player/GravityBody.h"

#include "base/player/GravityAttractor.h"
#include "core/TAGS.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

void GravityBody::Awake() {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (engine::GameObject* p = runtime ? runtime->Scenes().FindWithTag(TAGS::PLANET) : nullptr)
        planet.Reset(p->GetComponent<GravityAttractor>());
    if (!planet)
        engine::Log::Warn("GravityBody on \"{}\": no object tagged \"Planet\" with a GravityAttractor",
                          gameObject()->name());
    rigidbody.Reset(gameObject()->GetComponent<engine::Rigidbody>());
    if (engine::Rigidbody* rb = rigidbody.Get()) {
        // The attractor supplies the pull, so the engine's fixed downward gravity would add a
        // second one. Rotation is frozen because Attract sets it directly, and collisions would
        // otherwise tip the body over.
        rb->SetUseGravity(false);
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    }
}

void GravityBody::FixedUpdate() {
    // A missing rigidbody is passed on as null, which Attract ignores.
    if (GravityAttractor* p = planet.Get()) p->Attract(rigidbody.Get());
}
