#include "tools/mkmasterdata/builder.h"

#include <fstream>
#include <map>
#include <set>

#include "app/tables/oopendbf.h"
#include "app/tests/lang_testenv.h"
#include "app/text/datalang.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "common/tenderlink.h"
#include "data/oxreports.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/office/xlsx.h"
#include "platform/profile/profile.h"
#include "tender/kxreports.h"
#include "tender/zvehcatalogue.h"

using namespace tamo::app;
using namespace lang_test;

namespace {

class MasterData : public LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        ASSERT_TRUE(tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", md.string()));
    }
};

}  // namespace

TEST_F(MasterData, ShippedInterfaceTermsTranslate) {
    translationOn();
    T t;
    setTranslator(&t);
    ASSERT_EQ(t._XSIRC(), 0);
    EXPECT_FALSE(t._XLONLINE());
    struct Case {
        std::string text, category, expected;
    } cases[] = {
        {"Größe", "APP_PROMPT", "Size"},
        {"Temperatur in °C", "APP_PROMPT", "Temperature in °C"},
        {"Abbrechen", "PUSHBUTTON", "Cancel"},
        {"Deutsch", "LANGMAN", "German"},
        {"Eingehende Währung festlegen", "DIALOG_CAPTION", "Set incoming currency"},
        {"Dieser Arbeitsschritt ist noch nicht freigeschaltet.", "MBOX", "This step is not available yet."},
        {"Symbol einfügen", "_ARX", "Insert symbol"},
    };
    for (const auto& c : cases) EXPECT_EQ(_T(c.text, c.category), c.expected) << c.text;
    // Every shipped term has its translation.
    for (const auto& row : records(md / "OXLANG.DBF")) EXPECT_FALSE(row[2].empty()) << row[1];
    ASSERT_TRUE(t.OPENDB());
    ASSERT_TRUE(t.WRITECADFILE());
    t.CLOSEDB();
    EXPECT_NE(readAll(md / "OXLANG.CAD")
                  .find("Einfuegepunkt angeben\\noder Return\r\nSpecify insertion point\\nor Return\r\n"),
              std::string::npos);
}

TEST_F(MasterData, ShippedDataLanguageTranslates) {
    OYLANGMANAGER m(nullptr, md.string());
    m.LOADLANG();
    ASSERT_EQ(m.languages().size(), 2u);
    EXPECT_EQ(m.languages()[1]->_XCDESCR, "English");
    ASSERT_TRUE(m.SETLANG(m.SEEKLANG(2)));
    EXPECT_EQ(m.TRANSLATE("Stück"), "pcs");
    EXPECT_EQ(m.TRANSLATE("Kabelrinne"), "Cable tray");
    EXPECT_EQ(m.TRANSLATE("Bemerkung"), "");
    EXPECT_EQ(m.TRANSLATEREVERSE("Luminaire"), "Leuchte");
}

TEST_F(MasterData, MalformedTextIsRefused) {
    const auto src = root / "src";
    stdfs::copy(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", src, stdfs::copy_options::recursive);
    writeAll(src / "oxlang.tsv", "APP_PROMPT\tnur zwei Felder\n");
    EXPECT_FALSE(tamo::masterdata::build(src.string(), (root / "out").string()));
    writeAll(src / "oxlang.tsv", "APP_PROMPT\tOK\tOK\n");
    writeAll(src / "OYLANG.INI", "[LANGUAGES]\nHowMany=1\nLANG1ID=2\nLANG1DATAPATH=..\\..\\etc\\\n");
    EXPECT_FALSE(tamo::masterdata::build(src.string(), (root / "out").string()));
}

#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "symbols/oxslsymgroup.h"
#include "symbols/oxslsymlib.h"
#include "symbols/oxslsyms.h"
#include "symbols/symlinks.h"

namespace {

class ShippedLibrary : public tamo::symbols::SymbolSettings {
public:
    std::string master, files;
    std::string masterDataDirectory() override { return master; }
    std::string libraryDataDirectory() override { return master; }
    std::string symbolFileDirectory() override { return files; }
    std::optional<std::string> managedSymbolFolder() override { return std::nullopt; }
};

}  // namespace

TEST_F(MasterData, ShippedSymbolLibraryReadsThroughItsRecords) {
    using namespace tamo::symbols;
    ShippedLibrary settings;
    settings.master = md.string();
    settings.files = (md.parent_path() / "SYMLIBS").string();
    setSymbolSettings(&settings);
    // Neither the start-up check nor the symbol table has to change the table.
    EXPECT_EQ(tamo::data::CHECKDBFSTRUCTURE((md / "OXSL.DBF").string(), tamo::data::layouts::oxslStartup()), 0);
    tamo::classification::OYOSYSTEMS systems((md / "OXSL.INI").string());
    // Six over the group table, the seventh the input/output items of a symbol's own record.
    ASSERT_EQ(systems.IHOWMANY(), 7);
    EXPECT_EQ(systems.GETOSYSTEMBYINDEX(7)->_XCDESCR, "Ein-/Ausgänge");
    std::shared_ptr<const tamo::classification::OZMASKE> mask = systems.GETOSYSTEMBYINDEX(1)->_XOOZMASK;
    {
        OXSLSYMS syms(mask, true);
        ASSERT_EQ(syms._XSIRC, 0);
        EXPECT_TRUE(std::filesystem::exists(md / "OXSL.IX1"));
        auto lamp = syms.GETSYM("00201010001");
        ASSERT_TRUE(lamp);
        EXPECT_EQ(lamp->_XCDESCR, "Deckenleuchte");
        EXPECT_EQ(lamp->_XCGROUPOZ, "0020101");
        EXPECT_TRUE(std::filesystem::exists(lamp->CBMP40FILE()));
        EXPECT_EQ(syms.GETSYM("00201010003")->_XFLX, 1.5);
        EXPECT_EQ(syms.SEEKDWG("002", "sd1"), "00202010001");  // the first of two on one cell
        EXPECT_EQ(syms.SYMS2ARRAY("0020201").size(), 3u);
        // The library's AFC codes, and none where the row gives none.
        EXPECT_EQ(lamp->_XCUSER1 + "/" + lamp->_XCUSER2 + "/" + lamp->_XCUSER3, "063/010/001");
        EXPECT_EQ(syms.GETSYM("00203010001")->_XCUSER1, "");
        // Different symbols have different pictures (a shared cell keeps its first).
        std::set<std::string> pictures;
        for (const char* oz : {"00201010001", "00201010003", "00202010001", "00203010001", "00204010001"}) {
            const auto bytes = tamo::fs::readFile(syms.GETSYM(oz)->CBMP40FILE());
            ASSERT_TRUE(bytes) << oz;
            EXPECT_TRUE(pictures.insert(*bytes).second) << oz;
        }
    }
    auto tree = [&](int n) {
        return std::make_shared<tamo::classification::OYOBS>((md / "OXSLGR.DBF").string(), systems.GETOSYSTEMBYINDEX(n),
                                                             false, true);
    };
    auto groups = tree(1), layers = tree(2), types = tree(3), apps = tree(4), tags = tree(5), system = tree(6);
    for (const auto& t : {groups, layers, types, apps, tags, system}) ASSERT_EQ(t->_XSIRC, 0);
    OXSLSYMGROUP lights(groups->SEEKOB("0020101"), layers, types, apps, tags);
    ASSERT_EQ(lights._XALAYERS.size(), 1u);
    EXPECT_EQ(lights._XALAYERS[0]->_XCDESCR, "E-LICHT");
    EXPECT_EQ(lights._XATYPES.size(), 2u);
    EXPECT_TRUE(lights.APPDEFINED("010"));
    EXPECT_TRUE(lights.ATTDEFINED("001"));
    OXSLSYMGROUP sockets(groups->SEEKOB("0020201"), layers, types, apps, tags);
    EXPECT_EQ(sockets._XALAYERS.size(), 3u);

    OXSLSYMLIB lib(groups->SEEKOB("002"), system, layers, tags);
    ASSERT_TRUE(lib.READFROMOB());
    auto light = lib.SEEKSYSTEMLAYERBYNAME("E_LICHT");
    ASSERT_TRUE(light);
    EXPECT_EQ(lib.GETLAYER(light, nullptr, false)->_XCDESCR, "E-LICHT");
    ASSERT_TRUE(replacementLayers(*lib.SEEKSYSTEMLAYERBYNAME("E_STECKDOSEN")));
    EXPECT_EQ(replacementLayers(*lib.SEEKSYSTEMLAYERBYNAME("E_STECKDOSEN"))->size(), 3u);
    EXPECT_EQ(lib.SEEKATT("088")->_XCMACRO, "1");
    // The shipped memo is in the form the record writes.
    const std::string memo = groups->SEEKOB("002")->_XUDATA.text();
    lib.SAVE2OB();
    EXPECT_EQ(groups->SEEKOB("002")->_XUDATA.text(), memo);
    setSymbolSettings(nullptr);
}

// The English editions' library names its symbols, and its groups, types,
// applications, tags and system layers, in English, the data language's
// terms; a name without its term is refused there, not left German. The CAD
// layer names stay as the drawings hold them.
TEST_F(MasterData, EnglishEditionsLibraryNamesItsSymbolsInEnglish) {
    auto descriptions = [](const stdfs::path& dir, const char* table = "OXSL.DBF") {
        std::map<std::string, std::string> out;
        tamo::dbf::Table t;
        EXPECT_TRUE(t.open((dir / table).string(), tamo::dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1)) out[t.getString("OZ", true)] = t.getString("DESCR", true);
        return out;
    };
    const auto german = descriptions(md);
    EXPECT_EQ(german.at("00201010001"), "Deckenleuchte");
    const auto germanTrees = descriptions(md, "OXSLGR.DBF");
    EXPECT_EQ(germanTrees.at("003001001"), "Aufbauleuchte");
    EXPECT_EQ(germanTrees.at("004021"), "UV-Bezeichnung");
    for (const char* edition : {"US", "UK"}) {
        SCOPED_TRACE(edition);
        const auto out = root / edition / "METADATA";
        ASSERT_TRUE(tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", out.string(),
                                            (root / edition / "SYMLIBS").string(), edition));
        const auto english = descriptions(out);
        ASSERT_EQ(english.size(), german.size());
        EXPECT_EQ(english.at("00201010001"), "Ceiling light");
        EXPECT_EQ(english.at("00201010002"), "Recessed light");
        EXPECT_EQ(english.at("00201010003"), "Linear light");
        EXPECT_EQ(english.at("00202010003"), "Socket outlet, UPS");
        for (const auto& [oz, text] : english) EXPECT_NE(text, german.at(oz)) << oz;
        const auto trees = descriptions(out, "OXSLGR.DBF");
        ASSERT_EQ(trees.size(), germanTrees.size());
        EXPECT_EQ(trees.at("003001001"), "Surface-mounted light");
        EXPECT_EQ(trees.at("004021"), "Board name");
        EXPECT_EQ(trees.at("0010020101"), "Ceiling lights");
        EXPECT_EQ(trees.at("006001"), "Lighting");
        EXPECT_EQ(trees.at("002001001"), "E-LICHT");  // a CAD layer name
        // No German name is left: each differs from the German one, but the
        // layer names and a name that reads the same in both.
        for (const auto& [oz, text] : trees)
            if (oz.rfind("002", 0) != 0 && germanTrees.at(oz) != "Elevation Label")
                EXPECT_NE(text, germanTrees.at(oz)) << oz;
    }
    const auto src = root / "src";
    stdfs::copy(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", src, stdfs::copy_options::recursive);
    std::ofstream(src / "symbols" / "oxsl.tsv", std::ios::app)
        << "00301010003\tStehleuchte\tPL1\t1\t1\t1\t\t\t\t\t0.058\t1\t\t0\tlamp\n";
    EXPECT_TRUE(tamo::masterdata::build(src.string(), (root / "de").string(), (root / "de-sym").string(), "DE"));
    EXPECT_FALSE(tamo::masterdata::build(src.string(), (root / "uk").string(), (root / "uk-sym").string(), "UK"));
    // A type without its term is refused as well.
    const auto src2 = root / "src2";
    stdfs::copy(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", src2, stdfs::copy_options::recursive);
    std::ofstream(src2 / "symbols" / "oxslgr.tsv", std::ios::app) << "003001003\tPendelleuchte neu\tPN\t40\t\n";
    EXPECT_TRUE(tamo::masterdata::build(src2.string(), (root / "de2").string(), (root / "de2-sym").string(), "DE"));
    EXPECT_FALSE(tamo::masterdata::build(src2.string(), (root / "us2").string(), (root / "us2-sym").string(), "US"));
}

// The English editions show the revision groups, the schematic attributes
// with their materials and the circuit line styles in English; the tokens,
// codes and style settings stay. A text without its term stops the build.
TEST_F(MasterData, EnglishEditionsNameGroupsAttributesAndLineStylesInEnglish) {
    auto field = [](const stdfs::path& dbf, const char* keyField, double key, const char* name) {
        tamo::dbf::Table t;
        EXPECT_TRUE(t.open(dbf.string(), tamo::dbf::Share::Shared)) << dbf;
        for (t.goTop(); !t.eof(); t.skip(1))
            if (t.getNumber(keyField) == key) return t.getString(name, true);
        return std::string("(none)");
    };
    struct Case {
        const char* edition;
        const char* group;
        const char* attribute;
        const char* material;
        const char* style;
        const char* filter;
        const char* mask;
    };
    for (const Case& c : {Case{"DE", "Aufmaß", "Steuerklemmen", "Steuerklemme", "Stromkreis duenn",
                               "MORVEN-Kalkulationsdatei einlesen", "3 Titelebenen, Position 3"},
                          Case{"UK", "Take-off", "Control terminals", "Control terminal", "Circuit, thin",
                               "Read MORVEN costing file", "3 title levels, position 3"},
                          Case{"US", "Take-off", "Control terminals", "Control terminal", "Circuit, thin",
                               "Read MORVEN costing file", "3 title levels, position 3"}}) {
        SCOPED_TRACE(c.edition);
        const auto out = std::string(c.edition) == "DE" ? md : root / c.edition / "METADATA";
        if (out != md)
            ASSERT_TRUE(tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", out.string(),
                                                (root / c.edition / "SYMLIBS").string(), c.edition));
        EXPECT_EQ(field(out / "KXMAN.DBF", "ID", 2, "DESCR"), c.group);
        EXPECT_EQ(field(out / "KXMAN.DBF", "ID", 2, "GTOKEN"), "AUFMASS");
        EXPECT_EQ(field(out / "OXATTS.DBF", "ATTCODE", 1014, "ATTDESCR"), c.attribute);
        EXPECT_EQ(field(out / "OXATTS.DBF", "ATTCODE", 1014, "MATDESCR"), c.material);
        EXPECT_EQ(field(out / "OXATTS.DBF", "ATTCODE", 1000, "MATDESCR"), "");
        EXPECT_EQ(tamo::profile::getString(out / "CIRCUITING.INI", "Styles", "Style1", ""), c.style);
        EXPECT_EQ(tamo::profile::getString(out / "CIRCUITING.INI", "Styles", "Style1_Color", ""), "3");
        // The filters: the description of the MORVEN import (id 2) shown, its id and file extension kept.
        EXPECT_EQ(field(out / "KXFILTER.DBF", "FID", 2, "FDESCR"), c.filter);
        EXPECT_EQ(field(out / "KXFILTER.DBF", "FID", 2, "FEXT"), "DAT");
        // The stored OZ masks: the description shown, the mask kept.
        tamo::dbf::Table masks;
        ASSERT_TRUE(masks.open((out / "KXOZM.DBF").string(), tamo::dbf::Share::Shared));
        std::string described;
        for (masks.goTop(); !masks.eof(); masks.skip(1))
            if (masks.getString("OZMASKE", true) == "112233PPP") described = masks.getString("DESCR", true);
        EXPECT_EQ(described, c.mask);
    }
    struct Refused {
        const char* file;
        const char* line;
    };
    for (const Refused& r : {Refused{"kxman.tsv", "7\tGutschrift\t7\tGUTSCHR\n"},
                             Refused{"oxatts.tsv", "1200\tKlemmleiste\t1\t1\t0\t0\t\t0\t0\t0\t0\t0\n"},
                             Refused{"CIRCUITING.INI", "Style3=Steuerleitung punktiert\r\n"},
                             Refused{"kxfilter.tsv", "1\tGAEB-Datei einlesen\t30\tD83\n"},
                             Refused{"kxozm.tsv", "4 Titelebenen, Position 2\t11223344PP\n"}}) {
        SCOPED_TRACE(r.file);
        const auto src = root / (std::string("src-") + r.file);
        stdfs::copy(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", src, stdfs::copy_options::recursive);
        std::ofstream(src / r.file, std::ios::app | std::ios::binary) << r.line;
        const std::string out = src.string() + "-out";
        EXPECT_TRUE(tamo::masterdata::build(src.string(), out + "/de", out + "/de-sym", "DE"));
        EXPECT_FALSE(tamo::masterdata::build(src.string(), out + "/uk", out + "/uk-sym", "UK"));
    }
}

// What a new project of each edition gets from the installation: the data
// language of its projects, the attributes of rooms and luminaires in the
// edition's language, a room's default height in the edition's unit.
TEST_F(MasterData, EachEditionsProjectsSpeakItsLanguageAndUnit) {
    struct Case {
        const char* edition;
        int dataLanguage;  // OYLANG.INI's default for projects
        const char* roomHeight;
        const char* heightDefault;
        const char* spaceType;
        const char* luminaire;
    };
    for (const Case& c : {Case{"DE", 1, "Raumhöhe", "2.50", "Büro", "Beschreibung"},
                          Case{"UK", 2, "Room height", "2.50", "Office", "Description"},
                          Case{"US", 2, "Room height", "8.20", "Office", "Description"}}) {
        SCOPED_TRACE(c.edition);
        const auto out = std::string(c.edition) == "DE" ? md : root / c.edition / "METADATA";
        if (out != md)
            ASSERT_TRUE(tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", out.string(),
                                                (root / c.edition / "SYMLIBS").string(), c.edition));
        EXPECT_EQ(tamo::profile::getInt(out / "OYLANG.INI", "LANGUAGES", "PROJECTDEFAULT", 0), c.dataLanguage);
        const auto rooms = out / "BM_UDA.INI";
        EXPECT_EQ(tamo::profile::getString(rooms, "UDA", "Att2Name", ""), "Room_Height");
        EXPECT_EQ(tamo::profile::getString(rooms, "UDA", "Att2DspName", ""), c.roomHeight);
        EXPECT_EQ(tamo::profile::getString(rooms, "UDA", "Att2Default", ""), c.heightDefault);
        EXPECT_EQ(tamo::profile::getString(rooms, "COLLECTION_SPACETYPE", "Item1", ""), c.spaceType);
        EXPECT_EQ(tamo::profile::getString(rooms, "COLLECTION_SPACETYPE", "Val1", ""), "10.5");
        const auto main = out / "UDA.INI";
        EXPECT_EQ(tamo::profile::getString(main, "UDA", "Att1Name", ""), "DESCRIPTION");
        EXPECT_EQ(tamo::profile::getString(main, "UDA", "Att1DspName", ""), c.luminaire);
        EXPECT_EQ(tamo::profile::getString(main, "Lighting", "UDA_DESCR_NAME", ""), "DESCRIPTION");
    }
}

// The report list of the result manager reads the shipped definitions, in
// the master data and in every data-language folder.
TEST_F(MasterData, ShippedReportDefinitionsCoverTheResultManagerGroups) {
    for (const auto& table : {md / "OXREPS.DBF", md / "ENGLISH" / "OXREPS.DBF"}) {
        SCOPED_TRACE(table.string());
        tamo::data::OXREPORTS reports(table.string());
        ASSERT_EQ(reports._XSIRC, 0);
        for (long group : {1, 2, 6, 7, 9, 28, 29, 30, 44, 52, 53})
            EXPECT_FALSE(reports.ofGroup(group, 1).empty()) << group;
    }
}

// The shipped definition file follows the table's bill-of-materials reports
// and writes its template with one attribute column.
TEST_F(MasterData, ShippedDefinitionFileFollowsTheTableReports) {
    tamo::data::OXREPORTS reports((md / "OXREPS.DBF").string(), md.string());
    ASSERT_EQ(reports._XSIRC, 0);
    const auto list = reports.ofGroup(6, 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list[1]->_XLUDA);
    const auto& file = list[2];
    EXPECT_TRUE(file->_XLUDA);
    EXPECT_EQ(file->_XCRDESCR, "Stückliste mit Produkt");
    EXPECT_EQ(file->_XIRID, 6);
    EXPECT_EQ(file->GETCOL(24), "A");
    ASSERT_EQ(file->_XAUDAS.size(), 1u);
    EXPECT_EQ(file->_XAUDAS[0]._XCUDA, "LUM_PRODUCT");
    EXPECT_EQ(file->_XAUDAS[0]._XCCOL, "G");
    tamo::office::Workbook wb;
    EXPECT_TRUE(wb.load((md / file->_XCFNAME).string())) << wb.error();
}

// The English editions' definition file: an English entry under an English
// file name, its template in the English data folder, where the definition
// looks for it.
TEST_F(MasterData, EnglishEditionsDefinitionFileIsEnglish) {
    const auto us = md.parent_path() / "US";
    ASSERT_TRUE(tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", us.string(), {}, "US"));
    tamo::data::OXREPORTS reports((us / "OXREPS.DBF").string(), us.string());
    ASSERT_EQ(reports._XSIRC, 0);
    const auto list = reports.ofGroup(6, 1);
    ASSERT_FALSE(list.empty());
    const auto& file = list.back();
    EXPECT_TRUE(file->_XLUDA);
    EXPECT_EQ(file->_XCRDESCR, "Bill of materials with product");
    EXPECT_EQ(file->_XCFNAME, "Bill of materials with product.xlsx");
    ASSERT_EQ(file->_XAUDAS.size(), 1u);
    tamo::office::Workbook wb;
    ASSERT_TRUE(wb.load((us / "ENGLISH" / file->_XCFNAME).string())) << wb.error();
    EXPECT_EQ(wb.sheetName(1), "Sheet1");
    EXPECT_EQ(wb.cellText("G3"), "Product");
    // The German edition keeps its own; with English data its template is English.
    tamo::data::OXREPORTS german((md / "OXREPS.DBF").string(), md.string());
    EXPECT_EQ(german.ofGroup(6, 1).back()->_XCRDESCR, "Stückliste mit Produkt");
    ASSERT_TRUE(wb.load((md / "ENGLISH" / "Stueckliste_Produkt.xlsx").string())) << wb.error();
    EXPECT_EQ(wb.cellText("G3"), "Product");
}

TEST_F(MasterData, ShippedReportDefinitionsAndTemplates) {
    for (const auto& folder : {md, md / "ENGLISH"}) {
        tamo::data::OXREPORTS reps((folder / "OXREPS.DBF").string());
        ASSERT_EQ(reps._XSIRC, 0) << folder;
        const auto list = reps.ofGroup(20, 1);
        ASSERT_EQ(list.size(), 3u) << folder;
        for (const auto& r : list) {
            EXPECT_EQ(r->_XISTARTROW, 5);
            EXPECT_EQ(r->GETCOL(401), "A");
            EXPECT_EQ(r->GETCOL(412), "M");
            tamo::office::Workbook wb;
            ASSERT_TRUE(wb.load((md / r->_XCFNAME).string())) << wb.error();
            EXPECT_EQ(wb.cellText("A3"), "Z-Nr. intern");
            EXPECT_TRUE(wb.cellBold("A3"));
            EXPECT_NE(wb.header().find("$PB$"), std::string::npos);
            EXPECT_NE(wb.header().find("$D$"), std::string::npos);
            EXPECT_EQ(wb.lastRow(), 3);
        }
    }
    tamo::data::OXREPORTS reps((md / "OXREPS.DBF").string());
    EXPECT_EQ(reps.byId(21)->_XCFNAME, "Zeichnungsliste-Historie.xlsx");
    EXPECT_EQ(reps.byId(22)->GETCOL(418), "O");
    EXPECT_EQ(reps.byId(22)->GETCOL(413), "");
    EXPECT_EQ(reps.byId(20)->_XCRDESCR, "Zeichnungsliste");

    // The bill of materials: fitted, with its symbol list on a second sheet.
    ASSERT_NE(reps.byId(6), nullptr);
    EXPECT_TRUE(reps.byId(6)->autoForm());
    EXPECT_EQ(reps.byId(6)->GETCOL(26), "E");
    ASSERT_NE(reps.byId(40), nullptr);
    // Its data sheet is fitted too: a user reads the symbol files' paths whole.
    EXPECT_TRUE(reps.byId(40)->autoForm());
    tamo::office::Workbook sym;
    ASSERT_TRUE(sym.load((md / reps.byId(40)->_XCFNAME).string())) << sym.error();
    ASSERT_EQ(sym.sheetCount(), 2);
    EXPECT_EQ(sym.sheetName(2), "Daten");
    ASSERT_TRUE(sym.selectSheet(2));
    EXPECT_EQ(sym.cellText("A1"), "Kennung");
    EXPECT_EQ(sym.cellText("A3"), "");
}

// The panel schedule's form: the headings of its columns of numbers stand
// right, over their numbers; those of its texts left on its left half and
// right on its right half, which mirrors the left. A heading of two words
// over a narrow column wraps at "\n", its row two lines high.
TEST_F(MasterData, PanelFormHeadsItsNumbersFromTheRight) {
    tamo::office::Workbook wb;
    ASSERT_TRUE(wb.load((md / "US42.xlsx").string())) << wb.error();
    const struct {
        const char* cell;
        const char* text;
        bool right;
    } cases[] = {{"A9", "Description", false},  {"B9", "Circuit\ntype", false}, {"C9", "Breaker", false},
                 {"D9", "Poles", true},         {"E9", "Load\n[kW]", true},     {"F9", "Amps\n[A]", true},
                 {"G9", "No.", true},           {"J9", "Load\n[kW]", true},     {"L9", "Breaker", true},
                 {"M9", "Circuit\ntype", true}, {"N9", "Description", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(wb.cellText(c.cell), c.text) << c.cell;
        EXPECT_TRUE(wb.cellBold(c.cell)) << c.cell;
        EXPECT_EQ(wb.cellRight(c.cell), c.right) << c.cell;
        EXPECT_EQ(wb.cellWraps(c.cell), std::string(c.text).find('\n') != std::string::npos) << c.cell;
    }
    EXPECT_EQ(wb.rowHeight(9), 30.0);
    EXPECT_EQ(wb.rowHeight(10), std::nullopt);
}

// The drawing-number register lists of output group 3: one per register,
// each with its template's column heads in row 3 above the first data row.
TEST_F(MasterData, ShippedDrawingNumberRegisterLists) {
    tamo::data::OXREPORTS reps((md / "OXREPS.DBF").string());
    ASSERT_EQ(reps._XSIRC, 0);
    ASSERT_EQ(reps.ofGroup(3, 1).size(), 2u);
    struct Case {
        long id;
        const char* placeholder;  // of the header the list's writer fills
        long field;
        const char* column;
        const char* head;
    };
    for (const Case& c : {Case{11, "$PB$", 140, "E", "Bearb."}, Case{3, "$PZL$", 115, "F", "Gruppe"}}) {
        SCOPED_TRACE(c.id);
        const auto r = reps.byId(c.id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->_XIRGROUP, 3);
        EXPECT_EQ(r->_XISTARTROW, 4);
        EXPECT_EQ(r->GETCOL(101), "A");
        EXPECT_EQ(r->GETCOL(c.field), c.column);
        tamo::office::Workbook wb;
        ASSERT_TRUE(wb.load((md / r->_XCFNAME).string())) << wb.error();
        EXPECT_EQ(wb.cellText("A3"), "Z-Nr.");
        EXPECT_EQ(wb.cellText(std::string(c.column) + "3"), c.head);
        EXPECT_NE(wb.header().find(c.placeholder), std::string::npos);
        EXPECT_EQ(wb.lastRow(), 3);
    }
}

// The cable pulling cards of the German report list: their form and its
// format file, whose cells lie on the form.
TEST_F(MasterData, ShippedPullingCardFormAndFormatFile) {
    tamo::data::OXREPORTS reps((md / "OXREPS.DBF").string());
    ASSERT_NE(reps.byId(45), nullptr);
    EXPECT_EQ(reps.byId(45)->_XIRGROUP, 1);
    tamo::office::Workbook wb;
    ASSERT_TRUE(wb.load((md / "KZK.xlsx").string())) << wb.error();
    EXPECT_EQ(wb.sheetCount(), 1);
    EXPECT_EQ(wb.cellText("A4"), "Kabel-Nr.");
    EXPECT_EQ(wb.cellText("A18"), "Trassen");
    const std::string format = (md / "KZK.CPC").string();
    EXPECT_EQ(tamo::profile::getString(format, "FIELDS", "CABLE_NUMBER", ""), "B4");
    EXPECT_EQ(tamo::profile::getString(format, "FIELDS", "CT001", ""), "A19");
    EXPECT_EQ(tamo::profile::getString(format, "FIELDS", "TP100", ""), "C118");
    EXPECT_EQ(tamo::profile::getString(format, "FIELDS", "INFO_TEXT_NO_TRAY", ""), "keine Trasse");
}

// The tendering report tables of the editor (group 2) and the navigator
// (group 1), and the titles of the report dialog.
TEST_F(MasterData, TenderReportTablesAndTitles) {
    const struct {
        const char* table;
        int group;
    } tables[] = {{"KXREPS.DBF", 2}, {"RVREPS.DBF", 1}};
    for (const auto& t : tables) {
        tamo::tender::reports::KXREPORTS reps((md / t.table).string());
        ASSERT_EQ(reps._XSIRC, 0) << t.table;
        ASSERT_EQ(reps._AREPORTS.size(), 16u) << t.table;
        for (std::size_t i = 0; i < reps._AREPORTS.size(); ++i) {
            const auto& r = *reps._AREPORTS[i];
            EXPECT_EQ(r._XIRID, static_cast<int>(i) + 1) << t.table;
            EXPECT_EQ(r._XIRGROUP, t.group) << t.table;
            EXPECT_EQ(r._XAGTYPES, (std::vector<long>{1, 2, 3, 4, 5, 6})) << t.table;
            EXPECT_FALSE(r._XCRDESCR.empty()) << t.table;
            // The workbook it names lies in the demo's profile folder.
            EXPECT_TRUE(std::filesystem::exists(md / r._XCFNAME)) << t.table << " " << r._XCFNAME;
        }
    }
    tamo::tender::reports::KXREPORTS kx((md / "KXREPS.DBF").string());
    EXPECT_EQ(kx._AREPORTS[5]->_XCRDESCR, "Kostenermittlung");
    EXPECT_EQ(kx._AREPORTS[5]->GETCOL(2), "B");
    tamo::app::OYINIFILE zaza((md / "ZAZA.INI").string());
    const auto titles = zaza.GETCOLLECTION("Title");
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0].textOr(), "Kostenanschlag");
}

// The English editions build the tendering report tables from their own
// definitions: the same reports (ids, groups, types, rows, column maps) under
// English names, each from an English template whose sheets, title and page
// header hold no German, and English report titles; the German edition keeps
// its own.
TEST_F(MasterData, EachEditionBuildsItsOwnTenderReportTables) {
    const auto german = [](const std::string& text) {
        for (const char* word : {"Aufma", "Tabelle", "Zusammenstellung", "Leistungsverzeichnis", "Rechnung",
                                 "Kalkulation", "Kosten", "Soll", "ä", "ö", "ü", "ß"})
            if (text.find(word) != std::string::npos) return true;
        return false;
    };
    for (const char* edition : {"US", "UK"}) {
        const auto out = root / (std::string("md-") + edition);
        ASSERT_TRUE(
            tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", out.string(), {}, edition));
        for (const char* table : {"KXREPS.DBF", "RVREPS.DBF"}) {
            tamo::tender::reports::KXREPORTS de((md / table).string()), en((out / table).string());
            ASSERT_EQ(en._XSIRC, 0) << edition << " " << table;
            ASSERT_EQ(en._AREPORTS.size(), de._AREPORTS.size()) << edition << " " << table;
            for (std::size_t i = 0; i < en._AREPORTS.size(); ++i) {
                const auto& e = *en._AREPORTS[i];
                const auto& g = *de._AREPORTS[i];
                const std::string what = std::string(edition) + " " + table + " " + std::to_string(e._XIRID);
                EXPECT_EQ(e._XIRID, g._XIRID) << what;
                EXPECT_EQ(e._XIRGROUP, g._XIRGROUP) << what;
                EXPECT_EQ(e._XAGTYPES, g._XAGTYPES) << what;
                EXPECT_EQ(e._XISTARTROW, g._XISTARTROW) << what;
                EXPECT_EQ(e.LPAGESKIP(), g.LPAGESKIP()) << what;
                for (long field : {1, 2, 3, 5, 6, 8, 16, 21, 28}) {
                    EXPECT_EQ(e.GETCOL(field), g.GETCOL(field)) << what << " field " << field;
                    EXPECT_EQ(e.GETSCOL(field), g.GETSCOL(field)) << what << " field " << field;
                }
                EXPECT_FALSE(german(e._XCRDESCR)) << what << ": " << e._XCRDESCR;
                EXPECT_NE(e._XCFNAME, g._XCFNAME) << what;
                tamo::office::Workbook en_wb, de_wb;
                ASSERT_TRUE(en_wb.load((out / e._XCFNAME).string())) << what << ": " << en_wb.error();
                ASSERT_TRUE(de_wb.load((md / g._XCFNAME).string())) << what << ": " << de_wb.error();
                ASSERT_EQ(en_wb.sheetCount(), de_wb.sheetCount()) << what;
                EXPECT_EQ(en_wb.sheetName(1), "Sheet1") << what;
                if (en_wb.sheetCount() > 1) {
                    EXPECT_EQ(en_wb.sheetName(2), "Summary") << what;
                }
                for (int sheet = 1; sheet <= en_wb.sheetCount(); ++sheet) {
                    ASSERT_TRUE(en_wb.selectSheet(sheet));
                    EXPECT_FALSE(en_wb.cellText("A1").empty()) << what;
                    EXPECT_FALSE(german(en_wb.cellText("A1"))) << what << ": " << en_wb.cellText("A1");
                    EXPECT_FALSE(german(en_wb.header())) << what << ": " << en_wb.header();
                    EXPECT_NE(en_wb.header().find("$PB$"), std::string::npos) << what;
                }
            }
        }
        // The titles the report dialog offers.
        tamo::app::OYINIFILE zaza((out / "ZAZA.INI").string());
        const auto titles = zaza.GETCOLLECTION("Title");
        ASSERT_EQ(titles.size(), 3u) << edition;
        EXPECT_EQ(titles[1].textOr(), "Offer") << edition;
    }
    tamo::tender::reports::KXREPORTS de((md / "KXREPS.DBF").string());
    EXPECT_EQ(de._AREPORTS.at(0)->_XCRDESCR, "Aufmaßblätter");
    EXPECT_EQ(de._AREPORTS.at(0)->_XCFNAME, "Aufmass_bl.xlsx");
}

// An English edition whose English definitions are missing is refused, not
// built with the German reports.
TEST_F(MasterData, EnglishEditionWithoutItsTenderReportsIsRefused) {
    const auto src = root / "src";
    stdfs::copy(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", src, stdfs::copy_options::recursive);
    stdfs::remove(src / "ENGLISH" / "kxreps.tsv");
    EXPECT_TRUE(tamo::masterdata::build(src.string(), (root / "de").string(), {}, "DE"));
    EXPECT_FALSE(tamo::masterdata::build(src.string(), (root / "us").string(), {}, "US"));
}

// The default workbook names: the German edition translates only the names
// marked so (in translation mode too); an English edition names every
// workbook in English.
TEST_F(MasterData, EnglishEditionNamesEveryTenderWorkbookInEnglish) {
    translationOn();
    T t;
    setTranslator(&t);
    tamo::common::setCurrentRevisionNumber(3);
    const struct {
        int id;
        const char* german;
        const char* english;
    } cases[] = {
        {1, "3__Aufmass_bl.xls", "3__TakeOffSheets.xls"},
        {2, "3__TakeOff_oz.xls", "3__TakeOff_oz.xls"},
        {4, "3__AufmassZ_i.xls", "3__TakeOffSummary_int.xls"},
        {6, "3__CostCalculation.xls", "3__CostCalculation.xls"},
        {9, "3__LV.xls", "3__BoQ.xls"},
        {10, "3__AuftragsLV.xls", "3__ContractBoQ.xls"},
        {11, "3__Rechnung.xls", "3__Invoice.xls"},
        {13, "3__Soll_Ist_gesamt.xls", "3__TargetActual_total.xls"},
        {16, "3__Aufmass_bl_pr.xls", "3__TakeOffSheets_priced.xls"},
    };
    for (bool english : {false, true}) {
        setup->_XLUK = english;
        for (const auto& c : cases) {
            tamo::tender::reports::KXREPORT r;
            r._XIRID = c.id;
            EXPECT_EQ(r.XLSFILENAME(), english ? c.english : c.german) << c.id;
        }
        // Every id with a name has its term: no translator's stand-in as a file name.
        for (int id = 1; id <= 21; ++id) {
            tamo::tender::reports::KXREPORT r;
            r._XIRID = id;
            EXPECT_EQ(r.XLSFILENAME().find("untranslated"), std::string::npos) << id;
        }
    }
    tamo::tender::reports::KXREPORT summary;
    summary._XIRID = 4;
    EXPECT_EQ(summary.TABS().at(0).caption, "Take-off summary");
    setup->_XLUK = false;
    EXPECT_EQ(summary.TABS().at(0).caption, "Aufmaß-Zusammenstellung");
    tamo::common::setCurrentRevisionNumber(0);
}

// The demo ZVEH catalogue and material catalogue read through the editor's
// own functions: two series, three subgroups, an item with its long text,
// time and price, the material groups through their two-field index.
TEST_F(MasterData, ShippedZvehCatalogueReadsThroughItsGroups) {
    tamo::app::OXDBSERVERPTR groups, zveh, matGroups, mat;
    ASSERT_TRUE(tamo::app::OPENDBSHARED((md / "MSP_ZVEH.DBF").string(),
                                        {{(md / "MSP_ZVEH.NTX").string(), "BLOCK_SERI"}}, false, groups));
    tamo::tender::ZVEHGROUPLIST list;
    EXPECT_TRUE(tamo::tender::SCANMSP_ZVEH(list, *groups));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].subgroups.size() + list[1].subgroups.size(), 3u);
    ASSERT_TRUE(
        tamo::app::OPENDBSHARED((md / "ZVEH2.DBF").string(), {{(md / "ZVEH2.NTX").string(), "CODE"}}, false, zveh));
    double minutes = 0, price = 0;
    EXPECT_TRUE(tamo::tender::GETZVEHPREISDATA("02.01001", *zveh, minutes, price));
    EXPECT_DOUBLE_EQ(minutes, 12.5);
    EXPECT_DOUBLE_EQ(price, 123.45);
    ASSERT_TRUE(tamo::app::OPENDBSHARED((md / "OXMATGR.DBF").string(),
                                        {{(md / "OXMATGR.NTX").string(), "BLOCK_SERI + ZU_SERIE"}}, false, matGroups));
    EXPECT_TRUE(tamo::tender::SCANMSP_ZVEH(list, *matGroups));
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].subgroups.size(), 2u);
    ASSERT_TRUE(
        tamo::app::OPENDBSHARED((md / "OXMAT.DBF").string(), {{(md / "OXMAT.NTX").string(), "MATCODE"}}, false, mat));
    tamo::tender::POSDATA data;
    EXPECT_TRUE(tamo::tender::GETZVEHPOSDATA(nullptr, mat.get(), "E0102.4711", data));
    EXPECT_EQ(data.unit, "m");
    EXPECT_EQ(data.kt, (std::vector<std::string>{"Kabelrinne 60x100", "verzinkt"}));
    EXPECT_EQ(data.lt.size(), 2u);
}
