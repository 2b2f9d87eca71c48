#pragma once

#include "game/data/ids/event_commands.h"

// The event script interpreter and the drawing of the event scene. While the event state runs,
// the frame tick calls Evt_Process once a frame and the drawing step calls Evt_Draw.

/// What the scene needs of the application, which lies above the game: starting a movie (0 the
/// opening, 1 the ending; its end comes back as a system event) and silencing the scene's sound.
struct EventSceneHooks {
    void (*startMovie)(int kind) = nullptr;
    void (*silenceSound)() = nullptr;
};
extern EventSceneHooks g_eventSceneHooks;
void EventScene_SetHooks(const EventSceneHooks& hooks);

/// The script row of the opening movie's caption.
inline constexpr int kOpeningMovieRow = 1;

/// Forgets the command in progress, for a new event.
void EvtScript_Reset();
/// One interpreter step.
void Evt_Process();
void Evt_Draw();
void Evt_DrawDlg();
/// Kind 0: the hero picture of class `index`; kind 1: speaker face `index`; -1 draws nothing.
void NpcIllust_Draw(int kind, int index);
