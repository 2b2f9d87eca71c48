/*
 * Checks the order in which the field's figures are drawn and the capacity of the draw layers.
 * Tests fill the map grid and the character pool, then call DrawObjectWith with a callback that
 * notes the figures instead of painting them. The notes are compared as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/character/character_pool.h"
#include "game/world/camera.h"
#include "game/world/field_drawing.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"

namespace {

// The callback is a plain function without state of its own, so its notes go here. SetUp empties
// them.
std::vector<std::string> g_drawn;

/// Notes the figures in the order they are drawn.
void recordFigure(int type, int id, int x, int y) {
    if (type == DrawEntry::kNpc)
        g_drawn.push_back("npc " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
    if (type == DrawEntry::kCharacter) g_drawn.push_back("char " + std::to_string(id));
}

class FieldDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_drawn.clear();
        CharMan_Init();
        nGameState = GAMESTATE_FIELD;
        Camera_Reset();
        MapGrid_Reset(20, 12);
        Focus_SetLimits(20, 12);
        // Half a screen from both edges puts tile (0, 0) in the screen's corner, so expected
        // positions follow directly from the tile.
        Focus_nX = 240;
        Focus_nY = 160;
        Focus_ChangeLocation();
    }

    static void character(int row, int x, int y, int height) {
        charPool[row].tileX = x;
        charPool[row].tileY = y;
        charPool[row].height = height;
        Map_SetObject(MapObject::kCharacter, row, x, y);
    }
};

TEST_F(FieldDrawingTest, RowByRowThenHeightByHeight) {
    // Placed out of column order to show that the order of placing does not count. Row 2 gives
    // height 1 from left to right, 6 then 7, and after it NPC 4 at height 2, although its column
    // lies between them.
    character(7, 5, 2, 1);
    character(6, 3, 2, 1);
    Map_SetInfo(4, 2, 2);
    Map_SetObject(MapObject::kNpc, 4, 4, 2);
    character(8, 1, 3, 0);
    Map_SetObject(MapObject::kCharacter, 8, 2, 3);  // a body two cells wide
    Map_SetObject(MapObject::kMapObject, 9, 0, 1);
    DrawObjectWith(recordFigure);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"npc 9 0,6", "char 6", "char 7", "npc 4 128,38", "char 8"}));

    g_drawn.clear();
    nGameState = GAMESTATE_CREATE;
    DrawObjectWith(recordFigure);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"char 6", "char 7", "char 8"})) << "no NPCs at creation";
}

TEST_F(FieldDrawingTest, LayersHoldAWholeScreenOfEntries) {
    for (int i = 0; i < kDrawLayerSize + 5; ++i) Object_Add(kTopLayer, DrawEntry::kUpperTile, 1, i, 0);
    EXPECT_EQ(Object_nIndex[kTopLayer], kDrawLayerSize);
    // A layer number past either end must be refused without writing outside the arrays.
    Object_Add(kDrawLayers, DrawEntry::kUpperTile, 1, 0, 0);
    Object_Add(-1, DrawEntry::kUpperTile, 1, 0, 0);
    // Every cell of a screen roofed at the top height fits in the top layer.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            Map_SetSpriteTile(x, y, 1);
            Map_SetSpriteInfo(x, y, 7);
        }
    Focus_SetLocation(256, 176);  // between tiles: 16 columns show, and all 12 rows with those below
    DrawObjectWith(recordFigure);
    EXPECT_EQ(Object_nIndex[kTopLayer], 16 * 12);
}

}  // namespace
