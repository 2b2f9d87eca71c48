#pragma once

// Game over and revival, in-game state 11: after the party falls the player returns to the
// party's return point with half HP and MP (at a cost over level 10) or revives on the spot with
// full HP and MP for one revival charm. During online play the state shows the match results.

/// Pages of the game-over state (`nGameSubState`).
namespace GameOverPage {
enum Id : int {
    AwaitingResult = 0,  // online match over; the server's answer is awaited
    MatchSummary = 1,
    MatchMessage = 2,
    MatchRefused = 3,
    MatchNotice = 4,
    Fallen = 10,
    Choice = 11,
    Return = 12,
    ReviveHere = 13,
    BuyCharm = 14,
};
}  // namespace GameOverPage

/// Cursor values of the choice page.
namespace GameOverChoice {
enum Id : int { Return = 0, ReviveHere = 1 };
}

/// The keys of state 11.
void GameOver_PressKey(int key);
/// The frame step of state 11.
void GameOver_Process();
/// The window of state 11, drawn after the game screen.
void GameOver_Draw();
