#include "game/shell/version.h"

#include <charconv>

Pool<int, 3> g_nApplicationVersion{};

void SplitApplicationVersion(std::string_view text, Pool<int, 3>& version) {
    // The title page has room for 31 bytes of version text; what follows is not read.
    text = text.substr(0, 31);
    for (int part = 0; part < version.size(); ++part) {
        version[part] = 0;
        const size_t stop = text.find('.');
        const std::string_view piece = text.substr(0, stop);
        int value = 0;
        if (std::from_chars(piece.data(), piece.data() + piece.size(), value).ec == std::errc())
            version[part] = value;
        text = stop == std::string_view::npos ? std::string_view() : text.substr(stop + 1);
    }
}

void GerApplicationVersion(Pool<int, 3>& version) {
    SplitApplicationVersion(kApplicationVersion, version);
}
