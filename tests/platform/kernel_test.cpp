/*
 * Drives the timers, clock, language choice, system properties, text formatting and allocation of
 * the kernel layer through its public calls. The timer tests put a virtual clock into the shared
 * main run loop and let callbacks append to the global firings list, which is then compared with
 * exact millisecond offsets. The clock, TZ and LC_ALL belong to the whole process, so tests that
 * depend on one of them set it first.
 */
#include "platform/kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "host/device.h"
#include "host/files.h"

namespace {

struct Firing {
    int64_t at;
    intptr_t parameter;
};
std::vector<Firing> firings;
// Read by recordAndRearm, whose fixed callback signature has no room for a delay; set it before
// arming.
int64_t rearmDelay = 0;

void record(KnlTimer*, intptr_t parameter) {
    firings.push_back({TK_knlCurrentTime(), parameter});
}

void recordAndRearm(KnlTimer* timer, intptr_t parameter) {
    record(timer, parameter);
    // Offers a changed parameter on purpose: if re-arming replaced the stored one, the second
    // firing would carry 6 instead of 5.
    TK_knlSetTimer(timer, rearmDelay, parameter + 1);
}

void recordAndUnset(KnlTimer* timer, intptr_t parameter) {
    record(timer, parameter);
    TK_knlUnsetTimer(timer);
}

class Timers : public ::testing::Test {
protected:
    void SetUp() override {
        host::RunLoop::main().setClock(std::make_unique<host::VirtualClock>());
        // Taken after the clock is replaced, because every offset in these tests is measured from
        // this value.
        start = TK_knlCurrentTime();
        firings.clear();
    }
    // The main loop outlives the fixture, so a timer left armed has to be unset before its storage
    // goes away.
    void TearDown() override { TK_knlUnsetTimer(&timer); }
    /// Runs the loop up to `ms` after the start, firing what is due at that moment too.
    void runFor(int64_t ms) {
        // The limit counts from the start, not from the previous call: runFor(35) after runFor(30)
        // adds only 5 ms.
        host::RunLoop::main().runUntil(start + ms);
        host::RunLoop::main().runOnce(false);
    }
    std::vector<int64_t> firedAt() const {
        std::vector<int64_t> at;
        for (const Firing& f : firings) at.push_back(f.at - start);
        return at;
    }
    KnlTimer timer;
    int64_t start = 0;
};

TEST_F(Timers, AnArmedTimerThenRepeatsEveryMillisecond) {
    TK_knlDefTimer(&timer, record);
    EXPECT_EQ(TK_knlSetTimer(&timer, 1000, 7), 0);
    EXPECT_EQ(timer.delay, 1000);
    runFor(1003);
    EXPECT_EQ(firedAt(), (std::vector<int64_t>{1000, 1001, 1002, 1003}));
    EXPECT_EQ(firings[0].parameter, 7);
}

TEST_F(Timers, ReArmingMovesTheFireTimeAndKeepsTheFirstParameter) {
    rearmDelay = 20;
    MC_knlDefTimer(&timer, recordAndRearm);
    MC_knlSetTimer(&timer, 20, 5);
    runFor(60);
    // Each callback pushes the next firing 20 ms on, at 20 + 20 = 40 and then 60; without the
    // re-arming the timer would repeat at 21.
    EXPECT_EQ(firedAt(), (std::vector<int64_t>{20, 40, 60}));
    for (const Firing& f : firings) EXPECT_EQ(f.parameter, 5);
    EXPECT_EQ(timer.delay, 20);
}

TEST_F(Timers, UnsetStopsFiringAndAFreshArmingStartsOver) {
    TK_knlUnsetTimer(&timer);  // never armed: nothing changes
    EXPECT_FALSE(timer.armed());

    TK_knlDefTimer(&timer, recordAndUnset);
    TK_knlSetTimer(&timer, 10, 1);
    runFor(30);
    // Unsetting inside the callback cancels the millisecond repeat; otherwise offsets 10 to 30
    // would give 21 firings.
    EXPECT_EQ(firedAt(), (std::vector<int64_t>{10}));
    EXPECT_FALSE(timer.armed());
    EXPECT_EQ(timer.delay, 0);

    TK_knlDefTimer(&timer, record);
    // The clock stands at offset 30 here, so a delay of 5 falls due at 35, the very end of the
    // next run.
    TK_knlSetTimer(&timer, 5, 2);
    runFor(35);
    // Must stop the test on failure, since the next check indexes the second firing.
    ASSERT_EQ(firedAt(), (std::vector<int64_t>{10, 35}));
    EXPECT_EQ(firings[1].parameter, 2);
}

TEST_F(Timers, DefiningAnArmedTimerDisarmsItFirst) {
    TK_knlDefTimer(&timer, record);
    TK_knlSetTimer(&timer, 10, 1);
    TK_knlDefTimer(&timer, record);
    // Runs well past the 10 ms of the dropped arming, which shows that it was cancelled and not
    // merely handed to the new definition.
    runFor(50);
    EXPECT_TRUE(firings.empty());
    EXPECT_FALSE(timer.armed());
}

TEST(Clock, CountsMillisecondsSince1970InSixtyFourBits) {
    host::RunLoop::main().setClock(std::make_unique<host::VirtualClock>());
    const int64_t now = TK_knlCurrentTime();
    // 2^32 ms is only about 50 days, so a time since 1970 cut to 32 bits would fail here.
    EXPECT_GT(now, int64_t{1} << 32);
    EXPECT_EQ(now % 86400000, 9 * 3600000);  // the virtual clock starts at 09:00 UTC
    host::RunLoop::main().clock().sleep(1000);
    EXPECT_EQ(MC_knlCurrentTime() - now, 1000);
}

TEST(Clock, TodayIsTheLocalDate) {
    struct Case {
        const char* zone;
        int64_t utcMs;
        KnlDate date;
    };
    const int64_t noonJan5 = host::VirtualClock::kStartMs + 3 * 3600000;
    // POSIX zone offsets are what is added to local time to reach UTC, so EAST-14 is fourteen
    // hours ahead and WEST11 eleven hours behind.
    const Case cases[] = {
        {"UTC0", noonJan5, {2026, 1, 5}},
        {"EAST-14", noonJan5, {2026, 1, 6}},                // 02:00 on the next day
        {"WEST11", noonJan5 - 12 * 3600000, {2026, 1, 4}},  // 00:00 UTC is 13:00 the day before
        {"UTC0", 0, {1970, 1, 1}},
    };
    for (const Case& c : cases) {
        setenv("TZ", c.zone, 1);
        // Makes the C library take up the new TZ; localtime_r, for one, is not required to do so
        // itself.
        tzset();
        host::RunLoop::main().setClock(std::make_unique<host::VirtualClock>(c.utcMs));
        KnlDate date;
        GetDateToday(date);
        EXPECT_EQ(date.year, c.date.year) << c.zone;
        EXPECT_EQ(date.month, c.date.month) << c.zone;
        EXPECT_EQ(date.day, c.date.day) << c.zone;
    }
}

TEST(Language, ComesFromTheLocaleOnceAndIsKept) {
    const std::pair<const char*, int> cases[] = {
        {"zh_TW.UTF-8", kLangTraditionalChinese},
        {"zh_CN.UTF-8", kLangSimplifiedChinese},
        {"fr_FR.UTF-8", kLangFrench},
        {"ja_JP.UTF-8", kLangJapanese},
        {"ko_KR.UTF-8", kLangKorean},
        {"de_DE.UTF-8", kLangEnglish},
        {"C", kLangEnglish},
    };
    for (const auto& [locale, language] : cases) {
        setenv("LC_ALL", locale, 1);
        // Drops the kept answer; without it every later case would still report the language of
        // the first.
        ResetLangConfig();
        EXPECT_EQ(GetLangConfig_iPhone(), language) << locale;
    }
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    ResetLangConfig();
    EXPECT_EQ(GetLangConfig_iPhone(), kLangFrench);
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    EXPECT_EQ(GetLangConfig_iPhone(), kLangFrench);  // a change counts from the next launch

    EXPECT_STREQ(LangFolderName(kLangTraditionalChinese), "zh-Hant");
    EXPECT_STREQ(LangFolderName(kLangEnglish), "en");
    // A number that is no known language falls back to the English folder.
    EXPECT_STREQ(LangFolderName(42), "en");
    EXPECT_EQ(LangFromPreferredName("zh-hant"), kLangEnglish);  // the names are exact
}

TEST(SystemProperty, CopiesAtMostSizeBytesAndATerminator) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto docs =
        std::filesystem::temp_directory_path() / ("velmor-kernel-" + std::to_string(::getpid()));
    host::setDocumentsDir(docs);

    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(TK_knlGetSystemProperty("IMEI", buffer, 10), kKnlBadArgument);
    EXPECT_EQ(buffer[0], 'x');

    EXPECT_EQ(TK_knlGetSystemProperty("MODEL", buffer, 3), 0);
    EXPECT_EQ(std::string(buffer), host::deviceModel().substr(0, 3));
    // The size leaves out the terminator: size 3 writes characters 0 to 2 and a zero at 3, so
    // index 4 is untouched. A size of 41 therefore needs room for 42 bytes.
    EXPECT_EQ(buffer[4], 'x');

    ASSERT_EQ(TK_knlGetSystemProperty("PHONENUMBER", buffer, 41), 0);
    EXPECT_EQ(std::string(buffer), host::deviceIdentifier());
    ASSERT_EQ(TK_knlGetSystemProperty("SYSTEMVERSION", buffer, 41), 0);
    EXPECT_EQ(std::string(buffer), host::systemVersion());

    std::filesystem::remove_all(docs);
    host::setDocumentsDir({});
}

TEST(Sprintk, FormatsLikePrintfButNeverPastTheBuffer) {
    char buffer[12];
    std::memset(buffer, '#', sizeof buffer);
    // The whole text has 17 characters. Size 8 includes the terminator, so 7 are stored, and the
    // result is that stored count, not the 17 snprintf would return.
    EXPECT_EQ(TK_knlSprintk(buffer, 8, "SKILL POINT : %3d", 7), 7);
    EXPECT_STREQ(buffer, "SKILL P");
    EXPECT_EQ(buffer[8], '#');

    EXPECT_EQ(TK_knlSprintk(buffer, sizeof buffer, "%d/%s", -12, "ab"), 6);
    EXPECT_STREQ(buffer, "-12/ab");
    EXPECT_EQ(TK_knlSprintk(buffer, 0, "%d", 1), 0);
}

TEST(Memory, CallocIsZeroed) {
    auto* block = static_cast<unsigned char*>(TK_knlCalloc(256));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(block[i], 0);
    // The handle is the address itself, so converting it gives back the same pointer.
    EXPECT_EQ(TK_GETDPTR(block), block);
    TK_knlFree(block);
}

}  // namespace
