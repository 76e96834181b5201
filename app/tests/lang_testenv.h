/*
 * Builds a small installation under a temporary root around each test and takes it down
 * afterwards. SetUp writes two INI files, lets OYSETUP read its directories from them, registers
 * that object for the whole program and keeps its master-data folder in md. The helpers then write
 * the term table and OXLANG.INI there and read tables back. A derived fixture calls this SetUp
 * first and this TearDown last, because setup and md are usable only in between.
 */
#pragma once
// A temporary installation for the translator, message-box and error-handler
// tests: an application object whose master-data directory is a temporary
// folder, small term tables built there, the GUI test driver reset.
#include <memory>
#include <string>
#include <vector>

#include "app/tests/settings_testenv.h"
#include "app/text/translator.h"
#include "app/values/oysetup.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"

namespace lang_test {

using settings_test::readAll;
using settings_test::writeAll;
namespace stdfs = std::filesystem;

// The constructor lets a test's braced list leave out the foreign text and the code, which then
// stay empty.
struct Term {
    Term(std::string t, std::string n, std::string f = {}, std::string c = {})
        : tag(std::move(t)), nat(std::move(n)), foreign(std::move(f)), code(std::move(c)) {}
    std::string tag, nat, foreign, code;
};

class LangEnv : public settings_test::SettingsEnv {
protected:
    void SetUp() override {
        SettingsEnv::SetUp();
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
        // All directories point below root. The files have to exist before the application object
        // is built and set up from them.
        writeAll(temp / "MVLT_STARTUP.INI", "[TYSOFT_DIRECTORY_NET]\r\nBIN=" + (root / "bin").string() +
                                                "\r\nDATA=" + (root / "data").string() + "\r\n");
        writeAll(ini / "MVLT.INI", "[TYSOFT_DIRECTORY_NET]\r\nPROJECTS=" + (root / "projects").string() + "\r\n");
        setup = std::make_unique<tamo::app::OYSETUP>("MVLT.INI", "NET");
        tamo::app::setIniDirectory(ini.string());
        setup->SETUP();
        tamo::app::setAppObject(setup.get());
        md = setup->CSOFT2();
        // Never let a test write outside its temporary folder.
        ASSERT_EQ(md.string().rfind(root.string(), 0), 0u) << md;
        stdfs::create_directories(md);
    }
    void TearDown() override {
        // The registered raw pointers are cleared before setup is destroyed, so nothing reached
        // from the later steps finds a dead object.
        tamo::app::setTranslator(nullptr);
        tamo::app::setAppObject(nullptr);
        setup.reset();
        tamo::app::setLastShownDialogClass("");
        tamo::gui::test::reset();
        SettingsEnv::TearDown();
    }

    // OXLANG.DBF with these terms (TTAG padded by the table), no index file.
    void makeTermTable(const std::vector<Term>& terms, int natWidth = 60) {
        std::error_code ec;
        // An index left from an earlier table would not match the new records. With the error code
        // argument a failing removal doesn't throw.
        stdfs::remove(md / "OXLANG.IX1", ec);
        tamo::dbf::Table t;
        ASSERT_TRUE(
            t.create((md / "OXLANG.DBF").string(),
                     {{"TTAG", 'C', 40, 0}, {"TNAT", 'C', natWidth, 0}, {"TFOR", 'C', 60, 0}, {"TCODE", 'C', 120, 0}},
                     tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252));
        // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
        // with a partly filled table.
        for (const auto& term : terms) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("TTAG", term.tag));
            EXPECT_TRUE(t.putString("TNAT", term.nat));
            EXPECT_TRUE(t.putString("TFOR", term.foreign));
            EXPECT_TRUE(t.putString("TCODE", term.code));
            ASSERT_TRUE(t.commit());
        }
        t.close();
    }

    // Every record of a table in physical order as "TTAG|TNAT|TFOR|TCODE" (trailing blanks cut).
    std::vector<std::vector<std::string>> records(const stdfs::path& table) {
        tamo::dbf::Table t;
        std::vector<std::vector<std::string>> out;
        // A table that can't be opened, for example one held exclusively, gives an empty list and
        // no test failure of its own.
        if (!t.open(table.string(), tamo::dbf::Share::Shared)) return out;
        // Records and fields count from 1, but the returned rows are vectors from 0: field 2,
        // TNAT, is found at row[1].
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            t.goTo(r);
            std::vector<std::string> row;
            for (int f = 1; f <= t.fieldCount(); ++f) row.push_back(t.getString(f, true));
            out.push_back(row);
        }
        return out;
    }

    void translationOn(bool on = true) { setup->_XLTRANSLATE = on; }
    void translatorMode(bool on) {
        writeAll(md / "OXLANG.INI", std::string("[GENERAL]\r\nGUI-TRANSLATOR=") + (on ? "1" : "0") + "\r\n");
    }

    std::unique_ptr<tamo::app::OYSETUP> setup;
    stdfs::path md;
};

}  // namespace lang_test
