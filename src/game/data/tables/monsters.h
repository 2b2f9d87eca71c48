/*
 * Declares the monster tables: images with their base figures, the monsters, and a separate set of
 * strong monsters. A monster's row number is its id, which the drop code uses to look up its type,
 * while Monster2 has fewer rows and so carries the id in a column.
 */
#pragma once

#include "game/data/column.h"
#include "game/data/tables/padding.h"

inline constexpr Table MonImg{"MonImg", 52, "monster_images"};
inline Column<> MonImg_nPartImage{MonImg, "nPartImage", U8};
inline Column<> MonImg_nSize{MonImg, "nSize", S8};
inline Column<> MonImg_nDefaultPal{MonImg, "nDefaultPal", S8};
inline Column<> MonImg_nFrameAttack{MonImg, "nFrameAttack", U4};
inline Column<> MonImg_nFrameWalk{MonImg, "nFrameWalk", U4};
inline Column<> MonImg_nLife{MonImg, "nLife", U8};
inline Column<> MonImg_nDamage{MonImg, "nDamage", U8};
inline Column<> MonImg_nDefense{MonImg, "nDefense", U8};
inline Column<> MonImg_nMagicResist{MonImg, "nMagicResist", U8};
inline Column<> MonImg_nEvasion{MonImg, "nEvasion", U16};
inline Column<> MonImg_nSkill{MonImg, "nSkill", S8};

inline constexpr Table Monster{"Monster", 216, "monsters"};
inline TextColumn<Monster> Monster_strName{"strName"};
/* The blank is 127, the largest S8, which keeps unauthored rows above every level that a random
   pick asks for. */
inline Column<> Monster_nLevel{Monster, "nLevel", S8, {.blank = kUnauthoredMonsterLevel}};
/* Drives the drops: types 4, 5 and above 5 replace the equipment chance with 2,000, 5,000 and
   10,000 out of 10,000, and types above 3 get the richer special map drops. */
inline Column<> Monster_nType{Monster, "nType", U4};
inline Column<> Monster_nImageIndex{Monster, "nImageIndex", S8};
inline Column<> Monster_nPalette{Monster, "nPalette", S8};
inline Column<> Monster_nDefaultAttack{Monster, "nDefaultAttack", U8};
inline Column<> Monster_nCoat{Monster, "nCoat", U2, {.compiled = true}};

inline constexpr Table Monster2{"Monster2", 72, "strong_monsters"};
inline Column<> Monster2_nID{Monster2, "nID", U8};
inline Column<> Monster2_nFrameAttack{Monster2, "nFrameAttack", U4};
inline Column<> Monster2_nFrameWalk{Monster2, "nFrameWalk", U4};
/* These figures are U16, where the life, damage, defence and magic resistance in MonImg are U8 and
   stop at 255. */
inline Column<> Monster2_nLife{Monster2, "nLife", U16};
inline Column<> Monster2_nDamage{Monster2, "nDamage", U16};
inline Column<> Monster2_nDefense{Monster2, "nDefense", U16};
inline Column<> Monster2_nMagicResist{Monster2, "nMagicResist", U16};
inline Column<> Monster2_nEvasion{Monster2, "nEvasion", U16};
inline Column<> Monster2_nSkill1{Monster2, "nSkill1", S8};
inline Column<> Monster2_nSkill2{Monster2, "nSkill2", S8};
