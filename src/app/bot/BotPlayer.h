#pragma once
// A player made of code. It looks at what a person sees (where the areas,
// the cages and the aliens stand, the signs' prices, the HUD's counters,
// which panel or banner shows and where its buttons are) and plays only
// through BotHands: the stick, pointer presses and keys. It never calls game
// code to act and never writes the record; the progress log only reads it.
//
// Profiles: "greedy" always heads for the best purchase it can afford and
// otherwise earns; "casual" plays short sessions (the caller restarts the
// game after a break of time away), skips some purchases and dawdles.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "app/InputDriver.h"
#include "app/bot/BotHands.h"
#include "app/bot/ProgressLog.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace om {

struct BotOptions {
    std::string profile = "greedy";
    unsigned long long seed = 1;
    // Stop once planet 2 was reached and this much more game time passed (< 0: keep playing).
    double afterPlanet2Seconds = 5.0;
    // Casual: this session's length of play (0: the profile's own choice).
    double sessionSeconds = 0.0;
    bool writeLog = true;
};

class BotPlayer final : public InputDriver {
public:
    static bool IsProfile(const std::string& name) { return name == "greedy" || name == "casual"; }

    BotPlayer(const BotOptions& options, BotHands& hands);
    void BeforeFrame(engine::Runtime& runtime, long long frame) override;
    void Release(engine::Runtime& runtime) override;
    bool Finished() const override { return finished_; }

    // Game seconds of this session until planet 2 was first reached (< 0: not yet).
    double planet2Seconds() const { return planet2At_; }
    // Including earlier sessions of the same data directory.
    double planet2PlaySeconds() const {
        return planet2At_ < 0 ? -1.0 : log_.previousPlaySeconds() + planet2At_;
    }
    ProgressLog& log() { return log_; }

private:
    enum class GoalKind { None, Collect, Sell, PayIn, UpgradePanel, WeaponPanel, Cage, Rocket, Jump, Wander };
    struct Goal {
        GoalKind kind = GoalKind::None;
        engine::Ref<engine::GameObject> target;
        double startedAt = 0.0;
        double arrivedAt = -1.0;
        std::string key;  // for blacklisting
    };

    void BaseFrame();
    void SurvivorFrame();
    bool HandlePanels();
    bool PressIfShown(engine::Button* button);
    void Tap(engine::Vec2 screen);
    void ChooseGoal();
    bool StillWorthIt(const Goal& g);
    void WalkTo(engine::Transform* target);
    engine::Transform* Player() const;
    float Money() const;
    int CarriedPieces() const;
    bool Blacklisted(const std::string& key) const;
    void Blacklist(const std::string& key, double seconds);
    bool Chance(double p);

    BotOptions options_;
    BotHands& hands_;
    ProgressLog log_;
    std::mt19937_64 rng_;
    engine::Runtime* runtime_ = nullptr;
    long long frame_ = 0;
    double now_ = 0.0;  // game seconds of this session
    std::string scene_;
    double sceneSince_ = 0.0;
    Goal goal_;
    std::map<std::string, double> blacklist_;  // key -> until
    // Prices a player remembers from the panels (the cheapest thing seen there).
    float upgradeCheapest_ = 0.f;
    float weaponCheapest_ = 0.f;
    bool upgradeSeen_ = false, weaponSeen_ = false;
    // Pointer taps in flight: press this frame, release a few frames on.
    int tapFrames_ = 0;
    engine::Vec2 tapAt_{0.f};
    double nextPanelAction_ = 0.0;
    double lastPurchaseAt_ = 0.0;
    double panelOpenedAt_ = -1.0;
    double nextTapToStart_ = 0.0;
    double planet2At_ = -1.0;
    double sessionLength_ = 0.0;
    bool sessionEnding_ = false;
    bool finished_ = false;
    bool started_ = false;
    float swayPhase_ = 0.f;
    bool trace_ = false;  // ORBIT_MINERS_BOT_TRACE: a log line per decision
};

}  // namespace om
