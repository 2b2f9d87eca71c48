#pragma once

// The pictures that stand beside an event's dialogue: the hero of each class on the left, from
// "c_0N.png", and the eight speakers on the right, three to a sheet "npc_01.png" to "npc_03.png"
// (speaker f on sheet f / 3 + 1). Each is cut from its sheet in one or two parts; a tall speaker
// lies on its sheet in an upper and a lower part, side by side, and is put together on the screen.

namespace illustration {

inline constexpr int kScreenWidth = 480;
inline constexpr int kScreenHeight = 320;
inline constexpr int kHeroClasses = 6;
inline constexpr int kSpeakers = 8;
inline constexpr int kSpeakersPerSheet = 3;

/// A part: its rectangle on the sheet and where its top left lands on the screen.
struct Part {
    int sx, sy, w, h, x, y;
};
struct Picture {
    int parts;
    Part part[2];
};

/// A hero stands at the bottom left of the screen.
constexpr Part heroPart(int sx, int sy, int w, int h) {
    return {sx, sy, w, h, 0, kScreenHeight - h};
}

/// A speaker stands at the bottom right, a part raised by `lift` above the bottom.
constexpr Part rightPart(int sx, int sy, int w, int h, int lift = 0) {
    return {sx, sy, w, h, kScreenWidth - w, kScreenHeight - lift - h};
}

}  // namespace illustration

inline constexpr illustration::Picture g_IllustImagePlayerInfo[illustration::kHeroClasses] = {
    {1, {illustration::heroPart(2, 2, 260, 315)}}, {1, {illustration::heroPart(1, 4, 267, 313)}},
    {1, {illustration::heroPart(2, 2, 197, 320)}}, {1, {illustration::heroPart(2, 2, 233, 320)}},
    {1, {illustration::heroPart(2, 2, 252, 316)}}, {1, {illustration::heroPart(2, 2, 275, 316)}},
};

inline constexpr illustration::Picture g_IllustImageNpcInfo[illustration::kSpeakers] = {
    {1, {illustration::rightPart(7, 3, 150, 307)}},
    {1, {illustration::rightPart(162, 3, 250, 317)}},
    {2, {illustration::rightPart(2, 326, 219, 183, 132), illustration::rightPart(224, 326, 219, 132)}},
    {1, {illustration::rightPart(1, 2, 254, 319)}},
    {1, {illustration::rightPart(257, 2, 254, 319)}},
    {2, {illustration::rightPart(1, 326, 208, 168, 145), illustration::rightPart(214, 326, 208, 145)}},
    {2,
     {illustration::rightPart(3, 7, 197, 315),
      {3, 325, 95, 185, illustration::kScreenWidth - 197 - 95, illustration::kScreenHeight - 185}}},
    {1, {illustration::rightPart(204, 1, 307, 321)}},
};
