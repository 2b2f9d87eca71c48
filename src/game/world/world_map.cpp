/*
 * Runs the full-screen map, from the touch to the picture. WorldMap_PressKey sends a point through
 * the touch rectangles to a place and stores that place and its map for the drawing. WorldMap_Draw
 * picks the zoom or the finished view by a tick it advances itself, once a frame. The finished
 * view is layered: the world picture, the added highlight, the party's marker and then the name
 * plate. WorldMap_Close returns to the field, while WorldMap_Reset clears the tick and the
 * choices.
 */
#include "game/world/world_map.h"

#include "game/character/party_state.h"
#include "game/data/cells/world_map.h"
#include "game/data/png_resources.h"
#include "game/data/tables/maps.h"
#include "game/shell/frame.h"
#include "game/ui/drawing_kit.h"
#include "game/world/game_state.h"
#include "game/world/mini_map.h"
#include "platform/pact.h"
#include "runtime/draw.h"
#include "runtime/screen.h"

const Pool<WorldMapPlace, kWorldPlaces> g_WoldMapPos{{
    {199, 24, WorldMapSheet::Place0},   {202, 43, WorldMapSheet::Place1},
    {185, 66, WorldMapSheet::Place2},   {167, 62, WorldMapSheet::Place3},
    {145, 82, WorldMapSheet::Place4},   {244, 57, WorldMapSheet::Place5},
    {257, 69, WorldMapSheet::Place6},   {281, 93, WorldMapSheet::Place7},
    {260, 114, WorldMapSheet::Place8},  {306, 120, WorldMapSheet::Place9},
    {367, 121, WorldMapSheet::Place10}, {333, 179, WorldMapSheet::Place11},
    {312, 230, WorldMapSheet::Place12}, {290, 270, WorldMapSheet::Place13},
    {253, 254, WorldMapSheet::Place14}, {236, 268, WorldMapSheet::Place15},
    {189, 267, WorldMapSheet::Place16}, {110, 248, WorldMapSheet::Place17},
    {112, 237, WorldMapSheet::Place18}, {64, 198, WorldMapSheet::Place19},
    {100, 160, WorldMapSheet::Place20}, {106, 129, WorldMapSheet::Place21},
    {146, 125, WorldMapSheet::Place22}, {177, 118, WorldMapSheet::Place23},
    {219, 130, WorldMapSheet::Place24}, {222, 155, WorldMapSheet::Place25},
    {246, 180, WorldMapSheet::Place26}, {200, 181, WorldMapSheet::Place27},
    {234, 234, WorldMapSheet::Place28}, {45, 186, WorldMapSheet::Place29},
    {45, 154, WorldMapSheet::Place30},
}};

// Touch rectangles; some places are large enough to need two.
const Pool<WorldMapKey, kWorldMapKeys> g_WoldMapKey{{
    {206, 254, 22, 45},   {206, 254, 47, 73},   {200, 241, 75, 106},  {165, 198, 61, 85},
    {154, 198, 87, 114},  {256, 281, 56, 85},   {247, 269, 75, 104},  {283, 313, 73, 93},
    {271, 289, 87, 112},  {291, 331, 95, 115},  {267, 315, 117, 149}, {317, 374, 120, 168},
    {376, 424, 118, 159}, {335, 390, 179, 228}, {312, 391, 231, 269}, {294, 349, 271, 309},
    {254, 309, 251, 268}, {246, 292, 270, 308}, {197, 243, 265, 303}, {114, 195, 260, 298},
    {115, 195, 236, 258}, {85, 200, 199, 234},  {101, 194, 161, 196}, {99, 150, 128, 158},
    {152, 184, 124, 154}, {186, 229, 118, 155}, {231, 265, 125, 155}, {224, 285, 157, 182},
    {255, 284, 184, 226}, {202, 253, 184, 221}, {236, 291, 228, 249}, {49, 82, 189, 221},
    {48, 90, 151, 186},
}};

int g_nWorldMapOpenTick = 0;
int g_nWorldMapPos = kNone;
int g_nWorldMapMyPos = kNone;
int g_nWorldMapName = kNone;

namespace {

/// The corner that closes the world map.
constexpr int kCloseLeft = 419;   // x above this
constexpr int kCloseBottom = 41;  // y below this
/// A quarter turn of pactSin16.
constexpr int kQuarterTurn = 16384;
constexpr int kBobFrames = 8;
constexpr int kBobPixels = 3;
/// The marker's foot stands this far below its top, at the middle of the place.
constexpr int kMarkerLift = 25;
constexpr int kNameX = 79, kNameY = 16, kPlateX = 10, kPlateY = 10;

/// sin(angle) x amplitude, for an angle of 65536 a turn.
int sine(int angle, int amplitude) {
    // The product is formed in 64 bits before the division, and the fraction is cut towards zero.
    return static_cast<int>(int64_t{amplitude} * pactSin16(angle) / 65536);
}

GrpContext freshContext() {
    GrpContext context;
    TK_grpInitContext(&context);
    return context;
}

void drawCell(const Cell& cell, int x, int y, GrpContext* context) {
    DrawPngPartEx(gWorldMap, cell.x, cell.y, cell.width, cell.height, x, y, kAnchorLeft, context);
}

void drawOpening(int tick) {
    GrpContext context = freshContext();
    // Ticks 0 to 5 cover a quarter turn of the sine, so the scale climbs from 90 towards 100,
    // quickly at first and gently at the end.
    const int scale = 90 + sine(tick * kQuarterTurn / 5, 10);
    const int both[2] = {scale, scale};
    const int centre[2] = {SCREEN_HALF_WIDTH, SCREEN_HALF_HEIGHT};
    TK_grpSetContext(&context, kGrpKeyScale, both);
    TK_grpSetContext(&context, kGrpKeyCenter, centre);
    // Starts at 100 and gains 31 a frame, reaching 255 on the last frame of the zoom.
    TK_grpSetContext(&context, kGrpKeyAlpha, tick * 155 / 5 + 100);
    drawCell(WorldMapSheet::World, 0, 0, &context);
}

void drawPartyMarker(int tick) {
    if (!g_WoldMapPos.contains(g_nWorldMapMyPos)) return;
    const WorldMapPlace& home = g_WoldMapPos[g_nWorldMapMyPos];
    const Cell& marker = WorldMapSheet::PartyMarker;
    // Eight steps of 8192 make one full turn, so the marker swings at most 3 pixels either way and
    // repeats every 8 frames. This runs only after the opening, so the difference is not negative.
    const int bob = sine((tick - kWorldMapOpening) % kBobFrames * (kQuarterTurn / 2), kBobPixels);
    drawCell(marker, home.x + (home.highlight.width - marker.width) / 2,
             home.y + home.highlight.height / 2 + bob - kMarkerLift, nullptr);
}

void drawPlaces(int tick) {
    GrpContext context = freshContext();
    drawCell(WorldMapSheet::World, 0, 0, &context);
    // WorldMap_Draw has already checked that the index names a place.
    const WorldMapPlace& place = g_WoldMapPos[g_nWorldMapPos];
    TK_grpSetContext(&context, kGrpKeyBlendMode, kGrpBlendAdd);
    drawCell(place.highlight, place.x, place.y, &context);
    // The same context draws the name plate below, which would otherwise be blended additively
    // too.
    TK_grpSetContext(&context, kGrpKeyBlendMode, kGrpBlendNormal);
    drawPartyMarker(tick);
    // A place that stands for no map yet has no name, and its plate would stand empty.
    if (!MapInfo.contains(g_nWorldMapName) || !MapInfo_strName[g_nWorldMapName]) return;
    drawCell(WorldMapSheet::NamePlate, kPlateX, kPlateY, &context);
    SetFontType(2, 0, 4, kAlignCenter);
    DrawStr(kNameX, kNameY, MapInfo_strName[g_nWorldMapName]);
}
}  // namespace

// Rectangles 5 and 6 share place 5, and 7 and 8 share place 6, so from 9 on a rectangle is two
// ahead of its place: 32 gives 30. A change to the order of g_WoldMapKey has to be matched here.
int WorldMap_PlaceOfKey(int key) {
    if (key < 5) return key;
    if (key < 7) return 5;
    if (key < 9) return 6;
    return key - 2;
}

// The first hit wins. Point (260, 80) lies in rectangles 5 and 6, but both stand for place 5.
int WorldMap_Search(int x, int y) {
    for (int key = 0; key < kWorldMapKeys; ++key) {
        const WorldMapKey& r = g_WoldMapKey[key];
        if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) return WorldMap_PlaceOfKey(key);
    }
    return kNone;
}

int WorldMap_PressKey(int kind, int x, int y) {
    constexpr int kPress = 1, kMove = 2;
    // Only a press closes the map; a finger dragged into the corner does not.
    if (kind == kPress && x > kCloseLeft && y < kCloseBottom) {
        WorldMap_Close();
        return 1;
    }
    if (kind != kPress && kind != kMove) return 0;
    const int place = WorldMap_Search(x, y);
    // A touch between the places keeps the last choice and its name.
    if (place == kNone) return 0;
    g_nWorldMapPos = place;
    g_nWorldMapName = MiniMap_nMap[place];
    return 1;
}

// The tick is left as it is, so the zoom plays again only if it is set back to 0 before the next
// opening.
void WorldMap_Close() {
    g_MinimapState = MinimapState::kOff;
    ChangeGameState(GAMESTATE_FIELD);
}

void WorldMap_Draw() {
    const int tick = g_nWorldMapOpenTick;
    if (tick < kWorldMapOpening)
        drawOpening(tick);
    else if (g_WoldMapPos.contains(g_nWorldMapPos))
        drawPlaces(tick);
    // Counts drawn frames, not time, so the zoom and the bobbing follow the frame rate.
    ++g_nWorldMapOpenTick;
}

void WorldMap_Reset() {
    g_nWorldMapOpenTick = 0;
    g_nWorldMapPos = kNone;
    g_nWorldMapMyPos = kNone;
    g_nWorldMapName = kNone;
}
