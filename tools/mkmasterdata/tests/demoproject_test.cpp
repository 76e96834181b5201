// The demo project's own settings: it works on the library its symbols live in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tender/legacy/lvtables.h"
#include "testsupport/testsupport.h"
#include "tools/mkmasterdata/builder.h"

namespace {

namespace stdfs = std::filesystem;

const std::string kDemoSource = std::string(TAMO_SOURCE_DIR) + "/resources/masterdata";

// The demo names no symbol library of its own: like any project it works
// with the installation's first library, the one the shipped symbols are in.
TEST(DemoProject, NamesNoLibraryOfItsOwn) {
    tamo::testsupport::TempFolder dir("demoproject");
    const stdfs::path project = dir.path() / "Demo";
    stdfs::create_directories(project);
    ASSERT_TRUE(tamo::masterdata::buildDemoProject(kDemoSource, project.string()));
    EXPECT_EQ(tamo::profile::getString(project / "MVLT.INI", "SymLib", "Current", ""), "");
    std::ifstream groups(kDemoSource + "/symbols/oxslgr.tsv");
    std::string first;
    for (std::string line; first.empty() && std::getline(groups, line);)
        if (line.size() > 6 && line.compare(0, 3, "001") == 0 && line[6] == '\t') first = line.substr(3, 3);
    EXPECT_EQ(first, "002");
}

TEST(DemoProject, KeepsALibraryTheProjectAlreadyChose) {
    tamo::testsupport::TempFolder dir("demoproject");
    const stdfs::path project = dir.path() / "Demo";
    stdfs::create_directories(project);
    ASSERT_TRUE(tamo::profile::writeString(project / "MVLT.INI", "SymLib", "Current", "003"));
    tamo::profile::clearCache();
    ASSERT_TRUE(tamo::masterdata::buildDemoProject(kDemoSource, project.string()));
    tamo::profile::clearCache();
    EXPECT_EQ(tamo::profile::getString(project / "MVLT.INI", "SymLib", "Current", ""), "003");
}

// Each edition finds the bill of quantities' settings (the OZ mask above all)
// in the table it reads, and its own currency.
struct SettingsCase {
    const char* edition;
    const char* table;
    const char* other;
    const char* currency;
    const char* project;       // the project's description, in the edition's language
    const char* dataLanguage;  // the project's stored data language ("" for none: the native one)
};

class DemoProjectSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(DemoProjectSettings, LieInTheTableTheEditionReads) {
    const SettingsCase c = GetParam();
    tamo::testsupport::TempFolder dir("demoproject");
    const stdfs::path project = dir.path() / "Demo";
    stdfs::create_directories(project);
    ASSERT_TRUE(tamo::masterdata::buildDemoProject(kDemoSource, project.string(), c.edition));
    tamo::dbf::Table t;
    ASSERT_TRUE(t.open((project / c.table).string(), tamo::dbf::Share::Shared));
    ASSERT_EQ(t.lastRec(), 1u);
    t.goTo(1);
    EXPECT_EQ(t.getString("OZMASKE", true), "1122PPPPI");
    EXPECT_EQ(t.getString("PBEZ", true), c.project);
    EXPECT_EQ(t.getString("CURBASE", true), c.currency);
    t.close();
    tamo::dbf::Table other;
    if (stdfs::exists(project / c.other)) {
        ASSERT_TRUE(other.open((project / c.other).string(), tamo::dbf::Share::Shared));
        EXPECT_EQ(other.lastRec(), 0u) << c.other;
    }
    // No data language of its own: the installation's default for its
    // edition (OYLANG.INI) gives it.
    const stdfs::path defaults = project / "OXDEFAULTS.INI";
    std::string language;
    for (int j = 1, n = tamo::profile::getInt(defaults, "General", "HowMany", 0); j <= n; ++j)
        if (tamo::profile::getString(defaults, "Defaults", "DEFKEY" + std::to_string(j), "") == "OYLANG") {
            EXPECT_EQ(tamo::profile::getString(defaults, "Defaults", "DEFTYPE" + std::to_string(j), ""), "INT");
            language = tamo::profile::getString(defaults, "Defaults", "DEFVAL" + std::to_string(j), "");
        }
    EXPECT_EQ(language, c.dataLanguage);
    // Built again, the project keeps its one choice.
    ASSERT_TRUE(tamo::masterdata::buildDemoProject(kDemoSource, project.string(), c.edition));
    // The language, and in the US edition its supply of 120 V and 208 V.
    const bool us = std::string(c.edition) == "US";
    EXPECT_EQ(tamo::profile::getInt(defaults, "General", "HowMany", 0), (*c.dataLanguage ? 1 : 0) + (us ? 3 : 0));
    std::map<std::string, std::string> supply;
    for (int j = 1, n = tamo::profile::getInt(defaults, "General", "HowMany", 0); j <= n; ++j)
        supply[tamo::profile::getString(defaults, "Defaults", "DEFKEY" + std::to_string(j), "")] =
            tamo::profile::getString(defaults, "Defaults", "DEFVAL" + std::to_string(j), "");
    const std::map<std::string, std::string> usSupply{{"1PVoltage", "120"}, {"3PVoltage", "208"}, {"3PCosPhi", "0.85"}};
    for (const auto& [tag, value] : usSupply) EXPECT_EQ(supply.count(tag) ? supply[tag] : "", us ? value : "") << tag;
}

INSTANTIATE_TEST_SUITE_P(Editions, DemoProjectSettings,
                         ::testing::Values(SettingsCase{"DE", "KXSET.DBF", "PROJECT.DBF", "EUR", "Bürohaus", ""},
                                           SettingsCase{"VELSK-ST", "KXSET.DBF", "PROJECT.DBF", "EUR", "Bürohaus", ""},
                                           SettingsCase{"US", "PROJECT.DBF", "KXSET.DBF", "USD", "Office building", ""},
                                           SettingsCase{"UK", "PROJECT.DBF", "KXSET.DBF", "GBP", "Office building",
                                                        ""}),
                         [](const ::testing::TestParamInfo<SettingsCase>& i) {
                             std::string name = i.param.edition;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace

// The demo's drawing-number registers, written through the registers: a
// number given twice leaves its first index state in the history; the
// project register's entries used for the customer register stay behind.
TEST(DemoRegisters, BothRegistersWithTheirHistory) {
    tamo::testsupport::TempFolder dir("demoregisters");
    const stdfs::path master = dir.path() / "METADATA";
    const stdfs::path project = dir.path() / "Demo";
    stdfs::create_directories(master);
    stdfs::create_directories(project);
    ASSERT_TRUE(tamo::masterdata::buildDemoRegisters(kDemoSource, master.string(), project.string()));
    auto rows = [](const stdfs::path& file) {
        std::vector<std::map<std::string, std::string>> out;
        tamo::dbf::Table t;
        EXPECT_TRUE(t.open(file.string(), tamo::dbf::Share::Shared)) << file;
        for (t.goTop(); !t.eof(); t.skip(1)) {
            std::map<std::string, std::string> r;
            for (const char* f : {"DWG", "IND", "KNR_IND", "FNAME", "PROJEKTNR", "AUFTRAG", "TEILBER", "GEB_BEZ",
                                  "GRUPPE", "INDTYPE", "STATUSINT"})
                if (t.fieldPos(f) > 0) r[f] = t.getString(f, true);
            out.push_back(r);
        }
        return out;
    };
    const auto oxzl = rows(master / "OXZL.DBF");
    ASSERT_EQ(oxzl.size(), 3u);
    EXPECT_EQ(oxzl[0].at("DWG"), "1001-IN-0001");
    EXPECT_EQ(oxzl[0].at("IND"), "B");
    EXPECT_EQ(oxzl[0].at("PROJEKTNR"), "1001");
    EXPECT_EQ(oxzl[0].at("FNAME"), project.string() + "|IN-0001");
    const auto oxzlHistory = rows(master / "OXZLHIS.DBF");
    // A new number's external index is archived as it is set (type 2); the
    // second save of the first number archives both indexes (type 3).
    auto historyOf = [](const std::vector<std::map<std::string, std::string>>& history, const std::string& dwg) {
        std::vector<std::string> out;
        for (const auto& r : history)
            if (r.at("DWG") == dwg) out.push_back(r.at("INDTYPE") + ":" + r.at("IND"));
        return out;
    };
    EXPECT_EQ(historyOf(oxzlHistory, "1001-IN-0001"), (std::vector<std::string>{"2:", "3:A"}));
    EXPECT_EQ(historyOf(oxzlHistory, "1001-SO-0001"), (std::vector<std::string>{"2:"}));
    EXPECT_EQ(oxzlHistory.size(), 4u);
    const auto zl = rows(master / "ZL.DBF");
    ASSERT_EQ(zl.size(), 3u);
    EXPECT_EQ(zl[0].at("DWG"), "A20001");
    EXPECT_EQ(zl[0].at("AUFTRAG"), "1001");
    EXPECT_EQ(zl[0].at("TEILBER"), "001");
    EXPECT_EQ(zl[0].at("GEB_BEZ"), "Erdgeschoss");
    EXPECT_EQ(zl[0].at("GRUPPE"), "EL");
    EXPECT_EQ(zl[0].at("STATUSINT"), "2");
    EXPECT_EQ(zl[2].at("TEILBER"), "XXX");
    const auto zlHistory = rows(master / "ZLHIS.DBF");
    EXPECT_EQ(historyOf(zlHistory, "A20001"), (std::vector<std::string>{"2:", "3:A"}));
    EXPECT_EQ(historyOf(zlHistory, "P10001"), std::vector<std::string>{});  // no external index
    // Only the registers' own files remain.
    EXPECT_FALSE(stdfs::exists(master / "PV.DBF"));
    EXPECT_FALSE(stdfs::exists(master / "DEMOPV.TMP"));
}

// The English demos' project register names project and drawings in English;
// a text of the register without its English term is refused.
TEST(DemoRegisters, EnglishEditionsNameProjectAndDrawingsInEnglish) {
    struct Case {
        const char* edition;
        const char* project;
        const char* title;
    };
    for (const Case& c : {Case{"DE", "Bürohaus", "Erdgeschoss Installation"},
                          Case{"US", "Office building", "Ground floor installation"},
                          Case{"UK", "Office building", "Ground floor installation"}}) {
        SCOPED_TRACE(c.edition);
        tamo::testsupport::TempFolder dir(std::string("demoregisters") + c.edition);
        const stdfs::path master = dir.path() / "METADATA";
        stdfs::create_directories(master);
        stdfs::create_directories(dir.path() / "Demo");
        ASSERT_TRUE(tamo::masterdata::buildDemoRegisters(kDemoSource, master.string(), (dir.path() / "Demo").string(),
                                                         c.edition));
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open((master / "OXZL.DBF").string(), tamo::dbf::Share::Shared));
        t.goTop();
        EXPECT_EQ(t.getString("PROJEKT", true), c.project);
        EXPECT_EQ(t.getString("TITEL", true), c.title);
    }
    tamo::testsupport::TempFolder dir("demoregistersmissing");
    const stdfs::path src = dir.path() / "src";
    stdfs::create_directories(src / "demo");
    stdfs::create_directories(src / "ENGLISH");
    stdfs::copy_file(stdfs::path(kDemoSource) / "demo" / "oxzl.tsv", src / "demo" / "oxzl.tsv");
    stdfs::copy_file(stdfs::path(kDemoSource) / "demo" / "zl.tsv", src / "demo" / "zl.tsv");
    { std::ofstream(src / "ENGLISH" / "oylang.tsv") << "Bürohaus\tOffice building\n"; }
    for (const char* edition : {"DE", "UK"}) stdfs::create_directories(dir.path() / edition);
    EXPECT_TRUE(
        tamo::masterdata::buildDemoRegisters(src.string(), (dir.path() / "DE").string(), dir.path().string(), "DE"));
    EXPECT_FALSE(
        tamo::masterdata::buildDemoRegisters(src.string(), (dir.path() / "UK").string(), dir.path().string(), "UK"));
}

namespace {

// The legacy bill of quantities comes empty with the demo project, its import
// database empty with the master data, in the layouts the program reads.
TEST(DemoLegacyTables, EmptyInTheProjectAndTheMasterData) {
    tamo::testsupport::TempFolder dir("demolegacy");
    const stdfs::path project = dir.path() / "Demo", master = dir.path() / "SOFT2";
    stdfs::create_directories(project);
    ASSERT_TRUE(tamo::masterdata::buildDemoProject(kDemoSource, project.string()));
    ASSERT_TRUE(tamo::masterdata::build(kDemoSource, master.string(), (dir.path() / "SYMLIBS").string()));
    struct Case {
        stdfs::path file;
        tamo::dbf::Structure fields;
    } cases[] = {
        {project / "LV.DBF", tamo::tender::legacy::lvTable().fields},
        {project / "LVGR.DBF", tamo::tender::legacy::lvgrTable().fields},
        {project / "OXLVGR.DBF", tamo::tender::legacy::oxlvgrTable().fields},
        {project / "KOPF.DBF", tamo::tender::legacy::kopfTable().fields},
        {project / "APSUMMEN.DBF", tamo::tender::legacy::apsummenTable().fields},
        {master / "DI.DBF", tamo::tender::legacy::diTable().fields},
        {master / "DIGR.DBF", tamo::tender::legacy::digrTable().fields},
    };
    for (const Case& c : cases) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(c.file.string(), tamo::dbf::Share::Shared)) << c.file;
        EXPECT_EQ(t.lastRec(), 0u) << c.file;
        ASSERT_EQ(t.fieldCount(), static_cast<int>(c.fields.size())) << c.file;
        for (int i = 1; i <= t.fieldCount(); ++i) EXPECT_EQ(t.field(i).name, c.fields[i - 1].name) << c.file;
    }
    EXPECT_TRUE(stdfs::exists(project / "APSUMMEN.NTX"));
}

// The demo's bill of quantities in each edition's language. The English
// editions take no quantities from the drawings, so their demo comes with the
// take-off of the two recessed lights; the German one gets it from its drawings.
struct BillCase {
    const char* edition;
    const char* revision;
    const char* title;
    const char* position;
    const char* unit;
    const char* term;                  // OZ|description of an ordering term
    std::vector<std::string> takeOff;  // OZ|quantity|ordering term|drawing of each record
};

class DemoProjectBill : public ::testing::TestWithParam<BillCase> {};

TEST_P(DemoProjectBill, IsInTheEditionsLanguage) {
    const BillCase& c = GetParam();
    tamo::testsupport::TempFolder dir("demoproject");
    const stdfs::path project = dir.path() / "Demo";
    stdfs::create_directories(project);
    ASSERT_TRUE(tamo::masterdata::buildDemoProject(kDemoSource, project.string(), c.edition));
    auto rows = [&](const char* table, const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        tamo::dbf::Table t;
        if (!t.open((project / table).string(), tamo::dbf::Share::Shared)) return out;
        for (t.goTop(); !t.eof(); t.skip(1)) {
            std::string row;
            for (const auto& f : fields)
                row += (row.empty() ? "" : "|") + (t.fieldPos(f) > 0 && t.field(t.fieldPos(f)).type == 'N'
                                                       ? std::to_string(static_cast<int>(t.getNumber(f)))
                                                       : t.getString(f, true));
            out.push_back(row);
        }
        return out;
    };
    const auto revisions = rows("KXREVS.DBF", {"REVID", "DESCR"});
    EXPECT_EQ(revisions, (std::vector<std::string>{std::string("1|") + c.revision}));
    const auto titles = rows("1__KXLVTITEL.DBF", {"OZ", "TITELZ1"});
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], std::string("01|") + c.title);
    const auto positions = rows("1__KXLVPOS.DBF", {"OZ", "EINHEIT", "MENGE", "MATCODE"});
    ASSERT_EQ(positions.size(), 5u);
    EXPECT_EQ(positions[0], std::string("01  0010|") + c.unit + "|12|");
    // The text source stays with the last position.
    EXPECT_EQ(positions[4], "02  0030|m|420|05310010");
    tamo::dbf::Table pos;
    ASSERT_TRUE(pos.open((project / "1__KXLVPOS.DBF").string(), tamo::dbf::Share::Shared));
    pos.goTop();
    EXPECT_EQ(pos.getMemo("KURZTEXT"), c.position);
    pos.close();
    const auto terms = rows("1__KXOBS.DBF", {"OZ", "DESCR"});
    EXPECT_NE(std::find(terms.begin(), terms.end(), c.term), terms.end());
    // The English take-off files each light with its drawing and its room's whole building item.
    EXPECT_EQ(rows("1__KXMA.DBF", {"OZ", "MENGE", "OBOZ1", "CADDWG"}), c.takeOff);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, DemoProjectBill,
    ::testing::Values(
        BillCase{"DE", "Angebot", "Beleuchtung", "Einbauleuchte LED 1x20W", "St", "00102|Erdgeschoss", {}},
        BillCase{"US",
                 "Offer",
                 "Lighting",
                 "Recessed light LED 1x20W",
                 "pcs",
                 "0010102|Ground floor",
                 {"01  0010|1|010202|IN-0001", "01  0010|1|010301|IN-0002"}},
        BillCase{"UK",
                 "Offer",
                 "Lighting",
                 "Recessed light LED 1x20W",
                 "pcs",
                 "0010102|Ground floor",
                 {"01  0010|1|010202|IN-0001", "01  0010|1|010301|IN-0002"}},
        // A German-language edition of its own takes the German bill.
        BillCase{"ZUV", "Angebot", "Beleuchtung", "Einbauleuchte LED 1x20W", "St", "00102|Erdgeschoss", {}}),
    [](const ::testing::TestParamInfo<BillCase>& i) { return std::string(i.param.edition); });

}  // namespace
