#include "platform/zip/libzip.h"

#include <dlfcn.h>

namespace tamo::zip {

namespace {

// The library's name as its package installs it (the same one the loader
// would take it by at start).
constexpr const char* kLibZip = "libzip.so.4";

struct Loaded {
    LibZip functions;
    std::string error;
    bool ok = false;
};

Loaded load() {
    Loaded l;
    void* handle = ::dlopen(kLibZip, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        l.error = std::string("the zip library cannot be loaded: ") + (why ? why : kLibZip);
        return l;
    }
    bool complete = true;
#define TAMO_LIBZIP_FUNCTION(name)                                                    \
    l.functions.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));   \
    if (!l.functions.name) {                                                          \
        complete = false;                                                             \
        if (l.error.empty()) l.error = std::string("the zip library lacks ") + #name; \
    }
#include "platform/zip/libzipfunctions.inc"
#undef TAMO_LIBZIP_FUNCTION
    // The library stays loaded for the rest of the run.
    l.ok = complete;
    return l;
}

const Loaded& loaded() {
    static const Loaded l = load();
    return l;
}

}  // namespace

const LibZip* loadLibZip() { return loaded().ok ? &loaded().functions : nullptr; }

const std::string& libZipError() { return loaded().error; }

}  // namespace tamo::zip
