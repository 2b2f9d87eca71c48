#pragma once

#include <string>

#include <gtest/gtest.h>

#include "host/display.h"
#include "platform/graphics.h"
#include "platform/kernel.h"
#include "platform/pact.h"

/// An offscreen window with the game's 320 x 480 screen on it, turned as the game turns it, for
/// tests that draw and read the pixels back. Opened once a suite; `display` stays null on failure.
inline void openOffscreenScreen(host::Display*& display) {
    std::string error;
    display = host::Display::open({.mode = host::VideoMode::Offscreen}, &error).release();
    ASSERT_TRUE(display) << error;
    display->bindTarget();
    TKX_WIPI_Initialize(320, 480);
    static const PactAllocator allocator{TK_knlCalloc, TK_knlFree, TK_GETDPTR};
    pactInitialize(&allocator, 320, 480, 0);
    TKX_WIPI_DeviceRotate(1);
    pactSetRotateView(1);
}
