// The old bill-of-quantities import of a table without a code-page mark:
// written by a spreadsheet program in the Windows set its umlauts come over
// right, an OEM table as before, and the log says which set was taken.
#include "tender/filters/orxlvalt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"

using namespace tamo;
using namespace tamo::tender;
using tamo::tender::filters::IMPORTORXGTELVALT;
namespace lagt = tamo::gui::test;

namespace {

struct Line {
    std::string section, position, unit, text;
    double menge = 0;
};

class OldBoqCodePage : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        ASSERT_TRUE(CHECK_KXSET(in(GETKXSET())));
        ASSERT_TRUE(CHECK_KXREVS(in("KXREVS.DBF")));
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(CHECKKXLVTITEL(titleTable()));
    }
    // The old table written in `page` with its language byte left 0, as
    // writers without code-page marks leave it.
    std::string unmarkedTable(cp::CodePage page, const std::vector<Line>& lines) {
        const std::string path = in("LVALT.DBF");
        {
            dbf::Table t;
            EXPECT_TRUE(t.create(path,
                                 {{"POSITION", 'C', 12, 0},
                                  {"ABSCHNITT", 'C', 10, 0},
                                  {"NTR", 'N', 3, 0},
                                  {"AUFNR", 'N', 8, 0},
                                  {"EINHEIT", 'C', 4, 0},
                                  {"MENGE", 'N', 10, 3},
                                  {"BEZEICHN", 'C', 20, 0},
                                  {"D", 'C', 2, 0},
                                  {"PREIS_EINH", 'N', 10, 2}},
                                 dbf::Share::Exclusive, page));
            for (const Line& l : lines) {
                EXPECT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.putString("POSITION", l.position));
                EXPECT_TRUE(t.putString("ABSCHNITT", l.section));
                EXPECT_TRUE(t.putNumber("AUFNR", 1));
                EXPECT_TRUE(t.putString("EINHEIT", l.unit));
                EXPECT_TRUE(t.putNumber("MENGE", l.menge));
                EXPECT_TRUE(t.putString("BEZEICHN", l.text));
            }
        }
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(29);
        f.put('\0');
        return path;
    }
    struct Imported {
        std::string unit, shortText, longText, display;
    };
    std::vector<Imported> imported() {
        std::vector<Imported> out;
        dbf::Table t;
        if (!t.open(posTable(), dbf::Share::Shared)) return out;
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
            out.push_back({t.getString("EINHEIT", true), t.getMemo("KURZTEXT"), t.getMemo("LANGTEXT"),
                           t.getString("DSPSTRING", true)});
        return out;
    }
    // The log's line about the code page (empty without one).
    std::string pageLine() {
        std::ifstream f(in("LVALT.ERR"), std::ios::binary);
        std::string line;
        while (std::getline(f, line))
            if (line.rfind("Zeichensatz:", 0) == 0)
                return cp::toUtf8(line.substr(0, line.find('\r')), cp::CodePage::CP1252);
        return {};
    }
};

std::string padded(const std::string& s) { return s + std::string(20 - cp::utf8Length(s), ' '); }

const std::vector<Line> kUmlautLines{
    {"1.1", "10", "m²", "Schütz Größe", 3},
    {"1.1", "10", "", "ÄÖÜ äöü ß"},
    {"1.1", "10", "", "Dritte Zeile für ÜS"},
    {"1.1", "20", "m³", "Kabelführung", 2},
};

TEST_F(OldBoqCodePage, AWindowsTableWithoutMarkComesOverWithEveryUmlautRight) {
    ASSERT_EQ(IMPORTORXGTELVALT(0, unmarkedTable(cp::CodePage::CP1252, kUmlautLines)), 2);
    EXPECT_TRUE(lagt::shownBoxes().empty());
    const std::vector<Imported> rows = imported();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].unit, "m²");
    EXPECT_EQ(rows[0].shortText, padded("Schütz Größe") + "\r\n" + padded("ÄÖÜ äöü ß"));
    EXPECT_EQ(rows[0].longText,
              padded("Schütz Größe") + "\r\n" + padded("ÄÖÜ äöü ß") + "\r\n" + padded("Dritte Zeile für ÜS"));
    EXPECT_EQ(rows[0].display.rfind("Schütz Größe", 0), 0u) << rows[0].display;
    EXPECT_EQ(rows[1].unit, "m³");
    EXPECT_EQ(rows[1].shortText, padded("Kabelführung"));
    EXPECT_EQ(pageLine(),
              "Zeichensatz: ANSI (Windows-1252), die Tabelle nennt keinen; ihre Umlaute sind ANSI-Zeichen.");
}

TEST_F(OldBoqCodePage, AnOemTableWithoutMarkComesOverAsBefore) {
    ASSERT_EQ(IMPORTORXGTELVALT(0, unmarkedTable(cp::CodePage::CP850, kUmlautLines)), 2);
    const std::vector<Imported> rows = imported();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].unit, "m²");
    EXPECT_EQ(rows[0].longText,
              padded("Schütz Größe") + "\r\n" + padded("ÄÖÜ äöü ß") + "\r\n" + padded("Dritte Zeile für ÜS"));
    EXPECT_EQ(rows[1].shortText, padded("Kabelführung"));
    // "³" is 0xFC in the OEM set, the byte of "ü" in the Windows set: the
    // bytes are not plain and the table is read as OEM, rightly here.
    EXPECT_EQ(pageLine(),
              "Zeichensatz: OEM (850), die Tabelle nennt keinen; ihre Umlaute sind teils ANSI-, teils "
              "OEM-Zeichen (unklar).");
    // Without it the bytes are plainly OEM.
    std::vector<Line> plain = kUmlautLines;
    plain[3].unit = "m";
    lagt::queueAnswer(gui::IDYES);
    ASSERT_EQ(IMPORTORXGTELVALT(0, unmarkedTable(cp::CodePage::CP850, plain)), 2);
    EXPECT_EQ(imported().at(0).longText,
              padded("Schütz Größe") + "\r\n" + padded("ÄÖÜ äöü ß") + "\r\n" + padded("Dritte Zeile für ÜS"));
    EXPECT_EQ(pageLine(), "Zeichensatz: OEM (850), die Tabelle nennt keinen; ihre Umlaute sind OEM-Zeichen.");
}

// Nothing tells the sets apart: read as OEM, as every unmarked table was, and
// the log says the choice was not clear.
TEST_F(OldBoqCodePage, WithoutAnUmlautTheTableIsReadAsOemAndTheLogSaysSo) {
    ASSERT_EQ(IMPORTORXGTELVALT(0, unmarkedTable(cp::CodePage::CP850, {{"1.1", "10", "m²", "Kabel NYM", 1}})), 2);
    const std::vector<Imported> rows = imported();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].unit, "m²");
    EXPECT_EQ(pageLine(),
              "Zeichensatz: OEM (850), die Tabelle nennt keinen; ihre Texte enthalten keine Umlaute (unklar).");
}

TEST_F(OldBoqCodePage, AMarkedTableNeedsNoLine) {
    const std::string path = unmarkedTable(cp::CodePage::CP1252, kUmlautLines);
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(29);
        f.put(static_cast<char>(dbf::languageByte(cp::CodePage::CP1252)));
    }
    ASSERT_EQ(IMPORTORXGTELVALT(0, path), 2);
    EXPECT_EQ(imported().at(0).unit, "m²");
    EXPECT_EQ(pageLine(), "");
}

}  // namespace
