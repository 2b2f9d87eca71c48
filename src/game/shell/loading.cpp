/*
 * Runs the start-up pages as a small state machine driven by a timer that is armed anew after each
 * tick. LoadingAPP measures the tick, draws the page named by g_nLoadStatus and chooses the next
 * delay; touches arrive separately through KeyPressedLoading and only change state that the next
 * tick reads. The title page also advances the loading work, one hook call per tick, and moves
 * g_nSuccesLoad from Loading to Complete. A touch then makes it Confirmed, and the following tick
 * draws once more, releases the pictures and hands over through loadEnd. The hooks must be set
 * before the first tick, because without armLoadingTimer no further tick is requested.
 */
#include "game/shell/loading.h"

#include <algorithm>

#include "game/data/png_resources.h"
#include "game/save/device_settings.h"
#include "game/shell/frame.h"
#include "game/shell/sound_cues.h"
#include "game/shell/version.h"
#include "platform/graphics.h"
#include "platform/kernel.h"
#include "platform/pact.h"
#include "platform/sound.h"
#include "runtime/screen.h"
#include "services/plaza.h"

int g_nLoadStatus = LoadPage::Logo;
int g_nSuccesLoad = LoadProgress::Loading;
int g_nAlphaTime = 0;
int g_LoadingDot = 3;
GrpImage* g_imgLogo = nullptr;
GrpImage* g_imgTitle = nullptr;
GrpImage* g_imgAgree = nullptr;

namespace {

LoadingHooks g_hooks;

/// No tick counts for more than this, so that a stall does not skip a fade.
constexpr int kMaxTickMs = 50;

constexpr int kLogoTickMs = 8;
constexpr int kAgreeTickMs = 12;
constexpr int kTitleFadeTickMs = 4;
constexpr int kTitleSlowTickMs = 200;
constexpr int kTitleReadyTickMs = 12;
constexpr int kSuspendedTickMs = 500;

/// The title takes a touch only after this long, so that the touch that ended loading is not taken.
constexpr int kTitleTouchDelayMs = 1200;

/// Where the agreement page's button lies; all four edges belong to it.
constexpr int kAgreeLeft = 175, kAgreeRight = 305, kAgreeTop = 275, kAgreeBottom = 320;

/// Days back that the review prompt's last question is put on first start, so it asks a day later.
constexpr int kReviewAskDaysBack = -6;

/// Pieces of the title sheet.
struct SheetPart {
    int x, y, width, height;
};
constexpr SheetPart kTitlePicture{1, 1, 283, 315};
constexpr SheetPart kStripe{1, 320, 480, 40};
// On the sheet this piece spans rows 364 to 421 and overlaps kSmallLabel and kLettering, so the
// language branch in drawTitleLettering has to match the picture that is loaded.
constexpr SheetPart kLetteringJapanese{1, 364, 393, 58};
constexpr SheetPart kSmallLabel{1, 364, 34, 18};
constexpr SheetPart kLettering{1, 384, 448, 41};
constexpr SheetPart kMovingLight{293, 57, 72, 66};
constexpr SheetPart kTouchPrompt{305, 2, 166, 19};
constexpr SheetPart kPromptHighlight{293, 26, 201, 27};
constexpr SheetPart kLoadingLabel{371, 57, 93, 24};
constexpr SheetPart kLoadingDot{475, 70, 8, 12};
constexpr SheetPart kVersionLabel{295, 131, 143, 11};
constexpr SheetPart kVersionDot{416, 154, 3, 4};
// The digits stand 12 pixels apart on the sheet, so digit 3 is cut at x = 332. The argument must
// be 0 to 9; drawVersionLine clamps it.
constexpr SheetPart versionDigit(int digit) {
    return {296 + 12 * digit, 148, 6, 10};
}
constexpr SheetPart kLogo{3, 13, 250, 39};

enum Align { Left = 0, Centred = 1 };

GrpFrameBuffer* screen() {
    return TK_grpGetScreenFrameBuffer();
}

void cover(int rgb, int alpha) {
    GrpContext context;
    context.color = rgb;
    context.alpha = std::clamp(alpha, 0, 255);
    TK_grpFillRect(screen(), 0, 0, swWidth, swHeight, &context);
}

/// Draws a piece of a sheet with its top at y; a centred piece has its middle at x.
void drawPart(GrpImage* sheet, const SheetPart& part, int x, int y, int alpha, Align align = Left,
              int blend = kGrpBlendNormal, int rgb = 0xFFFFFF) {
    // A picture that is not loaded is skipped, so the pages still run their timing without it.
    if (!sheet) return;
    GrpContext context;
    context.alpha = std::clamp(alpha, 0, 255);
    context.blendMode = blend;
    context.color = rgb;
    const int left = align == Centred ? x - part.width / 2 : x;
    TK_grpDrawImage(screen(), left, y, part.width, part.height, sheet, part.x, part.y, &context);
}

/// Adds this tick's time to the page time, at most 50 ms of it.
int advancePageTime() {
    // A negative tick counts as 0, so the page time never runs backwards.
    g_nAlphaTime += std::clamp(g_runTerm, 0, kMaxTickMs);
    return g_nAlphaTime;
}

// Fades in over the first second and out from 3500 ms; 892500 is 255 * 3500. At t = 4000 the
// result is 255 - 127 = 128. The 255 returned after 4499 is never seen, because DrawNewLogo stops
// drawing the logo there.
int logoOpacity(int t) {
    if (t <= 999) return t * 255 / 1000;
    if (t > 3500 && t <= 4499) return 255 - (255 * t - 892500) / 1000;
    return 255;
}

void leaveLogoPage() {
    // Each page counts from 0, so the time must be cleared with the change of page.
    g_nAlphaTime = 0;
    if (Config_GetAgreel()) {
        g_nLoadStatus = LoadPage::Title;
    } else {
        g_nLoadStatus = LoadPage::Agreement;
        updateLastReviewAskDateWithDaysIntervalSinceNow(kReviewAskDaysBack);
    }
}

int nextTickMs() {
    switch (g_nLoadStatus) {
    case LoadPage::Logo: return kLogoTickMs;
    case LoadPage::Agreement: return kAgreeTickMs;
    default:
        if (g_nSuccesLoad != LoadProgress::Loading) return kTitleReadyTickMs;
        return g_nAlphaTime <= 399 ? kTitleFadeTickMs : kTitleSlowTickMs;
    }
}

void finishLoading() {
    // The volume is settled before the title tune starts: 0 if another application is playing
    // audio, 50 if it was 0, and otherwise unchanged, so 30 stays 30.
    if (TKX_fmodIPhoneOtherAudioIsPlaying())
        Config_SetSoundBGM(0);
    else if (Config_GetSoundBGM() == 0)
        Config_SetSoundBGM(50);
    DoPlayLoopSound(Tune::Title);
    g_nSuccesLoad = LoadProgress::Complete;
}

// Even rows enter from the left and odd rows from the right. At slide 0 both lie just off the
// screen, and at slide = swWidth both reach x = 0. With a width of 480 and slide 120, they stand
// at -360 and 360.
void drawTitleStripes(int slide) {
    for (int row = 0; row < swHeight / 40; ++row) {
        const int x = row % 2 == 0 ? slide - swWidth : swWidth - slide;
        drawPart(g_imgTitle, kStripe, x, 40 * row, 127);
    }
}

void drawTitleLettering() {
    if (GetLangConfig_iPhone() == kLangJapanese) {
        drawPart(g_imgTitle, kLetteringJapanese, swWidth / 2, swHeight / 2 - 26, 255, Centred);
    } else {
        drawPart(g_imgTitle, kSmallLabel, (swWidth - 448) / 2, swHeight / 2 - 39, 255);
        drawPart(g_imgTitle, kLettering, swWidth / 2, (swHeight - 41) / 2, 255, Centred);
    }
}

void drawLoadingDots() {
    drawPart(g_imgTitle, kLoadingLabel, 193, swHeight - 40, 255);
    for (int dot = 0; dot < g_LoadingDot; ++dot)
        drawPart(g_imgTitle, kLoadingDot, 286 + 8 * dot, swHeight - 28, 255);
    // The count runs 3, 0, 1, 2, 3 and moves once per drawn frame, so its pace follows the loading
    // steps and not the clock.
    g_LoadingDot = g_LoadingDot == 3 ? 0 : g_LoadingDot + 1;
}

void drawTouchPrompt(int lightStep) {
    // One sweep has 30 steps of 16 pixels, from 0 to 464. A step lasts 50 ms of page time, so the
    // light starts over every 1500 ms; step 20 puts it at 320.
    const int sweep = (lightStep % 30) * 16;
    drawPart(g_imgTitle, kMovingLight, sweep, (swHeight - 66) / 2, 255, Left, kGrpBlendScreen);
    drawPart(g_imgTitle, kTouchPrompt, swWidth / 2, swHeight - 40, 255, Centred);
    drawPart(g_imgTitle, kPromptHighlight, sweep, swHeight - 43, 255, Centred, kGrpBlendScreen);
}

void drawVersionLine(int shade) {
    const int rgb = shade << 16 | shade << 8 | shade;
    drawPart(g_imgTitle, kVersionLabel, 154, swHeight - 12, 255, Left, kGrpBlendNormal, rgb);
    drawPart(g_imgTitle, kVersionDot, 291, swHeight - 6, 255, Left, kGrpBlendNormal, rgb);
    drawPart(g_imgTitle, kVersionDot, 301, swHeight - 6, 255, Left, kGrpBlendNormal, rgb);
    for (int k = 0; k < 3; ++k) {
        const int digit = std::clamp(g_nApplicationVersion[k], 0, 9);
        drawPart(g_imgTitle, versionDigit(digit), 285 + 10 * k, swHeight - 12, 255, Left, kGrpBlendNormal,
                 rgb);
    }
}

}  // namespace

void Loading_SetHooks(const LoadingHooks& hooks) {
    g_hooks = hooks;
}

void LoadImageLogo() {
    GerApplicationVersion(g_nApplicationVersion);
    Load_PNGImage("logo.png", &g_imgLogo, 0);
    Load_PNGImage("i_04.png", &g_imgTitle, 0);
}

void UnLoadImageLogo() {
    UnLoad_PNGImage(&g_imgLogo);
    UnLoad_PNGImage(&g_imgTitle);
}

void ResetSysTimer() {
    // With both ticks equal, the next UpdateSysTimer measures from this moment and not from an
    // older frame.
    g_nowTick = g_preTick = TK_knlCurrentTime();
    g_runTerm = 0;
}

void UpdateSysTimer() {
    g_preTick = g_nowTick;
    g_nowTick = TK_knlCurrentTime();
    // Subtracting the low 32 bits as unsigned values keeps the result right when they wrap: from
    // 0xFFFFFFF0 to 0x10 gives 32.
    g_runTerm = static_cast<int>(static_cast<uint32_t>(g_nowTick) - static_cast<uint32_t>(g_preTick));
}

void PauseSysTimer() {
    ResetSysTimer();
}

void LoadingAPP(int, int) {
    if (WV_bSuspended) {
        // The clock is set anew on each suspended tick, so time spent in suspension does not
        // advance the page after resuming.
        PauseSysTimer();
        if (g_hooks.armLoadingTimer) g_hooks.armLoadingTimer(kSuspendedTickMs);
        return;
    }
    UpdateSysTimer();
    TKX_grpBegin();
    switch (g_nLoadStatus) {
    case LoadPage::Logo: DrawNewLogo(); break;
    case LoadPage::Agreement: DrawNewAgree(); break;
    default: DrawNewTitle(); break;
    }
    TKX_grpEnd();
    pactFlush();
    TK_grpFlushLcd(0, screen(), 0, 0, swWidth, swHeight);
    // Tested after the frame is flushed, since the pictures released here are still needed for
    // drawing. The return leaves the loading timer unarmed, which ends this loop.
    if (g_nSuccesLoad == LoadProgress::Confirmed) {
        if (g_hooks.removeLoadingTimer) g_hooks.removeLoadingTimer();
        UnLoadImageLogo();
        if (g_hooks.loadEnd) g_hooks.loadEnd();
        return;
    }
    if (g_hooks.armLoadingTimer) g_hooks.armLoadingTimer(nextTickMs());
}

void KeyPressedLoading(int x, int y, int type) {
    if (type != 1) return;
    if (g_nLoadStatus == LoadPage::Agreement) {
        // The edges are inclusive: x = 175 counts as a hit and x = 174 is ignored.
        if (x < kAgreeLeft || x > kAgreeRight || y < kAgreeTop || y > kAgreeBottom) return;
        Config_SetAgree(1);
        Config_System(ConfigMode::Save);
        UnLoad_PNGImage(&g_imgAgree);
        g_nAlphaTime = 0;
        g_nLoadStatus = LoadPage::Title;
    } else if (g_nLoadStatus == LoadPage::Title) {
        // The title's time stands still during loading, so the delay counts from its end. With at
        // most 50 ms per tick, passing 1200 takes at least 25 ticks.
        if (g_nSuccesLoad != LoadProgress::Complete || g_nAlphaTime <= kTitleTouchDelayMs) return;
        g_nSuccesLoad = LoadProgress::Confirmed;
        DoPlaySound(Sfx::Click);
    }
}

// The page opens from black in 400 ms, shows the logo until 4499, darkens from 4000 to 5000 and
// stays black until it is left after 5500 ms. The black cover is drawn last so that it dims the
// logo too.
void DrawNewLogo() {
    const int t = advancePageTime();
    cover(0xFFFFFF, 255);
    if (t <= 4499)
        drawPart(g_imgLogo, kLogo, (swWidth - kLogo.width) >> 1, ((swHeight - kLogo.height) >> 1) - 5,
                 logoOpacity(t));
    if (t <= 399) {
        cover(0x000000, 255 - t * 255 / 400);
    } else if (t > 4000) {
        // 1020000 is 255 * 4000, so the cover starts at 0 and reaches 127 at t = 4500.
        cover(0x000000, t <= 4999 ? (255 * t - 1020000) / 1000 : 255);
        if (t > 5500) leaveLogoPage();
    }
}

void DrawNewAgree() {
    // Loaded on the first frame that needs it, so players who have already agreed never load it.
    // KeyPressedLoading releases it when the button is pressed.
    if (!g_imgAgree) Load_PNGImage("agree.png", &g_imgAgree, 0);
    if (g_imgAgree) {
        GrpContext context;
        TK_grpDrawImage(screen(), 0, 0, swWidth, swHeight, g_imgAgree, 0, 0, &context);
    }
}

void DrawNewTitle() {
    // Taken before the loading step runs, so the tick that finishes loading still draws the
    // loading look and the title's animation starts from the next one.
    const bool loading = g_nSuccesLoad == LoadProgress::Loading;
    int t = 0, slide = 0, lightStep = 0;
    if (loading) {
        if (g_hooks.loadProcess && g_hooks.loadProcess() == 1) finishLoading();
    } else {
        t = advancePageTime();
        // A quarter sine: the stripes slide in fast and settle.
        slide = t <= 599
                    ? static_cast<int>(static_cast<int64_t>(pactSin16(t * 16384 / 600)) * swWidth / 65536)
                    : swWidth;
        lightStep = t > 1000 ? (t - 1000) / 50 : 0;
    }
    cover(0x000000, 255);
    int shade = 255;
    if (!loading) {
        const int whiteness = t <= 999 ? t * 255 / 1000 : 255;
        // During the first second white is laid on twice, and the two covers add up: at t = 500
        // each has alpha 127, which leaves about a quarter of the black.
        if (t <= 999) cover(0xFFFFFF, whiteness);
        cover(0xFFFFFF, whiteness);
        // The version line is white on the black loading background and turns black once the
        // background goes white.
        shade = 0;
    }
    drawTitleStripes(slide);
    drawPart(g_imgTitle, kTitlePicture, swWidth / 2, (swHeight - kTitlePicture.height) / 2,
             t <= 599 ? 200 + t * 55 / 600 : 255, Centred);
    drawTitleLettering();
    if (loading)
        drawLoadingDots();
    else if (t > 1000)
        drawTouchPrompt(lightStep);
    drawVersionLine(shade);
}

// Sets the picture pointers to null without releasing the pictures, so anything still loaded has
// to be released beforehand. The hooks are cleared as well and must be set again before the
// loading timer is used.
void Loading_Reset() {
    g_nLoadStatus = LoadPage::Logo;
    g_nSuccesLoad = LoadProgress::Loading;
    g_nAlphaTime = 0;
    g_LoadingDot = 3;
    g_imgLogo = g_imgTitle = g_imgAgree = nullptr;
    g_hooks = {};
}
