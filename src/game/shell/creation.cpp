/*
 * Runs the pages on which a player picks a class, rolls stats, types a name and starts the game.
 * Create_Init builds one hero per class on a small map; Create_Draw then paints the stage, the
 * panel and the current page, chosen by nGameSubState. Touches do not act directly:
 * Create_TouchPress queues a key in the shared button state, and the frame timer later delivers
 * it, which brings it to Create_PressKey. Create_nClass, Create_nStatus and Msg_strInput carry the
 * choices from page to page until startGame uses them. Create_nClass also serves as the charPool
 * row of the hero shown, so class numbers and rows have to agree.
 */
#include "game/shell/creation.h"

#include <algorithm>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_drawing.h"
#include "game/character/character_images.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/character/equipment.h"
#include "game/character/movement.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/data/cells/backdrop.h"
#include "game/data/cells/boxes.h"
#include "game/data/cells/labels.h"
#include "game/data/cells/overlay.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/texts.h"
#include "game/data/png_resources.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/texts.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/shell/analytics.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/system_events.h"
#include "game/story/dialogue_procs.h"
#include "game/story/events.h"
#include "game/story/quests.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/avatar_parts.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/hero_panels.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/camera.h"
#include "game/world/field_drawing.h"
#include "game/world/game_screen.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"
#include "game/world/map_load.h"
#include "platform/kernel.h"
#include "runtime/draw.h"
#include "runtime/random.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

// Indexed by class number; the base items, the main stats, the face slots and the analytics names
// use the same order.
const Pool<const char*, 6> gClassName{"Knight", "Magician", "Priest", "Thief", "Templar", "Ranger"};
// All six parts have the same size, so drawIllustration mirrors each of them about the same point
// on the screen.
const Pool<Cell, 6> CharIllustPos{
    Cell{55, 2, 123, 175}, Cell{43, 7, 123, 175}, Cell{30, 2, 123, 175},
    Cell{51, 5, 123, 175}, Cell{59, 2, 123, 175}, Cell{75, 2, 123, 175},
};

namespace {

/// The class description as laid out for the text box.
MediaHandle g_description{};

/// The key a touch on a class, the re-roll button or the name box sends.
constexpr int kTouchedKey = 1;
/// The touch-button ids of the two buttons, which pick their pressed looks.
constexpr int kOkButton = 7;
// Must differ from kOkButton, since buttonLook tells by this id which of the two buttons is shown
// pressed.
constexpr int kBackButton = 2;

/// The centre column of the panel.
constexpr int kCx = 353;
// The line breaks are worked out with this width when the page is entered, not when it is drawn; a
// change shows after the next Create_SetState.
constexpr int kDescriptionWidth = 194;
constexpr int kDescriptionX = 257;
constexpr int kDescriptionY = 199;
constexpr int kNameWidthPixels = 190;

// The chosen face is cut slightly larger, 49 by 52 against 47 by 46, but is drawn from the same
// corner as the others.
constexpr Cell kChosenFace{121, 87, 49, 52};
constexpr Cell kFace{2, 3, 47, 46};
// Laid over a plain face of the same size to dim it, so it has to keep the size of kFace.
constexpr Cell kFaceShade{52, 3, 47, 46};
constexpr int kShadeAlpha = 127;
constexpr int kIllustrationAlpha = 51;
constexpr int kHeroHp = 10;

/// Where each stat's label lies from the panel's column and the stats box's top.
struct StatLabel {
    // The offsets count from kCx and from the `top` given to drawStats: with top 100, the first
    // label lands at x 353 - 94 = 259 and y 113.
    Cell cell;
    int dx, dy;
};
// Indexed by stat number. The first three form the left column and the last three the right one,
// which is the split drawStats uses for the values.
constexpr StatLabel kStatLabels[kStatCount] = {
    {LabelsSheet::StatLabelStr, -94, 13}, {LabelsSheet::StatLabelDex, -95, 39},
    {LabelsSheet::StatLabelVit, -97, 65}, {LabelsSheet::StatLabelInt, 14, 13},
    {LabelsSheet::StatLabelMen, 11, 39},  {LabelsSheet::StatLabelLuck, 12, 65},
};
/// The stat that creation never shows: its place holds a fixed text.
constexpr int kHiddenStat = 5;

struct Region {
    int x, y, w, h;
    // The left and top edges belong to the region and the right and bottom ones do not: x 260 with
    // width 60 covers 260 to 319.
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

bool english() {
    return GetLangConfig_iPhone() == kLangEnglish;
}

// Sets both selection variables together so that they name the same hero. The row is checked
// before the pool is touched, because Create_Init may pass one that holds no hero.
void selectHero(int row) {
    nSelectedCharacter = row;
    pSelectedCharacter = row;
    if (charPool.contains(row)) charPool[row].target = kNone;
}

// The row must be a valid one. Tile and destination are set alike, so the hero has no way left to
// walk.
void placeOnStage(int row) {
    CharRecord& hero = charPool[row];
    hero.tileX = hero.destX = kCreationTileX;
    hero.tileY = hero.destY = kCreationTileY;
}

void wearBaseItems(int row, int heroClass) {
    for (int id : Class_BaseItem[heroClass].records) {
        const int item = ItemMan_Produce(id, 0, 0);
        // When no item could be made the hero simply goes without it, and the remaining base items
        // are still tried.
        if (item != kNone) Char_WearItem(row, item, true);
    }
}

// Needs cleared pools, a loaded map and rolled stats, which Create_Init arranges. All six heroes
// are built from the one roll in Create_nStatus; these are stage figures, and the stats are rolled
// again when a class is confirmed.
void createClassHeroes() {
    for (int heroClass = 0; heroClass < kHeroClasses; ++heroClass) {
        const int row = CharMan_CreatePlayer(heroClass, Create_nStatus, 1, true, kNone, kNone);
        // A class without a free row is skipped; the drawing code checks for this before it reads
        // the hero.
        if (row == kNone) continue;
        // Moves along with each hero made; Create_Init sets the final value after the loop.
        Hero_nIndex = row;
        Char_SetAttribute(row, Attr::Hp, kHeroHp);
        Char_SetAttribute(row, Attr::MaxHp, kHeroHp);
        placeOnStage(row);
        wearBaseItems(row, heroClass);
    }
}

void releaseClassImages() {
    CharIllustImg_Release();
    CharFaceImg_Release();
}

/// Registers the looks of the new hero's worn items, so that the field draws them.
void registerWornParts() {
    // The new game's hero is taken from row 0, so InitGame must have run before this.
    CharRecord& hero = charPool[0];
    for (int slot = 0; slot < Equip::kSlots; ++slot) {
        const int item = hero.equipment[slot];
        // The avatar part follows from the slot rather than from the item, and a slot that answers
        // kNone has no look to register.
        const int part = item != kNone ? Parts_ItemToParts(slot) : kNone;
        if (part == kNone) continue;
        const int dataId = Item_GetItemData(item);
        hero.avatarParts[part] =
            Parts_Register(dataId, ItemData_GetClass(dataId), hero.heroClass, hero.heroClass);
    }
}

// Turns the choices into a running game. The order matters: the game is set up first, then the
// name, face and looks are filled in, and the state changes last, when the hero is complete.
void startGame() {
    InitGame(0);
    // Copied after InitGame, so that the setup of the new game cannot overwrite the typed name.
    StrCpy(Hero_strName[0], Msg_strInput);
    Evt_nEvent = 0;
    // Releases the faces of all classes before the next line loads the chosen one into slot 0; the
    // other way round the new face would be freed again.
    releaseClassImages();
    CharFaceImg_Load(0, Create_nClass);
    // These two images belong to the creation screen's drawing; Create_Draw loads each one when
    // its pointer is null.
    UnLoad_PNGImage(&gBackBox);
    UnLoad_PNGImage(&gMainMenuBackimg);
    // The table of looks is cleared before the worn items register theirs, otherwise the new
    // entries would be lost.
    Parts_Init();
    registerWornParts();
    ChangeGameState(GAMESTATE_EVENT);
    // Written after ChangeGameState, so this value stands whatever that call does to the variable.
    nPrevGameState = GAMESTATE_CREATE;
    // Category 0 is Character, with the class as its type: class 2 is logged as "PRIEST".
    Analytics_Event(0, charPool[0].heroClass);
}

void leaveToMainMenu() {
    releaseClassImages();
    Parts_Init();
    SetCurrentState(ShellState::MainMenu, kNoGameState);
}

void pressClassChoice(int key) {
    if (key == kTouchedKey) {
        // touchClassChoice has already stored the class; the queued key merely brings the
        // selection into line with it.
        selectHero(Create_nClass);
    } else if (key == GameKey::Ok) {
        // Rolled for the class just confirmed, because the two main stats depend on it. Going back
        // and confirming again therefore gives a new roll.
        Init_ResetStatus(0);
        Create_SetState(CreatePage::Stats);
        Talk_nInfo = kNone;
    } else if (key == GameKey::Back) {
        leaveToMainMenu();
    }
}

void pressStats(int key) {
    if (key == kTouchedKey) {
        Init_ResetStatus(0);
    } else if (key == GameKey::Back) {
        Create_SetState(CreatePage::ClassChoice);
    } else if (key == GameKey::Ok) {
        UI_nCursor = 1;
        // The default name is put in each time the stats are accepted. Going back from the confirm
        // page does not pass here, so a typed name survives that.
        StrCpy(Msg_strInput, TextStr_strText[Text::DefaultName]);
        Create_SetState(CreatePage::Name);
    }
}

void pressName(int key) {
    if (key == kTouchedKey)
        textFieldOpen(TextField::Name);
    else if (key == GameKey::Back)
        Create_SetState(CreatePage::Stats);
    else if (key == GameKey::Ok)
        Create_SetState(CreatePage::Confirm);
}

void pressConfirm(int key) {
    if (key == GameKey::Back)
        Create_SetState(CreatePage::Name);
    else if (key == GameKey::Ok)
        startGame();
}

/// A press that shows button `button` pressed for `frames` frames and then sends `key`; a press
/// without frames sends its key on the next frame.
void press(int frames, int firstFrame, int button, int key) {
    // Clears a press that is still running, so the latest touch wins and the earlier key is not
    // sent.
    InitButtonTouchState();
    SetButtonTouchState(1, frames, firstFrame, button, key);
}
// Starting at frame 1 of 4, the animation moves to 2 and then 3, and the third timer frame sends
// the key.
void pressOk() {
    press(4, 1, kOkButton, GameKey::Ok);
}
void pressBack() {
    press(4, 1, kBackButton, GameKey::Back);
}
// With no button id neither button is drawn pressed. The frame count of -1 is already used up,
// since -1 is not below -2, so the key goes out at the next step.
void pressTouched() {
    press(-1, -1, kNone, kTouchedKey);
}

void touchClassChoice(int x, int y) {
    for (int heroClass = 0; heroClass < kHeroClasses; ++heroClass) {
        // Three columns by two rows. Class 4 has column 1 and row 1, so its cell covers x 325 to
        // 384 and y 122 to 171. The gaps of 5 between cells belong to no class.
        const Region cell{260 + 65 * (heroClass % 3), 67 + 55 * (heroClass / 3), 60, 50};
        if (!cell.contains(x, y)) continue;
        // Must be set before Create_SetState, which lays out the description of whatever class is
        // stored here.
        Create_nClass = heroClass;
        Char_SetLocation(heroClass, kCreationTileX, kCreationTileY);
        Create_SetState(CreatePage::ClassChoice);
        pressTouched();
        return;
    }
    // The two button areas do not overlap, so at most one of these tests holds.
    if (Region{266, 270, 62, 40}.contains(x, y)) pressOk();
    if (Region{337, 270, 101, 40}.contains(x, y)) pressBack();
}

/// The OK and back buttons of the stats and name pages.
bool touchButtons(int x, int y) {
    if (Region{266, 276, 62, 35}.contains(x, y)) {
        pressOk();
        return true;
    }
    if (Region{337, 276, 101, 35}.contains(x, y)) {
        pressBack();
        return true;
    }
    return false;
}

// Drawing

void drawBackdrop() {
    DrawPngPart(gMainMenuBackimg, BackdropSheet::CreationGladeTop, 0, 0, kAnchorLeft, nullptr);
    DrawPngPart(gMainMenuBackimg, BackdropSheet::CreationGladeBottom, 0, 160, kAnchorLeft, nullptr);
    // Tiles the strip by its own width, so that width has to be above 0 for the loop to end.
    for (int x = 256; x <= 448; x += BackdropSheet::CreationWallStrip.width)
        DrawPngPart(gMainMenuBackimg, BackdropSheet::CreationWallStrip, x, 0, kAnchorLeft, nullptr);
}

void drawPanel() {
    // The box is centred on kCx: 230 + 246 / 2 = 353. The other parts of the panel are placed from
    // that column.
    DrawDecoBox(230, 8, 246, 305);
    DrawBrassRule(256, 53, 192, 2);
}

// Prefers the class of the hero on the stage and falls back to the class number when that row is
// free. The clamp keeps the name lookup inside the table in either case.
void drawClassName(int x, int y, int align, int style) {
    const bool shown = charPool.contains(Create_nClass) && !charPool[Create_nClass].isFree();
    const int heroClass = shown ? charPool[Create_nClass].heroClass : Create_nClass;
    ImageFont_Draw(gClassName[std::clamp(heroClass, 0, kHeroClasses - 1)], x, y, 0, align, style);
}

// Answers null for a slot outside the pool instead of reading past it.
GrpImage* faceOf(int slot) {
    return slot >= 0 && slot < g_FaceImage.size() ? g_FaceImage[slot] : nullptr;
}

void drawClassFaces() {
    GrpContext shade;
    TK_grpInitContext(&shade);
    shade.alpha = kShadeAlpha;
    for (int heroClass = 0; heroClass < kHeroClasses; ++heroClass) {
        // Each face starts 3 to the right of and 2 below its touch cell: class 4 is drawn at 328,
        // 124 and touched from 325, 122. This grid and the one in touchClassChoice have to be
        // moved together.
        const int x = 263 + 65 * (heroClass % 3), y = 69 + 55 * (heroClass / 3);
        GrpImage* face = faceOf(heroClass);
        if (heroClass == Create_nClass) {
            DrawPngPart(face, kChosenFace, x, y, kAnchorLeft, nullptr);
        } else {
            DrawPngPart(face, kFace, x, y, kAnchorLeft, nullptr);
            // The shade must come after the face it dims; the chosen class gets none.
            DrawPngPart(face, kFaceShade, x, y, kAnchorLeft, &shade);
        }
    }
}

void drawClassChoice() {
    DrawPngPart(gBackBox, BoxesSheet::CreationTitleClass, kCx - 92, 27, kAnchorLeft, nullptr);
    drawClassFaces();
    Menu_DrawEquipBox(kCx - 107, 187, 215, 85);
    drawClassName(kCx, 180, kAlignCenter, 1);
    SetFontType(kFontMedium, kColorWhite, 4, kAlignLeft);
    // Text_nType is shared with the other text drawing, so it is put back after the description is
    // drawn.
    const int keptType = Text_nType;
    Text_nType = TextType::Plain;
    // Draws the lines that Create_SetState recorded; the text pointer and Text_nLineCount must
    // still be the ones set there.
    Text_DrawPartial(kDescriptionX, kDescriptionY, 0, Text_nLineCount, 3);
    Text_nType = keptType;
}

/// The chosen class's illustration, faint and mirrored, behind the panel.
void drawIllustration() {
    GrpImage* picture =
        Create_nClass >= 0 && Create_nClass < g_IllustImage.size() ? g_IllustImage[Create_nClass] : nullptr;
    // No illustration for this class: the page is drawn without one.
    if (!picture) return;
    const Cell& cell = CharIllustPos[std::clamp(Create_nClass, 0, kHeroClasses - 1)];
    GrpContext faint;
    TK_grpInitContext(&faint);
    faint.alpha = kIllustrationAlpha;
    // A negative scale mirrors the picture. The centre is the middle of its own area, 348 + 61 =
    // 409 and 134 + 87 = 221, so it turns in place rather than moving aside.
    faint.scaleX = -100;
    faint.centerX = 348 + cell.width / 2;
    faint.centerY = 134 + cell.height / 2;
    DrawPngPart(picture, cell, 348, 134, kAnchorLeft, &faint);
}

void drawStats(int top) {
    UI_DrawTransBox(kCx - 107, top, 215, 91);
    for (int stat = 0; stat < kStatCount; ++stat) {
        const StatLabel& label = kStatLabels[stat];
        DrawPngPart(gMMenuText2, label.cell, kCx + label.dx, top + label.dy, kAnchorLeft, nullptr);
        // Division picks the column and the remainder the row. Stat 4 lies at x 353 - 36 + 108 =
        // 425 and at y top + 36.
        const int x = kCx - 36 + 108 * (stat / 3), y = top + 10 + 26 * (stat % 3);
        // The hidden stat is rolled and counted in the sum like the others; just its number is
        // withheld from the player.
        if (stat == kHiddenStat) {
            ImageFont_DrawWV(WV_CONST_STRING[Phrase::HiddenStatValue], x, y, 0, kAlignCenter, 1);
        } else {
            // strTemp1 is a shared scratch text, so each number is drawn before the next one is
            // formatted.
            MakeStr1(strTemp1, Symbol_strText[Sym::CountFormat], Create_nStatus[stat]);
            ImageFont_DrawWV(strTemp1, x, y, 0, kAlignCenter, 1);
        }
    }
}

void drawStatsPage() {
    drawClassName(434, 33, kAlignRight, 1);
    drawStats(100);
    DrawPngPart(VP_backBox, OverlaySheet::RerollPlate, kCx, 211, kAnchorCenter, nullptr);
    SetFontType(kFontMedium, kColorWhite, -1, kAlignCenter);
    DrawStr(kCx, 215, Symbol_strText[Sym::RerollCaption]);
}

void drawNamePage() {
    drawClassName(434, 33, kAlignRight, 1);
    if (english()) {
        ImageFont_Draw("Enter your", kCx, 118, 0, kAlignCenter, 0);
        ImageFont_Draw("Character Name", kCx, 136, 0, kAlignCenter, 0);
    } else {
        // The prompt wraps at 190 and starts 95 left of kCx, half that width, which centres the
        // text block on the panel.
        SetFontType(kFontMedium, kColorWhite, -1, kAlignLeft);
        Text_Process(TextStr_strText[Text::NamePrompt], TextMode::Draw, kNameWidthPixels, kFontMedium,
                     kColorWhite, 0, kCx - 95, 118);
    }
    UI_DrawTransBox(kCx - 107, 162, 215, 36);
    SetFontType(kFontMedium, kColorWhite, -1, kAlignCenter);
    DrawStr(kCx, 173, Msg_strInput);
}

void drawConfirmPage() {
    DrawPngPart(gBackBox, BoxesSheet::CreationTitleConfirm, kCx - 101, 27, kAnchorLeft, nullptr);
    DrawPngPart(faceOf(Create_nClass), kFace, 252, 64, kAnchorLeft, nullptr);
    SetFontType(kFontMedium, kColorWhite, -1, kAlignLeft);
    DrawStr(308, 91, Msg_strInput);
    drawClassName(308, 71, kAlignLeft, 0);
    // The same box as on the stats page, set 16 lower to leave room for the face and the name.
    drawStats(116);
    if (english()) {
        ImageFont_Draw("Do you want to start", kCx, 225, 0, kAlignCenter, 0);
        ImageFont_Draw("with this character?", kCx, 243, 0, kAlignCenter, 0);
    } else {
        Text_Process(TextStr_strText[Text::StartWithHeroQuestion], TextMode::Draw, kNameWidthPixels,
                     kFontMedium, kColorWhite, 0, kCx - 95, 225);
    }
}

int buttonLook(int button) {
    // Look 0 is the button at rest, used when no press is running or the press belongs to another
    // button.
    if (!gButtonTouchState.active || gButtonTouchState.button != button) return 0;
    // The clamp covers frame numbers outside the animation, such as the -1 of a press without
    // frames.
    return gButtonAniArray[std::clamp(gButtonTouchState.frame, 0, kButtonAnimationFrames - 1)];
}

// The looks of one word button lie side by side in gTextImgArray, so the index is the button times
// kTextButtonLooks plus its current look.
void drawButtons() {
    // The OK button is as wide as a word button, centred on its touch area.
    DrawPngPart(gMMenuText2, gTextImgArray[TextButton::Ok * kTextButtonLooks + buttonLook(kOkButton)], 272,
                280, kAnchorLeft, nullptr);
    DrawPngPart(gMMenuText2, gTextImgArray[TextButton::Back * kTextButtonLooks + buttonLook(kBackButton)],
                358, 280, kAnchorLeft, nullptr);
}

}  // namespace

void Init_ResetStatus(int value) {
    if (value != 0) {
        Create_nStatus.fill(value);
        return;
    }
    // The class is used as a table index below, so it is brought into range first.
    const int heroClass = std::clamp(Create_nClass, 0, kHeroClasses - 1);
    const int main1 = Class_nStatus1[heroClass], main2 = Class_nStatus2[heroClass];
    int sum = 0;
    // The whole set is rolled again, not topped up. With two different main stats the sum runs
    // from 28 to 108 and averages 68, so a limit of 54 is usually met at once; a much higher limit
    // would lengthen the loop.
    do {
        sum = 0;
        for (int stat = 0; stat < kStatCount; ++stat) {
            const int low = stat == main1 || stat == main2 ? 5 : 1;
            // Adding two draws makes middle values more common than the extremes.
            Create_nStatus[stat] = Rand(low, 10) + Rand(low, 10);
            sum += Create_nStatus[stat];
        }
    } while (sum < kMinRolledStatSum);
}

// Clears what an earlier game left, loads the class pictures and then builds the stage. The pools
// have to be empty before the heroes are made, and the map loaded before they are placed.
void Create_Init() {
    DlgProc_Init();
    QuestMan_Init();
    NPCLoc_Init();
    CharImg_InitGame();
    CharMan_Init();
    ActMan_Init();
    Party_Init();
    Parts_Init();
    // The stage's heroes wear new items; nothing of the last game may still name the freed records.
    ItemMan_Init();
    Inven_Init();
    ItemMap_Init();
    Cursor_Init();
    for (int heroClass = 0; heroClass < kHeroClasses; ++heroClass) {
        // The slot equals the class here, which drawClassFaces and drawIllustration rely on.
        CharFaceImg_Load(heroClass, heroClass);
        CharIllustImg_Load(heroClass, heroClass);
    }
    // The roll reads the class and the heroes take the roll, so these steps must keep their order.
    Create_nClass = 0;
    Init_ResetStatus(0);
    Map_Load(kCreationMap, 0, 0);
    // Needs the loaded map's width. The view is centred on the middle tile: 15 tiles give 7 * 32 +
    // 16 = 240. A screen height of 320 gives y 160, and a height of 360 gives 172.
    Focus_SetLocation(Map_nRowTileCnt / 2 * 32 + 16, (5 * SCREEN_HEIGHT - 1600) / 16 + 160);
    Focus_bMove = 0;
    createClassHeroes();
    // The hero after the shown class is the one controlled until a class is touched.
    Hero_nIndex = (Create_nClass + 1) % kHeroClasses;
    // The hero may be missing when the pool had no room, so its row is checked before the stand
    // action is read from it.
    if (charPool.contains(Hero_nIndex) && !charPool[Hero_nIndex].isFree())
        Char_SetAction(Hero_nIndex, charPool[Hero_nIndex].actionSlots[ActSlot::kStand], kNone);
    Map_nRepaint = 0;
    selectHero(Hero_nIndex);
    Create_SetState(CreatePage::ClassChoice);
}

// Entering the class page lays out the description again, even when that page is already open;
// touchClassChoice uses this to refresh the text. The other pages need no preparation.
void Create_SetState(int page) {
    nGameSubState = page;
    if (page != CreatePage::ClassChoice) return;
    StrCpy(g_description, Class_strDesc[std::clamp(Create_nClass, 0, kHeroClasses - 1)]);
    // The text box keeps a pointer, so the description lives at file level and outlasts this call.
    Text_pstrData = &g_description;
    Text_nLineCount = Text_Process(g_description, TextMode::Record, kDescriptionWidth, kFontMedium,
                                   kColorWhite, 3, kDescriptionX, kDescriptionY);
}

void Create_Process() {
    ProcessCharacter();
}

void Create_Draw() {
    if (!gMainMenuBackimg) Load_PNGImage("i_05.png", &gMainMenuBackimg, 1);
    if (!gBackBox) Load_PNGImage("022.png", &gBackBox, 1);
    drawBackdrop();
    // Drawn between the backdrop and the panel, so the hero stands on the stage and the panel
    // covers what reaches under it.
    DrawObject();
    drawPanel();
    // Repeated on every frame, so a touch on another class changes the hero shown without further
    // steps.
    Hero_nIndex = Create_nClass;
    Char_ProcessLoc(Hero_nIndex);
    // Comes after the panel and before the page, so that the page's texts lie over the faint
    // picture.
    if (nGameSubState != CreatePage::ClassChoice) drawIllustration();
    switch (nGameSubState) {
    case CreatePage::ClassChoice: drawClassChoice(); break;
    case CreatePage::Stats: drawStatsPage(); break;
    case CreatePage::Name: drawNamePage(); break;
    case CreatePage::Confirm: drawConfirmPage(); break;
    default: break;
    }
    drawButtons();
}

void Create_PressKey(int key) {
    switch (nGameSubState) {
    case CreatePage::ClassChoice: pressClassChoice(key); break;
    case CreatePage::Stats: pressStats(key); break;
    case CreatePage::Name: pressName(key); break;
    case CreatePage::Confirm: pressConfirm(key); break;
    default: break;
    }
}

void Create_TouchPress(int x, int y) {
    switch (nGameSubState) {
    case CreatePage::ClassChoice: touchClassChoice(x, y); break;
    case CreatePage::Stats:
        // The buttons are asked first; a touch elsewhere in the re-roll area sends the key that
        // rolls again.
        if (!touchButtons(x, y) && Region{303, 214, 87, 35}.contains(x, y)) pressTouched();
        break;
    case CreatePage::Name:
        // A touch on the name box sends the key that opens the text field.
        if (!touchButtons(x, y) && Region{241, 160, 216, 40}.contains(x, y)) pressTouched();
        break;
    case CreatePage::Confirm:
        if (Region{270, 276, 60, 35}.contains(x, y)) pressOk();
        if (Region{370, 276, 60, 35}.contains(x, y)) pressBack();
        break;
    default: break;
    }
}

void Creation_Reset() {
    g_description = {};
}
