#pragma once

#include "character/combat_fixture.h"
#include "game/character/buffs.h"
#include "game/character/character_drawing.h"
#include "game/combat/action_objects.h"

// Units of the launched and special actions, laid out after the melee attack's unit 0.
inline constexpr int kArrowUnit = 1;
inline constexpr int kFireBallUnit = 2;
inline constexpr int kBombUnit = 3;
inline constexpr int kIceUnit = 4;     // 4 flat damage, 5 share of attack, 6 the chill
inline constexpr int kVolleyUnit = 7;  // 9 holds the number of shots
inline constexpr int kChargeUnit = 10;
inline constexpr int kSpinUnit = 13;
inline constexpr int kSpinBuffUnit = 33;
inline constexpr int kRooted = static_cast<int>(CharState::Rooted);

class ActionObjectTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        load(withBasicActions({
                 // Arrow and fire ball: one hit of the archer's attack power.
                 {ActData, ActionId::Arrow, "nUnitIndex", kArrowUnit},
                 {ActData, ActionId::Arrow, "nUnitCount", 1},
                 {ActUnit, kArrowUnit, "nType", 1},
                 {ActUnit, kArrowUnit, "nOption1", 9},
                 {ActData, ActionId::FireBall, "nUnitIndex", kFireBallUnit},
                 {ActData, ActionId::FireBall, "nUnitCount", 1},
                 {ActUnit, kFireBallUnit, "nType", 2},
                 {ActUnit, kFireBallUnit, "nOption1", 9},
                 // The bomb deals its layer's attack power.
                 {ActData, ActionId::Bomb, "nUnitIndex", kBombUnit},
                 {ActData, ActionId::Bomb, "nUnitCount", 1},
                 {ActUnit, kBombUnit, "nType", 20},
                 // The ice arrow: 5 plus half again the attack, and roots what it hurts.
                 {ActData, ActionId::IceArrow, "nUnitIndex", kIceUnit},
                 {ActData, ActionId::IceArrow, "nUnitCount", 3},
                 {ActUnit, kIceUnit, "nType", 1},
                 {ActUnit, kIceUnit + 1, "nType", 13},
                 {ActUnit, kIceUnit + 2, "nType", 5},
                 {ActUnit, kIceUnit + 2, "nOption1", 2047},
                 {ActUnit, kIceUnit + 2, "nOption2", kRooted},
                 // The volley: four shots within six tiles.
                 {ActData, ActionId::Volley, "nUnitIndex", kVolleyUnit},
                 {ActData, ActionId::Volley, "nUnitCount", 3},
                 {ActData, ActionId::Volley, "nDistance", 6},
                 {ActUnit, kVolleyUnit, "nType", 1},
                 {ActUnit, kVolleyUnit, "nOption1", 9},
                 // The charge: a twentieth of its HP and its attack, then roots.
                 {ActData, ActionId::Charge, "nUnitIndex", kChargeUnit},
                 {ActData, ActionId::Charge, "nUnitCount", 3},
                 {ActUnit, kChargeUnit, "nOption1", 9},
                 {ActUnit, kChargeUnit + 1, "nType", 1},
                 {ActUnit, kChargeUnit + 1, "nOption1", 9},
                 {ActUnit, kChargeUnit + 2, "nType", 5},
                 {ActUnit, kChargeUnit + 2, "nOption1", 2047},
                 {ActUnit, kChargeUnit + 2, "nOption2", kRooted},
                 // The spin: a buff of block chance, and 7 more than its attack.
                 {ActData, ActionId::Spin, "nUnitIndex", kSpinUnit},
                 {ActData, ActionId::Spin, "nUnitCount", 2},
                 {ActUnit, kSpinBuffUnit, "nType", 6},
                 {ActUnit, kSpinBuffUnit, "nOption2", static_cast<int>(Attr::BlockChance)},
             }),
             {
                 {"ActUnit_strValueExp1", 0, "100"},
                 {"ActUnit_strValueExp1", kArrowUnit, "100"},
                 {"ActUnit_strValueExp1", kFireBallUnit, "100"},
                 {"ActUnit_strValueExp1", kBombUnit, "100"},
                 {"ActUnit_strValueExp1", kIceUnit, "5"},
                 {"ActUnit_strValueExp2", kIceUnit + 1, "50"},
                 {"ActUnit_strValueExp1", kIceUnit + 2, "4"},
                 {"ActUnit_strValueExp2", kIceUnit + 2, "100"},
                 {"ActUnit_strValueExp1", kVolleyUnit, "100"},
                 {"ActUnit_strValueExp1", kVolleyUnit + 2, "4"},
                 {"ActUnit_strValueExp1", kChargeUnit, "100"},
                 {"ActUnit_strValueExp1", kChargeUnit + 1, "100"},
                 {"ActUnit_strValueExp1", kChargeUnit + 2, "4"},
                 {"ActUnit_strValueExp2", kChargeUnit + 2, "100"},
                 {"ActUnit_strValueExp1", kSpinUnit, "3"},
                 {"ActUnit_strValueExp1", kSpinUnit + 1, "7"},
                 {"ActUnit_strValueExp2", kSpinBuffUnit, "5"},
             });
        ActObjMan_Init();
        Screen_nBeginX = Screen_nBeginY = Screen_nBeginTileX = Screen_nBeginTileY = 0;
    }

    /// A hero at a tile who knows the action, with its screen position set.
    int archer(int x, int y, int act, int attack = 20) {
        const int row = fighter(1, x, y, 100, attack);
        learned = Char_AddAction(row, act, 1, 0);
        Char_ProcessLoc(row);
        return row;
    }
    int target(int x, int y, int hp = 100, int size = 1) {
        const int row = monster(1, x, y, hp, 5, size);
        Char_ProcessLoc(row);
        return row;
    }
    static int hp(int row) { return Char_GetAttribute(row, Attr::Hp); }
    static int liveObjects() {
        int n = 0;
        for (const ActObjRecord& o : actobjPool) n += !o.isFree();
        return n;
    }
    /// Runs the objects until none is left; the frames it took, or -1 when some are still there.
    static int flyOut(int limit = 200) {
        for (int frame = 1; frame <= limit; ++frame) {
            ActObjMan_Process();
            g_nCurrentTime += 50;
            if (liveObjects() == 0) return frame;
        }
        return kNone;
    }

    int learned = kNone;
};
