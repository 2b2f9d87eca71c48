/*
 * Covers what the host layer tells the game about the device: its language, model, system version
 * and lasting identifier, and how a web address is checked and opened. Tests that touch the disk
 * use the Device fixture, which points Documents at a temporary folder. The language and opener
 * tests work by changing environment variables, which belong to the whole process.
 */
#include "host/device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/files.h"

namespace {

namespace fs = std::filesystem;

class Device : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart; a folder left by an earlier process with the
        // same id is cleared first.
        root = fs::temp_directory_path() / ("velmor-device-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        host::setDocumentsDir(root / "docs");
        // The identifier is remembered in memory, so it must be dropped whenever Documents moves,
        // or the one from the old folder would be returned.
        host::resetDeviceIdentifier();
    }
    void TearDown() override {
        host::setDocumentsDir({});
        host::resetDeviceIdentifier();
        fs::remove_all(root);
    }
    fs::path root;
};

TEST(DeviceLanguage, LocalesMapToTheGameLanguageNames) {
    // Region, encoding and modifier are cut off, so fr_CA.UTF-8@euro becomes fr. Chinese alone
    // needs its region: TW and HK give the traditional script, CN and SG the simplified one.
    const std::pair<const char*, const char*> cases[] = {
        {"ko_KR.UTF-8", "ko"},
        {"ja_JP", "ja"},
        {"fr_CA.UTF-8@euro", "fr"},
        {"zh_TW.UTF-8", "zh-Hant"},
        {"zh_HK", "zh-Hant"},
        {"zh_CN.GB2312", "zh-Hans"},
        {"zh_SG", "zh-Hans"},
        {"de_DE.UTF-8", "de"},
        {"C", "en"},
        {"POSIX", "en"},
        {"C.UTF-8", "en"},
        {"", "en"},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(host::languageOfLocale(locale), language) << locale;
}

TEST(DeviceLanguage, AllOverridesMessagesOverridesLang) {
    // All three are set at first and then taken away from the strongest down, so each step shows
    // the next in rank.
    setenv("LANG", "fr_FR.UTF-8", 1);
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    EXPECT_EQ(host::preferredLanguage(), "ko");
    // An empty LC_ALL counts as not set.
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(host::preferredLanguage(), "ja");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(host::preferredLanguage(), "fr");
    unsetenv("LANG");
    unsetenv("LC_ALL");
    EXPECT_EQ(host::preferredLanguage(), "en");
}

TEST(DeviceProperties, AreShortPrintableAscii) {
    for (const std::string& text : {host::deviceModel(), host::systemVersion()}) {
        EXPECT_FALSE(text.empty());
        EXPECT_LE(text.size(), host::kDevicePropertyMax);
        // A byte of 0x80 or more fails whether char is signed or not: it is either negative or
        // above 0x7F.
        for (char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << text;
    }
}

TEST_F(Device, IdentifierIsMadeOnceAndKeptInDocuments) {
    const std::string id = host::deviceIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_LE(id.size(), host::kDevicePropertyMax);
    EXPECT_TRUE(fs::exists(root / "docs" / "device-id"));
    // Forgets the copy in memory, so the same answer can only come from the file.
    host::resetDeviceIdentifier();
    EXPECT_EQ(host::deviceIdentifier(), id);  // read back from the file, as after a restart

    // Another user (another Documents folder) gets another identifier.
    host::setDocumentsDir(root / "other");
    host::resetDeviceIdentifier();
    EXPECT_NE(host::deviceIdentifier(), id);

    // A damaged file is replaced rather than sent out.
    std::ofstream(root / "other" / "device-id") << "not an id; rm -rf /";
    host::resetDeviceIdentifier();
    const std::string fresh = host::deviceIdentifier();
    EXPECT_EQ(fresh.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(WebAddress, OnlyHttpAndHttpsWithoutBlanksPass) {
    // The scheme is matched in either case and something must follow the slashes. Shell characters
    // such as $(e) may pass because the opener is started without a shell; blanks and line breaks
    // may not.
    const std::pair<const char*, bool> cases[] = {
        {"http://example.org/", true},
        {"HTTPS://example.org/a?b=c&d=$(e)", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"http:/example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"", false},
    };
    for (const auto& [address, ok] : cases) EXPECT_EQ(host::isWebAddress(address), ok) << address;
}

TEST_F(Device, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    // A stand-in opener that records its arguments, one a line.
    const fs::path bin = root / "bin";
    fs::create_directories(bin);
    const fs::path log = root / "opened";
    {
        std::ofstream script(bin / "xdg-open");
        // The script writes to another file and renames it when done, so the log never exists half
        // written and the wait below can go by its existence.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << (root / "part").string()
               << "\nmv " << (root / "part").string() << " " << log.string() << "\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string path =
        bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    setenv("PATH", path.c_str(), 1);

    // A shell would split this at the semicolon and run touch and id. Passed as one argument it
    // arrives unchanged, on a single line of the log.
    const std::string address = "https://example.org/?q=1;touch${IFS}pwned&r=`id`";
    ASSERT_TRUE(host::openWebAddress(address));
    // The opener runs on its own after the call returns, so the test polls for its log, for at
    // least 5 seconds (500 x 10 ms) before giving up.
    for (int i = 0; i < 500 && !fs::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(log);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), address + "\n");
    EXPECT_FALSE(fs::exists("pwned"));

    EXPECT_FALSE(host::openWebAddress("file:///etc/passwd"));
}

}  // namespace
