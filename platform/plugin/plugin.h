#pragma once
// Outside libraries bound while the program runs: a shared library loaded by
// its full path (never through the loader's search path) and its exported
// symbols resolved by name.
#include <string>

namespace tamo::plugin {

class Library {
public:
    Library() = default;
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;

    // Loads the library at `path`, which must be absolute; a relative name is
    // refused so that nothing is picked up from the search path or the
    // current folder. An already loaded library is unloaded first. FALSE,
    // with the reason in error(), when it cannot be loaded.
    [[nodiscard]] bool load(const std::string& path);
    bool loaded() const { return handle_ != nullptr; }
    // The address of an exported symbol, null when it is missing.
    void* symbol(const std::string& name) const;
    template <typename Fn>
    Fn function(const std::string& name) const {
        return reinterpret_cast<Fn>(symbol(name));
    }
    void unload();
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

private:
    void* handle_ = nullptr;
    std::string path_;
    std::string error_;
};

}  // namespace tamo::plugin
