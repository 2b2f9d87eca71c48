#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// The floating notices shown over the game for 3.5 seconds without stopping play. Slot 1 is a dark
// band at a third of the screen's height that opens, shows one centred line and closes; slot 0 is a
// speech balloon anchored to a tile, a character or a screen point. A new message replaces the one
// in its slot.

inline constexpr int kInfoSlots = 2;
inline constexpr int kInfoBalloon = 0;
inline constexpr int kInfoBand = 1;
inline constexpr int kInfoShowMs = 3500;
inline constexpr int kInfoBandSteps = 30;

/// What InfoMsg_Create is given.
namespace InfoKind {
inline constexpr int kQuest = 0;  // a quest begun, advanced or completed
inline constexpr int kItems = 1;  // the items lying on a tile
inline constexpr int kText = 3;   // a ready text
}  // namespace InfoKind

/// What a balloon hangs from.
namespace InfoAnchor {
inline constexpr int kTile = 0;
inline constexpr int kCharacter = 1;
inline constexpr int kPoint = 2;
}  // namespace InfoAnchor

/// A slot's text colour for a completed quest or a counter that reached its goal.
inline constexpr int kInfoDoneColour = 137;

struct InfoMsg {
    MediaHandle text;
    int endTime = 0;
    int32_t packed = -1;  // -1 while the slot is free
    int colour = 0;
    /// What a balloon hangs from: a tile (a, b), a character row a, or the screen point (a, b).
    /// Kept whole, since screen points pass 255.
    int anchorA = 0, anchorB = 0, anchorKind = InfoAnchor::kTile;
};
/// The packed word of a slot in use.
struct InfoMsgWord {
    using Slot = BitField<31, 24>;
};
extern Pool<InfoMsg, kInfoSlots> infomsgPool;

/// 1 while a message may be live.
extern int InfoMsg_bOn;
/// The band's animation step, 0-29.
extern int InfoMsgCnt;
/// Game-clock time from which the balloon is drawn.
extern int InfoMsg_nTime;
/// The slot being worked on and the loop over the slots.
extern int InfoMsg_pPinfo;
extern int InfoMsg_nPiter;

struct InfoBandStep {
    int alpha, height;
};
extern const Pool<InfoBandStep, kInfoBandSteps> InfoMsgBoxAni;

/// Frees both slots.
void InfoMsg_Init();
/// Empties a slot for a new message and answers it.
int InfoMsg_Allocate(int slot);
/// Fills a slot: kind 0 quest p, 1 the items on tile (a, b), 3 the text p. The anchor of a balloon
/// is (a, b) of kind c.
void InfoMsg_Create(int slot, int kind, MediaHandle text, int a, int b, int c);
void InfoMsg_Create(int slot, int kind, int quest, int a, int b, int c);
/// Expires what has run out; once per frame while InfoMsg_bOn is 1.
void InfoMsg_ProcessAll();
/// 1 while the slot is live; frees it once it has run out.
int InfoMsg_Process(int slot);
void InfoMsg_Draw(int slot);
/// Where the balloon of slot 0 lies on the screen, and the pointer at its anchor.
struct InfoBalloon {
    int left = 0, top = 0, width = 0, height = 0;
    int inset = 0;  // from the left edge to the text
    bool above = false;
    int pointerX = 0;
};
InfoBalloon InfoMsg_PlaceBalloon();
/// 1 while the slot holds a message.
bool InfoMsg_InUse(int slot);

// A character's line as the handset kept it; no screen reads it.
extern MediaHandle Talk_strData;
extern int32_t Talk_nInfo;
extern int Talk_nCreateTime;
struct TalkWord {
    using Kind = BitField<31, 29>;
    using Flag = BitFlag<28>;
    using Frames = BitField<27, 24>;
    using Step = BitField<23, 20>;
    using X = BitField<19, 10>;
    using Y = BitField<9, 0>;
};
void Talk_Create(MediaHandle text, int x, int y, int kind, int flag);
