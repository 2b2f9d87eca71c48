/*
 * Keeps the party's known recipes as single bits of Party_nRecipeBook and turns rows of the recipe
 * table into marked-up text. Recipe_Insert checks a recipe before its bit is set, and
 * Recipe_MakeArray reads the set bits back as list rows. Recipe_MakeDesc empties the shared
 * Recipe_strDesc and rebuilds it piece by piece, with Recipe_AddMaterial adding each ingredient.
 * The pieces are appended one after another, so their order in the code is their order on screen.
 */
#include "game/ui/recipes.h"

#include <cstdint>

#include "game/character/party_state.h"
#include "game/data/ids/items.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/tables/items.h"
#include "game/data/tables/texts.h"
#include "game/item/crafting.h"
#include "game/item/inventory.h"
#include "game/ui/list_widget.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "game/ui/widgets.h"
#include "runtime/columns.h"
#include "runtime/media_arena.h"
#include "runtime/strings.h"

MediaHandle Recipe_strDesc{};

namespace {

constexpr int kBookWordBits = 32;
// Money counts in the table stand for thousands, so a count of 5 shows as 5000.
constexpr int kMoneyPerCount = 1000;

namespace Colour {
enum Id : int { Plain = 1, Result = 9 };
}
namespace ListView {
constexpr int kColumns = 5;
constexpr int kRows = 4;
}  // namespace ListView

bool isRecipe(int n) {
    return n >= kRecipeFirst && n <= kRecipeLast;
}

void append(MediaHandle text) {
    Recipe_strDesc = _StrAdd(Recipe_strDesc, text);
}
void append(Sym symbol) {
    append(Symbol_strText[symbol]);
}
// StrClr_GetFormat leaves its colour code in the shared g_strCommon, so the append has to follow
// before anything else writes there.
void colour(int n) {
    StrClr_GetFormat(n);
    append(g_strCommon);
}
void appendNumber(Phrase format, int value) {
    MakeStr1(strTemp1, WV_CONST_STRING[format], value);
    append(strTemp1);
}
bool isItemData(int id) {
    return id >= 0 && id < ItemData.rows;
}

/// The recipe table keeps its counts in signed bytes: anything above 127 is a negative count.
int signedCount(const Column<>& column, int recipe) {
    // A byte of 200 becomes -56, so Recipe_AddMaterial skips it and Recipe_MakeDesc prints no
    // result count.
    return static_cast<int8_t>(static_cast<uint8_t>(column[recipe]));
}

}  // namespace

int Recipe_GetActive(int n) {
    if (!isRecipe(n)) return 0;
    // Recipe 40 is bit 8 of word 1, as 40 / 32 gives 1 with 8 left over.
    return static_cast<int>(Party_nRecipeBook[n / kBookWordBits] >> (n % kBookWordBits) & 1u);
}

void Recipe_SetActive(int n) {
    if (!isRecipe(n)) return;
    Party_nRecipeBook[n / kBookWordBits] |= 1u << (n % kBookWordBits);
}

int Recipe_Insert(int n) {
    if (Inven_FindItem(ItemId::RecipeBook) == -1) {
        Msg_SetText(Text::NoRecipeBook, MsgFormat::TouchToClose);
        return 0;
    }
    // A recipe number that the table does not hold can only come from a damaged record.
    if (!isRecipe(n)) return 0;
    if (Recipe_GetActive(n)) {
        Msg_SetText(Text::RecipeKnown, MsgFormat::TouchToClose);
        return 0;
    }
    Recipe_SetActive(n);
    return 1;
}

void Recipe_MakeArray() {
    int count = 0;
    // Recipes go in by rising number, and any beyond kListEntries rows are left out.
    for (int n = kRecipeFirst; n <= kRecipeLast && count < kListEntries; ++n)
        if (Recipe_GetActive(n)) Array_nList[count++] = n;
    Array_nCount = count;
    Array_SetInfo(ListType::Recipes, count, ListView::kColumns, ListView::kRows, 1, ListView::kColumns);
}

void Recipe_MakeDesc(int n) {
    // Emptied before the range check, so a bad number leaves no text of an earlier recipe behind.
    StrCpy2(Recipe_strDesc, "");
    if (!isRecipe(n)) return;
    append(Sym::LineBreak);
    colour(Colour::Result);
    const int result = MixInfo_nResult[n];
    if (result == kChaosResult)
        append(WV_CONST_STRING[Phrase::RecipeImprovedItem]);
    else if (isItemData(result))
        append(ItemData_strName[result]);
    const int made = signedCount(MixInfo_nResultCnt, n);
    if (made > 1) appendNumber(Phrase::RecipeResultCount, made);
    append(Sym::SlotNumberSeparator);
    colour(Colour::Plain);
    append(Sym::MaterialsHeading);
    const Column<>* materials[] = {&MixInfo_nMaterial1, &MixInfo_nMaterial2, &MixInfo_nMaterial3,
                                   &MixInfo_nMaterial4};
    const Column<>* counts[] = {&MixInfo_nCount1, &MixInfo_nCount2, &MixInfo_nCount3, &MixInfo_nCount4};
    for (int slot = 0; slot < 4; ++slot)
        Recipe_AddMaterial((*materials[slot])[n], signedCount(*counts[slot], n), slot == 0 ? 0 : 1);
}

// Writes at the end of Recipe_strDesc, so the heading must be there first. A notFirst of 1 adds
// the separator and plus sign that tie this material to the one before.
int Recipe_AddMaterial(int material, int count, int notFirst) {
    if (count < 1) return 0;
    if (notFirst == 1) {
        append(Sym::SlotNumberSeparator);
        append(Sym::PlusSign);
    }
    append(Sym::LineBreak);
    if (material == kAnyWearable) {
        append(WV_CONST_STRING[Phrase::RecipeAnyWearable]);
    } else if (material == ItemId::Money) {
        appendNumber(Phrase::RecipeMoney, count * kMoneyPerCount);
    } else {
        if (isItemData(material)) append(ItemData_strName[material]);
        if (count > 1) appendNumber(Phrase::RecipeMaterialCount, count);
    }
    return 1;
}

void Recipes_Reset() {
    SetMediaSize(Recipe_strDesc, 0);
    Recipe_strDesc = {};
}
