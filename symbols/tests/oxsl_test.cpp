// The symbol library object on a fixture library: loading, locked libraries,
// the redirected tree table, lookups and the tag layer.
#include "symbols/oxsl.h"

#include <set>

#include "app/values/oyinifile.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "symbols/tests/libfixture.h"
#include "testsupport/faultloop.h"

namespace tamo::symbols::testing {
namespace {

namespace stdfs = std::filesystem;

class Library : public LibraryTest {};

TEST_F(Library, LoadsTheTreesLocksLibrariesAndAddsTheElevationTag) {
    auto lib = load();
    // Stops here if a list is missing, as the lines below reach through these pointers without a
    // check.
    ASSERT_TRUE(lib->_XOOBS && lib->_XOLAYERS && lib->_XOTYPES && lib->_XOAPPS && lib->_XOATTS &&
                lib->_XOSYSTEMLAYERS && lib->_XOSYMS);
    // 001 and 002 always, 003 by OXSL_LOCKLIB1; the empty LOCKLIB2 ends the list.
    struct {
        const char* oz;
        bool locked;
    } cases[] = {{"001", true},   {"002", true},  {"0020101", true}, {"003", true},
                 {"00301", true}, {"004", false}, {"0040101", false}};
    // The lock reaches down from a library to its groups: 002 is locked, and so is 0020101. The
    // flag on the entry and the check by number have to agree.
    for (const auto& c : cases) {
        auto item = lib->_XOOBS->SEEKOB(c.oz);
        ASSERT_TRUE(item) << c.oz;
        EXPECT_EQ(item->_XLREADONLY, c.locked) << c.oz;
        EXPECT_EQ(lib->_XOOBS->CHECKPROTECTED(c.oz), c.locked) << c.oz;
    }
    EXPECT_TRUE(lib->_XOLAYERS->SEEKOB("001001")->_XLREADONLY);
    EXPECT_TRUE(lib->_XOTYPES->_XLMACROASDATA);

    // Within the tag list the number is 088; the table holds it as 005088, with the tree's prefix
    // in front.
    auto tag = lib->_XOATTS->SEEKOB("088");
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->_XCDESCR, "Elevation Label");
    EXPECT_EQ(tag->_XCSHORTCUT, "VLT_ELEVATION");
    // Written to the table: the next load finds it there.
    dbf::Table t;
    ASSERT_TRUE(t.open(settings_.master + "/OXSLGR.DBF"));
    // Walks the whole table instead of seeking, because a seek would not show a second row with
    // the same number.
    int found = 0;
    for (t.goTop(); !t.eof(); t.skip())
        if (t.getString("OZ", true) == "005088") ++found;
    EXPECT_EQ(found, 1);
    t.close();
    // The second load finds the tag in the table and must not add it again, so the count stays at
    // two.
    auto again = load();
    EXPECT_EQ(again->_XOATTS->IHOWMANY(), 2);

    // The default "missing" tells a key that is there but empty from one that is not there:
    // loading has written the empty key into the start-up file.
    EXPECT_EQ(profile::getString(startupFile(), "MVLT Settings", "SYMBOLMANAGER_REDIRPATH", "missing"), "");
    EXPECT_DOUBLE_EQ(lib->_XF3DFACTOR, 1.0);
    EXPECT_TRUE(lib->_XLFORCESUBTYPE);
    EXPECT_EQ(lib->GETSUBTYPE("00201010001"), "001002");
    EXPECT_EQ(lib->GETSUBTYPE("00201010002"), "");
}

TEST_F(Library, MissingDefinitionOrTableGivesStatusMinusOne) {
    // The library is built anew in each round, which brings back the file removed in the round
    // before, so exactly one is missing at a time.
    for (const char* name : {"OXSL.INI", "OXSLGR.DBF", "OXSL.DBF"}) {
        SCOPED_TRACE(name);
        buildLibrary(settings_.master);
        stdfs::remove(settings_.master + "/" + name);
        // The table layer offers to try again; the answer is no.
        if (std::string(name) == "OXSL.DBF")
            for (int i = 0; i < 2; ++i) gui::test::queueAnswer(gui::IDNO);
        OXSL lib;
        EXPECT_EQ(lib._XSIRC, -1);
    }
}

// The redirect key written back into the start-up file on a failing disk:
// the file keeps its old bytes or takes the key whole, nothing is left beside
// it, and the library loads all the same (the key is shown in the file for
// convenience only), without a box.
TEST_F(Library, RedirectWriteBackOnAFailingDiskKeepsTheStartupFileWhole) {
    (void)load();
    // Has no redirect key, so every load that starts from this text has to write one.
    const std::string old = "[LOCALIZATION]\r\nMVLTVER=DE\r\n[CAD]\r\nQT=1\r\n";
    testsupport::writeAll(startupFile(), old);
    // The names in the folder, compared before and after each failure, give away a temporary file
    // left beside the start-up file.
    const auto names = [&] {
        std::set<std::string> out;
        for (const auto& e : stdfs::directory_iterator(folder_.path())) out.insert(e.path().filename().string());
        return out;
    };
    const auto before = names();
    (void)load();
    // The result of an undisturbed write-back is the only new content accepted later; anything
    // that is neither this nor the old text is a torn file.
    const std::string fresh = testsupport::readAll(startupFile());
    ASSERT_NE(fresh.find("SYMBOLMANAGER_REDIRPATH="), std::string::npos);
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        long failed = 0;
        // Fails the first call, then the second, and so on. The loop ends at the first n beyond
        // the calls the load makes, when the run goes through without a fault.
        for (long n = 1;; ++n) {
            // Put back for each round, since a key already written would leave the next load
            // nothing to write.
            testsupport::writeAll(startupFile(), old);
            // Starts as true so that the check below also fails if the library was never built.
            bool redirected = true;
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                arm();
                OXSL lib;
                redirected = lib._XLGROUPDATAREDIRECTED;
                return lib._XSIRC == 0;
            });
            if (!run.faulted) break;
            ++failed;
            EXPECT_TRUE(run.ok) << "call " << n << ": " << run.said;
            EXPECT_EQ(run.said, "") << "call " << n;
            EXPECT_FALSE(redirected);
            const std::string now = testsupport::readAll(startupFile());
            EXPECT_TRUE(now == old || now == fresh) << "call " << n << ": " << now;
            EXPECT_EQ(names(), before) << "call " << n;
        }
        // Without one failed call the loop would have ended at once and proved nothing.
        EXPECT_GE(failed, 1) << error;
    }
}

TEST_F(Library, RedirectedTreeTableFollowsTheMasterByPresence) {
    const std::string redirect = folder_.file("REDIR/SUB");
    EXPECT_TRUE(profile::writeString(startupFile(), "MVLT Settings", "SYMBOLMANAGER_REDIRPATH", redirect));
    // An index left over from other data waits in the folder; the load must still find all ten
    // groups.
    testsupport::writeAll(redirect + "/OXSLGRIX1.NTX", "stale");
    {
        // The block ends the first library before the master table is rebuilt, so the second load
        // starts from the files alone.
        auto lib = load();
        EXPECT_TRUE(lib->_XLGROUPDATAREDIRECTED);
        EXPECT_EQ(lib->CGROUPDB(), redirect + "/OXSLGR.DBF");
        EXPECT_TRUE(stdfs::exists(redirect + "/OXSLGR.DBT"));
        EXPECT_EQ(lib->_XOOBS->IHOWMANY(), 10);
    }
    // The master gains a group, loses one and renames a third.
    auto rows = fixtureRows("oxslgr.tsv");
    // Three changes in the master: 0020102 is left out, 00201 gets another name and 0040102 is
    // new.
    std::vector<std::vector<std::string>> changed;
    for (auto r : rows) {
        if (r[0] == "0010020102") continue;
        if (r[0] == "00100201") r[1] = "Umbenannt";
        changed.push_back(r);
    }
    changed.push_back({"0010040102", "Neue Gruppe", "", "", ""});
    buildTrees(settings_.master + "/OXSLGR.DBF", changed);
    auto lib = load();
    // Rows are matched by number alone. New ones are taken over and lost ones dropped, but a row
    // present in both keeps its redirected text, so 00201 is still Beleuchtung and not Umbenannt.
    EXPECT_TRUE(lib->_XOOBS->SEEKOB("0040102"));
    EXPECT_FALSE(lib->_XOOBS->SEEKOB("0020102"));
    EXPECT_EQ(lib->_XOOBS->SEEKOB("00201")->_XCDESCR, "Beleuchtung");
    EXPECT_EQ(lib->_XOATTS->IHOWMANY(), 2);  // tag 088 went into the redirected table
}

TEST_F(Library, GroupAndLibraryLookupsKeepOneEntryCaches) {
    auto lib = load();
    // The group is the first seven digits of the symbol number, here 0020101, so 00201010002 is
    // answered with the same object from the cache.
    auto a = lib->GETSYMGROUPFROMSYMOZ("00201010001");
    ASSERT_TRUE(a);
    EXPECT_EQ(lib->GETSYMGROUPFROMSYMOZ("00201010002"), a);
    // With true as second argument the cached object is not handed out; the answer is a different
    // one.
    EXPECT_NE(lib->GETSYMGROUPFROMSYMOZ("00201010002", true), a);
    EXPECT_EQ(lib->GETSYMGROUPFROMSYMOZ("99901010001"), nullptr);
    // A lookup that finds nothing leaves the cached group in place, and so does asking for the
    // description of a symbol in another group below.
    EXPECT_EQ(lib->_XCCACHEGROUPOZ, "0020101");
    EXPECT_EQ(lib->GETSYMGROUPDESCRFROMSYMOZ("00201020001"), "Ohne Tag");
    EXPECT_EQ(lib->_XCCACHEGROUPOZ, "0020101");

    auto rec = lib->GETSYMLIBFROMSYMOZ("00301010001", true);
    ASSERT_TRUE(rec);
    // The cache holds a single library record. 003 is read, then found; 001 pushes it out, and the
    // flag goes back to false.
    EXPECT_FALSE(lib->_XLLIBCACHEHIT);
    EXPECT_EQ(lib->GETSYMLIBFROMSYMOZ("00301010001", true), rec);
    EXPECT_TRUE(lib->_XLLIBCACHEHIT);
    EXPECT_NE(lib->GETSYMLIBFROMSYMOZ("00101010001", true), rec);
    EXPECT_FALSE(lib->_XLLIBCACHEHIT);
}

TEST_F(Library, TagLayerColourAndNameFromTheGroupsFirstLayer) {
    auto lib = load();
    auto group = lib->GETSYMGROUPFROMSYMOZ("00201010001");
    // Gives a tag a layer with the wanted name and colour and asks for the finished name, which is
    // the colour in three digits followed by the layer.
    auto layer = [&](const std::string& descr, const std::string& colour) {
        auto tag = std::make_shared<OYOB>(lib->_XOATTS->_XOOSYSTEM, "005001");
        setTagLayer(*tag, std::make_shared<OYOB>(lib->_XOLAYERS->_XOOSYSTEM, "002001009", descr, colour));
        return lib->GETLAYER(*tag, group->_XALAYERS);
    };
    // ($X0) stands for the name of the group's first layer, and -SYM in it is exchanged for -TXT,
    // giving E-LICHT-TXT. Colour 0 becomes 007, as does the unreadable "abc" below.
    EXPECT_EQ(layer("($X0);-SYM;-TXT", "0"), "007E-LICHT-TXT");
    EXPECT_EQ(layer("($X0);;-SYM;;-TXT", "12"), "012E-LICHT-TXT");
    // Without the two parts behind it the placeholder is not replaced and stays in the name.
    EXPECT_EQ(layer("($X0)", "3"), "003($X0)");
    EXPECT_EQ(layer(" E-TEXT ", "abc"), "007E-TEXT");
    EXPECT_EQ(layer("E-TEXT", "255"), "255E-TEXT");
}

TEST_F(Library, LibraryFoldersAndCellFilesArePrepared) {
    auto lib = load();
    // Library 002 already has a cell file of its own; the seed must fill the gaps and leave this
    // one as it is.
    testsupport::writeAll(settings_.symbols + "/002/vltCells.cel", "own");
    testsupport::writeAll(folder_.file("SEED/mvltCellsSeed.cel"), "seed");
    settings_.seed = folder_.file("SEED");
    // Comes before the cell files, which are copied into the library folders made here.
    EXPECT_TRUE(lib->CHECKLIBPATHS());
    for (const char* l : {"001", "002", "003", "004"}) EXPECT_TRUE(stdfs::is_directory(settings_.symbols + "/" + l));
    EXPECT_TRUE(lib->CHECKCELLFILES());
    EXPECT_EQ(testsupport::readAll(settings_.symbols + "/002/vltCells.cel"), "own");
    EXPECT_EQ(testsupport::readAll(settings_.symbols + "/004/vltCells.cel"), "seed");
}

TEST_F(Library, IfcCatalogueTypesByPosition) {
    EXPECT_EQ(OXIFCCLASSES().GETDGCATALOGTYPEBYINDEX(1), "Electrical");
    testsupport::writeAll(settings_.master + "/OXIFC.INI",
                          "[CLASSES]\r\nHowMany=2\r\nCLASS1=IfcLamp\r\nCLASS1_DGCatalogType=Lighting\r\n"
                          "CLASS2=IfcOutlet\r\nCLASS2_DGCatalogType=Outlet\r\n");
    // A new list is created once the file is written; the one above had been asked without these
    // classes.
    OXIFCCLASSES list;
    // Positions count from 1 as in the file. 0, -1 and 3, one past the end, fall back to
    // Electrical.
    struct {
        int position;
        const char* type;
    } cases[] = {{0, "Electrical"}, {1, "Lighting"}, {2, "Outlet"}, {3, "Electrical"}, {-1, "Electrical"}};
    for (const auto& c : cases) EXPECT_EQ(list.GETDGCATALOGTYPEBYINDEX(c.position), c.type) << c.position;
}

TEST_F(Library, ManagedWorkspaceLoadsOnlyItsLibrary) {
    // Set before the load, because it decides which library's groups are read into the tree.
    settings_.managedLibrary = "004";
    auto lib = load();
    EXPECT_TRUE(lib->_XOOBS->SEEKOB("0040101"));
    EXPECT_FALSE(lib->_XOOBS->SEEKOB("0020101"));
}

TEST_F(Library, LibraryListViewsGetTheirColumns) {
    auto lib = load();
    // Two windows from the same template, as both lists go by the name LVITEMS and one window has
    // a single list of that name.
    gui::Dialog a(nullptr, "GUITESTWIN"), b(nullptr, "GUITESTWIN");
    auto& layers = a.get<gui::ListView>("LVITEMS");
    auto& tags = b.get<gui::ListView>("LVITEMS");
    lib->SETUPLIBLVS(layers, tags);
    ASSERT_EQ(layers.columnCount(), 3);
    EXPECT_EQ(layers.column(2).caption, "Layer-Name");
    EXPECT_EQ(layers.column(3).name, "LAYER_COLOR");
    EXPECT_EQ(layers.column(3).alignment, 1);
    EXPECT_EQ(layers.column(1).width, 18 * 6);
    ASSERT_EQ(tags.columnCount(), 3);
    EXPECT_EQ(tags.column(3).name, "ATT_LAYER");
    EXPECT_EQ(tags.column(2).caption, "Attribut-Name");
}

}  // namespace
}  // namespace tamo::symbols::testing
