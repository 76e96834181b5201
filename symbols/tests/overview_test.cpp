// The library overview file: its text against a golden file, and a failed
// write that must not pass for a success.
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"
#include "symbols/oxsldoc.h"
#include "symbols/tests/libfixture.h"

namespace tamo::symbols::testing {
namespace {

class Overview : public LibraryTest {};

std::string readAll(const std::string& path) { return fs::readFile(path).value_or("<missing>"); }

TEST_F(Overview, MatchesTheGoldenFile) {
    auto lib = load();
    std::string text = libraryOverviewText(*lib);
    // The symbol folder is the test's own; the golden file names it <SYMLIBS>.
    for (std::size_t at; (at = text.find(settings_.symbols)) != std::string::npos;)
        text.replace(at, settings_.symbols.size(), "<SYMLIBS>");
    EXPECT_EQ(text, readAll(std::string(TAMO_SOURCE_DIR) + "/symbols/tests/fixtures/overview/DOCLIB.DAT"));
}

TEST_F(Overview, NoLibraryWritesNothingAndAnswersFalse) {
    objects::installDocManager(nullptr);
    const std::string path = libraryOverviewPath();
    EXPECT_EQ(path, folder_.file("doclib/DOCLIB.DAT"));
    EXPECT_FALSE(OXSLDOC());
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tamo::symbols::testing
