/*
 * Feeds system event codes and closed text fields into their handlers and checks the flags,
 * strings and numbers that result. FakeView replaces the native text field through objView: close
 * sets its text, and handleEventTextClose reads it back from there. Where a text ends up depends
 * on both the kind of field and nGameState, as the mail state has its own targets. The tests at
 * the end cover the UTF-8 cut, the touch button list and the delayed login reward.
 */
#include "game/shell/system_events.h"

#include <cstring>

#include "game/item/item_pool.h"
#include "game/online/connection.h"
#include "game/shell/save_slots.h"
#include "game/ui/message_box.h"
#include "game/world/game_state.h"
#include "runtime/media_arena.h"
#include "shell_fixture.h"

namespace {

/// A text field that closes with a given text.
class FakeView : public GlView {
public:
    std::string text;
    void flushLCD() override {}
    void textInputOpen(int) override {}
    void textInputClose() override {}
    std::string textInputGetUTF8() override { return text; }
    int textInputGetLength() override { return static_cast<int>(text.size()); }
};

std::string storedText(MediaHandle handle) {
    if (!handle) return "<none>";
    const auto bytes = WV_mediaBytes(handle);
    // The search for the terminator stops at the size of the block, so a text without one is not
    // read past its end.
    return std::string(reinterpret_cast<const char*>(bytes.data()),
                       strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

class SystemEvents : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        objView = &view;
        // The base SetUp has just created a new media arena, so a handle from an earlier one would
        // be stale.
        Msg_strInput = {};
        nGameState = GAMESTATE_FIELD;
    }
    void TearDown() override {
        // Cleared so that the global does not go on pointing at a view that dies with the fixture.
        objView = nullptr;
        ShellTest::TearDown();
    }
    void close(int kind, std::string text) {
        view.text = std::move(text);
        handleEventTextClose(kind);
    }
    FakeView view;
};

TEST_F(SystemEvents, EachEventSetsOnlyItsFlags) {
    struct Case {
        int code;
        int flushAfter;  // from 1 and 0 alike; -1 when the flag keeps its value
        int keyAfter;
    };
    // Read {0, 1, -1} as: code 0 sets g_SleepFlush whatever it was and leaves g_SleepKey as it
    // was.
    const Case cases[] = {{0, 1, -1},  {1, 0, -1}, {2, -1, -1}, {5, 1, -1},  {7, 1, -1},   {8, 0, 0},
                          {11, -1, 1}, {12, 0, 0}, {13, 0, 0},  {14, 1, 1},  {15, -1, -1}, {16, 1, 1},
                          {17, 0, 0},  {19, 0, 0}, {3, -1, -1}, {42, -1, -1}};
    for (const Case& c : cases) {
        // Both starting values are needed: with only one, a flag that was kept could not be told
        // from a flag set to that same value.
        for (uint8_t start : {0, 1}) {
            g_SleepFlush = g_SleepKey = start;
            handleEventSystem(c.code, 0);
            EXPECT_EQ(g_SleepFlush, c.flushAfter < 0 ? start : c.flushAfter) << c.code;
            EXPECT_EQ(g_SleepKey, c.keyAfter < 0 ? start : c.keyAfter) << c.code;
        }
    }
}

TEST_F(SystemEvents, MovieEndFreesThePlayerAndGivesTheSoundBack) {
    // Static, because the hooks are lambdas without a capture and can reach only variables of
    // static storage. They outlive the test body, hence the reset below.
    static int freed = 0, resumed = 0;
    freed = resumed = 0;
    SystemEvents_SetHooks({.endMoviePlayer = [] { ++freed; }, .resumeSceneSound = [] { ++resumed; }});
    g_SleepFlush = 1;
    handleEventSystem(SystemEvent::OpeningMovieEnded, 0);
    EXPECT_EQ(g_SleepFlush, 0);
    handleEventSystem(SystemEvent::EndingMovieEnded, 0);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(resumed, 2);
}

TEST_F(SystemEvents, NameIsStoredWhole) {
    close(TextField::Name, "Aldric");
    EXPECT_EQ(storedText(Msg_strInput), "Aldric");
    // The block has 64 bytes: at most 63 of text and the terminator.
    EXPECT_EQ(WV_mediaCapacity(Msg_strInput), 64);
}

TEST_F(SystemEvents, NamesThatCannotBeUsedChangeNothing) {
    close(TextField::WideName, "Old");
    // An empty text and one with a blank are both refused, and the earlier name stays.
    for (const char* name : {"", "Two words"}) {
        close(TextField::WideName, name);
        EXPECT_EQ(storedText(Msg_strInput), "Old") << name;
        close(TextField::Name, name);
        EXPECT_EQ(storedText(Msg_strInput), "Old") << name;
    }
}

TEST_F(SystemEvents, LongTextIsCutAtACharacterBoundary) {
    std::string long_text;
    for (int i = 0; i < 40; ++i) long_text += "\xC3\xA9";  // 80 bytes of two-byte letters
    close(TextField::WideName, long_text);
    // 63 bytes would end in the middle of the 32nd letter, so the cut falls back to 31 letters, or
    // 62 bytes.
    EXPECT_EQ(storedText(Msg_strInput), long_text.substr(0, 62));

    nGameState = GAMESTATE_MAIL;
    close(TextField::Message, std::string(300, 'm'));
    // With one-byte letters the full 63 bytes are used.
    EXPECT_EQ(storedText(Net_strMsg), std::string(63, 'm'));
    close(TextField::Name, "Brin");
    EXPECT_EQ(storedText(Net_strUser), "Brin");
}

TEST_F(SystemEvents, NumbersReadTheirLeadingDigitsWithinRange) {
    struct Case {
        const char* text;
        int value;
    };
    // Reading stops at the first character that is not a digit, so "12abc" gives 12 and "-5" gives
    // 0. Larger values are held at 2147483647, the top of a 32-bit int.
    for (const Case c : {Case{"12abc", 12}, Case{"abc", 0}, Case{"", 0}, Case{"2147483647", 2147483647},
                         Case{"99999999999", 2147483647}, Case{"-5", 0}}) {
        nGameState = GAMESTATE_FIELD;
        close(TextField::Number, c.text);
        EXPECT_EQ(Cursor_nCount, c.value) << c.text;
        // The same field now fills Net_nPrice instead of Cursor_nCount.
        nGameState = GAMESTATE_MAIL;
        close(TextField::Number, c.text);
        EXPECT_EQ(Net_nPrice, c.value) << c.text;
    }
}

TEST(Utf8Cut, NeverSplitsASequence) {
    struct Case {
        const char* text;
        int max;
        int expected;
    };
    // A cut inside a character moves back to its start: "ab" plus a two-byte letter cut at 3
    // leaves 2. The three-byte character after "a" is dropped at 2 and 3 and fits at 4. The "b"
    // stands in a literal of its own because it is a hex digit and would otherwise be taken into
    // the \xAC escape.
    for (const Case c : {Case{"abc", 63, 3}, Case{"abcdef", 4, 4}, Case{"ab\xC3\xA9", 3, 2},
                         Case{"a\xE2\x82\xAC"
                              "b",
                              2, 1},
                         Case{"a\xE2\x82\xAC"
                              "b",
                              3, 1},
                         Case{"a\xE2\x82\xAC"
                              "b",
                              4, 4}})
        EXPECT_EQ(Utf8PrefixLength(c.text, static_cast<int>(std::strlen(c.text)), c.max), c.expected)
            << c.text;
}

TEST(TouchButtons, ListKeepsTenRectangles) {
    TouchButtonList list;
    // The eleventh rectangle is dropped: entry 9 keeps x = 9 and is not overwritten by the 10.
    for (int i = 0; i < 11; ++i) SetTBotton(list, i, 2 * i, 30, 40);
    EXPECT_EQ(list.count, 10);
    EXPECT_EQ(list.rects[9].x, 9);
    InitTBotton(list);
    EXPECT_EQ(list.count, 0);
    // Clearing wipes the rectangles themselves as well as the count.
    EXPECT_EQ(list.rects[0].width, 0);
}

TEST_F(SystemEvents, FirstLoginRewardWaitsForTheMainMenu) {
    nState = ShellState::Game;
    plazaFirstLoginReward();
    EXPECT_TRUE(g_bFirstLoginRewardPending);
    nState = ShellState::MainMenu;
    // The right state on the wrong page is not enough; the reward stays pending until the first
    // menu page is open.
    nGameSubState = MainMenuPage::SlotList;
    SystemEvents_RunPendingReward();
    EXPECT_TRUE(g_bFirstLoginRewardPending);
    nGameSubState = MainMenuPage::First;
    SystemEvents_RunPendingReward();
    EXPECT_FALSE(g_bFirstLoginRewardPending);
}

}  // namespace
