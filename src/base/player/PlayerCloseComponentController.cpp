/*
 * Disables the listed components and deactivates the listed objects in one call, skipping empty
 * object references.
 */
#include "base/player/PlayerCloseComponentController.h"

#include "core/Extentions.h"

void PlayerCloseComponentController::CloseComponents() {
    Extentions::ChangeComponentsBehaviour(willCloseComponents, false);
    for (auto& o : willCloseObjects)
        if (engine::GameObject* g = o.Get()) g->SetActive(false);
}
