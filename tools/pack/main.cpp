/*
 * Reads the command line and runs one of four jobs: map pictures, contact sheets, a report, or the
 * full bundle build. The first two return early. The report and the build share one path: read the
 * content, build the bundle while a second thread draws the pictures, merge the two, then run the
 * checks over the result. Faults gather in one list, and nothing is written to the bundle folder
 * or the columns file unless that list is empty.
 */
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <thread>

#include "archive_images.h"
#include "bundle.h"
#include "checks.h"
#include "content.h"
#include "effects.h"
#include "figures.h"
#include "looks.h"
#include "map_graph.h"
#include "map_pictures.h"
#include "maps.h"
#include "movies.h"
#include "pictures.h"
#include "tiles.h"
#include "tunes.h"

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: pack --bundle DIR --columns FILE [--content DIR] | pack --report [--unobtainable] "
                 "[--content DIR]\n"
                 "       pack --sheets DIR [--content DIR]   contact sheets of the drawn figures and tiles\n"
                 "       pack --maps DIR [--content DIR]     a picture of every authored map\n");
    // Sets a bad command line apart from 1, which stands for faults in the content or an
    // exception.
    return 2;
}

int run(int argc, char** argv) {
    std::filesystem::path bundleDir, columns, sheets, mapPictures,
        content = std::filesystem::path(VELMOR_SOURCE_DIR) / "content";
    bool reportOnly = false, listUnobtainable = false;
    for (int i = 1; i < argc; ++i) {
        // A flag that needs a value but comes last matches no branch and ends in usage(): "pack
        // --bundle" returns 2. The value itself is not looked at, so "--bundle --report" takes
        // "--report" as the folder.
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--report"))
            reportOnly = true;
        else if (!std::strcmp(argv[i], "--unobtainable"))
            listUnobtainable = true;
        else if (!std::strcmp(argv[i], "--bundle") && hasValue)
            bundleDir = argv[++i];
        else if (!std::strcmp(argv[i], "--columns") && hasValue)
            columns = argv[++i];
        else if (!std::strcmp(argv[i], "--sheets") && hasValue)
            sheets = argv[++i];
        else if (!std::strcmp(argv[i], "--maps") && hasValue)
            mapPictures = argv[++i];
        else if (!std::strcmp(argv[i], "--content") && hasValue)
            content = argv[++i];
        else
            return usage();
    }
    pack::setRenderCacheFolder(VELMOR_PACK_CACHE);
    // Tested first, so --maps wins when --sheets or --bundle is given too.
    if (!mapPictures.empty()) return pack::writeMapPictures(content, mapPictures);
    if (!sheets.empty()) {
        pack::Problems found;
        const pack::Content tables = pack::readContent(content, found);
        const pack::World world = pack::readWorld(tables, found);
        // A set that yields no tiles is skipped and the others are still drawn; set 0 goes to
        // tile0.png.
        for (int set = 0; set < kTileSetFiles; ++set)
            if (const auto tiles = pack::renderTileSet(content, set, world, found)) {
                const Bytes sheet = pack::figureSheet(*tiles, pack::kTilesPerTerrain);
                pack::writeIfChanged(sheets / ("tile" + std::to_string(set) + ".png"),
                                     {reinterpret_cast<const char*>(sheet.data()), sheet.size()});
            }
        for (const pack::Problem& problem : found.list)
            std::fprintf(stderr, "%s:%d: %s\n", problem.file.c_str(), problem.line, problem.reason.c_str());
        const int looks = pack::writeLookSheets(tables, sheets);
        const int effects = pack::writeEffectSheets(content, sheets);
        const int archive = pack::writeArchiveSheets(content, sheets);
        // The other writers have already run by here, so a failure in one does not keep the rest
        // from being written. The bitwise or keeps any nonzero result: 0 | 1 | 0 | 0 gives 1.
        return pack::writeSheets(content, sheets) | looks | effects | archive;
    }
    if (listUnobtainable && !reportOnly) return usage();
    if (!reportOnly && (bundleDir.empty() || columns.empty())) return usage();

    pack::Problems problems;
    const pack::Content source = pack::readContent(content, problems);
    // Pictures take the longest; they are drawn while the rest is built.
    pack::Bundle pictures;
    // The drawing thread has its own bundle and problem list, so neither thread adds to a list the
    // other is using.
    pack::Problems pictureProblems;
    std::thread drawing([&] { pack::buildPictures(content, pictures, pictureProblems); });
    pack::Bundle bundle = pack::buildBundle(source, problems);
    // Neither pictures nor pictureProblems may be touched before this join.
    drawing.join();
    pack::merge(bundle, std::move(pictures));
    // Added after the other faults, so the printed order does not depend on which thread finishes
    // first.
    problems.list.insert(problems.list.end(), pictureProblems.list.begin(), pictureProblems.list.end());
    // Needs the merged bundle, or the pictures would be missing from what it checks.
    pack::checkBundle(source, bundle, problems);
    pack::Problems worldRead;  // faults of the map sources were reported where the maps were built
    const pack::World world = pack::readWorld(source, worldRead);
    pack::checkRequiredMaps(source, world, problems);
    pack::checkHeightFences(world, problems);
    pack::checkHouseFronts(world, problems);
    pack::checkMapGraph(source, world, problems);
    pack::checkWorldStory(source, world, problems);
    pack::checkNpcFiguresApart(source, world, problems);
    pack::checkCodeTexts(source, problems);
    for (const pack::Problem& problem : problems.list)
        std::fprintf(stderr, "%s:%d: %s\n", problem.file.c_str(), problem.line, problem.reason.c_str());
    // Stops a report as well as a build.
    if (!problems.empty()) return 1;
    if (reportOnly) {
        std::fputs(pack::report(source, bundle).c_str(), stdout);
        if (listUnobtainable) std::fputs(pack::unobtainableReport(source).c_str(), stdout);
        return 0;
    }
    pack::writeChanged(bundle, bundleDir);
    pack::writeIfChanged(columns, pack::compiledColumnsSource(source));
    pack::buildMovies(content, bundleDir, problems);
    // The list was empty at the check above, so this prints only what was added since, and no
    // fault appears twice.
    for (const pack::Problem& problem : problems.list)
        std::fprintf(stderr, "%s:%d: %s\n", problem.file.c_str(), problem.line, problem.reason.c_str());
    return problems.empty() ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    // A file that cannot be read or written stops the build with its name rather than an abort.
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pack: %s\n", error.what());
        return 1;
    }
}
