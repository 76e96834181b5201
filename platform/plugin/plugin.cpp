/*
 * Wraps dlopen, dlsym and dlclose in an object that owns at most one handle. Loading, move
 * assignment and destruction all give the held handle back through unload, and a move leaves the
 * source with a null handle, so no handle is closed twice.
 */
#include "platform/plugin/plugin.h"

#include <dlfcn.h>

#include <utility>

namespace tamo::plugin {

Library::~Library() { unload(); }

Library::Library(Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)), error_(std::move(other.error_)) {}

Library& Library::operator=(Library&& other) noexcept {
    // Without this check a self-move would unload the very library it is to keep.
    if (this != &other) {
        unload();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool Library::load(const std::string& path) {
    unload();
    error_.clear();
    if (path.empty() || path.front() != '/') {
        error_ = "not an absolute path: " + path;
        return false;
    }
    // RTLD_LOCAL keeps the library's symbols to itself, so two libraries
    // exporting the same names do not see each other's.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // dlerror may return null, from which no string can be built.
        const char* why = dlerror();
        error_ = why ? why : "cannot load " + path;
        return false;
    }
    path_ = path;
    return true;
}

void* Library::symbol(const std::string& name) const {
    // With glibc a null handle equals RTLD_DEFAULT, so dlsym would search the whole process
    // instead of finding nothing.
    if (!handle_) return nullptr;
    return dlsym(handle_, name.c_str());
}

// Leaves error_ alone, so load clears it separately.
void Library::unload() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
    path_.clear();
}

}  // namespace tamo::plugin
