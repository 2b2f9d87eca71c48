#include <gtest/gtest.h>

#include <optional>

#include "playtest/campaign.h"

namespace {

using playtest::EmptyLogStretch;
using playtest::EmptyLogWatch;

// The campaign player tells, for each chapter, the longest time the quest log listed nothing and
// where that began. Looks come every frame; only the changes between empty and not matter.
TEST(CampaignEmptyLog, KeepsTheLongestStretchAndWhereItBegan) {
    EmptyLogWatch watch;
    watch.look(0, true, 221, 10, 12, 1);
    watch.look(500, true, 173, 3, 4, 1);  // still the same stretch: where it began stays
    watch.look(2000, false, 173, 3, 4, 1);
    watch.look(5000, true, 14, 7, 8, 5);
    watch.look(6000, false, 14, 7, 8, 5);
    EXPECT_EQ(watch.longest(9000), (EmptyLogStretch{2000, 221, 10, 12, 1}));
    // A stretch still under way counts up to the time asked about.
    watch.look(10000, true, 15, 1, 2, 6);
    EXPECT_EQ(watch.longest(11000).ms, 2000);
    EXPECT_EQ(watch.longest(13000), (EmptyLogStretch{3000, 15, 1, 2, 6}));
}

TEST(CampaignEmptyLog, AStretchOverAChaptersEndIsCutThere) {
    EmptyLogWatch watch;
    watch.look(1000, false, 1, 0, 0, 1);
    watch.look(60000, true, 14, 7, 8, 9);
    watch.endChapter(1, 100000);
    watch.look(130000, false, 162, 5, 5, 9);
    EXPECT_EQ(watch.chapters().at(1), (EmptyLogStretch{40000, 14, 7, 8, 9}));
    EXPECT_EQ(watch.longest(200000).ms, 30000);
    // A chapter whose log was never empty tells nothing.
    watch.endChapter(2, 200000);
    watch.endChapter(3, 300000);
    EXPECT_EQ(watch.chapters().at(3).ms, 0);
}

TEST(CampaignEmptyLog, ARestartCarriesEveryFigure) {
    EmptyLogWatch watch;
    watch.look(0, true, 221, -1, -1, 1);
    watch.look(4000, false, 221, 2, 2, 1);
    watch.endChapter(1, 5000);
    watch.look(7000, true, 185, 30, 31, 18);
    watch.look(9000, false, 185, 30, 31, 18);
    watch.look(9500, true, 186, 2, 3, 19);
    const std::optional<EmptyLogWatch> back = EmptyLogWatch::decode(watch.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->chapters(), watch.chapters());
    for (int64_t at : {9500, 12000, 20000}) EXPECT_EQ(back->longest(at), watch.longest(at));
    EXPECT_EQ(back->encode(), watch.encode());
}

TEST(CampaignEmptyLog, AWordThatIsNotOneIsRefused) {
    const std::string good = EmptyLogWatch{}.encode();
    ASSERT_TRUE(EmptyLogWatch::decode(good));
    for (const std::string& bad : {std::string(), std::string("open,1,2,3,4,5"), good + ";", "x" + good,
                                   "1,2,3;" + good, std::string("open,1,2,3,4,5;since,1,2,3,4,5,6z")})
        EXPECT_FALSE(EmptyLogWatch::decode(bad)) << bad;
}

}  // namespace
