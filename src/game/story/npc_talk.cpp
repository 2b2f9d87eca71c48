/*
 * Turns an NPC slot into a list of option words, turns a chosen word into a page or quest text,
 * and handles keys and drawing for those screens. A word packed by NPCDlg_Set becomes a text
 * option's value, moves into State_nParam when it is chosen or stands alone, and is unpacked again
 * by NPC_MakeDlg and NPCDlg_StateOf. The functions share the text box globals, so an option list
 * has to be opened with TextOpt_Begin, filled, and closed with TextOpt_End in that order. The slot
 * being talked to stays in g_nSelectedNPC, and a waiting hero's character row in Hero_nIndex.
 */
#include "game/story/npc_talk.h"

#include <string>

#include "game/character/character_drawing.h"
#include "game/character/character_pool.h"
#include "game/character/shortcuts.h"
#include "game/data/ids/npcs.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/data/tables/texts.h"
#include "game/online/connection.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/save_slots.h"
#include "game/story/dialogue_procs.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_services.h"
#include "game/story/quests.h"
#include "game/touch/scroll_object.h"
#include "game/ui/dialogue_window.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/input_form.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "runtime/draw.h"
#include "runtime/key_layout.h"
#include "runtime/media_arena.h"
#include "runtime/random.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace {

/// Where the waiting hero's figure stands in the dialogue window, and the window cut around it.
/// The waiting hero stands in the header's corner cut where the header ends, above its brass rule,
/// as the people's faces are: drawn 30 px down and whole, its legs crossed the rule and stood in the
/// first row of the list. Raised so, the head and body to the belt show above the rule.
constexpr int kHeroFigureX = 32, kHeroFigureY = 12;
// With the figure 12 px down and the header's foot at 50, NPC_DrawTell leaves a strip 100 px wide
// and 38 px high for the hero.
constexpr int kHeroFigureClipW = 100, kHeaderFoot = 50;

/// Pixels the drag scrolls for each line of a page.
constexpr int kScrollPixelsPerLine = 18;

bool isMapObject(int slot) {
    return NPC_GetObjectType(slot) == NpcObject::MapObject;
}

void addOption(int type, int param, int id, MediaHandle label) {
    TextOpt_Add(OptionKind::Dialogue, NPCDlg_Set(type, param, id), label);
}

/// A label followed by a price, for the services that charge one.
void addPricedOption(int id, MediaHandle label, Phrase format, int price) {
    MediaHandle priced;
    MakeStr1(priced, WV_CONST_STRING[format], price);
    std::string joined(MediaText(label));
    joined += MediaText(priced);
    // The formatted price is a temporary arena block; it is given back only after its text has
    // been copied into the joined string.
    SetMediaSize(priced, 0);
    MediaHandle text;
    StrCpy2(text, joined.c_str());
    addOption(TalkOption::Service, 0, id, text);
    SetMediaSize(text, 0);
}

/// An empty option text; the arena herald's starts with a heading line.
void startOptionText(int npcData) {
    // The list functions only ever raise this flag, so it has to be cleared here or the previous
    // NPC's setting would carry over.
    Text_bOptOn = 0;
    TextOpt_Begin();
    if (npcData != NpcId::ArenaHerald) return;
    std::string heading(MediaText(TextStr_strText[Text::ArenaHeading]));
    heading += MediaText(Symbol_strText[Sym::LineBreak]);
    StrCpy2(Text_strData, heading.c_str());
}

void listQuests(int npcData) {
    for (int q = 0; q < kQuestCount; ++q) {
        const int state = Quest_GetState(q);
        const bool under = state == QuestState::Running || state == QuestState::GoalReached;
        const bool endsHere = QuestData_nEndNPC[q] == npcData;
        // Quest_CheckBegin answers 1 only for a quest not yet started, so a finished quest passes
        // neither test and drops off the list.
        if (QuestData_nBeginNPC[q] == npcData && (under || Quest_CheckBegin(q) == 1)) {
            // A quest under way keeps the list on screen even when it is the only entry.
            if (under) Text_bOptOn = 1;
            // Reported elsewhere: here it is only under way.
            const int param = state == QuestState::GoalReached && !endsHere ? QuestDialog::Running : state;
            // The quest's state goes into the word unchanged and serves as the dialog kind. A
            // quest that both begins and ends here is listed once, because the report branch below
            // is an else.
            addOption(TalkOption::Quest, param, q, QuestData_strTitle[q]);
        } else if (endsHere && state == QuestState::GoalReached) {
            addOption(TalkOption::Quest, QuestDialog::Report, q, QuestData_strTitle[q]);
        }
    }
}

void listDialogues(int npcData) {
    for (int p = 0; p < kDialogueCount; ++p)
        if (DlgProc_Begin(p, npcData) == 1) addOption(TalkOption::Dialogue, 0, p, DlgProc_strTitle[p]);
}

void listServices(int npcData) {
    for (int row = 0; row < NPCSpec.rows; ++row) {
        if (NPCSpec_nNPCData[row] != npcData) continue;
        const int type = NPCSpec_nType[row];
        if (!NPCType.contains(type)) continue;
        const MediaHandle label = NPCType_strTitle[type];
        // Revival shows a price only when there is one to pay, while the inn shows its price even
        // at 0.
        if (type == NpcFunc::Revive && Party_GetPrice(1) > 0)
            addPricedOption(type, label, Phrase::RevivePriceFormat, Party_GetPrice(1));
        else if (type == NpcFunc::Inn)
            addPricedOption(type, label, Phrase::RestPriceFormat, Party_GetPrice(0));
        else
            addOption(TalkOption::Service, 0, type, label);
        // A service marked this way holds the list open although it may be the only choice.
        if (NPCType_nOpt[type] == 1) Text_bOptOn = 1;
    }
}

void listTextPage(int npcData) {
    for (int row = 0; row < NPCDlg.rows; ++row)
        if (NPCDlg_nNPC[row] == npcData) {
            // The row is the option's id, so NPC_MakeDlg can find the text again; only the NPC's
            // first row is offered.
            addOption(TalkOption::TextPage, 0, row, Symbol_strText[Sym::Empty]);
            return;
        }
}

/// A page without answers: no option of the talk list may linger in it.
void setPageText(MediaHandle text) {
    // The page layout reads through Text_pstrData, so the text is copied and the pointer set
    // together.
    StrCpy(Text_strData, text);
    Text_pstrData = &Text_strData;
    Text_nOptCount = 0;
}

/// The face and name that a slot's window shows; the face -1 for none.
void speakerOf(int slot, int& face, MediaHandle& name) {
    int npcData = NPC_GetNPCData(slot);
    // Map objects are sorted out first: their data id also serves as a Notice row, and one that
    // happened to equal a special NPC's id must still show the sign board.
    if (isMapObject(slot))
        npcData = NpcId::SignBoard;
    else if (npcData == NpcId::OnlineKeeper)
        npcData = NpcId::Recluse;
    face = npcData;
    name = NPCData_strName[npcData];
    // The waiting hero has no face picture; its class name stands in the header, or nothing when
    // its character row is no longer valid.
    if (npcData == NpcId::WaitingHero) {
        face = kNone;
        name =
            charPool.contains(Hero_nIndex) ? Class_strName[charPool[Hero_nIndex].heroClass] : MediaHandle{};
    }
}
}  // namespace

// Type, parameter and id fill bits 31-24, 23-16 and 15-0. Reporting quest 3 gives type 0,
// parameter 2, id 3, which is 0x00020003. A parameter of 256 would spill into bit 24 and turn type
// 2 into type 3.
int NPCDlg_Set(int type, int param, int id) {
    uint32_t word = 0;
    NPCDlgWord::Type::set(word, static_cast<uint32_t>(type));
    NPCDlgWord::Id::set(word, static_cast<uint32_t>(id));
    // The parameter's callers keep it below 256; it is not masked.
    word |= static_cast<uint32_t>(param) << 16;
    return static_cast<int>(word);
}

// The three getters undo NPCDlg_Set: 0x02000005 splits into type 2, parameter 0 and id 5, a
// service with function type 5.
int NPCDlg_GetType(int word) {
    return static_cast<int>(NPCDlgWord::Type::get(static_cast<uint32_t>(word)));
}
int NPCDlg_GetParam(int word) {
    return static_cast<int>(NPCDlgWord::Param::get(static_cast<uint32_t>(word)));
}
int NPCDlg_GetID(int word) {
    return static_cast<int>(NPCDlgWord::Id::get(static_cast<uint32_t>(word)));
}

int NPCDlg_StateOf(int word) {
    switch (NPCDlg_GetType(word)) {
    case TalkOption::Quest: return GAMESTATE_NPC_QUEST;
    case TalkOption::TextPage:
    case TalkOption::Gossip:
    case TalkOption::Notice: return GAMESTATE_TEXT_PAGE;
    case TalkOption::Service: return GAMESTATE_NPC_FUNC;
    case TalkOption::Dialogue: return GAMESTATE_DLGPROC;
    default: return kNone;
    }
}

int NPC_MakeDlgList(int slot) {
    const int npcData = NPC_GetNPCData(slot);
    if (isMapObject(slot)) {
        startOptionText(kNone);
        // A data id without an NPCData row still gets its entry, with an empty label, so a map
        // object's list has exactly one entry.
        addOption(TalkOption::Notice, 0, npcData,
                  NPCData.contains(npcData) ? NPCData_strName[npcData] : MediaHandle{});
    } else {
        startOptionText(npcData);
        listQuests(npcData);
        listDialogues(npcData);
        listServices(npcData);
        // The plain text page is a fallback: an NPC with a single quest, dialogue or service does
        // not offer it.
        if (Text_nOptCount == 0) listTextPage(npcData);
    }
    TextOpt_End();
    const int count = Text_nOptCount;
    if (count > 1) Text_bOptOn = 1;
    // With no entry State_nParam keeps its old value, so a caller has to look at the returned
    // count before reading it.
    if (count == 1) State_nParam = TextOpt_GetValue(0);
    return count;
}

// Gathers the matching rows in the shared scratch list ArrTemp_nList and picks one of them, so
// whatever that list held before is lost. Matches beyond the list's size are left out of the draw.
int Gossip_GetDlg(int slot) {
    const int style = NPCData_nStyle[NPC_GetNPCData(slot)];
    ArrTemp_nCount = 0;
    for (int row = 0; row < Gossip.rows && ArrTemp_nCount < ArrTemp_nList.size(); ++row)
        if (Gossip_nStyle[row] == style) ArrTemp_nList[ArrTemp_nCount++] = row;
    if (ArrTemp_nCount == 0) return kNone;
    return ArrTemp_nList[Rand(0, ArrTemp_nCount)];
}

void NPC_LayOutPage(int displayType) {
    UI_SetCoord(kNpcPageSize, kNpcPageSize, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    SetFont(TextFont::Medium);
    // Needs the box size from UI_SetCoord and the font chosen just above. A font 18 px high would
    // give 184 / (18 + 5) = 8 lines to a page.
    const int pageLines = UI_nH / (GetFontHeight() + kNpcPageLineGap);
    Text_SetType(TextFont::Medium, UI_nW, pageLines, displayType, TextScroll::Scrolled, 0);
    Text_SetString();
    // The scroll object is set up afresh for each page and enabled only for a longer text. With 8
    // lines to a page, a text of 11 lines gets a range of 3 * 18 = 54 px.
    g_pNPCKey->__Initialize(g_pNPCKey);
    if (Text_nLineCount > pageLines) {
        g_pNPCKey->__SetEnable(g_pNPCKey, 1);
        g_pNPCKey->__SetViewSize(g_pNPCKey, (Text_nLineCount - pageLines) * kScrollPixelsPerLine);
    }
}

void NPC_MakeDlg(int word) {
    const int type = NPCDlg_GetType(word), id = NPCDlg_GetID(word);
    switch (type) {
    case TalkOption::Quest:
        // Quest_SetDesc lays out its own page, hence the return before NPC_LayOutPage. A running
        // quest shows the offer text again.
        Quest_SetDesc(id, NPCDlg_GetParam(word) == QuestDialog::Report ? QuestDesc::Report : QuestDesc::Offer,
                      0);
        // Starts on the first button, which NPC_PressKeyQuest takes as accepting or reporting.
        UI_nCursor = 0;
        return;
    case TalkOption::TextPage:
        if (NPCDlg.contains(id)) setPageText(NPCDlg_strText[id]);
        break;
    case TalkOption::Gossip:
        if (Gossip.contains(id)) setPageText(Gossip_strText[id]);
        break;
    case TalkOption::Notice:
        if (Notice.contains(id)) setPageText(Notice_strText[id]);
        break;
    case TalkOption::Dialogue:
        if (DlgProc.contains(id)) DlgProc_MakePage(id);
        break;
    default: break;  // a service keeps the text it has
    }
    // An id outside its table leaves the earlier text in place, and that is laid out again.
    // Notices appear complete at once; other pages are typed out.
    NPC_LayOutPage(type == TalkOption::Notice ? TextDisplay::Complete : TextDisplay::Typewriter);
}

void NPC_TalkTo(int objectType, int id) {
    if (objectType == MapObject::kWaitingHero) {
        Hero_nIndex = id;
        g_nSelectedNPC = 0;
    } else {
        g_nSelectedNPC = id;
    }
    ChangeGameState(GAMESTATE_NPC_TALK);
}

int NPC_OkKey() {
    return KeySet_nData[kKeyRoleOk];
}

void NPC_PressKey(int key) {
    // The text box sees the key first; an answer of 1 means it used the key, and nothing else may
    // act on it.
    if (Text_PressKey(key) == 1) return;
    if (key == GameKey::Back) {
        const int slot = g_nSelectedNPC;
        // The slot is checked before it is read, and the object type is compared too, so a map
        // object with the same data id does not count as the keeper.
        const bool keeper = npcPool.contains(slot) && NPC_GetObjectType(slot) == NpcObject::Npc &&
                            NPC_GetNPCData(slot) == NpcId::OnlineKeeper;
        if (!keeper) {
            ChangeGameState(GAMESTATE_FIELD);
        } else if (SaveSlot_nFrom == SlotPurpose::Online) {
            NPCMan_Dellocate(slot);
            ChangeGameState(GAMESTATE_FIELD);
        } else {
            // The talk state stays open under the yes/no question; this branch only records what
            // is to follow and leaves the state unchanged.
            Net_nNextTask = NetNextTask::LeaveToField;
            Msg_SetText(Text::LeaveOnline, MsgFormat::YesNo);
        }
        return;
    }
    if (key != NPC_OkKey()) return;
    const int word = TextOpt_GetValue(Text_nOptSIndex);
    // These two are already the final page, although NPCDlg_StateOf would give them the text page
    // state, so OK does nothing here.
    if (NPCDlg_GetType(word) == TalkOption::Gossip || NPCDlg_GetType(word) == TalkOption::Notice) return;
    const int next = NPCDlg_StateOf(word);
    if (next == kNone) return;
    State_nParam = word;
    ChangeGameState(next);
}

void NPC_PressKeyQuest(int key, int quest, int kind) {
    if (Text_PressKey(key) == 1) return;
    // A running quest has one button, which is also the last, so OK on it closes the dialog. An
    // offer or report has two: cursor 0 confirms and cursor 1 declines.
    const int buttons = kind == QuestDialog::Running ? 1 : 2;
    if (IForm_PressKeyDir(key, UI_nCursor, buttons) == 1) return;
    const bool ok = key == NPC_OkKey();
    if (key == GameKey::Back || (ok && UI_nCursor == buttons - 1)) {
        if (nGameState == GAMESTATE_QUEST_DESC)
            nGameState = GAMESTATE_MENU;  // straight back to the menu, which is still set up
        else
            ChangeGameState(GAMESTATE_FIELD);
        return;
    }
    if (!ok || UI_nCursor != 0) return;
    if (kind == QuestDialog::Offer) Quest_OnBegin(quest);
    if (kind == QuestDialog::Report) Quest_OnFinish(quest);
}

void NPC_DrawTell(int slot, int left, int right) {
    if (!npcPool.contains(slot) || NPC_GetNPCData(slot) == NpcId::ArenaHerald) return;
    int face = kNone;
    MediaHandle name;
    speakerOf(slot, face, name);
    UI_DrawDlgBox(face, name, left, right, 0);
    // The figure is drawn only for a real NPC, not for a map object sharing the data id, and only
    // while the hero's row is valid.
    if (NPC_GetNPCData(slot) != NpcId::WaitingHero || isMapObject(slot) || !charPool.contains(Hero_nIndex))
        return;
    const int x = UI_nX + kHeroFigureX, y = UI_nY + kHeroFigureY;
    SetClip(x, y, x + kHeroFigureClipW, UI_nY + kHeaderFoot);
    Char_DrawPlayerDefault(Hero_nIndex, x, y, 0);
    // Without this, everything drawn afterwards would stay cut to the strip in the header.
    ResetClip();
}

void NPC_DrawQuest(int quest, int kind) {
    if (!QuestData.contains(quest)) return;
    // A report is spoken by the NPC that ends the quest, an offer or running quest by the one that
    // begins it. A speaker outside NPCData gets a window without face or name.
    const int speaker = kind == QuestDialog::Report ? QuestData_nEndNPC[quest] : QuestData_nBeginNPC[quest];
    const int face = NPCData.contains(speaker) ? speaker : kNone;
    const MediaHandle name = face == kNone ? MediaHandle{} : NPCData_strName[speaker];
    switch (kind) {
    case QuestDialog::Offer: UI_DrawDlgBox(face, name, 1, 6, kNone); break;
    case QuestDialog::Report: UI_DrawDlgBox(face, name, kNone, kNone, 3); break;
    default: UI_DrawDlgBox(face, name, kNone, kNone, 0); break;
    }
}
