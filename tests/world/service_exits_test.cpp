#include <string>

#include "game/character/shortcuts.h"
#include "game/data/ids/items.h"
#include "game/data/ids/services.h"
#include "game/data/tables/npcs.h"
#include "game/shell/game_keys.h"
#include "game/story/npc_services.h"
#include "game/story/npc_talk.h"
#include "game/touch/scroll_object.h"
#include "game/ui/text_box.h"
#include "game/world/field_tick.h"
#include "game_state_fixture.h"

// No service strands the player: each is opened from an NPC's talk list in the field and left as a
// player would, with Back, or with the key that closes the message it shows, and the field then
// takes keys again.

namespace {

constexpr int kFrameLimit = 600;
constexpr int kNpc = 1;

/// Services that refuse or ask by a message box list themselves even when alone.
bool asksByMessage(int type) {
    switch (type) {
    case NpcFunc::Inn:
    case NpcFunc::Recruit:
    case NpcFunc::SendAway:
    case NpcFunc::Revive:
    case NpcFunc::ServerStorage:
    case NpcFunc::OnlineService:
    case NpcFunc::Arena:
    case NpcFunc::GuildFound:
    case NpcFunc::TradeIn:
    case NpcFunc::SiegeStatus:
    case NpcFunc::OnlineGate: return true;
    default: return false;
    }
}

/// The state and the message box, for a failure's text.
std::string where() {
    return "state " + std::to_string(nGameState) + ", message " + std::to_string(Msg_bSet ? Msg_nTextID : -1);
}

TEST_F(GameStateTest, EveryServiceLetsThePlayerBackIntoTheField) {
    for (int type = 0; type < kNpcFuncCount; ++type) {
        SCOPED_TRACE(testing::Message() << "service " << type);
        // The NPC offers the service and one more, so that its talk list is shown.
        const int other = type == NpcFunc::Inn ? NpcFunc::ShopConsumables : NpcFunc::Inn;
        load({{NPCSpec, 0, "nNPCData", kNpc},
              {NPCSpec, 0, "nType", type},
              {NPCSpec, 1, "nNPCData", kNpc},
              {NPCSpec, 1, "nType", other},
              {NPCType, type, "nOpt", asksByMessage(type) ? 1 : 0}});
        ScrollObject_Initialize();  // the talk window's scroll bar, made at launch
        const int hero = member(0, 2, 2);
        Char_SetAttribute(hero, Attr::Hp, 10);
        fell(member(1, 4, 2));  // someone for the reviver
        ASSERT_EQ(SetSelectedCharacter(0), 1);
        Hero_nIndex = hero;
        // Money enough for the inn, so that it rests rather than refuses.
        Inven_SetItem(0, InvenPos::kMoney, ItemMan_Produce(ItemId::Money, 0, 1));
        Inven_AddMoney(100000);
        g_nSelectedNPC = NPCMan_Create(NpcObject::Npc, kNpc, 1, 3, 2);

        ChangeGameState(GAMESTATE_NPC_TALK);
        ASSERT_EQ(nGameState, GAMESTATE_NPC_TALK);
        ASSERT_EQ(Text_nOptCount, 2);
        Text_nOptSIndex = 0;
        pressRole(kKeyRoleOk);
        if (nGameState == GAMESTATE_NPC_FUNC) {
            EXPECT_EQ(NPC_nFuncType, type);
        }
        // Offline, a service of the game server may do nothing at all: the talk list stays.

        int frames = 0;
        for (; frames < kFrameLimit && (nGameState != GAMESTATE_FIELD || Msg_bSet); ++frames) {
            // A notice is touched away and any other box cancelled; a screen is backed out of. Keys
            // reach the game only while key entry is on.
            const bool notice =
                Msg_nFormat == MsgFormat::TouchToClose || Msg_nFormat == MsgFormat::ServerNotice;
            if (Key_bActive && Msg_bSet)
                latch(notice ? KeySet_nData[kKeyRoleOk] : GameKey::Back);
            else if (Key_bActive && frames % 2 == 0)
                latch(GameKey::Back);
            g_nCurrentTime += 60;
            ++g_nCurrentFrame;
            OnTimeOutGame();
        }
        EXPECT_EQ(nGameState, GAMESTATE_FIELD) << "stuck in " << where() << " after " << frames << " frames";
        EXPECT_EQ(Msg_bSet, 0);
        if (nGameState != GAMESTATE_FIELD) continue;

        EXPECT_EQ(Key_bActive, 1) << "key entry is on";
        EXPECT_TRUE(Net_nState == NetState::Offline || Net_nState == NetState::Idle)
            << "keys are not held back";
        latch(GameKey::Down);
        OnKeyPressGamePlay();
        EXPECT_EQ(S_bKeyPressed, 1) << "the field takes the hero's keys again";
        EXPECT_EQ(S_nKeyCode, GameKey::Down);
    }
}

}  // namespace
