/*
 * Shows a gesture panel for a set time and hides it again. The manager gathers its panels in Awake
 * and listens for openTutorial while enabled; the event, or a call through TutorialManagement,
 * leads to PlayTutorial, which starts the ShowFor routine. That routine finds the panel by type,
 * activates it, waits and deactivates it. TutorialManagement holds only a reference, so a manager
 * must have run Awake before calls through it have an effect.
 */
#include "ui/TutorialManager.h"

#include "core/EnumName.h"
#include "core/EventManager.h"
#include "core/GameSettings.h"
#include "core/GlobalData.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Wait.h"

namespace {
std::string_view TypeName(TutorialType type) {
    const std::string_view name = EnumName(type);
    return name.empty() ? std::string_view("(unknown)") : name;
}
}  // namespace

void TutorialManager::Awake() {
    tutorialPanels.clear();
    for (TutorialPanel* panel : gameObject()->GetComponentsInChildren<TutorialPanel>(true)) {
        tutorialPanels.emplace_back(panel);
        panel->gameObject()->SetActive(false);
    }
    TutorialManagement::RegisterManager(this);
}

void TutorialManager::OnEnable() {
    EventManager::openTutorial.Add(this, &TutorialManager::OpenDefaultTutorial);
}

void TutorialManager::OnDisable() {
    EventManager::openTutorial.Remove(this, &TutorialManager::OpenDefaultTutorial);
}

bool TutorialManager::IsTutorialLevel() const {
    // The limit is inclusive: a tutorialLevelCount of 3 covers levels up to and including 3.
    return vantro::GlobalData::GameData()->levelTextValue <= GameSettings::GetInstance()->tutorialLevelCount;
}

void TutorialManager::OpenDefaultTutorial() {
    if (IsTutorialLevel()) PlayTutorial(tutorialType, duration);
}

// Returns the first panel of the type, skipping references that no longer resolve, or null if
// there is none.
TutorialPanel* TutorialManager::GetTutorialPanel(TutorialType type) const {
    for (const auto& ref : tutorialPanels)
        if (TutorialPanel* panel = ref.Get(); panel && panel->Type() == type) return panel;
    return nullptr;
}

void TutorialManager::PlayTutorial(TutorialType type, float seconds) {
    // A newer play owns the timing: the older one must not hide its panel early.
    showRoutine_.Stop();
    showRoutine_ = StartRoutine(ShowFor(type, seconds));
}

engine::Task TutorialManager::ShowFor(TutorialType type, float seconds) {
    TutorialPanel* panel = GetTutorialPanel(type);
    if (!panel) {
        engine::Log::Error("Tutorials: no gesture panel of type {}; nothing is shown", TypeName(type));
        co_return;
    }
    // The panel may be destroyed during the wait, so it is reached again through this reference,
    // not the raw pointer.
    engine::Ref<TutorialPanel> shown(panel);
    panel->gameObject()->SetActive(true);
    co_await engine::Seconds(seconds);
    // If a press has closed the panel early, this hides it a second time without effect.
    if (TutorialPanel* p = shown.Get()) p->gameObject()->SetActive(false);
}

void TutorialManager::CloseTutorial(TutorialType type) {
    if (TutorialPanel* panel = GetTutorialPanel(type)) panel->Close();
}

void TutorialManager::CloseAllPanels() {
    for (const auto& ref : tutorialPanels)
        if (TutorialPanel* panel = ref.Get()) panel->Close();
}

void TutorialManagement::RegisterManager(TutorialManager* registered) {
    manager.Reset(registered);
}

void TutorialManagement::PlayTutorial(TutorialType type, float duration) {
    if (TutorialManager* m = manager.Get())
        m->PlayTutorial(type, duration);
    else
        engine::Log::Warn("Tutorials: no gesture manager is registered; {} is not shown", TypeName(type));
}

void TutorialManagement::CloseTutorial(TutorialType type) {
    // Returns silently without a manager, where PlayTutorial logs a warning.
    if (TutorialManager* m = manager.Get()) m->CloseTutorial(type);
}
