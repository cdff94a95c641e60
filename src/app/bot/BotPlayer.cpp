/*
 * Plays the game from what the scene and its texts show, sending input through BotHands.
 * BeforeFrame sets the clock from the frame number, lifts a due tap, follows scene changes and on
 * every sixth frame hands over to BaseFrame or SurvivorFrame by scene name. BaseFrame serves an
 * open panel first, then the tap-to-start banner, then one goal from ChooseGoal, which it walks
 * to, waits at and drops. SurvivorFrame keeps no goal and works out a fresh stick direction each
 * time. The clock, goal, blacklist and tap countdown carry over between frames.
 */
#include "app/bot/BotPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "base/economy/HoldToFillArea.h"
#include "base/economy/MiningCollectTriggerController.h"
#include "base/economy/MiningUnlockTriggerController.h"
#include "base/economy/MiningUpgradeTriggerArea.h"
#include "base/economy/PlanetFlightTriggerAreaController.h"
#include "base/economy/RescueWorkerLockCanvasController.h"
#include "base/economy/TriggerCheckAreaController.h"
#include "base/economy/TriggerSellAreaController.h"
#include "base/economy/UIUpgradePanelTriggerController.h"
#include "base/economy/WorkerSaveController.h"
#include "base/player/JoystickMovement.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/MoneyBarText.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/display/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "survivor/BossAreaTrigger.h"
#include "survivor/BossStateMachine.h"
#include "survivor/EnemyBase.h"
#include "survivor/MeteorBarText.h"
#include "survivor/PlayerStateMachine.h"
#include "ui/FailPanel.h"
#include "ui/PlayerUpgradePanelManager.h"
#include "ui/PlayerWeaponPanelManager.h"
#include "ui/TapToStartPanel.h"
#include "ui/WinPanel.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace om {
namespace {

// Frame numbers become game seconds through this, so frame 1800 is 30 s. It matches game time only
// while the runner steps 1/60 s frames.
constexpr double kFps = 60.0;
// Ten decisions a second. It must not drop below the three frames a tap is held, or Tap would
// ignore the press of the next decision.
constexpr int kThinkEvery = 6;  // frames between decisions
constexpr float kArriveDistance = 0.45f;

// "1.2K", "$ 350", "12" -> the amount; a text with no number gives -1.
float ParseAmount(const std::string& text) {
    // Anything before the first digit is skipped, a minus sign included, so a real amount comes
    // out non-negative and -1 can mean "no number".
    std::size_t i = 0;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) return -1.f;
    std::size_t j = i;
    while (j < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.' || text[j] == ','))
        ++j;
    // strtof would stop at a comma and read "1,250" as 1, so separators are removed first.
    std::string digits;
    for (std::size_t k = i; k < j; ++k)
        if (text[k] != ',') digits.push_back(text[k]);
    float v = std::strtof(digits.c_str(), nullptr);
    // The suffix counts only directly after the number: "1.2K" gives 1200, while "350 K" stays
    // 350.
    if (j < text.size()) {
        const char s = static_cast<char>(std::toupper(static_cast<unsigned char>(text[j])));
        if (s == 'K') v *= 1e3f;
        if (s == 'M') v *= 1e6f;
        if (s == 'B') v *= 1e9f;
    }
    return v;
}

// Null counts as not shown, so callers can pass a reference without testing it first.
bool Shown(const GameObject* go) {
    return go && go->activeInHierarchy() && !go->IsDestroying();
}

// Filters the search down to enabled components on objects that are not being destroyed. Callers
// that act on the first match depend on the order in which the search reports them.
template <typename T>
std::vector<T*> Visible() {
    std::vector<T*> out;
    GameObject::FindObjectsOfType<T>(out, false);
    out.erase(
        std::remove_if(out.begin(), out.end(),
                       [](T* c) { return !c->IsActiveAndEnabled() || c->gameObject()->IsDestroying(); }),
        out.end());
    return out;
}

// The centre of a button on the screen, if it shows and can be pressed.
bool ButtonCentre(engine::Button* b, Vec2& out) {
    if (!b || !b->IsActiveAndEnabled() || !b->IsInteractable()) return false;
    engine::RectTransform* rt = b->rectTransform();
    if (!rt) return false;
    const engine::UiRect r = rt->rect();
    // The result is written before the last test, so the caller may use it only when true is
    // returned.
    out = rt->LocalPointToScreenPoint(r.center());
    return out.x >= 0.f && out.y >= 0.f && out.x <= static_cast<float>(engine::Screen::width()) &&
           out.y <= static_cast<float>(engine::Screen::height()) && rt->ContainsScreenPoint(out);
}

// Names repeat (every cage is a cage): the place tells them apart, also across scene loads.
std::string KeyOf(const GameObject* go) {
    if (!go) return {};
    // Positions are rounded to tenths: a cage at (1.23, 0, -4.5) gets "@12,0,-45" after its name.
    // An object that moves further gets a new key, and its old blacklist entry no longer applies.
    const Vec3 p = go->transform()->position();
    return go->name() + "@" + std::to_string(std::lround(p.x * 10.f)) + "," +
           std::to_string(std::lround(p.y * 10.f)) + "," + std::to_string(std::lround(p.z * 10.f));
}

}  // namespace

BotPlayer::BotPlayer(const BotOptions& options, BotHands& hands)
    : options_(options), hands_(hands), rng_(options.seed * 0xD1B54A32D192ED03ull + 5u) {
    // The variable only has to exist; a value of 0 turns tracing on as well.
    trace_ = std::getenv("ORBIT_MINERS_BOT_TRACE") != nullptr;
    // Casual play lasts 4 to 9 minutes unless a length is given. A given length draws nothing from
    // rng_, so the same seed then makes different later choices.
    if (options_.profile == "casual") {
        std::uniform_real_distribution<double> len(240.0, 540.0);
        sessionLength_ = options_.sessionSeconds > 0.0 ? options_.sessionSeconds : len(rng_);
    }
    if (options_.writeLog && engine::Storage::EnsureDataDir())
        log_.Open(engine::Storage::PathInDataDir(ProgressLog::kFileName), options_.profile);
}

// Each call advances rng_, so adding, removing or reordering calls changes every later choice for
// a seed.
bool BotPlayer::Chance(double p) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    return u(rng_) < p;
}

// Entries are not erased when they run out; they just stop counting once the clock reaches their
// deadline. A new entry replaces the old deadline, even with an earlier one.
bool BotPlayer::Blacklisted(const std::string& key) const {
    auto it = blacklist_.find(key);
    return it != blacklist_.end() && it->second > now_;
}

void BotPlayer::Blacklist(const std::string& key, double seconds) {
    blacklist_[key] = now_ + seconds;
}

// Looked up afresh at each call, so no pointer to the player is kept across a scene change. The
// base level's walker is tried before the survivor level's player.
Transform* BotPlayer::Player() const {
    if (auto* m = GameObject::FindObjectOfType<JoystickMovement>()) return m->transform();
    if (auto* p = GameObject::FindObjectOfType<PlayerStateMachine>()) return p->transform();
    return nullptr;
}

// Reads the amount off the money bar instead of the record, so the bot knows no more than the
// screen shows: "1.2K" counts as 1200 whatever the exact sum. With no readable bar it is 0, and
// nothing looks affordable.
float BotPlayer::Money() const {
    for (auto* bar : Visible<vantro::MoneyKit::MoneyBarText>()) {
        const engine::Text* t = bar->moneyText.Get();
        if (!t) t = bar->gameObject()->GetComponent<engine::Text>();
        if (t && Shown(t->gameObject())) {
            const float v = ParseAmount(t->text);
            if (v >= 0.f) return v;
        }
    }
    return 0.f;
}

int BotPlayer::CarriedPieces() const {
    for (auto* bar : Visible<MeteorBarText>())
        if (const engine::Text* t = bar->meteorText.Get())
            return static_cast<int>(std::max(0.f, ParseAmount(t->text)));
    // No bar, or a bar without a number, means nothing is carried.
    return 0;
}

// Starts a press that BeforeFrame lifts: pressed on frame 60, the count falls to 2, 1 and 0 on the
// next frames and the pointer goes up on frame 63. A tap asked for meanwhile is dropped, so
// presses do not overlap.
void BotPlayer::Tap(Vec2 screen) {
    if (tapFrames_ > 0) return;
    hands_.PointerDown(screen);
    tapAt_ = screen;
    tapFrames_ = 3;
}

bool BotPlayer::PressIfShown(engine::Button* button) {
    Vec2 at;
    if (!ButtonCentre(button, at)) return false;
    Tap(at);
    return true;
}

void BotPlayer::WalkTo(Transform* target) {
    Transform* player = Player();
    if (!player || !target) {
        hands_.Stick(Vec2(0.f));
        return;
    }
    // The offset is turned into the player's own axes, with local x as stick x and local z as
    // stick y; height is ignored. A local offset of (3, 4) gives a full push of (0.6, 0.8). Below
    // 1e-4 the stick is centred, which avoids dividing by zero.
    const Vec3 local = player->InverseTransformDirection(target->position() - player->position());
    const Vec2 flat(local.x, local.z);
    const float len = glm::length(flat);
    hands_.Stick(len < 1e-4f ? Vec2(0.f) : flat / len);
}

// ---------------------------------------------------------------- frame

void BotPlayer::BeforeFrame(engine::Runtime& runtime, long long frame) {
    runtime_ = &runtime;
    frame_ = frame;
    now_ = static_cast<double>(frame) / kFps;
    // Must precede every push, since it gives the hands their runtime and the frame number they
    // record. The due tap is lifted next, ahead of the finished_ test, so that finishing does not
    // leave the pointer down.
    hands_.BeginFrame(runtime, frame);
    if (tapFrames_ > 0 && --tapFrames_ == 0) hands_.PointerUp(tapAt_);
    if (finished_) return;

    const std::string& scene = runtime.Scenes().ActiveSceneName();
    if (scene != scene_) {
        // The old goal's target belongs to the scene that just closed, and a stick still held over
        // would steer the new one.
        scene_ = scene;
        sceneSince_ = now_;
        goal_ = Goal{};
        hands_.Stick(Vec2(0.f));
        // The milestone is taken once per run, and not at all when the log already knows of an
        // earlier arrival.
        if (scene_ == "BaseLevel_2" && planet2At_ < 0.0 && !log_.reachedPlanet2Before()) {
            planet2At_ = now_;
            if (::GameData* d = vantro::GlobalData::GameData())
                log_.Mark(*d, now_, scene_, "planet2_reached", options_.profile);
            engine::Log::Info("bot: reached planet 2 after {:.1f} s of play", planet2PlaySeconds());
        }
    }
    // The record is loaded once a level opens (the splash and the opening cinematic come first).
    const bool inLevel = scene_.rfind("BaseLevel_", 0) == 0 || scene_.rfind("SurvivorLevel_", 0) == 0;
    ::GameData* data = inLevel ? vantro::GlobalData::GameData() : nullptr;
    if (!started_ && data) {
        log_.Mark(*data, now_, scene_, "session_start", options_.profile);
        started_ = true;
    }
    if (frame % 30 == 0 && data) log_.Observe(*data, now_, scene_);

    // A negative afterPlanet2Seconds switches this ending off.
    if (planet2At_ >= 0.0 && options_.afterPlanet2Seconds >= 0.0 &&
        now_ - planet2At_ >= options_.afterPlanet2Seconds) {
        finished_ = true;
        return;
    }
    // Between decisions the stick keeps its last push, so a walk goes on without new events.
    if (frame % kThinkEvery != 0) return;
    if (now_ - sceneSince_ < 0.5) return;  // a scene just opened: let it settle like a person would
    if (scene_.rfind("BaseLevel_", 0) == 0)
        BaseFrame();
    else if (scene_.rfind("SurvivorLevel_", 0) == 0)
        SurvivorFrame();
    else
        hands_.Stick(Vec2(0.f));
}

void BotPlayer::Release(engine::Runtime& runtime) {
    // The releases are numbered one past the last frame driven, so a recording holds them after
    // all other input. ReleaseAll also lifts a tap in progress, which is why the countdown is
    // cleared.
    hands_.BeginFrame(runtime, frame_ + 1);
    hands_.ReleaseAll();
    tapFrames_ = 0;
    if (::GameData* d = vantro::GlobalData::GameData()) {
        log_.Observe(*d, now_, scene_);
        log_.Mark(*d, now_, scene_, "session_end", options_.profile);
    }
}

// ---------------------------------------------------------------- panels and banners

bool BotPlayer::HandlePanels() {
    auto* upgrade = GameObject::FindObjectOfType<PlayerUpgradePanelManager>();
    auto* weapon = GameObject::FindObjectOfType<PlayerWeaponPanelManager>();
    const bool upgradeOpen = upgrade && upgrade->isPanelOpen;
    const bool weaponOpen = weapon && weapon->IsPanelOpen;
    if (!upgradeOpen && !weaponOpen) {
        // Clearing the time gives the next panel its own opening delay.
        panelOpenedAt_ = -1.0;
        return false;
    }
    hands_.Stick(Vec2(0.f));
    if (panelOpenedAt_ < 0.0) panelOpenedAt_ = now_;
    // Waits 0.7 s after the panel opens and 0.6 s between actions. True is returned while waiting
    // too, so BaseFrame does not walk off with a panel open.
    if (now_ < nextPanelAction_ || now_ - panelOpenedAt_ < 0.7) return true;
    nextPanelAction_ = now_ + 0.6;
    const float money = Money();

    struct Offer {
        engine::Button* button;
        float price;
    };
    std::vector<Offer> offers;
    float cheapest = -1.f;
    auto consider = [&](engine::Button* b, const engine::Text* priceText) {
        if (!b || !b->IsActiveAndEnabled() || !priceText) return;
        const float price = ParseAmount(priceText->text);
        if (price < 0.f) return;
        // The lowest price is kept even when it cannot be paid. ChooseGoal later compares it with
        // the wallet to decide whether another visit is worthwhile.
        if (cheapest < 0.f || price < cheapest) cheapest = price;
        if (b->IsInteractable() && price <= money) offers.push_back({b, price});
    };
    if (upgradeOpen) {
        for (auto& ref : upgrade->incrementalReferenceSettings)
            consider(ref.IncrementalButton.Get(), ref.IncrementalButtonCostText.Get());
        upgradeSeen_ = true;
        // With no price left to read, 1e30 is stored, which the wallet will not reach, so
        // ChooseGoal stops picking this panel.
        upgradeCheapest_ = cheapest < 0.f ? 1e30f : cheapest;
    } else {
        // Rows go from the weakest weapon to the strongest. Greedy levels only the strongest it
        // owns (upgrading a row also selects that weapon); casual levels whatever it fancies.
        std::size_t strongest = 0;
        // The last row with an active upgrade button is taken as the strongest owned. With buttons
        // on rows 0 and 2, greedy ignores the upgrade on row 0 but still considers every unlock.
        for (std::size_t i = 0; i < weapon->weaponUIStructs.size(); ++i) {
            const engine::Button* up = weapon->weaponUIStructs[i].UpgradeButton.Get();
            if (up && up->IsActiveAndEnabled()) strongest = i;
        }
        for (std::size_t i = 0; i < weapon->weaponUIStructs.size(); ++i) {
            auto& row = weapon->weaponUIStructs[i];
            consider(row.UnlockButton.Get(), row.UnlockButtonText.Get());
            if (options_.profile != "greedy" || i >= strongest)
                consider(row.UpgradeButton.Get(), row.UpgradeButtonText.Get());
        }
        weaponSeen_ = true;
        weaponCheapest_ = cheapest < 0.f ? 1e30f : cheapest;
    }
    // Greedy buys the cheapest thing first (the most levels for the money); casual picks any.
    std::sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) { return a.price < b.price; });
    const bool bored = now_ - lastPurchaseAt_ >= 100.0;
    // Chance is reached only by a casual player who is not bored, so the other cases draw no
    // random number.
    const bool buy = !offers.empty() && (options_.profile == "greedy" || bored || Chance(0.75));
    if (buy) {
        std::size_t pick = 0;
        if (options_.profile == "casual" && offers.size() > 1) pick = rng_() % offers.size();
        // A pick whose centre cannot be tapped falls through to closing the panel.
        if (PressIfShown(offers[pick].button)) {
            lastPurchaseAt_ = now_;
            return true;
        }
    }
    // Nothing (more) to buy: close with a tap on the dimmed screen beside the card.
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const bool odd = (frame_ / kThinkEvery) % 2 == 0;
    Tap(odd ? Vec2(w * 0.04f, h * 0.03f) : Vec2(w * 0.96f, h * 0.97f));
    return true;
}

// ---------------------------------------------------------------- base level

bool BotPlayer::StillWorthIt(const Goal& g) {
    // A hidden or destroyed target ends the goal whatever its kind. A cage also ends once its
    // worker is saved, and paying in ends when less than 1 is left to pay with.
    GameObject* go = g.target.Get();
    if (!Shown(go)) return false;
    switch (g.kind) {
        case GoalKind::Cage: {
            auto* lock = go->GetComponent<RescueWorkerLockCanvasController>();
            WorkerSaveController* w = lock ? lock->workerSaveController.Get() : nullptr;
            return w && !w->isSaved;
        }
        case GoalKind::PayIn:
            return Money() >= 1.f;
        default:
            return true;
    }
}

// Picks the next errand by fixed priority: the first block that finds a usable target returns.
// When none does, the kind stays None, and BaseFrame stands still and asks again at its next
// decision.
void BotPlayer::ChooseGoal() {
    const float money = Money();
    const bool casual = options_.profile == "casual";
    goal_ = Goal{};
    goal_.startedAt = now_;
    auto set = [&](GoalKind kind, GameObject* go) {
        goal_.kind = kind;
        goal_.target.Reset(go);
        // The key is stored now because the target may be gone by the time the goal is
        // blacklisted.
        goal_.key = KeyOf(go);
    };

    // The rocket's launch pad shows only once the rocket is whole.
    for (auto* rocket : Visible<PlanetFlightTriggerAreaController>())
        if (!Blacklisted(KeyOf(rocket->gameObject()))) return set(GoalKind::Rocket, rocket->gameObject());
    // A worker calling for help.
    for (auto* lock : Visible<RescueWorkerLockCanvasController>()) {
        WorkerSaveController* w = lock->workerSaveController.Get();
        if (!w || w->isSaved || !Shown(w->helpMeText.Get())) continue;
        if (!Blacklisted(KeyOf(lock->gameObject()))) return set(GoalKind::Cage, lock->gameObject());
    }
    // Pieces waiting on the pile, then carried pieces to the sell area.
    const int carried = CarriedPieces();
    for (auto* pile : Visible<MiningCollectTriggerController>()) {
        const engine::Text* t = pile->pieceCountText.Get();
        // A hidden count reads as -1 and fails both thresholds. Casual waits for five pieces,
        // while greedy fetches a single one.
        const float n = t && Shown(t->gameObject()) ? ParseAmount(t->text) : -1.f;
        if (n >= (casual ? 5.f : 1.f) && !Blacklisted(KeyOf(pile->gameObject())))
            return set(GoalKind::Collect, pile->gameObject());
    }
    if (carried > 0)
        for (auto* sell : Visible<TriggerSellAreaController>())
            if (!Blacklisted(KeyOf(sell->gameObject()))) return set(GoalKind::Sell, sell->gameObject());

    // Purchases: the cheapest affordable one (an area, the upgrade panel, the weapon panel).
    struct Option {
        GoalKind kind;
        GameObject* go;
        float price;
    };
    std::vector<Option> options;
    auto area = [&](MiningPaymentArea* a) {
        const engine::Text* t = a->costText.Get();
        if (!t || !Shown(t->gameObject())) return;
        // The price has to be positive, which also rules out a text without a number, as that
        // parses to -1.
        const float price = ParseAmount(t->text);
        if (price > 0.f && price <= money && !Blacklisted(KeyOf(a->gameObject())))
            options.push_back({GoalKind::PayIn, a->gameObject(), price});
    };
    for (auto* a : Visible<MiningUnlockTriggerController>()) area(a);
    for (auto* a : Visible<MiningUpgradeTriggerArea>())
        if (!a->IsAtLastLevel()) area(a);
    for (auto* p : Visible<UIUpgradePanelTriggerController>()) {
        const bool upgrades = p->openPanelType == OpenPanelType::PLAYER_INCREMENTALS;
        const bool seen = upgrades ? upgradeSeen_ : weaponSeen_;
        const float cheapest = upgrades ? upgradeCheapest_ : weaponCheapest_;
        if (Blacklisted(KeyOf(p->gameObject()))) continue;
        // A panel not yet visited is offered at price 0, so it sorts first and gets opened to
        // learn its prices. Later it is offered only when its remembered cheapest price fits: at
        // 500 with 350 in the wallet it is left out.
        if ((!seen && money > 0.f) || (seen && cheapest <= money))
            options.push_back({upgrades ? GoalKind::UpgradePanel : GoalKind::WeaponPanel, p->gameObject(),
                               seen ? cheapest : 0.f});
    }
    if (trace_) engine::Log::Info("bot {:.1f}s: {} purchases within reach", now_, options.size());
    // Casual passes some chances up, but not when it has bought nothing for a while (boredom wins).
    const bool passUp = casual && now_ - lastPurchaseAt_ < 100.0 && Chance(0.25);
    if (!options.empty() && !passUp) {
        std::sort(options.begin(), options.end(),
                  [](const Option& a, const Option& b) { return a.price < b.price; });
        // Greedy takes the first entry, the cheapest after sorting; casual takes any of them.
        const Option& o = options[casual ? rng_() % options.size() : 0];
        return set(o.kind, o.go);
    }
    if (casual && Chance(0.15)) {
        goal_.kind = GoalKind::Wander;
        return;
    }
    // Nothing to buy: off to space to earn.
    for (auto* jump : Visible<TriggerCheckAreaController>())
        if (!Blacklisted(KeyOf(jump->gameObject()))) return set(GoalKind::Jump, jump->gameObject());
}

void BotPlayer::BaseFrame() {
    if (HandlePanels()) {
        // Done with this panel for a while: it opens again only after stepping out and back in.
        if (goal_.kind == GoalKind::UpgradePanel || goal_.kind == GoalKind::WeaponPanel) {
            // The eight seconds run from the first decision that finds the panel open. The goal is
            // cleared here, so later passes with the same panel do not extend them.
            Blacklist(goal_.key, 8.0);
            goal_ = Goal{};
        }
        return;
    }
    // A banner that waits for a tap (the level's tap to start).
    if (auto* tap = GameObject::FindObjectOfType<TapToStartPanel>()) {
        if (!tap->started() && Shown(tap->panelVisual.Get())) {
            hands_.Stick(Vec2(0.f));
            if (now_ >= nextTapToStart_) {
                Tap(Vec2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.62f));
                nextTapToStart_ = now_ + 1.0;
            }
            return;
        }
    }
    // Ends the session only between goals, so an errand under way is completed first. Once
    // finished_ is set, BeforeFrame makes no more decisions.
    if (options_.profile == "casual" && now_ >= sessionLength_ && goal_.kind == GoalKind::None) {
        finished_ = true;  // the player puts the phone away
        hands_.Stick(Vec2(0.f));
        return;
    }
    if (goal_.kind != GoalKind::None && !StillWorthIt(goal_)) {
        // Keeps a pad that just ended from being chosen again at once, for instance when the
        // wallet ran empty on it.
        if (goal_.kind == GoalKind::PayIn) Blacklist(goal_.key, 5.0);
        goal_ = Goal{};
    }
    if (goal_.kind == GoalKind::None) {
        ChooseGoal();
        if (trace_)
            engine::Log::Info(
                "bot {:.1f}s: goal {} {} (money {}, carried {})", now_, static_cast<int>(goal_.kind),
                goal_.target.Get() ? goal_.target.Get()->name() : std::string("-"), Money(), CarriedPieces());
    }
    if (goal_.kind == GoalKind::None) {
        hands_.Stick(Vec2(0.f));
        return;
    }
    if (goal_.kind == GoalKind::Wander) {
        if (now_ - goal_.startedAt > 4.0)
            goal_ = Goal{};
        else if (hands_.stick() == Vec2(0.f)) {
            const float a = static_cast<float>(rng_() % 360) * 0.0174533f;
            hands_.Stick(Vec2(std::cos(a), std::sin(a)));
        }
        return;
    }

    GameObject* target = goal_.target.Get();
    Transform* player = Player();
    if (!target || !player) {
        goal_ = Goal{};
        return;
    }
    const Vec3 local =
        player->InverseTransformDirection(target->transform()->position() - player->position());
    // The height difference is left out, so a target above or below the player can still be
    // reached.
    const float flat = glm::length(Vec2(local.x, local.z));
    // A negative arrivedAt means still walking. It is set once, within 0.45 of the target, and
    // from then on the waiting time counts.
    if (goal_.arrivedAt < 0.0) {
        if (flat > kArriveDistance) {
            WalkTo(target->transform());
            if (now_ - goal_.startedAt > 60.0) {  // cannot get there: try something else for a while
                engine::Log::Warn("bot: could not reach {} in 60 s", target->name());
                Blacklist(goal_.key, 60.0);
                goal_ = Goal{};
            }
            return;
        }
        goal_.arrivedAt = now_;
    }
    // Stand still in the area and wait for it to act.
    hands_.Stick(flat > kArriveDistance * 2.5f ? Vec2(glm::normalize(Vec2(local.x, local.z))) : Vec2(0.f));
    const double held = now_ - goal_.arrivedAt;
    double limit = 4.0;
    switch (goal_.kind) {
        case GoalKind::Collect:
            limit = 0.8;
            break;
        case GoalKind::Sell:
            limit = 5.0;
            // A zero limit ends the goal in this same pass, once a second has gone by and nothing
            // is carried any more.
            if (held > 1.0 && CarriedPieces() == 0) limit = 0.0;
            break;
        case GoalKind::PayIn:
            limit = 12.0;
            break;
        case GoalKind::UpgradePanel:
        case GoalKind::WeaponPanel:
            limit = 5.0;
            break;
        case GoalKind::Cage:
            limit = 6.0;
            break;
        case GoalKind::Rocket:
        case GoalKind::Jump:
            limit = 10.0;
            break;
        default:
            break;
    }
    if (held >= limit) {
        // The pile is taken on entering: come back once it has grown again.
        if (goal_.kind == GoalKind::Collect) Blacklist(goal_.key, options_.profile == "casual" ? 40.0 : 15.0);
        // Selling and paying in are not listed here, so after their limit they can be chosen again
        // straight away.
        if (goal_.kind == GoalKind::UpgradePanel || goal_.kind == GoalKind::WeaponPanel ||
            goal_.kind == GoalKind::Rocket || goal_.kind == GoalKind::Jump || goal_.kind == GoalKind::Cage) {
            // It should have acted by now: step out and leave it for a while.
            const auto* area = target->GetComponent<HoldToFillArea>();
            engine::Log::Warn("bot: {} did not act after {:.0f} s (gauge {:.2f}, {:.2f} m off)",
                              target->name(), held, area ? area->currentFillAmount : -1.f, flat);
            Blacklist(goal_.key, goal_.kind == GoalKind::Rocket ? 120.0 : 30.0);
        }
        goal_ = Goal{};
    }
}

// ---------------------------------------------------------------- survivor level

void BotPlayer::SurvivorFrame() {
    // The run's end panels.
    for (auto* win : Visible<WinPanel>())
        if (Shown(win->panelWrapper.Get())) {
            hands_.Stick(Vec2(0.f));
            // The result is not needed: while the panel shows, each decision tries again until the
            // button can be pressed.
            PressIfShown(win->nextButton.Get());
            return;
        }
    for (auto* fail : Visible<FailPanel>())
        if (Shown(fail->panelWrapper.Get())) {
            hands_.Stick(Vec2(0.f));
            PressIfShown(fail->retryButton.Get());
            return;
        }
    if (auto* tap = GameObject::FindObjectOfType<TapToStartPanel>()) {
        if (!tap->started()) {
            hands_.Stick(Vec2(0.f));
            // Waits 1.5 s after the scene opens, then taps at most once a second until the level
            // has started.
            if (now_ >= nextTapToStart_ && now_ - sceneSince_ > 1.5) {
                Tap(Vec2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.62f));
                nextTapToStart_ = now_ + 1.0;
            }
            return;
        }
    }
    auto* player = GameObject::FindObjectOfType<PlayerStateMachine>();
    if (!player) {
        hands_.Stick(Vec2(0.f));
        return;
    }
    const Vec3 p = player->transform()->position();
    // Grows by 2.5 a second at ten decisions a second. The boss fight uses 0.35 of it, so one sway
    // from side to side and back takes about 7.2 s.
    swayPhase_ += 0.25f;
    if (trace_ && frame_ % 120 == 0)
        engine::Log::Info("bot {:.1f}s: flying at ({:.1f}, {:.1f})", now_, p.x, p.y);

    // The boss once its arena closed: keep at shooting distance and keep moving.
    for (auto* area : Visible<BossAreaTrigger>()) {
        BossStateMachine* boss = area->bossSM.Get();
        if (!area->IsClosed() || !boss || !Shown(boss->gameObject())) continue;
        const Vec3 b = boss->transform()->position();
        Vec2 to(b.x - p.x, b.y - p.y);
        const float dist = glm::length(to);
        if (dist < 1e-3f)
            to = Vec2(0.f, 1.f);
        else
            to /= dist;
        // Perpendicular to the line to the boss, so the sway circles it without changing the
        // distance much.
        const Vec2 side(-to.y, to.x);
        Vec2 stick =
            to * std::clamp((dist - 8.f) / 3.f, -1.f, 1.f) + side * (0.8f * std::sin(swayPhase_ * 0.35f));
        // Only longer vectors are shortened to 1, so a gentle push near the right distance stays
        // gentle. At distance 9.5 the forward part is 1.5 / 3 = 0.5, from 11 on it is full, and
        // below 5 it is full retreat.
        const float len = glm::length(stick);
        hands_.Stick(len > 1.f ? stick / len : stick);
        return;
    }
    // Otherwise climb, leaning towards the nearest target ahead and away from anything too close.
    float targetX = 0.f;
    float best = 1e9f;
    Vec2 away(0.f);
    for (auto* e : Visible<EnemyBase>()) {
        if (e->IsDied) continue;
        const Vec3 q = e->transform()->position();
        const Vec2 d(q.x - p.x, q.y - p.y);
        const float dist = glm::length(d);
        // Each enemy within 2.2 adds a push of length 1, whatever its exact distance. One in
        // almost the same spot is left out, as the division would blow up.
        if (dist < 2.2f && dist > 1e-3f) away -= d / dist;
        // Only enemies from 1 below to 14 above the player attract it, and the nearest of them
        // wins.
        if (d.y > -1.f && d.y < 14.f && dist < best) {
            best = dist;
            targetX = q.x;
        }
    }
    // A boss area whose entry leaves a lane (a boss beaten before): fly past it through the lane.
    for (auto* area : Visible<BossAreaTrigger>()) {
        const auto* box = area->gameObject()->GetComponent<engine::BoxCollider>();
        if (!box || area->IsClosed()) continue;
        const Vec3 c = area->transform()->position() + box->center();
        const Vec3 size = box->size();
        // Applies from 45 below the area's lower edge to 1 above its upper edge. For a centre at y
        // 100 and a height of 10 that is 50 to 106.
        if (p.y > c.y + size.y * 0.5f + 1.f || p.y < c.y - size.y * 0.5f - 45.f) continue;
        const float left = c.x - size.x * 0.5f - 2.5f;
        const float right = c.x + size.x * 0.5f + 2.5f;
        // Only an entry narrower than the play field leaves a lane; the lane nearer the middle is inside it.
        if (size.x >= 2.f * std::max(std::abs(left), std::abs(right)) - 6.f && std::abs(c.x) < 0.5f &&
            size.x > 25.f)
            continue;
        // The lanes run 2.5 outside each edge, and the one closer to x = 0 is preferred. An entry
        // 10 wide at x 4 has lanes at -3.5 and 11.5, so -3.5 is taken.
        const float lane = std::abs(left) < std::abs(right) ? left : right;
        const float laneOther = std::abs(left) < std::abs(right) ? right : left;
        // Between two lanes of a centred entry, keep the nearer one.
        targetX =
            (std::abs(c.x) < 0.5f && std::abs(p.x - laneOther) < std::abs(p.x - lane)) ? laneOther : lane;
        // Staying in the lane goes before dodging enemies, so their push is dropped here.
        away = Vec2(0.f);
        break;
    }
    // The sideways push grows with the offset and is full from 3 on, over a constant climb. An
    // offset of 1.5 gives (0.5, 1), which is shortened to about (0.45, 0.89) when nothing is
    // close.
    Vec2 stick(std::clamp((targetX - p.x) / 3.f, -1.f, 1.f), 1.f);
    stick += away * 1.5f;
    const float len = glm::length(stick);
    hands_.Stick(len > 1.f ? stick / len : stick);
}

}  // namespace om
