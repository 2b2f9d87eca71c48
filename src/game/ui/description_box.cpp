/*
 * Builds, lays out and draws the box that describes an item, a skill or a collection scroll.
 * Desc_SetRepaint asks for a new text and starts a short delay, Desc_IsShow tells when the box may
 * appear, and the next Desc_Draw runs Desc_Set once and then reuses its result on later frames.
 * Desc_Set writes marked-up text through g_out and collects buttons on the way, then sizes the box
 * and places it. That order matters: the height depends on the number of buttons, and the position
 * on the size. For wearable items a second text describes the worn counterpart.
 */
#include "game/ui/description_box.h"

#include <algorithm>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_pool.h"
#include "game/character/party_state.h"
#include "game/data/cells/frames.h"
#include "game/data/ids/items.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/texts.h"
#include "game/data/png_resources.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/texts.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
// The item rules and the text box each name an OptionKind; only the text box's is used here.
#define OptionKind ItemOptionKind
#include "game/item/item_rules.h"
#undef OptionKind
#include "game/online/online_screens.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/sound_cues.h"
#include "game/story/quests.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/item_popup.h"
#include "game/ui/list_widget.h"
#include "game/ui/markup.h"
#include "game/ui/popup_menu.h"
#include "game/ui/recipes.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/deaths.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "platform/graphics.h"
#include "runtime/columns.h"
#include "runtime/draw.h"
#include "runtime/key_layout.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

// The player's switch: the star key toggles it and the close mark turns it off.
int Desc_bOn = 1;
// 1 once the box has been drawn since the last Desc_SetRepaint; the scroll keys and the close mark
// work only then.
int Desc_bDisplay = 0;
// Asks the next Desc_Draw to rebuild text, buttons, size and position.
int Desc_bRepaint = 0;
// The box stays hidden until the current time has passed this value.
int Desc_nTime = 0;
// What is being described; -1 means nothing, and keeps the box hidden.
int Desc_nDataID = -1;
int Desc_nX = 0;
int Desc_nY = 0;
int Desc_nWidth = 0;
int Desc_nHeight = 0;
// Lines visible at once, not the length of the text, which may scroll.
int Desc_nLineCount = 0;
// Only the first Desc_nButtonCount entries count, and no kind occurs twice among them.
Pool<DescButtonOffer, kDescButtons> Desc_Buttons{};
int Desc_nButtonCount = 0;
CompareItemView g_CompareItemView{};
// Name and body of the worn item are separate texts because the name is drawn beside the icon and
// the body below it.
MediaHandle g_strWearItemName{};
MediaHandle g_strWearItemDesc{};
// Width of the described text in the medium font, from which layOut chooses the width of the box.
int g_ntextWidth = 0;

const Pool<Cell, 8> MagBoxpos{{FramesSheet::DescCornerTopLeft, FramesSheet::DescCornerTopRight,
                               FramesSheet::DescCornerBottomLeft, FramesSheet::DescCornerBottomRight,
                               FramesSheet::DescEdgeTop, FramesSheet::DescEdgeLeft,
                               FramesSheet::DescEdgeRight, FramesSheet::DescEdgeBottom}};
const Pool<Cell, 1> ClosBoxPos{{FramesSheet::DescCloseMark}};

namespace {

/// Colour codes of the markup, by what they mark.
namespace Colour {
enum Id : int {
    Default = 0,
    Plain = 1,
    Epic = 3,
    Unique = 4,
    Chaos = 5,
    HasOptions = 6,
    NextLevel = 7,
    Refused = 8,
    Ether = 9
};
}

// These values index MagBoxpos, so both lists have to keep the same order.
enum BoxPiece : int { TopLeft, TopRight, BottomLeft, BottomRight, EdgeTop, EdgeLeft, EdgeRight, EdgeBottom };

// One bit per hero class: six bits set make 63.
constexpr int kAllClasses = 63;
constexpr int kHeroClasses = 6;
constexpr int kLevelStat = 6;
constexpr int kLuckStat = 5;
/// The option whose value is the wearer's own luck, which the item does not know.
constexpr int kLuckOption = 30;
// The highest recipe value for which a description is made; the first is 0.
constexpr int kLastRecipe = 54;
constexpr int kShowDelayMs = 100;
constexpr int kItemShortcutSlot = 4;
// Used twice in layOut: to limit the lines that fit, and to add room for the buttons to the
// height.
constexpr int kButtonRowHeight = 32;
/// Nearly opaque: the slots and buttons of the page beneath showed through and blurred the text.
constexpr int kFillAlpha = 240;
constexpr int kScreenMargin = 2;
// Side of the square that reacts to a touch, larger than the distance of the mark from the box
// edge so that it is easier to hit.
constexpr int kCloseTouchSize = 40;
constexpr int kTouchSound = 4;

namespace ServiceType {
enum Id : int { Crafting = 5, NetworkShop = 17 };
}
/// The service types of the NPC shops, whose goods show a price to pay.
bool isShop(int type) {
    return type == 0 || type == 1 || type == 2 || type == 20;
}
namespace GoodsSource {
inline constexpr int kList = 2;
}
/// Pages of the game menu whose luck line shows the hero's own luck.
constexpr int kEquipmentPage = 1;
// This page can also hold the cursor on worn equipment, so showsOwnLuck checks the cursor source
// as well.
constexpr int kBagPage = 2;

// The text being built: Text_strData, or one of the comparison texts.
MediaHandle* g_out = &Text_strData;

void append(MediaHandle text) {
    *g_out = _StrAdd(*g_out, text);
}
// The colour code passes through g_strCommon, which the item name and the luck value use too.
// Fetch such a text after setting the colour, or it is overwritten before it is appended.
void colour(int n) {
    StrClr_GetFormat(n);
    append(g_strCommon);
}
void lineBreak() {
    append(Symbol_strText[Sym::LineBreak]);
}
void appendNumber(Phrase format, int value) {
    MakeStr1(strTemp1, WV_CONST_STRING[format], value);
    append(strTemp1);
}
void appendNumber(MediaHandle format, int value) {
    MakeStr1(strTemp1, format, value);
    append(strTemp1);
}
void appendText(Phrase format, MediaHandle text) {
    MakeStrStr(strTemp2, WV_CONST_STRING[format], text);
    append(strTemp2);
}

// True when the column's table has this row; used before indexing with numbers that come from
// items, skills or other tables.
template <class Column>
bool hasRow(const Column& column, int row) {
    return column.table.contains(row);
}

bool inGame() {
    return nState == ShellState::Game;
}
int hero() {
    return pSelectedCharacter;
}
bool heroKnown() {
    return charPool.contains(hero());
}
// -1 for an unknown hero, which classAllowed refuses for every mask except the one for all
// classes.
int heroClass() {
    return heroKnown() ? charPool[hero()].heroClass : -1;
}
// An unknown hero counts as level 0, so in the game a level limit above 0 is shown as refused.
int heroLevel() {
    return heroKnown() ? Char_GetStatus(hero(), kLevelStat) : 0;
}
int cursorSource() {
    return CursorWord::source(Cursor_nInfo);
}
int npcFunctionType() {
    return NPC_nFuncType;
}
bool inService() {
    return inGame() && nGameState == GAMESTATE_NPC_FUNC;
}

// Bit n stands for class n: mask 5 admits classes 0 and 2. The test for a negative class comes
// first because shifting by a negative number is undefined.
bool classAllowed(int mask, int heroClassId) {
    return mask == kAllClasses || (heroClassId >= 0 && (mask >> heroClassId & 1));
}

// The first offer of a kind wins together with its disabled state, and a later one is ignored.
// Callers rely on this: an enabled Use is not turned off by a disabled Use offered after it.
// Offers beyond kDescButtons are dropped, so the list here and the popup buttons stay in step.
void offer(int kind, int disabled = 0) {
    for (int i = 0; i < Desc_nButtonCount; ++i)
        if (Desc_Buttons[i].kind == kind) return;
    if (Desc_nButtonCount >= kDescButtons) return;
    Desc_Buttons[Desc_nButtonCount++] = {kind, disabled};
    SetPopUpButton(kind, disabled);
}

// Empties both the local list and the popup's pool; clearing just one would leave buttons that are
// drawn but not counted, or the reverse.
void clearButtons() {
    Desc_Buttons.fill({});
    Desc_nButtonCount = 0;
    InitPopUpButtonPool();
}

// The tests go by priority, and the first that applies decides: a chaos item that is also unique
// gets the chaos colour.
int nameColour(int item) {
    if (itemPool[item].chaos()) return Colour::Chaos;
    if (Item_Check_Epic(item)) return Colour::Epic;
    if (Item_Check_Unique(item)) return Colour::Unique;
    if (Item_GetOptionCount(item) >= 1) return Colour::HasOptions;
    return Colour::Plain;
}

// Item lines.

void appendName(int item) {
    // The colour goes first because it uses g_strCommon, which the display name then fills.
    colour(nameColour(item));
    Item_GetDisplayName(item);
    append(g_strCommon);
    colour(Colour::Default);
}

void appendLevelLimit(int item) {
    appendNumber(Phrase::LevelLimit, Item_GetLevelLimit(item));
}

// Starts its own line, then lists the classes of the mask, each followed by a separator.
void appendClasses(int item) {
    const int mask = Item_GetCharacterClass(item);
    lineBreak();
    if (mask == kAllClasses) {
        append(TextStr_strText[Text::AllClasses]);
        return;
    }
    bool any = false;
    for (int c = 0; c < kHeroClasses; ++c) {
        if (!(mask >> c & 1)) continue;
        append(Class_strName[c]);
        append(Symbol_strText[Sym::ClassSeparator]);
        any = true;
    }
    // The separator after the last name goes.
    const int length = StrLen(*g_out);
    // Writing a zero over the last character cuts the text there, so it removes exactly one
    // character. With no class listed nothing is cut, since the last character would then belong
    // to the line break.
    if (any && length > 0) PutChar(*g_out, length - 1, 0);
}

/// The level and class lines of a wearable item; false when the selected hero cannot wear it.
bool appendWearLines(int item) {
    // Both lines are written even when the hero is refused; the answer only decides whether Equip
    // is offered enabled or disabled. Outside the game there is nobody to compare with, so nothing
    // is refused.
    bool wearable = true;
    if (inGame() && Item_GetLevelLimit(item) > heroLevel()) {
        colour(Colour::Refused);
        wearable = false;
    } else {
        colour(Colour::Plain);
    }
    appendLevelLimit(item);
    colour(Colour::Default);
    const bool refusedClass = inGame() && !classAllowed(Item_GetCharacterClass(item), heroClass());
    if (refusedClass) {
        colour(Colour::Refused);
        wearable = false;
    }
    appendClasses(item);
    if (refusedClass) colour(Colour::Default);
    return wearable;
}

// Kinds that get neither a sell price nor a Sell button. buttonRows asks as well, since these
// items reserve less room for buttons during a service.
bool isExcludedFromSale(int d) {
    switch (d) {
    case ItemId::Money:
    case ItemId::HeroBadge:
    case ItemId::RecoveryStone:
    case ItemId::HiddenSkillScroll:
    case ItemId::TreasurePackage:
    case ItemId::GreatWeaponScroll:
    case ItemId::GreatArmourScroll:
    case ItemId::RevivalCharm:
    case ItemId::HeroBadgeBox:
    case ItemId::FestivalCoin: return true;
    default: return false;
    }
}

int emptyListCells() {
    int empty = 0;
    // The grid size is capped by the size of the list, so a large width and height cannot read
    // past its end.
    const int cells = std::min(Array_nWidth * Array_nHeight, static_cast<int>(Array_nList.size()));
    for (int i = 0; i < cells; ++i) empty += Array_nList[i] == -1;
    return empty;
}

// At most one branch applies. Network shop and crafting come first because they have their own
// rules; then bag items are offered for sale, and goods outside the bag are priced in the shops. A
// bag item that cannot be sold gets no line, as the last branch leaves out the bag.
void appendServiceLines(int item) {
    const int source = cursorSource();
    const int type = npcFunctionType();
    if (type == ServiceType::NetworkShop) {
        if (source == GoodsSource::kList) {
            appendNumber(Phrase::OnlineDealPrice, NetDeal_GetPrice(item));
            offer(DescButton::Buy);
        }
    } else if (type == ServiceType::Crafting) {
        // An item already in the list can be chosen regardless, while one from elsewhere needs at
        // least one empty cell.
        if (source == GoodsSource::kList || emptyListCells() > 0) offer(DescButton::PutIn);
    } else if (source == CursorSource::Bag && Item_Check_Sell(item) &&
               !isExcludedFromSale(Item_GetItemData(item))) {
        appendNumber(Phrase::SellPrice, Item_GetDealPrice(item));
        offer(DescButton::Sell);
    } else if (source != CursorSource::Bag && source != CursorSource::BagTab && isShop(type)) {
        const int price = Item_GetPrice(item);
        // Too little money only colours the price; Buy is offered all the same. Money equal to the
        // price is enough.
        const bool short_ = Inven_GetMoney() < price;
        if (short_) colour(Colour::Refused);
        appendNumber(Phrase::BuyPrice, price);
        offer(DescButton::Buy);
        if (short_) colour(Colour::Default);
    }
}

// Each class owns a run of skills that excludes its end: a first index of 10 with a count of 5
// covers 10 to 14. A skill in no run gives -1, and the class line is then left out.
int skillBookClass(int skill) {
    for (int c = 0; c < kHeroClasses; ++c)
        if (Class_nSkillIndex[c] <= skill && skill < Class_nSkillIndex[c] + Class_nSkillCount[c]) return c;
    return -1;
}

// Values loaded from saves or the server may lie outside the tables: such lines are left out.
void appendKindLines(int item) {
    const int d = Item_GetItemData(item);
    const int v = Item_GetValue(item);
    // The stat names follow one another among the symbols, so value 0 is StatName0 and 5 is
    // StatName5; values outside that run are refused below.
    const int statSymbol = static_cast<int>(Sym::StatName0) + v;
    if (d == ItemId::StatStone) {
        if (v >= 0 && statSymbol <= static_cast<int>(Sym::StatName5))
            appendText(Phrase::StatStoneLine, Symbol_strText[statSymbol]);
    } else if (d == ItemId::SkillBook) {
        const int c = skillBookClass(v);
        if (c >= 0) {
            // The class line turns to the refused colour for a hero of another class; the skill
            // line after it keeps the normal colour.
            const bool other = inGame() && heroClass() != c;
            if (other) colour(Colour::Refused);
            appendText(Phrase::SkillBookClass, Class_strName[c]);
            if (other) colour(Colour::Default);
        }
        if (hasRow(ActData_strName, v)) appendText(Phrase::SkillBookSkill, ActData_strName[v]);
    } else if (d == ItemId::RewardSeal || d == ItemId::HeroBadge || d == ItemId::ClassCharm ||
               d == ItemId::HeroBadgeBox) {
        if (hasRow(Class_strName, v)) appendText(Phrase::SealClass, Class_strName[v]);
    } else if (d == ItemId::Recipe) {
        if (v >= 0 && v <= kLastRecipe) {
            // Recipe_MakeDesc has to run first, as it fills the text appended next.
            Recipe_MakeDesc(v);
            append(Recipe_strDesc);
        }
    } else if (d == ItemId::CollectionScroll1 || d == ItemId::CollectionScroll2) {
        appendNumber(Phrase::CollectionValue, v);
    }
}

void appendPowerLine(int item) {
    // The same item value is read as attack for a weapon and as defence for armour; other items
    // get no line.
    if (Item_Check_Weapon(item))
        appendNumber(Phrase::AttackLine, Item_GetValue(item));
    else if (Item_Check_Defense(item))
        appendNumber(Phrase::DefenceLine, Item_GetValue(item));
}

// The hero's luck is shown only where the item is looked at as the hero's own equipment; elsewhere
// appendOptionValue writes a fixed phrase instead.
bool showsOwnLuck() {
    if (!inGame() || nGameState != GAMESTATE_MENU) return false;
    return nGameSubState == kEquipmentPage ||
           (nGameSubState == kBagPage && cursorSource() == CursorSource::Equipment);
}

// The option must be a row of the option table, because it indexes ItemOpt_nPercent directly;
// appendOptions checks that before the call.
void appendOptionValue(int item, int n, int option) {
    if (option == kLuckOption) {
        if (showsOwnLuck() && heroKnown()) {
            Char_GetStatusStr(hero(), kLuckStat);
            append(g_strCommon);
        } else {
            append(WV_CONST_STRING[Phrase::HiddenLuck]);
        }
        return;
    }
    appendNumber(Symbol_strText[Sym::CountFormat], Item_GetOptionValue(item, n));
    if (ItemOpt_nPercent[option] == 1) append(Symbol_strText[Sym::PercentSign]);
}

// Writes one line per option in the colour of the item's name, with the ether slot in its own
// colour. The name colour is still on at the end, so a caller that adds more text has to reset it,
// as buildItemText does.
void appendOptions(int item) {
    const int name = nameColour(item);
    const int d = Item_GetItemData(item);
    const bool ether = ItemData_IsEtherStone(d);
    colour(name);
    for (int n = 0; n < Item_GetOptionCount(item); ++n) {
        const int option = Item_GetOptionData(item, n);
        const bool etherSlot = n == Item_GetEtherIndex(item);
        lineBreak();
        if (etherSlot) colour(Colour::Ether);
        // The line break is already written, so an option without a row leaves an empty line. The
        // colour has to go back here too, because the continue skips the reset at the end of the
        // loop.
        if (!hasRow(ItemOpt_strName, option)) {
            if (etherSlot) colour(name);
            continue;
        }
        // Ether stones list the names of their options without values.
        if (ether) {
            appendText(Phrase::EtherOption, ItemOpt_strName[option]);
        } else {
            appendText(Phrase::OptionLine, ItemOpt_strName[option]);
            appendOptionValue(item, n, option);
        }
        if (etherSlot) colour(name);
    }
}

bool isUseButtonItem(int d) {
    // The ranges in these tests rest on the item ids being consecutive; an id inserted between the
    // two ends joins the group.
    return (d >= ItemId::HealthPotionSmall && d <= ItemId::StatStone) || d == ItemId::SkillBook ||
           d == ItemId::ReviveFeather || d == ItemId::Recipe || d == ItemId::RecoveryStone;
}
bool isOpenButtonItem(int d) {
    return d == ItemId::RecipeBook || (d >= ItemId::LuckBox1 && d <= ItemId::LuckBox5) ||
           d == ItemId::CollectionScroll1 || d == ItemId::CollectionScroll2 || d == ItemId::TreasurePackage;
}
// Kinds that show no Use button at all where other used-up items show a disabled one.
bool usesNoButton(int d) {
    return d == ItemId::WeaponScroll || d == ItemId::ArmourScroll ||
           (d >= ItemId::EtherStone1 && d <= ItemId::EtherStone4) || d == ItemId::GreatWeaponScroll ||
           d == ItemId::GreatArmourScroll;
}
bool isBagItem(int d) {
    return d >= ItemId::Satchel3 && d <= ItemId::Satchel16;
}

bool itemOnShortcut(int held) {
    if (!playerData.contains(hero())) return false;
    // Both 0 and kEmpty mean an empty slot, and they are ruled out before the id is read, so
    // neither can pass for an item.
    const uint32_t word = playerData[hero()].shortcuts[kItemShortcutSlot];
    return word != 0 && word != SCKeyWord::kEmpty && static_cast<int>(SCKeyWord::Id::get(word)) == held;
}

// Adds the buttons that depend on the kind of item. Enabled offers come before disabled ones
// because offer keeps the first of a kind.
void offerItemButtons(int item) {
    const int d = Item_GetItemData(item);
    // The item as the cursor holds it; the quest check and the shortcut compare with this, not
    // with the item passed in.
    const int held = Cursor_GItem(Cursor_nInfo);
    if (isUseButtonItem(d)) offer(DescButton::Use);
    if (isOpenButtonItem(d)) offer(DescButton::Open);
    if (ItemData_HasFlag(d, ItemKindFlag::UsedUp)) {
        // An answer of 1 from the quests enables Use even for kinds that otherwise show it
        // disabled or not at all.
        const bool delivered = Quest_OnEvent(QuestEvent::DeliveryUsed, held, 0) == 1;
        if (delivered)
            offer(DescButton::Use);
        else if (d == ItemId::ReviveFeatherGreat || d == ItemId::HiddenSkillScroll)
            offer(DescButton::Use);
        else if (!usesNoButton(d))
            offer(DescButton::Use, 1);
    }
    // A satchel depends on where the cursor is: in the bag it can be equipped, disabled when no
    // bag slot is free, or dropped; on a bag tab it can only be taken off. For the other items,
    // materials, the recipe book and the collection scrolls get no Drop.
    if (!isBagItem(d)) {
        if (Item_GetClass(item) != ItemClassId::Material && d != ItemId::RecipeBook &&
            d != ItemId::CollectionScroll1 && d != ItemId::CollectionScroll2)
            offer(DescButton::Drop);
    } else if (cursorSource() == CursorSource::Bag) {
        offer(DescButton::Equip, Bag_GetEmptySlot() == -1 ? 1 : 0);
        offer(DescButton::Drop);
    } else if (cursorSource() == CursorSource::BagTab) {
        offer(DescButton::Unequip);
    }
    if (d >= ItemId::HealthPotionSmall && d <= ItemId::StatStone)
        offer(itemOnShortcut(held) ? DescButton::ClearShortcut : DescButton::RegisterShortcut);
}

// The order of the calls is the order of the lines in the box, and the order in which buttons are
// offered.
void buildItemText(int kind, int item) {
    appendName(item);
    const bool equip = Item_Check_Equip(item);
    if (equip) {
        const bool wearable = appendWearLines(item);
        if (kind == DescKind::ItemWithActions) {
            if (cursorSource() == CursorSource::Equipment)
                offer(DescButton::Unequip);
            else
                offer(DescButton::Equip, wearable ? 0 : 1);
        }
    }
    if (inService()) appendServiceLines(item);
    if (inGame() && nGameState == GAMESTATE_NET_INVEN &&
        (cursorSource() == CursorSource::Bag || cursorSource() == GoodsSource::kList))
        offer(DescButton::PutIn);
    if (equip && hasRow(ItemClass_strName, Item_GetClass(item)))
        appendText(Phrase::ItemKindLine, ItemClass_strName[Item_GetClass(item)]);
    appendKindLines(item);
    appendPowerLine(item);
    appendOptions(item);
    colour(Colour::Default);
    // Only items that cannot be worn get a text from the description table; the lines above
    // already describe wearable ones.
    const int row = equip ? -1 : ItemDesc_Find(Item_GetItemData(item));
    if (row != -1) {
        lineBreak();
        append(ItemDesc_strText[row]);
    }
    if (kind == DescKind::ItemWithActions) offerItemButtons(item);
}

// The entry is a packed word. A skill learned at level 3 and not at its maximum shows level 3 in
// full and then a preview of level 4; at the maximum the preview is left out. A hidden skill that
// is not learned shows a single phrase instead.
void buildSkillText(uint32_t entry) {
    if (SkillEntry::HiddenUnlearned::get(entry)) {
        append(TextStr_strText[Text::UndiscoveredSkill]);
        return;
    }
    const int act = SkillEntry::Action::get(entry);
    const int level = SkillEntry::Level::get(entry);
    if (!hasRow(ActData_strName, act)) return;
    append(ActData_strName[act]);
    if (SkillEntry::Learned::get(entry)) Desc_SetSkill(hero(), act, level, 1);
    if (!SkillEntry::AtMaximum::get(entry)) Desc_SetSkill(hero(), act, level + 1, 0);
}

// The row must be valid, as NScroll_nMonster is read without a check; Desc_Set makes sure of it.
void buildScrollText(int row) {
    colour(Colour::Chaos);
    const int monster = NScroll_nMonster[row];
    if (hasRow(Monster_strName, monster)) append(Monster_strName[monster]);
    lineBreak();
    colour(Colour::Plain);
    append(TextStr_strText[Text::CollectionStatus]);
    append(Symbol_strText[Sym::Colon]);
    const bool complete = NScroll_GetComplete(row) == 1;
    colour(complete ? Colour::Unique : Colour::Refused);
    append(TextStr_strText[complete ? Text::Collected : Text::NotCollected]);
    colour(Colour::Plain);
    lineBreak();
    if (hasRow(NScroll_strDesc, row)) append(NScroll_strDesc[row]);
}

// Depends on the font set at the moment, so the medium font has to be selected before this is
// called.
int lineHeight() {
    return GetFontHeight() + 1;
}

void fillCompareView(int kind, int item) {
    // Cleared before the early return, so a description without a counterpart does not keep the
    // panel of the previous item.
    g_CompareItemView = {};
    int worn = -1;
    if (kind != DescKind::ItemWithActions || !Item_Check_Equip(item) ||
        GetCompareWearSlotItem(item, &worn) != 1)
        return;
    offer(DescButton::Compare);
    CompareItemView& view = g_CompareItemView;
    // SetWearItemDesc also leaves the medium font selected, which lineHeight needs below.
    view.wornItem = worn;
    view.nameWidth = SetWearItemDesc(worn);
    // Names under 143 share a minimum width of 212; from there the panel grows with the name, so
    // 143 gives 213.
    view.width = view.nameWidth < 143 ? 212 : view.nameWidth + 70;
    view.lines =
        Text_Process(g_strWearItemDesc, TextMode::Count, view.width - 12, TextFont::Medium, 0, 1, 0, 0);
    // The first line is part of the 62: five lines at a line height of 13 give 4 * 13 + 62 = 114.
    view.height = (view.lines - 1) * lineHeight() + 62;
}

/// Rows of buttons at the foot of the box.
int buttonRows(int kind, int item) {
    // Without buttons no row is needed. This also covers an item of -1, for which no button is
    // ever offered, so the item calls below get a real item.
    const int c = Desc_nButtonCount;
    if (c == 0) return 0;
    // In the special cases that follow, a row is reserved only when there is exactly one button.
    const int oneOnly = c == 1 ? 1 : 0;
    if (nState == ShellState::Score) return oneOnly;
    const int type = npcFunctionType();
    if (inService() && (type == ServiceType::Crafting || type == ServiceType::NetworkShop)) return oneOnly;
    if (kind == DescKind::ItemWithActions && Item_GetClass(item) == ItemClassId::Material) return oneOnly;
    if ((kind == DescKind::Item || kind == DescKind::ItemWithActions) && c >= 1) {
        // Up to two buttons share a row and a third opens a second one; the height never grows by
        // more than two rows.
        if (!inService()) return c > 2 ? 2 : 1;
        if (isExcludedFromSale(Item_GetItemData(item)) && Item_GetItemData(item) != ItemId::TreasurePackage)
            return oneOnly;
        return c > 2 ? 2 : 1;
    }
    return 0;
}

void layOut(int kind, int item) {
    // The font comes first because the text width and each line height below are measured with it.
    SetFont(kFontMedium);
    Text_pstrData = &Text_strData;
    g_ntextWidth = Text_GetWidth(Text_strData);
    int margin = 22;
    if (kind == DescKind::OverlaySkill) {
        Desc_nWidth = 160;
        Desc_nHeight = 110;
        margin = 16;
    } else {
        // Texts narrower than 143 get a width of 220, wider ones their own width plus 78. The 300
        // is no final height: it only limits the number of lines, and the real height replaces it
        // below.
        Desc_nWidth = g_ntextWidth < 143 ? 220 : g_ntextWidth + 78;
        Desc_nHeight = 300;
    }
    const int rows = buttonRows(kind, item);
    // Never more lines than fit on the screen with the buttons; the rest scrolls.
    const int fitting = (SCREEN_HEIGHT - 2 * kScreenMargin - 62 - rows * kButtonRowHeight) / lineHeight() + 1;
    // With a line height of 13 the first limit is 300 / 13 = 23 lines; the screen may allow fewer.
    Desc_nLineCount = std::min(Desc_nHeight / lineHeight(), fitting);
    // Width and page size are set before Text_SetString, and the line counts are read after it.
    Text_SetType(TextFont::Medium, Desc_nWidth - margin, Desc_nLineCount, TextDisplay::Complete,
                 TextScroll::Scrolled, 0);
    Text_SetString();
    // A short text shrinks the box to its own lines, while a long one keeps a full page and
    // scrolls.
    Desc_nLineCount = std::min(Text_nLineCount, Text_nPageLineCount);
    // At least one line keeps the height from falling below the room for the heading.
    const int lines = std::max(Desc_nLineCount, 1);
    if (kind == DescKind::CollectionScroll)
        Desc_nHeight = (lines - 1) * lineHeight() + 2 * GetFontHeight() + 12;
    else
        Desc_nHeight = (lines - 1) * lineHeight() + 62;
    // The button rows were held back from the lines above, so adding them here keeps the box on
    // the screen.
    Desc_nHeight += rows * kButtonRowHeight;
}

// The box goes to the side of the screen away from the given point, so that it does not cover what
// it describes: a point on the left puts it right, a point in the lower half puts it on top.
void place(int x, int y, int kind) {
    Desc_nX = x < SCREEN_HALF_WIDTH - 12 ? SCREEN_WIDTH - Desc_nWidth - kScreenMargin : kScreenMargin;
    Desc_nY = y > SCREEN_HALF_HEIGHT ? kScreenMargin : SCREEN_HEIGHT - Desc_nHeight - kScreenMargin;
    if (kind == DescKind::Item || kind == DescKind::ItemWithActions) {
        // Items are centred vertically instead. The popup buttons are positioned last, as they
        // need the final position and size.
        Desc_nY = (SCREEN_HEIGHT - Desc_nHeight) >> 1;
        SetPopUpButtonPosition(Desc_nX, Desc_nY, Desc_nWidth, Desc_nHeight);
    }
}

// Decides whether a worn item is a counterpart. Categories 0 to 2 count as one group, category 8
// also has to agree in item class, and the others must be equal.
bool matches(int item, int worn) {
    const int g = Item_GetCategory(item);
    const int h = Item_GetCategory(worn);
    if (g >= 0 && g <= 2) return h < 3;
    if (g == 8) return ItemData_nClass[Item_GetItemData(item)] == ItemData_nClass[Item_GetItemData(worn)];
    return g == h;
}

// Answers 1 and writes the worn item for the first matching slot in the chosen direction; on 0 the
// output is left untouched.
int searchWorn(int item, int* worn, bool reverse) {
    if (!heroKnown() || !Item_IsIndex(item)) return 0;
    const CharRecord& record = charPool[hero()];
    for (int i = 0; i < Equip::kSlots; ++i) {
        const int slot = reverse ? Equip::kSlots - 1 - i : i;
        const int w = record.equipment[slot];
        if (!Item_IsIndex(w)) continue;
        if (!classAllowed(Item_GetCharacterClass(item), record.heroClass)) return 0;
        if (!matches(item, w)) continue;
        // The item itself is no counterpart. Meeting it ends the search at once, without looking
        // at the remaining slots.
        if (w == item) return 0;
        *worn = w;
        return 1;
    }
    return 0;
}

void drawPiece(BoxPiece piece, int x, int y, int anchor, GrpContext* context) {
    DrawPngPart(gMMenuBack, MagBoxpos[piece], x, y, anchor, context);
}

}  // namespace

int Desc_IsShow() {
    if (PMenu_IsOn() || !Desc_bOn || Desc_nDataID == -1) return 0;
    // The time must have passed, not just been reached: a repaint asked for at 5000 keeps the box
    // hidden up to and including 5100.
    if (Desc_nTime >= g_nCurrentTime) return 0;
    if (InfoMsg_InUse(kInfoBalloon)) return 0;
    return 1;
}

// Mark 1 requests a rebuild and restarts the delay, so repeated calls keep pushing the box back.
// Another mark cancels a pending rebuild and the delay. Either way scrolling and closing stop
// until the next draw.
void Desc_SetRepaint(int mark) {
    Desc_bDisplay = 0;
    if (mark == 1) {
        Desc_bRepaint = 1;
        Desc_nTime = g_nCurrentTime + kShowDelayMs;
    } else {
        Desc_bRepaint = 0;
        Desc_nTime = 0;
    }
}

// Answers 1 when the key was used up. Scrolling needs a box on the screen, but the star key works
// without one, since it also has to bring a hidden box back.
int Desc_PressKey(int key) {
    if (Desc_bDisplay == 1) {
        if (key == KeySet_nData[kKeyRoleDescriptionUp]) {
            Text_SetBeginLine(Text_nBeginLine - 1);
            return 1;
        }
        if (key == KeySet_nData[kKeyRoleDescriptionDown]) {
            Text_SetBeginLine(Text_nBeginLine + 1);
            return 1;
        }
    }
    if (key == GameKey::Star) {
        if (Desc_bOn == 1) {
            Desc_bOn = 0;
            Desc_bDisplay = 0;
        } else {
            Desc_bOn = 1;
        }
        return 1;
    }
    return 0;
}

void Desc_Set(int x, int y, int kind, int id) {
    // Leaves the previous text, buttons and layout as they are.
    if (id == -1) return;
    // Comes before the builders because they offer buttons while they write.
    clearButtons();
    g_out = &Text_strData;
    // Copying replaces the previous text; everything after this is appended. An id that fits no
    // branch leaves just this start.
    StrCpy(Text_strData, WV_CONST_STRING[Phrase::DescriptionStart]);
    const bool item = kind == DescKind::Item || kind == DescKind::ItemWithActions;
    if (item && Item_IsIndex(id))
        buildItemText(kind, id);
    else if (kind == DescKind::Skill || kind == DescKind::OverlaySkill)
        buildSkillText(static_cast<uint32_t>(id));
    else if (kind == DescKind::CollectionScroll && NScroll.contains(id))
        buildScrollText(id);
    // Has to run before layOut, because the Compare button counts towards the button rows.
    if (item && Item_IsIndex(id)) fillCompareView(kind, id);
    g_out = &Text_strData;
    layOut(kind, item && Item_IsIndex(id) ? id : -1);
    place(x, y, kind);
}

void Desc_Draw(int x, int y, int kind, int id) {
    if (g_chkMatrix) {
        TKX_grpEnd();
        TKX_grpBegin();
    }
    // The rebuild happens once per request. Later frames draw from the stored position, so x and y
    // have no effect until the next one.
    if (Desc_bRepaint == 1) {
        Desc_Set(x, y, kind, id);
        Desc_bRepaint = 0;
    }
    Desc_drawBox(Desc_nX, Desc_nY, Desc_nWidth, Desc_nHeight, 1);
    // The icon belongs to the top of the text and is left out once the text is scrolled.
    if (Text_nBeginLine == 0 && kind != DescKind::CollectionScroll)
        Popup_DrawIcon(Desc_nX + 12, Desc_nY + 12, kind, id);
    // Set again because the font may have changed since the layout, and the height read next must
    // be that of the medium font.
    SetFont(kFontMedium);
    const int fh = GetFontHeight();
    if (kind == DescKind::CollectionScroll)
        Text_DrawDesc(Desc_nX + 12, Desc_nY + fh + 17, 1, Desc_nX + Desc_nWidth / 2, Desc_nY + 12);
    else
        Text_DrawDesc(Desc_nX + 12, Desc_nY + 53, 1, Desc_nX + (Desc_nWidth - 50) / 2 + 50,
                      Desc_nY + 12 + (38 - fh) / 2);
    if (kind == DescKind::Item || kind == DescKind::ItemWithActions) {
        DrawpPopUpButton();
        const CompareItemView& view = g_CompareItemView;
        // Desc_Set clears this, so the comparison panel stays hidden after a new description until
        // it is switched on.
        if (view.shown & 0xFF) {
            const int cx = Desc_nX + Desc_nWidth + 6;
            const int cy = Desc_nY;
            Desc_drawBox(cx, cy, view.width, view.height, 0);
            Popup_DrawIcon(cx + 12, cy + 12, DescKind::Item, view.wornItem);
            Text_Process(g_strWearItemName, TextMode::Draw, view.width - 6, TextFont::Medium, 0, 1,
                         cx + (view.width - 52 - view.nameWidth) / 2 + 40, cy + 25);
            Text_Process(g_strWearItemDesc, TextMode::Draw, view.width - 12, TextFont::Medium, 0, 1, cx + 12,
                         cy + 39);
        }
    }
    // Set after the drawing, so keys and touches act only on a box that has been drawn.
    Desc_bDisplay = 1;
}

// Here next = 1 means the current level and next = 0 the preview of the level to come, which is
// written in its own colour.
void Desc_SetSkill(int heroRow, int act, int level, int next) {
    if (!hasRow(ActData_strName, act)) return;
    if (next == 0) {
        // From level 2 on, the text of the current level stands above and needs a break. A preview
        // of level 1 comes straight after the skill name.
        if (level > 1) lineBreak();
        colour(Colour::NextLevel);
    }
    appendNumber(Phrase::SkillLevel, level);
    const int limit = ActData_GetLevelLimit(act, level);
    if (charPool.contains(heroRow) && Char_GetStatus(heroRow, kLevelStat) < limit) {
        lineBreak();
        colour(Colour::Refused);
        appendNumber(Phrase::SkillLevelLimit, limit);
        colour(Colour::Default);
        colour(Colour::NextLevel);
    }
    // The description appears once: with the current level, or with the level 1 preview of a skill
    // not yet learned. Higher previews leave it out because it is already above them.
    if (next == 1 || level == 1) {
        lineBreak();
        append(ActData_strDesc[act]);
    }
    // The effects of a skill are consecutive rows from its first unit, and i also picks the
    // matching value. A missing row ends the list, while an empty text or a value of 0 skips only
    // that line.
    for (int i = 0; i < ActData_nUnitCount[act]; ++i) {
        const int unit = ActData_nUnitIndex[act] + i;
        if (!hasRow(ActUnit_strDesc, unit)) break;
        const MediaHandle text = ActUnit_strDesc[unit];
        const int value = ActData_GetValue1(act, level, i);
        if (StrLen(text) == 0 || value == 0) continue;
        lineBreak();
        append(Symbol_strText[Sym::Bullet]);
        appendNumber(text, value);
    }
    if (ActData_nPassive[act] == 0) {
        // Mana grows evenly with the level: 2 per level and a base of 5 cost 2 * 3 + 5 = 11 at
        // level 3. Passive skills show neither mana nor cool time.
        appendNumber(Phrase::SkillMana, ActData_nMana1[act] * level + ActData_nMana2[act]);
        appendNumber(Phrase::SkillCoolTime, ActData_nCoolTime[act]);
    }
    if (next == 0) colour(Colour::Default);
}

// Writes the name and body of a worn item and answers the width of the name. It redirects g_out
// and puts the old target back, so the appending functions can be reused without touching the main
// text, and it offers no buttons.
int SetWearItemDesc(int item) {
    MediaHandle* saved = g_out;
    StrCpy(g_strWearItemName, WV_CONST_STRING[Phrase::BlankStart]);
    StrCpy(g_strWearItemDesc, WV_CONST_STRING[Phrase::BlankStart]);
    g_out = &g_strWearItemName;
    colour(nameColour(item));
    Item_GetDisplayName(item);
    append(g_strCommon);
    // The width is measured in the font the name is later drawn in.
    SetFont(kFontMedium);
    const int width = Text_GetWidth(g_strWearItemName);

    g_out = &g_strWearItemDesc;
    colour(inGame() && Item_GetLevelLimit(item) > heroLevel() ? Colour::Refused : Colour::Plain);
    appendLevelLimit(item);
    colour(Colour::Plain);
    appendClasses(item);
    colour(Colour::Plain);
    if (hasRow(ItemClass_strName, Item_GetClass(item)))
        appendText(Phrase::ItemKindLine, ItemClass_strName[Item_GetClass(item)]);
    appendPowerLine(item);
    appendOptions(item);
    g_out = saved;
    return width;
}

int GetCompareWearSlotItemReverse(int item, int* worn) {
    return searchWorn(item, worn, true);
}

// Both directions have to succeed. When two slots match and the later one holds the item itself,
// the backward search answers 0 and there is no comparison. Otherwise the forward search chooses
// the worn item; the backward result serves only as a test.
int GetCompareWearSlotItem(int item, int* worn) {
    int highest = -1;
    if (GetCompareWearSlotItemReverse(item, &highest) != 1) return 0;
    return searchWorn(item, worn, false);
}

// The first row with this id wins; -1 means the item has no description.
int ItemDesc_Find(int dataId) {
    for (int row = 0; row < ItemDesc.rows; ++row)
        if (ItemDesc_nItemData[row] == dataId) return row;
    return -1;
}

int Desc_PressClose(int x, int y) {
    // A box that is not drawn or not allowed to show must not swallow the touch.
    if (!Desc_bDisplay || !Desc_IsShow()) return 0;
    // For a box at x = 2 with a width of 220 the touch area covers 188 to 227, while the mark is
    // drawn at 197.
    const int left = Desc_nX + Desc_nWidth - 34, top = Desc_nY - 4;
    if (x < left || x >= left + kCloseTouchSize || y < top || y >= top + kCloseTouchSize) return 0;
    DoPlaySound(kTouchSound);
    // Closing switches descriptions off altogether; the star key switches them on again.
    Desc_bOn = 0;
    return 1;
}

void Desc_drawBox(int x, int y, int w, int h, int closeMark) {
    Desc_drawBoxEx(x, y, w, h, closeMark, kFillAlpha);
}

void Desc_drawBoxEx(int x, int y, int w, int h, int closeMark, int alpha) {
    GrpContext context;
    TK_grpInitContext(&context);
    // The fill is 3 smaller on each side, so it stays inside the frame pieces.
    DrawFillRectEx(x + 3, y + 3, w - 6, h - 6, 31, 26, 20, alpha);
    // The edges are tiled in steps of 5 between the corners: for a height of 62, k runs from 7 to
    // 47, which makes nine pieces.
    for (int k = 7; k < h - 11; k += 5) {
        drawPiece(EdgeLeft, x, y + k + 2, kAnchorLeft, &context);
        drawPiece(EdgeRight, x + w - 5, y + k + 2, kAnchorLeft, &context);
    }
    for (int k = 7; k < w - 11; k += 5) {
        drawPiece(EdgeTop, x + k + 2, y, kAnchorLeft, &context);
        drawPiece(EdgeBottom, x + k + 2, y + h - 4, kAnchorLeft, &context);
    }
    // The corners come after the edges so that they cover the ends of the tiling. The right ones
    // are anchored at their right edge, so x + w is where the box ends.
    drawPiece(TopLeft, x, y, kAnchorLeft, &context);
    drawPiece(TopRight, x + w, y, kAnchorRight, &context);
    drawPiece(BottomLeft, x, y + h - 11, kAnchorLeft, &context);
    drawPiece(BottomRight, x + w, y + h - 11, kAnchorRight, &context);
    if (closeMark) DrawPngPart(gMMenuBack, ClosBoxPos[0], x + w - 25, y + 3, kAnchorLeft, &context);
}

void DescriptionBox_Reset() {
    Desc_bOn = 1;
    Desc_bDisplay = 0;
    Desc_bRepaint = 0;
    Desc_nTime = 0;
    Desc_nDataID = -1;
    Desc_nX = Desc_nY = Desc_nWidth = Desc_nHeight = 0;
    Desc_nLineCount = 0;
    Desc_Buttons.fill({});
    Desc_nButtonCount = 0;
    g_CompareItemView = {};
    g_strWearItemName = {};
    g_strWearItemDesc = {};
    g_ntextWidth = 0;
    // The builders write through this pointer, so it has to leave a comparison text and return to
    // the main one.
    g_out = &Text_strData;
}
