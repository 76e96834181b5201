// The group tree's change notices carried into the symbol table and the
// library folders, with every file of a small library tree accounted for.
#include <set>

#include "symbols/tests/libfixture.h"

namespace tamo::symbols::testing {
namespace {

namespace stdfs = std::filesystem;
using classification::OYOBNOTIFICATION;
using Files = std::set<std::string>;

const char* const kAll[] = {".DWG", ".SLD", ".BMP", "_16.BMP", "_32.BMP", "_35.BMP", "_40.BMP"};
// The endings a symbol copies and deletes with itself.
const char* const kOwn[] = {".DWG", ".SLD", "_16.BMP", "_32.BMP", "_40.BMP"};

// Names are relative to the symbols folder, such as 002/LAMP1.DWG, to compare directly with
// files(). With all false a cell counts only the five endings of kOwn, without .BMP and _35.BMP.
Files cellFiles(const std::string& lib, std::initializer_list<const char*> cells, bool all = true) {
    Files out;
    for (const char* c : cells) {
        if (all)
            for (const char* e : kAll) out.insert(lib + "/" + c + e);
        else
            for (const char* e : kOwn) out.insert(lib + "/" + c + e);
    }
    return out;
}
Files operator+(Files a, const Files& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Adds to the library a symbols folder with files for 002 and 004 and one settings file for each,
// so that a test can compare records, files and settings after a change.
class Notices : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // Splits at the slash: 002/LAMP1.DWG gives the folder 002 and the name LAMP1.DWG.
        for (const auto& f : library002() + library004()) touch(f.substr(0, 3), f.substr(4));
        testsupport::writeAll(settings_.master + "/OXSL002.INI", "[01010001]\r\n3DOffset_Angle=0\r\n");
        testsupport::writeAll(settings_.master + "/OXSL004.INI", "[01010001]\r\n3DOffset_Angle=0\r\n");
    }
    static Files library002() { return cellFiles("002", {"LAMP1", "BAND", "ODD", "PEND"}) + Files{"002/vltCells.cel"}; }
    static Files library004() { return cellFiles("004", {"LAMP1"}) + Files{"004/vltCells.cel"}; }

    Files files() const {
        Files out;
        for (const auto& e : stdfs::recursive_directory_iterator(settings_.symbols))
            if (e.is_regular_file()) out.insert(stdfs::relative(e.path(), settings_.symbols).string());
        return out;
    }
    std::set<std::string> ozs(OXSL& lib) {
        std::set<std::string> out;
        auto& db = *lib._XOSYMS->_XODB;
        // Order 0 walks the table without the OZ index, so the result shows the records themselves
        // and not what the index lists. Deleted ones are passed over because a DBF keeps them in
        // the file.
        db.setOrder(0);
        for (db.goTop(); !db.eof(); db.skip())
            if (!db.deleted()) out.insert(db.getString("OZ", true));
        // The walk uses the library's own table, so the OZ order is selected again for the lookups
        // that follow.
        db.setOrder(1);
        return out;
    }
    bool ini(const std::string& lib) const { return stdfs::exists(settings_.master + "/OXSL" + lib + ".INI"); }
};

// Five symbols on four cells: 00201010001 and 00201020001 share LAMP1.
const std::set<std::string> k002 = {"00201010001", "00201010002", "00201010003", "00201010004", "00201020001"};

TEST_F(Notices, EveryKindOfChangeWithEveryFileAccountedFor) {
    // A notice holds its kind (1 deleted, 2 renumbered or moved, 3 duplicated), the old number and
    // the new one. The new number replaces the old one at the front of each OZ below it: 00201 to
    // 0020103 turns 00201010001 into 0020103010001.
    struct Case {
        const char* what;
        std::vector<OYOBNOTIFICATION> notices;
        std::set<std::string> records;
        Files files;
        std::set<std::string> inis;
    };
    auto with = [](std::set<std::string> a, std::initializer_list<const char*> b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    // The file counts follow from the endings. A renumbered library takes everything along, 4
    // cells * 7 endings + vltCells.cel = 29 files, while a duplicated one gets 4 * 5 + 1 = 21.
    // Moving group 0020102 to 004 changes no file, since LAMP1 is in 004 already and 00201010001
    // still needs it in 002.
    const Case cases[] = {
        {"library deleted", {{1, "004", "", ""}}, k002, library002(), {"002"}},
        // Pictures and other files the symbols do not copy move along.
        {"library renumbered",
         {{2, "002", "005", ""}},
         {"00501010001", "00501010002", "00501010003", "00501010004", "00501020001", "00401010001"},
         cellFiles("005", {"LAMP1", "BAND", "ODD", "PEND"}) + Files{"005/vltCells.cel"} + library004(),
         {"004", "005"}},
        {"library duplicated",
         {{3, "002", "007", ""}},
         with(with(k002, {"00701010001", "00701010002", "00701010003", "00701010004", "00701020001"}), {"00401010001"}),
         library002() + cellFiles("007", {"LAMP1", "BAND", "ODD", "PEND"}, false) + Files{"007/vltCells.cel"} +
             library004(),
         {"002", "004", "007"}},
        // LAMP1 stays: the symbol of the other group still uses it.
        {"group deleted",
         {{1, "0020101", "", ""}},
         {"00201020001", "00401010001"},
         cellFiles("002", {"LAMP1"}) + Files{"002/vltCells.cel"} +
             Files{"002/BAND.BMP", "002/BAND_35.BMP", "002/ODD.BMP", "002/ODD_35.BMP", "002/PEND.BMP",
                   "002/PEND_35.BMP"} +
             library004(),
         {"002", "004"}},
        {"group moved within its library",
         {{2, "0020102", "0020103", ""}},
         {"00201010001", "00201010002", "00201010003", "00201010004", "00201030001", "00401010001"},
         library002() + library004(),
         {"002", "004"}},
        {"group moved to another library",
         {{2, "0020102", "0040102", ""}},
         {"00201010001", "00201010002", "00201010003", "00201010004", "00401020001", "00401010001"},
         library002() + library004(),
         {"002", "004"}},
        {"duplicate 002 as 007, then renumber 007 to 008",
         {{3, "002", "007", ""}, {2, "007", "008", ""}},
         with(with(k002, {"00801010001", "00801010002", "00801010003", "00801010004", "00801020001"}), {"00401010001"}),
         library002() + cellFiles("008", {"LAMP1", "BAND", "ODD", "PEND"}, false) + Files{"008/vltCells.cel"} +
             library004(),
         {"002", "004", "008"}},
        // A copy placed under its own source takes no further copy of itself.
        {"group duplicated under itself",
         {{3, "00201", "0020103", ""}},
         with(with(k002, {"0020103010001", "0020103010002", "0020103010003", "0020103010004", "0020103020001"}),
              {"00401010001"}),
         library002() + library004(),
         {"002", "004"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stdfs::remove_all(settings_.symbols);
        // The cases share one test, so each starts by clearing what the last one left. The prefix
        // OXSL0 matches settings files such as OXSL005.INI but not OXSL.INI or the tables, which
        // SetUp writes anew.
        for (const auto& f : stdfs::directory_iterator(settings_.master))
            if (f.path().filename().string().rfind("OXSL0", 0) == 0) stdfs::remove(f.path());
        SetUp();
        auto lib = load();
        std::vector<classification::OYOBNOTIFICATIONPTR> list;
        for (const auto& n : c.notices) list.push_back(std::make_shared<OYOBNOTIFICATION>(n));
        // The list is worked through in order: 007 has to exist as a copy of 002 before the second
        // notice can renumber it to 008.
        ASSERT_TRUE(lib->_XOSYMS->PROCESSOBNOTIFICATIONS(list));
        EXPECT_EQ(ozs(*lib), c.records);
        EXPECT_EQ(files(), c.files);
        std::set<std::string> inis;
        // These are the library numbers that occur in the table above; a case with another number
        // has to add it here, or its settings file goes unnoticed.
        for (const char* l : {"002", "004", "005", "007", "008"})
            if (ini(l)) inis.insert(l);
        EXPECT_EQ(inis, c.inis);
        EXPECT_EQ(lib->_XOSYMS->GETSYM(*c.records.begin())->_XCOZ, *c.records.begin());  // the OZ index is back
    }
}

TEST_F(Notices, RenumberingKeepsTheOldFolderWhenAFileCannotArrive) {
    touch("005", "LAMP1.BMP");  // a different file of that name waits in the new folder
    // The content makes this file differ from the LAMP1.BMP in 002, which is what keeps that one
    // from moving.
    testsupport::writeAll(settings_.symbols + "/005/LAMP1.BMP", "other");
    auto lib = load();
    ASSERT_TRUE(lib->_XOSYMS->PROCESSOBNOTIFICATIONS({std::make_shared<OYOBNOTIFICATION>(2, "002", "005", "")}));
    // The clash is no failure of the call: the file in 005 is not overwritten, its counterpart
    // stays in 002, and BAND.BMP still moves.
    EXPECT_TRUE(exists("002", "LAMP1.BMP"));
    EXPECT_EQ(testsupport::readAll(settings_.symbols + "/005/LAMP1.BMP"), "other");
    EXPECT_FALSE(exists("002", "BAND.BMP"));
    EXPECT_TRUE(exists("005", "BAND.BMP"));
}

TEST_F(Notices, TheGroupTreeSendsItsNoticesToTheSymbolTable) {
    auto lib = load();
    // Drops notices already waiting, so that those processed below come from this deletion alone.
    lib->_XOOBS->CLEARNOTIFICATIONS();
    ASSERT_TRUE(lib->_XOOBS->DELETEOB("0040101"));
    lib->_XOOBS->PROCESSNOTIFICATIONS();
    // 00401010001 was the one symbol of 004, so the records of 002 are what is left.
    EXPECT_EQ(ozs(*lib), k002);
    EXPECT_FALSE(exists("004", "LAMP1.DWG"));
    // The picture stays because .BMP is not among the endings in kOwn, unlike .DWG.
    EXPECT_TRUE(exists("004", "LAMP1.BMP"));
}

TEST_F(Notices, AnEmptyListChangesNothing) {
    auto lib = load();
    ASSERT_TRUE(lib->_XOSYMS->PROCESSOBNOTIFICATIONS({}));
    EXPECT_EQ(files(), library002() + library004());
    EXPECT_TRUE(lib->_XOSYMS->GETSYM("00401010001"));
}

}  // namespace
}  // namespace tamo::symbols::testing
