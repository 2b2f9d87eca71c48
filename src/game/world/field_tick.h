#pragma once

// One game frame while the top-level state is the game: the latched key is dispatched by in-game
// state, field play advances (the auto-menu deadline, the spawner, the controlled hero and the
// characters near the camera, projectiles), the other states run their own step, info messages
// age and the game screen is drawn. Also the key latch helpers.

/// 1 while keys reach the game screen at all.
extern int Key_bActive;
/// The key the controlled hero holds: it moves or acts by S_nKeyCode while this is 1.
extern int S_bKeyPressed;
/// The end of the current regeneration period, and 1 during the frame in which it ran out.
extern int Time_nAttrRegen;
/// 1 for a double touch of the pad in progress; the frame of the tapped target's marker (-1 none).
extern int g_DoubleTouch;
extern int g_targetAniFrame;

/// The regeneration period of field play.
inline constexpr int kAttrRegenMs = 4000;
/// The spawner runs this often.
inline constexpr int kSpawnerPeriodMs = 5000;

/// One game frame.
void OnTimeOutGame();
/// Dispatches the latched key by in-game state; the first step of every game frame.
void OnKeyPressGamePlay();
/// The characters' step of field play: camera glide, regeneration clock, the controlled hero's
/// shortcut states and update, then every other character in the processing window once.
void ProcessCharacter();

/// Keys are accepted again.
void Key_SetActive();
/// Keys are refused, and every pending key and touch state is dropped.
void Key_ResetActive();
/// Drops every pending key and touch state.
void Key_Clear();

/// Puts the frame's globals back as a launch has them.
void FieldTick_Reset();
