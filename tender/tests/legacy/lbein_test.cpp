// The LB-E import dialog: file choice, the preview of the first lines, its
// input checks, and the import into the material catalogue of the profile
// folder with its completion pass (also over a second file). The catalogue
// is read back with dbfread.
#include "tender/legacy/lbein.h"
#include "app/tests/workbook_readback.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <QDialog>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"
#include "tender/tests/zveh_testenv.h"
#include "testsupport/foldersnapshot.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// One record of a table as dbfread reads it: field -> value, texts with CR
// and LF written as \r and \n, logicals as T and F, nothing as an empty text.
using LbeInRecord = std::map<std::string, std::string>;

// Runs a small Python script that prints one field=value line per field and "--" after each
// record. Line ends inside a value are escaped, so a value stays on one line. A field the table
// lacks prints as empty, which lets the same call read the catalogue before the import has added
// LP and ORIG.
std::vector<LbeInRecord> lbeInStored(const std::string& table, const std::string& fields) {
    // Starts with one open record. Each "--" opens the next, so one empty record is left at the
    // end and is removed below; an empty table thus gives an empty list.
    std::vector<LbeInRecord> rows(1);
    for (const std::string& line :
         readback::pythonLines("import dbfread,sys\n"
                               "def show(v):\n"
                               "  if isinstance(v, bool): return 'T' if v else 'F'\n"
                               "  if v is None: return ''\n"
                               "  return str(v).replace(chr(13), chr(92) + 'r').replace(chr(10), chr(92) + 'n')\n"
                               "for r in dbfread.DBF(sys.argv[1]):\n"
                               "  for f in sys.argv[2].split(','): print(f + '=' + show(r.get(f)))\n"
                               "  print('--')",
                               {table, fields}, false)) {
        if (line == "--") {
            rows.emplace_back();
            continue;
        }
        // Split at the first "=", so a value that contains one stays whole.
        const auto eq = line.find('=');
        rows.back()[line.substr(0, eq)] = line.substr(eq + 1);
    }
    rows.pop_back();
    return rows;
}

// An LB-E line: code from column 5, kind in column 13, text from column 20,
// unit in columns 74-75.
std::string lbeInLine(const std::string& code, const std::string& kind, const std::string& text,
                      const std::string& unit = "") {
    // Builds the line at 75 columns. The text field takes 43 characters from index 19 to 61, and
    // the unit starts at index 73.
    std::string line(75, ' ');
    line.replace(4, code.size(), code);
    line.replace(12, 1, kind);
    std::string t = text;
    // Length is counted in characters, not bytes, because the line is converted to one byte per
    // character when it is written. "mm²" is four bytes here but takes three columns in the file.
    if (cp::utf8Length(t) > 43) t = cp::utf8Left(t, 43);
    const std::string before = line.substr(0, 19);
    const std::string after = line.substr(19 + 43);
    std::string mid = t + std::string(43 - cp::utf8Length(t), ' ');
    line = before + mid + after;
    if (!unit.empty()) {
        // The offset is in bytes and so starts from the real size of the text part. For plain
        // ASCII it is 19 + 43 + 11 = 73; with one "²" it is 74, which is still column 74 of the
        // converted line.
        const std::size_t at = before.size() + mid.size() + (73 - 62);
        line.replace(at, unit.size(), unit);
    }
    return line;
}

// Cases here drive LBEINDIALOG through its controls and judge it by its error line, its preview
// and the two catalogue tables in the profile folder. The input files are made with lbeInLine and
// lbeFile, and materials() and groups() read the result from disk.
class LbeInDialog : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        prof = setup->CPROF();
        stdfs::create_directories(prof);
        // The group table starts empty, so the groups a test finds were written by its imports.
        zveh_test::writeGroupTable(file("OXMATGR.DBF"), {});
        // The shipped catalogue's layout: without the import's two marks.
        zveh_test::writeMaterialTable(file("OXMAT.DBF"), {{"0201___", "", "X", "", "Alt"}});
    }
    std::string file(const std::string& name) const { return (stdfs::path(prof) / name).string(); }
    // Writes the lines in the DOS character set, CR LF after each.
    std::string lbeFile(const std::string& name, const std::vector<std::string>& lines) const {
        std::string path = in(name);
        // The stream closes on return, so the file is complete when a dialog opens it. The
        // conversion to code page 850 is what gives umlauts and "²" a single column.
        std::ofstream out(path, std::ios::binary);
        for (const auto& l : lines) out << cp::fromUtf8(l, cp::CodePage::CP850) << "\r\n";
        return path;
    }
    // Keyed by MATCODE, so two records with the same code would collapse into the later one and
    // show up only as a smaller count than expected.
    std::map<std::string, LbeInRecord> materials() const {
        std::map<std::string, LbeInRecord> out;
        for (auto& r : lbeInStored(file("OXMAT.DBF"), "MATCODE,KURZTEXT1,KURZTEXT2,EINHEIT,LANGTEXT,LP,ORIG")) {
            // A blank logical reads as false.
            for (const char* mark : {"LP", "ORIG"})
                if (r[mark].empty()) r[mark] = "F";
            out[r["MATCODE"]] = r;
        }
        return out;
    }
    // Kept as a list in table order, so a group written twice shows as a second entry.
    std::vector<std::string> groups() const {
        std::vector<std::string> out;
        for (auto& r : lbeInStored(file("OXMATGR.DBF"), "BLOCK_SERI,ZU_SERIE,VON_CODE,BEZEICHNG"))
            out.push_back(r["BLOCK_SERI"] + "|" + r["ZU_SERIE"] + "|" + r["VON_CODE"] + "|" + r["BEZEICHNG"]);
        return out;
    }
    // Goes by visibility, since a hidden error line may still carry a caption.
    static std::string error(LBEINDIALOG& d) {
        return d.control("ERRMSG")->isVisible() ? d.control("ERRMSG")->caption() : std::string();
    }
    // Takes the path straight into the field, without the file choice. It returns nothing: success
    // or refusal is read from error(), the shown boxes and the tables.
    static void import(LBEINDIALOG& d, const std::string& path) {
        d.get<gui::Edit>("THESINGLELINEEDIT1").setText(path);
        d.press("PUSHBUTTON3");
    }
    std::string prof;
};

// Drops CR so that the text compares the same whether the edit field returns CR LF or LF.
std::string lbeInNoCr(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\r') out += c;
    return out;
}

TEST_F(LbeInDialog, PreviewShowsTheFirstHundredLinesAndRemovesItsTable) {
    std::vector<std::string> lines;
    // 250 lines go well past the preview's limit of 100. The first holds umlauts to check the
    // character set, and the blanks at the line ends must be gone in the preview.
    for (int i = 1; i <= 250; ++i) lines.push_back("Zeile " + std::to_string(i) + (i == 1 ? " für Räume" : "") + "   ");
    const std::string path = lbeFile("lang.onr", lines);
    LBEINDIALOG d(nullptr);
    // Blanks around the path are cut off; the caption below shows the bare path.
    d.get<gui::Edit>("THESINGLELINEEDIT1").setText("  " + path + " ");
    d.press("PUSHBUTTON2");
    std::string want;
    for (int i = 1; i <= 100; ++i) want += "Zeile " + std::to_string(i) + (i == 1 ? " für Räume" : "") + "\n";
    EXPECT_EQ(lbeInNoCr(d.get<gui::Edit>("THEMULTILINEEDIT1").text()), want);
    EXPECT_EQ(d.control("THEFIXEDTEXT2")->caption(), "Vorschau [" + path + "]:");
    EXPECT_EQ(error(d), "");
    // The preview's work table must be gone as soon as the preview is shown, not when the dialog
    // closes.
    EXPECT_FALSE(stdfs::exists(in("LBEPRV.TMP")));
    d.show();
    EXPECT_TRUE(d.savePng((stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "legacy" / "LBEINDIALOG.png").string()));

    const std::string empty = lbeFile("leer.onr", {});
    d.get<gui::Edit>("THESINGLELINEEDIT1").setText(empty);
    d.press("PUSHBUTTON2");
    // An empty file can be previewed: the text of the file before is cleared and the caption moves
    // on to the new path.
    EXPECT_EQ(d.get<gui::Edit>("THEMULTILINEEDIT1").text(), "");
    EXPECT_EQ(d.control("THEFIXEDTEXT2")->caption(), "Vorschau [" + empty + "]:");
}

TEST_F(LbeInDialog, MissingOrUnreadableFilesAreNamedAndChangeNothing) {
    // A path that exists but is a folder has to end in the same message as a missing file.
    stdfs::create_directories(in("ordner.onr"));
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {{"", "Keine LBE-Textdatei angegeben."},
                 {"   ", "Keine LBE-Textdatei angegeben."},
                 {in("fehlt.onr"), "Kann LB-E Textdatei nicht öffnen."},
                 {in("ordner.onr"), "Kann LB-E Textdatei nicht öffnen."}};
    const auto before = materials();
    for (const Case& c : cases)
        for (const char* button : {"PUSHBUTTON2", "PUSHBUTTON3"}) {
            // A new dialog for each button, so that a message or preview of the run before cannot
            // satisfy the check.
            LBEINDIALOG d(nullptr);
            d.get<gui::Edit>("THESINGLELINEEDIT1").setText(c.path);
            d.press(button);
            EXPECT_EQ(error(d), c.message) << c.path << " " << button;
            EXPECT_EQ(d.get<gui::Edit>("THEMULTILINEEDIT1").text(), "");
        }
    EXPECT_EQ(materials(), before);
    EXPECT_TRUE(groups().empty());
}

TEST_F(LbeInDialog, FileChoiceFillsTheFieldAndCancelKeepsIt) {
    LBEINDIALOG d(nullptr);
    d.get<gui::Edit>("THESINGLELINEEDIT1").setText("alt.onr");
    // An empty answer stands for a cancelled file choice, which must leave the typed name alone.
    gt::queueFileAnswer({});
    d.press("PUSHBUTTON1");
    EXPECT_EQ(d.get<gui::Edit>("THESINGLELINEEDIT1").text(), "alt.onr");
    gt::queueFileAnswer({in("neu.onr")});
    d.press("PUSHBUTTON1");
    EXPECT_EQ(d.get<gui::Edit>("THESINGLELINEEDIT1").text(), in("neu.onr"));
    d.press("PUSHBUTTON4");
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d.endCode(), 0);
}

TEST_F(LbeInDialog, ImportWritesHeadingsMaterialsAndTheCompletionPass) {
    // The order of the lines matters. Code 0101001 appears twice as a keyword and returns after
    // 0101002, 0101003 has no texts, 0101004 has an empty keyword, 0101005 has texts without a
    // keyword, and 03_____ is a remark whose group has no heading.
    const std::string path = lbeFile(
        "neubau.onr",
        {lbeInLine("", "0", "Elektroplanung Muster"), lbeInLine("01", "F", "Elektroinstallation"),
         lbeInLine("01_____", "G", "Vorbemerkung Zeile 1"), lbeInLine("01_____", "G", "Vorbemerkung Zeile 2"),
         lbeInLine("0101", "H", "Leitungen und Schalter"), lbeInLine("0101___", "I", "Bemerkung der Untergruppe"),
         lbeInLine("0101001", "N", "Mantelleitung NYM-J 3x1,5 mm² alte Fassung", "m"),
         lbeInLine("0101001", "N", "Mantelleitung NYM-J 5x2,5 mm² in Rohr, lose", "lm"),
         lbeInLine("0101001", "O", "in Rohr verlegen."), lbeInLine("0101002", "N", "Schalter für Feuchträume", "St"),
         lbeInLine("0101002", "L", "Grundtext."), lbeInLine("0101002", "O", "Aufputz, grau."),
         lbeInLine("0101002", "S", "        1000        2500"), lbeInLine("0101001", "O", "wieder da."),
         lbeInLine("0101003", "N", "Dose", "St"), lbeInLine("0101004", "N", ""),
         lbeInLine("0101005", "L", "Nur ein Grundtext ohne Stichwort, recht"),
         lbeInLine("0101005", "L", "zweite Zeile"), lbeInLine("03_____", "G", "Bemerkung ohne Gruppe")});
    LBEINDIALOG d(nullptr);
    import(d, path);
    EXPECT_EQ(error(d), "");
    EXPECT_FALSE(d.isEnded());
    EXPECT_FALSE(stdfs::exists(in("LBEPRV.TMP")));
    // A main group is stored under "allg" with its number in ZU_SERIE. A subgroup is stored under
    // its main group, with its number in VON_CODE. The title line of kind 0 makes no group.
    EXPECT_EQ(groups(), (std::vector<std::string>{"allg|01||Elektroinstallation", "01||0101|Leitungen und Schalter"}));

    auto m = materials();
    // Eight codes come from the file and one, 0201___, from SetUp.
    ASSERT_EQ(m.size(), 9u);
    const LbeInRecord remark = m["01_____"];
    EXPECT_EQ(remark.at("KURZTEXT1"), "Vorbemerkungen LG 01");
    // The completion pass puts the heading, with a blank before it, in front of the remark's
    // lines. The doubled backslashes match the reader's escaped CR LF.
    EXPECT_EQ(remark.at("LANGTEXT"), " Elektroinstallation\\r\\nVorbemerkung Zeile 1\\r\\nVorbemerkung Zeile 2");
    EXPECT_EQ(m["0101___"].at("KURZTEXT1"), "Vorbemerkungen ULG1 0101");
    EXPECT_EQ(m["0101___"].at("LANGTEXT"), " Leitungen und Schalter\\r\\nBemerkung der Untergruppe");
    // The second keyword of the code overwrites the first; the code coming
    // back after another starts its long text afresh.
    EXPECT_EQ(m["0101001"].at("KURZTEXT1"), "Mantelleitung NYM-J 5x2,5 mm² in Ro");
    // The keyword has 43 characters. The first short text takes 35 of them and the other 8 go
    // here, even though the cut falls inside a word.
    EXPECT_EQ(m["0101001"].at("KURZTEXT2"), "hr, lose");
    EXPECT_EQ(m["0101001"].at("EINHEIT"), "lm");
    EXPECT_EQ(m["0101001"].at("LANGTEXT"), "wieder da.");
    EXPECT_EQ(m["0101002"].at("KURZTEXT1"), "Schalter für Feuchträume");
    EXPECT_EQ(m["0101002"].at("LANGTEXT"), "Grundtext.\\r\\nAufputz, grau.");
    // A keyword without texts gets its short texts as they are stored.
    EXPECT_EQ(m["0101003"].at("LANGTEXT"), "Dose" + std::string(31 + 35, ' '));
    EXPECT_EQ(m["0101004"].at("KURZTEXT1"), "");
    // With an empty keyword the record is still written, but its long text stays empty instead of
    // getting 70 blanks.
    EXPECT_EQ(m["0101004"].at("LANGTEXT"), "");
    // Without a keyword the first base text serves as the short text, cut at 35 characters; the
    // long text below keeps the whole line.
    EXPECT_EQ(m["0101005"].at("KURZTEXT1"), "Nur ein Grundtext ohne Stichwort, r");
    EXPECT_EQ(m["0101005"].at("LANGTEXT"), "Nur ein Grundtext ohne Stichwort, recht\\r\\nzweite Zeile");
    // A remark without a known heading still gets a heading line, holding just the blank.
    EXPECT_EQ(m["03_____"].at("LANGTEXT"), " \\r\\nBemerkung ohne Gruppe");
    EXPECT_EQ(m["03_____"].at("KURZTEXT1"), "Vorbemerkungen LG 03");
    // A position text marks the material written before it.
    const std::map<std::string, std::string> lp = {{"01_____", "F"}, {"0101___", "F"}, {"0101001", "T"},
                                                   {"0101002", "T"}, {"0101003", "F"}, {"0101004", "F"},
                                                   {"0101005", "F"}, {"03_____", "F"}, {"0201___", "F"}};
    for (const auto& [code, want] : lp) EXPECT_EQ(m[code].at("LP"), want) << code;
    // Marks the records the file wrote; the one that was in the table before stays F, though the
    // completion pass changed its text.
    for (const auto& [code, rec] : m) EXPECT_EQ(rec.at("ORIG"), code == "0201___" ? "F" : "T") << code;
    // A remark of the table that the file did not write gets its line too.
    EXPECT_EQ(m["0201___"].at("LANGTEXT"), " \\r\\nAlt");
}

TEST_F(LbeInDialog, ASecondImportLeavesOneHeadingLineInTheRemarksItDoesNotRewrite) {
    // One dialog runs all three imports, so nothing kept from the file before may spoil the next.
    LBEINDIALOG d(nullptr);
    import(d,
           lbeFile("eins.onr", {lbeInLine("01", "F", "Elektroinstallation"), lbeInLine("01_____", "G", "Vorbemerkung"),
                                lbeInLine("03_____", "G", "Bemerkung ohne Gruppe")}));
    import(d, lbeFile("zwei.onr", {lbeInLine("02", "F", "Beleuchtung"), lbeInLine("0201001", "N", "Leuchte", "St")}));
    auto m = materials();
    // The second file does not mention this remark. The pass runs over it again and must see that
    // the heading line is already there, or the line would be doubled with each import.
    EXPECT_EQ(m["01_____"].at("LANGTEXT"), " Elektroinstallation\\r\\nVorbemerkung");
    EXPECT_EQ(m["03_____"].at("LANGTEXT"), " \\r\\nBemerkung ohne Gruppe");
    // Group 02 now has a heading, but this remark belongs to subgroup 0201, which has none, so its
    // heading line stays blank.
    EXPECT_EQ(m["0201___"].at("LANGTEXT"), " \\r\\nAlt");
    EXPECT_EQ(m["0201001"].at("LANGTEXT"), "Leuchte" + std::string(28 + 35, ' '));
    // A heading renamed since puts its new line in front of the old one.
    import(d, lbeFile("drei.onr", {lbeInLine("01", "F", "Elektro neu")}));
    // The map is a copy read from disk, so it has to be read again after the import.
    m = materials();
    EXPECT_EQ(m["01_____"].at("LANGTEXT"), " Elektro neu\\r\\n Elektroinstallation\\r\\nVorbemerkung");
    // The renamed heading replaces the text of group 01 in its row instead of adding a second row.
    EXPECT_EQ(groups(), (std::vector<std::string>{"allg|01||Elektro neu", "allg|02||Beleuchtung"}));
}

// A damaged file is refused whole before the catalogue is touched: the
// catalogue's folder and the project folder stay byte for byte as they were.
TEST_F(LbeInDialog, ADamagedFileIsRefusedWholeAndTheCatalogueStaysAsItWas) {
    std::string whole;
    for (const std::string& l :
         {lbeInLine("01", "F", "Elektroinstallation"), lbeInLine("0101001", "N", "Mantelleitung", "m"),
          lbeInLine("0101001", "O", "in Rohr.")})
        whole += l + "\r\n";
    const struct {
        std::string name, bytes, reason;
    } cases[] = {
        {"cut inside its last record", whole.substr(0, whole.size() - 30), "Zeile 3:\r\nDie Datei ist unvollständig"},
        {"empty", "", "Die Datei ist leer."},
        {"a record without kind", whole + "  0101\r\n", "Zeile 4:\r\nDer Satz hat keine gültige Satzart"},
        {"NUL bytes", whole + std::string(4, '\0') + "\r\n", "NUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = in("kaputt.onr");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        // Both snapshots come after the damaged file is written, so the input itself does not
        // count as a change.
        const auto catalogue = testsupport::folderSnapshot(prof);
        const auto folder = testsupport::folderSnapshot(project);
        gt::reset();
        gt::queueAnswer(gui::IDOK);
        LBEINDIALOG d(nullptr);
        import(d, path);
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        const std::string& text = gt::shownBoxes().back().text;
        // A search that may match at position 0 alone, so the message has to begin with this
        // sentence and the path; the reason may follow anywhere behind.
        EXPECT_EQ(text.rfind("Die Datei wurde nicht eingelesen, nichts wurde geändert.\r\n" + path, 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(testsupport::folderChanges(catalogue, testsupport::folderSnapshot(prof)), "");
        EXPECT_EQ(testsupport::folderChanges(folder, testsupport::folderSnapshot(project)), "");
    }
}

}  // namespace
