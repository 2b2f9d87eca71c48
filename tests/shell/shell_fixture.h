#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/save/device_settings.h"
#include "game/save/prefs.h"
#include "game/shell/frame.h"
#include "game/shell/loading.h"
#include "game/shell/sound_cues.h"
#include "game/shell/system_events.h"
#include "host/display.h"
#include "host/files.h"
#include "host/run_loop.h"
#include "platform/graphics.h"
#include "platform/kernel.h"
#include "platform/pact.h"
#include "runtime/clock.h"
#include "runtime/media_arena.h"

/// A game shell on a virtual clock, drawing into an offscreen target, with a Documents folder of its
/// own. Each test runs in a process of its own, so the clock can be replaced before anything runs.
class ShellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        display() = host::Display::open({.mode = host::VideoMode::Offscreen}, &error);
        ASSERT_TRUE(display()) << error;
        display()->bindTarget();
        TKX_WIPI_Initialize(320, 480);
        static const PactAllocator allocator{TK_knlCalloc, TK_knlFree, TK_GETDPTR};
        pactInitialize(&allocator, 320, 480, 0);
        TKX_WIPI_DeviceRotate(1);
        pactSetRotateView(1);
    }
    static void TearDownTestSuite() { display().reset(); }

    void SetUp() override {
        ASSERT_TRUE(display());
        host::RunLoop::main().setClock(std::make_unique<host::VirtualClock>());
        folder =
            std::filesystem::temp_directory_path() /
            ("velmor-shell-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        host::setDocumentsDir(folder);
        ASSERT_TRUE(WV_initializeMediaDataFrom({}, 1 << 20));
        Frame_Reset();
        Loading_Reset();
        SystemEvents_Reset();
        SoundCues_Reset();
        DeviceSettings_Reset();
        Prefs_Reset();
        firings().clear();
        MC_knlDefTimer(&WV_tm, recordFiring);
    }
    void TearDown() override {
        MC_knlUnsetTimer(&WV_tm);
        host::setDocumentsDir({});
        std::filesystem::remove_all(folder);
    }

    static int64_t now() { return host::RunLoop::main().nowMs(); }
    static void advance(int64_t ms) { host::RunLoop::main().clock().sleep(ms); }
    /// Lets the run loop fire what is due within `ms` from now.
    static void runFor(int64_t ms) { host::RunLoop::main().runUntil(now() + ms); }

    /// When the frame timer fired.
    static std::vector<int64_t>& firings() {
        static std::vector<int64_t> times;
        return times;
    }

    std::filesystem::path folder;

private:
    static std::unique_ptr<host::Display>& display() {
        static std::unique_ptr<host::Display> instance;
        return instance;
    }
    static void recordFiring(KnlTimer* timer, intptr_t) {
        firings().push_back(now());
        // One firing a test step: the recorder stands in for the game's frame callback.
        MC_knlUnsetTimer(timer);
        MC_knlDefTimer(timer, recordFiring);
    }
};
