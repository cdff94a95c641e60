/*
 * Binds three named animation messages to calls on the boss state machine, so the clip's events
 * set the moment a volley leaves.
 */
#include "survivor/BossAnimationTrigger.h"

#include "survivor/BossStateMachine.h"

void BossAnimationTrigger::Awake() {
    AddMessageHandler("Fire", [this] { Fire(); });
    AddMessageHandler("ThrowFirstProjectiles", [this] { ThrowFirstProjectiles(); });
    AddMessageHandler("ThrowSecondProjectiles", [this] { ThrowSecondProjectiles(); });
}

void BossAnimationTrigger::Fire() {
    // Leaves a running attack loop alone; otherwise starts one without the opening delay.
    if (BossStateMachine* boss = bossSM.Get()) boss->Attack(false);
}

void BossAnimationTrigger::ThrowFirstProjectiles() {
    if (BossStateMachine* boss = bossSM.Get()) boss->FirstProjectiles();
}

void BossAnimationTrigger::ThrowSecondProjectiles() {
    if (BossStateMachine* boss = bossSM.Get()) boss->SecondProjectiles();
}
