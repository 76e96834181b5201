/*
 * Sets up the installation a schematic generator test runs in and writes the input it reads. SetUp
 * switches the current project directory to a folder below the test root and names the
 * workstation. A test then writes the ini file and the run list as needed and takes a generator
 * from generator(). The run list, the log path and the project directory all derive from proj, so
 * nothing here works before SetUp has filled it. The memo and cable helpers build the text that
 * goes into the run list's fields.
 */
#pragma once
// The schematic generator's test installation: master data and a project
// folder, a workstation name, "OXDIAG.INI" with its symbol lists, and a
// builder of the cable run list "OXKL.DBF" row by row.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/lang_testenv.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "boards/schematic/oxdiag.h"
#include "data/stationid.h"
#include "platform/dbf/dbf.h"
#include "results/oxkltables.h"
#include "results/resultlinks.h"

namespace schematic_test {

namespace stdfs = std::filesystem;
namespace sch = tamo::boards::schematic;

// An object memo: CAD handle, symbol OZ and further "tag|value" lines.
inline std::string objectMemo(const std::string& handle, const std::string& symbolOz,
                              const std::vector<std::pair<int, std::string>>& props = {}) {
    // Pads the id with zeros to four digits, so 7 becomes "0007". Ids must lie between 0 and 9999,
    // because the pad length is an unsigned difference.
    auto tag = [](int id) {
        std::string t = std::to_string(id);
        return std::string(4 - t.size(), '0') + t;
    };
    // Every line ends in CR LF, the last one too. Handle "A", symbol "00201010001" and the
    // property {7, "x"} give "0002|A", "0003|00201010001" and "0007|x", in that order.
    std::string memo = "0002|" + handle + "\r\n0003|" + symbolOz + "\r\n";
    for (const auto& [id, value] : props) memo += tag(id) + "|" + value + "\r\n";
    return memo;
}

// A cable type as the run list holds it: type in characters 1-50, dimension after.
inline std::string cableText(const std::string& type, const std::string& dimension) {
    // The type may have at most 50 characters. "NYM" gets 47 blanks, so its dimension starts at
    // character 51.
    return type + std::string(50 - type.size(), ' ') + dimension;
}

// One row of the run list. The members bear the names of their table fields in lower case, except
// from and to, which go to the memos VONOBJ and NACHOBJ. What a test leaves out is written as
// empty text, with KUM true and the drawing "IN-0001".
struct KlRow {
    std::string dist, linenr, lineoz;
    std::string from, to;  // object memos
    std::string knr{}, kabel{}, zuskab{}, kid{};
    bool kum = true;
    std::string linedescr{}, level2{}, groups{};
    std::string dwg{"IN-0001"};
    std::string vonadr{}, vonswadr{}, vonort{}, vonsym{}, nachadr{}, nachswadr{}, nachort{}, nachsym{};
};

// A derived fixture that overrides SetUp or TearDown has to call the one here, or the project
// directory is not switched or not given back.
class SchematicEnv : public lang_test::LangEnv {
protected:
    // The base class goes first, as the project folder is built below its root. The old directory
    // is read before the new one is set; otherwise TearDown would restore the test's own folder.
    void SetUp() override {
        LangEnv::SetUp();
        proj = (root / "projects" / "P1").string();
        stdfs::create_directories(proj);
        oldProject_ = tamo::app::currentProjectDirectory();
        tamo::app::setCurrentProjectDirectory(proj);
        tamo::dbf::setDeletedHidden(true);
        setStation("WS1");
    }
    // Undoes SetUp in reverse: the project directory goes back before the base class takes its
    // environment down.
    void TearDown() override {
        tamo::app::setCurrentProjectDirectory(oldProject_);
        LangEnv::TearDown();
    }

public:
    // The name goes to the main settings file, not to a member. logFile() keeps naming the log of
    // "WS1" whatever is set here.
    void setStation(const std::string& name) {
        tamo::app::OYINIFILE(tamo::data::mainSettingsFile()).SETSTRINGVALUE("Login", "STATIONID", name);
    }
    std::string logFile() const { return proj + "/oxDiag_WS1.Log"; }

    // "OXDIAG.INI" with these collections.
    void writeDiagIni(const std::map<std::string, std::vector<std::string>>& collections) {
        // The section {"A", {"x", "y"}} becomes "[A]", "HowMany=2", "Item1=x", "Item2=y". Items
        // count from 1 in the vector's order; the map puts the sections in order of their names.
        std::string text;
        for (const auto& [section, items] : collections) {
            text += "[" + section + "]\r\nHowMany=" + std::to_string(items.size()) + "\r\n";
            for (std::size_t i = 0; i < items.size(); ++i)
                text += "Item" + std::to_string(i + 1) + "=" + items[i] + "\r\n";
        }
        lang_test::writeAll(md / "OXDIAG.INI", text);
    }

    // A failed ASSERT leaves just this function, so the calling test goes on unless it looks for
    // fatal failures itself. The table is held exclusively while it is written and closed at the
    // end, which frees it for the generator.
    void writeRunList(const std::vector<KlRow>& rows) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.create(proj + "/OXKL.DBF", tamo::results::oxklLayout(), tamo::dbf::Share::Exclusive));
        for (const KlRow& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putLogical("KUM", r.kum));
            // EXPECT lets the remaining fields be written after a failure, and the message names
            // the field that was refused.
            for (const auto& [field, value] :
                 std::vector<std::pair<const char*, std::string>>{{"DIST", r.dist},
                                                                  {"LINENR", r.linenr},
                                                                  {"LINEOZ", r.lineoz},
                                                                  {"LINEDESCR", r.linedescr},
                                                                  {"LEVEL2", r.level2},
                                                                  {"KNR", r.knr},
                                                                  {"KABEL", r.kabel},
                                                                  {"KID", r.kid},
                                                                  {"DWG", r.dwg},
                                                                  {"VONADR", r.vonadr},
                                                                  {"VONSWADR", r.vonswadr},
                                                                  {"VONORT", r.vonort},
                                                                  {"VONSYM", r.vonsym},
                                                                  {"NACHADR", r.nachadr},
                                                                  {"NACHSWADR", r.nachswadr},
                                                                  {"NACHORT", r.nachort},
                                                                  {"NACHSYM", r.nachsym}})
                EXPECT_TRUE(t.putString(field, value)) << field;
            EXPECT_TRUE(t.putMemo("VONOBJ", r.from));
            EXPECT_TRUE(t.putMemo("NACHOBJ", r.to));
            EXPECT_TRUE(t.putMemo("ZUSKAB", r.zuskab));
            EXPECT_TRUE(t.putMemo("GROUPS", r.groups));
            ASSERT_TRUE(t.commit());
        }
        t.close();
    }

    // Each call gives a new generator that belongs to the caller.
    std::unique_ptr<sch::OXDIAG> generator(int oneLine = 0) {
        auto g = std::make_unique<sch::OXDIAG>(tamo::results::FORMATKABELSTRING);
        g->_XIONELINE = oneLine;
        return g;
    }

    std::string proj;

private:
    // The project directory in force before SetUp, kept for TearDown.
    std::string oldProject_;
};

}  // namespace schematic_test
