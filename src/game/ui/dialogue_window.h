#pragma once

#include "runtime/media_handle.h"
#include "runtime/pool.h"

// The NPC dialogue window with its face, title, laid-out text and page buttons, and the skill
// window of the NPC service that teaches a hero.

inline constexpr int kDialogueWidth = 241;
inline constexpr int kDialogueHeight = 303;
inline constexpr int kFacePositions = 70;

/// Where each NPC image's face sits in the portrait area.
struct FacePos {
    int x, y;
};
extern const Pool<FacePos, kFacePositions> npcFacePos;

/// How the dialogue text is spaced.
namespace DialogueLayout {
enum Id : int { Sign = 0, Talk = 1, Options = 2, Tight = 3 };
}
/// The layout of the open dialogue for an NPC data id.
int Dialogue_GetLayout(int npc);

/// The dialogue frame: window 241 x 303 centred, face of the NPC (-1 none) and title (no block for
/// none).
void UI_DrawDlgBoxBack(int npc, MediaHandle title);
/// The whole dialogue window with the text box and the page buttons (left 1, right 6, centre 0 or
/// 3; -1 leaves a button out).
void UI_DrawDlgBox(int npc, MediaHandle title, int left, int right, int centre);
/// The skill-learning window of a hero.
void Hero_Menu_DrawSkill(int row);
