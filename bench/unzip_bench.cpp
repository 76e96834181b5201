// Extracting a packed folder tree of 5,000 files into its mirror folders.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/oxzip.h"

using namespace tamo::common;

namespace {

namespace stdfs = std::filesystem;

// 5,000 small files in 100 folders of 50, packed with their folder names.
struct PackedTree {
    // Holds the source tree, the archive and later the target folder, so that removing this one
    // folder takes everything away.
    stdfs::path dir;
    std::string archive;
    std::string source;

    explicit PackedTree(int files) {
        dir = stdfs::temp_directory_path() / ("unzip-bench-" + std::to_string(::getpid()));
        // Files left under the same process id by an earlier run would otherwise be packed as
        // well.
        stdfs::remove_all(dir);
        const stdfs::path src = dir / "P" / "DATA";
        for (int i = 0; i < files; ++i) {
            // Integer division fills the folders in turn: files 0 to 49 go to F0, 50 to 99 to F1,
            // and file 4999 to F99.
            const stdfs::path folder = src / ("F" + std::to_string(i / 50));
            stdfs::create_directories(folder);
            std::ofstream(folder / ("E" + std::to_string(i) + ".DBF")) << "record " << i << '\n';
        }
        source = src.string();
        archive = (dir / "tree.zip").string();
        ZEBZIPOWNER owner;
        OXZIP(&owner, archive, {source}, true, true);
    }
    ~PackedTree() { stdfs::remove_all(dir); }
};

}  // namespace

static void BM_UnzipDir(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    PackedTree tree(files);
    ZEBZIPOWNER owner;
    const stdfs::path target = tree.dir / "target";
    for (auto _ : state) {
        // Emptying the target is kept out of the time; constructing the reader below is part of
        // it.
        state.PauseTiming();
        stdfs::remove_all(target);
        stdfs::create_directories(target);
        state.ResumeTiming();
        OYZIP reader(&owner, tree.archive);
        benchmark::DoNotOptimize(reader.UNZIPDIR(tree.source, target.string()));
    }
    // Makes the report give files per second, not archives per second.
    state.SetItemsProcessed(state.iterations() * files);
}
BENCHMARK(BM_UnzipDir)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
