// Replays fuzz inputs without the fuzzing engine: every file named, and every
// file of every folder named (in name order), goes once through the target.
// A crash or a hang fails the run; the corpus folders are the regression tests.
// A seed named ok-* is a sound file: the run fails when the target did not
// take it (see fuzz::accepted), and when a folder named holds none.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> files;
    bool corpus = false;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            corpus = true;
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.push_back(p);
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 1;
    }
    std::vector<std::filesystem::path> refused;
    std::size_t sound = 0;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "replay: cannot read %s\n", f.c_str());
            return 1;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", f.c_str(), bytes.size());
        (void)tamo::fuzz::takeAccepted();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        const bool took = tamo::fuzz::takeAccepted();
        if (f.filename().string().rfind("ok-", 0) == 0) {
            ++sound;
            if (!took) refused.push_back(f);
        }
    }
    for (const auto& f : refused) std::fprintf(stderr, "replay: sound seed refused: %s\n", f.c_str());
    std::printf("replay: %zu inputs, %zu sound, %zu of them refused\n", files.size(), sound, refused.size());
    if (corpus && sound == 0) {
        std::fprintf(stderr, "replay: no sound seed (ok-*) among the inputs\n");
        return 1;
    }
    return refused.empty() ? 0 : 1;
}
