// Loading an outside library by its full path and resolving its symbols.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/plugin/plugin.h"

namespace {

std::string pluginTestLibrary() { return (std::filesystem::path(TAMO_BINARY_DIR) / "plugins" / "fakedbd.so").string(); }

// Whether the process still has the library mapped: a handle that was
// replaced without being given back keeps it there.
bool stillMapped(const std::string& path) {
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

}  // namespace

TEST(PluginLibrary, LoadsByFullPathAndResolvesByName) {
    tamo::plugin::Library lib;
    ASSERT_TRUE(lib.load(pluginTestLibrary())) << lib.error();
    EXPECT_TRUE(lib.loaded());
    EXPECT_EQ(lib.path(), pluginTestLibrary());
    EXPECT_NE(lib.symbol("DBDTLogin"), nullptr);
    EXPECT_EQ(lib.symbol("NoSuchEntry"), nullptr);
    lib.unload();
    EXPECT_FALSE(lib.loaded());
    EXPECT_EQ(lib.path(), "");
    EXPECT_EQ(lib.symbol("DBDTLogin"), nullptr);
}

// A load after another, failed or not: the handle tells only of the last.
TEST(PluginLibrary, EachLoadAnswersForItselfOnly) {
    tamo::plugin::Library lib;
    ASSERT_TRUE(lib.load(pluginTestLibrary())) << lib.error();
    EXPECT_FALSE(lib.load("/nonexistent/fakedbd.so"));
    EXPECT_FALSE(lib.loaded());
    EXPECT_EQ(lib.path(), "") << "the path of a library no longer loaded";
    EXPECT_FALSE(lib.error().empty());
    ASSERT_TRUE(lib.load(pluginTestLibrary()));
    EXPECT_EQ(lib.error(), "") << "the error of the load before";
    EXPECT_EQ(lib.path(), pluginTestLibrary());
}

TEST(PluginLibrary, RefusesWhatIsNotAnAbsolutePathOrNotThere) {
    for (const std::string& path : {std::string(), std::string("fakedbd.so"), std::string("plugins/fakedbd.so"),
                                    std::string("/nonexistent/fakedbd.so")}) {
        tamo::plugin::Library lib;
        EXPECT_FALSE(lib.load(path)) << path;
        EXPECT_FALSE(lib.loaded()) << path;
        EXPECT_FALSE(lib.error().empty()) << path;
    }
    // A bare name the loader's own search would find is refused all the
    // same: which file it takes must not depend on the environment.
    tamo::plugin::Library lib;
    EXPECT_FALSE(lib.load("libm.so.6"));
    EXPECT_FALSE(lib.loaded());
    EXPECT_EQ(lib.error(), "not an absolute path: libm.so.6");
}

TEST(PluginLibrary, AMovedLibraryStaysLoaded) {
    tamo::plugin::Library first;
    ASSERT_TRUE(first.load(pluginTestLibrary()));
    tamo::plugin::Library second(std::move(first));
    EXPECT_FALSE(first.loaded());  // NOLINT(bugprone-use-after-move): a moved-from library holds nothing
    EXPECT_NE(second.symbol("DBDTSync"), nullptr);
}

TEST(PluginLibrary, AMoveAssignedLibraryTakesTheOthersPlace) {
    tamo::plugin::Library first, second;
    ASSERT_TRUE(first.load(pluginTestLibrary()));
    EXPECT_FALSE(second.load("/nonexistent/fakedbd.so"));
    second = std::move(first);
    EXPECT_TRUE(second.loaded());
    EXPECT_EQ(second.path(), pluginTestLibrary());
    EXPECT_EQ(second.error(), "");
    EXPECT_NE(second.symbol("DBDTSync"), nullptr);
    EXPECT_FALSE(first.loaded());  // NOLINT(bugprone-use-after-move): a moved-from library holds nothing
    EXPECT_EQ(first.symbol("DBDTSync"), nullptr);
    auto& self = second;
    second = std::move(self);
    EXPECT_TRUE(second.loaded()) << "moved onto itself";
}

// A library replaced by another load or by a move gives its handle back: once
// the last holder lets go, it is no longer mapped.
TEST(PluginLibrary, AReplacedLibraryIsGivenBack) {
    const std::string path = pluginTestLibrary();
    ASSERT_FALSE(stillMapped(path));
    struct Case {
        const char* what;
        void (*replace)(tamo::plugin::Library& lib, const std::string& path);
    } cases[] = {
        {"loaded again", [](tamo::plugin::Library& lib, const std::string& p) { ASSERT_TRUE(lib.load(p)); }},
        {"a refused load",
         [](tamo::plugin::Library& lib, const std::string&) { EXPECT_FALSE(lib.load("fakedbd.so")); }},
        {"moved onto",
         [](tamo::plugin::Library& lib, const std::string& p) {
             tamo::plugin::Library other;
             ASSERT_TRUE(other.load(p));
             lib = std::move(other);
         }},
    };
    for (const auto& c : cases) {
        {
            tamo::plugin::Library lib;
            ASSERT_TRUE(lib.load(path)) << lib.error();
            c.replace(lib, path);
        }
        EXPECT_FALSE(stillMapped(path)) << c.what;
    }
}
