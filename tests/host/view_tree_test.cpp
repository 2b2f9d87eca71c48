/*
 * Exercises the overlay views, the text field and the song player without a window or real sound.
 * Pointer events enter at the tree in root coordinates and reach a view in its own, while the tree
 * keeps the gesture's target and the focus between calls. The song player gets a fake output and a
 * virtual clock, so the tests decide when time passes and when a song ends.
 */
#include "host/view_tree.h"

#include <gtest/gtest.h>

#include "host/clock.h"
#include "host/song_list.h"
#include "host/text_field.h"

namespace host {
namespace {

/// Remembers the pointer events it gets, in its own coordinates.
class Probe : public View {
public:
    using View::View;
    // Returning true claims the event, which is what the tree's own pointer call then reports.
    bool pointer(PointerPhase phase, double x, double y) override {
        seen.push_back({phase, x, y});
        return true;
    }
    bool acceptsFocus() const override { return focusable; }
    struct Seen {
        PointerPhase phase;
        double x, y;
    };
    std::vector<Seen> seen;
    bool focusable = false;
};

TEST(ViewTreeTest, PressGoesToTheFrontMostViewAndKeepsItForTheGesture) {
    ViewTree tree;
    auto* panel = tree.root().add(std::make_unique<View>(Rect{100, 100, 200, 100}));
    auto* back = panel->add(std::make_unique<Probe>(Rect{0, 0, 200, 100}));
    // Front covers 150..190 by 120..160 in root coordinates and overlaps back. It was added later,
    // so it lies on top.
    auto* front = panel->add(std::make_unique<Probe>(Rect{50, 20, 40, 40}));
    front->focusable = true;

    EXPECT_FALSE(tree.pointer(PointerPhase::Press, 10, 10));  // nothing there: the game's
    // Panel and front offsets come off in turn: 160 - 100 - 50 = 10 and 130 - 100 - 20 = 10. The
    // later move to x 400 gives 250, beyond the view's width of 40.
    EXPECT_TRUE(tree.pointer(PointerPhase::Press, 160, 130));
    EXPECT_TRUE(tree.pointer(PointerPhase::Move, 400, 300));  // outside, still the same view
    EXPECT_TRUE(tree.pointer(PointerPhase::Release, 400, 300));
    ASSERT_EQ(front->seen.size(), 3u);
    EXPECT_DOUBLE_EQ(front->seen[0].x, 10);
    EXPECT_DOUBLE_EQ(front->seen[0].y, 10);
    EXPECT_DOUBLE_EQ(front->seen[2].x, 250);
    EXPECT_TRUE(back->seen.empty());
    EXPECT_EQ(tree.focus(), front);

    // A hidden view is passed over in the search. The release above ended the old gesture, so this
    // press looks for its target anew.
    front->setHidden(true);
    tree.pointer(PointerPhase::Press, 160, 130);
    EXPECT_EQ(back->seen.size(), 1u);
}

TEST(ViewTreeTest, ModalViewTakesEverythingAndRemovalIsSafeInsideAHandler) {
    ViewTree tree;
    auto* modal = tree.root().add(std::make_unique<View>(Rect{40, 40, 100, 100}));
    modal->modal = true;
    bool pressed = false;
    auto* button = modal->add(std::make_unique<Button>(Rect{0, 0, 50, 20}, "Done", [&] {
        pressed = true;
        // The handler runs inside a button that modal owns, so destroying modal right here would
        // free the closure while it runs. The removal has taken effect once the release call
        // returns.
        tree.removeLater(modal);
    }));
    (void)button;
    EXPECT_TRUE(tree.modalShowing());
    EXPECT_TRUE(tree.pointer(PointerPhase::Press, 5, 5));  // outside the modal view: swallowed
    tree.pointer(PointerPhase::Release, 5, 5);
    EXPECT_FALSE(pressed);

    // A release that leaves the button does not press it.
    tree.pointer(PointerPhase::Press, 45, 45);
    tree.pointer(PointerPhase::Release, 200, 200);
    EXPECT_FALSE(pressed);
    // The button covers 40..90 by 40..60 in root coordinates, so 46, 46 is still on it while 200,
    // 200 was not.
    tree.pointer(PointerPhase::Press, 45, 45);
    tree.pointer(PointerPhase::Release, 46, 46);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(tree.showing());
}

TEST(ViewTreeTest, RenderedViewsLieOverTheScreenshot) {
    ViewTree tree;
    std::vector<uint8_t> rgb(480 * 320 * 3, 0);
    tree.composeOnto(rgb);  // nothing shown: unchanged
    EXPECT_EQ(rgb[0], 0);
    auto* red = tree.root().add(std::make_unique<View>(Rect{10, 20, 5, 5}));
    red->background = {1, 0, 0, 1};
    tree.composeOnto(rgb);
    // Three bytes a pixel, 480 pixels a row: row 22, column 12 lies in the square (columns 10..14,
    // rows 20..24), and row 30 lies below it.
    const size_t inside = (22 * 480 + 12) * 3, outside = (30 * 480 + 12) * 3;
    EXPECT_EQ(rgb[inside], 255);
    EXPECT_EQ(rgb[inside + 1], 0);
    EXPECT_EQ(rgb[outside], 0);
}

TEST(TextFieldTest, LimitIsAskedBeforeEveryChangeAndDeletionTakesWholeCharacters) {
    TextFieldView field;
    std::vector<std::string> asked;
    // The callback gets the whole text as it would become, and size() counts bytes, not
    // characters.
    field.accept = [&](const std::string& candidate) {
        asked.push_back(candidate);
        return candidate.size() <= 8;
    };
    field.text("ab\ncd");
    EXPECT_EQ(field.text(), "abcd");
    // Characters are tried one at a time: 4 + 3 = 7 bytes pass, 7 + 3 = 10 do not, and the refusal
    // leaves the first one in place.
    field.text("가나");  // three bytes each: the second would make 10
    EXPECT_EQ(field.text(), "abcd가");
    EXPECT_EQ(field.length(), 5);
    // Removes all three bytes of the last character. The shorter text is put to accept as well.
    field.edit(TextEdit::DeleteBackward);
    EXPECT_EQ(field.text(), "abcd");
    EXPECT_EQ(asked.back(), "abcd");

    TextFieldView digits;
    digits.allowedCharacters = "0123456789";
    digits.text("12a3.4");
    EXPECT_EQ(digits.text(), "1234");
    bool submitted = false;
    digits.onSubmit = [&] { submitted = true; };
    digits.edit(TextEdit::Submit);
    EXPECT_TRUE(submitted);
}

class FakeOutput : public SongOutput {
public:
    bool start(const Song& song, int64_t positionMs) override {
        started.push_back(song.title + "@" + std::to_string(positionMs));
        // A new start clears the flag, or the end of one song would also count as the end of the
        // next.
        ended = false;
        return song.path != "broken";
    }
    void pause() override {}
    void resume() override {}
    void stop() override {}
    bool finished() override { return ended; }
    std::vector<std::string> started;
    bool ended = false;
};

TEST(SongPlayerTest, QueuePlaysInOrderAndKeepsItsPlaceAcrossPause) {
    VirtualClock clock;
    auto output = std::make_unique<FakeOutput>();
    // The player takes ownership below, so this pointer is good only while the player lives.
    FakeOutput* fake = output.get();
    SongPlayer player(std::move(output), clock);
    std::vector<int> states;
    player.onStateChange = [&](SongPlayer::State state) { states.push_back(state); };
    player.play();  // empty queue: nothing
    EXPECT_EQ(player.state(), SongPlayer::Stopped);

    player.setQueue({{"a.ogg", "A"}, {"broken", "B"}, {"c.ogg", "C"}});
    player.play();
    clock.sleep(1500);
    player.pause();
    clock.sleep(5000);
    EXPECT_EQ(player.positionMs(), 1500);
    // Resumes instead of starting again: the 5000 ms of pause do not count, and A is started only
    // once in the list below.
    player.play();
    clock.sleep(500);
    EXPECT_EQ(player.positionMs(), 2000);

    // The end of A skips the song that cannot be played; the end of C ends the queue.
    fake->ended = true;
    // One update goes from A past the refused B to C. B still shows in the list, because the fake
    // records a start before refusing it.
    player.update();
    EXPECT_EQ(player.currentIndex(), 2);
    fake->ended = true;
    player.update();
    EXPECT_EQ(player.state(), SongPlayer::Stopped);
    EXPECT_EQ(fake->started, (std::vector<std::string>{"A@0", "B@0", "C@0"}));
    // Playing, paused, playing, stopped. Neither the play on an empty queue nor the change from A
    // to C reports a state.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 1, 0}));

    // A seek while paused starts the song afresh at the new place.
    player.play();
    // The finished queue has begun again at A, so the seek below applies to A.
    player.pause();
    player.setPositionMs(700);
    player.play();
    EXPECT_EQ(fake->started.back(), "A@700");
}

}  // namespace
}  // namespace host
