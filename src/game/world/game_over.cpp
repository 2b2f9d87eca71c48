/*
 * Runs the pages shown after the party falls or an online match ends. nGameSubState names the
 * page: key presses choose what happens next, the frame step carries out a revival when
 * g_nCurrentFrame reaches a set frame, and drawing looks at the same two variables. A revival
 * finds a tile, stands the members up there, settles the price, then mends the selection and the
 * camera, and that order matters because each step reads what the one before it left. A match
 * result is closed by a key press, which may first turn the summary into a reward message before
 * the party goes back to its former map.
 */
#include "game/world/game_over.h"

#include <string>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_drawing.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/experience.h"
#include "game/character/hate.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/combat/action_objects.h"
#include "game/data/cells/overlay.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/sounds.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/texts.h"
#include "game/data/registrations.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/texts.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/item_pool.h"
#include "game/online/connection.h"
#include "game/overlay/button_effects.h"
#include "game/save/save_game.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/save_slots.h"
#include "game/shell/sound_cues.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "game/world/camera.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"
#include "game/world/map_load.h"
#include "platform/graphics.h"
#include "runtime/arena_image.h"
#include "runtime/draw.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace {

// Pixels along one tile edge; settleSelection uses it to turn a tile into a camera position.
constexpr int kTile = 32;
/// Heroes above this level pay for a return to the return point.
constexpr int kPenaltyFreeLevel = 10;
/// The share of experience and money a return costs: one part in this many.
constexpr int kPenaltyShare = 20;

/// The bonus area sends a fallen party to its hub.
constexpr int kBonusFirstMap = 245;
// The last map belongs to the range: 245 and 254 both count as bonus maps, 255 does not.
constexpr int kBonusLastMap = 254;
constexpr int kHubReviveX = 7;
constexpr int kHubReviveY = 8;
/// Where a party that leaves an online match arrives on the map it came from.
constexpr int kMatchExitX = 11;
constexpr int kMatchExitY = 14;

/// Frames of the pages.
constexpr int kFallenFrames = 5;
// The revival runs on the frame equal to this one, while the page closes on the first frame above
// kReturnEndFrame, so the party stands on its new map for the last part of the fade.
constexpr int kReturnRevivalFrame = 19;
constexpr int kReturnEndFrame = 30;
constexpr int kReviveHereFrame = 2;
constexpr int kReviveHereEndFrame = 13;
constexpr int kReturnFadeStart = 11;
constexpr int kReviveHereFadeFrames = 4;

/// The resurrection buttons of the choice page.
constexpr int kButtonX = 136;
constexpr int kReturnButtonY = 66;
constexpr int kReviveButtonY = 173;
/// The button effect's code for "no revival charm".
constexpr int kNoCharmCode = 14;

/// The appearing effect of a member revived on the spot.
constexpr int kAppearingValue = 3;

/// The reward of five arena wins: a luck box chosen by the main hero's level.
constexpr int kArenaRewardWins = 5;
// Levels per step of the reward: level 19 still earns the first box, level 20 the second.
constexpr int kArenaRewardLevelStep = 20;

/// The online purchase of a revival charm.
constexpr int kCmdBuyItem = 31;
// Two task numbers for one purchase: the first goes with a connection that has still to be made,
// the second with a request sent over an existing one.
constexpr int kNetTaskBuyCharmConnect = 1005;
constexpr int kNetTaskBuyCharm = 1006;
constexpr int kCharmPrice = 1;

/// The rule colours of the choice window.
constexpr int kRuleWidth = 183;

constexpr int kChoiceW = 241;
constexpr int kChoiceH = 303;
constexpr int kResultW = 150;
constexpr int kResultH = 101;
constexpr int kResultLineGap = 8;
constexpr int kOfferW = 158;
constexpr int kOfferH = 70;
constexpr int kTextColour = 55;
constexpr int kTextShade = 4;

bool onBonusMap() {
    return Map_nID >= kBonusFirstMap && Map_nID <= kBonusLastMap;
}

// A main hero whose row is out of range or free counts as level 0, which means no penalty and the
// lowest luck box.
int mainHeroLevel() {
    return charPool.contains(Save_nMainPlayer) && !charPool[Save_nMainPlayer].isFree()
               ? charPool[Save_nMainPlayer].level()
               : 0;
}

// The limit itself is still free: a level 10 hero pays nothing, a level 11 hero pays.
bool penaltyApplies() {
    return mainHeroLevel() > kPenaltyFreeLevel;
}

// The code is the page the button leads to, or kNoCharmCode. The page variable is not touched
// here; the code is handed to the button effect.
void startButton(int y, int code) {
    SetTouchGameResurrection(kButtonX, y, code);
    DoPlaySound(SoundId::MenuMove);
    if (CheckControlPad() == 1) ResetAliveObject();
}

// ---------------------------------------------------------------------------------------------
// Revival

/// Every living monster stands fresh again, as if the party had just arrived.
void resetMonsters() {
    Hate_Init();
    // Starting at the first monster row leaves the party's own states, buffs and HP alone.
    for (int row = kFirstMonsterRow; row < kCharPoolSize; ++row) {
        CharRecord& c = charPool[row];
        // Monsters at 0 HP are passed over, so the refill below does not bring a beaten one back.
        if (c.isFree() || Char_GetAttribute(row, Attr::Hp) <= 0) continue;
        c.states = {};
        c.stateEnds.fill(0);
        Char_SetAttribute(row, Attr::Hp, Char_GetAttribute(row, Attr::MaxHp));
        c.buffs.fill(0);
        c.buffTimers.fill(0);
        Char_FreeEffect(row);
        Char_SetAction(row, c.actionSlots[ActSlot::kStand], -1);
        Char_ProcessImg(row);
    }
}

/// The tile the party returns to; loads the return map when the party is elsewhere.
void arriveAtReturnPoint(int& x, int& y) {
    // The bonus area is tested first because it overrides the stored return point: Party_nLoc is
    // not read at all on this path.
    if (onBonusMap()) {
        Map_Load(MapId::BonusHub, 1, 1);
        x = kHubReviveX;
        y = kHubReviveY;
        return;
    }
    const int returnMap = PartyLoc::Map::get(Party_nLoc);
    // Monsters are refreshed in place when the party is already on its return map. If bit 0 of the
    // map's MapInfo_nNotSave entry is set, the map is loaded again even then.
    if ((MapInfo_nNotSave[Map_nID] & 1) == 0 && returnMap == Map_nID)
        resetMonsters();
    else
        Map_Load(returnMap, 1, 1);
    // Both branches above end here, so x and y are filled whether the map was loaded or kept.
    x = PartyLoc::EntryX::get(Party_nLoc);
    y = PartyLoc::EntryY::get(Party_nLoc);
}

/// Revives every party member near (x, y); answers the first member revived, or -1.
int reviveParty(int x, int y, bool full) {
    // Stays -1 when nobody could be revived; settleSelection accepts that value.
    int first = -1;
    for (const int row : nPlayerList) {
        // -1 marks an empty party slot and must be tested before it is used as an index.
        if (row == -1 || charPool[row].isFree()) continue;
        // A partial revival halves with integer division: a maximum of 75 HP gives 37.
        int hp = Char_GetAttribute(row, Attr::MaxHp), mp = Char_GetAttribute(row, Attr::MaxMp);
        if (!full) {
            hp /= 2;
            mp /= 2;
        }
        // A member that Char_Revive turns down gets no effect and cannot become the first one
        // revived.
        if (!Char_Revive(row, x, y, 0, hp, mp)) continue;
        if (first == -1) first = row;
        if (full) Char_AddEffect(row, row, EffectType::kAppearing, kAppearingValue);
    }
    return first;
}

/// The cost of a return over level 10: a twentieth of each member's next level and of the money.
void chargeReturn() {
    // The main hero's level decides for the whole party: with that hero at level 10 or below,
    // companions of a higher level pay nothing either.
    if (!penaltyApplies()) return;
    for (const int row : nPlayerList) {
        // Members still dead pay no experience, which is why this has to run after reviveParty;
        // before it, the fallen would all be exempt.
        if (row == -1 || charPool[row].isFree() || charPool[row].has(CharState::Dead)) continue;
        // The loss is measured by what the level asks for, not by what the member holds: if the
        // next level takes 1000, the loss is 50.
        Char_AddExperience(row, -(Char_GetNextExperience(charPool[row].level()) / kPenaltyShare));
    }
    // Money is shared, so it is charged once, outside the loop. The division rounds down: 1990
    // costs 99, and anything below 20 costs nothing.
    Inven_AddMoney(-(Inven_GetMoney() / kPenaltyShare));
}

/// Keeps the selected hero when it stands again, else selects the first revived member; the camera
/// then centres on it.
void settleSelection(int firstRevived) {
    int row = pSelectedCharacter;
    if (!charPool.contains(row) || charPool[row].isFree() || charPool[row].has(CharState::Dead)) {
        row = firstRevived;
        if (row != -1) {
            // Without a tile the selection leaves the camera alone; it is moved below.
            const int x = charPool[row].tileX;
            charPool[row].tileX = -1;
            SetSelectedCharIndex(row);
            // The real tile has to be back before the camera test below, which takes a tileX of -1
            // to mean that the hero is not on the map.
            charPool[row].tileX = x;
        }
    }
    // The camera aims at the middle of the tile: tile 7 gives 7 * 32 + 16 = 240. With nobody
    // revived the row is -1, contains fails and the camera stays where it is.
    if (charPool.contains(row) && charPool[row].tileX != -1)
        Focus_SetLocation(charPool[row].tileX * kTile + kTile / 2, charPool[row].tileY * kTile + kTile / 2);
    CharMan_ProcessLoc(-1);
    InfoMsg_Init();
}

void returnToField() {
    Key_Clear();
    ChangeGameState(GAMESTATE_FIELD);
}

// The arrival comes first because it may load another map and it supplies the tile for the
// revival. The selection is settled last, when it is known who stands.
void reviveAtReturnPoint() {
    int x = 0, y = 0;
    arriveAtReturnPoint(x, y);
    const int first = reviveParty(x, y, false);
    chargeReturn();
    settleSelection(first);
}

// Revives the party where it fell, at full strength and without chargeReturn; the price is the
// charm removed near the end.
void reviveHere() {
    int x = -1, y = -1;
    if (charPool.contains(pSelectedCharacter)) {
        x = charPool[pSelectedCharacter].tileX;
        y = charPool[pSelectedCharacter].tileY;
    }
    // A selected hero that is missing or has no tile leaves x at -1; the current position kept in
    // Party_nLoc then takes its place.
    if (x == -1) {
        x = PartyLoc::CurrentX::get(Party_nLoc);
        y = PartyLoc::CurrentY::get(Party_nLoc);
    }
    // Takes the party's old bodies off the grid before anyone is placed again, so that their
    // former cells do not count as occupied. A body of size 2 at (5, 6) covers (5, 6), (6, 6), (5,
    // 7) and (6, 7). A cell is cleared if it still names this row, so another character's cell is
    // left as it is.
    for (int row = 0; row < kPlayerRows; ++row) {
        const CharRecord& c = charPool[row];
        if (c.isFree() || c.tileX == -1) continue;
        for (int dy = 0; dy < c.bodySize; ++dy)
            for (int dx = 0; dx < c.bodySize; ++dx)
                if (Map_GetObjectIDWithType(c.tileX + dx, c.tileY + dy, MapObject::kCharacter) == row)
                    Map_ResetObject(c.tileX + dx, c.tileY + dy);
    }
    // Characters outside the party that are on the map go back to their standing action; unlike
    // resetMonsters, this leaves their HP, states and buffs unchanged.
    for (int row = kPlayerRows; row < kCharPoolSize; ++row) {
        CharRecord& c = charPool[row];
        if (!c.isFree() && c.tileX != -1) Char_SetAction(row, c.actionSlots[ActSlot::kStand], -1);
    }
    const int first = reviveParty(x, y, true);
    settleSelection(first);
    // The charm is taken before the save. The other way round, the saved game would hold both the
    // revived party and the charm.
    Inven_RemoveItem(ItemId::RevivalCharm, 1);
    Save_Do(SaveKind::kSave, SaveSlot_nIndex);
    // settleSelection has already cleared the messages once; this second call drops whatever was
    // posted since, while the charm was removed and the game saved.
    InfoMsg_Init();
}

// ---------------------------------------------------------------------------------------------
// Online results

/// After five arena wins the main hero earns a luck box; false when there is none to give.
bool grantArenaReward() {
    // The reward is tied to the summary page. Success changes the page to MatchMessage, so the
    // next key press fails this test and the box cannot be given twice for one match.
    if (nGameSubState != GameOverPage::MatchSummary || Map_nID != MapId::Arena ||
        Net_nWinCount < kArenaRewardWins)
        return false;
    const int level = mainHeroLevel();
    // Counts up from the first box, so the box ids must be consecutive. Level 45 gives 45 / 20 =
    // 2, the third box; high levels are held at the fifth.
    int box = ItemId::LuckBox1 + level / kArenaRewardLevelStep;
    if (box > ItemId::LuckBox5) box = ItemId::LuckBox5;
    const int item = ItemMan_Produce(box, 0, level);
    if (item == -1) return false;
    if (Inven_SaveItem(item) == -1) {
        // No room in the bags: the box is not given, and its record goes back to the pool.
        ItemMan_Dellocate(item);
        return false;
    }
    // The text goes into Net_strMsg because that is what resultText shows on the MatchMessage page
    // set on the next line.
    MakeStrStr(Net_strMsg, TextStr_strText[Text::ItemGained], ItemData_strName[box]);
    nGameSubState = GameOverPage::MatchMessage;
    return true;
}

// Cleans the match out of each member before the party changes maps, then saves with the party
// back on the map it came from.
void leaveMatch() {
    Effect_Init();
    Net_nCombatID = -1;
    for (const int row : nPlayerList) {
        if (row == -1 || charPool[row].isFree()) continue;
        Char_InitSummon(row);
        Char_InitControl(row);
        charPool[row].buffs.fill(0);
        charPool[row].buffTimers.fill(0);
        // Either sign of defeat is enough, no HP or the Dead state. The member gets half its
        // maximum values and no tile, hence -1, -1; the move below supplies the exit tile.
        if (Char_GetAttribute(row, Attr::Hp) < 1 || charPool[row].has(CharState::Dead))
            Char_Revive(row, -1, -1, 0, Char_GetAttribute(row, Attr::MaxHp) / 2,
                        Char_GetAttribute(row, Attr::MaxMp) / 2);
        // Outside the test above, so members who survived leave combat as well.
        Char_StopCombat(row);
    }
    CharMan_MoveToMap(Map_nPrevID, kMatchExitX, kMatchExitY);
    ChangeGameState(GAMESTATE_FIELD);
    Save_Do(SaveKind::kSave, SaveSlot_nIndex);
    if (CheckControlPad() == 1) ResetAliveObject();
}

void buyCharm() {
    // Item, name and price are set before the branch because both ways of sending the order need
    // them in place.
    Net_nItem = ItemId::RevivalCharm;
    StrCpy(Net_strMsg, ItemData_strName[ItemId::RevivalCharm]);
    Net_nPrice = kCharmPrice;
    // Without a connection one has to be made first, and the purchase is named as its task;
    // otherwise the order goes out at once and the task is noted for what follows.
    if (Net_nState == NetState::Offline) {
        Net_Connect(kNetTaskBuyCharmConnect);
    } else {
        Net_nNextTask = kNetTaskBuyCharm;
        Net_Send(kCmdBuyItem, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

constexpr int kPlainFontDrop = 3;

/// A rule across the choice window: a light band (two pixels thick under the title, one in the
/// middle) with a dark line along its lower edge.
void drawRule(int x, int y, int lightRows) {
    DrawBrassRule(x, y, kRuleWidth, lightRows);
}

// The phrase sits 30 pixels left of the screen's middle and the percentage 30 right of it. The 5%
// is written out by hand and has to follow kPenaltyShare: one part in 20 is 5%.
void drawPenaltyLine(int y, int phrase) {
    const int cx = SCREEN_HALF_WIDTH;
    SetFontType(kFontMedium, kColorWhite, 0, kAlignCenter);
    DrawStr(cx - 30, y, WV_CONST_STRING[phrase]);
    // The plain font's letters stand 3 px higher than the system font's at the same y.
    DrawString(cx + 30, y + kPlainFontDrop, penaltyApplies() ? "(-5%)" : "(-0%)", kAlignCenter, 255, 255,
               255);
}

void drawChoice() {
    const int x = (SCREEN_WIDTH - kChoiceW) / 2, y = (SCREEN_HEIGHT - kChoiceH) / 2;
    // mid splits the window: the return offer is laid out from the top edge, the charm offer from
    // mid, so a new height moves the lower half along.
    const int cx = SCREEN_HALF_WIDTH, mid = y + kChoiceH / 2;
    DrawDecoBox(x, y, kChoiceW, kChoiceH);
    ImageFont_Draw("Party Annihilated", x + kChoiceW / 2, y + 22, 0, kAlignCenter, 2);
    drawRule(x + 28, y + 46, 2);
    DrawPngPart(VP_backBox, OverlaySheet::GameOverPlate, cx, y + 61, kAnchorCenter, nullptr);
    DrawPngPart(VP_backBox, OverlaySheet::GameOverReturnCaption, cx, y + 71, kAnchorCenter, nullptr);
    drawPenaltyLine(y + 105, static_cast<int>(Phrase::ReturnCostExperience));
    drawPenaltyLine(y + 123, static_cast<int>(Phrase::ReturnCostMoney));
    drawRule(x + 28, mid, 1);
    DrawPngPart(VP_backBox, OverlaySheet::GameOverPlate, cx, mid + 18, kAnchorCenter, nullptr);
    DrawPngPart(VP_backBox, OverlaySheet::GameOverReviveCaption, cx, mid + 27, kAnchorCenter, nullptr);
    SetFontType(kFontMedium, kColorWhite, 0, kAlignCenter);
    DrawStr(cx, mid + 64, WV_CONST_STRING[static_cast<int>(Phrase::ReviveHereCharm)]);
    DrawStr(cx, mid + 82, WV_CONST_STRING[static_cast<int>(Phrase::ReviveHereFull)]);
    // The drawing group is closed and a new one opened, so that the popup is drawn apart from the
    // window beneath it.
    TKX_grpEnd();
    TKX_grpBegin();
    DrawUIViewPopup();
}

/// A formatted text of the game's tables, as plain text.
std::string formatted(MediaHandle format, int a, int b = 0, bool two = false) {
    // A short-lived handle: its text is copied into the string before its size is set to 0.
    // Returning the handle's own text would leave the caller with released data.
    MediaHandle out{};
    // b counts for nothing unless two is set; the flag picks the form with two numbers.
    if (two)
        MakeStr2(out, format, a, b);
    else
        MakeStr1(out, format, a);
    std::string text(MediaText(out));
    SetMediaSize(out, 0);
    return text;
}

/// The text of the result page now shown.
void resultText(MediaHandle& text) {
    // Builds the text in a string first, since some pages join several formatted parts. The caller
    // owns the handle and has to release it.
    std::string shown;
    const std::string lineBreak(MediaText(Symbol_strText[static_cast<int>(Sym::LineBreak)]));
    switch (nGameSubState) {
    case GameOverPage::MatchRefused: shown = MediaText(TextStr_strText[Text::SaveOrConnectFailed]); break;
    case GameOverPage::MatchMessage:
    case GameOverPage::MatchNotice: shown = MediaText(Net_strMsg); break;
    // Of the pages drawResult is called for, MatchSummary is the one that lands here. On a map
    // that is none of the three below, the text stays empty.
    default:
        if (Map_nID == MapId::Arena) {
            // Uses the same limit as grantArenaReward, so the page announces a reward from the
            // fifth win on and shows the plain count before that.
            shown = Net_nWinCount >= kArenaRewardWins
                        ? std::string(MediaText(TextStr_strText[Text::ArenaRewardReady]))
                        : formatted(TextStr_strText[Text::ArenaWins], Net_nWinCount);
            shown += lineBreak;
            shown += formatted(TextStr_strText[Text::MatchProgress], Net_nTotalSize, Net_nCurrentSize, true);
        } else if (Map_nID == MapId::SiegeKeep) {
            shown = formatted(TextStr_strText[Text::SiegeKeepResult], Net_nDataInfo[3]);
        } else if (Map_nID == MapId::Siege) {
            shown = formatted(TextStr_strText[Text::SiegeResult], Net_nDataInfo[3]);
            shown += formatted(Symbol_strText[static_cast<int>(Sym::PageOfPages)], Net_nDataInfo[1],
                               Net_nDataInfo[0], true);
        }
        break;
    }
    StrCpy2(text, shown.c_str());
}

void drawResult() {
    const int x = (SCREEN_WIDTH - kResultW) / 2, y = (SCREEN_HEIGHT - kResultH) / 2;
    UI_DrawMsgBox(x, y, kResultW, kResultH, MsgFormat::TouchToClose);
    MediaHandle text{};
    resultText(text);
    // Each line is centred on the middle of the screen, the block of lines on the box's middle.
    SetFontType(kFontMedium, kTextColour, kTextShade, kAlignCenter);
    const int width = kResultW + 50;
    // The first pass supplies the number of lines, needed to place the block, so its y is just 0.
    // Both passes must get the same width, font and gap, or the count would not fit what is drawn.
    const int lines = Text_Process(text, TextMode::Record, width, kFontMedium, kTextColour, kResultLineGap,
                                   SCREEN_HALF_WIDTH, 0);
    // With a font height of 12 and two lines the block is (12 + 8) * 2 = 40 high and starts (101 -
    // 40) / 2 = 30 below the box's top.
    const int top = y + (kResultH - (GetFontHeight() + kResultLineGap) * lines) / 2;
    Text_Process(text, TextMode::Draw, width, kFontMedium, kTextColour, kResultLineGap, SCREEN_HALF_WIDTH,
                 top);
    SetMediaSize(text, 0);
}

void drawOffer() {
    const int x = (SCREEN_WIDTH - kOfferW) / 2, y = (SCREEN_HEIGHT - kOfferH) / 2;
    UI_DrawMsgBox(x, y, kOfferW, kOfferH, 0);
    SetFontType(kFontMedium, kTextColour, kTextShade, kAlignCenter);
    DrawStr(x + kOfferW / 2, y + 10, ItemData_strName[ItemId::RevivalCharm]);
    MediaHandle line{};
    const int fh = GetFontHeight();
    int oy = y + 34;
    // Row 0 is the purchase and row 1 the refusal, the same meaning UI_nCursor has in
    // GameOver_PressKey.
    for (int option = 0; option < 2; ++option, oy += 14) {
        std::string label(MediaText(TextStr_strText[Text::RevivalCharmPrice]));
        label += MediaText(Symbol_strText[static_cast<int>(Sym::OnlineMoneyUnit)]);
        if (option == 1) label = MediaText(Symbol_strText[Sym::NoThanks]);
        // The handle must hold the new label before the highlight is drawn, because GetStrWidth
        // measures it there.
        StrCpy2(line, label.c_str());
        if (UI_nCursor == option) {
            SetColorRGB(192, 255, 0);
            FillRect(x + 17, oy - 1, x + 17 + GetStrWidth(line), oy + fh);
        }
        if (imgUI_Num.contains(option)) CopyImage(x + 6, oy + 1, imgUI_Num[option]);
        // Set again for each row, since the title was centred and the labels start at a left edge.
        SetFontType(kFontMedium, kTextColour, kTextShade, kAlignLeft);
        DrawStr(x + 18, oy, line);
    }
    SetMediaSize(line, 0);
}

void drawReviveHereFlash() {
    const int frame = g_nCurrentFrame;
    // Frames 1 to 4 pass 0 to 3 as the last argument below. The revival itself runs on frame 2, so
    // it happens under the flash.
    if (frame < 1 || frame > kReviveHereFadeFrames) return;
    SetColor(kColorWhite);
    // Opaque on the first frame; each later one lets more of the revived party show through.
    FillRectEx(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, frame - 1);
}

}  // namespace

void GameOver_PressKey(int key) {
    // OK is looked up in the player's key set, while Back is a fixed key.
    const bool ok = key == KeySet_nData[kKeyRoleOk];
    const bool back = key == GameKey::Back;
    switch (nGameSubState) {
    case GameOverPage::Choice:
        // Back and the direction keys have no effect on this page.
        if (!ok) return;
        if (UI_nCursor == GameOverChoice::Return) {
            startButton(kReturnButtonY, GameOverPage::Return);
            // The counter has to restart here: GameOver_Process waits for an exact frame, and a
            // counter already past it would skip the revival.
            g_nCurrentFrame = 0;
        } else if (Inven_FindItem(ItemId::RevivalCharm) != -1) {
            startButton(kReviveButtonY, GameOverPage::ReviveHere);
            g_nCurrentFrame = 0;
        } else {
            // No page is started without a charm. The button code equals GameOverPage::BuyCharm,
            // both being 14, and the cursor goes back to the free choice.
            startButton(kReviveButtonY, kNoCharmCode);
            UI_nCursor = GameOverChoice::Return;
        }
        return;
    case GameOverPage::BuyCharm:
        if (ok && UI_nCursor == 0) {
            // The page stays as it is while the order is under way; OK on the second row, or Back
            // on either, returns to the choice.
            buyCharm();
        } else if (ok || back) {
            nGameSubState = GameOverPage::Choice;
            UI_nCursor = 0;
        } else if (key == KeySet_nData[kKeyRoleUp] || key == KeySet_nData[kKeyRoleDown]) {
            UI_nCursor = 1 - UI_nCursor;
        }
        return;
    case GameOverPage::MatchSummary:
    case GameOverPage::MatchMessage:
    case GameOverPage::MatchRefused:
    case GameOverPage::MatchNotice:
        if (!ok && !back) return;
        // A granted reward keeps the state open so that its message can be read; the next OK or
        // Back then leaves the match.
        if (!grantArenaReward()) leaveMatch();
        return;
    default: return;
    }
}

// Advances the pages that run on time. The result pages, the choice and the offer wait for a key
// and fall through to the default.
void GameOver_Process() {
    switch (nGameSubState) {
    case GameOverPage::Fallen:
        if (g_nCurrentFrame > kFallenFrames) {
            nGameSubState = GameOverPage::Choice;
            UI_nCursor = 0;
            // The choice page starts with a fresh counter, on the first frame after the limit:
            // frame 6 for a limit of 5.
            g_nCurrentFrame = 0;
        }
        return;
    case GameOverPage::Return:
        // The test for equality makes the revival and its cost happen once. It relies on this step
        // seeing each frame number one time: a skipped 19 would bring the party back to the field
        // unrevived, a repeated one would charge twice.
        if (g_nCurrentFrame == kReturnRevivalFrame) reviveAtReturnPoint();
        if (g_nCurrentFrame > kReturnEndFrame) returnToField();
        return;
    case GameOverPage::ReviveHere:
        // The same rule holds here, with a charm and a save at stake.
        if (g_nCurrentFrame == kReviveHereFrame) reviveHere();
        if (g_nCurrentFrame > kReviveHereEndFrame) returnToField();
        return;
    default: return;
    }
}

void GameOver_Draw() {
    switch (nGameSubState) {
    case GameOverPage::MatchSummary:
    case GameOverPage::MatchMessage:
    case GameOverPage::MatchRefused:
    case GameOverPage::MatchNotice: drawResult(); return;
    case GameOverPage::Choice: drawChoice(); return;
    case GameOverPage::Return: UI_FadeOutIn(g_nCurrentFrame, kReturnFadeStart, kColorBlack); return;
    case GameOverPage::ReviveHere: drawReviveHereFlash(); return;
    case GameOverPage::BuyCharm: drawOffer(); return;
    // Fallen and AwaitingResult add nothing over the game screen.
    default: return;
    }
}
