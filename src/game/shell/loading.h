#pragma once

struct GrpImage;

// The pages that the loading timer shows before the frame timer runs: the maker's logo, the terms
// (until the player has agreed once) and the title, behind which the loading steps run.

/// Values of `g_nLoadStatus`.
namespace LoadPage {
enum Id : int { Logo = 0, Agreement = 1, Title = 2 };
}
/// Values of `g_nSuccesLoad`.
namespace LoadProgress {
enum Id : int { Loading = 0, Complete = 1, Confirmed = 2 };
}

extern int g_nLoadStatus;
extern int g_nSuccesLoad;
/// Time spent on the current page; at most 50 ms are counted for one tick.
extern int g_nAlphaTime;
extern int g_LoadingDot;

extern GrpImage* g_imgLogo;
extern GrpImage* g_imgTitle;
extern GrpImage* g_imgAgree;

/// What the loading pages need of the application, which lies above the game. The application
/// fills them before it arms the loading timer.
struct LoadingHooks {
    /// Runs the next loading step; answers 1 when it was the last.
    int (*loadProcess)() = nullptr;
    /// Ends start-up: the frame timer takes over and the main menu follows.
    void (*loadEnd)() = nullptr;
    /// Removes the loading timer.
    void (*removeLoadingTimer)() = nullptr;
    /// Arms the loading timer to fire again after `ms`.
    void (*armLoadingTimer)(int ms) = nullptr;
};
void Loading_SetHooks(const LoadingHooks& hooks);

void LoadImageLogo();
void UnLoadImageLogo();
void ResetSysTimer();
void UpdateSysTimer();
void PauseSysTimer();

/// The loading timer's callback.
void LoadingAPP(int timer, int param);
/// A touch on the loading pages; type 1 is a press, the others are ignored.
void KeyPressedLoading(int x, int y, int type);

void DrawNewLogo();
void DrawNewAgree();
void DrawNewTitle();

void Loading_Reset();
