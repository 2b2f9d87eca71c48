/*
 * Draws menu screens with sample contents and saves them as PNG pictures. The one test puts the
 * shell's globals into the wanted state by hand, clears the canvas, calls the page's draw function
 * and then takes the shot. Nothing is compared, so a changed picture does not fail it.
 */
#include "game/character/character_pool.h"
#include "game/data/png_resources.h"
#include "game/data/strings.h"
#include "game/shell/creation.h"
#include "game/shell/frame.h"
#include "game/shell/main_menu.h"
#include "game/shell/save_slots.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/list_widget.h"
#include "host/png.h"
#include "ui/ui_fixture.h"

class ZzShot : public UiTest {
protected:
    // The drawing group is closed before the pixels are read back and opened again afterwards, so
    // the caller can go straight on to the next page.
    void shot(const char* name) {
        TKX_grpEnd();
        auto rgb = display->readLogicalRgb();
        host::writePng(std::string("/tmp/menushots/") + name, 480, 320, 3, rgb.data(), nullptr);
        TKX_grpBegin();
    }
};

TEST_F(ZzShot, Pages) {
    LoadString();
    Load_PNGImage("011.png", &gMMenuText2, 1);
    Load_PNGImage("033.png", &gMMenuBack, 1);
    Load_PNGImage("i_03.png", &VP_backBox, 1);
    Msg_strInput = {};
    StrCpy2(Msg_strInput, "Arlen");
    Create_nClass = 2;
    Init_ResetStatus(0);
    for (int page : {0, 2, 3, 4}) {
        Create_SetState(page);
        fill(0, 0, 480, 320, 0);
        Create_Draw();
        shot(("create_" + std::to_string(page) + ".png").c_str());
    }
    nState = ShellState::Score;
    nGameSubState = ScorePage::Local;
    Array_nCount = 3;
    Array_nIndex = 1;
    Array_nList[1] = 12;
    Net_nDataInfo[5] = 48213;
    Net_nDataInfo[6] = 9;
    StrCpy2(Hero_strName[0], "Arlen");
    fill(0, 0, 480, 320, 0);
    DrawScorePart();
    shot("score_filled.png");
    nState = ShellState::MainMenu;
    nGameSubState = MainMenuPage::SlotList;
    for (int s = 0; s < 3; ++s) Array_nList[s] = s == 1 ? -1 : 5 + s;
    Array_SetInfo(ListType::SaveSlots, 3, 1, 3, 1, 1);
    // Written again after Array_SetInfo, so the drawn values are 5, -1 and 17 whatever that call
    // leaves in the list.
    Array_nList[0] = 5; Array_nList[1] = -1; Array_nList[2] = 17;
    StrCpy2(Hero_strName[0], "Arlen  Lv.5");
    StrCpy2(Hero_strName[2], "Mirabel  Lv.17");
    StrCpy2(Array_strList[0], "2026.12.28");
    StrCpy2(Array_strList[2], "2027.01.03");
    fill(0, 0, 480, 320, 0);
    DrawMainMenuPart();
    shot("slots_filled.png");
}
