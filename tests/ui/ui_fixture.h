/*
 * Prepares the state that UI tests share and lays out text for them. SetUp needs its order:
 * strings live in the media arena, so the arena is made before the markup texts are copied, and
 * the locale is set before the language is read. layOut keeps its text in held and line cuts from
 * there, so line describes the latest layOut only.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/tables/texts.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "platform/gl_fixture.h"
#include "platform/kernel.h"
#include "platform/text.h"
#include "runtime/draw.h"
#include "runtime/key_layout.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

/// A GL target, an empty media arena and the window kit at rest, in English.
class UiTest : public gl_testing::GlTest {
protected:
    void SetUp() override {
        gl_testing::GlTest::SetUp();
        ASSERT_TRUE(WV_initializeMediaDataFrom({}, 1 << 20));
        setenv("LC_ALL", "en_GB.UTF-8", 1);
        ResetLangConfig();
        Text_Reset();
        MessageBox_Reset();
        DrawingKit_Reset();
        Markup_Reset();
        KeySet_Create(0);
        // The markup texts that the string files supply in the game.
        StrCpy2(Symbol_strText.handles[static_cast<int>(Sym::LineBreak)], "&");
        StrCpy2(WV_CONST_STRING.handles[static_cast<int>(Phrase::OptionMark)], "$O%02d");
        StrCpy2(WV_CONST_STRING.handles[static_cast<int>(Phrase::ColourCode)], "$0");
    }
    void TearDown() override {
        // The handles are globals that outlive the test, so they are cleared before the arena they
        // refer to is released.
        for (MediaHandle& h : Symbol_strText.handles) h = {};
        for (MediaHandle& h : WV_CONST_STRING.handles) h = {};
        WV_releaseMediaData();
        gl_testing::GlTest::TearDown();
    }

    MediaHandle text(const std::string& bytes) {
        MediaHandle h;
        StrCpy2(h, bytes.c_str());
        return h;
    }
    static int width(const std::string& s, int font = kFontMedium) {
        return TKX_grpGetStringWidthByUTF8(font, s.c_str(), static_cast<int>(s.size()));
    }
    /// Lays `bytes` out in the medium font and shows page 0.
    int layOut(const std::string& bytes, int wrapWidth, int pageLines = 10,
               int display = TextDisplay::Complete, int scroll = TextScroll::Paged) {
        // A member, not a local, because Text_pstrData keeps its address and later draws still
        // read the text. Type and width must be set before Text_SetString breaks the lines.
        held = text(bytes);
        Text_SetType(TextFont::Medium, wrapWidth, pageLines, display, scroll, Palette::White);
        Text_pstrData = &held;
        Text_SetString();
        return Text_nLineCount;
    }
    std::string line(int n) {
        return std::string(MediaText(held).substr(Text_nLineBeginIndex[n], Text_nLineLength[n]));
    }

    MediaHandle held;
};
