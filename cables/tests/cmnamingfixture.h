/*
 * Prepares a cable manager window with all its list, clipboard, naming and numbering commands, so
 * that tests can act on cables and compare the table before and after. The usual path is to write
 * records with rows, open the window on a line with openOn, select list rows, run a command and
 * read the outcome with stored or numbers. The window's own view is available through shown and
 * listedNumbers, which makes a difference between display and table visible. Commands and dialog
 * handlers are not bound to one window, so the tear-down removes them.
 */
#pragma once
// The cable manager window's fixture with board 02 of system 001 and its
// lines 0201 "W1", 0202 "W2", 0203 "L1" and 0204 "Leer", board 03 with line
// 0301 "X1"; cables are written straight into the cable table, in either of
// the two drawings, and read back from it.
#include "cables/tests/cmwindowfixture.h"

#include <algorithm>
#include <tuple>

#include "cables/dialogs/oxcmautoname.h"
#include "cables/dialogs/oxcmclipboard.h"
#include "cables/dialogs/oxcmcname.h"
#include "cables/oxcmcable.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "platform/gui/testdriver.h"

namespace cmnaming_test {

using namespace docman_test;
using namespace cmwindow_test;
using tamo::cables::OXCMCABLE;
using tamo::cables::OXCMDIALOG;

// One cable record.
struct NRow {
    std::string line, knr, sortnr, from, to;
    std::string dwg = "IN-0001";
    std::string kname, art = "NYM-J", dim = "3x1,5", va;
    int anzahl = 1;
    std::string linkff, linkft, linktf, linktt;
    std::vector<std::string> tr;
    std::string extras;  // the extra cables' memo
};
// Sets the fields that identify a cable and its two ends; the others keep their defaults and can
// be changed in the returned record.
inline NRow nrow(std::string line, std::string knr, std::string sortnr, std::string from, std::string to,
                 std::string dwg = "IN-0001") {
    NRow r;
    r.line = std::move(line);
    r.knr = std::move(knr);
    r.sortnr = std::move(sortnr);
    r.from = std::move(from);
    r.to = std::move(to);
    r.dwg = std::move(dwg);
    return r;
}

class CableNaming : public CableManager {
protected:
    void SetUp() override {
        CableManager::SetUp();
        // The four installers fill the window's command buttons, which TearDown empties again one
        // by one.
        tamo::cables::installCableListCommands();
        tamo::cables::installCableClipboardCommands();
        tamo::cables::installCableNameCommands();
        tamo::cables::installCableNumberingCommands();
        // The cable table as the project check leaves it: with counts and extra cables.
        ASSERT_EQ(data::CHECKDBFSTRUCTURE(project() + "/CMDATA.DBF", data::layouts::cmdataWanted()), 1);
        // Codes here include the system, unlike the line numbers in the cable records.
        structure({{"00102", "UV 2"},
                   {"0010201", "W1"},
                   {"0010202", "W2"},
                   {"0010203", "L1"},
                   {"0010204", "Leer"},
                   {"00103", "UV 3"},
                   {"0010301", "X1"}});
    }
    void TearDown() override {
        // Setting a null command takes each button's action away, whichever installer had set it.
        for (const auto& b : OXCMDIALOG::commandButtons()) OXCMDIALOG::setCommand(b, nullptr);
        for (const char* d : {"OXCMCNAMEDIALOG", "CMCABLEAUTONAMEDIALOG", "OXMERRDIALOG"})
            gui::test::removeDialogHandler(d);
        CableManager::TearDown();
    }

    // Appends to whatever the table already holds, so several calls add up. It is meant to run
    // before the window is opened on the line.
    void rows(const std::vector<NRow>& rows) {
        {
            // The inner block closes the table before the index files beside it are deleted.
            dbf::Table t;
            ASSERT_TRUE(t.open(project() + "/CMDATA.DBF"));
            for (const auto& r : rows) {
                EXPECT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.putString("DWG", r.dwg));
                EXPECT_TRUE(t.putString("SYSNR", "001"));
                EXPECT_TRUE(t.putString("LINENR", r.line));
                EXPECT_TRUE(t.putString("KNR", r.knr));
                EXPECT_TRUE(t.putString("SORTNR", r.sortnr));
                EXPECT_TRUE(t.putString("HFROM", r.from));
                EXPECT_TRUE(t.putString("HTO", r.to));
                EXPECT_TRUE(t.putString("KNAME", r.kname));
                EXPECT_TRUE(t.putString("KABEL_ART", r.art));
                EXPECT_TRUE(t.putString("KABEL_DIM", r.dim));
                EXPECT_TRUE(t.putString("VA", r.va));
                EXPECT_TRUE(t.putNumber("ANZAHL", r.anzahl));
                EXPECT_TRUE(t.putString("LINKFF", r.linkff));
                EXPECT_TRUE(t.putString("LINKFT", r.linkft));
                EXPECT_TRUE(t.putString("LINKTF", r.linktf));
                EXPECT_TRUE(t.putString("LINKTT", r.linktt));
                // The raceway list is kept as a memo with one entry to a line; stored splits it
                // again with the matching function.
                EXPECT_TRUE(t.putMemo("TR", tamo::common::ARRAY2MEMO(r.tr)));
                EXPECT_TRUE(t.putMemo("ZUSKAB", r.extras));
                EXPECT_TRUE(t.commit());
            }
        }
        // The records were appended with no index open, so existing index files would not contain
        // them. Removing a file that is not there is no error.
        for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
            sfs::remove(sfs::path(project()) / ix);
    }
    // The stored cables of a line (all drawings), by drawing and sort number.
    std::vector<NRow> stored(const std::string& line) {
        std::vector<NRow> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(project() + "/CMDATA.DBF"));
        for (t.goTop(); !t.eof(); t.skip()) {
            // Compares the line number alone: the system is not looked at, and cables of both
            // drawings pass.
            if (t.deleted() || t.getString("LINENR", true) != line) continue;
            NRow r = nrow(line, t.getString("KNR", true), t.getString("SORTNR", true), t.getString("HFROM", true),
                          t.getString("HTO", true), t.getString("DWG", true));
            r.kname = t.getString("KNAME", true);
            r.art = t.getString("KABEL_ART", true);
            r.dim = t.getString("KABEL_DIM", true);
            r.va = t.getString("VA", true);
            r.anzahl = static_cast<int>(t.getNumber("ANZAHL"));
            r.linkff = t.getString("LINKFF", true);
            r.linkft = t.getString("LINKFT", true);
            r.linktf = t.getString("LINKTF", true);
            r.linktt = t.getString("LINKTT", true);
            r.tr = tamo::common::MEMO2ARRAYCRLF(t.getMemo("TR"));
            r.extras = t.getMemo("ZUSKAB");
            out.push_back(r);
        }
        // Sort numbers are compared as text, so "10" comes before "9" unless they are padded to
        // one width. Records equal in both keys keep their order in the table.
        std::stable_sort(out.begin(), out.end(), [](const NRow& a, const NRow& b) {
            return std::tie(a.dwg, a.sortnr) < std::tie(b.dwg, b.sortnr);
        });
        return out;
    }
    // "number" or "number name" per stored cable of the line, in stored order.
    std::vector<std::string> numbers(const std::string& line) {
        std::vector<std::string> out;
        // A cable numbered 3 and named Pump gives "3 Pump"; without a name it is just "3".
        for (const auto& r : stored(line)) out.push_back(r.kname.empty() ? r.knr : r.knr + " " + r.kname);
        return out;
    }

    std::unique_ptr<OXCMDIALOG> openOn(const std::string& item) {
        auto d = open();
        // Tests rely on the window opening with this result, so a deviation is reported before the
        // item is chosen.
        EXPECT_EQ(d->_XSIRC, 2);
        choose(*d, item);
        return d;
    }
    static void choose(OXCMDIALOG& d, const std::string& item) {
        // A missing item is reported but does not stop the helper, so the handler then runs on the
        // old selection.
        EXPECT_TRUE(tree(d).selectItem(item)) << item;
        d.TREEVIEWSELECTIONCHANGED();
    }
    static app::OXLV& lvc(OXCMDIALOG& d) { return d.page().get<app::OXLV>("LVC"); }
    static void select(OXCMDIALOG& d, const std::vector<int>& rows) {
        // Earlier rows are deselected first, so the selection is exactly the given rows, counted
        // from 1. The window takes the selection over before its controls are adjusted to it.
        lvc(d).deselectAll();
        for (int r : rows) lvc(d).selectItem(r, true);
        d.SETSELECTEDC();
        d.MODECONTROLS();
    }
    // The designation column of the list's rows in order.
    static std::vector<std::string> shown(OXCMDIALOG& d) {
        std::vector<std::string> out;
        for (int no = 1; no <= lvc(d).itemCount(); ++no) out.push_back(lvc(d).text(no, "KABEL_KNR"));
        return out;
    }
    static std::vector<std::string> listedNumbers(OXCMDIALOG& d) {
        std::vector<std::string> out;
        // Goes from the row to the cable object behind it instead of reading the column text, and
        // trims the padding blanks of the number.
        for (int no = 1; no <= lvc(d).itemCount(); ++no)
            out.push_back(tamo::common::trimSpaces(OXCMDIALOG::cableOf(*lvc(d).itemRef(no))->_XCKNR));
        return out;
    }
    // Switches the program's edition through the licence key of the set-up, for commands that
    // depend on it.
    void edition(const std::string& key) { setup_->CLICENSE(key); }
};

}  // namespace cmnaming_test
