/*
 * Checks that a movie reports its end exactly once, whichever way it ends. FakeScreen stands in
 * for the native player: it keeps the callback given to start, and tell sends notifications
 * through it. The resulting events pass through the end sink into reported, which is emptied
 * before each test.
 */
#include "game/shell/movie_player.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/shell/system_events.h"

namespace {

std::vector<int> reported;
void record(int event) {
    reported.push_back(event);
}

class FakeScreen : public MovieScreen {
public:
    explicit FakeScreen(bool playable, int* stops) : playable_(playable), stops_(stops) {}
    bool start(const std::string&, Notify notify) override {
        // Kept even when the movie is not playable, so notify_ is set after any start.
        notify_ = std::move(notify);
        return playable_;
    }
    void tell(int notification) { notify_(notification); }
    // Counts into the test's own variable, because the player takes ownership of the screen.
    void stop() override { ++*stops_; }

private:
    bool playable_;
    int* stops_;
    Notify notify_;
};

class Movie : public ::testing::Test {
protected:
    void SetUp() override {
        reported.clear();
        Movie_SetEndSink(record);
    }
    void TearDown() override { Movie_ResetEndSink(); }
    int stops = 0;
};

TEST_F(Movie, DonePressedReportsTheEndOnce) {
    auto owned = std::make_unique<FakeScreen>(true, &stops);
    // Taken before the move; the object stays where it is and lives as long as the player does.
    FakeScreen& screen = *owned;
    MyMoviePlayer player(std::move(owned), MovieKind::Opening);
    player.initMoviePlayer("prologue");
    EXPECT_TRUE(reported.empty());
    // Whichever notification comes first reports the end; the ones that follow add nothing.
    screen.tell(MovieNotification::DidExitFullScreen);
    screen.tell(MovieNotification::PlaybackDidFinish);
    screen.tell(MovieNotification::DidExitFullScreen);
    screen.tell(7);
    EXPECT_EQ(reported, std::vector<int>{SystemEvent::OpeningMovieEnded});
    EXPECT_GE(stops, 1);
}

TEST_F(Movie, MovieThatRunsOutReportsOnce) {
    auto owned = std::make_unique<FakeScreen>(true, &stops);
    FakeScreen& screen = *owned;
    MyMoviePlayer player(std::move(owned), MovieKind::Ending);
    player.initMoviePlayer("epilogue");
    // An unknown notification does not end the movie.
    screen.tell(7);
    EXPECT_TRUE(reported.empty());
    screen.tell(MovieNotification::PlaybackDidFinish);
    screen.tell(MovieNotification::PlaybackDidFinish);
    EXPECT_EQ(reported, std::vector<int>{SystemEvent::EndingMovieEnded});
}

TEST_F(Movie, UnplayableMovieEndsAtOnce) {
    // A screen that refuses to start and no screen at all both have to end the movie at once, or
    // the game would wait for an end that never comes.
    for (bool hasScreen : {true, false}) {
        reported.clear();
        MyMoviePlayer player(hasScreen ? std::make_unique<FakeScreen>(false, &stops) : nullptr, 1);
        player.initMoviePlayer("missing");
        // A late finish must not report a second time.
        player.myMovieFinishedCallback(MovieNotification::PlaybackDidFinish);
        EXPECT_EQ(reported, std::vector<int>{SystemEvent::EndingMovieEnded}) << hasScreen;
    }
}

TEST_F(Movie, AnyOtherTypeIsTheOpeningMovie) {
    MyMoviePlayer player(nullptr, 5);
    EXPECT_EQ(player.endEvent(), SystemEvent::OpeningMovieEnded);
}

}  // namespace
