#pragma once

// What the game may know about the machine and its user: the language, a model and system name,
// a stable identifier, and the web browser.

#include <string>

namespace host {

/// Properties are ASCII of at most this many bytes.
inline constexpr size_t kDevicePropertyMax = 41;

/// The user's language from LC_ALL, LC_MESSAGES or LANG (the first that is set): "ko", "ja", "fr",
/// "zh-Hans" or "zh-Hant" for the languages the game is translated into, the bare language code
/// ("de", "en") for any other, and "en" for the C locale or none.
std::string preferredLanguage();
/// The same mapping for one locale name such as "zh_TW.UTF-8".
std::string languageOfLocale(const std::string& locale);

/// The model, such as "PC x86_64".
std::string deviceModel();
/// The system and its release, such as "Linux 6.1.0".
std::string systemVersion();

/// A random identifier made at the first call ever and kept in the Documents folder, so that it
/// survives restarts. Hexadecimal digits.
std::string deviceIdentifier();
/// Forgets the identifier read by this process, so that the next call reads the file again.
void resetDeviceIdentifier();

/// True for an http or https address with no blanks or control characters.
bool isWebAddress(const std::string& address);
/// Hands a web address to the desktop's browser (xdg-open, started directly, never through a
/// shell). False when the address is refused or the opener cannot be started.
bool openWebAddress(const std::string& address);

}  // namespace host
