// Loads the interchange library several times, finds the shared instance by
// its plain name and asks it for its version, unloading it after each round.
#include <dlfcn.h>

#include <cstdio>

#include "lxiapi.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lxiload <library>\n");
        return 2;
    }
    for (int round = 1; round <= 3; ++round) {
        void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            std::fprintf(stderr, "round %d: %s\n", round, dlerror());
            return 1;
        }
        auto* shared = static_cast<const LXI*>(dlsym(lib, "GoLXI"));
        // LXI::getVersion() const, by its Itanium name: the member takes the
        // object as its first argument.
        using GetVersion = double (*)(const LXI*);
        auto getVersion = reinterpret_cast<GetVersion>(dlsym(lib, "_ZNK3LXI10getVersionEv"));
        if (!shared || !getVersion) {
            std::fprintf(stderr, "round %d: GoLXI or LXI::getVersion not exported\n", round);
            return 1;
        }
        const double version = getVersion(shared);
        if (version != 3.3) {
            std::fprintf(stderr, "round %d: a fresh GoLXI reports %f\n", round, version);
            return 1;
        }
        if (dlclose(lib) != 0) {
            std::fprintf(stderr, "round %d: %s\n", round, dlerror());
            return 1;
        }
    }
    std::printf("loaded and unloaded 3 times\n");
    return 0;
}
