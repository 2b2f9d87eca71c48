#pragma once

// Turning a character record into pixels: its screen position, the image it shows, its body with
// shadow, avatar parts and head, the marks of its states, the bar above allies, and the rising of a
// revived hero.

/// Body poses of Char_DrawImg.
namespace CharPose {
inline constexpr int kStanding = 0;
inline constexpr int kLying = 1;
}  // namespace CharPose

/// Screen position from the tile and the view.
void Char_ProcessLoc(int row);
/// Char_ProcessLoc for every character in the processing window but `except`.
void CharMan_ProcessLoc(int except);
/// The image slot shown for the current action frame and facing.
void Char_ProcessImg(int row);
/// The image words of a freshly loaded set whose first slot is `firstSlot`.
void Char_SetImage(int row, int firstSlot);

/// One character on the map.
void Char_Draw(int row);
/// A body (with shadow, parts and head for heroes) at (x, y) with an alpha level 0-4.
void Char_DrawImg(int row, int x, int y, int slot, int facing, int pose, int alpha);
/// The standing hero facing down (pose 0) or the lying figure (pose 1), for menus.
void Char_DrawPlayerDefault(int row, int x, int y, int pose);
void Char_DrawImg_Avatar_Body(int x, int y, int slot, int facing, int alpha);
/// The head at slot + offset, unless a head part covers it.
void Char_DrawImg_Avatar_Head(int x, int y, int slot, int offset, int facing, int headPart, int alpha);
/// The HP and MP (or link time) bar above a character of the player's side.
void Char_DrawInfoBar(int row, int kind, int flash);
/// A hero rising from the dead.
void Char_DrawRevive(int row);
