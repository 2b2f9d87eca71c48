#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

// Until the packer is written it only lays out what the build expects to find.
int main(int argc, char** argv) {
    std::filesystem::path bundle, columns;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--bundle")) bundle = argv[i + 1];
        if (!std::strcmp(argv[i], "--columns")) columns = argv[i + 1];
    }
    if (bundle.empty() || columns.empty()) {
        std::fprintf(stderr, "usage: pack --bundle DIR --columns FILE\n");
        return 2;
    }
    std::filesystem::create_directories(bundle);
    std::filesystem::create_directories(columns.parent_path());
    std::ofstream(columns) << "// Columns compiled into the game.\n";
    return 0;
}
