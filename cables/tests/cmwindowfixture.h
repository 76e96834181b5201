/*
 * Builds a small project on disk for each test and hands out the cable manager window on it. SetUp
 * first makes the program's settings usable, then writes the tables and INI files the window works
 * with, and last opens one drawing and gives it a settings record. Tests add rows or entries
 * through the helpers, open the window with open() or openOn(), and compare what it did with the
 * tables and the stored defaults. The setup object is shared through a global pointer, so TearDown
 * clears the globals before it frees the object.
 */
#pragma once
// The cable manager window's fixture: a project with two cabling systems, a
// structure of one board and three lines, cables in two drawings, a cable
// catalogue and the installation methods of the cable routes.
#include "objects/tests/docman_fixture.h"

#include "app/ui/laterdialog.h"

#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cables/oxcm.h"
#include "cables/oxkabelstamm.h"
#include "cables/valinks.h"
#include "classification/osystemdialog.h"
#include "data/stationid.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "raceways/dialogs/installmethoddialogs.h"

namespace cmwindow_test {

using namespace docman_test;
using tamo::cables::OXCMDIALOG;

// System 001: boards (class 20) and lines (class 22); system 002 boards
// that are lines themselves (class 25) with panel schedules and the power
// export, and no structure rows.
inline const std::string kCmSystems =
    "[OSYSTEMDEF]\r\nHowMany=2\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=1122\r\nDescr=Starkstrom\r\n"
    "LEVEL1Descr=Verteiler\r\nLEVEL1ClassID=20\r\nLEVEL2Descr=Stromkreis\r\nLEVEL2ClassID=22\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=2\r\nOZMask=1122\r\nDescr=Daten\r\n"
    "LEVEL1Descr=Verteiler\r\nLEVEL1ClassID=25\r\nLEVEL2Descr=Linie\r\nLEVEL2ClassID=22\r\n"
    "APPDATACOUNT=2\r\nAPPDATA1KEY=USPANEL\r\nAPPDATA1VAL=1\r\nAPPDATA2KEY=TAMOPOWEREXPORT\r\nAPPDATA2VAL=1\r\n";

// The tags under which anyStored() looks for a saved default. A test that expects nothing to be
// saved is blind to a tag that is not listed here.
inline const char* const kCmTags[] = {"OXCM_SYSTEM", "OXCM_LINE", "OXCM_ZOOM", "OXCM_FILTER", "OXCM_STAR"};

struct CmRow {
    std::string dwg, sys, line, knr;
};

class CableManager : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        // The program's master-data folder is the fixture's one.
        sfs::create_directories(dir_ / "data");
        // A link, not a copy: what lies in master shows up under data/METADATA at once, also when
        // a test writes it later.
        sfs::create_directory_symlink(dir_ / "master", dir_ / "data" / "METADATA");
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        app::setAppObject(setup_.get());
        app::setIniDirectory(dir_.string());
        // The section name comes from the setup object, so setup_ has to exist by now, and the
        // entry has to be in the file before SETUP() runs.
        EXPECT_TRUE(profile::writeString((dir_ / "MVLT_STARTUP.INI").string(), setup_->directorySection(), "DATA",
                                         (dir_ / "data").string()));
        setup_->SETUP();
        setup_->_XODEFAULTS = std::make_unique<app::OYDEFAULTS>(setup_.get());
        EXPECT_TRUE(profile::writeString(data::mainSettingsFile(), "Login", "StationID", "PC1"));
        profile::clearCache();
        raceways::installInstallationMethods();
        // The factory captures this and asks for project() when it is called, not now. It must not
        // outlive the fixture, which is why TearDown takes it out again.
        objects::setCableDataFactory([this]() -> std::unique_ptr<objects::CableMasterData> {
            auto k = std::make_unique<cables::OXKABELSTAMM>(project() + "/CABLE.DBF");
            k->INIT();
            return k;
        });
        writeMasterIni("OXCM.INI", kCmSystems);
        makeBuildingTable();
        cableTable();
        // An OZ here is the system number followed by the line number: 001 and 0101 give 0010101.
        // The shorter 00101 is the board 01 above the three lines.
        structure({{"00101", "UV 1"}, {"0010101", "Licht"}, {"0010102", "Steckdosen"}, {"0010103", "Reserve"}});
        ASSERT_TRUE(data::CHECKKXOBS(project() + "/CMLINKS.DBF"));
        ASSERT_TRUE(data::CHECKCMDATA(project() + "/CMDATA.DBF"));
        // Line 0101 has cables here, line 0102 only in the other drawing.
        cableRows({{"IN-0001", "001", "0101", "0001"},
                   {"IN-0001", "001", "0101", "0002"},
                   {"IN-0002", "001", "0102", "0001"}});
        // The numbers tie the drawings to the cable rows: EG01 is IN number 1, whose rows carry
        // IN-0001, and OG01 is number 2 with IN-0002.
        drawingList({{"EG01", 1}, {"OG01", 2}});
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        // Saves into the document that is open, so it has to come after OPENDOC.
        settingsRecord();
    }
    void TearDown() override {
        OXCMDIALOG::setCommand("PBCNEW", nullptr);
        app::unregisterLaterDialog("PANELMANDIALOG");
        cables::resetValinks();
        objects::setCableDataFactory(nullptr);
        // The global pointer is cleared before the object it points to is destroyed.
        app::setAppObject(nullptr);
        setup_.reset();
        DocManTest::TearDown();
    }

    void cableTable() {
        static const dbf::Structure s = {{"KABEL_NR", 'N', 5, 0},  {"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0},
                                         {"MM", 'N', 6, 3},        {"KG", 'N', 8, 1},         {"KWHJEM", 'N', 8, 3},
                                         {"FILLFACT", 'N', 10, 2}, {"MATCHCODE", 'C', 20, 0}, {"SIZECOND", 'N', 5, 1},
                                         {"SIZEPROT", 'N', 5, 1},  {"DRUM_MAX", 'N', 4, 0}};
        dbf::Table t;
        ASSERT_TRUE(t.create(project() + "/CABLE.DBF", s, dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putNumber("KABEL_NR", 1));
        EXPECT_TRUE(t.putString("KABEL_ART", "NYM-J"));
        EXPECT_TRUE(t.putString("KABEL_DIM", "3x1,5"));
        EXPECT_TRUE(t.commit());
        t.close();
    }
    // Appends to what the table holds, so a derived fixture can call it again for lines of its
    // own. A failing ASSERT in these helpers leaves the helper alone; the caller runs on.
    void structure(const std::vector<std::pair<std::string, std::string>>& items) {
        const std::string file = project() + "/CMSTRUCT.DBF";
        ASSERT_TRUE(data::CHECKKXOBS(file));
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        for (const auto& [oz, descr] : items) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("DESCR", descr));
            EXPECT_TRUE(t.commit());
        }
        t.close();
    }
    void cableRows(const std::vector<CmRow>& rows) {
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/CMDATA.DBF"));
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", r.dwg));
            EXPECT_TRUE(t.putString("SYSNR", r.sys));
            EXPECT_TRUE(t.putString("LINENR", r.line));
            EXPECT_TRUE(t.putString("KNR", r.knr));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        // The rows were appended without the index files being open, so the old indexes would not
        // list them. They are removed instead of being left out of step with the table.
        for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
            sfs::remove(sfs::path(project()) / ix);
    }
    // Reads the rows in the order they were appended and passes over records that are marked
    // deleted but still in the file.
    std::vector<CmRow> cableRowsNow() {
        dbf::Table t;
        std::vector<CmRow> out;
        EXPECT_TRUE(t.open(project() + "/CMDATA.DBF"));
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.deleted()) continue;
            out.push_back({t.getString("DWG", true), t.getString("SYSNR", true), t.getString("LINENR", true),
                           t.getString("KNR", true)});
        }
        return out;
    }
    void drawingList(const std::vector<std::pair<std::string, int>>& drawings) {
        ASSERT_TRUE(data::CHECK_PLAN_LIS(project()));
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/PLAN_LIS.DBF", dbf::Share::Exclusive));
        for (const auto& [file, nr] : drawings) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ART", "IN"));
            EXPECT_TRUE(t.putNumber("NR", nr));
            EXPECT_TRUE(t.putString("FNAME", file));
            EXPECT_TRUE(t.putNumber("IST", 1));
            EXPECT_TRUE(t.putNumber("VON", 1));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        sfs::remove(sfs::path(project()) / "PLAN_LIS.NTX");
    }
    void settingsRecord() {
        OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "1");
        o.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "1");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(o));
    }
    // The stream is a temporary that closes at the end of the statement, so the unreadable file is
    // on disk when the helper returns. Earlier content is cut off.
    void garbage(const std::string& file) {
        std::ofstream(sfs::path(project()) / file, std::ios::binary | std::ios::trunc) << "not a table";
    }
    void projectIni(const std::string& section, const std::string& key, const std::string& value) {
        EXPECT_TRUE(profile::writeString(project() + "/MVLT.INI", section, key, value));
        // Without this a value read earlier could be answered from the cache instead of the file
        // just written.
        profile::clearCache();
    }

    Value stored(const char* tag) { return setup_->_XODEFAULTS->GETDEFAULT(tag, Value()); }
    bool anyStored() const {
        for (const char* tag : kCmTags)
            if (setup_->_XODEFAULTS->SEEKDEFAULT(tag) != 0) return true;
        return false;
    }
    void store(const char* tag, const Value& v) { setup_->_XODEFAULTS->SETDEFAULT(tag, v); }

    std::unique_ptr<OXCMDIALOG> open() {
        auto d = std::make_unique<OXCMDIALOG>(nullptr, false);
        return d;
    }
    static app::OYTREEVIEW& tree(OXCMDIALOG& d) { return d.get<app::OYTREEVIEW>("TVSYSTEM"); }
    // The window opened with `line` chosen in the tree.
    std::unique_ptr<OXCMDIALOG> openOn(const std::string& line) {
        auto d = open();
        // Checks the result code of a window that nobody has answered yet. The selection handler
        // is then called by hand, so the line's cables are listed by the time the caller gets the
        // window.
        EXPECT_EQ(d->_XSIRC, 2);
        tree(*d).selectItem(line);
        d->TREEVIEWSELECTIONCHANGED();
        return d;
    }
    static bool enabled(gui::Dialog& d, const std::string& name) { return d.control(name)->isEnabled(); }
    static bool visible(gui::Dialog& d, const std::string& name) { return d.control(name)->isVisible(); }

    std::unique_ptr<app::OYSETUP> setup_;
};

}  // namespace cmwindow_test
