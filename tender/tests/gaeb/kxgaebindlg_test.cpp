// The GAEB import: the content check of the working copy, the reader on a
// DA 81 file that carries every record it knows, the round trip of the
// export's fixture revision, the refusals that leave the revision as it was,
// and the cost import.
#include "tender/gaeb/kxgaebindlg.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/value.h"
#include "data/dbstruct.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/editor/editordefaults.h"
#include "tender/filterlinks.h"
#include "tender/gaeb/gaeboutdlg.h"
#include "tender/gaeb90/gaeb90records.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/ozmaskdlg.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/forklimit.h"
#include "testsupport/hostilefiles.h"
#include "testsupport/killtest.h"
#include "testsupport/mounts.h"
#include "testsupport/sharedkill.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

// One 80-column record in the ANSI character set: the type in columns 1-2
// and each text at its column.
std::string gaebInRecord(const std::string& type, const std::vector<std::pair<int, std::string>>& fields) {
    std::string line = type + std::string(78, ' ');
    for (const auto& [col, text] : fields) {
        const std::string bytes = cp::fromUtf8(text, cp::CodePage::CP1252);
        line.replace(static_cast<std::size_t>(col - 1), bytes.size(), bytes);
    }
    return line;
}

std::string gaebInFileOf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// A text padded to the width in characters, followed by CR LF.
std::string gaebInTextLine(const std::string& text, std::size_t width) {
    std::size_t chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return text + std::string(width > chars ? width - chars : 0, ' ') + "\r\n";
}

// One row of the position table as the tests compare it.
struct GaebInRow {
    std::string oz, lbub, upos, posart1, posart2, postyp, status, statusDescr, unit, zz, jj, lb, matcode;
    double menge = 0, ep = 0, ep1 = 0, ep2 = 0, ep3 = 0, ep4 = 0, kosten = 0, hours = 0, minutes = 0;
    std::string kurztext, knrkt, langtext, knrlt, dsp;
};

class GaebImportEnv : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        KXCHECKDBS(project.string());
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(CHECKKXLVTITEL(titleTable()));
        ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
        ASSERT_TRUE(CHECKKXMA(maTable()));
        // Revision 3 in the project's revision list: its titles lock the mask.
        ASSERT_TRUE(CHECK_KXREVS(in("KXREVS.DBF")));
        {
            dbf::Table list;
            ASSERT_TRUE(list.open(in("KXREVS.DBF"), dbf::Share::Exclusive));
            ASSERT_TRUE(list.appendBlank());
            EXPECT_TRUE(list.putNumber("REVID", 3));
            EXPECT_TRUE(list.commit());
        }
        settings("1122PPPPI");
        // What the revision held before: a title, a position with a
        // quantity record, a discount.
        titles({"01", "0101"});
        positions({{.oz = "01010990", .menge = 2}});
        quantities({{"01010990", 2}});
        {
            LVTITEL t(titleTable(), mask);
            LVNACHL n(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), mask, t);
            ASSERT_TRUE(n.ADDNACHL(nullptr, "0101", "", false, 0, 7));
        }
        app::registerLaterDialog("KXFILTERLOGFILEDIALOG", [this](app::WindowHandle, const std::vector<Value>& a) {
            viewer.push_back(a.at(0).text() + (a.at(1).logical() ? " OEM" : ""));
            return app::DialogOutcome{};
        });
        answerCurrency();
    }
    // The currency dialog: its preset incoming currency is noted; EUR when
    // none, the billing currency DEM, then OK (or Cancel when asked).
    void answerCurrency() {
        gt::onDialog("CURINDIALOG", [this](gui::Dialog& d) {
            auto& in = d.get<gui::ComboBox>("CBCURIN");
            currencyPreset.push_back(in.currentItemNo() > 0 ? in.currentValue() : std::string());
            if (in.currentItemNo() == 0) in.selectValue("EUR");
            d.get<gui::ComboBox>("CBCURCUR").selectValue("DEM");
            d.press(cancelCurrency ? "PBCANCEL" : "PBOK");
        });
    }
    void TearDown() override {
        app::unregisterLaterDialog("KXFILTERLOGFILEDIALOG");
        RevisionEnv::TearDown();
    }
    void settings(const std::string& ozMask, const std::string& base = "EUR") {
        KXPROJEKTANGABEN stored(in(GETKXSET()));
        stored._XCOZMASKE = ozMask;
        stored._XCCURBASE = stored._XCCURCUR = base;
        stored._XCBEZEPAN2 = "Alt2";
        stored._XCBEZEPAN4 = "Alt4";
        ASSERT_TRUE(stored.SAVE2DB(in(GETKXSET())));
    }
    KXPROJEKTANGABEN storedSettings() const { return KXPROJEKTANGABEN(in(GETKXSET())); }
    // Removes every title and position: the project's mask may change then.
    void emptyRevision() {
        for (const std::string& table : {posTable(), titleTable(), maTable()}) stdfs::remove(table);
        stdfs::remove(posIndex());
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(CHECKKXLVTITEL(titleTable()));
        ASSERT_TRUE(CHECKKXMA(maTable()));
        ASSERT_FALSE(OZMASKEISLOCKED(project.string()));
    }
    // The file closed by its end record 99 unless it has one (or `whole`
    // is false: a file cut short).
    std::unique_ptr<KXGAEBINDIALOG> openWith(const std::string& content, bool ansi = true, bool whole = true) {
        const bool ended = content.rfind("99", 0) == 0 || content.find("\n99") != std::string::npos;
        EXPECT_TRUE(fs::writeFileAtomic(
            in("lv.D81"), whole && !ended ? content + gaebInFileOf({gaebInRecord("99", {})}) : content, false));
        auto d = std::make_unique<KXGAEBINDIALOG>(nullptr, true);
        d->get<gui::Edit>("SLEFILE").setText(" " + in("lv.D81") + " ");
        if (ansi) d->get<gui::Button>("RBAnsi").press();
        return d;
    }
    std::vector<GaebInRow> rows() {
        std::vector<GaebInRow> out;
        dbf::Table t;
        if (!t.open(posTable(), dbf::Share::Shared)) return out;
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.deleted()) continue;
            GaebInRow r;
            r.oz = t.getString("OZ", true);
            r.lbub = t.getString("LB_UB");
            r.upos = t.getString("UPOS");
            r.posart1 = t.getString("POSART1", true);
            r.posart2 = t.getString("POSART2", true);
            r.postyp = t.getString("POSTYP", true);
            r.status = t.getString("PSTATUS", true);
            r.statusDescr = t.getString("PSTATDESCR", true);
            r.unit = t.getString("EINHEIT", true);
            r.zz = t.getString("ZZ", true);
            r.jj = t.getString("JJ", true);
            r.lb = t.getString("LB", true);
            r.matcode = t.getString("MATCODE", true);
            r.menge = t.getNumber("MENGE");
            r.ep = t.getNumber("EP");
            r.ep1 = t.getNumber("EP1");
            r.ep2 = t.getNumber("EP2");
            r.ep3 = t.getNumber("EP3");
            r.ep4 = t.getNumber("EP4");
            r.kosten = t.getNumber("KOSTEN");
            r.hours = t.getNumber("MONTAGEH");
            r.minutes = t.getNumber("MONTAGEM");
            r.kurztext = t.getMemo("KURZTEXT");
            r.knrkt = t.getMemo("KNRKT");
            r.langtext = t.getMemo("LANGTEXT");
            r.knrlt = t.getMemo("KNRLT");
            r.dsp = t.getString("DSPSTRING", true);
            out.push_back(r);
        }
        return out;
    }
    // "OZ|LB_UB|UPOS|POSART1" of every row, in table order.
    std::vector<std::string> rowKeys() {
        std::vector<std::string> out;
        for (const GaebInRow& r : rows()) out.push_back(r.oz + "|" + r.lbub + "|" + r.upos + "|" + r.posart1);
        return out;
    }
    std::vector<std::string> titleList() {
        std::vector<std::string> out;
        LVTITEL t(titleTable(), mask);
        for (const TITEL& x : t.ATITEL()) out.push_back(x.OZ + "|" + x.Z1 + "|" + x.Z2);
        return out;
    }
    // The bill's own discounts: "OZ|OZBIS|percent x 100|amount x 100".
    std::vector<std::string> discounts() {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(in("3__KXNACHL.DBF"), dbf::Share::Shared)) return out;
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.deleted() || std::lround(t.getNumber("BIETER")) != 0) continue;
            out.push_back(t.getString("OZ", true) + "|" + t.getString("OZBIS", true) + "|" +
                          std::to_string(std::lround(t.getNumber("PROZENT") * 100)) + "|" +
                          std::to_string(std::lround(t.getNumber("NACHL") * 100)));
        }
        return out;
    }
    std::vector<std::string> quantityKeys() {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(maTable(), dbf::Share::Shared)) return out;
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.deleted()) out.push_back(t.getString("OZ", true));
        return out;
    }
    std::vector<std::string> boxTexts() {
        std::vector<std::string> out;
        for (const auto& b : gt::shownBoxes()) out.push_back(b.text);
        return out;
    }
    // The bytes of every file of revision 3.
    std::map<std::string, std::string> revisionBytes() {
        std::map<std::string, std::string> out;
        for (const auto& e : stdfs::directory_iterator(project)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("3__", 0) == 0) out[name] = fs::readFile(e.path().string()).value_or("?");
        }
        return out;
    }
    static std::string openingRecord(const std::string& ozMask) {
        return gaebInRecord("00", {{11, "81"}, {13, "L"}, {63, ozMask}, {72, "90"}});
    }
    // A small file: opening record, a title and one position with price.
    std::string smallFile(const std::string& ozMask = "1122PPPPI", const std::string& currency = "EUR") {
        std::vector<std::string> lines{openingRecord(ozMask)};
        if (!currency.empty()) lines.push_back(gaebInRecord("08", {{3, currency}}));
        lines.push_back(gaebInRecord("11", {{3, "01"}}));
        lines.push_back(gaebInRecord("12", {{3, "Rohbau"}}));
        lines.push_back(gaebInRecord("11", {{3, "0101"}}));
        lines.push_back(gaebInRecord("12", {{3, "Mauerwerk"}}));
        lines.push_back(gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}, {24, "00000002000"}, {35, "m2"}}));
        lines.push_back(gaebInRecord("22", {{3, "01010010 "}, {13, "0000001000"}}));
        return gaebInFileOf(lines);
    }

    std::vector<std::string> viewer, currencyPreset;
    bool cancelCurrency = false;
};

// The reader on a DA 81 file of a DEM project brought into a EUR base.
TEST_F(GaebImportEnv, ReaderBuildsTheRevisionFromEveryRecordItKnows) {
    // Columns 3 to 60; the settings table keeps 30 characters of it.
    const std::string description = "Neubau Grundschule Nord";
    const std::vector<std::string> lines{
        gaebInRecord("T1", {{3, "Vorbemerkung eins"}}),
        gaebInRecord("T1", {{3, "zweite Zeile"}}),
        gaebInRecord("T0", {}),
        gaebInRecord("T1", {{3, "Vorbemerkung zwei"}}),
        gaebInRecord("T9", {}),
        openingRecord("1122PPPPI"),
        // A title text before any title is passed over.
        gaebInRecord("12", {{3, "ohne Titel"}}),
        gaebInRecord("T1", {{3, "Nach dem Eröffnungssatz"}}),
        gaebInRecord("02", {{3, description}, {61, "X"}}),
        gaebInRecord("06", {{3, "2"}, {18, "Lohn"}, {46, "Geräte"}}),
        gaebInRecord("08", {{3, "DEM"}}),
        gaebInRecord("11", {{3, "01"}}),
        gaebInRecord("12", {{3, "Rohbau"}}),
        gaebInRecord("11", {{3, "0101"}}),
        gaebInRecord("12", {{3, "Mauerwerk"}}),
        gaebInRecord("12", {{3, "Zeile zwei"}}),
        gaebInRecord("12", {{3, "Zeile drei"}}),
        gaebInRecord("20", {}),
        gaebInRecord("26", {{6, "Hinweis vor der Position"}}),
        gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}, {15, "0015"}, {24, "00000010500"}, {35, "m2"}}),
        gaebInRecord("22", {{3, "01010010 "}, {13, "0000001956"}}),
        gaebInRecord("25", {{3, "Mauerwerk KS"}, {73, "A1"}}),
        gaebInRecord("25", {{3, "zweite Kurzzeile"}, {73, "B2"}}),
        gaebInRecord("26", {{3, "K01"}, {6, "Kalksandstein"}}),
        // 1.5 hours; component 2 is not used by the project: not written.
        gaebInRecord("30", {{3, "000001"}, {9, "5000"}, {13, "0000001174"}, {23, "0000009999"}, {33, "0000000587"}}),
        gaebInRecord("20", {}),
        gaebInRecord("26", {{6, "erster Hinweis"}}),
        gaebInRecord("20", {}),
        gaebInRecord("21", {{3, "01010020 "}, {12, "NNL"}, {23, "-"}, {24, "00000001000"}, {35, "St"}, {39, "X"}}),
        gaebInRecord("23", {{3, "01010020 "}, {13, "0000000000"}, {49, "0950000"}}),
        gaebInRecord("24", {{3, "01"}, {6, "00000003000"}, {17, "m"}, {23, "1"}, {24, "12ABCMATCODE12345"}}),
        gaebInRecord("21", {{3, "01010030 "}, {12, "NN"}, {35, "psch"}, {39, "Nac"}}),
        gaebInRecord("23", {{3, "01010030 "}, {13, "0000000196"}, {49, "1000000"}}),
        gaebInRecord("21", {{3, "01010040 "}, {12, "HN"}}),
        gaebInRecord("22", {{3, "01010040 "}, {13, "0000009999"}}),
        gaebInRecord("25", {{3, "verworfen"}}),
        gaebInRecord("30", {{3, "000009"}}),
        gaebInRecord("21", {{3, "01010050 "}, {12, "NN"}}),
        gaebInRecord("23", {{3, "01010050 "}, {13, "0000000196"}, {49, "0000000"}}),
        gaebInRecord("11", {{3, "0102"}}),
        gaebInRecord("11", {{3, "02"}}),
        gaebInRecord("12", {{3, "Ausbau"}}),
        gaebInRecord("11", {{3, "0201"}}),
        gaebInRecord("12", {{3, "Innen"}}),
        // Title 01 has titles below it: no discount.
        gaebInRecord("32", {{3, "01"}, {25, "0900000"}}),
        gaebInRecord("32", {{3, "0101"}, {25, "1000000"}, {32, "-"}, {33, "0000000009"}, {43, "78"}}),
        gaebInRecord("21", {{3, "02010010 "}, {12, "NN"}}),
        // A block whose line read ahead is the last line before the end record.
        gaebInRecord("25", {{3, "Innenputz"}}),
        gaebInRecord("32", {{3, "0201"}, {25, "1020000"}}),
        gaebInRecord("99", {{15, "0970000"}}),
    };
    editordefaults::set("LVNAV_3_LASTREC", Value(7.0));
    auto d = openWith(gaebInFileOf(lines));
    gt::queueAnswer(gui::IDYES);
    d->PBOK();
    ASSERT_TRUE(d->isEnded());
    EXPECT_EQ(d->endCode(), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"GGf. vorhandene Daten werden überschrieben. Fortfahren ?"});
    EXPECT_EQ(currencyPreset, std::vector<std::string>{"DEM"});
    EXPECT_EQ(d->incomingCurrency(), "DEM");
    EXPECT_EQ(editordefaults::get("LVNAV_3_LASTREC", Value(1)).numberOr(1), 0);
    // The dialog holds none of the revision's tables once it has ended.
    for (const std::string& table : {posTable(), titleTable(), maTable(), in("3__KXNACHL.DBF")}) {
        dbf::Table t;
        EXPECT_TRUE(t.open(table, dbf::Share::Exclusive)) << table;
    }

    const std::string v1 = common::rtrimSpaces(mask.BUILDOZ("V1", 0, ""));
    const std::string v2 = common::rtrimSpaces(mask.BUILDOZ("V2", 0, ""));
    const std::string t0101 = common::rtrimSpaces(mask.BUILDOZ("0101", 0, ""));
    EXPECT_EQ(rowKeys(),
              (std::vector<std::string>{v1 + "|     |500|V", v1 + "|     |501|V", v2 + "|     |500|V",
                                        t0101 + "|     |500|H", "01010010|     |000|N", "01010010|     |500|H",
                                        "01010010|     |501|H", "01010020|LB 00|000|N", "01010020|UB 01|000|",
                                        "01010030|     |000|N", "01010050|     |000|N", "02010010|     |000|N"}));
    const std::vector<GaebInRow> r = rows();
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(r[0].langtext, gaebInTextLine("Vorbemerkung eins", 72) + gaebInTextLine("zweite Zeile", 72));
    EXPECT_EQ(r[2].langtext, gaebInTextLine("Nach dem Eröffnungssatz", 72));
    EXPECT_EQ(r[3].langtext, gaebInTextLine("Hinweis vor der Position", 55));
    // The position: quantity, unit, assignment number, texts with keys.
    const GaebInRow& p = r[4];
    EXPECT_DOUBLE_EQ(p.menge, 10.5);
    EXPECT_EQ(p.unit, "m2");
    EXPECT_EQ(p.zz, "001.5");
    EXPECT_EQ(p.status, "A");
    EXPECT_EQ(p.kurztext, "Mauerwerk KS\r\nzweite Kurzzeile\r\n");
    EXPECT_EQ(p.knrkt, "A1\r\nB2\r\n");
    EXPECT_EQ(p.langtext, gaebInTextLine("Kalksandstein", 55));
    EXPECT_EQ(p.knrlt, "K01\r\n");
    EXPECT_EQ(p.dsp, BUILDDSPSTRING(p.kurztext, p.langtext, 80));
    EXPECT_FALSE(p.dsp.empty());
    // 19.56 DEM are 10.00 EUR; components 11.74 and 5.87 DEM are 6.00 and
    // 3.00 EUR, and component 1 takes the rest of the unit price.
    EXPECT_DOUBLE_EQ(p.ep, 10);
    EXPECT_DOUBLE_EQ(p.ep1, 7);
    EXPECT_DOUBLE_EQ(p.ep2, 0);
    EXPECT_DOUBLE_EQ(p.ep3, 3);
    EXPECT_DOUBLE_EQ(p.hours, 1);
    EXPECT_DOUBLE_EQ(p.minutes, 30);
    EXPECT_EQ(r[5].langtext, gaebInTextLine("erster Hinweis", 55));
    // Lead description with negative quantity; status "X  ": a supplement without description.
    EXPECT_DOUBLE_EQ(r[7].menge, -1);
    EXPECT_EQ(r[7].postyp, "L");
    EXPECT_EQ(r[7].status, "N");
    EXPECT_EQ(r[7].statusDescr, "");
    // The sub-description with its catalogue reference.
    EXPECT_DOUBLE_EQ(r[8].menge, 3);
    EXPECT_EQ(r[8].unit, "m");
    EXPECT_EQ(r[8].jj, "12");
    EXPECT_EQ(r[8].lb, "ABC");
    EXPECT_EQ(r[8].matcode, "MATCODE12345");
    EXPECT_EQ(r[9].status, "N");
    EXPECT_EQ(r[9].statusDescr, "Nac");
    EXPECT_DOUBLE_EQ(r[9].ep, 1);
    // The passed-over hint position's price, text and time went nowhere.
    for (const GaebInRow& row : r) {
        EXPECT_NE(row.kurztext, "verworfen\r\n");
        EXPECT_NE(row.ep, 51.12);
        EXPECT_NE(row.hours, 9);
    }
    EXPECT_EQ(r[11].kurztext, "Innenputz\r\n");

    // Title 0102 came without text lines; 0101 keeps two of its three.
    EXPECT_EQ(titleList(),
              (std::vector<std::string>{"01|Rohbau|", "0101|Mauerwerk|Zeile zwei", "02|Ausbau|", "0201|Innen|"}));
    // The earlier discount is gone; factor 0.95 on the position, the title
    // amount of -9.78 DEM, -3 % on the whole bill, 2 % on title 0201 from
    // the last line; record 32 of title 01 (titles below it) and the factors
    // 1 and 0 add none.
    EXPECT_EQ(discounts(),
              (std::vector<std::string>{"01010020|01010020|-500|0", "0101||0|-500", "0201||200|0", "0||-300|0"}));
    EXPECT_TRUE(quantityKeys().empty());
    const KXPROJEKTANGABEN s = storedSettings();
    EXPECT_EQ(s._XCPROJEKTBEZ, description);
    EXPECT_EQ(s._XCBEZEPAN1, "Lohn");
    EXPECT_TRUE(s._XLEPAN1);
    EXPECT_EQ(s._XCBEZEPAN2, "Alt2");
    EXPECT_FALSE(s._XLEPAN2);
    EXPECT_EQ(s._XCBEZEPAN3, "Geräte");
    EXPECT_TRUE(s._XLEPAN3);
    EXPECT_EQ(s._XCBEZEPAN4, "Alt4");
    EXPECT_FALSE(s._XLEPAN4);
}

// Lines are read in the character set chosen: "ü" is 0x81 in OEM.
TEST_F(GaebImportEnv, OemFileIsReadInTheOemCharacterSet) {
    std::string file = smallFile();
    std::string text = gaebInRecord("25", {{3, "T?rzarge"}});
    text[3] = '\x81';
    file += text + "\r\n";
    auto d = openWith(file, false);
    gt::queueAnswer(gui::IDYES);
    d->PBOK();
    ASSERT_TRUE(d->isEnded());
    const std::vector<GaebInRow> r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].kurztext, "Türzarge\r\n");
}

TEST_F(GaebImportEnv, ContentCheck) {
    const struct {
        const char* name;
        bool emptyFirst;
        std::string content;
        bool passes;
        std::string box;
        std::string storedMask;    // the project's mask once the revision is read
        std::string currencyText;  // the currency dialog's preset; "-" not shown
    } cases[] = {
        {"no record 08", false, smallFile("1122PPPPI", ""), true, "", "1122PPPPI", ""},
        {"the last 00 before 08 decides", false,
         gaebInFileOf({openingRecord("11PPPP"), openingRecord("1122PPPPI"), gaebInRecord("08", {{3, "EUR"}}),
                       openingRecord("11PPPP"), gaebInRecord("11", {{3, "01"}}),
                       gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}})}),
         true, "", "1122PPPPI", "EUR"},
        {"another mask into empty revisions", true, smallFile("11PPPP"), true, "", "11PPPP", "EUR"},
        {"another mask once titles are there", false, smallFile("11PPPP"), false,
         "Ungültige OZ-Maske: 11PPPP,\r\ndefinierte OZ-Maske für dieses Projekt: 1122PPPPI.", "1122PPPPI", "-"},
        {"an invalid mask", true, smallFile("XY"), false, "Ungültige OZ-Maske: XY.", "1122PPPPI", "-"},
        {"no record 00", false, gaebInFileOf({gaebInRecord("08", {{3, "EUR"}})}), false,
         "Fehler: Zeilenart 00 Eröffnungssatz Leistungsverzeichnis fehlt.", "1122PPPPI", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gt::reset();
        answerCurrency();
        currencyPreset.clear();
        settings("1122PPPPI");
        emptyRevision();
        if (!c.emptyFirst) titles({"01", "0101"});
        auto d = openWith(c.content);
        ASSERT_TRUE(d->CHECKFILE());
        ASSERT_TRUE(d->CONVERTFILE());
        if (!c.box.empty()) gt::queueAnswer(gui::IDOK);
        EXPECT_EQ(d->GAEBINCHECKFILE(), c.passes);
        EXPECT_EQ(boxTexts(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        if (!gt::shownBoxes().empty()) {
            EXPECT_NE(gt::shownBoxes().front().caption.find("Fehler"), std::string::npos);
        }
        // The check saves nothing: the settings change with the revision.
        EXPECT_EQ(storedSettings()._XCOZMASKE, "1122PPPPI");
        if (c.passes) {
            ASSERT_TRUE(d->openRevisionTables());
            EXPECT_TRUE(d->GETGAEBDATA());
            d->CLEANUP();
        }
        EXPECT_EQ(storedSettings()._XCOZMASKE, c.storedMask);
        EXPECT_EQ(currencyPreset,
                  c.currencyText == "-" ? std::vector<std::string>{} : std::vector<std::string>{c.currencyText});
    }
}

// No to the question: the revision stays, the settings hold what the check
// took (the file's mask, the currencies of the currency dialog).
TEST_F(GaebImportEnv, NoKeepsTheRevisionButTheSettingsOfTheCheck) {
    emptyRevision();
    auto d = openWith(smallFile("11PPPP"));
    const auto before = testsupport::folderSnapshot(project);
    gt::queueAnswer(gui::IDNO);
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].flags & (gui::MB_YESNO | gui::MB_DEFBUTTON2),
              static_cast<unsigned>(gui::MB_YESNO | gui::MB_DEFBUTTON2));
    // Settings, working copy and revision: the folder byte for byte as it was.
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
    EXPECT_EQ(storedSettings()._XCOZMASKE, "1122PPPPI");
    // A second OK after the No checks against the project's own mask again.
    gt::queueAnswer(gui::IDYES);
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(storedSettings()._XCOZMASKE, "11PPPP");
    EXPECT_EQ(storedSettings()._XCCURCUR, "DEM");
    EXPECT_TRUE(stdfs::exists(in("GAEBIN.DAT")));
}

// A cancelled currency dialog: nothing saved, nothing asked.
TEST_F(GaebImportEnv, CancelledCurrencyAsksNothing) {
    cancelCurrency = true;
    auto d = openWith(smallFile());
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_EQ(rowKeys(), std::vector<std::string>{"01010990|     |000|N"});
}

// A position table held by another process: OK stops before anything is
// emptied; titles, positions, quantity records and discounts stay.
TEST_F(GaebImportEnv, HeldPositionTableLeavesTheRevisionAsItWas) {
    dbf::Table held;
    testsupport::HoldingChild holder([&] { return held.open(posTable(), dbf::Share::Exclusive) ? 'H' : 'x'; });
    ASSERT_EQ(holder.answer(), 'H');
    auto d = openWith(smallFile());
    gt::queueAnswer(gui::IDYES);
    for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
    d->PBOK();
    holder.release();
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(titleList(), (std::vector<std::string>{"01|Titel 01|", "0101|Titel 0101|"}));
    EXPECT_EQ(rowKeys(), std::vector<std::string>{"01010990|     |000|N"});
    EXPECT_EQ(quantityKeys(), std::vector<std::string>{"01010990"});
    EXPECT_EQ(discounts(), std::vector<std::string>{"0101||700|0"});
    // The table free again, OK imports.
    gt::reset();
    answerCurrency();
    gt::queueAnswer(gui::IDYES);
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(rowKeys(), std::vector<std::string>{"01010010|     |000|N"});
}

// A position table that cannot be written anew (a folder stands where the
// new table goes once the tables are open): the message, and the revision
// as it was.
TEST_F(GaebImportEnv, UnwritablePositionTableLeavesTheRevisionAsItWas) {
    auto d = openWith(smallFile());
    ASSERT_TRUE(d->CHECKFILE());
    ASSERT_TRUE(d->CONVERTFILE());
    ASSERT_TRUE(d->GAEBINCHECKFILE());
    ASSERT_TRUE(d->openRevisionTables());
    stdfs::create_directories(app::rebuildNewName(posTable()));
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(d->GETGAEBDATA());
    d->CLEANUP();
    stdfs::remove_all(app::rebuildNewName(posTable()));
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden."});
    EXPECT_EQ(titleList(), (std::vector<std::string>{"01|Titel 01|", "0101|Titel 0101|"}));
    EXPECT_EQ(rowKeys(), std::vector<std::string>{"01010990|     |000|N"});
    EXPECT_EQ(quantityKeys(), std::vector<std::string>{"01010990"});
    EXPECT_EQ(discounts(), std::vector<std::string>{"0101||700|0"});
}

// The reader run on its own stops at a duplicate before it writes anything.
TEST_F(GaebImportEnv, ReaderStopsAtADuplicateWithoutWriting) {
    auto d = openWith(smallFile() + gaebInFileOf({gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}})}));
    ASSERT_TRUE(d->CHECKFILE());
    ASSERT_TRUE(d->CONVERTFILE());
    ASSERT_TRUE(d->openRevisionTables());
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(d->GETGAEBDATA());
    d->CLEANUP();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Fehler in Import-Datei:\r\nPositionsnummer " +
                                                   mask.OZINTERN2EXTERN("01010010") + " doppelt vergeben."});
    EXPECT_EQ(titleList(), (std::vector<std::string>{"01|Titel 01|", "0101|Titel 0101|"}));
    EXPECT_EQ(rowKeys(), std::vector<std::string>{"01010990|     |000|N"});
    EXPECT_EQ(quantityKeys(), std::vector<std::string>{"01010990"});
    EXPECT_EQ(discounts(), std::vector<std::string>{"0101||700|0"});
}

// Two positions or two sub-descriptions under one key are refused before
// the question, with the reader's message; the revision keeps every byte.
TEST_F(GaebImportEnv, DuplicateKeysAreRefusedBeforeTheQuestion) {
    const struct {
        const char* name;
        std::vector<std::string> extra;
        std::string oz;
    } cases[] = {
        {"position", {gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}})}, "01.01.0010"},
        {"sub-description", {gaebInRecord("24", {{3, "01"}}), gaebInRecord("24", {{3, "1 "}})}, "01.01.0010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gt::reset();
        answerCurrency();
        const auto before = revisionBytes();
        std::string file = smallFile();
        for (const std::string& l : c.extra) file += l + "\r\n";
        auto d = openWith(file);
        gt::queueAnswer(gui::IDOK);
        d->PBOK();
        EXPECT_FALSE(d->isEnded());
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"Fehler in Import-Datei:\r\nPositionsnummer " +
                                                       mask.OZINTERN2EXTERN("01010010") + " doppelt vergeben."});
        EXPECT_EQ(revisionBytes(), before);
    }
    // A lead description and a sub-description of the same number are other keys.
    gt::reset();
    answerCurrency();
    auto d = openWith(smallFile() + gaebInFileOf({gaebInRecord("21", {{3, "01010010 "}, {12, "NNL"}}),
                                                  gaebInRecord("24", {{3, "01"}})}));
    gt::queueAnswer(gui::IDYES);
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(rowKeys(),
              (std::vector<std::string>{"01010010|     |000|N", "01010010|LB 00|000|N", "01010010|UB 01|000|"}));
}

// The export's fixture revision as written in DA 81, read into an empty revision.
TEST_F(GaebImportEnv, RoundTripOfTheExportFixture) {
    emptyRevision();
    const auto golden = fs::readFile(std::string(TAMO_FIXTURES_DIR) + "/gaeb90/GAEBOUT_81.DAT");
    ASSERT_TRUE(golden);
    auto d = openWith(*golden);
    gt::queueAnswer(gui::IDYES);
    d->PBOK();
    ASSERT_TRUE(d->isEnded());
    EXPECT_EQ(titleList(), (std::vector<std::string>{"01|Rohbau|", "0101|Mauerwerk|", "0102|Beton|", "02|Ausbau|"}));
    const std::string v1 = common::rtrimSpaces(mask.BUILDOZ("V1", 0, ""));
    const std::string v2 = common::rtrimSpaces(mask.BUILDOZ("V2", 0, ""));
    // The hint text follows the sub-description of 01.01.0010 and is numbered
    // under it; the sub-position 001 was not exported.
    EXPECT_EQ(rowKeys(), (std::vector<std::string>{
                             v1 + "|     |500|V", v1 + "|     |501|V", "01010010|     |000|N", "01010010|LB 00|000|N",
                             "01010010|UB 01|000|", "01010010|UB 01|500|H", "01020010|     |000|N",
                             "01020020|     |000|N", "02000010|     |000|N", v2 + "|     |500|V"}));
    const std::vector<GaebInRow> r = rows();
    ASSERT_EQ(r.size(), 10u);
    // Quantities (the measured sums), units, texts with their keys.
    EXPECT_DOUBLE_EQ(r[2].menge, 10);
    EXPECT_EQ(r[2].unit, "m2");
    EXPECT_EQ(r[2].zz, "001.5");
    EXPECT_EQ(r[2].kurztext, "Mauerwerk KS 24 cm\r\n");
    EXPECT_EQ(r[2].knrkt, "A1\r\n");
    EXPECT_EQ(r[2].langtext, gaebInTextLine("Kalksandstein-Mauerwerk", 55) + gaebInTextLine("Dicke 24 cm", 55));
    EXPECT_DOUBLE_EQ(r[3].menge, 4);
    EXPECT_EQ(r[3].kurztext, "Leitbeschreibung\r\n");
    EXPECT_DOUBLE_EQ(r[4].menge, 1.5);
    EXPECT_EQ(r[4].kurztext, "Unterbeschreibung\r\n");
    EXPECT_EQ(r[5].langtext, gaebInTextLine("Hinweis zum Mauerwerk", 55));
    EXPECT_EQ(r[6].status, "N");
    EXPECT_EQ(r[6].statusDescr, "Nac");
    EXPECT_DOUBLE_EQ(r[6].menge, 3);
    EXPECT_EQ(r[6].unit, "m3");
    EXPECT_EQ(r[6].kurztext, "Beton C25/30\r\n");
    EXPECT_EQ(r[8].kurztext, "Türzarge\r\n");
    EXPECT_EQ(r[0].langtext, gaebInTextLine("Vorbemerkung A", 72) + gaebInTextLine("Zweite Zeile", 72) +
                                 gaebInTextLine("Dritte Zeile", 72));
    EXPECT_EQ(r[9].langtext, gaebInTextLine("Schlussbemerkung", 72));
    EXPECT_EQ(storedSettings()._XCPROJEKTBEZ, "Neubau Grundschule");
}

// The cost import: prices as costs of the positions there, looked up under
// the code of the last sub-description until the next position.
TEST_F(GaebImportEnv, CostImportTakesThePricesAsCosts) {
    positions({{.oz = "01010010"}, {.oz = "01010010", .lbub = "UB 01"}, {.oz = "01010020"}});
    const std::string file = gaebInFileOf({
        openingRecord("1122PPPPI"),
        gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}}),
        gaebInRecord("22", {{3, "01010010 "}, {13, "0000001234"}}),
        gaebInRecord("24", {{3, "01"}}),
        gaebInRecord("22", {{3, "01010010 "}, {13, "0000000550"}}),
        gaebInRecord("21", {{3, "01010020 "}, {12, "NN"}}),
        gaebInRecord("23", {{3, "01010020 "}, {13, "0000001956"}, {49, "0900000"}}),
        gaebInRecord("24", {{3, "02"}}),
        gaebInRecord("23", {{3, "01010020 "}, {13, "0000000100"}}),
        gaebInRecord("22", {{3, "01019990 "}, {13, "0000000100"}}),
    });
    auto d = openWith(file);
    ASSERT_TRUE(d->CHECKFILE());
    ASSERT_TRUE(d->CONVERTFILE());
    ASSERT_TRUE(d->openRevisionTables());
    gt::queueAnswer(gui::IDOK);
    gt::queueAnswer(gui::IDOK);
    EXPECT_TRUE(d->GETGAEBKOSTEN());
    d->CLEANUP();
    std::map<std::string, double> costs;
    for (const GaebInRow& r : rows()) costs[r.oz + "|" + r.lbub] = r.kosten;
    // Unconverted, unrounded, without the factor.
    EXPECT_DOUBLE_EQ(costs.at("01010010|     "), 12.34);
    EXPECT_DOUBLE_EQ(costs.at("01010010|UB 01"), 5.5);
    EXPECT_DOUBLE_EQ(costs.at("01010020|     "), 19.56);
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"Position: " + mask.OZINTERN2EXTERN("01010020") + ", UB 02nicht gefunden.",
                                        "Position: " + mask.OZINTERN2EXTERN("01019990") + ", UB 02nicht gefunden."}));
    for (const auto& b : gt::shownBoxes()) EXPECT_NE(b.caption.find("Warnung"), std::string::npos);
}

TEST_F(GaebImportEnv, CostImportWithoutWorkingCopyIsRefused) {
    auto d = openWith(smallFile());
    ASSERT_TRUE(d->CHECKFILE());
    ASSERT_TRUE(d->CONVERTFILE());
    ASSERT_TRUE(d->openRevisionTables());
    stdfs::remove(d->workingCopy());
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(d->GETGAEBKOSTEN());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Kann Austauschdatei " + in("lv.D81") + " nicht öffnen."});
}

// Hostile cost files: each refused whole with its reason before a single
// cost is written, the project folder byte for byte as it was. The cost
// import reads the exchange file itself, so the file is replaced after the
// conversion of a whole one.
TEST_F(GaebImportEnv, CostImportRefusesHostileFilesWhole) {
    positions({{.oz = "01010010"}, {.oz = "01010020"}});
    const std::vector<std::string> records{
        openingRecord("1122PPPPI"),
        gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}}),
        gaebInRecord("22", {{3, "01010010 "}, {13, "0000001234"}}),
        gaebInRecord("21", {{3, "01010020 "}, {12, "NN"}}),
        gaebInRecord("22", {{3, "01010020 "}, {13, "0000000550"}}),
    };
    const std::string body = gaebInFileOf(records);
    const std::string whole = body + gaebInFileOf({gaebInRecord("99", {})});
    // Eight whole digits: one more than the cost field holds.
    std::vector<std::string> wide = records;
    wide.back() = gaebInRecord("22", {{3, "01010020 "}, {13, "9999999999"}});
    const struct {
        std::string name, bytes, reason;
        bool tablesOpened = true;  // by the caller; else the layout is read from the table on disk
    } cases[] = {
        {"cut inside a record", whole.substr(0, 4 * 82 + 30), ""},
        {"cut at a line end", body, "Die Datei ist unvollständig: sie endet nicht mit dem Satz 33 oder 99."},
        {"a value too wide", gaebInFileOf(wide) + gaebInFileOf({gaebInRecord("99", {})}),
         "Wert zu groß für das Feld KOSTEN: 99999999.99"},
        {"a value too wide, the tables not opened", gaebInFileOf(wide) + gaebInFileOf({gaebInRecord("99", {})}),
         "Wert zu groß für das Feld KOSTEN: 99999999.99", false},
        {"the file twice", whole + whole, "Zeile 7:\r\nNach dem Schlusssatz 99 folgt ein weiterer Satz."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gt::reset();
        answerCurrency();
        auto d = openWith(whole);
        ASSERT_TRUE(d->CHECKFILE());
        ASSERT_TRUE(d->CONVERTFILE());
        ASSERT_TRUE(fs::writeFileAtomic(in("lv.D81"), c.bytes, false));
        if (c.tablesOpened) {
            ASSERT_TRUE(d->openRevisionTables());
        }
        const auto before = testsupport::folderSnapshot(project);
        gt::queueAnswer(gui::IDOK);
        EXPECT_FALSE(d->GETGAEBKOSTEN());
        d->CLEANUP();
        ASSERT_EQ(boxTexts().size(), 1u);
        EXPECT_EQ(boxTexts()[0].rfind("Die Datei wurde nicht eingelesen, nichts wurde geändert.\r\n" + in("lv.D81"), 0),
                  0u)
            << boxTexts()[0];
        EXPECT_NE(boxTexts()[0].find(c.reason), std::string::npos) << boxTexts()[0];
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
        for (const GaebInRow& r : rows()) EXPECT_DOUBLE_EQ(r.kosten, 0) << r.oz;
    }
}

// Killed at any moment, the cost import leaves the costs wholly as they
// were or wholly imported.
TEST_F(GaebImportEnv, KilledAtAnyMomentTheCostsAreWhollyOldOrWhollyNew) {
    std::vector<tender_test::PosRow> existing;
    std::vector<std::string> records{openingRecord("1122PPPPI")};
    for (int n = 1; n <= 300; ++n) {
        const std::string oz = "0101" + common::LEAD0(n * 10, 4);
        existing.push_back({.oz = oz});
        records.push_back(gaebInRecord("21", {{3, oz + " "}, {12, "NN"}}));
        records.push_back(gaebInRecord("22", {{3, oz + " "}, {13, common::LEAD0(n * 100 + 5, 10)}}));
    }
    positions(existing);
    (void)openWith(gaebInFileOf(records));
    testsupport::TempFolder work;
    const auto counts = testsupport::killLoop(
        work.path(), [this](const stdfs::path& dir) { stdfs::copy(project, dir); },
        [](const stdfs::path& dir) {
            auto d = std::make_unique<KXGAEBINDIALOG>(nullptr, true);
            d->get<gui::Edit>("SLEFILE").setText((dir / "lv.D81").string());
            d->get<gui::Button>("RBAnsi").press();
            // The tables are opened (their layout brought up to date) in the unit.
            const bool ok = d->CHECKFILE() && d->CONVERTFILE() && d->GETGAEBKOSTEN();
            d->CLEANUP();
            return ok;
        },
        30, 234);
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

// On a project mounted read-only the cost import says so and answers no
// success (in a child with a mount namespace of its own; skipped where none
// can be made).
TEST_F(GaebImportEnv, CostImportOnAReadOnlyProjectSaysSo) {
    positions({{.oz = "01010010"}});
    (void)openWith(smallFile());
    const auto before = testsupport::folderSnapshot(project);
    testsupport::TempFolder work{"costmount"};
    const std::string out = (work.path() / "boxes.txt").string();
    const std::string dir = project.string();
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        if (!testsupport::privateMounts() || !testsupport::mountReadOnly(dir)) ::_exit(3);
        gt::setFailureHandler([](const std::string&) {});
        bool saved = true;
        try {
            auto d = std::make_unique<KXGAEBINDIALOG>(nullptr, true);
            d->get<gui::Edit>("SLEFILE").setText(in("lv.D81"));
            d->get<gui::Button>("RBAnsi").press();
            gt::queueAnswer(gui::IDOK);
            saved = d->CHECKFILE() && d->CONVERTFILE() && d->GETGAEBKOSTEN();
        } catch (...) {
        }
        std::ofstream texts(out, std::ios::binary);
        for (const auto& b : gt::shownBoxes()) texts << b.text << "\n----\n";
        texts.close();
        ::_exit(saved ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "no mount namespace here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed save was answered as success";
    const std::string texts = fs::readFile(out).value_or("");
    EXPECT_NE(texts.find("Das Projekt ist schreibgeschützt und kann nur angesehen werden: " + dir), std::string::npos)
        << texts;
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
}

TEST_F(GaebImportEnv, PreviewShowsTheWorkingCopyAndCancelEnds) {
    auto d = openWith(smallFile());
    d->PBPREVIEW();
    d->get<gui::Button>("RBOEM").press();
    d->PBPREVIEW();
    // The working copy lies outside the project: a preview changes nothing there.
    EXPECT_EQ(viewer, (std::vector<std::string>{d->workingCopy(), d->workingCopy() + " OEM"}));
    EXPECT_FALSE(stdfs::exists(in("GAEBIN.DAT")));
    d->PBCANCEL();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->endCode(), 2);
    auto missing = std::make_unique<KXGAEBINDIALOG>(nullptr, true);
    missing->get<gui::Edit>("SLEFILE").setText(in("fehlt.D81"));
    missing->PBOK();
    EXPECT_EQ(missing->errorLine()->caption(), "Austauschdatei nicht vorhanden.");
}

// The filters' last folder: where browsing starts and what it remembers.
struct GaebImportFilterLinksFake : FilterLinks {
    std::string KXFILTERGETLASTPATH() override { return "/daten/gaeb"; }
    void KXFILTERSETLASTPATH(const std::string& folder) override { stored.push_back(folder); }
    std::vector<std::string> stored;
};

TEST_F(GaebImportEnv, BrowseStartsInTheFiltersLastFolderAndRemembersTheNewOne) {
    GaebImportFilterLinksFake links;
    setFilterLinks(&links);
    KXGAEBINDIALOG d(nullptr, true);
    d.ERRMSG("Austauschdatei nicht vorhanden.");
    gt::queueFileAnswer({"/y/lv.D81"});
    d.PBBROWSE();
    gt::queueFileAnswer({});
    d.PBBROWSE();
    setFilterLinks(nullptr);
    ASSERT_EQ(gt::fileRequests().size(), 2u);
    const gt::FileRequest& r = gt::fileRequests().front();
    EXPECT_EQ(r.kind, "open");
    EXPECT_EQ(r.caption, "GAEB-Austauschdatei");
    EXPECT_EQ(r.initialDir, "/daten/gaeb");
    EXPECT_EQ(r.filters, (std::vector<std::pair<std::string, std::string>>{{"*.D8?", "*.D8?"}}));
    EXPECT_EQ(d.get<gui::Edit>("SLEFILE").text(), "/y/lv.D81");
    EXPECT_EQ(d.errorLine()->caption(), "");
    // A cancelled choice remembers nothing.
    EXPECT_EQ(links.stored, std::vector<std::string>{"/y/"});
}

// Without readable settings the dialog is not valid and not shown.
TEST_F(GaebImportEnv, RegisteredDialogIsNotShownWithoutValidMask) {
    installGaebImportDialog();
    settings("XY");
    const auto outcome = app::showLaterDialog("KXGAEBINDIALOG", 0, {Value(true)});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, -1);
    app::unregisterLaterDialog("KXGAEBINDIALOG");
}

// A new project without a mask: the import asks as the editor does; after
// Yes the project settings open and, once a mask is entered there, the
// import shows. No opens nothing, and says so by the question asked.
TEST_F(GaebImportEnv, WithoutAMaskTheImportAsksForTheProjectSettings) {
    installGaebImportDialog();
    settings("");
    std::vector<std::vector<Value>> settingsCalls;
    app::registerLaterDialog("KXSETDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        settingsCalls.push_back(args);
        settings("1122PPPPI");
        return app::DialogOutcome{0, {}};
    });
    const std::string question = "OZ-Maske undefinert. Projektangaben vornehmen ?";
    gt::queueAnswer(gui::IDNO);
    auto outcome = app::showLaterDialog("KXGAEBINDIALOG", 0, {Value(true)});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, -1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, question);
    EXPECT_TRUE(settingsCalls.empty());

    int shown = 0;
    gt::onDialog("KXGAEBINDIALOG", [&](gui::Dialog& d) {
        ++shown;
        d.press("PBCANCEL");
    });
    gt::queueAnswer(gui::IDYES);
    outcome = app::showLaterDialog("KXGAEBINDIALOG", 0, {Value(true)});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, 2);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(gt::shownBoxes()[1].text, question);
    ASSERT_EQ(settingsCalls.size(), 1u);
    EXPECT_EQ(storedSettings()._XCOZMASKE, "1122PPPPI");
    app::unregisterLaterDialog("KXSETDIALOG");
    app::unregisterLaterDialog("KXGAEBINDIALOG");
}

TEST_F(GaebImportEnv, Screenshot) {
    KXGAEBINDIALOG d(nullptr, true);
    d.get<gui::Edit>("SLEFILE").setText("/daten/gaeb/Neubau Grundschule.D81");
    d.ERRMSG("Austauschdatei nicht vorhanden.");
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots";
    stdfs::create_directories(dir);
    d.show();
    EXPECT_TRUE(d.savePng((dir / "KXGAEBInWin.png").string()));
}

// The GAEB 90 file through OK: a file of three positions cut after the
// first at a line end lacks its end record and is refused whole, before the
// settings or the working copy are written; the whole file is taken.
TEST_F(GaebImportEnv, AFileCutAtALineEndIsRefusedWhole) {
    std::vector<std::string> records = {openingRecord("1122PPPPI"),        gaebInRecord("08", {{3, "EUR"}}),
                                        gaebInRecord("11", {{3, "01"}}),   gaebInRecord("12", {{3, "Rohbau"}}),
                                        gaebInRecord("11", {{3, "0101"}}), gaebInRecord("12", {{3, "Mauerwerk"}})};
    for (const char* oz : {"01010010 ", "01010020 ", "01010030 "}) {
        records.push_back(gaebInRecord("21", {{3, oz}, {12, "NN"}, {24, "00000002000"}, {35, "m2"}}));
        records.push_back(gaebInRecord("22", {{3, oz}, {13, "0000001000"}}));
    }
    const std::string whole = gaebInFileOf(records) + gaebInFileOf({gaebInRecord("99", {})});
    auto d = openWith(gaebInFileOf({records.begin(), records.begin() + 8}), true, false);
    const auto before = testsupport::folderSnapshot(project);
    gt::queueAnswer(gui::IDOK);
    gt::queueAnswer(gui::IDYES);  // today's code asks whether to overwrite
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_EQ(boxTexts()[0], "Die Datei wurde nicht eingelesen, nichts wurde geändert.\r\n" + in("lv.D81") +
                                 ", Zeile 5:\r\nDie Datei ist unvollständig: "
                                 "dieser Titel ist nicht mit Satz 31 beendet.");
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
    EXPECT_EQ(rowKeys(), std::vector<std::string>{"01010990|     |000|N"});
    gt::reset();
    answerCurrency();
    d = openWith(whole);
    gt::queueAnswer(gui::IDYES);
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(rowKeys(),
              (std::vector<std::string>{"01010010|     |000|N", "01010020|     |000|N", "01010030|     |000|N"}));
    EXPECT_EQ(quantityKeys(), std::vector<std::string>{});
}

// A file as another writer makes it: every title ended by its 31, the bill
// by the end 33 of its lot, no record 99. It is whole and taken whole; cut
// at a line end anywhere before its last record it is refused.
TEST_F(GaebImportEnv, AFileEndedByItsLotWithoutRecord99IsTakenWhole) {
    const auto file = fs::readFile(std::string(TAMO_FIXTURES_DIR) + "/gaeb90/independent_81.D81");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->find("\n99"), std::string::npos);
    auto d = openWith(*file, true, false);
    gt::queueAnswer(gui::IDYES);
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(rowKeys(),
              (std::vector<std::string>{"01010010|     |000|N", "01010020|     |000|N", "02010010|     |000|N"}));
    EXPECT_EQ(titleList(), (std::vector<std::string>{"01|Elektroinstallation|", "0101|Leitungen|", "02|Beleuchtung|",
                                                     "0201|Leuchten|"}));
    std::vector<std::string> texts;
    for (const GaebInRow& r : rows()) texts.push_back(r.kurztext);
    EXPECT_EQ(texts, (std::vector<std::string>{"Mantelleitung NYM-J 3x1,5\r\n", "Abzweigdose AP\r\n",
                                               "Deckenleuchte LED\r\n"}));
    // Each cut at a line end: inside a title, in a position block, after the
    // last title but before the end of the lot.
    const struct {
        long lines;
        std::string reason;
    } cuts[] = {
        {10, "Zeile 7:\r\nDie Datei ist unvollständig: dieser Titel ist nicht mit Satz 31 beendet."},
        {14, "Zeile 5:\r\nDie Datei ist unvollständig: dieser Titel ist nicht mit Satz 31 beendet."},
        {20, "Zeile 18:\r\nDie Datei ist unvollständig: dieser Titel ist nicht mit Satz 31 beendet."},
        {23, ":\r\nDie Datei ist unvollständig: sie endet nicht mit dem Satz 33 oder 99."},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.lines);
        gt::reset();
        answerCurrency();
        d = openWith(file->substr(0, static_cast<std::size_t>(c.lines) * 82), true, false);
        const auto before = testsupport::folderSnapshot(project);
        gt::queueAnswer(gui::IDOK);
        d->PBOK();
        EXPECT_FALSE(d->isEnded());
        ASSERT_FALSE(boxTexts().empty());
        EXPECT_NE(boxTexts()[0].find(c.reason), std::string::npos) << boxTexts()[0];
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
    }
}

// Hostile files through OK: each refused whole with its message, the dialog
// open and the project folder byte for byte as it was.
TEST_F(GaebImportEnv, HostileFilesThroughOkLeaveTheFolderAsItWas) {
    std::vector<std::string> records = {openingRecord("1122PPPPI"), gaebInRecord("08", {{3, "EUR"}}),
                                        gaebInRecord("11", {{3, "01"}}), gaebInRecord("12", {{3, "Rohbau"}}),
                                        gaebInRecord("11", {{3, "0101"}})};
    for (const char* oz : {"01010010 ", "01010020 ", "01010030 "})
        records.push_back(gaebInRecord("21", {{3, oz}, {12, "NN"}, {24, "00000002000"}, {35, "m2"}}));
    const std::string body = gaebInFileOf(records);
    const std::string whole = body + gaebInFileOf({gaebInRecord("99", {})});
    struct Case {
        std::string name, bytes, reason;
    };
    std::vector<Case> cases;
    // The conversion refuses what is no GAEB 90 file at all and shows its
    // report ("report"); the check refuses what the conversion passes.
    const std::string reasons[] = {"report", "report", "report", "report", "report", "report", "report"};
    std::size_t n = 0;
    for (const auto& v : testsupport::hostileVariants(whole, 5 * 82 + 30))
        cases.push_back({v.name, v.bytes, reasons[n++]});
    std::string fourMb;
    while (fourMb.size() < (4u << 20)) fourMb += whole;
    cases.insert(cases.end(),
                 {
                     {"cut at a line end", body,
                      "Zeile 5:\r\nDie Datei ist unvollständig: dieser Titel ist nicht mit Satz 31 beendet."},
                     {"the file twice", whole + whole, "Zeile 10:\r\nNach dem Schlusssatz 99 folgt ein weiterer Satz."},
                     {"4 MB", fourMb, "Zeile 10:\r\nNach dem Schlusssatz 99 folgt ein weiterer Satz."},
                     {"overlong line", body + std::string(5000, '2') + "\r\n" + gaebInFileOf({gaebInRecord("99", {})}),
                      "report"},
                     {"a position twice", body + gaebInFileOf({records[5], gaebInRecord("99", {})}),
                      "Positionsnummer " + mask.OZINTERN2EXTERN("01010010") + " doppelt vergeben."},
                     // A file without a single row would empty the bill.
                     {"no position",
                      gaebInFileOf({records.begin(), records.begin() + 5}) + gaebInFileOf({gaebInRecord("99", {})}),
                      "Die Datei wurde gelesen, es wurde keine Position übernommen.\r\n" + in("lv.D81")},
                 });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gt::reset();
        answerCurrency();
        auto d = openWith(c.bytes, true, false);
        const auto before = testsupport::folderSnapshot(project);
        gt::queueAnswer(gui::IDOK);
        viewer.clear();
        d->PBOK();
        EXPECT_FALSE(d->isEnded());
        // The conversion refuses some itself and shows its report.
        if (c.reason == "report") {
            EXPECT_TRUE(gt::shownBoxes().empty());
            EXPECT_EQ(viewer,
                      std::vector<std::string>{
                          fs::join(stdfs::path(d->workingCopy()).parent_path().string(), "GAEBIN.LOG").string()});
        } else {
            ASSERT_EQ(gt::shownBoxes().size(), 1u);
            EXPECT_NE(boxTexts()[0].find(c.reason), std::string::npos) << boxTexts()[0];
        }
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
    }
    // A huge number (the quantity's eleven digits all nines) fits its field
    // and is taken whole; the format has no counts.
    gt::reset();
    answerCurrency();
    emptyRevision();
    auto d = openWith(gaebInFileOf({openingRecord("11PPPP"), gaebInRecord("11", {{3, "01"}}),
                                    gaebInRecord("21", {{3, "010010"}, {12, "NN"}, {24, "99999999999"}})}));
    gt::queueAnswer(gui::IDYES);
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].oz, "010010");
    EXPECT_DOUBLE_EQ(rows()[0].menge, 99999999.999);
}

// Killed at any moment, the import leaves the revision and the settings
// wholly as they were or wholly imported.
TEST_F(GaebImportEnv, KilledAtAnyMomentTheRevisionIsWhollyOldOrWhollyNew) {
    // The project as a first run answered No leaves it: the settings of the
    // check stored. The tables' layout is brought up to date inside the unit.
    {
        auto d = openWith(smallFile());
        gt::queueAnswer(gui::IDNO);
        d->PBOK();
        ASSERT_FALSE(d->isEnded());
    }
    testsupport::TempFolder work;
    const auto counts = testsupport::killLoop(
        work.path(), [this](const stdfs::path& dir) { stdfs::copy(project, dir); },
        [](const stdfs::path& dir) {
            auto d = std::make_unique<KXGAEBINDIALOG>(nullptr, true);
            d->get<gui::Edit>("SLEFILE").setText((dir / "lv.D81").string());
            d->get<gui::Button>("RBAnsi").press();
            gt::queueAnswer(gui::IDYES);
            d->PBOK();
            return d->isEnded();
        });
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

// Each write of the import fails in turn, as a disk that fills there and as
// one I/O error: the revision and the settings stay wholly as they were or
// are wholly imported, and the box names the file and why.
TEST_F(GaebImportEnv, EveryWriteFailsInTurnAndTheRevisionIsWhollyOldOrWhollyNew) {
    // As in the kill case: the settings of the check stored by a first No.
    {
        auto d = openWith(smallFile());
        gt::queueAnswer(gui::IDNO);
        d->PBOK();
        ASSERT_FALSE(d->isEnded());
    }
    gt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(project.string(), error, onwards, [&] {
            auto d = std::make_unique<KXGAEBINDIALOG>(nullptr, true);
            d->get<gui::Edit>("SLEFILE").setText(in("lv.D81"));
            d->get<gui::Button>("RBAnsi").press();
            gt::queueAnswer(gui::IDYES);
            const std::size_t shown = gt::shownBoxes().size();
            d->PBOK();
            testsupport::RunAnswer a;
            a.ok = d->isEnded() && d->endCode() == 0;
            a.box = testsupport::boxesSince(shown);
            return a;
        });
        testsupport::printFaultLoop("GAEB import", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GT(counts.failedCalls, 5);
    }
}

// Workstation A's import is killed; workstation B, which keeps the project
// settings open, writes them after that; the next opening recovers: B's
// settings stay and its open handle reads them, and the revision is wholly
// as it was (wholly imported only where the kill came after the end).
TEST_F(GaebImportEnv, ARecoveryKeepsTheSettingsAnotherWorkstationWroteAfterTheKill) {
    {
        auto d = openWith(smallFile());
        gt::queueAnswer(gui::IDNO);
        d->PBOK();
        ASSERT_FALSE(d->isEnded());
    }
    const auto import = [](const stdfs::path& dir) {
        auto d = std::make_unique<KXGAEBINDIALOG>(nullptr, true);
        d->get<gui::Edit>("SLEFILE").setText((dir / "lv.D81").string());
        d->get<gui::Button>("RBAnsi").press();
        gt::queueAnswer(gui::IDYES);
        d->PBOK();
        return d->isEnded();
    };
    // The revision's tables (every table but the settings) by name.
    const auto revisionState = [](const stdfs::path& dir) {
        auto state = testsupport::tableSnapshot(dir);
        state.erase(GETKXSET());
        state.erase(app::memoNameFor(GETKXSET()));
        state.erase("KXREVS.DBF");
        return state;
    };
    testsupport::TempFolder work;
    const auto oldState = revisionState(project);
    const stdfs::path whole = work.path() / "imported";
    stdfs::copy(project, whole);
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        app::setCurrentProjectDirectory(whole.string());
        ::_exit(import(whole) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto newState = revisionState(whole);
    ASSERT_NE(newState, oldState);

    testsupport::SharedKillTest t;
    t.prepare = [this](const stdfs::path& dir) { stdfs::copy(project, dir); };
    t.change = [&](const stdfs::path& dir, const std::function<void()>& ready) {
        ready();
        return import(dir);
    };
    t.workstation = [](const stdfs::path& dir) -> std::unique_ptr<testsupport::SharedWorkstation> {
        auto w = std::make_unique<testsupport::OneRecordWorkstation>((dir / GETKXSET()).string(), "PBEZ");
        if (!w->ok()) return nullptr;
        return w;
    };
    t.open = [](const stdfs::path& dir) {
        app::OXDBSERVERPTR db;
        return app::OOPEN_DBF((dir / GETKXSET()).string(), "", true, db, true);
    };
    t.check = [&](const stdfs::path& dir, int round, bool cut) {
        std::string wrong;
        dbf::Table settings;
        if (!settings.open((dir / GETKXSET()).string(), dbf::Share::Shared) || !settings.goTo(1) ||
            settings.getString("PBEZ", true) != testsupport::OneRecordWorkstation::text(round))
            wrong += "B's settings lost; ";
        const auto state = revisionState(dir);
        if (cut ? state != oldState : (state != oldState && state != newState))
            wrong += "the revision is neither old nor new: " + testsupport::snapshotDiff(oldState, state) + "; ";
        return wrong + testsupport::leftoverFiles(dir);
    };
    const auto counts = testsupport::sharedKillLoop(work.path(), t, 30);
    EXPECT_EQ(counts.cut, 30);
}

}  // namespace

namespace {

// A record 72 of the kind with its data from column 7.
std::string kxxInValue(int kind, const std::string& data) {
    return gaebInRecord("72", {{3, common::LEAD0(kind, 4)}, {7, data}});
}

std::string kxxInSub(const std::string& number) { return gaebInRecord("71", {{3, "0001"}, {7, number}}); }

}  // namespace

// The extended reader: through OK, which takes it for a file that begins
// with the marker record, or called after the conversion and the content
// check.
class KxxGaebImportEnv : public GaebImportEnv {
protected:
    // Through OK, Yes to the question; TRUE when the dialog ended.
    bool readExtended(const std::string& content) {
        auto d = openWith(content);
        gt::queueAnswer(gui::IDYES);
        d->PBOK();
        return d->isEnded();
    }
    static std::string question() { return "GGf. vorhandene Daten werden überschrieben. Fortfahren ?"; }
    // The revision of the set-up, as the tables read.
    void expectRevisionAsBefore() {
        EXPECT_EQ(titleList(), (std::vector<std::string>{"01|Titel 01|", "0101|Titel 0101|"}));
        EXPECT_EQ(rowKeys(), std::vector<std::string>{"01010990|     |000|N"});
        EXPECT_EQ(quantityKeys(), std::vector<std::string>{"01010990"});
        EXPECT_EQ(discounts(), std::vector<std::string>{"0101||700|0"});
    }
    std::vector<double> costsOf(std::size_t row) {
        dbf::Table t;
        std::vector<double> out;
        if (!t.open(posTable(), dbf::Share::Shared)) return out;
        EXPECT_TRUE(t.goTo(static_cast<std::uint32_t>(row + 1)));
        for (const char* f : {"KOSTEN", "KOSTEN1", "KOSTEN2", "KOSTEN3"}) out.push_back(t.getNumber(f));
        return out;
    }
};

TEST_F(KxxGaebImportEnv, FilesWithoutTheMarkerAreRefused) {
    const struct {
        const char* name;
        std::string content;
    } cases[] = {{"record 00 first", smallFile()},
                 {"clause block first",
                  gaebInFileOf({gaebInRecord("T0", {}), gaebInRecord("T1", {{3, "Text"}}), gaebInRecord("T9", {})}) +
                      smallFile()},
                 {"empty file", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gt::reset();
        answerCurrency();
        auto d = openWith(c.content);
        const auto folder = testsupport::folderSnapshot(project);
        ASSERT_TRUE(d->CHECKFILE());
        (void)d->CONVERTFILE();
        gt::queueAnswer(gui::IDOK);
        EXPECT_FALSE(d->GETKXXGAEBDATA());
        d->CLEANUP();
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"Austauschdatei " + in("lv.D81") + " hat falsches Format."});
        ASSERT_FALSE(gt::shownBoxes().empty());
        EXPECT_NE(gt::shownBoxes().back().caption.find("Fehler"), std::string::npos);
        EXPECT_EQ(testsupport::folderChanges(folder, testsupport::folderSnapshot(project)), "");
        expectRevisionAsBefore();
    }
}

// Hostile extended files through OK: each refused whole with its message
// (or by the conversion, which shows its report) before anything is asked,
// the dialog open and the project folder byte for byte as it was (working
// copy, settings, report included); the whole file is then taken.
TEST_F(KxxGaebImportEnv, HostileFilesThroughOkLeaveTheFolderAsItWas) {
    std::vector<std::string> records = {gaebInRecord("70", {{3, "0001KXXGAEB"}}), openingRecord("1122PPPPI"),
                                        gaebInRecord("08", {{3, "EUR"}}),         gaebInRecord("11", {{3, "01"}}),
                                        gaebInRecord("12", {{3, "Rohbau"}}),      gaebInRecord("11", {{3, "0101"}}),
                                        gaebInRecord("12", {{3, "Mauerwerk"}})};
    for (const char* oz : {"01010010 ", "01010020 ", "01010030 "}) {
        records.push_back(gaebInRecord("21", {{3, oz}, {12, "NN"}}));
        records.push_back(kxxInValue(6, "0000001500"));
    }
    const std::string body = gaebInFileOf(records);
    const std::string end = gaebInFileOf({gaebInRecord("99", {})});
    const std::string whole = body + end;
    const long lines = static_cast<long>(records.size()) + 1;
    struct Case {
        std::string name, bytes, reason;
    };
    std::vector<Case> cases;
    const std::string cut = "Zeile 6:\r\nDie Datei ist unvollständig: dieser Titel ist nicht mit Satz 31 beendet.";
    const std::string reasons[] = {"report", "report", cut, "report", "report", "report", "report"};
    std::size_t n = 0;
    for (const auto& v : testsupport::hostileVariants(whole, 8 * 82 + 30))
        cases.push_back({v.name, v.bytes, reasons[n++]});
    std::string fourMb;
    while (fourMb.size() < (4u << 20)) fourMb += whole;
    std::string control = whole;
    control[9 * 82 + 20] = '\x07';
    cases.insert(
        cases.end(),
        {
            {"cut after the first position", gaebInFileOf({records.begin(), records.begin() + 9}), cut},
            {"cut at a line end before the end record", body, cut},
            {"the file twice", whole + whole,
             "Zeile " + std::to_string(lines + 1) + ":\r\nNach dem Schlusssatz 99 folgt ein weiterer Satz."},
            {"4 MB", fourMb,
             "Zeile " + std::to_string(lines + 1) + ":\r\nNach dem Schlusssatz 99 folgt ein weiterer Satz."},
            {"overlong line", body + std::string(5000, '2') + "\r\n" + end, "report"},
            {"a control character", control, "Zeile 10:\r\nDie Datei enthält Steuerzeichen"},
            {"costs wider than their field",
             gaebInFileOf({records.begin(), records.begin() + 8}) + gaebInFileOf({kxxInValue(1, "9999999999")}) + end,
             "Wert zu groß für das Feld KOSTEN: 99999999.99"},
            {"unknown record type", body + "ZZ" + std::string(78, ' ') + "\r\n" + end, "report"},
            {"text block not closed", whole + gaebInFileOf({gaebInRecord("T0", {}), gaebInRecord("T1", {{3, "Text"}})}),
             "Der Textblock ist nicht mit T9 abgeschlossen."},
            {"a sub-position twice",
             gaebInFileOf({records.begin(), records.begin() + 7}) +
                 gaebInFileOf({kxxInSub("001"), records[7], kxxInSub("001"), records[7]}) + end,
             "Fehler in Import-Datei:\r\nPositionsnummer " + mask.OZINTERN2EXTERN("01010010") + " doppelt vergeben."},
            {"no position", gaebInFileOf({records.begin(), records.begin() + 7}) + end,
             "Die Datei wurde gelesen, es wurde keine Position übernommen.\r\n" + in("lv.D81")},
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gt::reset();
        answerCurrency();
        viewer.clear();
        auto d = openWith(c.bytes, true, false);
        const auto folder = testsupport::folderSnapshot(project);
        gt::queueAnswer(gui::IDOK);
        d->PBOK();
        EXPECT_FALSE(d->isEnded());
        if (c.reason == "report") {
            EXPECT_TRUE(gt::shownBoxes().empty()) << boxTexts()[0];
            EXPECT_EQ(viewer,
                      std::vector<std::string>{
                          fs::join(stdfs::path(d->workingCopy()).parent_path().string(), "GAEBIN.LOG").string()});
        } else {
            ASSERT_EQ(gt::shownBoxes().size(), 1u);
            EXPECT_NE(boxTexts()[0].find(c.reason), std::string::npos) << boxTexts()[0];
        }
        EXPECT_EQ(testsupport::folderChanges(folder, testsupport::folderSnapshot(project)), "");
        expectRevisionAsBefore();
    }
    // Huge numbers (a quantity of eleven nines, the largest costs the field
    // holds) are taken whole; the format has no counts.
    gt::reset();
    answerCurrency();
    ASSERT_TRUE(readExtended(gaebInFileOf({records.begin(), records.begin() + 7}) +
                             gaebInFileOf({gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}, {24, "99999999999"}}),
                                           kxxInValue(1, "0999999999")}) +
                             end));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_DOUBLE_EQ(rows()[0].menge, 99999999.999);
    EXPECT_EQ(costsOf(0)[0], 9999999.99);
    // The whole file gives all three positions; its working copy and report
    // come into the project with them.
    emptyRevision();
    gt::reset();
    answerCurrency();
    ASSERT_TRUE(readExtended(whole));
    EXPECT_EQ(rowKeys(),
              (std::vector<std::string>{"01010010|     |000|N", "01010020|     |000|N", "01010030|     |000|N"}));
    EXPECT_TRUE(stdfs::exists(in("GAEBIN.DAT")));
    EXPECT_TRUE(stdfs::exists(in("GAEBIN.LOG")));
}

// Killed at any moment, the extended import through OK leaves the revision
// and the settings wholly as they were or wholly imported.
TEST_F(KxxGaebImportEnv, KilledAtAnyMomentTheRevisionIsWhollyOldOrWhollyNew) {
    const std::string file = gaebInFileOf(
        {gaebInRecord("70", {{3, "0001KXXGAEB"}}), openingRecord("1122PPPPI"), gaebInRecord("08", {{3, "EUR"}}),
         gaebInRecord("11", {{3, "01"}}), gaebInRecord("11", {{3, "0101"}}), kxxInSub("000"),
         gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}}), kxxInValue(1, "0000001000"), kxxInSub("001"),
         gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}}), kxxInValue(6, "0000015000"), gaebInRecord("99", {})});
    // No to the question leaves the folder byte for byte as it was.
    {
        auto d = openWith(file);
        const auto before = testsupport::folderSnapshot(project);
        gt::queueAnswer(gui::IDNO);
        d->PBOK();
        ASSERT_FALSE(d->isEnded());
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
        expectRevisionAsBefore();
    }
    testsupport::TempFolder work;
    // The working copy counts with the tables: absent when old, the file's
    // when new (the folder snapshotted is the one prepared last).
    stdfs::path last;
    const auto withWorkingCopy = [&last](std::map<std::string, std::string>& state) {
        if (const auto bytes = fs::readFile((last / "GAEBIN.DAT").string())) state["GAEBIN.DAT"] = *bytes;
    };
    const auto counts = testsupport::killLoop(
        work.path(),
        [this, &last](const stdfs::path& dir) {
            stdfs::copy(project, dir);
            last = dir;
        },
        [](const stdfs::path& dir) {
            auto d = std::make_unique<KXGAEBINDIALOG>(nullptr, true);
            d->get<gui::Edit>("SLEFILE").setText((dir / "lv.D81").string());
            d->get<gui::Button>("RBAnsi").press();
            gt::queueAnswer(gui::IDYES);
            d->PBOK();
            return d->isEnded();
        },
        30, 722, {}, withWorkingCopy, {"GAEBIN.DAT.TMP", "GAEBIN.LOG.TMP"});
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

TEST_F(KxxGaebImportEnv, SubPositionsValuesAndCatalogueReferences) {
    emptyRevision();
    const std::string file = gaebInFileOf({
        gaebInRecord("70", {{3, "0001KXXGAEB"}}),
        openingRecord("1122PPPPI"),
        gaebInRecord("08", {{3, "DEM"}}),
        gaebInRecord("11", {{3, "01"}}),
        gaebInRecord("12", {{3, "Rohbau"}}),
        gaebInRecord("11", {{3, "0101"}}),
        gaebInRecord("12", {{3, "Mauerwerk"}}),
        // Without record 71: sub-position 000; the later value of a kind wins.
        gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}}),
        kxxInValue(1, "0000001000"),
        kxxInValue(1, "0000001956"),
        kxxInValue(3, "0000003912"),
        kxxInValue(5, "A123456789"),
        kxxInValue(6, "0000015000"),
        kxxInValue(7, "SAP-4711"),
        kxxInValue(8, "9999999999"),
        // A main position and two sub-positions of one OZ; the pending number
        // waits over a hint and a sub-description.
        kxxInSub("000"),
        gaebInRecord("21", {{3, "01010020 "}, {12, "NN"}}),
        kxxInSub("001"),
        gaebInRecord("20", {}),
        gaebInRecord("24", {{3, "01"}}),
        gaebInRecord("21", {{3, "01010020 "}, {12, "NN"}}),
        kxxInSub("002"),
        gaebInRecord("21", {{3, "01010020 "}, {12, "NN"}}),
        kxxInValue(6, "0000003500"),
        // Catalogue references: split into JJ, LB and code; a later kind 5
        // replaces the code.
        gaebInRecord("21", {{3, "01010030 "}, {12, "NN"}, {44, "1"}, {45, "01ABC123"}}),
        gaebInRecord("21", {{3, "01010040 "}, {12, "NN"}, {44, "1"}, {45, "01ABC123"}}),
        kxxInValue(5, "STLB-BAU 012"),
        // A level of value 0 stays blank.
        gaebInRecord("11", {{3, "02"}}),
        gaebInRecord("12", {{3, "Ausbau"}}),
        gaebInRecord("21", {{3, "02000010 "}, {12, "NN"}}),
        gaebInRecord("99", {}),
    });
    ASSERT_TRUE(readExtended(file));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{question()});
    EXPECT_EQ(rowKeys(),
              (std::vector<std::string>{"01010010|     |000|N", "01010020|     |000|N", "01010020|     |500|H",
                                        "01010020|UB 01|000|", "01010020|     |001|N", "01010020|     |002|N",
                                        "01010030|     |000|N", "01010040|     |000|N", "02  0010|     |000|N"}));
    const std::vector<GaebInRow> r = rows();
    ASSERT_EQ(r.size(), 9u);
    // DEM file into a EUR base: 19.56 DEM are 10.00, 39.12 DEM 20.00.
    EXPECT_EQ(costsOf(0), (std::vector<double>{10, 0, 20, 0}));
    // The whole code, not a piece of it.
    EXPECT_EQ(r[0].matcode, "A123456789");
    EXPECT_EQ(r[0].hours, 1);
    EXPECT_EQ(r[0].minutes, 30);
    EXPECT_EQ(r[5].minutes, 21);
    EXPECT_EQ(r[1].matcode, "");
    EXPECT_EQ(costsOf(1), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(r[6].jj, "01");
    EXPECT_EQ(r[6].lb, "ABC");
    EXPECT_EQ(r[6].matcode, "ABC123");
    EXPECT_EQ(r[7].jj, "01");
    EXPECT_EQ(r[7].lb, "ABC");
    EXPECT_EQ(r[7].matcode, "STLB-BAU 012");
}

TEST_F(KxxGaebImportEnv, DuplicateSubPositionStopsTheReader) {
    const std::string file = gaebInFileOf({
        gaebInRecord("70", {{3, "0001KXXGAEB"}}),
        openingRecord("1122PPPPI"),
        gaebInRecord("08", {{3, "EUR"}}),
        gaebInRecord("11", {{3, "01"}}),
        gaebInRecord("12", {{3, "Rohbau"}}),
        gaebInRecord("11", {{3, "0101"}}),
        gaebInRecord("12", {{3, "Mauerwerk"}}),
        kxxInSub("001"),
        gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}}),
        kxxInSub("001"),
        gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}}),
        gaebInRecord("99", {}),
    });
    // Refused before the question.
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(readExtended(file));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Fehler in Import-Datei:\r\nPositionsnummer " +
                                                   mask.OZINTERN2EXTERN("01010010") + " doppelt vergeben."});
    EXPECT_EQ(gt::pendingAnswers(), 1);
    expectRevisionAsBefore();
}

// A revision written by the export dialog's extended writer and read back
// by the import dialog's extended reader into an empty revision.
TEST_F(KxxGaebImportEnv, RoundTripRestoresSubPositionsAndValues) {
    emptyRevision();
    titles({"01", "0101"});
    {
        dbf::Structure costs;
        for (const char* name : {"KOSTEN1", "KOSTEN2", "KOSTEN3"}) costs.push_back({name, 'N', 10, 2});
        ASSERT_GE(data::CHECKDBFSTRUCTURE(posTable(), costs), 0);
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        const struct {
            const char* upos;
            const char* shortText;
            const char* matcode;
            double kosten[4];
            double hours, minutes;
        } rowsWritten[] = {{"000", "Hauptposition", "A123456789", {12.5, 1, 2, 3}, 1, 30},
                           {"001", "Unterposition 1", "STLB-BAU 012", {0, 0, 0, 0.01}, 0, 21},
                           {"002", "Unterposition 2", "", {99.99, 0, 0, 0}, 12, 57}};
        for (const auto& r : rowsWritten) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", "01010010"));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            EXPECT_TRUE(t.putString("POSART1", "N"));
            EXPECT_TRUE(t.putString("POSART2", "N"));
            EXPECT_TRUE(t.putString("PSTATUS", "A"));
            EXPECT_TRUE(t.putMemo("KURZTEXT", r.shortText));
            EXPECT_TRUE(t.putMemo("LANGTEXT", std::string("Langtext ") + r.shortText));
            EXPECT_TRUE(t.putString("MATCODE", r.matcode));
            EXPECT_TRUE(t.putNumber("MONTAGEH", r.hours));
            EXPECT_TRUE(t.putNumber("MONTAGEM", r.minutes));
            const char* fields[4] = {"KOSTEN", "KOSTEN1", "KOSTEN2", "KOSTEN3"};
            for (int i = 0; i < 4; ++i) EXPECT_TRUE(t.putNumber(fields[i], r.kosten[i]));
        }
    }
    {
        KXGAEBOUTDIALOG out(nullptr, false);
        ASSERT_NE(out._XSIRC, -1);
        out.get<gui::Edit>("SLEFILE").setText(in("lv.D81"));
        out.press("RBDA81");
        out.get<gui::Edit>("SLEFILE").setText(in("lv.D81"));
        out.press("RBPOSALL");
        ASSERT_TRUE(out.WRITEKXXGAEBFILE());
        ASSERT_TRUE(out.CONVERTFILE());
        out.CLEANUP();
    }
    const auto exported = fs::readFile(in("lv.D81"));
    ASSERT_TRUE(exported);
    emptyRevision();
    auto d = openWith(*exported, false);
    ASSERT_TRUE(d->CHECKFILE());
    ASSERT_TRUE(d->CONVERTFILE());
    ASSERT_TRUE(d->GAEBINCHECKFILE(false));
    // The reader opens the revision's tables in its unit.
    ASSERT_TRUE(d->GETKXXGAEBDATA());
    d->CLEANUP();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(rowKeys(),
              (std::vector<std::string>{"01010010|     |000|N", "01010010|     |001|N", "01010010|     |002|N"}));
    const std::vector<GaebInRow> r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].matcode, "A123456789");
    EXPECT_EQ(r[1].matcode, "STLB-BAU 012");
    EXPECT_EQ(r[2].matcode, "");
    EXPECT_EQ(costsOf(0), (std::vector<double>{12.5, 1, 2, 3}));
    EXPECT_EQ(costsOf(1), (std::vector<double>{0, 0, 0, 0.01}));
    EXPECT_EQ(costsOf(2), (std::vector<double>{99.99, 0, 0, 0}));
    EXPECT_EQ(std::vector<double>({r[0].hours, r[0].minutes, r[1].hours, r[1].minutes, r[2].hours, r[2].minutes}),
              (std::vector<double>{1, 30, 0, 21, 12, 57}));
    EXPECT_EQ(r[1].kurztext, "Unterposition 1\r\n");
    EXPECT_EQ(r[2].langtext, gaebInTextLine("Langtext Unterposition 2", 55));
}

namespace {

// The extended import through OK on a project mounted read-only, and on a
// full disk: the words every importer uses, and the project as it was.
// Runs in a child with a mount namespace of its own; skipped where none can
// be made.
class KxxGaebImportMounts : public KxxGaebImportEnv {
protected:
    bool inChild(const std::function<bool()>& mountIt, const std::string& out) {
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        if (pid == 0) {
            if (!testsupport::privateMounts() || !mountIt()) ::_exit(3);
            gt::setFailureHandler([](const std::string&) {});
            bool ended = true;
            try {
                auto d = std::make_unique<KXGAEBINDIALOG>(nullptr, true);
                d->get<gui::Edit>("SLEFILE").setText(file);
                d->get<gui::Button>("RBAnsi").press();
                gt::queueAnswer(gui::IDYES);
                d->PBOK();
                ended = d->isEnded();
            } catch (...) {
            }
            std::ofstream texts(out, std::ios::binary);
            for (const auto& b : gt::shownBoxes()) texts << b.text << "\n----\n";
            texts.close();
            ::_exit(ended ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return false;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the import was not refused";
        return true;
    }
    void SetUp() override {
        KxxGaebImportEnv::SetUp();
        file = (work.path() / "lv.D81").string();
        ASSERT_TRUE(fs::writeFileAtomic(
            file,
            gaebInFileOf({gaebInRecord("70", {{3, "0001KXXGAEB"}}), openingRecord("1122PPPPI"),
                          gaebInRecord("08", {{3, "EUR"}}), gaebInRecord("11", {{3, "01"}}),
                          gaebInRecord("11", {{3, "0101"}}), gaebInRecord("21", {{3, "01010010 "}, {12, "NN"}}),
                          kxxInValue(1, "0000001000"), gaebInRecord("99", {})}),
            false));
    }
    testsupport::TempFolder work{"kxxmount"};
    std::string file;
};

TEST_F(KxxGaebImportMounts, AReadOnlyProjectSaysSo) {
    const auto before = testsupport::folderSnapshot(project);
    const std::string out = (work.path() / "boxes.txt").string();
    const std::string dir = project.string();
    if (!inChild([&] { return testsupport::mountReadOnly(dir); }, out)) GTEST_SKIP() << "no mount namespace here";
    const std::string texts = fs::readFile(out).value_or("");
    EXPECT_NE(texts.find("Das Projekt ist schreibgeschützt und kann nur angesehen werden: " + dir), std::string::npos)
        << texts;
    EXPECT_EQ(texts.find("GAEBIN.LOG nicht"), std::string::npos) << texts;
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
}

TEST_F(KxxGaebImportMounts, AFullDiskGivesTheSystemsReason) {
    const std::string out = (work.path() / "boxes.txt").string();
    const std::string dir = project.string();
    const std::string copy = (work.path() / "copy").string();
    stdfs::copy(project, copy);
    // The project on a file system hardly larger than its tables.
    std::uintmax_t size = 0;
    for (const auto& e : stdfs::directory_iterator(project)) size += (e.file_size() + 4095) / 4096 * 4096;
    const std::string options = "size=" + std::to_string((size + 2 * 4096) / 1024) + "k";
    if (!inChild(
            [&] {
                if (!testsupport::mountTmpfs(dir, options)) return false;
                stdfs::copy(copy, dir);
                return true;
            },
            out))
        GTEST_SKIP() << "no mount namespace here";
    const std::string texts = fs::readFile(out).value_or("");
    EXPECT_NE(texts.find("Der Datenträger ist voll."), std::string::npos) << texts;
}

}  // namespace
