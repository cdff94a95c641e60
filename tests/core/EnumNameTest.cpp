/*
 * Checks the mapping between enumerators and their text both ways: value to name, including a
 * number that has no enumerator, and name to value with exact or case-blind matching.
 */
#include "core/EnumName.h"

#include <gtest/gtest.h>

#include "core/GameEnums.h"

TEST(EnumName, NamesMatchValuesIncludingGaps) {
    EXPECT_EQ(EnumName(LevelNames::BaseLevel_2), "BaseLevel_2");
    EXPECT_EQ(EnumName(EnemyType::Meteor_Purple_3), "Meteor_Purple_3");
    EXPECT_EQ(static_cast<int>(BossProjectileType::Boss_Projectile_Posion), 71);
    EXPECT_EQ(EnumName(vantro::PostProcessStatus::Disable), "Disable");
    // 56..60 lie in the gap between aliens and meteors.
    EXPECT_EQ(EnumName(static_cast<EnemyType>(58)), "");
    EXPECT_FALSE(IsDefined(static_cast<EnemyType>(58)));
}

TEST(EnumName, ParseHonoursCaseOnlyWhenAsked) {
    TutorialInfoType t = TutorialInfoType::JUMP_INTO_SPACE;
    EXPECT_FALSE(TryParseEnum("sell_hunted_alien_stars", t));
    // A failed parse must leave the output untouched, so a value set beforehand survives.
    EXPECT_EQ(t, TutorialInfoType::JUMP_INTO_SPACE);
    EXPECT_TRUE(TryParseEnum("sell_hunted_alien_stars", t, true));
    EXPECT_EQ(t, TutorialInfoType::SELL_HUNTED_ALIEN_STARS);
    // Ignoring case still requires the whole name.
    EXPECT_FALSE(TryParseEnum("SELL_HUNTED_ALIEN_STAR", t, true));
}
