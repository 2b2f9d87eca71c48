/*
 * Keeps one headless game running for the whole fuzzing process and moves save files in and out of
 * its Documents folder. startGame comes first, since it sets up the folder and the application the
 * other helpers work with. Loading a slot ends in a check of the game's state, and a broken rule
 * aborts the process.
 */
#include "fuzz_game.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/application.h"
#include "game/save/save_game.h"
#include "game/save/scrambler.h"
#include "game/shell/save_slots.h"
#include "game/world/game_state.h"
#include "host/files.h"
#include "host/run_loop.h"
#include "playtest/invariants.h"
#include "playtest/session.h"

namespace fuzzing {
namespace {

/// The game lives until the process ends and is never torn down: the run loop it uses is gone
/// by the time static objects are destroyed.
Application*& application() {
    static Application* app = nullptr;
    return app;
}

std::filesystem::path saveFilePath(int slot) {
    char name[16];
    Save_FileName(slot, name);
    return host::documentsDir() / name;
}

}  // namespace

void startGame() {
    if (application()) return;
    std::string folder = (std::filesystem::temp_directory_path() / "velmor-fuzz-XXXXXX").string();
    // mkdtemp writes the final name over the six X's in the string's own buffer.
    if (!mkdtemp(folder.data())) {
        std::perror("fuzz: no Documents folder");
        std::abort();
    }
    // Has to be set before the launch, so that the game starts with the new folder.
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    std::string error;
    application() = playtest::launchHeadless(true, &error).release();
    if (!application()) {
        std::fprintf(stderr, "fuzz: %s\n", error.c_str());
        std::abort();
    }
    playtest::reachMainMenu(*application());
}

void settle() {
    // Several turns let work posted by one callback run in the next; the fixed number ends the
    // wait even if callbacks keep posting.
    for (int turn = 0; turn < 3; ++turn) host::RunLoop::main().runOnce(false);
}

void writeSaveFile(int slot, std::span<const uint8_t> bytes, bool wrap) {
    std::vector<uint8_t> file(bytes.begin(), bytes.end());
    if (wrap) {
        while ((file.size() + kSaveTrailerBytes) % 4 != 0) file.push_back(0);
        // Taken after the padding, at most three zeros, and before the trailer is added: the
        // length passed on covers the stream alone.
        const int streamBytes = static_cast<int>(file.size());
        file.resize(file.size() + kSaveTrailerBytes);
        EncryptData(file, EncryptMode::Scramble, streamBytes);
    }
    std::filesystem::create_directories(host::documentsDir());
    std::ofstream out(saveFilePath(slot), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

void removeSaveFile(int slot) {
    // With an error code the call does not throw, and a missing file is no failure here.
    std::error_code ignored;
    std::filesystem::remove(saveFilePath(slot), ignored);
}

bool hasSaveFile(int slot) {
    std::error_code ignored;
    return std::filesystem::exists(saveFilePath(slot), ignored);
}

void loadSlot(int slot) {
    Save_DoLoad_CharParthOnly(slot);
    SaveSlot_nIndex = slot;
    // A load that the game turns down is a valid outcome, so the state is checked only after a
    // start.
    if (InitGame(1) == 1) requireSoundState();
}

void requireSoundState() {
    // Both checks add to one list, so all faults are printed before the abort.
    std::vector<std::string> faults;
    playtest::checkItemOwners(&faults);
    playtest::checkPools(&faults);
    if (faults.empty()) return;
    for (const std::string& fault : faults) std::fprintf(stderr, "fuzz: %s\n", fault.c_str());
    std::abort();
}

}  // namespace fuzzing
