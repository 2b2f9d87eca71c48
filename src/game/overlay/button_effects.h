#pragma once

#include <cstdint>

#include "platform/graphics.h"

// Every button of the overlay, its pop-ups, the game-over choice and the score screen confirms a
// press with a short fade of its pressed look before it acts: the touch handler starts an effect,
// and the frame's drawing shows it and, on its last frame, runs the button's action. One effect
// exists at a time. The direct openers let screens outside the overlay show a pop-up of their own.

/// What an effect draws and does at its end.
namespace EffectType {
enum Id : int {
    System = 1,
    Quest = 2,
    HelpSelect = 3,
    HelpControl = 4,
    Party = 5,
    Close = 6,
    SettingsBox = 7,
    Tips = 8,
    Resurrection = 9,
    WorldRanking = 10,
    SkillLearn = 11,
    SkillShort = 12,
    InappStore = 13,
    InappBuy = 14,
    ServerSave = 15,
    ServerLoad = 16,
};
}

/// Which close box a close effect stands for.
namespace CloseId {
enum Id : int { PartyMode = 0, HelpOrSettings = 1, Store = 2, Notice = 3, BackupSlots = 4 };
}

/// Rows of the system page.
namespace SystemRow {
enum Id : int { Store = 0, Save = 1, Help = 2, Settings = 3, Quit = 4, Count = 5 };
}

/// Outcomes of the learn button.
namespace LearnResult {
enum Id : int { Learned = 0, NoPoints = 1, Refused = 2 };
}

/// The settings page's buttons, as the pop-up's hit table numbers them.
namespace SettingsButton {
enum Id : int {
    EffectVolume = 0,
    MusicVolume = 1,
    TouchMode = 2,
    PadMode = 3,
    AutoSaveOn = 4,
    AutoSaveOff = 5,
    MusicPlay = 6,
    MusicChoice = 7,
    BackupUpload = 8,
    BackupRestore = 9,
};
}

/// Every caller fades over two frames.
inline constexpr int kTouchEffectFrames = 2;

struct TouchEffect;
using TouchEffectAction = void (*)(TouchEffect* effect, int fire);

struct TouchEffect {
    int frame = 0;
    int frames = 0;
    int type = 0;
    int x = 0, y = 0;
    int id = 0;
    GrpContext context{};
    TouchEffectAction action = nullptr;
};

extern TouchEffect g_TouchEffect;
/// 1 while a pop-up opened outside the overlay is showing; the shell's touches go to it first.
extern uint8_t g_openMainMenu;

void InitTouchEffect();
void SetTouchEffect(int x, int y, int id, int frames, int type);
/// One frame of the pending effect.
void DrawTouchEffect();
void FinalizeTouchEffect(TouchEffect* effect);
int GetTouchEffectEnable();
/// The NPC the last tapped walk was aimed at; kept for the settings page, which clears it.
extern int g_TouchedNpc;
void SetTouchGameResurrection(int x, int y, int id);

void OpenMainMenuOption();
void OpenMainMenuHelp();
void OpenNetworkNotice();
void OpenInAppStore(int position);
void CloseInAppStore();
void DisconnectNetworkError();
int GetOpenUIViewPopup();
void DrawUIViewPopup();
void KeyPressedUIViewPopup(int type, int x, int y);

// The routines of the effect types.
void DrawTouchEffect_System(TouchEffect* effect, int fire);
void DrawTouchEffect_Quest(TouchEffect* effect, int fire);
void DrawTouchEffect_HelpSelect(TouchEffect* effect, int fire);
void DrawTouchEffect_HelpControl(TouchEffect* effect, int fire);
void DrawTouchEffect_Party(TouchEffect* effect, int fire);
void DrawTouchEffect_Close(TouchEffect* effect, int fire);
void DrawTouchEffect_SettingsBox(TouchEffect* effect, int fire);
void DrawTouchEffect_TIPS(TouchEffect* effect, int fire);
void DrawTouchEffect_Resurrection(TouchEffect* effect, int fire);
void DrawTouchEffect_WorldRanking(TouchEffect* effect, int fire);
void DrawTouchEffect_SkillLean(TouchEffect* effect, int fire);
void DrawTouchEffect_SkillShort(TouchEffect* effect, int fire);
void DrawTouchEffect_InappStore(TouchEffect* effect, int fire);
void DrawTouchEffect_InappBuy(TouchEffect* effect, int fire);
void DrawTouchEffect_ServerSave(TouchEffect* effect, int fire);
void DrawTouchEffect_ServerLoad(TouchEffect* effect, int fire);

void ButtonEffects_Reset();
