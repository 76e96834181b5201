// The symbol manager's library update and its imports: the update table in
// the master data, a library of a second installation, the release-3
// library and signature files.
#include <QDialog>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "app/storage/tableset.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/osystempick.h"
#include "common/strings.h"
#include "common/tests/iconfixtures.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "symbols/oxsl.h"
#include "symbols/oxslresmerge.h"
#include "symbols/symman.h"
#include "symbols/symmantablib.h"
#include "symbols/symmantabsym.h"
#include "symbols/tests/libfixture.h"
#include "symbols/tests/libraryfaultloop.h"

namespace tamo::symbols::testing {
namespace {

namespace gt = gui::test;
namespace stdfs = std::filesystem;
using List = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

std::vector<std::string> importRow(const std::string& oz, const std::string& descr, const std::string& shortcut = "",
                                   const std::string& macro = "", const std::string& data = "") {
    std::vector<std::string> r(16);
    r[0] = oz;
    r[1] = descr;
    r[2] = shortcut;
    r[3] = macro;
    r[4] = data;
    return r;
}

// "OZ description shortcut macro" of every item of a tree.
List importItems(const OYOBS& tree) {
    List out;
    for (const auto& item : tree._XAOBLIST)
        out.push_back(common::trimSpaces(item->_XCOZ) + " " + common::trimSpaces(item->_XCDESCR) + " " +
                      common::trimSpaces(item->_XCSHORTCUT) + " " + common::trimSpaces(item->_XCMACRO));
    return out;
}

class SymManImport : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        app::setIniDirectory(folder_.path());
        other_ = folder_.file("OTHER/DB");
        stdfs::create_directories(other_);
    }

    std::unique_ptr<SYMMANDIALOG> open(const std::string& item) {
        auto w = std::make_unique<SYMMANDIALOG>(nullptr, false, true);
        EXPECT_NE(w->_XSIRC, -1);
        EXPECT_TRUE(w->get<app::OYTREEVIEW>("TVOBS").selectItem(item)) << item;
        w->TREEVIEWSELECTIONCHANGED();
        return w;
    }

    // OZ and DWG of every record of a symbol table, in record order.
    static List symbolRecords(const std::string& file) {
        dbf::Table t;
        List out;
        if (!t.open(file, dbf::Share::Shared)) return {"<no table>"};
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.getString("OZ", true) + " " + t.getString("DWG", true));
        return out;
    }

    void otherSymbols(const std::vector<std::pair<std::string, std::string>>& recs) {
        app::OXDBSERVER t;
        ASSERT_TRUE(t.create(other_ + "/OXSL.DBF", OXSLSYMS::newTableStructure()));
        for (const auto& [oz, dwg] : recs) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("DESCR", "Fremd " + dwg));
            EXPECT_TRUE(t.putString("DWG", dwg));
            ASSERT_TRUE(t.commit());
        }
        t.close();
    }

    // The second installation: library 005 whose memo and groups refer to
    // layers of its own, a type and an application both installations have
    // and a tag only it has; its library 004 exists here too.
    void otherInstallation() {
        copyFixture("OXSL.INI", other_ + "/OXSL.INI");
        buildTrees(other_ + "/OXSLGR.DBF",
                   {importRow("001004", "Eigene"),
                    importRow("001005", "Fremde Bibliothek", "", "",
                              "[LAYER]\r\n001\r\n005001\r\n[ENDLAYER]\r\n"
                              "[ATTDEF]\r\n001\r\nTYP\r\n\r\n0\r\n[ENDATTDEF]\r\n"
                              "[ATTDEF]\r\n002\r\nHOEHE\r\n005002\r\n1\r\n[ENDATTDEF]\r\n"),
                    importRow("00100501", "Gruppe"),
                    importRow("0010050101", "Untergruppe A", "", "", "002005001\r\n003001001\r\n004010\r\n005002\r\n"),
                    importRow("0010050102", "Untergruppe B", "", "", "002005001\r\n002005002\r\n"),
                    importRow("002005", "Fremde Layer"), importRow("002005001", "F-LAYER-1", "3"),
                    importRow("002005002", "F-LAYER-2", "5"), importRow("003001", "Leuchten fremd"),
                    importRow("003001001", "Aufbauleuchte fremd", "AB", "0.1"),
                    importRow("004010", "Beleuchtung fremd"), importRow("005002", "Höhe", "HOEHE", "1")});
        otherSymbols({{"00401010001", "OTHER"},
                      {"00501010001", "GOOD"},
                      {"00501010002", "../EVIL"},
                      {"00501010003", ""},
                      {"00501010004", "SUB\\X"},
                      {"00501010005", ".."}});
        const std::string cells = folder_.file("OTHER/CAD_ILIB/005");
        for (const char* end : {".DWG", ".SLD", ".BMP", "_35.BMP", "_40.BMP", "_16.BMP"})
            testsupport::writeAll(cells + "/GOOD" + end, std::string("good") + end);
        // What the hostile names would reach from the library folder.
        testsupport::writeAll(folder_.file("OTHER/CAD_ILIB/EVIL.DWG"), "evil");
    }

    // Answers the folder chooser and picks the library in the other tree.
    void chooseLibrary(const std::string& folder, const std::string& library) {
        gt::queueFileAnswer({folder});
        gt::onDialog("OSYSTEMPICKDIALOG", [library](gui::Dialog& d) {
            auto& pick = dynamic_cast<classification::OSYSTEMPICKDIALOG&>(d);
            EXPECT_TRUE(pick.tv().selectItem(library)) << library;
            pick.TREEVIEWSELECTIONCHANGED();
            EXPECT_TRUE(pick.PBOK()) << library;
        });
    }

    std::string other_;
};

// ---- update

TEST_F(SymManImport, UpdateWithoutUpdateTableOnlyTellsSo) {
    auto w = open("0040101");
    gt::queueAnswer(gui::IDOK);
    w->PBUPDATE();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "z.Z. sind keine Update-Daten verfügbar");
    EXPECT_FALSE(w->UPDATEDATA());
}

// In an English edition the update's question reads in English, translated once.
TEST_F(SymManImport, UpdateAsksInTheEditionsLanguage) {
    const std::string lang = folder_.file("LANG");
    stdfs::create_directories(lang);
    {
        dbf::Table terms;
        ASSERT_TRUE(
            terms.create(lang + "/OXLANG.DBF",
                         {{"TTAG", 'C', 40, 0}, {"TNAT", 'C', 60, 0}, {"TFOR", 'C', 60, 0}, {"TCODE", 'C', 120, 0}},
                         dbf::Share::Exclusive, cp::CodePage::CP1252));
        for (const auto& [nat, foreign] : std::vector<std::pair<std::string, std::string>>{
                 {"Update fuer Standard-Bilbliothek, System-Layer", "Update of the standard library, system layers,"},
                 {"Attribute und Applikationen durchfuehren ?", "attributes and applications ?"},
                 {"Anfrage", "Query"}}) {
            ASSERT_TRUE(terms.appendBlank());
            ASSERT_TRUE(terms.putString("TTAG", "MBOX") && terms.putString("TNAT", nat) &&
                        terms.putString("TFOR", foreign) && terms.commit());
        }
    }
    buildLibrary(settings_.master);
    buildTrees(settings_.master + "/OXSLGRUP.DBF", {importRow("004003", "Materialspezifikation")});
    app::OYSETUP setup("MVLT.INI", "NET");
    setup._XLUK = true;
    setup._XLTRANSLATE = true;
    app::setAppObject(&setup);
    auto translator = std::make_unique<app::T>(lang);
    app::setTranslator(translator.get());
    {
        auto w = open("0040101");
        gt::reset();
        gt::queueAnswer(gui::IDNO);
        w->PBUPDATE();
        w->CLEANUP();
    }
    app::setTranslator(nullptr);
    app::setAppObject(nullptr);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text,
              "Update of the standard library, system layers,\r\nattributes and applications ?");
    EXPECT_NE(gt::shownBoxes()[0].caption.find("Query"), std::string::npos) << gt::shownBoxes()[0].caption;
}

// Applications, tags and system layers are replaced by the update table's
// trees; a kind the table lacks stays; empty tag macros become "0"; "No"
// changes nothing.
TEST_F(SymManImport, UpdateReplacesTheTreesTheTableHas) {
    struct Case {
        std::string name;
        Rows rows;
        int answer;
        List apps, tags, systemLayers;
    };
    const List ownApps{"001 Ausführungsart  ", "010 Beleuchtung  "};
    const List ownTags{"001 Ausführungsart TYP 0", "088 Elevation Label VLT_ELEVATION 0"};
    const List ownSystem{"001 Beleuchtung E_LICHT 2", "002 Steckdosen E_STECKDOSEN 4"};
    const Case cases[] = {
        {"no tags",
         {importRow("004003", "Materialspezifikation"), importRow("006003", "Vorschau", "E__VORANSICHT", "1")},
         gui::IDYES,
         {"003 Materialspezifikation  "},
         ownTags,
         {"003 Vorschau E__VORANSICHT 1"}},
        {"tags",
         {importRow("005001", "Ausführungsart", "TYP", ""), importRow("005005", "Raum", "RAUM", "1")},
         gui::IDYES,
         ownApps,
         {"001 Ausführungsart TYP 0", "005 Raum RAUM 1"},
         ownSystem},
        {"answered no", {importRow("004003", "Materialspezifikation")}, gui::IDNO, ownApps, ownTags, ownSystem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildLibrary(settings_.master);
        buildTrees(settings_.master + "/OXSLGRUP.DBF", c.rows);
        gt::reset();
        gt::setActive(true);
        {
            auto w = open("0040101");
            // A tag edit on the library page outlives the update.
            auto& page = dynamic_cast<SYMMANTABLIBPROPDIALOG&>(*w->OTABLIB());
            ASSERT_TRUE(page.currentTag());
            page.currentTag()->_XCSHORTCUT = "TYPX";
            gt::queueAnswer(c.answer);
            w->PBUPDATE();
            if (c.answer == gui::IDYES) {
                EXPECT_EQ(page.get<gui::ListView>("LVATT").text(1, "ATT_NAME"), "TYPX");
            }
            ASSERT_EQ(gt::shownBoxes().size(), 1u);
            EXPECT_EQ(gt::shownBoxes()[0].text,
                      "Update für Standard-Bilbliothek, System-Layer\r\nAttribute und Applikationen durchführen ?");
            EXPECT_EQ(gt::shownBoxes()[0].flags & gui::MB_DEFBUTTON2, 0u);
            w->CLEANUP();
        }
        OXSL lib;
        ASSERT_EQ(lib._XSIRC, 0);
        EXPECT_EQ(importItems(*lib._XOAPPS), c.apps);
        EXPECT_EQ(importItems(*lib._XOSYSTEMLAYERS), c.systemLayers);
        List tags = importItems(*lib._XOATTS);
        // The elevation tag comes back whenever the library is loaded.
        tags.erase(std::remove(tags.begin(), tags.end(), "088 Elevation Label VLT_ELEVATION 0"), tags.end());
        List wanted = c.tags;
        wanted.erase(std::remove(wanted.begin(), wanted.end(), "088 Elevation Label VLT_ELEVATION 0"), wanted.end());
        EXPECT_EQ(tags, wanted);
    }
}

// An update table that cannot be loaded updates no tree, also not those of
// the systems after the first, and the update answers false.
TEST_F(SymManImport, UnreadableUpdateTableUpdatesNothing) {
    buildLibrary(settings_.master);
    testsupport::writeAll(settings_.master + "/OXSLGRUP.DBF", "no table at all");
    OXSL before;
    ASSERT_EQ(before._XSIRC, 0);
    const List apps = importItems(*before._XOAPPS), tags = importItems(*before._XOATTS),
               systemLayers = importItems(*before._XOSYSTEMLAYERS);
    {
        auto w = open("0040101");
        gt::queueAnswer(gui::IDYES);
        gt::queueAnswer(gui::IDNO);  // no retry of the table that cannot be opened
        w->PBUPDATE();
        ASSERT_EQ(gt::shownBoxes().size(), 2u);
        EXPECT_NE(gt::shownBoxes()[1].text.find("OXSLGRUP.DBF"), std::string::npos) << gt::shownBoxes()[1].text;
        gt::queueAnswer(gui::IDNO);
        EXPECT_FALSE(w->UPDATEDATA());
        EXPECT_EQ(gt::shownBoxes().size(), 3u) << "one refused opening, no attempt at the systems after it";
        w->CLEANUP();
    }
    OXSL after;
    ASSERT_EQ(after._XSIRC, 0);
    EXPECT_EQ(importItems(*after._XOAPPS), apps);
    EXPECT_EQ(importItems(*after._XOATTS), tags);
    EXPECT_EQ(importItems(*after._XOSYSTEMLAYERS), systemLayers);
}

// ---- library from another installation

// The refusals: the current master data (in another letter case), a folder
// without library tables, a library that exists here, a library number
// that is no number. Each leaves the library as it was.
TEST_F(SymManImport, ImportRefusals) {
    otherInstallation();
    struct Case {
        std::string name, folder, library, box;
    };
    std::string upper = settings_.master;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
    const Case cases[] = {
        {"current", upper, "", "Kein Import aus aktueller Datenbank möglich."},
        {"no tables", folder_.file("OTHER"), "", "Gewähltes Verzeichnis enthält keine tamoCAD-Stammdaten."},
        {"exists", other_, "004", "Bibliothek bereits vorhanden -> Abbruch."},
    };
    const List before = symbolRecords(table());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gt::reset();
        gt::setActive(true);
        {
            auto w = open("004");
            chooseLibrary(c.folder, c.library);
            gt::queueAnswer(gui::IDOK);
            w->PBCONVERTR4();
            ASSERT_EQ(gt::shownBoxes().size(), 1u);
            EXPECT_EQ(gt::shownBoxes()[0].text, c.box);
            EXPECT_NE(gt::shownBoxes()[0].caption.find("Info"), std::string::npos);
            EXPECT_FALSE(w->OOBS()->SEEKOB("005"));
            EXPECT_EQ(gt::shownDialogs(), c.library.empty() ? List{} : List{"OSYSTEMPICKDIALOG"});
            w->CLEANUP();
        }
        EXPECT_EQ(symbolRecords(table()), before);
        EXPECT_FALSE(stdfs::exists(settings_.symbols + "/005"));
        ASSERT_EQ(gt::fileRequests().size(), 1u);
        EXPECT_EQ(gt::fileRequests()[0].kind, "folder");
        EXPECT_EQ(gt::fileRequests()[0].caption, "Wählen Sie ein tamoCAD-Stammverzeichnis (TYSOFT\\Stammdaten\\DB)");
        EXPECT_FALSE(gt::fileRequests()[0].initialDir.empty());
    }

    // A library whose number would name a folder outside the library folder.
    buildTrees(other_ + "/OXSLGR.DBF", {importRow("001/..", "Fremde Bibliothek")});
    gt::reset();
    gt::setActive(true);
    auto w = open("004");
    chooseLibrary(other_, "/..");
    gt::queueAnswer(gui::IDOK);
    w->PBCONVERTR4();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Gewähltes Verzeichnis enthält keine tamoCAD-Stammdaten.");
    EXPECT_EQ(gt::shownDialogs(), List{"OSYSTEMPICKDIALOG"});
    EXPECT_EQ(symbolRecords(table()), before);
}

// The whole import: symbols with their files (hostile drawing names left
// out), the library's sub-tree, and the dependent resources listed once
// each, parents first, new ones marked; the marks as changed are applied.
TEST_F(SymManImport, ImportsALibraryWithItsResources) {
    otherInstallation();
    List listed;
    gt::onDialog("OXSLRESMERGEDIALOG", [&](gui::Dialog& d) {
        auto& lv = d.get<gui::ListView>("LVMERGE");
        for (int i = 1; i <= lv.itemCount(); ++i) {
            const auto row = lv.item(i);
            listed.push_back(std::string(row->image == 2 ? "+" : "-") + lv.text(i, "MERGE_CLASS") + " " +
                             lv.text(i, "MERGE_OZ"));
        }
        auto& merge = dynamic_cast<OXSLRESMERGEDIALOG&>(d);
        // Leave the second layer out, overwrite the application.
        for (const auto& [row, mark] : std::vector<std::pair<int, bool>>{{3, false}, {6, true}}) {
            lv.deselectAll();
            lv.selectItem(row);
            merge.DISPATCHLVS("LVMERGE");
            merge.MARK(mark);
        }
        merge.PBCLOSE();
    });
    {
        auto w = open("004");
        chooseLibrary(other_, "005");
        w->PBCONVERTR4();
        EXPECT_TRUE(gt::shownBoxes().empty());
        EXPECT_TRUE(w->OOBS()->SEEKOB("0050102"));
        w->CLEANUP();
    }
    const std::string layer = OXSLRESMERGEDIALOG::classText("002");
    const std::string type = OXSLRESMERGEDIALOG::classText("003");
    EXPECT_EQ(listed, (List{"+" + layer + " 005", "+" + layer + " 005001", "+" + layer + " 005002", "-" + type + " 001",
                            "-" + type + " 001001", "-" + OXSLRESMERGEDIALOG::classText("004") + " 010",
                            "+" + OXSLRESMERGEDIALOG::classText("005") + " 002"}));

    OXSL lib;
    ASSERT_EQ(lib._XSIRC, 0);
    EXPECT_EQ(importItems(*lib._XOLAYERS),
              (List{"001 Elektro  ", "001001 E-LICHT-SYM 2 ", "001002 ($X0);-SYM;-TXT 0 ", "001003 E-LICHT-2 abc ",
                    "005 Fremde Layer  ", "005001 F-LAYER-1 3 "}));
    EXPECT_EQ(common::trimSpaces(lib._XOTYPES->SEEKOB("001001")->_XCDESCR), "Aufbauleuchte");
    EXPECT_EQ(common::trimSpaces(lib._XOAPPS->SEEKOB("010")->_XCDESCR), "Beleuchtung fremd");
    ASSERT_TRUE(lib._XOATTS->SEEKOB("002"));
    EXPECT_EQ(common::trimSpaces(lib._XOATTS->SEEKOB("002")->_XCSHORTCUT), "HOEHE");
    ASSERT_TRUE(lib._XOOBS->SEEKOB("0050101"));
    EXPECT_EQ(lib._XOOBS->SEEKOB("005")->_XUDATA.textOr(),
              "[LAYER]\r\n001\r\n005001\r\n[ENDLAYER]\r\n"
              "[ATTDEF]\r\n001\r\nTYP\r\n\r\n0\r\n[ENDATTDEF]\r\n"
              "[ATTDEF]\r\n002\r\nHOEHE\r\n005002\r\n1\r\n[ENDATTDEF]\r\n");

    // One symbol came along; the records with hostile or empty names did not.
    const List records = symbolRecords(table());
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back(), "00501010001 GOOD");
    EXPECT_EQ(
        std::count_if(records.begin(), records.end(), [](const std::string& r) { return r.rfind("005", 0) == 0; }), 1);
    List files;
    for (const auto& e : stdfs::directory_iterator(settings_.symbols + "/005")) files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (List{"GOOD.BMP", "GOOD.DWG", "GOOD.SLD", "GOOD_16.BMP", "GOOD_35.BMP", "GOOD_40.BMP"}));
    EXPECT_EQ(testsupport::readAll(settings_.symbols + "/005/GOOD_35.BMP"), "good_35.BMP");
    EXPECT_FALSE(stdfs::exists(settings_.symbols + "/EVIL.DWG"));
    EXPECT_FALSE(stdfs::exists(settings_.symbols + "/005/SUB"));
}

// ---- release 3

// "No" changes nothing; "Yes" converts into library 002 and shows the result.
TEST_F(SymManImport, ReleaseThreeConversion) {
    const List before = symbolRecords(table());
    auto w = open("0020101");
    gt::queueAnswer(gui::IDNO);
    w->PBCONVERT();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text,
              "Importiere Symbolbibliothek aus tamoCAD 3.x\r\nBestehende Symbole werden ggf. überschrieben.\r\n"
              "Fortfahren ?");
    EXPECT_NE(gt::shownBoxes()[0].flags & gui::MB_DEFBUTTON2, 0u);
    EXPECT_EQ(symbolRecords(table()), before);

    // Yes: library 002 holds the converted symbols and the list shows them.
    const std::string in = folder_.file("OLD/IN"), sld = folder_.file("OLD/SLD");
    EXPECT_TRUE(profile::writeString(folder_.file("OXF.INI"), "tamoCAD path", "IN", in));
    EXPECT_TRUE(profile::writeString(folder_.file("OXF.INI"), "tamoCAD path", "IN_SLD", sld));
    {
        stdfs::create_directories(sld);
        dbf::Table t;
        ASSERT_TRUE(
            t.create(sld + "/ICONS.DBF",
                     {{"SYMBOL", 'C', 6, 0}, {"ID", 'C', 4, 0}, {"INSMODE", 'C', 2, 0}, {"DESCR", 'C', 40, 0}}));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("SYMBOL", "7"));
        EXPECT_TRUE(t.putString("ID", "V"));
        EXPECT_TRUE(t.putString("DESCR", "Leuchte alt"));
        ASSERT_TRUE(t.commit());
        t.close();
        testsupport::writeAll(in + "/I007.DWG", "dwg");
        iconfix::writeSlide(sld + "/I007.SLD", {{0, 0, 100, 0}, {100, 0, 100, 100}});
    }
    gt::queueAnswer(gui::IDYES);
    w->PBCONVERT();
    List library002;
    for (const auto& r : symbolRecords(table()))
        if (r.rfind("002", 0) == 0) library002.push_back(r);
    EXPECT_EQ(library002, List{"00201010001 I007"});
    EXPECT_EQ(w->OLVSYMS().itemCount(), 1);
}

// ---- signature files

// A signature file whose drawing exists, answered No, leaves the group and
// the drawing as they were; a new one becomes a symbol with its files and
// the sizes of its [OXSL] section. The folder is remembered.
TEST_F(SymManImport, SignatureFiles) {
    const std::string sigs = folder_.file("SIGS");
    testsupport::writeAll(sigs + "/LAMP1.oxaSIG", "[OXSL]\r\nSX=9\r\n");
    testsupport::writeAll(sigs + "/LAMP1.DWG", "new lamp");
    testsupport::writeAll(settings_.symbols + "/004/LAMP1.DWG", "old lamp");
    testsupport::writeAll(sigs + "/NEU.oxaSIG",
                          "[OXSL]\r\nSX=1.5\r\nSY=2\r\nLX=0.5\r\nLY=0.25\r\nVX=3\r\nVY=4.125\r\n");
    for (const char* end : {".DWG", ".SLD", "_35.BMP"})
        testsupport::writeAll(sigs + "/NEU" + end, std::string("neu") + end);
    settings_.defaults["OXCA_PATH"] = Value(folder_.file("before"));
    const List before = symbolRecords(table());

    auto w = open("0040101");
    gt::queueFileAnswer({sigs + "/LAMP1.oxaSIG"});
    gt::queueAnswer(gui::IDNO);
    w->PBIMPORTCA();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Symbol: LAMP1 existiert in dieser Bibliothek bereits.\r\nÜberschreiben ?");
    EXPECT_EQ(symbolRecords(table()), before);
    EXPECT_EQ(w->OLVSYMS().itemCount(), 1);
    EXPECT_EQ(testsupport::readAll(settings_.symbols + "/004/LAMP1.DWG"), "old lamp");
    ASSERT_EQ(gt::fileRequests().size(), 1u);
    EXPECT_EQ(gt::fileRequests()[0].initialDir, folder_.file("before"));
    EXPECT_EQ(gt::fileRequests()[0].caption, "Signature File");
    EXPECT_EQ(settings_.defaults["OXCA_PATH"].textOr(), sigs);

    // A name longer than the drawing field is refused, not cut.
    const std::string longName(31, 'L');
    testsupport::writeAll(sigs + "/" + longName + ".oxaSIG", "[OXSL]\r\n");
    testsupport::writeAll(sigs + "/" + longName + ".DWG", "long");
    gt::queueFileAnswer({sigs + "/" + longName + ".oxaSIG"});
    gt::queueAnswer(gui::IDOK);
    w->PBIMPORTCA();
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_NE(gt::shownBoxes()[1].text.find("zu lang"), std::string::npos) << gt::shownBoxes()[1].text;
    EXPECT_EQ(symbolRecords(table()), before);
    EXPECT_FALSE(stdfs::exists(settings_.symbols + "/004/" + longName.substr(0, 30) + ".DWG"));

    gt::queueFileAnswer({sigs + "/NEU.oxaSIG"});
    w->PBIMPORTCA();
    EXPECT_EQ(gt::fileRequests().back().initialDir, sigs);
    ASSERT_EQ(w->OLVSYMS().itemCount(), 2);
    const OXSLSYMPTR sym = w->OCURRENTSYM();
    ASSERT_TRUE(sym);
    EXPECT_EQ(common::trimSpaces(sym->_XCDWG), "NEU");
    EXPECT_EQ(common::trimSpaces(sym->_XCDESCR), "NEU");
    EXPECT_EQ((std::vector<double>{sym->_XFSX, sym->_XFSY, sym->_XFLX, sym->_XFLY, sym->_XFVX, sym->_XFVY}),
              (std::vector<double>{1.5, 2, 0.5, 0.25, 3, 4.125}));
    EXPECT_EQ(testsupport::readAll(sym->CDWGFILE()), "neu.DWG");
    EXPECT_EQ(testsupport::readAll(sym->CSLDFILE()), "neu.SLD");
    EXPECT_EQ(testsupport::readAll(sym->CBMP35FILE()), "neu_35.BMP");
    EXPECT_FALSE(stdfs::exists(sym->CBMP40FILE()));
    w->CLEANUP();
    OXSL lib;
    const auto stored = lib._XOSYMS->GETSYM(sym->_XCOZ);
    ASSERT_TRUE(stored);
    EXPECT_EQ(common::trimSpaces(stored->_XCDWG), "NEU");
    EXPECT_DOUBLE_EQ(stored->_XFVY, 4.125);
}

// A library of another installation on a failing disk: its two symbols, their
// files and its groups come in whole or not at all, and a failure says which
// file and why.
TEST_F(SymManImport, LibraryImportOnAFailingDisk) {
    buildTrees(other_ + "/OXSLGR.DBF", {importRow("001005", "Fremde Bibliothek"), importRow("00100501", "Gruppe"),
                                        importRow("0010050101", "Untergruppe A")});
    otherSymbols({{"00501010001", "GOOD"}, {"00501010002", "BETTER"}});
    for (const char* cell : {"GOOD", "BETTER"})
        for (const char* end : {".DWG", ".SLD", "_35.BMP"})
            testsupport::writeAll(folder_.file("OTHER/CAD_ILIB/005/") + cell + end, std::string(cell) + end);
    // A file of that library left from before is kept until the copy is whole.
    testsupport::writeAll(settings_.symbols + "/005/GOOD.DWG", "left before");
    // The first opening completes the library's tables; the runs start after it.
    open("004").reset();
    std::unique_ptr<SYMMANDIALOG> w;
    const auto [failed, old] = libraryFaultLoop(
        {settings_.master, settings_.symbols + "/005"},
        [&](const std::function<void()>& arm) {
            w = open("004");
            chooseLibrary(other_, "005");
            arm();
            w->PBCONVERTR4();
            return gt::shownBoxes().empty() && w->OOBS()->SEEKOB("0050101") != nullptr;
        },
        [&] { w.reset(); });
    std::printf("library import: %ld calls failed in turn, %ld left all as before\n", failed, old);
    EXPECT_GT(failed, 10);
    EXPECT_GT(old, 10);
}

// Signature files on a failing disk: the new symbol's record and the files
// copied for it (one of them over an existing drawing) come whole or not at
// all, and a failure says which file and why.
TEST_F(SymManImport, SignatureImportOnAFailingDisk) {
    const std::string sigs = folder_.file("SIGS");
    testsupport::writeAll(sigs + "/LAMP1.oxaSIG", "[OXSL]\r\nSX=9\r\n");
    for (const char* end : {".DWG", ".SLD", "_35.BMP"}) testsupport::writeAll(sigs + "/LAMP1" + end, end);
    testsupport::writeAll(settings_.symbols + "/004/LAMP1.DWG", "old lamp");
    // The page's own values are saved before the import begins: the runs start after that.
    open("0040101")->OTABSYM()->SAVEDATA();
    std::unique_ptr<SYMMANDIALOG> w;
    const auto [failed, old] = libraryFaultLoop(
        {settings_.master, settings_.symbols + "/004"},
        [&](const std::function<void()>& arm) {
            w = open("0040101");
            gt::queueFileAnswer({sigs + "/LAMP1.oxaSIG"});
            gt::queueAnswer(gui::IDYES);
            arm();
            w->PBIMPORTCA();
            // The question whether to overwrite the drawing, and no other box.
            return gt::shownBoxes().size() == 1 && w->OLVSYMS().itemCount() == 2;
        },
        [&] { w.reset(); });
    std::printf("signature import: %ld calls failed in turn, %ld left all as before\n", failed, old);
    EXPECT_GT(failed, 5);
    EXPECT_GT(old, 5);
}

}  // namespace
}  // namespace tamo::symbols::testing
