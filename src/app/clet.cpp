/*
 * Starts the game, paces it, feeds it keys and tears it down. startClet prepares the platform and
 * screen, installs the links and hooks between modules and arms the loading timer; LoadProcess
 * then runs one loading step per call, and LoadEnd hands over to the frame timer WV_tm, whose
 * ticks reach the game as EVENT_TIMEOUT. g_StatusLoad is 1 in between, and pause, resume and
 * tear-down read it to know which timer and which data exist. Key codes go through g_keyTable into
 * swData, from which EVENT_KEYPRESS takes them.
 */
#include "app/clet.h"

#include <algorithm>

#include "game/character/character_images.h"
#include "game/data/compiled_columns.h"
#include "game/data/image_packs.h"
#include "game/data/png_resources.h"
#include "game/data/registrations.h"
#include "game/data/strings.h"
#include "game/online/backup_screens.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/equip_drag.h"
#include "game/overlay/overlay.h"
#include "game/overlay/popups.h"
#include "game/overlay/tab_input.h"
#include "game/save/device_settings.h"
#include "game/shell/analytics.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/loading.h"
#include "game/shell/sound_cues.h"
#include "game/shell/system_events.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/avatar_parts.h"
#include "platform/graphics.h"
#include "platform/pact.h"
#include "runtime/files.h"
#include "runtime/heap.h"
#include "runtime/key_layout.h"
#include "runtime/media_arena.h"
#include "runtime/random.h"
#include "runtime/screen.h"

#include "app/own_music.h"

#include "game/touch/touch_links.h"
#include "game/touch/touch_router.h"
#include "game/world/game_state.h"
#include "game/world/map_files.h"
#include "game/world/world_links.h"
#include "platform/sound.h"

namespace {

using namespace GameKey;

/// The four sound channels that the master volume is handed to.
constexpr int kVolumeChannels = 4;
constexpr int kSampleRate = 44100;
// The upright size. startClet turns the device to landscape afterwards and reads the buffer's size
// again.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 480;
constexpr int kLandscape = 1;

constexpr int kFirstCharacterCode = '#';
// The entry of '9' (57 - 35 = 22), so that code -1 lands on the next one, 22 + 1 = 23.
constexpr int kFirstFunctionEntry = 22;

}  // namespace

// Entries 23 to 41 serve both the function keys -1 to -19 and the codes 58 to 76.
const std::array<int, kKeyTableSize> g_keyTable = {
    Hash,  None, None, None,  None, None,     None,                // '#' and 36-41
    Star,  None, None, None,  None, None,                          // '*' and 43-47
    Zero,  1,    2,    3,     4,    5,        6,         7, 8, 9,  // '0' to '9'
    Up,    Down, Left, Right, Ok,   SoftLeft, SoftRight,           // -1 to -7
    Clear, 280,  14,                                               // -8 to -10
    None,  None, None, None,  None,                                // -11 to -15
    Back,  None, None, None,                                       // -16 to -19
};

uint8_t g_StatusLoad = 0;
int g_nLoadingCount = 0;
KnlTimer g_mcLoadingTimer;
int WV_nWeaverVol = 0;
int g_musicLibraySupport = 0;

namespace {

void setAllVolumes(int volume) {
    // One call for each of the four channels, although the sound layer changes nothing audible.
    for (int channel = 0; channel < kVolumeChannels; ++channel) WV_SetVolume(volume);
}

void changeMasterVolume(int step) {
    // The clamp holds the ends: a step up from 100 stays at 100, a step down from 0 stays at 0.
    WV_nWeaverVol = std::clamp(WV_nWeaverVol + step, 0, 100);
    setAllVolumes(WV_nWeaverVol);
}

void loadingTick(KnlTimer*, intptr_t param) {
    LoadingAPP(0, static_cast<int>(param));
}

// Only arms the timer; its callback was bound by startClet.
void armLoadingTimer(int ms) {
    MC_knlSetTimer(&g_mcLoadingTimer, ms, 0);
}
void removeLoadingTimer() {
    MC_knlUnsetTimer(&g_mcLoadingTimer);
}

// One loading step each; the title page runs them one a tick.
void loadScreenBuffers() {
    TK_grpInitContext(&g_fontGameGC);
    WV_initializeScreenBuffer();
}

void loadArchive() {
    WV_initializeHeapManager();
    // The index is read in the order of the game's registrations, which bind every table handle.
    WV_setMediaDataOffsetList(WV_initializeMediaDataOffsetList);
    WV_initializeMediaDataOffset();
    WV_initializeMediaData();
    // The columns kept in the program rather than in the archive.
    bindCompiledColumns();
}

void initialiseGame() {
    weaverMod_main();
    for (int slot = 0; slot < kFileCount; ++slot) WV_fileHandle[slot] = -1;
}

void startSound() {
    // Fills g_mdaClip, which the effects are then loaded into; while it is null, stopSound has
    // nothing to do.
    TKX_fmodInitialize(&g_mdaClip, kSampleRate);
    LoadSoundEffectEx(g_mdaClip, &g_sndFx);
}

void loadImagePacks() {
    LoadImageDataTve_Npc();
    LoadImageDatatve_Effect();
}

void setUpTouch() {
    VP_InitVirtualPad();
    ScrollObject_Initialize();
}

using LoadingStep = void (*)();
// LoadProcess indexes this by g_nLoadingCount, so the order here is the order of loading. Keep
// kLoadingStepCount equal to the number of entries: a larger count would leave null pointers at
// the end, and LoadProcess would call them.
constexpr std::array<LoadingStep, kLoadingStepCount> kLoadingSteps = {
    loadScreenBuffers, loadArchive, initialiseGame, startSound, LoadString, loadImagePacks, setUpTouch,
};

void writeSystemVolume() {
    const int file = WV_FileOpen("systemvol", kFileModeUpdate);
    // A failed open is passed over in silence; the tear-down goes on without the file.
    if (file < 0) return;
    const int32_t volume = WV_nWeaverVol;
    FileWriteInt(file, &volume, 1);
    FileClose(file);
}

void stopSound() {
    if (!g_mdaClip) return;
    UnloadSoundEffectEx(g_mdaClip, &g_sndFx);
    TKX_fmodStop(g_mdaClip);
    TKX_fmodStopBGM(g_mdaClip);
    TKX_fmodClipFreeBGM(g_mdaClip);
    // Last, because every call before it still works on the clip.
    TKX_fmodFinalize(g_mdaClip);
}

// The archive's data and the screen buffer go last, the buffer at the very end, as it was made in
// the first loading step.
void releaseGameData() {
    ReleaseImageDataTveALL();
    CharFaceImg_Release();
    CharIllustImg_Release();
    Parts_Destroy();
    UnLoadString();
    FreeMMResource();
    Bin_Close();
    VP_FreeVirtualPad();
    WV_releaseMediaData();
    WV_releaseScreenBuffer();
}

/// The event of the ambience loop in force; none when the map table names a loop the sound
/// set lacks.
int ambienceEvent() {
    // The row depends on the current map, so both ends are checked before it indexes g_sndFx.
    const int row = kAmbienceBase + Sound_nBGM_Ambi;
    return row >= 0 && row < kEffectEventCount ? g_sndFx[row] : 0;
}

void* allocateZeroed(size_t bytes) {
    return TK_knlCalloc(bytes);
}
void release(void* block) {
    TK_knlFree(block);
}
void* address(void* handle) {
    return TK_GETDPTR(handle);
}

}  // namespace

// '5' is 53 and gives 53 - 35 = 18, which holds 5; Ok is -5 and gives 22 + 5 = 27. Code -20 gives
// 42, one past the table, and is dropped. 0x10004 narrows to 4, whose entry is negative, so
// handleCletEvent has to replace that code beforehand.
int KeyTableEntry(int code) {
    const int16_t narrow = static_cast<int16_t>(code);
    const int16_t entry =
        static_cast<int16_t>(narrow < 0 ? kFirstFunctionEntry - narrow : narrow - kFirstCharacterCode);
    return entry < 0 || entry >= kKeyTableSize ? -1 : entry;
}

void startClet(int, int) {
    Analytics_Start();

    TKX_WIPI_Initialize(kScreenWidth, kScreenHeight);
    WV_pLBuffer = TK_grpGetScreenFrameBuffer();
    swWidth = TK_GRP_GET_FRAME_BUFFER_WIDTH(WV_pLBuffer);
    swHeight = TK_GRP_GET_FRAME_BUFFER_HEIGHT(WV_pLBuffer);

    // Static, so that it outlives this call: pactInitialize is handed its address.
    static const PactAllocator allocator{allocateZeroed, release, address};
    pactInitialize(&allocator, swWidth, swHeight, static_cast<int>(TK_GRP_GET_FRAME_BUFFER_ID(WV_pLBuffer)));
    pactViewport(0, 0, swWidth, swHeight);

    TKX_WIPI_DeviceRotate(kLandscape);
    pactSetRotateView(kLandscape);
    // Read again because the rotation above changes which side is the width; the values from
    // before it served only to set up pact.
    swWidth = TK_GRP_GET_FRAME_BUFFER_WIDTH(WV_pLBuffer);
    swHeight = TK_GRP_GET_FRAME_BUFFER_HEIGHT(WV_pLBuffer);

    WV_nRndSeed = static_cast<uint64_t>(MC_knlCurrentTime());
    WV_bSuspended = false;
    Config_System(0);
    Installed_System();
    // Set before the loading timer is armed. From here until LoadEnd, WV_tm is not in use, and
    // destroyClet returns without releasing anything.
    g_StatusLoad = 1;

    g_touchLinks.keyEntry = handleCletEvent;
    g_popupLinks.musicLibrarySupport = GetMusicLibrarySupport;
    g_popupLinks.playMusicBase = [] { return getPlayMusicBase(); };
    g_popupLinks.playOrPauseMusic = [] { playOrPauseMusic(); };
    g_popupLinks.chooseMusic = [] {
        EX_handleEvent(0, 0);
        AddMusicOrShowMusic();
    };
    World_FillLinks();
    // The digit and arrow keys swap roles only on the screens that move a cursor with them.
    KeySet_setStateReader([] { return KeyStateView{nState, nGameState, nGameSubState}; });
    Loading_SetHooks(LoadingHooks{
        .loadProcess = LoadProcess,
        .loadEnd = LoadEnd,
        .removeLoadingTimer = removeLoadingTimer,
        .armLoadingTimer = armLoadingTimer,
    });
    LoadImageLogo();
    ResetSysTimer();
    // The callback is bound before the timer is armed. The first tick comes after
    // kLoadingFirstTickMs, 1000 ms.
    MC_knlDefTimer(&g_mcLoadingTimer, loadingTick);
    MC_knlSetTimer(&g_mcLoadingTimer, kLoadingFirstTickMs, 0);
}

// The count runs from 0 to 6 over seven calls. The call that finds 6 runs setUpTouch and returns
// 1; any later call finds 7, runs nothing and returns 0, so the end is reported once.
int LoadProcess() {
    if (g_nLoadingCount >= kLoadingStepCount) return 0;
    const int step = g_nLoadingCount;
    kLoadingSteps[step]();
    ++g_nLoadingCount;
    return step == kLoadingStepCount - 1 ? 1 : 0;
}

void LoadEnd() {
    g_StatusLoad = 0;
    // Binds the frame timer's callback without arming it here.
    MC_knlDefTimer(&WV_tm, WEAVER_EVENT_TIMEOUT);
    nMenuIndex[MenuCursor::Main] = 0;
    SetCurrentState(ShellState::MainMenu, kNoGameState);
}

void WEAVER_EVENT_TIMEOUT(KnlTimer* timer, intptr_t param) {
    if (WV_bSuspended) {
        // No game frame runs while suspended, but the timer is armed again every 500 ms, so that
        // the chain of ticks does not break.
        MC_knlSetTimer(timer, kSuspendedFrameMs, 0);
        return;
    }
    // The game reads the tick's parameter from swData, so it is stored before the call.
    swData = static_cast<int>(param);
    EVENT_TIMEOUT();
}

void WV_pauseClet() {
    WV_bSuspended = true;
    // During loading the frame timer is not running yet, so there is nothing to stop.
    if (g_StatusLoad != 1) MC_knlUnsetTimer(&WV_tm);
}

void WV_resumeClet() {
    WV_bSuspended = false;
    // A drag on the equipment page cannot survive the time away: its finger is gone.
    InitDragUIViewEquip();
    // Arming WV_tm now would start game frames before the loading steps are done.
    if (g_StatusLoad == 1) return;
    WV_resumeTimer();
}

void WV_resumeTimer() {
    MC_knlDefTimer(&WV_tm, WEAVER_EVENT_TIMEOUT);
    MC_knlSetTimer(&WV_tm, kResumeFrameMs, 0);
}

void pauseClet() {
    WV_pauseClet();
}
void resumeClet() {
    WV_resumeClet();
}

// Volume keys act even while the game is suspended; other presses and all releases are dropped
// then. The last parameter is ignored and the result is always 0.
int handleCletEvent(int type, int a, int) {
    if (type == CletEvent::KeyPressed) {
        if (a == PhoneKeyCode::VolumeUp) {
            changeMasterVolume(kVolumeStep);
        } else if (a == PhoneKeyCode::VolumeDown) {
            changeMasterVolume(-kVolumeStep);
        } else if (!WV_bSuspended) {
            // Must happen before the cast to 16 bits, which would turn 0x10004 into 4, a code
            // without an entry.
            const int code = a == PhoneKeyCode::OkAlternative ? PhoneKeyCode::Ok : a;
            WEAVER_EVENT_KEYPRESS(static_cast<int16_t>(code));
        }
    } else if (type == CletEvent::KeyReleased && !WV_bSuspended) {
        WEAVER_EVENT_KEYRELEASE(static_cast<int16_t>(a));
    }
    return 0;
}

void WEAVER_EVENT_KEYPRESS(int code) {
    const int entry = KeyTableEntry(code);
    // A dropped key leaves swData as it was and raises no event. A key whose entry is None does go
    // on to the game, as None.
    if (entry < 0) return;
    swData = g_keyTable[entry];
    EVENT_KEYPRESS();
}

// The code is ignored: the game hears the same Released whichever key was let go, even one whose
// press was dropped.
void WEAVER_EVENT_KEYRELEASE(int) {
    swData = Released;
    EVENT_KEYPRESS();
}

void Event_SetSoundVolumePause() {
    TKX_fmodClipSetVolumeBGM(g_mdaClip, 0);
    // The ambience event is put on the clip before the volume is set, because the volume call
    // names only the clip.
    TKX_fmodClipPutData(g_mdaClip, ambienceEvent());
    TKX_fmodClipSetVolume(g_mdaClip, 0);
}

void Event_SetSoundVolumeResume() {
    // The levels come from the settings rather than from a saved copy, so a change made during the
    // scene takes effect here.
    TKX_fmodClipSetVolumeBGM(g_mdaClip, Config_GetSoundBGM());
    TKX_fmodClipPutData(g_mdaClip, ambienceEvent());
    TKX_fmodClipSetVolume(g_mdaClip, Config_GetSoundFX());
}

int EX_handleEvent(int code, int value) {
    return handleEventSystem(code, value);
}

void Ex_HandleEventTextClose(int kind) {
    handleEventTextClose(kind);
}

void InitMusicLibrarySupport() {
    // The desktop always has a music folder to pick from, even an empty one.
    g_musicLibraySupport = 1;
}

int GetMusicLibrarySupport() {
    return g_musicLibraySupport;
}

void destroyClet() {
    // Closed during loading, only some of the steps may have run, and the releases below expect
    // all of them.
    if (g_StatusLoad == 1) return;
    // Stopped first, so that no frame runs on data that is being released.
    MC_knlUnsetTimer(&WV_tm);
    writeSystemVolume();
    // Passes 0 to the sound layer only; WV_nWeaverVol keeps its value.
    setAllVolumes(0);
    playOrPauseMusic();
    stopSound();
    releaseGameData();
    TKX_WIPI_Finalize();
}

void Clet_Reset() {
    // Both timers are unset before they are overwritten below, so that neither is blanked while
    // still armed.
    MC_knlUnsetTimer(&g_mcLoadingTimer);
    MC_knlUnsetTimer(&WV_tm);
    g_mcLoadingTimer = KnlTimer{};
    WV_tm = KnlTimer{};
    g_StatusLoad = 0;
    // Without this, a second start would find the count at 7, LoadProcess would run nothing and
    // never return 1, and loading would not end.
    g_nLoadingCount = 0;
    WV_nWeaverVol = 0;
    g_musicLibraySupport = 0;
    VirtualPad_Reset();
    TouchRouter_Reset();
    TouchLinks_Reset();
    Overlay_Reset();
    EquipDrag_Reset();
    ButtonEffects_Reset();
    Popups_Reset();
    BackupScreens_Reset();
}
