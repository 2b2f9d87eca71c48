/*
 * Checks the events of a store that has no products to offer. Calls only queue their events, and a
 * turn of the run loop hands them to the sink, which records them in g_events.
 */
#include "services/store.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/run_loop.h"

namespace {

std::vector<std::pair<int, int>> g_events;

int record(int code, int value) {
    g_events.emplace_back(code, value);
    return 0;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A virtual clock and an empty event list give each test the same start.
        host::RunLoop::main().setClock(std::make_unique<host::VirtualClock>());
        g_events.clear();
        Store_SetEventSink(record);
    }
    void TearDown() override { Store_Reset(); }
};

TEST_F(StoreTest, OpeningTellsThatTheStoreIsUnavailableFromTheLoop) {
    Store_Start();
    EXPECT_TRUE(g_events.empty()) << "events must not be raised from inside the call";
    host::RunLoop::main().runOnce(false);
    const std::vector<std::pair<int, int>> expected{{kStoreWaitingForProducts, 0}, {kStoreRequestFailed, 0}};
    EXPECT_EQ(g_events, expected);
    EXPECT_EQ(Store_GetConnected(), 0);
    EXPECT_TRUE(Store_GetInfo(0, 3).empty());
}

TEST_F(StoreTest, ABuyFailsAndAResetDropsEventsOnTheirWay) {
    Store_Buy(4);
    Store_Buy(20);  // no such product: nothing at all
    host::RunLoop::main().runOnce(false);
    const std::vector<std::pair<int, int>> expected{{kStorePurchaseFailed, 0}};
    EXPECT_EQ(g_events, expected);

    g_events.clear();
    Store_Start();
    Store_Reset();
    // The sink is set again so that an event which outlived the reset would be recorded and not
    // merely go unheard.
    Store_SetEventSink(record);
    host::RunLoop::main().runOnce(false);
    EXPECT_TRUE(g_events.empty());
}

}  // namespace
