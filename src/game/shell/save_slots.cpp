/*
 * Builds the three save-slot rows and handles drawing, keys and the choice of a slot.
 * SaveSlot_MakeArray has to run first: it decodes each slot file in turn into the one shared save
 * buffer and copies what the rows need into Array_nList, Net_nDataInfo, Hero_strName and
 * Array_strList. Drawing and keys then work on those globals and no longer touch the files.
 * SaveSlot_nFrom, set by whoever opens the list, decides what confirming a row does and where
 * going back leads. SaveSlot_Read uses the same load and check to hand out a slot's raw stream.
 */
#include "game/shell/save_slots.h"

#include <string>

#include "game/character/attributes.h"
#include "game/character/character_images.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/character/pools.h"
#include "game/data/cells/boxes.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/png_resources.h"
#include "game/data/tables/texts.h"
#include "game/item/item_pool.h"
#include "game/online/connection.h"
#include "game/save/save_game.h"
#include "game/save/serialiser.h"
#include "game/shell/creation.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/system_events.h"
#include "game/touch/touch_router.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/list_widget.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "game/world/game_state.h"
#include "runtime/key_layout.h"
#include "runtime/strings.h"

int SaveSlot_nIndex = 0;
// Set before the list opens; confirmSlot and backToMenu both branch on it.
int SaveSlot_nFrom = SlotPurpose::Load;

namespace {

constexpr int kBoxWidth = 246;
constexpr int kBoxHeight = 300;
constexpr int kTitleDrop = 16;
constexpr int kRowsLeft = 26;
constexpr int kRowsTop = 63;
constexpr int kRowWidth = 199;
constexpr int kRowHeight = 43;
constexpr int kRowSpacing = 20;
// Index in MMrect2 and value of gSaveSlotCursor for the back button; 0 to 2 are the slot rows, so
// it has to stay equal to kSlotRows.
constexpr int kBackButton = 3;
constexpr int kPlaceholderHp = 10;
// An empty slot is recognised by this level alone; confirmSlot and the score screen both test for
// it.
constexpr int kEmptyLevel = kNone;

/// The rows of the first character section that the list reads, counted from the section's start.
constexpr int kCharLevelOffset = 3;

// The defaults are exactly what an empty slot stores, so a row that is never filled in is a valid
// empty row.
struct SlotRow {
    int level = kEmptyLevel;
    int heroClass = 0;
    int score = 0;
    int highestEnchant = 0;
    int bestItem = kNone;
};

// A view of the shared buffer, not a copy: the next slot load overwrites what it shows. Take it
// after loading, since the size is read at the time of the call.
std::span<const uint8_t> loadedStream() {
    return {Save_pData.records, static_cast<size_t>(Save_nDataSize)};
}

/// Reads the slot file into the save buffer and checks the whole stream, as loading it would.
bool loadCheckedSlot(int slot) {
    char name[16];
    Save_FileName(slot, name);
    // A file that cannot be loaded and a stream that the check refuses both give false, so the
    // list shows either one as an empty row.
    if (Save_LoadEncrypt(name) != 1) return false;
    return Save_CheckStream(loadedStream(), slot) == SaveRefusal::None;
}

void makePlaceholderCharacters(int named) {
    for (int heroClass = 0; heroClass < kHeroClasses; ++heroClass) {
        Pool<int, kStatCount> stats{};
        const int row = CharMan_CreatePlayer(heroClass, stats, 1, named != 0, kNone, kNone);
        // A class whose character could not be created is skipped, so its face is not loaded
        // either; the other classes still get theirs.
        if (row == kNone) continue;
        Hero_nIndex = row;
        Char_SetAttribute(row, Attr::Hp, kPlaceholderHp);
        Char_SetAttribute(row, Attr::MaxHp, kPlaceholderHp);
        CharFaceImg_Load(heroClass, heroClass);
    }
}

/// The header fields and the first character's level, class and name, into the row's texts.
SlotRow readSlotRow(int slot) {
    const auto stream = loadedStream();
    SlotRow row;
    // The header begins with its own size, and the first character's section follows directly
    // after it. With a header of 100 bytes the level is at 103, the class at 104, the name's
    // length at 105 and the name from 106 on.
    const int headerSize = Data_GetIntDirect(stream, 0, 2);
    const int year = Data_GetIntDirect(stream, SaveHeader::kYear, 2);
    const int month = Data_GetIntDirect(stream, SaveHeader::kMonth, 1);
    const int day = Data_GetIntDirect(stream, SaveHeader::kDay, 1);
    row.score = Data_GetIntDirect(stream, SaveHeader::kScore, 4);
    row.highestEnchant = Data_GetIntDirect(stream, SaveHeader::kHighestEnchant, 1);
    // Data_LoadItem reads from the running position rather than from a given offset, so the
    // position is moved to the item first.
    Data_Init(SaveHeader::kItem);
    row.bestItem = Data_LoadItem(stream);

    // Set anew from the header size, because reading the item has moved the position and more
    // header fields follow it.
    Data_Init(headerSize + kCharLevelOffset);
    row.level = Data_GetInt(stream, 1);
    const int heroClass = Data_GetInt(stream, 1);
    // Only the six classes have pictures; anything else shows as the first.
    row.heroClass = heroClass < kHeroClasses ? heroClass : 0;
    const int nameLength = Data_GetInt(stream, 1);
    Data_GetStrDirect(stream, Data_nIndex, nameLength);

    std::string name(MediaText(Data_binData));
    // The score screen writes the level on a line of its own, so there the name goes without the
    // suffix.
    if (nState != ShellState::Score) {
        MakeStr1(strTemp1, WV_CONST_STRING[Phrase::LevelSuffix], row.level);
        name += MediaText(strTemp1);
    }
    StrCpy2(Hero_strName[slot], name.c_str());
    MakeStr1(strTemp1, Symbol_strText[Sym::CountFormat], year);
    MakeStr1(strTemp2, WV_CONST_STRING[Phrase::DateMonth], month);
    std::string date = std::string(MediaText(strTemp1)) + std::string(MediaText(strTemp2));
    // strTemp2 is used a second time for the day; the month has to be copied into date before
    // this.
    MakeStr1(strTemp2, WV_CONST_STRING[Phrase::DateDay], day);
    date += MediaText(strTemp2);
    StrCpy2(Array_strList[slot], date.c_str());
    return row;
}

void setEmptyRowTexts(int slot) {
    // Slots count from 0 inside the program and from 1 on screen, so slot 0 is labelled with a 1.
    const std::string name = std::string(MediaText(Symbol_strText[Sym::EmptySlotName])) +
                             std::string(MediaText(Symbol_strText[Sym::SlotNumberSeparator])) +
                             std::to_string(slot + 1);
    StrCpy2(Hero_strName[slot], name.c_str());
    StrCpy(Array_strList[slot], WV_CONST_STRING[Phrase::EmptySlotDate]);
}

void storeRow(int slot, const SlotRow& row) {
    Array_nList[slot] = row.level;
    // Four words per slot in one flat array: slot 1 fills words 4 to 7. drawLocalPage in the main
    // menu computes the same base.
    const int base = slot * SlotInfo::Words;
    Net_nDataInfo[base + SlotInfo::HeroClass] = row.heroClass;
    Net_nDataInfo[base + SlotInfo::Score] = row.score;
    Net_nDataInfo[base + SlotInfo::HighestEnchant] = row.highestEnchant;
    Net_nDataInfo[base + SlotInfo::BestItem] = row.bestItem;
}

void releaseFaces() {
    // The faces belong to the placeholder characters; the character images go with the pool.
    CharImg_InitGame();
}

void backToMenu() {
    // The online list returns to the first page, the load and new-game lists to the start page.
    nGameSubState = SaveSlot_nFrom == SlotPurpose::Online ? MainMenuPage::First : MainMenuPage::Start;
    releaseFaces();
}

void confirmSlot() {
    // Kept apart from the list's cursor, because the choice is needed after this call: by the
    // state entered next, or once a question has been answered.
    SaveSlot_nIndex = Array_nIndex;
    const bool empty = Array_nList[SaveSlot_nIndex] == kEmptyLevel;
    switch (SaveSlot_nFrom) {
    case SlotPurpose::Load:
        if (empty) {
            Msg_SetText(Text::EmptySlotToLoad, MsgFormat::TouchToClose);
        } else {
            releaseFaces();
            SetCurrentState(ShellState::Game, GAMESTATE_START);
        }
        break;
    case SlotPurpose::NewGame:
        if (empty) {
            SetCurrentState(ShellState::Game, GAMESTATE_CREATE);
        } else {
            // Nothing is overwritten at this point; the occupied slot is merely asked about, and
            // what happens next depends on the answer.
            Msg_SetText(Text::NewGameOverSlot, MsgFormat::YesNo);
            Msg_nCursor = 1;
        }
        break;
    case SlotPurpose::Online:
        if (empty) {
            Msg_SetText(Text::EmptySlotToUpload, MsgFormat::TouchToClose);
        } else {
            // Records the upload as the task to follow, then asks whether to connect; no upload
            // starts here.
            Net_nNextTask = kNetTaskUploadSlot;
            Msg_SetText(Text::ConnectQuestion, MsgFormat::YesNo);
        }
        break;
    default: break;
    }
}

// The first two tests also protect SaveSlot_Draw, which uses the cursor as an index into MMrect2
// and the frame, after a modulo, as an index into the animation: a negative frame would give a
// negative index.
bool touchHighlightRunning() {
    return gSaveSlotCursor != kNone && gButtonTouchState.frame >= 0 && Msg_bSet != 1;
}

}  // namespace

void SaveSlot_MakeArray(int named) {
    // Header items and the placeholders' actions would otherwise pile up with every opening.
    CharMan_Init();
    // Has to come before the loop below, since readSlotRow loads each slot's item and storeRow
    // keeps the result; resetting the items later would leave those values pointing at nothing.
    ItemMan_Init();
    ActMan_Init();
    Create_nClass = 0;
    Init_ResetStatus(0);
    makePlaceholderCharacters(named);
    for (int slot = 0; slot < kSlotRows; ++slot) {
        // Declared inside the loop so that each slot starts from the empty defaults; an unreadable
        // slot would otherwise store the values of the row before it.
        SlotRow row;
        if (loadCheckedSlot(slot)) {
            row = readSlotRow(slot);
        } else {
            // An empty row shows class 0 with no score, enchant or item.
            setEmptyRowTexts(slot);
        }
        storeRow(slot, row);
    }
    Array_SetInfo(ListType::SaveSlots, kSlotRows, 1, kSlotRows, 1, 1);
}

void SaveSlot_PressKey(int key) {
    // The key is translated first, and then the list gets it; back and confirm are looked at when
    // the list did not move.
    key = KeySet_Redefine(key);
    if (Array_MoveIndex(key) == 1) return;
    if (key == GameKey::Back) {
        backToMenu();
        return;
    }
    if (key == KeySet_nData[kKeyRoleOk]) confirmSlot();
}

void SaveSlot_Draw() {
    UI_SetCoord(kBoxWidth, kBoxHeight, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    // Copied because UI_nX and UI_nY are shared globals that other drawing code sets too.
    const int left = UI_nX, top = UI_nY;
    DrawDecoBox(left, top, kBoxWidth, kBoxHeight);
    DrawPngPart(gBackBox, BoxesSheet::SlotListTitle, SCREEN_HALF_WIDTH, top + kTitleDrop, kAnchorCenter,
                nullptr);
    // Comes before Array_Draw so that the pressed look lies beneath the row's text.
    if (touchHighlightRunning()) {
        const TouchRect& rect = MMrect2[gSaveSlotCursor];
        if (gSaveSlotCursor == kBackButton)
            DrawSelectBox(0, gButtonAniArray[gButtonTouchState.frame % kButtonAnimationFrames], rect.x,
                          rect.y, rect.width, rect.height);
        else
            DrawPngPart(gBackBox, BoxesSheet::SlotRowPressed, rect.x, rect.y, kAnchorLeft, nullptr);
    }
    Array_Draw(left + kRowsLeft, top + kRowsTop, kRowWidth, kRowHeight, 0, kRowSpacing, Array_nIndex);
}

// The range test comes before any file access, and the outputs are written after every check has
// passed. The returned data still points into the shared save buffer, so it must be used or copied
// before another slot is loaded or the list is rebuilt.
int SaveSlot_Read(int slot, std::span<const uint8_t>& data, int& size, int& lastMail) {
    if (slot < 0 || slot >= kSlotRows || !loadCheckedSlot(slot)) return 0;
    const auto stream = loadedStream();
    const int itemLength = Data_GetIntDirect(stream, SaveHeader::kItemLength, 1);
    data = stream;
    size = Save_nDataSize;
    // The item in the header varies in length, so fields behind it have no fixed offset: with an
    // item of 12 bytes the counter lies at kItem + 12 + kLastMailAfterItem.
    lastMail = Data_GetIntDirect(stream, SaveHeader::kItem + itemLength + SaveHeader::kLastMailAfterItem, 4);
    return 1;
}

void SaveSlots_Reset() {
    SaveSlot_nIndex = 0;
    SaveSlot_nFrom = SlotPurpose::Load;
}
