#pragma once
// The zip library, bound when an archive is first opened rather than when
// the program starts: it brings a large crypto library along whose start-up
// relocations every start paid, while most sessions open no archive. The
// functions keep the library's own names, so a call reads as it does in the
// library's manual: lz().zip_open(...).
#include <zip.h>

#include <string>

namespace tamo::zip {

struct LibZip {
// A member's name cannot stand in parentheses.
#define TAMO_LIBZIP_FUNCTION(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
#include "platform/zip/libzipfunctions.inc"
#undef TAMO_LIBZIP_FUNCTION
};

// The library, loaded on the first call; null when it cannot be loaded or
// lacks a function (libZipError() names the cause). Safe from any thread.
const LibZip* loadLibZip();
const std::string& libZipError();

// The loaded library: only after loadLibZip() answered it (an archive that
// is open proves it).
inline const LibZip& lz() { return *loadLibZip(); }

// The arguments a source command passes in `data`, checked for their size
// as the library's own macro does.
template <typename T>
T* sourceArgs(void* data, zip_uint64_t len, zip_error_t* error) {
    if (len < sizeof(T)) {
        lz().zip_error_set(error, ZIP_ER_INVAL, 0);
        return nullptr;
    }
    return static_cast<T*>(data);
}

}  // namespace tamo::zip
