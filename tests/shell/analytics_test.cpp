/*
 * Checks how a category and a type become a named event, and what the shared reporter keeps of it.
 * Analytics_Describe fills a record or returns false, Analytics_Event passes events on to the
 * reporter, and the reporter queues them only once it has been started with a key. The reporter
 * outlives each test, so those that use it reset it first.
 */
#include "game/shell/analytics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "services/analytics_reporter.h"

namespace {

TEST(Analytics, PairsNameTheirEvent) {
    struct Case {
        int category, type;
        const char* name;
        const char* key;
        const char* value;
    };
    // Type numbers need not start at 0 within a category, as 10/29 and 11/33 show. Story is the
    // one category here that answers an unknown type with a text, from 76 upwards and for -1. The
    // odd spellings are compared exactly.
    const Case cases[] = {
        {0, 5, "Character", "Count", "RANGER"},
        {1, 0, "Mercenary", "Count", "KNIGHT"},
        {2, 9, "MatchupConnect", "Count", "Cancel"},
        {5, 0, "Story", "Count", "Opening"},
        {5, 75, "Story", "Count", "Siege"},
        {5, 76, "Story", "Count", "Not Available"},
        {5, 80, "Story", "Count", "Not Available"},
        {5, -1, "Story", "Count", "Not Available"},
        {6, 12, "Ranking", "Count", "Charcter"},
        {8, 18, "MenuOption", "Count", "Hit "},
        {10, 29, "Review Solstice", "Selection count", "Skip"},
        {11, 33, "Tarvik Plaza", "Newgame reward count", "Not rewarded"},
        {11, 36, "Tarvik Plaza", "AD selection count", "Never show"},
        {12, 27, "Etc", "Count", "ItemShop"},
    };
    for (const Case& c : cases) {
        AnalyticsRecord record;
        ASSERT_TRUE(Analytics_Describe(c.category, c.type, "", record)) << c.category << "/" << c.type;
        EXPECT_EQ(record.name, c.name);
        EXPECT_EQ(record.key, c.key);
        EXPECT_EQ(record.value, c.value);
    }
}

TEST(Analytics, UnknownPairsLogNothing) {
    struct Case {
        int category, type;
    };
    // Gaps count as unknown too: 12/22 and 12/25 are refused although 12/27 exists.
    for (const Case c : {Case{0, 6}, Case{0, -1}, Case{12, 22}, Case{12, 25}, Case{2, 5}, Case{13, 0},
                         Case{-1, 0}, Case{11, 37}, Case{6, 15}}) {
        AnalyticsRecord record;
        EXPECT_FALSE(Analytics_Describe(c.category, c.type, "", record)) << c.category << "/" << c.type;
    }
}

TEST(Analytics, DungeonEventsNameTheCurrentMap) {
    std::strcpy(strMapID, "Ashen Hollow");
    services::AnalyticsReporter::shared().reset();
    services::AnalyticsReporter::shared().start("TESTKEY");
    // The value comes from strMapID at the time of the call, so the map's name has to be set
    // before.
    Analytics_Event(AnalyticsCategory::Dungeon, 0);
    const auto& queued = services::AnalyticsReporter::shared().queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].name, "Dungeon");
    EXPECT_EQ(queued[0].value, "Ashen Hollow");
}

TEST(Analytics, NothingIsKeptWithoutAKey) {
    services::AnalyticsReporter::shared().reset();
    Analytics_Start();
    Analytics_Event(AnalyticsCategory::Character, 2);
    // Errors go the same way as events and must be dropped as well while the reporter is off.
    services::AnalyticsReporter::shared().logError("Uncaught", "Crash!", "test");
    // The development build has no key.
    EXPECT_FALSE(services::AnalyticsReporter::shared().isOn());
    EXPECT_TRUE(services::AnalyticsReporter::shared().queued().empty());
}

TEST(Analytics, QueueKeepsTheNewestEvents) {
    auto& reporter = services::AnalyticsReporter::shared();
    reporter.reset();
    reporter.start("TESTKEY");
    // Five events more than the queue holds, numbered from 0, push out 0 to 4 and leave 5 at the
    // front.
    for (size_t i = 0; i < services::AnalyticsReporter::kQueueLimit + 5; ++i)
        reporter.logEvent("E", "n", std::to_string(i));
    EXPECT_EQ(reporter.queued().size(), services::AnalyticsReporter::kQueueLimit);
    EXPECT_EQ(reporter.queued().front().value, "5");
}

}  // namespace
