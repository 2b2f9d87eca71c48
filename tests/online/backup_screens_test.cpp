/*
 * Takes the backup screens from the player's choice to the message shown, with the real client
 * underneath and a server on the loopback line. Picking a filled slot or asking for the list puts
 * up a yes/no question; the yes starts the connection, and the answer ends as a message, as filled
 * rows or as a written save. The base fixture serves tests that need no answer, and its subclass
 * points the client at a server that stores uploads. Screens, message box and client share global
 * state, so SetUp resets it and the loops over cases reset the message box again.
 */
#include "game/online/backup_screens.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/character/character_pool.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/item/item_pool.h"
#include "game/online/backup_client.h"
#include "game/online/connection.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/popups.h"
#include "game/save/save_game.h"
#include "game/shell/save_slots.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/world/game_state.h"
#include "peers/backup_peer.h"
#include "platform/sockets.h"
#include "runtime/key_layout.h"
#include "runtime/strings.h"
#include "shell/shell_fixture.h"
#include "support/loopback_peer.h"

namespace {

constexpr int kSavableMap = 240;

class BackupScreens : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MessageBox_Reset();
        ListWidget_Reset();
        SaveSlots_Reset();
        BackupScreens_Reset();
        BackupData_SetIdentityForTesting("device-42");
        BackupData_SetServerForTesting("127.0.0.1", peer.port());
        // Offline is the state in which automatic uploads are held back except for purchases; a
        // test of the other case has to change it.
        Net_nState = NetState::Offline;
        nState = ShellState::MainMenu;
        g_openMainMenu = 1;
    }
    void TearDown() override {
        BackupData_Finalize();
        BackupData_SetServerForTesting("", 0);
        ResetNetSockets();
        ShellTest::TearDown();
    }

    /// Saves a one-hero game into the slot, as the running game would.
    void saveGame(int slot, const char* name, int level) {
        // Emptying the pools first puts the hero in row 0, also when one test saves several games
        // in turn.
        CharMan_Init();
        ItemMan_Init();
        ActMan_Init();
        Pool<int, kStatCount> stats{};
        stats.fill(5);
        const int row = CharMan_CreatePlayer(0, stats, level, false, 0, kNone);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(row, 0);
        StrCpy2(Hero_strName[row], name);
        nPlayerList = {row, kNone, kNone};
        Save_nMainPlayer = row;
        pSelectedCharacter = row;
        Map_nID = kSavableMap;
        ASSERT_EQ(Save_DoSave(slot), 1);
    }
    std::vector<uint8_t> fileOf(int slot) const {
        // A file that cannot be opened gives an iterator already at its end, so the result is an
        // empty vector and not an error.
        std::ifstream in(folder / ("save" + std::to_string(slot) + ".dat"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    /// The stream of the slot as the save system hands it out.
    static std::vector<uint8_t> streamOf(int slot, int* mail = nullptr) {
        std::span<const uint8_t> data;
        int size = 0, lastMail = 0;
        EXPECT_EQ(SaveSlot_Read(slot, data, size, lastMail), 1);
        if (mail) *mail = lastMail;
        // Only the first `size` bytes of the span belong to the slot. They are copied, so a later
        // save cannot change what a test compares with.
        return {data.begin(), data.begin() + size};
    }

    /// Accepts the connection and collects the request that the screens send once connected.
    std::string takeRequest(size_t size) {
        EXPECT_TRUE(pumpUntil([&] { return peer.accept(); }));
        std::string got;
        EXPECT_TRUE(pumpUntil([&] { return (got += peer.take()).size() >= size; }));
        return got;
    }
    static bool waitForMessage(Text text) {
        // True at once if the text is already up, so an old message has to be cleared before
        // waiting for the same one again.
        return pumpUntil([text] { return Msg_nTextID == static_cast<int>(text); });
    }

    LoopbackPeer peer;
};

/// The screens against a backup server that keeps what it is sent.
class BackupScreensWithServer : public BackupScreens {
protected:
    void SetUp() override {
        BackupScreens::SetUp();
        // Replaces the address that the base fixture has just set, so it must come after the base
        // SetUp.
        BackupData_SetServerForTesting("127.0.0.1", server.port());
    }
    // Looks the key up in the layout, so the answer works with whichever key holds the OK role.
    static void answerYes() { MsgBox_PressKey(KeySet_nData[kKeyRoleOk]); }
    /// The three save files as they lie in the folder; an absent one is empty.
    std::vector<std::vector<uint8_t>> saves() const { return {fileOf(0), fileOf(1), fileOf(2)}; }
    /// Asks for the list, as the restore button and its question do.
    static void askForTheList() {
        SaveSelect_Clear();
        // The rows are emptied before the request, so what a test finds in them afterwards came
        // with the answer.
        SaveSelect_ClearSlots();
        Msg_SetText(Text::BackupInquiryQuestion, MsgFormat::YesNo);
        answerYes();
    }

    BackupPeer server;
};

TEST_F(BackupScreensWithServer, SlotIsUploadedListedDeletedAndRestored) {
    saveGame(0, "Arlen", 3);
    int lastMail = 0;
    // Taken before the second save below; the server's copy and the restored slot are both
    // compared with it.
    const std::vector<uint8_t> saved = streamOf(0, &lastMail);

    // Upload: the player picks slot 0 and confirms.
    SetSaveSlotInfo(0, 0, "Arlen(LV3)", "12/29");
    // True picks the slot for an upload; false, further down, picks it for a restore.
    SaveSelect_SlotChosen(0, true);
    ASSERT_EQ(Msg_nTextID, static_cast<int>(Text::BackupSaveQuestion));
    answerYes();
    // A save made while the connection comes up must not change what is sent.
    saveGame(0, "Someone", 9);
    ASSERT_TRUE(waitForMessage(Text::BackupSaved));
    const auto kept = server.stored("device-42", 0);
    // ASSERT, because the lines below dereference it.
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->data, saved);
    EXPECT_EQ(kept->nickname, "Arlen(LV3)");
    EXPECT_EQ(kept->heroClass, 0);
    EXPECT_EQ(kept->reason, BackupReason::PlayerChoice);
    EXPECT_EQ(kept->lastMail, static_cast<uint32_t>(lastMail));

    // The slot is lost here.
    std::filesystem::remove(folder / "save0.dat");

    // The server lists what it was sent; the other rows show "None".
    Msg_InitBox();
    askForTheList();
    // The end of the listing is seen by the view and not by a message; the rows are read only
    // after that.
    ASSERT_TRUE(pumpUntil([] { return g_SaveSelectSlot.view() == BackupView::Requested; }));
    EXPECT_EQ(g_BackupSlotInfo[0].heroClass, 0);
    EXPECT_STREQ(g_BackupSlotInfo[0].nickname, "Arlen(LV3)");
    EXPECT_STREQ(g_BackupSlotInfo[0].date, "12/29");
    EXPECT_EQ(g_BackupSlotInfo[1].heroClass, kNone);
    EXPECT_EQ(g_BackupSlotInfo[2].heroClass, kNone);

    // Restored, the slot holds the game as it was uploaded, not the later save.
    SaveSelect_SlotChosen(0, false);
    ASSERT_EQ(Msg_nTextID, static_cast<int>(Text::BackupLoadQuestion));
    answerYes();
    ASSERT_TRUE(waitForMessage(Text::BackupLoaded));
    EXPECT_EQ(streamOf(0), saved);
    // One upload, one list and one restore; a request sent twice would raise the count.
    EXPECT_EQ(server.requests(), 3);
}

TEST_F(BackupScreensWithServer, RefusedStalledCutAndHostileAnswersChangeNoSave) {
    saveGame(0, "Arlen", 3);
    saveGame(1, "Bram", 5);
    // The server holds an older slot 1 of its own, which a restore would bring back.
    BackupPeer::Slot older{.heroClass = 0, .nickname = "Bram(LV1)", .date = "1/1"};
    // Slot 2 serves only to produce a readable level 1 stream and is removed again. A restore that
    // got through would turn slot 1 from level 5 to level 1, so the comparison of files would
    // notice it.
    saveGame(2, "Bram", 1);
    older.data = streamOf(2);
    std::filesystem::remove(folder / "save2.dat");
    server.store("device-42", 1, older);
    // Taken once slot 2 is gone, so its entry is empty and a restore that wrote there by mistake
    // would show too.
    const auto before = saves();

    enum Request { Upload, List, Restore };
    struct Case {
        const char* what;
        BackupPeerBehaviour behaviour;
        Request request;
        Text message;
        // Stays zero where the screens show a failure message of their own. Under ServerError it
        // is 200 plus the client's error, so StreamFailed gives 202.
        int errorCode = 0;
    };
    using B = BackupPeerBehaviour;
    const Case cases[] = {
        {"upload refused", B::Refuse, Upload, Text::BackupSaveFailed},
        {"upload stalled", B::Stall, Upload, Text::ServerError, 203},
        {"upload cut", B::Cut, Upload, Text::ServerError, 202},
        {"list refused", B::Refuse, List, Text::BackupInquiryFailed},
        {"list stalled", B::Stall, List, Text::ServerError, 203},
        {"list cut", B::Cut, List, Text::ServerError, 202},
        {"restore refused", B::Refuse, Restore, Text::BackupLoadFailed},
        {"restore stalled", B::Stall, Restore, Text::ServerError, 203},
        {"restore cut", B::Cut, Restore, Text::ServerError, 202},
        {"restore of another slot", B::WrongSlot, Restore, Text::BackupLoadFailed},
        {"restore longer than its answer", B::Overlong, Restore, Text::ServerError, 204},
        {"restore of a scrambled stream", B::Scrambled, Restore, Text::BackupLoadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox_Reset();
        // Cleared so that a code left by the case before cannot pass for this one's.
        Net_nErrorCode = 0;
        // The stalled cases call the drawing of this pop-up by hand further down, so it is opened
        // first.
        OpenPopup(PopupKind::Settings);
        server.behave(c.behaviour);
        // The count before this case's request; the stalled cases wait for it to rise, so that an
        // earlier request is not taken for the new one.
        const int served = server.requests();
        switch (c.request) {
        case Upload:
            SetSaveSlotInfo(1, 0, "Bram(LV5)", "12/29");
            SaveSelect_SlotChosen(1, true);
            answerYes();
            break;
        case List: askForTheList(); break;
        case Restore:
            // The list is not fetched here, so the row is filled by hand; an empty row would bring
            // up the empty-slot message and send nothing.
            SetSaveSlotInfo(1, 0, "Bram(LV1)", "1/1");
            SaveSelect_SlotChosen(1, false);
            answerYes();
            break;
        }
        if (c.behaviour == B::Stall) {
            // The settings pop-up gives up on a line that has been busy for ten seconds.
            ASSERT_TRUE(pumpUntil([&] {
                return server.requests() > served && BackupData_GetStatus() == BackupStatus::Waiting;
            }));
            // One millisecond past the ten seconds. The clock moves only after the request has
            // arrived, so the wait that runs out is the one for the answer.
            advance(10001);
            __drawPopup_Settings();
        }
        ASSERT_TRUE(waitForMessage(c.message));
        EXPECT_EQ(Net_nErrorCode, c.errorCode);
        EXPECT_EQ(saves(), before);
        // Each failure may leave the client in another state; shutting it down lets the next case
        // start a connection of its own.
        BackupData_Finalize();
    }
}

TEST_F(BackupScreensWithServer, HostileListShowsOnlyTheSlotsThatCanBe) {
    // The two data bytes are no readable save, which does not matter here: a listing carries only
    // the class, the nickname and the date.
    server.store("device-42", 0, {.heroClass = 2, .nickname = "Arlen(LV3)", .date = "12/29", .data = {1, 2}});
    server.behave(BackupPeerBehaviour::WrongSlot);
    askForTheList();
    ASSERT_TRUE(pumpUntil([] { return g_SaveSelectSlot.view() == BackupView::Requested; }));
    // Slot 7 and a slot of class 9 were listed too; neither reaches the rows.
    EXPECT_EQ(g_BackupSlotInfo[0].heroClass, 2);
    EXPECT_STREQ(g_BackupSlotInfo[0].nickname, "Arlen(LV3)");
    EXPECT_EQ(g_BackupSlotInfo[1].heroClass, kNone);
    EXPECT_EQ(g_BackupSlotInfo[2].heroClass, kNone);
}

TEST_F(BackupScreens, ClientNewsBecomesTheGamesMessages) {
    struct Case {
        int event, value;
        int message;
    };
    const Case cases[] = {
        {BackupEvent::Saved, 0, static_cast<int>(Text::BackupSaved)},
        {BackupEvent::Saved, 4, kNoMessage},  // result 1 with a detail shows nothing
        {BackupEvent::SaveRefused, 0, static_cast<int>(Text::BackupSaveFailed)},
        {BackupEvent::InquiryFailed, 0, static_cast<int>(Text::BackupInquiryFailed)},
        {BackupEvent::Restored, 0, static_cast<int>(Text::BackupLoaded)},
        {BackupEvent::RestoreFailed, 0, static_cast<int>(Text::BackupLoadFailed)},
    };
    for (const Case& c : cases) {
        // The trace number holds both parts, as the values stay below ten: the last digit is the
        // value and the rest is the event.
        SCOPED_TRACE(c.event * 10 + c.value);
        // Without this, the message of the case before would still be up when the row that expects
        // kNoMessage is checked.
        MessageBox_Reset();
        SetSaveReceiveMsg(c.event, c.value);
        EXPECT_EQ(Msg_nTextID, c.message);
    }

    // A failed connection closes the open box first and shows the client's code above 200.
    Msg_SetText(Text::BackupSaveQuestion, MsgFormat::YesNo);
    // StreamFailed is 2, so 202 is shown. The format is checked as well, because the yes/no
    // question must not stay open under the error.
    SetSaveReceiveMsg(BackupEvent::Failed, BackupError::StreamFailed);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::ServerError));
    EXPECT_EQ(Msg_nFormat, MsgFormat::TouchToClose);
    EXPECT_EQ(Net_nErrorCode, 202);

    // During field play, where no box is drawn, the field stops behind it.
    MessageBox_Reset();
    // Both states are needed for field play; SetUp has left the shell in the main menu.
    nState = ShellState::Game;
    nGameState = GAMESTATE_FIELD;
    SetSaveReceiveMsg(BackupEvent::Saved, 0);
    EXPECT_EQ(nGameState, GAMESTATE_FROZEN);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::BackupSaved));
}

TEST_F(BackupScreens, UnreadableSlotIsNeverSent) {
    // The row is filled although slot 2 has no save file, so the refusal comes from reading the
    // save and not from an empty row.
    SetSaveSlotInfo(2, 1, "Bram", "1/1");
    SetSaveSlotData(2, BackupReason::PlayerChoice);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::SlotUnreadable));
    // This reason says that nothing is ready to send, and SetSaveConnection below must then leave
    // the client idle.
    EXPECT_EQ(g_SaveSelectSlot.upload.reason, BackupReason::NotPrepared);
    SetSaveConnection(BackupKind::Save);
    EXPECT_EQ(BackupData_GetStatus(), BackupStatus::Idle);
    // Gives a connection started by mistake time to reach the peer; without it the check below
    // could pass too early.
    runFor(50);
    EXPECT_FALSE(peer.accept());

    // An empty slot of the list asks for nothing.
    MessageBox_Reset();
    SaveSelect_ClearSlots();
    SaveSelect_SlotChosen(1, false);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::EmptySlotToLoad));
}

TEST_F(BackupScreens, AutomaticUploadsOfflineOnlyForPurchases) {
    saveGame(0, "Arlen", 3);
    SaveSlot_nIndex = 0;
    // Idle is checked after each reason, so the Connecting seen below can only come from the
    // purchase.
    for (const int reason : {BackupReason::ItemEffect, BackupReason::NpcService, BackupReason::Crafting}) {
        SaveSelect_AutoUpload(0, reason);
        EXPECT_EQ(BackupData_GetStatus(), BackupStatus::Idle) << reason;
    }
    SaveSelect_AutoUpload(0, BackupReason::Purchase);
    EXPECT_EQ(BackupData_GetStatus(), BackupStatus::Connecting);
    EXPECT_EQ(Msg_nTextID, kNoMessage) << "no confirmation";
    EXPECT_EQ(g_SaveSelectSlot.upload.reason, BackupReason::Purchase);
    // The data is already held while the client is still connecting, which is why a save made in
    // the meantime does not alter the upload.
    EXPECT_EQ(g_SaveSelectSlot.upload.data, streamOf(0));
    // Ends the purchase's connection; otherwise its Connecting status would satisfy the last check
    // even if nothing new had started.
    BackupData_Finalize();

    Net_nState = NetState::Idle;
    // The same reason was ignored offline, so only the change of Net_nState can make the
    // difference.
    SaveSelect_AutoUpload(0, BackupReason::Crafting);
    EXPECT_EQ(BackupData_GetStatus(), BackupStatus::Connecting);
}

TEST(BackupSlotHeaders, LongTextsAreCutAtACharacterWithRoomForTheEnd) {
    SaveSelect_ClearSlots();
    // 30 ASCII bytes and then a two-byte letter: the letter would end on byte 32.
    const std::string nickname = std::string(30, 'a') + "\xC3\xA9" + "b";
    SetSaveSlotInfo(1, 2, nickname.c_str(), "2026/12/29 10:41 extra");
    EXPECT_EQ(std::string(g_BackupSlotInfo[1].nickname), std::string(30, 'a'));
    // Cut after 15 characters, which leaves the sixteenth byte for the closing zero.
    EXPECT_EQ(std::string(g_BackupSlotInfo[1].date), "2026/12/29 10:4");
    // The word holds a view and a kind together. The second call names a view only, so Shown must
    // replace Requested while Save stays.
    SetSaveSlotDraw(BackupView::Requested | BackupKind::Save);
    SetSaveSlotDraw(BackupView::Shown);
    EXPECT_EQ(g_SaveSelectSlot.word, BackupView::Shown | BackupKind::Save);
}

}  // namespace
