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
#include "game/save/save_game.h"
#include "game/shell/save_slots.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/world/game_state.h"
#include "platform/sockets.h"
#include "runtime/strings.h"
#include "shell/shell_fixture.h"
#include "support/loopback_peer.h"

namespace {

constexpr int kSavableMap = 240;

std::string header(int kind, size_t bodySize) {
    const size_t total = kBackupHeaderBytes + bodySize;
    return std::string{char(total >> 8), char(total & 0xFF), char(kBackupHeaderBytes), char(kind), 0};
}
std::string answer(int kind, const std::string& body) {
    return header(kind, body.size()) + body;
}
std::string padded(const std::string& text, size_t width) {
    return text + std::string(width - text.size(), '\0');
}
std::string loadAnswer(int slot, const std::vector<uint8_t>& data, uint32_t lastMail = 0) {
    std::string body = std::string{1, char(slot + 1), 0} + padded("Arlen", kBackupNicknameBytes) +
                       padded("12/29", kBackupDateBytes) +
                       std::string{char(data.size() >> 8), char(data.size() & 0xFF)} +
                       std::string(data.begin(), data.end());
    for (int shift = 24; shift >= 0; shift -= 8) body.push_back(char(lastMail >> shift));
    return answer(LOAD_REQ, body);
}
std::string inquiryEntry(int slot, int heroClass, const std::string& nickname, const std::string& date) {
    return std::string{char(slot + 1), 0, char(heroClass)} + padded(nickname, kBackupNicknameBytes) +
           padded(date, kBackupDateBytes);
}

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
        CharMan_Init();
        ItemMan_Init();
        ActMan_Init();
        Pool<int, kStatCount> stats{};
        stats.fill(5);
        const int row = CharMan_CreatePlayer(0, stats, level, false, 0, kNone);
        ASSERT_EQ(row, 0);
        StrCpy2(Hero_strName[row], name);
        nPlayerList = {row, kNone, kNone};
        Save_nMainPlayer = row;
        pSelectedCharacter = row;
        Map_nID = kSavableMap;
        ASSERT_EQ(Save_DoSave(slot), 1);
    }
    std::vector<uint8_t> fileOf(int slot) const {
        std::ifstream in(folder / ("save" + std::to_string(slot) + ".dat"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    /// The stream of the slot as the save system hands it out.
    static std::vector<uint8_t> streamOf(int slot, int* mail = nullptr) {
        std::span<const uint8_t> data;
        int size = 0, lastMail = 0;
        EXPECT_EQ(SaveSlot_Read(slot, data, size, lastMail), 1);
        if (mail) *mail = lastMail;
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
        return pumpUntil([text] { return Msg_nTextID == static_cast<int>(text); });
    }

    LoopbackPeer peer;
};

TEST_F(BackupScreens, SlotIsUploadedListedDeletedAndRestored) {
    saveGame(0, "Arlen", 3);
    int lastMail = 0;
    const std::vector<uint8_t> saved = streamOf(0, &lastMail);

    // Upload: the player picks slot 0 and confirms.
    SetSaveSlotInfo(0, 0, "Arlen(LV3)", "12/29");
    SaveSelect_SlotChosen(0, true);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::BackupSaveQuestion));
    EXPECT_STREQ(SaveSelect_GetNickName(), "Arlen(LV3)");
    SetSaveConnection(BackupKind::Save);
    // A save made while the connection comes up must not change what is sent.
    saveGame(0, "Someone", 9);
    const size_t requestSize = kBackupHeaderBytes + kBackupIdentityBytes + 3 + kBackupNicknameBytes +
                               kBackupDateBytes + 4 + 2 + saved.size();
    const std::string request = takeRequest(requestSize);
    ASSERT_EQ(request.size(), requestSize);
    EXPECT_EQ(request.substr(kBackupHeaderBytes + kBackupIdentityBytes, 3), (std::string{0, 1, 0}));
    EXPECT_EQ(request.substr(kBackupHeaderBytes + kBackupIdentityBytes + 3, kBackupNicknameBytes),
              padded("Arlen(LV3)", kBackupNicknameBytes));
    EXPECT_EQ(request.substr(requestSize - saved.size()), std::string(saved.begin(), saved.end()));
    peer.send(answer(SAVE_REQ, std::string{3}));
    ASSERT_TRUE(waitForMessage(Text::BackupSaved));

    // The slot is lost locally.
    std::filesystem::remove(folder / "save0.dat");

    // Inquiry: the server lists slot 0; an entry of an unknown class is skipped.
    Msg_InitBox();
    SaveSelect_Clear();
    SaveSelect_ClearSlots();
    LoopbackPeer second;
    BackupData_SetServerForTesting("127.0.0.1", second.port());
    SetSaveConnection(BackupKind::Inquiry);
    ASSERT_TRUE(pumpUntil([&] { return second.accept(); }));
    std::string inquiry;
    ASSERT_TRUE(pumpUntil([&] { return (inquiry += second.take()).size() >= kBackupHeaderBytes + 42u; }));
    second.send(answer(LOAD_INQUIRY, std::string{1} + inquiryEntry(0, 0, "Arlen(LV3)", "12/29") +
                                         inquiryEntry(2, 9, "X", "1")));
    ASSERT_TRUE(pumpUntil([] { return g_SaveSelectSlot.view() == BackupView::Requested; }));
    EXPECT_EQ(g_BackupSlotInfo[0].heroClass, 0);
    EXPECT_STREQ(g_BackupSlotInfo[0].nickname, "Arlen(LV3)");
    EXPECT_EQ(g_BackupSlotInfo[1].heroClass, kNone);
    EXPECT_EQ(g_BackupSlotInfo[2].heroClass, kNone);

    // Restore slot 0 from the backup.
    SaveSelect_SlotChosen(0, false);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::BackupLoadQuestion));
    EXPECT_EQ(LoadSelect_GetSlot(), 0);
    Msg_InitBox();
    LoopbackPeer third;
    BackupData_SetServerForTesting("127.0.0.1", third.port());
    SetSaveConnection(BackupKind::Load);
    ASSERT_TRUE(pumpUntil([&] { return third.accept(); }));
    std::string load;
    ASSERT_TRUE(pumpUntil([&] { return (load += third.take()).size() >= kBackupHeaderBytes + 43u; }));
    EXPECT_EQ(load.back(), 1) << "slot 0 is asked for as 1";
    third.send(loadAnswer(0, saved, static_cast<uint32_t>(lastMail)));
    ASSERT_TRUE(waitForMessage(Text::BackupLoaded));
    EXPECT_EQ(streamOf(0), saved);
}

TEST_F(BackupScreens, HostileOrFailedRestoreLeavesTheSaveAlone) {
    saveGame(1, "Arlen", 3);
    const std::vector<uint8_t> before = fileOf(1);
    std::vector<uint8_t> garbage(before.size(), 0);
    struct Case {
        const char* what;
        std::string answer;
    };
    const Case cases[] = {
        {"another slot than asked", loadAnswer(2, streamOf(1))},
        {"a stream that fails the check", loadAnswer(1, garbage)},
        {"a refusal", answer(LOAD_REQ, std::string{2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox_Reset();
        LoopbackPeer server;
        BackupData_SetServerForTesting("127.0.0.1", server.port());
        SaveSelect_Clear();
        g_SaveSelectSlot.restoreSlot = 1;
        SetSaveConnection(BackupKind::Load);
        ASSERT_TRUE(pumpUntil([&] { return server.accept(); }));
        std::string got;
        ASSERT_TRUE(pumpUntil([&] { return (got += server.take()).size() >= kBackupHeaderBytes + 43u; }));
        server.send(c.answer);
        ASSERT_TRUE(waitForMessage(Text::BackupLoadFailed));
        EXPECT_EQ(fileOf(1), before);
        EXPECT_FALSE(std::filesystem::exists(folder / "save2.dat"));
    }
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
        SCOPED_TRACE(c.event * 10 + c.value);
        MessageBox_Reset();
        SetSaveReceiveMsg(c.event, c.value);
        EXPECT_EQ(Msg_nTextID, c.message);
    }

    // A failed connection closes the open box first and shows the client's code above 200.
    Msg_SetText(Text::BackupSaveQuestion, MsgFormat::YesNo);
    SetSaveReceiveMsg(BackupEvent::Failed, BackupError::StreamFailed);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::ServerError));
    EXPECT_EQ(Msg_nFormat, MsgFormat::TouchToClose);
    EXPECT_EQ(Net_nErrorCode, 202);

    // During field play, where no box is drawn, the field stops behind it.
    MessageBox_Reset();
    nState = ShellState::Game;
    nGameState = GAMESTATE_FIELD;
    SetSaveReceiveMsg(BackupEvent::Saved, 0);
    EXPECT_EQ(nGameState, GAMESTATE_FROZEN);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::BackupSaved));
}

TEST_F(BackupScreens, UnreadableSlotIsNeverSent) {
    SetSaveSlotInfo(2, 1, "Bram", "1/1");
    SetSaveSlotData(2, BackupReason::PlayerChoice);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::SlotUnreadable));
    EXPECT_EQ(g_SaveSelectSlot.upload.reason, BackupReason::NotPrepared);
    SetSaveConnection(BackupKind::Save);
    EXPECT_EQ(BackupData_GetStatus(), BackupStatus::Idle);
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
    for (const int reason : {BackupReason::ItemEffect, BackupReason::NpcService, BackupReason::Crafting}) {
        SaveSelect_AutoUpload(0, reason);
        EXPECT_EQ(BackupData_GetStatus(), BackupStatus::Idle) << reason;
    }
    SaveSelect_AutoUpload(0, BackupReason::Purchase);
    EXPECT_EQ(BackupData_GetStatus(), BackupStatus::Connecting);
    EXPECT_EQ(Msg_nTextID, kNoMessage) << "no confirmation";
    EXPECT_EQ(g_SaveSelectSlot.upload.reason, BackupReason::Purchase);
    EXPECT_EQ(g_SaveSelectSlot.upload.data, streamOf(0));
    BackupData_Finalize();

    Net_nState = NetState::Idle;
    SaveSelect_AutoUpload(0, BackupReason::Crafting);
    EXPECT_EQ(BackupData_GetStatus(), BackupStatus::Connecting);
}

TEST(BackupSlotHeaders, LongTextsAreCutAtACharacterWithRoomForTheEnd) {
    SaveSelect_ClearSlots();
    // 30 ASCII bytes and then a two-byte letter: the letter would end on byte 32.
    const std::string nickname = std::string(30, 'a') + "\xC3\xA9" + "b";
    SetSaveSlotInfo(1, 2, nickname.c_str(), "2026/12/29 10:41 extra");
    EXPECT_EQ(std::string(g_BackupSlotInfo[1].nickname), std::string(30, 'a'));
    EXPECT_EQ(std::string(g_BackupSlotInfo[1].date), "2026/12/29 10:4");
    SetSaveSlotDraw(BackupView::Requested | BackupKind::Save);
    SetSaveSlotDraw(BackupView::Shown);
    EXPECT_EQ(g_SaveSelectSlot.word, BackupView::Shown | BackupKind::Save);
}

}  // namespace
