#pragma once

#include "game/data/ids/items.h"
#include "runtime/pool.h"

// The twenty products of the in-app store: what each one grants. pack checks that their items can
// be granted as the grant expects.

struct PurchaseItem {
    int item;
    /// -1 none; a hero seal carries its class here.
    int option;
    int count;
    /// Into how many creations the count is split.
    int pieces;
};

inline constexpr int kProducts = 20;

inline constexpr Pool<PurchaseItem, kProducts> g_PurchaseItem{{
    {ItemId::Satchel12, -1, 1, 1},
    {ItemId::Satchel12, -1, 3, 3},
    {ItemId::RevivalCharm, -1, 2, 1},
    {ItemId::RevivalCharm, -1, 11, 1},
    {ItemId::RevivalCharm, -1, 25, 1},
    {ItemId::GreatWeaponScroll, -1, 5, 1},
    {ItemId::GreatWeaponScroll, -1, 30, 1},
    {ItemId::GreatWeaponScroll, -1, 70, 1},
    {ItemId::GreatArmourScroll, -1, 10, 1},
    {ItemId::GreatArmourScroll, -1, 60, 1},
    {ItemId::GreatArmourScroll, -1, 140, 2},
    {ItemId::HeroBadge, 0, 1, 1},
    {ItemId::HeroBadge, 1, 1, 1},
    {ItemId::HeroBadge, 2, 1, 1},
    {ItemId::HeroBadge, 3, 1, 1},
    {ItemId::HeroBadge, 4, 1, 1},
    {ItemId::HeroBadge, 5, 1, 1},
    {ItemId::RecoveryStone, -1, 1, 1},
    {ItemId::TreasurePackage, -1, 1, 1},
    {ItemId::HiddenSkillScroll, -1, 1, 1},
}};
