// The Excel position import of workbooks that are no workbooks or that hold
// the bill twice over, read through the file dialog as a user does: a
// workbook that cannot be read is refused with the reading's message and
// the project folder stays byte for byte as it was; the bill twice over is
// refused whole as the GAEB import refuses a number given twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/excelimport/kxxllvimp.h"
#include "tender/tests/excelimport/testenv.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/testsupport.h"

using excelimport_test::LvImpListOwner;
using tamo::tender::KXXLIMP;
using tamo::tender::KXXLLVIMP;

namespace {

namespace gt = tamo::gui::test;

// Rows 2 on: titles 4 and 42, positions 4.2.10 and 4.2.20, `times` over.
constexpr const char* kBookScript = R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(['OZ', 'Kurztext', 'Menge'])
for _ in range(int(sys.argv[2])):
    ws.append(['4', 'Licht', None])
    ws.append(['4.2.10', 'Leuchte', 3])
    ws.append(['4.2.20', 'Dose', 5])
wb.save(sys.argv[1])
)PY";

class LvImportHostileTest : public excelimport_test::LvImportEnv {
protected:
    void SetUp() override {
        LvImportEnv::SetUp();
        // The project as the import finds it: opening it brought the tables
        // up to date.
        KXXLLVIMP opened;
        opened.INIT();
        ASSERT_EQ(opened._XSIRC, 0);
        opened.DESTROY();
        answerCurrency("EUR");
    }
    std::string book(const std::string& name, int times) {
        std::string path = (std::filesystem::path(books.path()) / name).string();
        const auto r = readback::python(kBookScript, {path, std::to_string(times)});
        EXPECT_EQ(r.status, 0) << r.out;
        return path;
    }
    // Reads the workbook through the file dialog and imports what it read;
    // FALSE when the reading refused it.
    bool import(const std::string& path) {
        KXXLLVIMP imp;
        imp.INIT();
        EXPECT_EQ(imp._XSIRC, 0);
        for (int code : {KXXLIMP::KFIELDKURZTEXT, KXXLIMP::KFIELDMENGE}) {
            auto field = imp._XOFREEFIELDS.GETFIELDBYCODE(code);
            field->_XCCOL = code == KXXLIMP::KFIELDKURZTEXT ? "B" : "C";
            imp.ADDFIELD(field);
        }
        imp._XSISTARTROW = 2;
        imp._XSISTOPROW = 100;
        LvImpListOwner owner;
        auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
        imp.SETUPDATALV(lv);
        gt::queueFileAnswer({path});
        bool read = imp.GETDATA(lv);
        listed.clear();
        for (int i = 1; i <= lv.itemCount(); ++i) {
            std::string line = lv.text(i, KXXLIMP::kRowColumn) + " " + std::to_string(lv.itemRef(i)->stateImage);
            for (const auto& [status, message] : tamo::tender::impMessages(*lv.itemRef(i))) line += " " + message;
            listed.push_back(line);
        }
        if (read) {
            gt::queueAnswer(tamo::gui::IDNO);  // the bill is not emptied first
            read = imp.IMPORTDATA(lv, false);
        }
        imp.DESTROY();
        return read;
    }
    // Each row listed by the last reading: its sheet row, status and messages.
    std::vector<std::string> listed;
    tamo::testsupport::TempFolder books{"lvhostile"};
};

TEST_F(LvImportHostileTest, AWorkbookThatCannotBeReadLeavesTheProjectAsItWas) {
    const std::string whole = book("ganz.xlsx", 1);
    const auto read = tamo::fs::readFile(whole);
    ASSERT_TRUE(read);
    const std::string& bytes = *read;
    std::mt19937 random(234);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // none: the file is gone when it is read
        std::string why;
    };
    const std::string notABook = "Die Datei ist keine Excel-Arbeitsmappe (.xlsx).";
    const std::string damaged = "Die Excel-Arbeitsmappe ist beschädigt oder unvollständig.";
    const std::vector<Case> cases = {
        {"an empty file", "", "Die Datei ist leer."},
        {"one byte", "P", notABook},
        {"cut at half", bytes.substr(0, bytes.size() / 2), damaged},
        {"cut before its last byte", bytes.substr(0, bytes.size() - 1), damaged},
        {"random bytes", noise, notABook},
        {"a separated text file", std::string("OZ;Kurztext\r\n4.2.10;Leuchte\r\n"), notABook},
        {"gone", std::nullopt, "Die Datei ist nicht vorhanden."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (std::filesystem::path(books.path()) / "kaputt.xlsx").string();
        std::filesystem::remove(path);
        if (c.bytes) {
            ASSERT_TRUE(tamo::fs::writeFileAtomic(path, *c.bytes));
        }
        const auto before = tamo::testsupport::folderSnapshot(project);
        const std::size_t boxes = gt::shownBoxes().size();
        gt::queueAnswer(tamo::gui::IDOK);
        EXPECT_FALSE(import(path));
        ASSERT_EQ(gt::shownBoxes().size(), boxes + 1);
        // The file is named and why it cannot be read.
        EXPECT_EQ(gt::shownBoxes().back().text, "Es ist keine Excel-Tabelle geöffnet.\r\n" + path + "\r\n" + c.why);
        EXPECT_EQ(tamo::testsupport::folderChanges(before, tamo::testsupport::folderSnapshot(project)), "");
    }
}

// Positions wider than their place in the mask (1122PPPPI) are refused in
// their row, never cut into another number; with nothing else to take the
// project stays as it was.
TEST_F(LvImportHostileTest, APositionWiderThanTheMaskIsRefusedInItsRow) {
    const std::string path = (std::filesystem::path(books.path()) / "breit.xlsx").string();
    const std::string wide = "3.1." + std::string(5000, '7');
    const auto r = readback::python(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(['OZ', 'Kurztext', 'Menge'])
for oz in sys.argv[2:]:
    ws.append([oz, 'Leuchte', 3])
wb.save(sys.argv[1])
)PY",
                                    {path, "3.1.12345", wide, "03.01.00123.AB"});
    ASSERT_EQ(r.status, 0) << r.out;
    const auto before = tamo::testsupport::folderSnapshot(project);
    gt::queueAnswer(tamo::gui::IDOK);
    EXPECT_TRUE(import(path)) << "read, and nothing taken";
    const std::string refused = " 3 Fehler : OZ                  : Ungültige Ordnungszahl.";
    EXPECT_EQ(listed, (std::vector<std::string>{"2" + refused, "3" + refused, "4" + refused}));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes().back().text.rfind("Die Datei wurde gelesen, es wurde keine Position übernommen.", 0), 0u)
        << gt::shownBoxes().back().text;
    EXPECT_EQ(tamo::testsupport::folderChanges(before, tamo::testsupport::folderSnapshot(project)), "");
}

TEST_F(LvImportHostileTest, TheBillTwiceOverIsRefusedWhole) {
    const std::string twice = book("zweimal.xlsx", 2);
    const auto before = tamo::testsupport::folderSnapshot(project);
    gt::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(import(twice));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    // The first position again, in sheet row 6: the rows before it are no excuse.
    EXPECT_EQ(gt::shownBoxes().back().text, "Die Datei wurde nicht eingelesen, nichts wurde geändert.\r\n" + twice +
                                                ", Zeile 6:\r\nPositionsnummer doppelt vergeben:  4. 2.  10");
    EXPECT_EQ(tamo::testsupport::folderChanges(before, tamo::testsupport::folderSnapshot(project)), "");
    EXPECT_EQ(gt::pendingAnswers(), 1) << "the deletion question is not asked";
    // Once, it is taken.
    ASSERT_TRUE(import(book("einmal.xlsx", 1)));
    EXPECT_EQ(positionRows().size(), 3u);
}

}  // namespace
