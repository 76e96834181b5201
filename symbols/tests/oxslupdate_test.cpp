// Importing a library update set: numbers, symbol records, files, groups,
// backups and the set file; and the sets that must be refused untouched.
#include "symbols/oxslupdate.h"
#include "app/text/translator.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "symbols/docmanlibrary.h"
#include "symbols/symupdatedialog.h"
#include "symbols/tests/libfixture.h"
#include "testsupport/faultloop.h"

namespace tamo::symbols::testing {
namespace {

namespace stdfs = std::filesystem;

class UpdateSet : public LibraryTest {
public:
    void SetUp() override {
        LibraryTest::SetUp();
        set_ = folder_.file("SET");
        stdfs::create_directories(set_);
        buildTrees(set_ + "/OXSLGR.DBF", {{"001005", "Importiert", "", "", "[LAYER]\n001\n001001\n[ENDLAYER]\n"},
                                          {"00100501", "Gruppe", "", "", ""},
                                          {"0010050101", "Untergruppe", "", "", ""},
                                          {"001006", "Andere", "", "", ""}});
        symbolsOf(set_, {{"00501010001", "S1", "SY;00501010002"},
                         {"00501010002", "S2", "sy;00401010001"},
                         {"00601010001", "S3", ""}});
        for (const char* f : {"S1.DWG", "S1_40.BMP", "S2.SLD", "S3.DWG", "vltCells.cel"})
            testsupport::writeAll(stdfs::path(set_) / f, f);
        upd_ = set_ + "/LIB.UPD";
        ini("Descr", "Neue Leuchten");
        ini("InLIB", "005");
        ini("OutLib", "012");
        ini("Done", "0");
    }

    void symbolsOf(const std::string& dir, const std::vector<std::vector<std::string>>& rows) {
        app::OXDBSERVER t;
        ASSERT_TRUE(t.create(dir + "/OXSL.DBF", OXSLSYMS::newTableStructure()));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r[0]));
            EXPECT_TRUE(t.putString("DWG", r[1]));
            EXPECT_TRUE(t.putString("VIS", r[2]));
            EXPECT_TRUE(t.putString("DESCR", "Symbol " + r[1]));
            ASSERT_TRUE(t.commit());
        }
        t.close();
    }
    void ini(const std::string& key, const std::string& value) {
        EXPECT_TRUE(profile::writeString(upd_, "LIB", key, value));
    }

    bool import() {
        OXSLUPDATE update(nullptr);
        update.SETFILE(upd_);
        return update.IMPORTLIB(*update._XASETS.at(0), set_);
    }

    // OZ and VIS of every record of the library's symbol table.
    std::vector<std::string> library() {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(table()));
        for (t.goTop(); !t.eof(); t.skip(1)) out.push_back(t.getString("OZ", true) + "|" + t.getString("VIS", true));
        return out;
    }
    std::vector<std::string> groups() {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(settings_.master + "/OXSLGR.DBF"));
        for (t.goTop(); !t.eof(); t.skip(1)) out.push_back(t.getString("OZ", true));
        std::sort(out.begin(), out.end());
        return out;
    }
    bool backup(int n) const {
        for (const char* f : {"OXSL.DBF", "OXSLGR.DBF"})
            if (!stdfs::exists(settings_.master + "/" + f + ".UPDSAVE" + std::to_string(n))) return false;
        return true;
    }

    std::string set_, upd_;
};

TEST_F(UpdateSet, ImportsLibrary005AsLibrary012) {
    const auto before = library();
    gui::test::queueAnswer(gui::IDOK);  // the notice
    // Without a document manager the resources cannot be merged: the set
    // stays pending, with symbols and groups imported.
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(import());
    EXPECT_EQ(profile::getString(upd_, "LIB", "Done", ""), "0");
    ini("Done", "1");
    auto after = library();
    ASSERT_EQ(after.size(), before.size() + 2);
    EXPECT_EQ(after[before.size()], "01201010001|SY;01201010002");
    EXPECT_EQ(after[before.size() + 1], "01201010002|sy;00401010001");
    EXPECT_TRUE(exists("012", "S1.DWG"));
    EXPECT_TRUE(exists("012", "S1_40.BMP"));
    EXPECT_TRUE(exists("012", "S2.SLD"));
    EXPECT_TRUE(exists("012", "vltCells.cel"));
    EXPECT_FALSE(exists("012", "S3.DWG"));
    const auto g = groups();
    for (const char* oz : {"001012", "00101201", "0010120101"})
        EXPECT_NE(std::find(g.begin(), g.end(), oz), g.end()) << oz;
    EXPECT_EQ(std::find(g.begin(), g.end(), "001006"), g.end());
    EXPECT_TRUE(backup(1));
    EXPECT_EQ(profile::getString(upd_, "LIB", "OutLib", ""), "012");

    // A second import of the same number stops; the backups count on.
    gui::test::queueAnswer(gui::IDOK);
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(import());
    EXPECT_TRUE(backup(2));
    EXPECT_EQ(library(), after);
}

// With the library loaded, the resources the set's library names are offered:
// the layer of an attribute definition at the memo's very start, and nothing
// of a definition the memo cuts short.
TEST_F(UpdateSet, ResourcesOfTheSetsAttributeDefinitionsAreOffered) {
    buildTrees(set_ + "/OXSLGR.DBF",
               {{"001005", "Importiert", "", "", "[ATTDEF]\n001\nTYP\n001007\n0\n[ENDATTDEF]\n[ATTDEF]\n002\nR2\n"},
                {"00100501", "Gruppe", "", "", ""},
                {"0010050101", "Untergruppe", "", "", ""},
                {"002001", "Elektro", "", "", ""},
                {"002001007", "E-NEU", "4", "", ""}});
    objects::OXIDOCMANAGER docs;
    installDocumentSymbolLibrary();
    objects::installDocManager(&docs);
    std::vector<std::string> offered;
    setResourceMergeStep([&](QWidget*, std::vector<classification::OYOBPTR>& items) {
        for (auto& item : items) {
            offered.push_back(item->_XCOZ);
            item->_XUCARGO = Value(true);
        }
    });
    gui::test::queueAnswer(gui::IDOK);  // the notice
    const bool done = import();
    setResourceMergeStep({});
    objects::installDocManager(nullptr);
    objects::setSymbolLibraryFactory(nullptr);
    EXPECT_TRUE(done);
    EXPECT_EQ(offered, (std::vector<std::string>{"001", "001007"}));
    OXSL lib;
    ASSERT_TRUE(lib._XOLAYERS);
    ASSERT_TRUE(lib._XOLAYERS->SEEKOB("001007"));
    EXPECT_EQ(common::trimSpaces(lib._XOLAYERS->SEEKOB("001007")->_XCDESCR), "E-NEU");
}

// A set that fails ends the update as a failure, and the dialog that ran it
// stays open; the sets after it are not taken.
TEST_F(UpdateSet, AnUpdateWhoseSetFailsEndsAsAFailure) {
    // Without a document manager the resources cannot be merged: the set fails.
    testsupport::writeAll(set_ + "/LATER.UPD", "[LIB]\r\nDescr=Danach\r\nInLIB=006\r\nOutLib=013\r\nDone=0\r\n");
    OXSLUPDATE update(nullptr);
    update.SETFILE(upd_);
    update._XASETS.push_back(std::make_shared<OXSLUPDATELIB>());
    update._XASETS.back()->READFROMFILE(set_ + "/LATER.UPD");
    gui::test::queueAnswer(gui::IDOK);
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(update.PROCESS(set_));
    EXPECT_EQ(gui::test::shownBoxes().size(), 2u) << "the second set was taken";
    EXPECT_FALSE(backup(2));

    gui::test::reset();
    ini("Done", "0");
    SYMUPDATEDIALOG dlg(nullptr, false);
    ASSERT_NE(dlg._XSIRC, -1);
    dlg.get<gui::Edit>("SLEFILE").setCaption(upd_);
    gui::test::queueAnswer(gui::IDOK);
    gui::test::queueAnswer(gui::IDOK);
    gui::test::queueAnswer(gui::IDOK);
    dlg.PBOK();
    EXPECT_FALSE(dlg.isEnded());
}

TEST_F(UpdateSet, CraftedSetsAreRefusedWithNothingChangedButTheBackups) {
    struct Case {
        const char* what;
        std::function<void(UpdateSet&)> spoil;
    };
    const Case cases[] = {
        {"OutLib of four digits", [](UpdateSet& t) { t.ini("OutLib", "0012"); }},
        {"OutLib with a path", [](UpdateSet& t) { t.ini("OutLib", "12/../.."); }},
        {"InLIB missing from the tree", [](UpdateSet& t) { t.ini("InLIB", "007"); }},
        {"symbol name steps up",
         [](UpdateSet& t) {
             t.symbolsOf(t.set_, {{"00501010001", "../../evil", ""}});
         }},
        {"symbol name with a backslash",
         [](UpdateSet& t) {
             t.symbolsOf(t.set_, {{"00501010001", "a\\b", ""}});
         }},
        {"symbol name a dot",
         [](UpdateSet& t) {
             t.symbolsOf(t.set_, {{"00501010001", ".", ""}});
         }},
        {"empty symbol name",
         [](UpdateSet& t) {
             t.symbolsOf(t.set_, {{"00501010001", "", ""}});
         }},
    };
    const auto before = library();
    const auto groupsBefore = groups();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.spoil(*this);
        gui::test::reset();
        gui::test::setActive(true);
        gui::test::queueAnswer(gui::IDOK);
        gui::test::queueAnswer(gui::IDOK);
        EXPECT_FALSE(import());
        EXPECT_EQ(gui::test::shownBoxes().size(), 2u);
        EXPECT_TRUE(backup(++n));
        EXPECT_EQ(library(), before);
        EXPECT_EQ(groups(), groupsBefore);
        EXPECT_FALSE(stdfs::exists(settings_.symbols + "/012"));
        EXPECT_EQ(profile::getString(upd_, "LIB", "Done", ""), "0");
    }
}

TEST_F(UpdateSet, CheckFilesSkipsDoneSetsAndSetFileTakesThem) {
    const std::string import = settings_.symbols + "/Import";
    testsupport::writeAll(import + "/A.UPD", "[LIB]\r\nInLIB=005\r\n");  // no Done: counts as done
    testsupport::writeAll(import + "/B.UPD", "[LIB]\r\nInLIB=006\r\nDone=0\r\n");
    testsupport::writeAll(import + "/C.TXT", "[LIB]\r\nDone=0\r\n");
    OXSLUPDATE update(nullptr);
    update.CHECKFILES();
    ASSERT_EQ(update.IHOWMANY(), 1);
    EXPECT_EQ(update._XASETS[0]->_XCINLIB, "006");
    update.SETFILE(import + "/A.UPD");
    ASSERT_EQ(update.IHOWMANY(), 1);
    EXPECT_TRUE(update._XASETS[0]->_XLDONE);
    EXPECT_EQ(update._XASETS[0]->_XCINLIB, "005");
}

TEST_F(UpdateSet, PathOfTheSetMustStayInTheImportFolder) {
    OXSLUPDATELIB set;
    set._XCPATH = "../../etc";
    EXPECT_FALSE(OXSLUPDATE::checkSet(set, "").empty());
    set._XCPATH = "/etc";
    EXPECT_FALSE(OXSLUPDATE::checkSet(set, "").empty());
    set._XCPATH = "Sets\\Neu";
    EXPECT_TRUE(OXSLUPDATE::checkSet(set, "").empty());
    for (const char* out : {"", "0", "000", "abc", "012"}) {
        set._XCOUTLIB = out;
        EXPECT_TRUE(OXSLUPDATE::checkSet(set, "").empty()) << out;
    }
}

TEST_F(UpdateSet, CancelledPickListChangesNothingButTheBackups) {
    ini("OutLib", "");
    const auto before = library();
    gui::test::queueAnswer(gui::IDOK);
    std::string caption;
    gui::test::onDialog("PICKCOLLECTIONDIALOG", [&caption](gui::Dialog& d) {
        caption = d.caption();
        d.pressEscape();
    });
    EXPECT_FALSE(import());
    EXPECT_EQ(library(), before);
    EXPECT_NE(caption.find("Importieren als Bibliothek"), std::string::npos) << caption;
    EXPECT_TRUE(backup(1));
    EXPECT_EQ(profile::getString(upd_, "LIB", "Done", ""), "0");
}

// Without a target number the pick list offers the numbers from 003 on that
// no library has, ascending; the one picked is the new library's number.
TEST_F(UpdateSet, PickListOffersTheFreeLibraryNumbers) {
    ini("OutLib", "");
    const auto taken = [](int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    };
    const struct {
        const char* what;
        std::vector<std::string> dropped;  // of the fixture's libraries 001 to 004
        std::vector<int> taken;            // libraries beside them
        std::vector<std::string> first;
        int count;
    } cases[] = {{"002 and 003 free", {"001002", "001003"}, {}, {"003", "005", "006"}, 996},
                 {"a gap", {}, {7}, {"005", "006", "008"}, 994},
                 {"only the last", {}, taken(5, 998), {"999"}, 1},
                 {"none", {}, taken(5, 999), {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto rows = fixtureRows("oxslgr.tsv");
        std::erase_if(rows, [&c](const std::vector<std::string>& r) {
            return std::find(c.dropped.begin(), c.dropped.end(), r[0]) != c.dropped.end();
        });
        for (int n : c.taken) rows.push_back({"001" + common::LEAD0(n, 3), "Bibliothek", "", "", ""});
        buildTrees(settings_.master + "/OXSLGR.DBF", rows);
        const auto before = library();
        gui::test::reset();
        gui::test::queueAnswer(gui::IDOK);
        gui::test::queueAnswer(gui::IDOK);
        std::vector<std::string> offered;
        gui::test::onDialog("PICKCOLLECTIONDIALOG", [&offered](gui::Dialog& d) {
            auto& lb = d.get<gui::ListBox>("LBCOLLECTION");
            for (int i = 1; i <= lb.itemCount(); ++i) offered.push_back(lb.itemText(i));
            lb.setCurrentItemNo(1);
            d.press("PBOK");
        });
        EXPECT_FALSE(import());
        EXPECT_EQ(static_cast<int>(offered.size()), c.count);
        offered.resize(std::min(offered.size(), c.first.size()));
        EXPECT_EQ(offered, c.first);
        if (c.count == 0) {
            ASSERT_FALSE(gui::test::shownBoxes().empty());
            EXPECT_EQ(gui::test::shownBoxes().back().text, "Keine freie Bibliothek zur Verfügung.");
            EXPECT_EQ(library(), before);
            continue;
        }
        const std::string number = c.first.front();
        const auto after = library();
        ASSERT_EQ(after.size(), before.size() + 2);
        EXPECT_EQ(after[before.size()], number + "01010001|SY;" + number + "01010002");
        buildLibrary(settings_.master);
    }
}

// Every call of the file layer fails in turn, as a full disk from there on and
// as one I/O error: the symbol and group tables are wholly as they were or
// wholly imported, and the box names the file and why. Without a document
// manager a run with room ends at the library reload, its symbols and groups in.
TEST_F(UpdateSet, EveryWriteFailsInTurnAndTheTablesAreWhollyOldOrWhollyNew) {
    const std::string reload = app::_T("Symbolbibliothek kann nicht geladen werden.");
    // The backups are taken by every run and stay in every outcome.
    const auto dropBackups = [](std::map<std::string, std::string>& files) {
        std::erase_if(files, [](const auto& f) { return f.first.find(".UPDSAVE") != std::string::npos; });
    };
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(
            settings_.master, error, onwards,
            [&] {
                gui::test::reset();
                gui::test::setFailureHandler([](const std::string&) {});
                gui::test::queueAnswer(gui::IDOK);
                gui::test::queueAnswer(gui::IDOK);
                stdfs::remove_all(settings_.symbols + "/012");
                const bool done = import();
                testsupport::RunAnswer a;
                a.box = testsupport::boxesSince(0);
                // Through to the reload only with every symbol file copied.
                bool files = true;
                for (const char* f : {"vltCells.cel", "S1.DWG", "S1_40.BMP", "S2.SLD"})
                    files = files && testsupport::readAll(settings_.symbols + "/012/" + f) == f;
                a.ok = !done && a.box.ends_with("\n" + reload) && files;
                return a;
            },
            dropBackups);
        testsupport::printFaultLoop("library update", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GT(counts.failedCalls, 5);
        EXPECT_EQ(counts.mixed, 0);
        EXPECT_EQ(counts.empty, 0);
        EXPECT_EQ(counts.successes, 0);
    }
}

// A backup that cannot be written (a full disk, an I/O error) stops the update
// before anything changes: the box names the backup file and why, no part of
// a backup stays, and the set waits for the next update.
TEST_F(UpdateSet, ABackupThatCannotBeWrittenStopsTheUpdateBeforeAnythingChanges) {
    const auto before = testsupport::faultloop_detail::snapshot(settings_.master);
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const std::string reason = app::writeFailureReason(error);
        ASSERT_FALSE(reason.empty());
        long n = 1;
        for (;; ++n) {
            SCOPED_TRACE(std::to_string(error) + " at call " + std::to_string(n));
            gui::test::reset();
            gui::test::setFailureHandler([](const std::string&) {});
            gui::test::queueAnswer(gui::IDOK);
            gui::test::queueAnswer(gui::IDOK);
            tamo::fs::clearWriteFailure();
            tamo::fs::failCalls(error, n, onwards ? -1 : 1);
            const bool done = import();
            tamo::fs::clearFault();
            const std::string box = testsupport::boxesSince(0);
            // Past the backups the failure is the import's own.
            if (box.find(".UPDSAVE") == std::string::npos) break;
            EXPECT_FALSE(done);
            EXPECT_NE(box.find(settings_.master + "/OXSL"), std::string::npos) << box;
            EXPECT_NE(box.find(".UPDSAVE1: " + reason), std::string::npos) << box;
            EXPECT_EQ(gui::test::shownBoxes().size(), 2u) << box;
            EXPECT_TRUE(testsupport::faultloop_detail::sameFiles(
                testsupport::faultloop_detail::snapshot(settings_.master), before));
            EXPECT_FALSE(stdfs::exists(settings_.symbols + "/012"));
            EXPECT_EQ(profile::getString(upd_, "LIB", "Done", ""), "0");
        }
        // Each of the four backups failed at some call.
        EXPECT_GT(n, 4);
        testsupport::faultloop_detail::restore(settings_.master, before);
        stdfs::remove_all(settings_.symbols + "/012");
        ini("Done", "0");
    }
}

}  // namespace
}  // namespace tamo::symbols::testing
