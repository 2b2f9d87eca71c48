#pragma once

#include "runtime/pool.h"

// Objects that an action sets loose instead of striking at once: arrows, fire balls, missiles and
// stones that fly to their target, and the bomb that explodes three seconds after it is laid.

/// The rotation of an object's image, a quarter turn a step.
namespace ActObjRotation {
inline constexpr int kNone = 0;
inline constexpr int kQuarter = 1;
inline constexpr int kHalf = 2;
inline constexpr int kThreeQuarters = 3;
}  // namespace ActObjRotation

/// The empowered images of an arrow follow its four plain angle images.
inline constexpr int kEmpoweredImageBase = 4;

struct ActObjRecord {
    /// The learned action (`actPool` record) that set the object loose; -1 = a free record.
    int record = kNone;
    /// The character that launched or laid it.
    int owner = kNone;
    /// A flying object's target row.
    int target = kNone;
    /// A bomb's `g_nCurrentTime` of explosion.
    int explodeAt = 0;
    /// A flying object's pixel position at launch.
    int startX = 0;
    int startY = 0;
    /// A flying object's pixel position; a bomb's tile.
    int x = 0;
    int y = 0;
    /// A flying object's speed counter (-1 once it has arrived); a bomb's step after its time.
    int state = 0;
    /// The last movement of a flying object in pixels.
    int stepX = 0;
    int stepY = 0;
    /// ActObjRotation of the drawing.
    int rotation = ActObjRotation::kNone;
    /// 0-3 the plain angle images, 4-7 their empowered versions.
    int imageIndex = 0;

    bool isFree() const { return record == kNone; }
};

inline constexpr int kActObjPoolSize = 10;
extern Pool<ActObjRecord, kActObjPoolSize> actobjPool;

/// Frees every record (a new map, the start of online combat).
void ActObjMan_Init();
/// Takes the first free record for a learned action; answers it, or -1 when all are taken.
int ActObjMan_Set(int record, int owner, int target, int state);
/// One frame of every object in index order.
void ActObjMan_Process();
/// The hit of a flying object at its target, or the explosion of a bomb.
void ActObj_Process(int index);
/// The image word from the tile offset (dx, dy) from owner to target and a base of 0 or 4.
void ActObj_SetImg(int index, int dx, int dy, int base);
/// Draws every object in index order.
void ActObjMan_Draw();
/// The bomb's blast at a tile, at stage 0-8.
void Effect_DrawExplosive(int tileX, int tileY, int stage);

/// An event script's start takes away every object but the bombs.
void ActObjMan_FreeAllButBombs();
/// A pause of `ms` pushes back every bomb's explosion.
void ActObjMan_AddPauseTime(int ms);
/// Frees the objects a character owns, and the bomb items of its bombs (the character is freed).
void ActObjMan_FreeOwner(int row);
/// An upgraded learned action takes the place of the old record in the objects it set loose.
void ActObjMan_ReplaceRecord(int oldRecord, int newRecord);
/// True when a bomb is waiting or exploding.
bool ActObjMan_IsBomb(int index);
