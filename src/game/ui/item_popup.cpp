/*
 * Turns a touch on a description's buttons into an action on the item under the cursor. Buttons
 * are first added to a three-slot pool and then placed according to their number; a touch only
 * records a slot in `BTN_Cursor`, and the per-frame step counts `BTN_Anicnt` up before it
 * dispatches on the button's kind. The actions take their item from `Cursor_nInfo` and not from an
 * argument, so the cursor must still point at it when the animation ends. Trades of several pieces
 * pass through an action twice, once to open the count choice and once to ask the question, with
 * the cursor mode telling the passes apart.
 */
#include "game/ui/item_popup.h"

#include "game/character/equipment.h"
#include "game/character/party_state.h"
#include "game/data/cells/crafting_flare.h"
#include "game/data/cells/crafting_glow.h"
#include "game/data/cells/overlay.h"
#include "game/data/ids/items.h"
#include "game/data/ids/texts.h"
#include "game/data/png_resources.h"
#include "game/data/tables/maps.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_icons.h"
#include "game/item/item_pool.h"
#include "game/item/item_use.h"
// Every `OptionKind` that this include brings in is read as `ItemOptionKind`; the undef right
// after it keeps the renaming from reaching the headers below.
#define OptionKind ItemOptionKind
#include "game/item/item_rules.h"
#undef OptionKind
#include "game/data/ids/sounds.h"
#include "game/online/connection.h"
#include "game/online/online_screens.h"
#include "game/overlay/overlay.h"
#include "game/shell/sound_cues.h"
#include "game/story/npc_services.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/description_box.h"
#include "game/ui/divide_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/info_popup.h"
#include "game/ui/message_box.h"
#include "game/ui/popup_menu.h"
#include "game/ui/recipes.h"
#include "game/world/game_state.h"
#include "platform/graphics.h"
#include "runtime/key_layout.h"
#include "runtime/screen.h"

Pool<PopUpButton, kPopupButtons> popUpButtonPool{};
int BTN_Cnt = 0;
int BTN_Cursor = -1;
int BTN_Anicnt = 0;
int BTN_Press = 0;

// Indexed by the size number from `popUpButtonSizeType`. The glow table below must keep the same
// order, or a pressed button would get a highlight of another size.
const Pool<Cell, kPopupButtonSizes> popUpButtonSizeRect{
    {OverlaySheet::ActionPlateSmall, OverlaySheet::ActionPlate, OverlaySheet::ActionPlateLong,
     OverlaySheet::ActionPlateWide}};
const Pool<Cell, kPopupButtonSizes> popUpButtonSizeRectSel{
    {OverlaySheet::ActionGlowSmall, OverlaySheet::ActionGlow, OverlaySheet::ActionGlowLong,
     OverlaySheet::ActionGlowWide}};
// One size number per kind: kinds 5, 6, 10 and 11 take 3, the wide plate, and the other kinds up
// to 9 take 1.
const Pool<int, kPopupButtonKinds> popUpButtonSizeType{{1, 1, 1, 1, 1, 3, 3, 1, 1, 1, 3, 3, 0, 0, 0, 0}};
const Pool<Cell, kPopupButtonKinds> popUpButtonTextRect{{
    OverlaySheet::CaptionDrop,
    OverlaySheet::CaptionEquip,
    OverlaySheet::CaptionUnequip,
    OverlaySheet::CaptionUse,
    OverlaySheet::CaptionOpen,
    OverlaySheet::CaptionSetShortcut,
    OverlaySheet::CaptionClearShortcut,
    OverlaySheet::CaptionBuy,
    OverlaySheet::CaptionSell,
    OverlaySheet::CaptionPutIn,
    OverlaySheet::CaptionCompare,
    OverlaySheet::CaptionEndCompare,
}};

namespace {

/// Kinds of button; the first ten close the description box once their action ran.
namespace Kind {
// The values index `popUpButtonSizeType` and `popUpButtonTextRect`, so a new kind needs its entry
// at the same position in both, as well as a case in `runAction`.
enum Id : int {
    Drop = 0,
    Equip = 1,
    Unequip = 2,
    Use = 3,
    Open = 4,
    SetShortcut = 5,
    ClearShortcut = 6,
    Buy = 7,
    Sell = 8,
    PutIn = 9,
    Compare = 10,
    EndCompare = 11,
};
}

constexpr int kCraftingService = 5;
constexpr int kFootRow = 32;
constexpr int kSecondRow = 64;
constexpr int kLeftOfMiddle = 83;
constexpr int kRightOfMiddle = 9;
constexpr int kGlowInset = 4;
constexpr int kDimmedAlpha = 51;
constexpr int kItemShortcutSlot = 4;
/// Bag items are fitted in the bag row, whose places the bag screen counts from 12.
constexpr int kBagRowBase = 12;
constexpr int kFirstBag = ItemId::Satchel3;
constexpr int kLastBag = ItemId::Satchel16;
constexpr int kLastOpenableBag = ItemId::Satchel12;
/// The press animation's frames before the action runs.
constexpr int kPressFrames = 2;
/// Alpha of the press highlight for each animation frame; the fourth frame shows it at full.
constexpr int kGlowAlpha[] = {204, 255, 204, 255};
/// What the packaged items of a treasure package need: five single items and two stacks.
constexpr int kPackageSingles = 5;
constexpr int kPackageStackPieces = 5;
constexpr int kPackageAllSlots = 7;

// Every id from the first satchel to the last counts as a bag, so no other item may have an id
// between them.
bool isBagItem(int dataId) {
    return dataId >= kFirstBag && dataId <= kLastBag;
}
bool isLuckBox(int dataId) {
    return dataId >= ItemId::LuckBox1 && dataId <= ItemId::LuckBox5;
}
int heldItem() {
    return Cursor_GItem(Cursor_nInfo);
}
int hero() {
    return pSelectedCharacter;
}
void refuse(Text text) {
    Msg_SetText(text, MsgFormat::TouchToClose);
}
// A map id outside the table counts as one that allows saving.
bool mapBarsSaving() {
    return MapInfo.contains(Map_nID) && MapInfo_nNotSave[Map_nID];
}
// Changes where the cursor points but keeps its mode, so a count choice in progress is not ended
// by this.
void setCursor(int source, int bag, int slot) {
    Cursor_nInfo = CursorWord::make(CursorWord::mode(Cursor_nInfo), source, bag, slot);
}

void drop() {
    DoPlaySound(SoundId::MenuMove);
    const int item = heldItem();
    if (item == kNone) return;
    if (Item_GetClass(item) == ItemClassId::Token && Item_GetItemData(item) != ItemId::FallenHeroToken) {
        // Tokens other than the fallen hero's are refused before the count choice, so no count is
        // asked for something that cannot go.
        refuse(Text::CannotDrop);
    } else if (Item_CheckDivide(item)) {
        Divide_bOn = 1;
        Cursor_SetType(CursorMode::ChooseDropCount);
    } else {
        Char_DropByCursor(hero());
    }
}

// Moves a bag item from the grid into the first free place of the bag row. With no free place it
// returns silently and the item stays where it was. The item's record is kept; only the slot that
// names it changes.
void fitBag(int item) {
    const int place = Bag_GetEmptySlot();
    if (place == kNone) return;
    Bag_nItem[place] = item;
    Bag_Clear(place);
    Inven_SetItem(CursorWord::bag(Cursor_nInfo), CursorWord::slot(Cursor_nInfo), kNone);
    curBag = place + kBagRowBase;
    int bag = CursorWord::bag(Cursor_nInfo);
    if (place != bag || bag == 0) bag = place;
    // Bag and slot both equal `place` by now, so the newly fitted bag is the one shown and
    // highlighted: place 2 gives bag 2, slot 2.
    setCursor(CursorSource::BagTab, bag, place);
    DoPlaySound(SoundId::MenuOP2);
}

void equip() {
    const int item = heldItem();
    if (item == kNone) return;
    if (isBagItem(Item_GetItemData(item))) {
        fitBag(item);
        return;
    }
    if (Char_WearFromInven(hero(), CursorWord::bag(Cursor_nInfo), CursorWord::slot(Cursor_nInfo)))
        DoPlaySound(SoundId::MenuOP2);
}

void takeBagOut() {
    const int place = CursorWord::slot(Cursor_nInfo);
    // A bag can leave the row only when it is empty, since its contents are kept under the number
    // of its place.
    if (!Bag_IsEmpty(place)) {
        refuse(Text::BagNotEmpty);
        DoPlaySound(SoundId::Not);
        return;
    }
    const int bagItem = Bag_nItem[place];
    // The place is emptied before the item is stored and filled again when no slot was found, so
    // after either outcome exactly one place names the bag item.
    Bag_nItem[place] = kNone;
    if (Inven_SaveItem(bagItem) == InvenPos::kNone) {
        Bag_nItem[place] = bagItem;
        refuse(Text::NoRoom);
    } else {
        setCursor(CursorSource::BagTab, 0, 0);
    }
    DoPlaySound(SoundId::MenuMove);
}

// Handles both the bag row and the worn equipment, told apart by the cursor's source. A worn piece
// is taken off only after one empty slot has been found for it.
void unequip() {
    if (CursorWord::source(Cursor_nInfo) == CursorSource::BagTab) {
        takeBagOut();
        return;
    }
    if (Inven_CheckEmptySlot(1, 0))
        Char_UnwearToInven(hero(), CursorWord::slot(Cursor_nInfo), kNone, kNone);
    else
        refuse(Text::NoRoom);
    DoPlaySound(SoundId::MenuMove);
}

void use() {
    const int item = heldItem();
    if (item == kNone) return;
    if (Item_GetItemData(item) == ItemId::Recipe) {
        // A recipe is used up only when the insertion answers 1; otherwise it stays in the bag.
        if (Recipe_Insert(Item_GetValue(item)) == 1) {
            // The slot is cleared before the record is freed, so no slot is left naming a freed
            // record.
            Inven_Remove(item);
            ItemMan_Dellocate(item);
        }
    } else {
        Inven_UseItem();
    }
    DoPlaySound(SoundId::MenuMove);
}

/// Where a test piece would be stored, found without storing it.
struct Probe {
    // False when no record could be produced; `place` then says nothing about the room.
    bool made = false;
    int place = InvenPos::kNone;
};
Probe probePlace(int dataId, int pieces) {
    const int probe = ItemMan_Produce(dataId, 0, 0);
    if (probe == kNone) return {};
    // The count is set before the search, so that the search judges a stack of the real size and
    // not a single piece.
    if (pieces > 1) Item_SetCumCount(probe, pieces);
    const int place = Inven_FindSlotForSave(probe);
    ItemMan_Dellocate(probe);
    return {true, place};
}

/// The package opens only when its contents will all find room: five ether stones and two dust stacks.
void openPackage() {
    if (mapBarsSaving()) {
        refuse(Text::NotOnThisMap);
        return;
    }
    if (!Inven_CheckEmptySlot(kPackageSingles, 0)) {
        refuse(Text::NoRoom);
        return;
    }
    int stored[kPackageSingles];
    int made = 0;
    // Real stones are stored so that the two probes below see the bags as they would be with the
    // stones inside. They are all taken out again before the decision.
    for (; made < kPackageSingles; ++made) {
        const int single = ItemMan_Produce(ItemId::EtherStone4, 0, 0);
        if (single == kNone) break;
        stored[made] = Inven_SaveItem(single);
        if (stored[made] == InvenPos::kNone) {
            // This stone found no slot and is not counted in `made`, so the removal loop below
            // will not reach it and it is freed here.
            ItemMan_Dellocate(single);
            break;
        }
    }
    Probe dust, spirit;
    if (made == kPackageSingles) {
        dust = probePlace(ItemId::MagicDust, kPackageStackPieces);
        spirit = probePlace(ItemId::SpiritDust, kPackageStackPieces);
    }
    // Runs after an early stop too: if the third stone failed, `made` is 2 and just the first two
    // slots are cleared.
    for (int i = 0; i < made; ++i) Inven_RemoveDirect(InvenPos::bag(stored[i]), InvenPos::slot(stored[i]));
    // Without records for the test pieces the room cannot be known: the package stays shut.
    const bool found =
        dust.made && spirit.made && dust.place != InvenPos::kNone && spirit.place != InvenPos::kNone;
    // Two probes that name the same place have counted one free slot twice, so seven empty slots
    // are required then. With six free and no stack to join, the stones take five, both probes
    // name the sixth, and the package stays shut. The stones must be out of the bags by now, or
    // they would use up the slots counted here.
    if (found && (dust.place != spirit.place || Inven_CheckEmptySlot(kPackageAllSlots, 0)))
        ItemEff_Set(ItemEffectKind::Package, MenuCommand::Open);
    else
        refuse(Text::NoRoom);
}

void openBox(int dataId) {
    if (mapBarsSaving()) {
        refuse(Text::NotOnThisMap);
        return;
    }
    // Offline, only the first two luck boxes open; the other three and the hero badge box are
    // refused.
    if (Net_nState == NetState::Offline && dataId != ItemId::LuckBox1 && dataId != ItemId::LuckBox2) {
        refuse(Text::NeedsOnline);
        return;
    }
    // The chosen command is set, so that the box opens as the plain open command does.
    ItemEff_Set(dataId == ItemId::HeroBadgeBox ? ItemEffectKind::HeroBadgeBox : ItemEffectKind::LuckBox,
                MenuCommand::Open);
}

void open() {
    // On the mail page the command goes to the server and the cursor's item is not looked at.
    if (nGameState == GAMESTATE_MAIL) {
        Net_Send(NetCommand::FromMailList, 0);
        return;
    }
    const int item = heldItem();
    if (item == kNone) return;
    DoPlaySound(SoundId::MenuMove);
    const int d = Item_GetItemData(item);
    if (d == ItemId::RecipeBook) {
        Popup_Create(PopupType::Recipes);
    } else if (d == ItemId::CollectionScroll1 || d == ItemId::CollectionScroll2) {
        Popup_Create(PopupType::CollectionScroll);
    } else if (d >= kFirstBag && d <= kLastOpenableBag) {
        // The slot number is taken as the bag to show: slot 2 gives bag 2, while source and slot
        // stay as they are.
        setCursor(CursorWord::source(Cursor_nInfo), CursorWord::slot(Cursor_nInfo),
                  CursorWord::slot(Cursor_nInfo));
    } else if (isLuckBox(d) || d == ItemId::HeroBadgeBox) {
        openBox(d);
    } else if (d == ItemId::TreasurePackage) {
        openPackage();
    }
}

void setShortcut() {
    Player_PutSCKey(hero(), kItemShortcutSlot, SCKeyKind::Item, heldItem());
    DoPlaySound(SoundId::MenuOP2);
}

void clearShortcut() {
    if (playerData.contains(hero())) playerData[hero()].shortcuts[kItemShortcutSlot] = SCKeyWord::kEmpty;
    DoPlaySound(SoundId::MenuMove);
}

/// Asks the trade's question; where several can change hands, the count is chosen first.
void askToTrade(Text question, bool several) {
    if (!several) {
        // Sets the count itself, so that one left from an earlier trade is not applied to a single
        // item.
        Cursor_nCount = 1;
        Msg_SetText(question, MsgFormat::YesNo);
    } else if (Cursor_GetMode() == CursorMode::ChooseTradeCount) {
        Msg_SetText(question, MsgFormat::YesNo);
        Cursor_SetType(CursorMode::Point);
    } else {
        Divide_bOn = 1;
        Cursor_SetType(CursorMode::ChooseTradeCount);
    }
}

void buy() {
    DoPlaySound(SoundId::MenuMove);
    const int item = heldItem();
    if (item == kNone) return;
    // The room is tested on both passes, so the pass that asks the question tests the count
    // standing at that moment.
    if (Inven_CheckSave(item, Cursor_nCount) == -1)
        refuse(Text::NoRoom);
    else
        askToTrade(Text::BuyQuestion, Item_Check_Cumulate(item) && !itemPool[item].fix());
}

void sell() {
    DoPlaySound(SoundId::MenuMove);
    const int item = heldItem();
    if (item == kNone) return;
    if (!Item_Check_Sell(item))
        refuse(Text::CannotSell);
    else
        askToTrade(Text::SellQuestion, Item_Check_Cumulate(item) && Item_GetCumCount(item) > 1);
}

// Feeds the OK key to the page that is open, so a touch runs the same handling as the key. Outside
// the online storage and the crafting service it does nothing.
void putIn() {
    if (nGameState == GAMESTATE_NET_INVEN) {
        NetInven_PressKey(KeySet_nData[kKeyRoleOk]);
        return;
    }
    if (nGameState != GAMESTATE_NPC_FUNC || NPC_nFuncType != kCraftingService) return;
    const int item = heldItem();
    // The test against `kNone` must come first, because the item then indexes the pool.
    const bool countable = item != kNone && (itemPool[item].isMoney() || Item_GetCumCount(item) > 1);
    if (CursorWord::source(Cursor_nInfo) == CursorSource::Bag && countable) {
        if (Cursor_GetMode() == CursorMode::ChooseTradeCount) {
            // The key is handled while the mode is still the count choice; resetting the mode
            // first would change what the handler sees.
            NPC_PressKeyFunc(KeySet_nData[kKeyRoleOk]);
            Cursor_SetType(CursorMode::Point);
        } else {
            Divide_bOn = 1;
            Cursor_SetType(CursorMode::ChooseTradeCount);
        }
        return;
    }
    Cursor_nCount = 1;
    NPC_PressKeyFunc(KeySet_nData[kKeyRoleOk]);
}

/// Compare and end-comparison swap their slot's kind and keep the box open.
void toggleCompare(int slot, bool show) {
    // The kind is swapped in place. The slot's stored width and position remain right because both
    // kinds use size 3.
    popUpButtonPool[slot].kind = show ? Kind::EndCompare : Kind::Compare;
    g_CompareItemView.shown = show ? 1 : 0;
    Desc_bOn = 1;
    if (!show) Desc_bRepaint = 1;
    BTN_Anicnt = 0;
    BTN_Press = 0;
    BTN_Cursor = -1;
    DoPlaySound(SoundId::MenuOP2);
}

void runAction(int slot) {
    switch (popUpButtonPool[slot].kind) {
    case Kind::Drop: drop(); break;
    case Kind::Equip: equip(); break;
    case Kind::Unequip: unequip(); break;
    case Kind::Use: use(); break;
    case Kind::Open: open(); break;
    case Kind::SetShortcut: setShortcut(); break;
    case Kind::ClearShortcut: clearShortcut(); break;
    case Kind::Buy: buy(); break;
    case Kind::Sell: sell(); break;
    case Kind::PutIn: putIn(); break;
    // Both compare kinds return at once, so they skip the closing of the description below.
    case Kind::Compare: toggleCompare(slot, true); return;
    case Kind::EndCompare: toggleCompare(slot, false); return;
    default: break;
    }
    // Ends the press. If the cursor still named the slot, `Popup_Process` would run the action
    // again on its second call from now.
    BTN_Anicnt = 0;
    BTN_Press = 0;
    BTN_Cursor = -1;
    Desc_bOn = 0;
    Desc_SetRepaint(0);
}

// The right and bottom edges are outside: x 10 with width 100 holds 10 to 109.
bool holds(const PopUpButton& b, int px, int py) {
    return b.x <= px && px < b.x + b.width && b.y <= py && py < b.y + b.height;
}

// `kind` indexes the table unchecked, so callers must have tested its range first.
const Cell& sizeCell(const Pool<Cell, kPopupButtonSizes>& table, int kind) {
    return table[popUpButtonSizeType[kind]];
}

}  // namespace

// Leaves the animation count alone; `ItemPopup_Reset` clears that as well.
void InitPopUpButtonPool() {
    popUpButtonPool.fill(PopUpButton{});
    BTN_Cnt = 0;
    BTN_Cursor = -1;
    BTN_Press = 0;
}

int GetPopUpButtonCount() {
    return BTN_Cnt;
}

void SetPopUpButton(int kind, int disabled) {
    if (kind < 0 || kind >= kPopupButtonKinds) return;
    int freeSlot = -1;
    for (int slot = 0; slot < kPopupButtons; ++slot) {
        // The search goes on after a free slot is found, because the same kind may sit in a later
        // one. A repeated kind, or a full pool, is ignored silently.
        if (popUpButtonPool[slot].kind == kind) return;
        if (popUpButtonPool[slot].kind == -1 && freeSlot == -1) freeSlot = slot;
    }
    if (freeSlot == -1) return;
    const Cell& size = sizeCell(popUpButtonSizeRect, kind);
    // The position stays at -1 until `SetPopUpButtonPosition` runs. After a reset slots fill from
    // 0 upwards, and the placing relies on that order.
    popUpButtonPool[freeSlot] = {-1, -1, size.width, size.height, kind, disabled};
    ++BTN_Cnt;
}

// Call this after the last button was added, since the layout depends on the count. For a box at
// (100, 0) of 200 x 300 with three buttons, the first two start at x 117 and 209 on y 236, and the
// third is centred on y 268.
void SetPopUpButtonPosition(int x, int y, int w, int h) {
    const int half = w >> 1;
    auto centred = [&](int slot, int rowUp) {
        popUpButtonPool[slot].x = x + (w - popUpButtonPool[slot].width) / 2;
        popUpButtonPool[slot].y = y + h - rowUp;
    };
    auto pair = [&](int rowUp) {
        popUpButtonPool[0].x = x + half - kLeftOfMiddle;
        popUpButtonPool[1].x = x + half + kRightOfMiddle;
        popUpButtonPool[0].y = popUpButtonPool[1].y = y + h - rowUp;
    };
    switch (BTN_Cnt) {
    case 1: centred(0, kFootRow); break;
    case 2: pair(kFootRow); break;
    case 3:
        pair(kSecondRow);
        centred(2, kFootRow);
        break;
    default: break;
    }
}

void DrawpPopUpButton() {
    GrpContext context;
    TK_grpInitContext(&context);
    for (const PopUpButton& b : popUpButtonPool) {
        if (b.kind < 0 || b.kind >= kPopupButtonKinds) continue;
        // Back to full for each plate, since a disabled button before it leaves the context
        // dimmed.
        TK_grpSetContext(&context, kGrpKeyAlpha, 255);
        DrawPngPart(VP_backBox, sizeCell(popUpButtonSizeRect, b.kind), b.x, b.y, kAnchorLeft, &context);
        const Cell& caption = popUpButtonTextRect[b.kind];
        // Only the value 1 dims and disables; the default -1 counts as enabled, as it does in
        // `PressPopup`.
        if (b.disabled == 1) TK_grpSetContext(&context, kGrpKeyAlpha, kDimmedAlpha);
        DrawPngPart(VP_backBox, caption, b.x + b.width / 2, b.y + (b.height - caption.height) / 2,
                    kAnchorCenter, &context);
    }
    TK_grpSetContext(&context, kGrpKeyAlpha, 255);
    if (BTN_Cursor < 0 || BTN_Cursor >= kPopupButtons) return;
    const PopUpButton& pressed = popUpButtonPool[BTN_Cursor];
    if (pressed.kind < 0 || pressed.kind >= kPopupButtonKinds) return;
    // The mask keeps the index within the table's four entries. The glow is drawn after the loop
    // so that it lies over plate and caption.
    TK_grpSetContext(&context, kGrpKeyAlpha, kGlowAlpha[BTN_Anicnt & 3]);
    DrawPngPart(VP_backBox, sizeCell(popUpButtonSizeRectSel, pressed.kind), pressed.x - kGlowInset,
                pressed.y - kGlowInset, kAnchorLeft, &context);
}

void PressPopup(int px, int py) {
    // `BTN_Press` is set only while an action runs, so a touch cannot mark another button during
    // it.
    if (BTN_Cnt < 1 || BTN_Press != 0) return;
    for (int slot = 0; slot < kPopupButtons; ++slot) {
        const PopUpButton& b = popUpButtonPool[slot];
        if (b.kind == -1 || b.disabled == 1 || !holds(b, px, py)) continue;
        BTN_Cursor = slot;
        return;
    }
}

// Calls that find the count at 0, 1 and 2 only raise it; the call that finds 3 runs the action.
void Popup_Process() {
    if (BTN_Cnt < 1 || BTN_Cursor == -1) return;
    if (BTN_Anicnt <= kPressFrames) {
        BTN_Press = 0;
        ++BTN_Anicnt;
        return;
    }
    // Both writes must come before the action, which clears them. Set afterwards, `BTN_Press`
    // would stay 1 and `PressPopup` would ignore further touches.
    BTN_Press = 1;
    --BTN_Anicnt;
    runAction(BTN_Cursor);
}

void Popup_DrawIcon(int x, int y, int kind, int id) {
    if (kind == 1) {
        // Unsigned, so that the shift of a word with its top bit set brings in zeros. The word
        // 0x05030009 gives 5, 3, 1 and 1.
        const uint32_t word = static_cast<uint32_t>(id);
        UI_DrawSkillIcon(x, y, static_cast<int>(word >> 24), static_cast<int>(word >> 16 & 0xFF),
                         static_cast<int>(word & 1), static_cast<int>(word >> 3 & 1), 1, -1);
        return;
    }
    UI_DrawSlot(x, y);
    // The empty slot frame has been drawn by now, so an invalid id still shows a frame.
    if (!Item_IsIndex(id)) return;
    ItemData_Draw(Item_GetItemData(id), x + 5, y + 5, 0, 0, Item_GetValue(id));
}

void MixEffect_Draw(int x, int y, int frame) {
    struct Piece {
        // The address of the image pointer, not its value: the table is built once, and each draw
        // must see the image loaded at that time.
        GrpImage** sheet;
        Cell source;
        int dx, dy;
    };
    static const Piece pieces[] = {
        {&gMixEffect01, CraftingGlowSheet::MixSpark, -22, -21},
        {&gMixEffect01, CraftingGlowSheet::MixSparkLarge, -34, -22},
        {&gMixEffect01, CraftingGlowSheet::MixRing, -48, -48},
        {&gMixEffect01, CraftingGlowSheet::MixBurst, -76, -87},
        {&gMixEffect02, CraftingFlareSheet::MixFlare, -96, -119},
        {&gMixEffect02, CraftingFlareSheet::MixFlareFading, -73, -98},
    };
    if (frame < 0 || frame >= static_cast<int>(std::size(pieces))) return;
    const Piece& p = pieces[frame];
    GrpContext context;
    TK_grpInitContext(&context);
    TK_grpSetContext(&context, kGrpKeyBlendMode, 1);
    DrawPngPart(*p.sheet, p.source, x + p.dx, y + p.dy, kAnchorLeft, &context);
}

void ItemPopup_Reset() {
    InitPopUpButtonPool();
    BTN_Anicnt = 0;
}
