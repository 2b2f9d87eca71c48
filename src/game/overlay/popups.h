#pragma once

#include <cstdint>

#include "game/overlay/products.h"
#include "platform/graphics.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// The pop-ups of the overlay and of the screens outside it: one at a time, drawn over everything
// and taking every touch until it closes. Short mode puts learned skills on the pad's shortcut
// slots; party mode sets how the selected hero follows and assists; help shows eleven pages and
// the two control pictures; settings holds the sliders, the control mode, auto save, own music and
// the server backup; the store lists the products; the network notice shows a server's text.

namespace PopupKind {
enum Id : int { None = 0, ShortMode = 1, PartyMode = 2, Help = 3, Settings = 4, Store = 5, Notice = 6 };
}

/// Touch phases of a pop-up's touch routine.
namespace PopupTouch {
enum Id : int { Press = 1, Move = 2, Release = 3 };
}

using PopupDraw = void (*)();
using PopupKey = void (*)(int type, int x, int y);
extern PopupDraw __drawUIViewPopup;
extern PopupKey __keyUIViewPopup;

void OpenPopup(int kind);
void DrawPopup();
int GetOpenPopup();
void KeyPopup(int type, int x, int y);
/// The first i below count with x1 <= x < x2 and y1 + i step <= y < y2 + i step; -1 when none.
int selectKeyButtonBox(int x, int y, int x1, int x2, int y1, int y2, int step, int count);

// Short mode
namespace SkillDrag {
enum Id : int { None = 0, FromList = 1, FromSlot = 2 };
}
extern int skillDragMode;
extern int Icon_Posx;
extern int Icon_Posy;
extern int Icon_kind;
extern int Icon_swap;
/// The list entries whose skills can be put on a shortcut: columns 0 and 1.
extern const Pool<int, 6> kShortcutCells;
void __keyPopup_ShortMode(int type, int x, int y);
void __drawPopup_ShortMode();

// Party mode
void __keyPopup_PartyMode(int type, int x, int y);
void __drawPopup_PartyMode();

// Help
inline constexpr int kHelpPages = 11;
namespace HelpControl {
enum Id : int { Text = -1, Touch = 0, Pad = 1 };
}
extern int g_helpPage;
extern int g_helpControl;
extern GrpImage* g_imgHelp;
extern GrpImage* g_imgKey;
/// Lays out help page `page`; `withScroll` also sets the scroll range, as the page arrows do.
void LayoutHelpPage(int page, bool withScroll);
void __keyPopup_Help(int type, int x, int y);
void __drawPopup_Help();

// Settings
namespace SliderFocus {
enum Id : int { None = -1, Effects = 0, Music = 1, PadAlpha = 10 };
}
extern int g_SelectFocus;
extern int g_temporary_soundFx;
extern int g_temporary_BGM;
extern int g_temporary_Alpha;
/// Press x, press y, current x, current y; all 0 = no press recorded.
extern Pool<int, 4> g_tempKey;
extern int g_nVPadOption;
extern int g_nVPadY;
inline constexpr int kVPadRowShift = 26;
/// A slider's value after a drag of `dx` pixels from `start`: 128 px are 100, kept in 0-100.
int SliderValue(int start, int dx);
void __keyPopup_Settings(int type, int x, int y);
void __drawPopup_Settings();
void __DrawBackupSlot();
void __DrawBackupServerStatus(int status);

// Store
extern int g_selectStoreItem;
extern int g_selectStoreItemBoxW;
extern int g_selectStoreItemBoxH;
extern Pool<int, kProducts> g_strIndex;
extern MediaHandle g_strPopupStoreItem;
inline constexpr int kStoreRowPitch = 38;
/// Builds the product labels as text textures; called when the store opens.
void BuildStoreLabels();
/// Makes product s the selection and lays out its description.
void SelectStoreProduct(int product);
void __keyPopup_InappStore(int type, int x, int y);
void __drawPopup_InappStore();
void __draw_StoreItemDesc(int x, int y, int w, int h);
/// Grants a bought product 0-19.
void GiveInAppStoreItem(int product);

// Network notice
void __keyPopup_NetworkNotice(int type, int x, int y);
void __drawPopup_NetworkNotice();

/// What the pop-ups need of the application above the game. The application fills the links at
/// start-up; until then no own music is offered.
struct PopupLinks {
    int (*musicLibrarySupport)();
    /// -1 while no own music has been chosen, 1 while it plays.
    int (*playMusicBase)();
    void (*playOrPauseMusic)();
    /// Opens the music picker and adds what is chosen.
    void (*chooseMusic)();
};
extern PopupLinks g_popupLinks;
/// Puts back the links that answer as if nothing were there.
void PopupLinks_Reset();

// Openers and resets of the pop-ups that live in their own files.
void OpenSettingsPopup();
void OpenStorePopup();
void HelpPopup_Reset();
void SettingsPopup_Reset();
void StorePopup_Reset();

void Popups_Reset();
