#pragma once

/// The item kinds that the rules single out. Each row of that id has the same name as its key.
namespace ItemId {
enum Id : int {
    Money = 292,
    RewardSeal = 312,
    LegacyOptionUnique = 214,
    FallenHeroToken = 291,
    StatStone = 305,
    WeaponScroll = 306,
    ArmourScroll = 307,
    SkillBook = 308,
    HeroBadge = 313,
    Satchel3 = 314,
    Satchel6 = 315,
    Satchel9 = 316,
    Satchel12 = 317,
    Satchel16 = 318,
    EtherStone1 = 319,
    EtherStone2 = 320,
    EtherStone3 = 321,
    EtherStone4 = 322,
    Recipe = 324,
    LuckBox1 = 336,
    LuckBox2 = 337,
    LuckBox3 = 338,
    LuckBox4 = 339,
    LuckBox5 = 340,
    ClassCharm = 343,
    Bomb = 532,
    GreatWeaponScroll = 535,
    GreatArmourScroll = 536,
    HeroBadgeBox = 539,
    FestivalCoin = 540,
};
}  // namespace ItemId
