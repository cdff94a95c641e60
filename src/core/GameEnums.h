/*
 * Gives each enumeration its numbers and its text forms. They all come as three pieces: the enum,
 * a constant table pairing values with names, and an EnumEntries overload that hands out the
 * table. Generic code such as Extentions::ToStringFast can then get from a value to its name, with
 * the overload chosen by the value's type. Nothing here checks that a table is complete, so a new
 * value needs its row added in the same change.
 */
#pragma once
// The data enumerations that key the progress record and the configuration.
// All are 32-bit signed; the value names are also their text forms (scene names,
// analytics sources, labels), so the tables below must match the values exactly.
#include <cstdint>
#include <span>

#include "core/EnumName.h"

// Numbers run one below the names: PLANET_3 is 2, so a planet's number cannot be shown as its
// label.
enum class PlanetType : std::int32_t {
    PLANET_1 = 0,
    PLANET_2 = 1,
    PLANET_3 = 2,
};
// A value without a row has no name: were PLANET_3 left out, ToStringFast would give "2" for it.
// Being inline constexpr, the table is one shared object however many files include this header.
inline constexpr EnumEntry<PlanetType> kPlanetTypeEntries[] = {
    {PlanetType::PLANET_1, "PLANET_1"},
    {PlanetType::PLANET_2, "PLANET_2"},
    {PlanetType::PLANET_3, "PLANET_3"},
};
// The argument is unnamed and its value ignored; only its type matters, as it picks this overload.
// The span points at a static table, so it stays valid for the whole run.
constexpr std::span<const EnumEntry<PlanetType>> EnumEntries(PlanetType) {
    return kPlanetTypeEntries;
}

// AREA_10 is 9. Order areas by number, not by name: as text, "AREA_10" comes before "AREA_2".
enum class MiningAreaType : std::int32_t {
    AREA_1 = 0,
    AREA_2 = 1,
    AREA_3 = 2,
    AREA_4 = 3,
    AREA_5 = 4,
    AREA_6 = 5,
    AREA_7 = 6,
    AREA_8 = 7,
    AREA_9 = 8,
    AREA_10 = 9,
};
inline constexpr EnumEntry<MiningAreaType> kMiningAreaTypeEntries[] = {
    {MiningAreaType::AREA_1, "AREA_1"}, {MiningAreaType::AREA_2, "AREA_2"},
    {MiningAreaType::AREA_3, "AREA_3"}, {MiningAreaType::AREA_4, "AREA_4"},
    {MiningAreaType::AREA_5, "AREA_5"}, {MiningAreaType::AREA_6, "AREA_6"},
    {MiningAreaType::AREA_7, "AREA_7"}, {MiningAreaType::AREA_8, "AREA_8"},
    {MiningAreaType::AREA_9, "AREA_9"}, {MiningAreaType::AREA_10, "AREA_10"},
};
constexpr std::span<const EnumEntry<MiningAreaType>> EnumEntries(MiningAreaType) {
    return kMiningAreaTypeEntries;
}

// Base levels take 0 and 1, survivor levels 2 and 3. A third base level would have to take 4, not
// 2, to leave the survivor numbers as they are.
enum class LevelNames : std::int32_t {
    BaseLevel_1 = 0,
    BaseLevel_2 = 1,
    SurvivorLevel_1 = 2,
    SurvivorLevel_2 = 3,
};
inline constexpr EnumEntry<LevelNames> kLevelNamesEntries[] = {
    {LevelNames::BaseLevel_1, "BaseLevel_1"},
    {LevelNames::BaseLevel_2, "BaseLevel_2"},
    {LevelNames::SurvivorLevel_1, "SurvivorLevel_1"},
    {LevelNames::SurvivorLevel_2, "SurvivorLevel_2"},
};
constexpr std::span<const EnumEntry<LevelNames>> EnumEntries(LevelNames) {
    return kLevelNamesEntries;
}

// The kind of level, separate from LevelNames. GameData::FindTutorial words its log line by
// testing for BASE alone, so a third kind would be reported as SURVIVOR until that line is
// extended.
enum class LevelType : std::int32_t {
    BASE = 0,
    SURVIVOR = 1,
};
inline constexpr EnumEntry<LevelType> kLevelTypeEntries[] = {
    {LevelType::BASE, "BASE"},
    {LevelType::SURVIVOR, "SURVIVOR"},
};
constexpr std::span<const EnumEntry<LevelType>> EnumEntries(LevelType) {
    return kLevelTypeEntries;
}

// Key for GameData::FindIncremental. A default-built record carries FUEL, so an entry whose type
// was not set answers a FUEL lookup.
enum class PlayerIncrementalType : std::int32_t {
    FUEL = 0,
    SPEED = 1,
    ARMOR = 2,
    INCOME = 3,
};
inline constexpr EnumEntry<PlayerIncrementalType> kPlayerIncrementalTypeEntries[] = {
    {PlayerIncrementalType::FUEL, "FUEL"},
    {PlayerIncrementalType::SPEED, "SPEED"},
    {PlayerIncrementalType::ARMOR, "ARMOR"},
    {PlayerIncrementalType::INCOME, "INCOME"},
};
constexpr std::span<const EnumEntry<PlayerIncrementalType>> EnumEntries(PlayerIncrementalType) {
    return kPlayerIncrementalTypeEntries;
}

enum class IncreaseType : std::int32_t {
    LINEAR = 0,
    PERCENTILE = 1,
};
inline constexpr EnumEntry<IncreaseType> kIncreaseTypeEntries[] = {
    {IncreaseType::LINEAR, "LINEAR"},
    {IncreaseType::PERCENTILE, "PERCENTILE"},
};
constexpr std::span<const EnumEntry<IncreaseType>> EnumEntries(IncreaseType) {
    return kIncreaseTypeEntries;
}

// These are not bit flags: the numbers of MANUAL and AUTO combined with "or" give 1, which is
// AUTO, not BOTH. A test for manual use has to accept both MANUAL and BOTH.
enum class IncrementalUseType : std::int32_t {
    MANUAL = 0,
    AUTO = 1,
    BOTH = 2,
};
inline constexpr EnumEntry<IncrementalUseType> kIncrementalUseTypeEntries[] = {
    {IncrementalUseType::MANUAL, "MANUAL"},
    {IncrementalUseType::AUTO, "AUTO"},
    {IncrementalUseType::BOTH, "BOTH"},
};
constexpr std::span<const EnumEntry<IncrementalUseType>> EnumEntries(IncrementalUseType) {
    return kIncrementalUseTypeEntries;
}

// STAR_BLASTER is the initial active weapon in GameData and also the default type of a
// WeaponsSettings entry.
enum class WeaponType : std::int32_t {
    STAR_BLASTER = 0,
    NEBULA_CANNON = 1,
    QUANTUM_DISRUPTOR = 2,
    PULSAR_DESTABILIZER = 3,
    ANTIMATTER_ANNIHILATOR = 4,
};
inline constexpr EnumEntry<WeaponType> kWeaponTypeEntries[] = {
    {WeaponType::STAR_BLASTER, "STAR_BLASTER"},
    {WeaponType::NEBULA_CANNON, "NEBULA_CANNON"},
    {WeaponType::QUANTUM_DISRUPTOR, "QUANTUM_DISRUPTOR"},
    {WeaponType::PULSAR_DESTABILIZER, "PULSAR_DESTABILIZER"},
    {WeaponType::ANTIMATTER_ANNIHILATOR, "ANTIMATTER_ANNIHILATOR"},
};
constexpr std::span<const EnumEntry<WeaponType>> EnumEntries(WeaponType) {
    return kWeaponTypeEntries;
}

enum class SkinType : std::int32_t {
    HEAD = 0,
    BODY = 1,
    BAG = 2,
};
inline constexpr EnumEntry<SkinType> kSkinTypeEntries[] = {
    {SkinType::HEAD, "HEAD"},
    {SkinType::BODY, "BODY"},
    {SkinType::BAG, "BAG"},
};
constexpr std::span<const EnumEntry<SkinType>> EnumEntries(SkinType) {
    return kSkinTypeEntries;
}

// Key for GameData::FindRocketPart. The names are mixed case, and ToStringFast returns them just
// so.
enum class RocketPartType : std::int32_t {
    UnderPart = 0,
    Wings = 1,
    UpperPart = 2,
};
inline constexpr EnumEntry<RocketPartType> kRocketPartTypeEntries[] = {
    {RocketPartType::UnderPart, "UnderPart"},
    {RocketPartType::Wings, "Wings"},
    {RocketPartType::UpperPart, "UpperPart"},
};
constexpr std::span<const EnumEntry<RocketPartType>> EnumEntries(RocketPartType) {
    return kRocketPartTypeEntries;
}

// Fire, poison and electric keep the same order in BossProjectileType, but offset by 70:
// Boss_Poison is 1 and its counterpart there 71. A plain cast between the two gives a number
// without a name.
enum class BossType : std::int32_t {
    Boss_Fire = 0,
    Boss_Poison = 1,
    Boss_Electric = 2,
};
inline constexpr EnumEntry<BossType> kBossTypeEntries[] = {
    {BossType::Boss_Fire, "Boss_Fire"},
    {BossType::Boss_Poison, "Boss_Poison"},
    {BossType::Boss_Electric, "Boss_Electric"},
};
constexpr std::span<const EnumEntry<BossType>> EnumEntries(BossType) {
    return kBossTypeEntries;
}

// There is no value 0, so a value-initialized variable names nothing and is written as "0". The
// numbers follow straight on from the last meteor in EnemyType, 69.
enum class BossProjectileType : std::int32_t {
    Boss_Projectile_Fire = 70,
    Boss_Projectile_Posion = 71,
    Boss_Projectile_Electric = 72,
};
inline constexpr EnumEntry<BossProjectileType> kBossProjectileTypeEntries[] = {
    {BossProjectileType::Boss_Projectile_Fire, "Boss_Projectile_Fire"},
    {BossProjectileType::Boss_Projectile_Posion, "Boss_Projectile_Posion"},
    {BossProjectileType::Boss_Projectile_Electric, "Boss_Projectile_Electric"},
};
constexpr std::span<const EnumEntry<BossProjectileType>> EnumEntries(BossProjectileType) {
    return kBossProjectileTypeEntries;
}

// Right comes before Left, so the numbers do not run from one side to the other and cannot serve
// as a direction.
enum class BossAlignment : std::int32_t {
    Center = 0,
    Right = 1,
    Left = 2,
};
inline constexpr EnumEntry<BossAlignment> kBossAlignmentEntries[] = {
    {BossAlignment::Center, "Center"},
    {BossAlignment::Right, "Right"},
    {BossAlignment::Left, "Left"},
};
constexpr std::span<const EnumEntry<BossAlignment>> EnumEntries(BossAlignment) {
    return kBossAlignmentEntries;
}

// Aliens take 41..55 and meteors 61..69; 56..60 name nothing, so a loop from the first number to
// the last meets a gap. A further meteor at 70 would share its number with Boss_Projectile_Fire.
enum class EnemyType : std::int32_t {
    Alien_1_MeleeWeapon = 41,
    Alien_2_Ranged = 42,
    Alien_3_Passive = 43,
    Alien_4_Melee = 44,
    Alien_5_Ranged = 45,
    Alien_6_Melee = 46,
    Alien_7_Melee = 47,
    Alien_8_Ranged = 48,
    Alien_9_Melee = 49,
    Alien_10_Passive = 50,
    Alien_11_Ranged = 51,
    Alien_12_Melee = 52,
    Alien_13_MeleeWeapon = 53,
    Alien_14_Passive = 54,
    Alien_15_Passive = 55,
    // Meteors come in threes: gray, red, purple. MeteorColor has another order, so the group
    // cannot be cast to it: Meteor_Red_2 is 65, (65 - 61) / 3 is 1, and 1 there means PURPLE.
    Meteor_Gray_1 = 61,
    Meteor_Gray_2 = 62,
    Meteor_Gray_3 = 63,
    Meteor_Red_1 = 64,
    Meteor_Red_2 = 65,
    Meteor_Red_3 = 66,
    Meteor_Purple_1 = 67,
    Meteor_Purple_2 = 68,
    Meteor_Purple_3 = 69,
};
// Row position and number differ: row 0 holds 41 and row 15 holds 61, so the table has to be
// searched by value, not indexed.
inline constexpr EnumEntry<EnemyType> kEnemyTypeEntries[] = {
    {EnemyType::Alien_1_MeleeWeapon, "Alien_1_MeleeWeapon"},
    {EnemyType::Alien_2_Ranged, "Alien_2_Ranged"},
    {EnemyType::Alien_3_Passive, "Alien_3_Passive"},
    {EnemyType::Alien_4_Melee, "Alien_4_Melee"},
    {EnemyType::Alien_5_Ranged, "Alien_5_Ranged"},
    {EnemyType::Alien_6_Melee, "Alien_6_Melee"},
    {EnemyType::Alien_7_Melee, "Alien_7_Melee"},
    {EnemyType::Alien_8_Ranged, "Alien_8_Ranged"},
    {EnemyType::Alien_9_Melee, "Alien_9_Melee"},
    {EnemyType::Alien_10_Passive, "Alien_10_Passive"},
    {EnemyType::Alien_11_Ranged, "Alien_11_Ranged"},
    {EnemyType::Alien_12_Melee, "Alien_12_Melee"},
    {EnemyType::Alien_13_MeleeWeapon, "Alien_13_MeleeWeapon"},
    {EnemyType::Alien_14_Passive, "Alien_14_Passive"},
    {EnemyType::Alien_15_Passive, "Alien_15_Passive"},
    {EnemyType::Meteor_Gray_1, "Meteor_Gray_1"},
    {EnemyType::Meteor_Gray_2, "Meteor_Gray_2"},
    {EnemyType::Meteor_Gray_3, "Meteor_Gray_3"},
    {EnemyType::Meteor_Red_1, "Meteor_Red_1"},
    {EnemyType::Meteor_Red_2, "Meteor_Red_2"},
    {EnemyType::Meteor_Red_3, "Meteor_Red_3"},
    {EnemyType::Meteor_Purple_1, "Meteor_Purple_1"},
    {EnemyType::Meteor_Purple_2, "Meteor_Purple_2"},
    {EnemyType::Meteor_Purple_3, "Meteor_Purple_3"},
};
constexpr std::span<const EnumEntry<EnemyType>> EnumEntries(EnemyType) {
    return kEnemyTypeEntries;
}

// Each number is the name's digit plus 16, so Projectile_3 is 19, and 0 names nothing.
enum class EnemyProjectileType : std::int32_t {
    Projectile_1 = 17,
    Projectile_2 = 18,
    Projectile_3 = 19,
    Projectile_4 = 20,
};
inline constexpr EnumEntry<EnemyProjectileType> kEnemyProjectileTypeEntries[] = {
    {EnemyProjectileType::Projectile_1, "Projectile_1"},
    {EnemyProjectileType::Projectile_2, "Projectile_2"},
    {EnemyProjectileType::Projectile_3, "Projectile_3"},
    {EnemyProjectileType::Projectile_4, "Projectile_4"},
};
constexpr std::span<const EnumEntry<EnemyProjectileType>> EnumEntries(EnemyProjectileType) {
    return kEnemyProjectileTypeEntries;
}

enum class EnemyBehaviourType : std::int32_t {
    Passive = 0,
    Agressive = 1,
};
inline constexpr EnumEntry<EnemyBehaviourType> kEnemyBehaviourTypeEntries[] = {
    {EnemyBehaviourType::Passive, "Passive"},
    {EnemyBehaviourType::Agressive, "Agressive"},
};
constexpr std::span<const EnumEntry<EnemyBehaviourType>> EnumEntries(EnemyBehaviourType) {
    return kEnemyBehaviourTypeEntries;
}

// These are three of the endings used in the alien names of EnemyType; the fourth, Passive,
// appears in EnemyBehaviourType instead. Nothing here links an enemy to its attack type.
enum class EnemyAttackType : std::int32_t {
    Melee = 0,
    MeleeWeapon = 1,
    Ranged = 2,
};
inline constexpr EnumEntry<EnemyAttackType> kEnemyAttackTypeEntries[] = {
    {EnemyAttackType::Melee, "Melee"},
    {EnemyAttackType::MeleeWeapon, "MeleeWeapon"},
    {EnemyAttackType::Ranged, "Ranged"},
};
constexpr std::span<const EnumEntry<EnemyAttackType>> EnumEntries(EnemyAttackType) {
    return kEnemyAttackTypeEntries;
}

// RED and PURPLE are 0 and 1 here but 3 and 2 in ColorType, so convert by name, not by number.
enum class MeteorColor : std::int32_t {
    RED = 0,
    PURPLE = 1,
    GRAY = 2,
};
inline constexpr EnumEntry<MeteorColor> kMeteorColorEntries[] = {
    {MeteorColor::RED, "RED"},
    {MeteorColor::PURPLE, "PURPLE"},
    {MeteorColor::GRAY, "GRAY"},
};
constexpr std::span<const EnumEntry<MeteorColor>> EnumEntries(MeteorColor) {
    return kMeteorColorEntries;
}

// A value-initialized variable reads as DIED, so the reason has to be set before it is read.
enum class PlayerReturnType : std::int32_t {
    DIED = 0,
    OUT_OF_FUEL = 1,
    JUST_RETURN = 2,
};
inline constexpr EnumEntry<PlayerReturnType> kPlayerReturnTypeEntries[] = {
    {PlayerReturnType::DIED, "DIED"},
    {PlayerReturnType::OUT_OF_FUEL, "OUT_OF_FUEL"},
    {PlayerReturnType::JUST_RETURN, "JUST_RETURN"},
};
constexpr std::span<const EnumEntry<PlayerReturnType>> EnumEntries(PlayerReturnType) {
    return kPlayerReturnTypeEntries;
}

// Together with LevelType this is the key for GameData::FindTutorial. The last three follow
// BossType's order: 6 plus the boss number gives the matching mission, so electric is 6 + 2 = 8.
// Renumbering either enumeration alone would break that match.
enum class TutorialInfoType : std::int32_t {
    JUMP_INTO_SPACE = 0,
    CATCH_THE_ALIENS = 1,
    GO_HIGHER_TO_HUNT_ALIENS = 2,
    LOW_FUEL_RUNNING_OUT_OF_TIME = 3,
    SELL_HUNTED_ALIEN_STARS = 4,
    UPGRADE_FUEL_AND_GEAR = 5,
    KILL_THE_BOSS_AND_GET_THE_LAUNCHER_FIRE = 6,
    KILL_THE_BOSS_AND_GET_THE_LAUNCHER_POISON = 7,
    KILL_THE_BOSS_AND_GET_THE_LAUNCHER_ELECTRIC = 8,
};
inline constexpr EnumEntry<TutorialInfoType> kTutorialInfoTypeEntries[] = {
    {TutorialInfoType::JUMP_INTO_SPACE, "JUMP_INTO_SPACE"},
    {TutorialInfoType::CATCH_THE_ALIENS, "CATCH_THE_ALIENS"},
    {TutorialInfoType::GO_HIGHER_TO_HUNT_ALIENS, "GO_HIGHER_TO_HUNT_ALIENS"},
    {TutorialInfoType::LOW_FUEL_RUNNING_OUT_OF_TIME, "LOW_FUEL_RUNNING_OUT_OF_TIME"},
    {TutorialInfoType::SELL_HUNTED_ALIEN_STARS, "SELL_HUNTED_ALIEN_STARS"},
    {TutorialInfoType::UPGRADE_FUEL_AND_GEAR, "UPGRADE_FUEL_AND_GEAR"},
    {TutorialInfoType::KILL_THE_BOSS_AND_GET_THE_LAUNCHER_FIRE, "KILL_THE_BOSS_AND_GET_THE_LAUNCHER_FIRE"},
    {TutorialInfoType::KILL_THE_BOSS_AND_GET_THE_LAUNCHER_POISON,
     "KILL_THE_BOSS_AND_GET_THE_LAUNCHER_POISON"},
    {TutorialInfoType::KILL_THE_BOSS_AND_GET_THE_LAUNCHER_ELECTRIC,
     "KILL_THE_BOSS_AND_GET_THE_LAUNCHER_ELECTRIC"},
};
constexpr std::span<const EnumEntry<TutorialInfoType>> EnumEntries(TutorialInfoType) {
    return kTutorialInfoTypeEntries;
}

enum class OpenPanelType : std::int32_t {
    PLAYER_INCREMENTALS = 0,
    PLAYER_WEPAONS = 1,
};
inline constexpr EnumEntry<OpenPanelType> kOpenPanelTypeEntries[] = {
    {OpenPanelType::PLAYER_INCREMENTALS, "PLAYER_INCREMENTALS"},
    {OpenPanelType::PLAYER_WEPAONS, "PLAYER_WEPAONS"},
};
constexpr std::span<const EnumEntry<OpenPanelType>> EnumEntries(OpenPanelType) {
    return kOpenPanelTypeEntries;
}

enum class ColorType : std::int32_t {
    BLUE = 0,
    GREEN = 1,
    PURPLE = 2,
    RED = 3,
};
inline constexpr EnumEntry<ColorType> kColorTypeEntries[] = {
    {ColorType::BLUE, "BLUE"},
    {ColorType::GREEN, "GREEN"},
    {ColorType::PURPLE, "PURPLE"},
    {ColorType::RED, "RED"},
};
constexpr std::span<const EnumEntry<ColorType>> EnumEntries(ColorType) {
    return kColorTypeEntries;
}

namespace vantro {

// Enable is 0 and Disable is 1, so casting the value to bool gives the opposite of its name.
// Compare with the names instead.
enum class PostProcessStatus : std::int32_t {
    Enable = 0,
    Disable = 1,
};
inline constexpr EnumEntry<PostProcessStatus> kPostProcessStatusEntries[] = {
    {PostProcessStatus::Enable, "Enable"},
    {PostProcessStatus::Disable, "Disable"},
};
// The overload sits in vantro beside its enumeration, so that argument-dependent lookup finds it
// from generic code outside the namespace.
constexpr std::span<const EnumEntry<PostProcessStatus>> EnumEntries(PostProcessStatus) {
    return kPostProcessStatusEntries;
}

}  // namespace vantro
