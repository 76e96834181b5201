#pragma once
// A revision for the Excel import tests of the bill of quantities: two
// titles, one position with texts and a quantity record, one discount; the
// rows of a worksheet listed the way the reading lists them (each cell
// checked, then the row as a whole); the tables read
// back with dbfread.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "app/tests/views_testutil.h"
#include "app/tests/workbook_readback.h"
#include "common/tenderlink.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"
#include "tender/excelimport/kxxllvimp.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"

namespace excelimport_test {

namespace gt = tamo::gui::test;

class LvImpListOwner : public tamo::gui::Dialog {
public:
    LvImpListOwner() : tamo::gui::Dialog(nullptr, "VIEWSTESTWIN") {}
};

// One sheet row: the cell text per field code (a configured field without a
// cell reads an empty cell).
using LvImpRow = std::map<int, std::string>;

class LvImportEnv : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        tamo::common::setCurrentRevisionNumber(3);
        views_test::registerViewsDialog();
        revision();
    }
    // The revision anew: two titles, one position with texts and a
    // quantity record, one discount.
    void revision() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(project))
            if (entry.path().filename().string().rfind("3__", 0) == 0) std::filesystem::remove(entry.path(), ec);
        ASSERT_TRUE(tamo::tender::CHECK_KXSET(in(tamo::tender::GETKXSET())));
        settings("EUR");
        titles({"01", "0101"});
        positions({{.oz = "01010010", .menge = 5, .ep = 3}});
        {
            tamo::dbf::Table t;
            ASSERT_TRUE(t.open(posTable(), tamo::dbf::Share::Exclusive));
            ASSERT_TRUE(t.goTop());
            EXPECT_TRUE(t.putMemo("KURZTEXT", "Alt"));
            EXPECT_TRUE(t.putMemo("LANGTEXT", "Alt lang"));
            EXPECT_TRUE(t.putString("EINHEIT", "m"));
            EXPECT_TRUE(t.putString("MATCODE", "M1"));
            EXPECT_TRUE(t.putString("LB_UB", "     "));
        }
        quantities({{"01010010", 5}});
        ASSERT_TRUE(tamo::tender::CHECKKXNACHL(in("3__KXNACHL.DBF")));
        {
            tamo::dbf::Table t;
            ASSERT_TRUE(t.open(in("3__KXNACHL.DBF"), tamo::dbf::Share::Exclusive));
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", "01"));
        }
        ASSERT_TRUE(tamo::tender::CHECKKXOBS(in("3__KXOBS.DBF")));
    }
    void settings(const std::string& base) {
        tamo::tender::KXPROJEKTANGABEN stored(in(tamo::tender::GETKXSET()));
        stored._XCOZMASKE = "1122PPPPI";
        stored._XCCURBASE = stored._XCCURCUR = base;
        ASSERT_TRUE(stored.SAVE2DB(in(tamo::tender::GETKXSET())));
    }
    // The currency dialog picks `incoming` and confirms; an empty text cancels.
    void answerCurrency(const std::string& incoming) {
        gt::onDialog("CURINDIALOG", [this, incoming](tamo::gui::Dialog& d) {
            ++currencyAsked;
            if (incoming.empty()) {
                d.press("PBCANCEL");
                return;
            }
            EXPECT_TRUE(d.get<tamo::gui::ComboBox>("CBCURIN").selectValue(incoming));
            d.press("PBOK");
        });
    }
    // Configures the fields (in this order) and lists the rows the way the
    // reading does: every configured field checked, cell by cell.
    void read(tamo::tender::KXXLIMP& imp, tamo::gui::ListView& lv, const std::vector<int>& fields,
              const std::vector<LvImpRow>& rows) {
        char column = 'B';
        for (int code : fields) {
            // A field chosen by an earlier reading of the same import stays.
            if (imp._XOIMPFIELDS.GETFIELDBYCODE(code)) {
                ++column;
                continue;
            }
            auto field = imp._XOFREEFIELDS.GETFIELDBYCODE(code);
            ASSERT_NE(field, nullptr) << code;
            field->_XCCOL = std::string(1, column++);
            imp.ADDFIELD(field);
        }
        imp.SETUPDATALV(lv);
        int rowNo = 1;
        for (const LvImpRow& row : rows) {
            tamo::gui::ListViewItem item;
            item.texts[tamo::tender::IMP::kRowColumn] = std::to_string(rowNo++);
            imp._XAROWCODES.clear();
            for (const auto& field : imp._XOIMPFIELDS._XAFIELDS) {
                const auto cell = row.find(field->_XSICODE);
                const std::string text = cell == row.end() ? std::string() : cell->second;
                ASSERT_TRUE(imp.VALIDATEFIELD(*field, text, item));
                item.texts[field->_XSLVNAME] = text;
            }
            if (!imp.POSTCHECK())
                (void)imp.DISPLAYSTATUS(tamo::tender::IMP::KSTATUSERROR, item, nullptr, "Unvollständige Daten.");
            item.image = tamo::tender::IMP::KIMPORTNONE;
            lv.addItem(item);
        }
    }
    // Each write of an import fails in turn, as a disk that fills there and
    // as one I/O error (a fault loop over the project): `answer` (0: none) is
    // queued for the question whether the bill is emptied first, after an
    // answer left over from the run before is used up; `prepare` sets the
    // importer up before INIT, `import` reads its rows into the list and
    // imports them. Every failed run leaves the tables wholly old or wholly
    // new and ends with a box naming the file and why.
    template <class Importer>
    void importFaultLoop(const std::string& service, int answer, const std::function<void(Importer&)>& prepare,
                         const std::function<bool(Importer&, tamo::gui::ListView&)>& import) {
        for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
            const auto counts = tamo::testsupport::faultLoop(project.string(), error, onwards, [&] {
                if (answer != 0)
                    while (gt::pendingAnswers() > 0) (void)tamo::gui::messageBox(nullptr, "", "", 0);
                const std::size_t shown = gt::shownBoxes().size();
                if (answer != 0) gt::queueAnswer(answer);
                tamo::testsupport::RunAnswer a;
                Importer imp;
                if (prepare) prepare(imp);
                imp.INIT();
                if (imp._XSIRC == 0) {
                    LvImpListOwner owner;
                    a.ok = import(imp, owner.adopt<tamo::gui::ListView>("LVITEMS"));
                }
                imp.DESTROY();
                a.box = tamo::testsupport::boxesSince(shown);
                return a;
            });
            tamo::testsupport::printFaultLoop(service, error, counts);
            EXPECT_EQ(counts.problems, "") << service;
            EXPECT_GT(counts.failedCalls, 5) << service;
            EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0) << service;
        }
    }
    // Rows of a table as dbfread sees them, the fields joined by "|", texts
    // shown as Python literals (so CR LF and blanks show).
    std::vector<std::string> dbfRows(const std::string& table, const std::string& fields) {
        const auto r = readback::python(
            "import sys, dbfread\n"
            "for rec in dbfread.DBF(sys.argv[1], char_decode_errors='replace'):\n"
            "  print('|'.join(repr(rec[f]) if isinstance(rec[f], str) else (('%.2f' % rec[f] if rec[f] is not None else '-')) "
            "for f in sys.argv[2].split(',')))\n",
            {table, fields});
        EXPECT_EQ(r.status, 0) << r.out;
        return readback::lines(r.out, "");
    }
    std::vector<std::string> positionRows() {
        return dbfRows(posTable(), "OZ,LB_UB,UPOS,KURZTEXT,LANGTEXT,MENGE,EINHEIT,EP,MATCODE,DSPSTRING");
    }
    std::vector<std::string> titleRows() { return dbfRows(titleTable(), "OZ,TITELZ1,TITELZ2"); }
    std::size_t records(const std::string& table) { return dbfRows(table, "OZ").size(); }
    std::vector<int> images(const tamo::gui::ListView& lv) {
        std::vector<int> out;
        for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.itemRef(i)->image);
        return out;
    }

    int currencyAsked = 0;
};

}  // namespace excelimport_test
