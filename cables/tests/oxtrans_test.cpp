// Handle translation after a copy in the CAD drawing: copied boards and
// transitions in the structures, cables duplicated onto the copies, and the
// copied transition symbols' objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cables/oxtrans.h"
#include "cables/tests/enginefixture.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "data/tablechecks.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/dump.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

namespace cables_test {
namespace {

using tamo::cables::OXTRANS;
using tamo::objects::OXI;
using TransPairs = std::vector<std::pair<std::string, std::string>>;

std::string transPad(const std::string& s, std::size_t n) {
    return s + std::string(n > s.size() ? n - s.size() : 0, ' ');
}

class HandleTranslation : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The cabling systems as the master data names them.
        for (const char* name : {"OXCM.INI", "OXCM.INI.R4.3"})
            sfs::copy_file(path("CABLING.INI"), sfs::path(setup_->CSOFT2()) / name);
        ASSERT_TRUE(tamo::data::CHECKKXOBS(path("CMSTRUCT.DBF")));
        ASSERT_TRUE(tamo::data::CHECKKXOBS(path("OXOBS.DBF")));
        tamo::objects::installDocManager(&manager_);
        ASSERT_TRUE(manager_.OPENDOC(path("in-0002")));
        manager_._XODOC->_XCLOGICALNAME = "IN-0002";
    }
    void TearDown() override {
        manager_.CLOSEDOCS();
        tamo::objects::installDocManager(nullptr);
        EngineTest::TearDown();
    }
    // Items {item OZ, description, macro} of a system into its structure table.
    void items(const std::string& table, const std::string& systemFile, const std::string& systemOz,
               const std::vector<std::vector<std::string>>& list) {
        classification::OYOSYSTEMS systems(systemFile);
        auto system = systems.GETOSYSTEMBYOZ(systemOz);
        ASSERT_TRUE(system);
        classification::OYOBS tree(path(table), system);
        for (const auto& i : list)
            ASSERT_TRUE(tree.INSERTOB(std::make_shared<classification::OYOB>(system, systemOz + i[0], i[1], "K", i[2]),
                                      true, false));
        ASSERT_TRUE(tree.SAVE2DB());
    }
    // {item OZ, description, macro} of a system's structure, in order.
    std::vector<std::vector<std::string>> structure(const std::string& table, const std::string& systemFile,
                                                    const std::string& systemOz) {
        classification::OYOSYSTEMS systems(systemFile);
        classification::OYOBS tree(path(table), systems.GETOSYSTEMBYOZ(systemOz), false, true);
        std::vector<std::vector<std::string>> out;
        for (const auto& i : tree._XAOBLIST) out.push_back({cmTrimForTest(i->_XCOZ), i->_XCDESCR, i->_XCMACRO});
        return out;
    }
    std::string cablingFile() const { return setup_->CSOFT2() + "/OXCM.INI"; }
    std::string transitionFile() const { return setup_->CSOFT2() + "/OXI.INI"; }
    // A pair table of the CAD side.
    void pairs(const char* table, const TransPairs& list) {
        dbf::Table t;
        ASSERT_TRUE(t.create(path(table), {{"OZOLD", 'C', 24, 0}, {"OZNEW", 'C', 24, 0}}));
        for (const auto& [o, n] : list) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("OZOLD", o) && t.putString("OZNEW", n) && t.commit());
        }
    }
    // The handle file: {kind, old key, new handle} in fixed columns.
    void handles(const std::vector<std::vector<std::string>>& lines) {
        std::string text;
        for (const auto& l : lines) text += l[0] + transPad(l[1], 30) + transPad(l[2], 30) + "\r\n";
        ASSERT_TRUE(fs::writeFileAtomic(sfs::path(setup_->CTEMP()) / "OXTRANS.IPC", text));
    }
    void symbol(const std::string& handle, const std::string& link) {
        tamo::objects::OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
        o.SETPROPVALUE(OXI::KPROPCMLINK, link);
        ASSERT_TRUE(manager_._XODOC->SAVEOBJECT(o));
    }
    // The transition property of the drawing's symbols by handle.
    std::map<std::string, std::string> storedLinks() {
        std::map<std::string, std::string> out;
        manager_._XODOC->ITERATEDB(
            [&](tamo::objects::OXIOBJECT& o) {
                out[o.GETPROPVALUE(OXI::KPROPCADHANDLE)] = o.GETPROPVALUE(OXI::KPROPCMLINK);
                return false;
            },
            true, true);
        return out;
    }
    static std::map<std::string, std::string> handedLinks() {
        std::vector<tamo::objects::OXIOBJECTPTR> objects;
        const auto text = fs::readFile(tamo::objects::OXIDATAIPC::exchangeFile(tamo::objects::OXIDATAIPC::FILE_CAD));
        if (!text) return {{"<missing>", ""}};
        tamo::objects::OXIDATAIPC::PARSE(*text, objects);
        std::map<std::string, std::string> out;
        for (const auto& o : objects) out[o->GETPROPVALUE(OXI::KPROPCADHANDLE)] = o->GETPROPVALUE(OXI::KPROPCMLINK);
        return out;
    }

    tamo::objects::OXIDOCMANAGER manager_;
};

TEST_F(HandleTranslation, CopiedBoardsAndTransitionsJoinTheStructures) {
    // A macro gives the item its description.
    items("CMSTRUCT.DBF", cablingFile(), "005",
          {{"01", "", "Verteiler A"}, {"0101", "Linie 1", ""}, {"010101", "", "Gerät"}, {"02", "Verteiler B", ""}});
    items("CMLINKS.DBF", transitionFile(), "004", {{"01", "", "Übergang"}});
    pairs("OXTDIST.DBF", {{"00501", "00503"}, {"00599", "00504"}, {"00901", "00902"}, {"00501", "00502"}});
    pairs("OXTLINK.DBF", {{"00401", "00402"}, {"00477", "00478"}});
    OXTRANS t;
    EXPECT_TRUE(t.CHECKCMOBS());
    EXPECT_TRUE(t.CHECKLINKOBS());
    EXPECT_EQ(t._XAOZPAIRS, (TransPairs{{"00501", "00503"}, {"00501", "00502"}}));
    EXPECT_EQ(t._XALINKPAIRS, (TransPairs{{"01", "02"}}));
    using Items = std::vector<std::vector<std::string>>;
    // The board that exists keeps its texts; its missing descendants are added.
    EXPECT_EQ(structure("CMSTRUCT.DBF", cablingFile(), "005"),
              (Items{{"01", "Verteiler A", "Verteiler A"},
                     {"0101", "Linie 1", ""},
                     {"010101", "Gerät", "Gerät"},
                     {"02", "Verteiler B", ""},
                     {"0201", "Linie 1", ""},
                     {"020101", "Gerät", "Gerät"},
                     {"03", "<Kopie> Verteiler A", "<Kopie> Verteiler A"},
                     {"0301", "Linie 1", ""},
                     {"030101", "Gerät", "Gerät"}}));
    // A transition's macro is not marked.
    EXPECT_EQ(structure("CMLINKS.DBF", transitionFile(), "004"),
              (Items{{"01", "Übergang", "Übergang"}, {"02", "<Kopie> Übergang", "Übergang"}}));
    EXPECT_EQ(t._XAERRORS,
              (std::vector<std::string>{"Unbekannter Ordnungsbegriff: 99", "Unbekanntes Ordnungssystem: 009",
                                        "Unbekannter Zeichnungsübergang: 77"}));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(HandleTranslation, HandlesLinesAndLinks) {
    const std::string key30 = "IN-0001-" + std::string(22, 'A');
    handles({{"S", "IN-0001-A1", "N1"}, {"T", "IN-0001-A1", "RN1"}, {"S", key30, "N30"}});
    OXTRANS t;
    ASSERT_TRUE(t.OPENDBS());
    t._XAOZPAIRS = {{"00501", "00507"}, {"0050102", "0050199"}};
    t._XALINKPAIRS = {{"01", "02"}};
    struct Case {
        std::string got, want;
    } cases[] = {
        {t.GETNEWHANDLE("IN-0001-A1", "S"), "N1"},
        {t.GETNEWHANDLE("IN-0001-A1", "T"), "RN1"},
        {t.GETNEWHANDLE("IN-0001-A", "S"), ""},
        {t.GETNEWHANDLE(key30, "S"), "N30"},
        // A key over 30 characters, whose first 30 are stored, finds nothing.
        {t.GETNEWHANDLE(key30 + "B", "S"), ""},
        // The first pair wins, also as a leading part of the line's board.
        {t.GETNEWLINE("0050102"), "0702"},
        {t.GETNEWLINE("0060102"), ""},
        {t.GETNEWLINK("01"), "02"},
        {t.GETNEWLINK("03"), ""},
        {t.GETNEWLINK(""), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    t.CLEANUP();
    dbf::Table table;
    ASSERT_TRUE(table.open(path("OXTRANS.DBF"), dbf::Share::Shared, std::nullopt, true));
    EXPECT_EQ(table.codePage(), cp::CodePage::CP850);
}

TEST_F(HandleTranslation, CablesBetweenCopiedSymbolsAreDuplicated) {
    items("CMSTRUCT.DBF", cablingFile(), "005", {{"01", "Verteiler A", ""}, {"0102", "Linie", ""}});
    items("CMLINKS.DBF", transitionFile(), "004", {{"01", "Ü1", ""}, {"03", "Ü3", ""}});
    pairs("OXTDIST.DBF", {{"00501", "00507"}});
    pairs("OXTLINK.DBF", {{"00401", "00402"}, {"00403", "00404"}});
    handles(
        {{"S", "IN-0001-A1", "N1"}, {"S", "IN-0001-A2", "N2"}, {"S", "IN-0001-A3", "N3"}, {"T", "IN-0001-R1", "RN1"}});
    rows({{"IN-0001", "005", "0102", "0001", "", "A1", "A2", "LX", "01", "", "", "R1\r\nR2\r\n"},
          {"IN-0001", "005", "0102", "0002", "", "A1", "Z9", "", "", "", "", ""},
          {"IN-0001", "006", "0102", "0003", "", "A1", "A2", "", "", "", "", ""},
          {"IN-0001", "005", "0102", "0004", "", "A1", "A3", "", "03", "", "", ""},
          {"IN-0001", "005", "0102", "0005", "", "A3", "A2", "", "", "01", "", ""}});
    symbol("N1", "");
    symbol("N3", "");
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_TRUE(tamo::cables::OXTRANSACTION());

    const auto all = table();
    ASSERT_EQ(all.size(), 8u);
    const Row& dup = all[5];
    EXPECT_EQ(dup.dwg + "|" + dup.sys + "|" + dup.line + "|" + dup.knr, "IN-0002|005|0702|0001");
    EXPECT_EQ(dup.hfrom + "|" + dup.hto, "N1|N2");
    EXPECT_EQ(dup.tr, "RN1\r\nR2\r\n");
    EXPECT_EQ(dup.linkff + "|" + dup.linkft + "|" + dup.linktf + "|" + dup.linktt, "LX|02||");
    EXPECT_EQ(all[6].hfrom + "|" + all[6].hto + "|" + all[6].linkft, "N1|N3|04");
    EXPECT_EQ(all[7].hfrom + "|" + all[7].hto + "|" + all[7].linktf, "N3|N2|02");
    // The originals are untouched.
    EXPECT_EQ(all[0].dwg + "|" + all[0].hfrom + "|" + all[0].tr, "IN-0001|A1|R1\r\nR2\r\n");

    // Only the first transition of a symbol; a copy missing from the drawing is named.
    using Links = std::map<std::string, std::string>;
    EXPECT_EQ(storedLinks(), (Links{{"N1", "02"}, {"N3", ""}}));
    EXPECT_EQ(handedLinks(), (Links{{"N1", "02"}}));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Objekt nicht gefunden: N2");
}

TEST_F(HandleTranslation, ACopyWhoseKeysMapAgainIsNotCopiedAnew) {
    // The copy lies in the same drawing and the file maps its handles onto
    // themselves: the duplicates must not be visited again.
    manager_._XODOC->_XCLOGICALNAME = "IN-0001";
    handles({{"S", "IN-0001-A1", "A1"}, {"S", "IN-0001-A2", "A2"}});
    rows({{"IN-0001", "005", "0102", "0001", "", "A1", "A2"}});
    OXTRANS t;
    t._XAOZPAIRS = {{"0050102", "0050102"}};
    ASSERT_TRUE(t.OPENDBS());
    EXPECT_TRUE(t.UPDATECMDATA());
    EXPECT_EQ(table().size(), 2u);
}

TEST_F(HandleTranslation, WithoutCopiesTheCadSideGetsAnEmptyList) {
    handles({});
    rows({{"IN-0001", "005", "0102", "0001", "", "A1", "A2"}});
    ASSERT_TRUE(fs::writeFileAtomic(tamo::objects::OXIDATAIPC::exchangeFile(tamo::objects::OXIDATAIPC::FILE_CAD),
                                    "[OBJECT]\r\n0001|oxISym\r\n0002|OLD\r\n[END]\r\n"));
    // The CAD side's pair tables are missing: both retries declined.
    gui::test::queueAnswer(gui::IDNO);
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_TRUE(tamo::cables::OXTRANSACTION());
    EXPECT_EQ(table().size(), 1u);
    EXPECT_TRUE(handedLinks().empty());
    EXPECT_TRUE(sfs::exists(path("OXTRANS.DBF")));
}

// The whole translation on a small project with boards copied in two
// cabling systems: the structure and the cable table afterwards are
// compared, as dumps of the tables, with the expected files.
TEST_F(HandleTranslation, BoardsCopiedInTwoSystemsGiveTheExpectedTables) {
    // A second cabling system, 006, beside 005.
    std::string ini = fs::readFile(path("CABLING.INI")).value_or("");
    const auto count = ini.find("HowMany=1");
    ASSERT_NE(count, std::string::npos);
    ini.replace(count, 9, "HowMany=2");
    ini +=
        "[OSYSTEM2]\r\nOZ=006\r\nLevels=3\r\nOZMask=112233\r\nDescr=Notlicht\r\n"
        "LEVEL1ClassID=20\r\nLEVEL2ClassID=22\r\nLEVEL3ClassID=23\r\n";
    for (const char* name : {"OXCM.INI", "OXCM.INI.R4.3"})
        ASSERT_TRUE(fs::writeFileAtomic(sfs::path(setup_->CSOFT2()) / name, ini));
    items("CMSTRUCT.DBF", cablingFile(), "005",
          {{"01", "Verteiler A", ""}, {"0101", "Linie 1", ""}, {"010101", "Gerät", ""}});
    items(
        "CMSTRUCT.DBF", cablingFile(), "006",
        {{"01", "UV Notlicht", "UV-N"}, {"0102", "Kreis 2", ""}, {"010201", "Leuchte", ""}, {"02", "UV Reserve", ""}});
    // The second system's pair first: the systems alternate in the table.
    pairs("OXTDIST.DBF", {{"00601", "00603"}, {"00501", "00502"}, {"00601", "00604"}});
    pairs("OXTLINK.DBF", {});
    handles(
        {{"S", "IN-0001-A1", "N1"}, {"S", "IN-0001-A2", "N2"}, {"S", "IN-0001-B1", "M1"}, {"S", "IN-0001-B2", "M2"}});
    rows({{"IN-0001", "005", "0101", "0001", "", "A1", "A2"},
          {"IN-0001", "006", "0102", "0001", "", "B1", "B2"},
          {"IN-0001", "006", "0102", "0002", "", "B1", "Z9"}});
    EXPECT_TRUE(tamo::cables::OXTRANSACTION());
    EXPECT_TRUE(gui::test::shownBoxes().empty());

    const auto dumpOf = [&](const char* table) {
        std::string out, error;
        EXPECT_TRUE(tamo::dbf::dumpTable(path(table), std::nullopt, {}, out, &error)) << error;
        // The records as the dump lists them: the header's sizes follow the
        // table layer's block rounding and are not what is compared.
        const auto records = out.find("[records]");
        return records == std::string::npos ? out : out.substr(records);
    };
    const auto expected = [](const char* name) {
        return fs::readFile(std::string(TAMO_SOURCE_DIR) + "/cables/tests/expected/" + name).value_or("<missing>");
    };
    EXPECT_EQ(dumpOf("CMSTRUCT.DBF"), expected("oxtrans_cmstruct.txt"));
    EXPECT_EQ(dumpOf("CMDATA.DBF"), expected("oxtrans_cmdata.txt"));
}

}  // namespace
}  // namespace cables_test
