/*
 * Describes the machine from the environment and uname, keeps a random identifier in memory and on
 * disk, and starts the desktop's opener for web addresses. An identifier is looked for in the
 * process cache first, then in the file, and is made only when neither holds a valid one. An
 * address is checked before any process is started for it.
 */
#include "host/device.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "host/files.h"

namespace host {

namespace {

constexpr char kIdentifierFile[] = "device-id";

std::string cachedIdentifier;

/// Printable ASCII only, at most kDevicePropertyMax bytes.
std::string asProperty(std::string text) {
    // Other bytes are dropped, not replaced, so a multi-byte character vanishes whole.
    std::string out;
    for (char c : text) {
        if (c >= 0x20 && c < 0x7F) out.push_back(c);
        if (out.size() == kDevicePropertyMax) break;
    }
    return out;
}

// Accepts 1 to 41 hexadecimal digits in either case, which is wider than the 32 lower-case digits
// made here.
bool isIdentifier(const std::string& text) {
    if (text.empty() || text.size() > kDevicePropertyMax) return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string newIdentifier() {
    std::random_device source;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    // Each digit takes the low four bits of one draw, so 32 digits carry 128 bits.
    for (int i = 0; i < 32; ++i) id.push_back(kDigits[source() & 15u]);
    return id;
}

utsname systemName() {
    utsname name{};
    // On failure the fields are empty strings, so callers can still build their text.
    if (uname(&name) != 0) name = {};
    return name;
}

}  // namespace

std::string languageOfLocale(const std::string& locale) {
    // "ll_CC.codeset@modifier": only the language and the country matter.
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return "en";
    // "zh_TW.UTF-8" has become "zh_TW" and splits into "zh" and "TW", giving "zh-Hant"; "pt_BR"
    // gives "pt".
    const std::string language = name.substr(0, name.find('_'));
    const std::string country = name.size() > language.size() ? name.substr(language.size() + 1) : "";
    if (language == "zh") {
        if (country == "TW" || country == "HK" || country == "MO" || country == "Hant") return "zh-Hant";
        return "zh-Hans";
    }
    return language;
}

std::string preferredLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first one with a value decides, so LC_ALL=C gives
        // "en" even when LANG names French.
        if (value != nullptr && value[0] != '\0') return languageOfLocale(value);
    }
    return "en";
}

std::string deviceModel() {
    return asProperty(std::string("PC ") + systemName().machine);
}

std::string systemVersion() {
    const utsname name = systemName();
    return asProperty(std::string(name.sysname) + " " + name.release);
}

std::string deviceIdentifier() {
    if (!cachedIdentifier.empty()) return cachedIdentifier;
    const std::filesystem::path dir = documentsDir();
    const std::filesystem::path file = dir / kIdentifierFile;
    if (auto bytes = readWholeFile(file)) {
        std::string stored(bytes->begin(), bytes->end());
        while (!stored.empty() && std::isspace(static_cast<unsigned char>(stored.back()))) stored.pop_back();
        // Text that fails the check is ignored, and the file is then overwritten with a new
        // identifier.
        if (isIdentifier(stored)) return cachedIdentifier = stored;
    }
    cachedIdentifier = newIdentifier();
    if (!dir.empty()) {
        // The write is not checked: if it fails, the identifier still holds for this process.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << cachedIdentifier << '\n';
    }
    return cachedIdentifier;
}

void resetDeviceIdentifier() {
    cachedIdentifier.clear();
}

bool isWebAddress(const std::string& address) {
    std::string scheme;
    for (char c : address.substr(0, address.find(':'))) scheme.push_back(static_cast<char>(std::tolower(c)));
    if (scheme != "http" && scheme != "https") return false;
    if (address.compare(scheme.size(), 3, "://") != 0 || address.size() == scheme.size() + 3) return false;
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool openWebAddress(const std::string& address) {
    if (!isWebAddress(address)) return false;
    // Everything the child needs is made before fork: after it only exec and _exit are safe.
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // The grandchild runs the opener, so nothing is left for us to reap when it ends.
        const pid_t opener = fork();
        if (opener == 0) {
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                // The opener gets no input and its standard output is discarded; standard error is
                // left as it is.
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
            }
            execvp(argv[0], argv.data());
            // _exit skips the exit handlers and stdio buffers copied from the parent, which would
            // otherwise run or be written twice.
            _exit(127);
        }
        _exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    // The middle process ends at once, so this wait is short; a signal that interrupts it only
    // repeats it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The status tells whether the second fork worked, not what the opener did afterwards.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace host
