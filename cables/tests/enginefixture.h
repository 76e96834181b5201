/*
 * Builds a small cable project in the test's directory and hands out engines that work on it.
 * SetUp turns TEMP and the INI directory to that place, starts the application setup from there,
 * and then prepares the cable tables and the cabling system. A test writes its cables with rows()
 * first and calls engine() afterwards, because the indexes are rebuilt when the table is next
 * opened; table() reads back what the engine left. Engines are also kept in the fixture, which
 * destroys them before the application setup they run under is taken away.
 */
#pragma once
// A project with a cable table and the master data the cable engine opens:
// the transition system, a cabling system (boards, lines, devices) with its
// application data, and engines over a drawing context.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/oysetup.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "cables/tests/cablefixture.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "drawings/oxdwg.h"
#include "drawings/oxdwgs.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

namespace cables_test {

using tamo::cables::OXCM;
using tamo::cables::OXCMCABLE;
using tamo::cables::OXCMCABLEPTR;

inline std::string cmTrimForTest(const std::string& s) {
    // Strips blanks at both ends, nothing else: "  ab " has its first other character at 2 and its
    // last at 3, which gives two characters. A text of blanks alone becomes empty.
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// One row of the cable table as the tests write and read it.
struct Row {
    // The order matters, since table() fills a row by position. The first four name the cable; the
    // rest may be left out and are then empty.
    std::string dwg, sys, line, knr, sortnr{}, hfrom{}, hto{}, linkff{}, linkft{}, linktf{}, linktt{}, tr{};
};

class EngineTest : public CableTest {
protected:
    void SetUp() override {
        CableTest::SetUp();
        const char* temp = std::getenv("TEMP");
        // Copied at once, as the pointer from getenv need not stay valid when the variable is set
        // below.
        oldTemp_ = temp ? temp : "";
        sfs::create_directories(dir_ / "temp");
        ::setenv("TEMP", (dir_ / "temp").c_str(), 1);
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        app::setAppObject(setup_.get());
        app::setIniDirectory(dir_.string());
        // The data directory has to be in the startup file before SETUP() runs, and the paths such
        // as CSOFT2() are used only after it.
        EXPECT_TRUE(profile::writeString((dir_ / "temp/MVLT_STARTUP.INI").string(), setup_->directorySection(), "DATA",
                                         (dir_ / "data").string()));
        setup_->SETUP();
        sfs::create_directories(setup_->CSOFT2());
        // Both names receive the same four one-level systems, 001 to 004. The cabling system 005
        // is kept apart in CABLING.INI.
        for (const char* name : {"OXI.INI", "OXI.INI.R4.3"})
            std::ofstream(sfs::path(setup_->CSOFT2()) / name, std::ios::binary)
                << "[OSYSTEMDEF]\r\nHowMany=4\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\nOZMask=11\r\n"
                   "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=11\r\n[OSYSTEM3]\r\nOZ=003\r\nLevels=1\r\n"
                   "OZMask=11\r\n[OSYSTEM4]\r\nOZ=004\r\nLevels=1\r\nOZMask=11\r\n";
        ASSERT_TRUE(tamo::data::CHECKKXOBS(path("CMLINKS.DBF")));
        ASSERT_TRUE(tamo::data::CHECKCMDATA(path("CMDATA.DBF")));
        // Here -1 alone counts as failure; the other answers of the structure check are accepted.
        ASSERT_NE(tamo::data::CHECKDBFSTRUCTURE(path("CMDATA.DBF"), tamo::data::layouts::cmdataWanted()), -1);
        cabling(appData_);
    }
    void TearDown() override {
        // Destroyed explicitly, so that an engine ends here even if something else still shares
        // it.
        for (auto& e : engines_) e->DESTROY();
        engines_.clear();
        app::setAppObject(nullptr);
        setup_.reset();
        // An empty text stands for a variable that was not set, so it is removed again instead of
        // being set to nothing.
        if (oldTemp_.empty())
            ::unsetenv("TEMP");
        else
            ::setenv("TEMP", oldTemp_.c_str(), 1);
        CableTest::TearDown();
    }

    // A second process holding the lock of the first record of CMDATA.DBF
    // (cable 0101/0001) until released; it answers 'L' once it holds it.
    std::unique_ptr<tamo::testsupport::HoldingChild> holdFirstCableRecord() {
        // Declared outside the lambda so that the table, and with it the lock, outlives the
        // lambda's return. The answer 'x' means that opening or locking failed.
        std::unique_ptr<tamo::app::OXDBSERVER> held;
        return std::make_unique<tamo::testsupport::HoldingChild>([&] {
            held = std::make_unique<tamo::app::OXDBSERVER>();
            if (!held->open(path("CMDATA.DBF"), tamo::dbf::Share::Shared)) return 'x';
            held->goTop();
            return held->rlock() ? 'L' : 'x';
        });
    }

    // The cabling system 005: boards (level 1), lines (2), devices (3), with the application data given.
    void cabling(const std::vector<std::pair<std::string, std::string>>& appData) {
        std::string ini =
            "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=005\r\nLevels=3\r\nOZMask=112233\r\nDescr=Bus\r\n"
            "LEVEL1ClassID=20\r\nLEVEL2ClassID=22\r\nLEVEL3ClassID=23\r\nAPPDATACOUNT=" +
            std::to_string(appData.size()) + "\r\n";
        int i = 0;
        // Entries are numbered from 1, so the first pair becomes APPDATA1KEY and APPDATA1VAL, and
        // the last number equals APPDATACOUNT.
        for (const auto& [k, v] : appData) {
            ++i;
            ini += "APPDATA" + std::to_string(i) + "KEY=" + k + "\r\nAPPDATA" + std::to_string(i) + "VAL=" + v + "\r\n";
        }
        // The unnamed stream is closed at the end of this statement, so the file is complete when
        // the next line reads it.
        std::ofstream(dir_ / "CABLING.INI", std::ios::binary) << ini;
        cablingSystems_ = std::make_unique<classification::OYOSYSTEMS>(path("CABLING.INI"));
    }
    // The structure of system 005 holding the items.
    std::shared_ptr<classification::OYOBS> structure(const std::vector<Item>& items) const {
        auto system = cablingSystems_->GETOSYSTEMBYINDEX(1);
        auto obs = std::make_shared<classification::OYOBS>(std::string(), system, false, true);
        for (const auto& i : items) {
            // Items give their number without that of the system, which is put in front here.
            auto ob = std::make_shared<classification::OYOB>(system, system->_XCOZ + i.oz, i.descr, i.shortcut,
                                                             i.macro);
            EXPECT_TRUE(obs->INSERTOB(ob, true, false)) << i.oz;
        }
        return obs;
    }

    std::shared_ptr<drawings::OXDWG> drawing(const std::string& logical) {
        auto d = std::make_shared<drawings::OXDWG>();
        d->_XCLOGICALNAME = logical;
        d->_XCPHYSICALNAME = logical;
        d->deriveNames();
        return d;
    }
    // An engine over the project's table in the drawing of that logical name
    // (the drawings IN-0001 and IN-0002 make its list).
    std::shared_ptr<OXCM> engine(const std::string& dwg = "IN-0001") {
        auto list = std::make_shared<drawings::OXDWGS>();
        list->ADDDWG(drawing("IN-0001")).ADDDWG(drawing("IN-0002"));
        // The current drawing is looked up in the same list that the engine gets, so both refer to
        // one object.
        auto e = OXCM::INIT({}, list, list->SEEKDWGLOGICAL(dwg), tamo::cables::valinks().openVAS(dir_.string(), true));
        // A failed start is reported but the engine is still returned and kept for TearDown.
        EXPECT_EQ(e->_XSIRC, 0);
        engines_.push_back(e);
        return e;
    }

    void rows(const std::vector<Row>& list) {
        dbf::Table t;
        ASSERT_TRUE(t.open(path("CMDATA.DBF")));
        for (const auto& r : list) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", r.dwg));
            EXPECT_TRUE(t.putString("SYSNR", r.sys));
            EXPECT_TRUE(t.putString("LINENR", r.line));
            EXPECT_TRUE(t.putString("KNR", r.knr));
            EXPECT_TRUE(t.putString("SORTNR", r.sortnr));
            EXPECT_TRUE(t.putString("HFROM", r.hfrom));
            EXPECT_TRUE(t.putString("HTO", r.hto));
            EXPECT_TRUE(t.putString("LINKFF", r.linkff));
            EXPECT_TRUE(t.putString("LINKFT", r.linkft));
            EXPECT_TRUE(t.putString("LINKTF", r.linktf));
            EXPECT_TRUE(t.putString("LINKTT", r.linktt));
            EXPECT_TRUE(t.putMemo("TR", r.tr));
            // Each row is committed by itself, before the next one is appended.
            ASSERT_TRUE(t.commit());
        }
        t.close();
        // Rows written behind the indexes' back: they are rebuilt on the next open.
        for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"}) sfs::remove(dir_ / ix);
    }
    // The rows not deleted, in record order.
    std::vector<Row> table() {
        dbf::Table t;
        std::vector<Row> out;
        EXPECT_TRUE(t.open(path("CMDATA.DBF")));
        for (t.goTop(); !t.eof(); t.skip()) {
            // Deleted records stay in the file until it is packed, so they are passed over here.
            if (t.deleted()) continue;
            out.push_back({t.getString("DWG", true), t.getString("SYSNR", true), t.getString("LINENR", true),
                           t.getString("KNR", true), t.getString("SORTNR", true), t.getString("HFROM", true),
                           t.getString("HTO", true), t.getString("LINKFF", true), t.getString("LINKFT", true),
                           t.getString("LINKTF", true), t.getString("LINKTT", true), t.getMemo("TR")});
        }
        return out;
    }

    std::unique_ptr<app::OYSETUP> setup_;
    std::unique_ptr<classification::OYOSYSTEMS> cablingSystems_;
    // Read at the end of SetUp; a derived fixture has to fill it before that, or call cabling()
    // again with its own data.
    std::vector<std::pair<std::string, std::string>> appData_;
    std::vector<std::shared_ptr<OXCM>> engines_;
    std::string oldTemp_;
};

}  // namespace cables_test
