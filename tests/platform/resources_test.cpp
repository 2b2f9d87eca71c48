/*
 * Builds a small bundle in a temporary folder and checks which copy of a name is found, how many
 * bytes a read hands over, and that a missing name ends the program. LC_ALL chooses the language
 * folder, and a lookup yields a reference and a size that the following read uses.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/files.h"
#include "platform/kernel.h"

namespace {

namespace fs = std::filesystem;

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        bundle = fs::temp_directory_path() / ("velmor-bundle-" + std::to_string(::getpid()));
        // Clears leftovers of an earlier run with the same process id, since a stale file could
        // satisfy a lookup that should fail.
        fs::remove_all(bundle);
        for (const char* folder : {"en", "ja"}) fs::create_directories(bundle / folder);
        // Copies that share a name mostly differ in text, so the bytes read tell which folder was
        // used.
        put("both.txt", "top");
        put("ja/both.txt", "japanese");
        put("ja/local.txt", "japanese");
        put("en/local.txt", "english");
        put("en/only.txt", "english only");
        host::setBundleDir(bundle);
    }
    void TearDown() override {
        ResetResources();
        host::setBundleDir({});
        unsetenv("LC_ALL");
        // Comes after LC_ALL is cleared, so the next question about the language is answered
        // without this test's locale.
        ResetLangConfig();
        fs::remove_all(bundle);
    }
    void put(const char* name, const std::string& text) {
        std::ofstream(bundle / name, std::ios::binary) << text;
    }
    void speak(const char* locale) {
        setenv("LC_ALL", locale, 1);
        // The language is kept once asked for, so changing the variable alone would have no
        // effect.
        ResetLangConfig();
    }
    /// The whole resource, read as the game reads one.
    static std::string read(const char* name) {
        // If the lookup left this at -1, the string below would be asked for an impossible length
        // and throw.
        int size = -1;
        const ResourceRef ref = TK_knlGetResourceID(name, &size);
        std::string bytes(static_cast<size_t>(size), '\0');
        EXPECT_EQ(TK_knlGetResource(ref, bytes.data(), size), size);
        return bytes;
    }
    fs::path bundle;
};

TEST_F(Resources, TopLevelThenLanguageFolderThenEnglish) {
    // French has no folder in this bundle and German counts as English, so both end at
    // en/local.txt by different routes.
    const struct {
        const char* locale;
        const char* name;
        const char* text;
    } cases[] = {
        {"ja_JP.UTF-8", "both.txt", "top"},          {"ja_JP.UTF-8", "local.txt", "japanese"},
        {"ja_JP.UTF-8", "only.txt", "english only"}, {"fr_FR.UTF-8", "local.txt", "english"},
        {"de_DE.UTF-8", "local.txt", "english"},
    };
    for (const auto& c : cases) {
        speak(c.locale);
        EXPECT_EQ(read(c.name), c.text) << c.locale << " " << c.name;
    }
}

TEST_F(Resources, AReferenceIsReadOnceAndNeverOverTheBuffer) {
    speak("C");
    int size = 0;
    const ResourceRef ref = TK_knlGetResourceID("both.txt", &size);
    ASSERT_EQ(size, 3);
    char buffer[8] = "#######";
    EXPECT_EQ(TK_knlGetResource(ref, buffer, 2), 2);  // only the first bytes asked for
    // The untouched third character shows that no terminator is added.
    EXPECT_EQ(std::string(buffer), "to#####");
    EXPECT_EQ(TK_knlGetResource(ref, buffer, 3), 0);  // released by the first read

    const ResourceRef again = TK_knlGetResourceID("both.txt", &size);
    EXPECT_EQ(TK_knlGetResource(again, buffer, 7), 3);  // no more than the resource has
    EXPECT_EQ(TK_knlGetResource(ResourceRef{}, buffer, 3), 0);
}

TEST_F(Resources, AMissingResourceEndsTheProgramNamingIt) {
    speak("ja_JP.UTF-8");
    int size = 0;
    // The exit happens in a child process, so the test run goes on; the text is matched against
    // its error output.
    EXPECT_EXIT(TK_knlGetResourceID("didedeve.bar", &size), ::testing::ExitedWithCode(EXIT_FAILURE),
                "resource \"didedeve.bar\" is missing");
    // Names are exact: letter case matters, and no path leaves the bundle's folders.
    EXPECT_EXIT(TK_knlGetResourceID("BOTH.TXT", &size), ::testing::ExitedWithCode(EXIT_FAILURE), "BOTH.TXT");
    // Seen from the ja folder this path leads to a real file, so the failure comes from refusing
    // the name and not from a missing file.
    EXPECT_EXIT(TK_knlGetResourceID("../en/only.txt", &size), ::testing::ExitedWithCode(EXIT_FAILURE),
                "only.txt");
}

}  // namespace
