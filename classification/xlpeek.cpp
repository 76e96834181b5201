/*
 * Fills a preview list with numbered items built from spreadsheet rows and closes with code 0 once
 * the user accepts it. PBGETDATA reads the step and the rows, then fills the list view and _XADATA
 * side by side with the same item objects. MODECONTROLS ties the import button to the list, so
 * PBIMPORT goes ahead after a fetch that left at least one row.
 */
#include "classification/xlpeek.h"

#include <QDialog>

#include "app/text/translator.h"
#include "classification/itemexplorer.h"
#include "classification/oxxlpeek.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::classification {

namespace {

// A whole number from 1 to 100, else 0.
int xlStepSize(const std::string& text) {
    const std::string t = common::trimSpaces(text);
    // Three digits at most keep std::stoi from overflowing; "007" gives 7, while "1.5", "-3" and
    // "101" give 0.
    if (t.empty() || t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int n = std::stoi(t);
    return n >= 1 && n <= 100 ? n : 0;
}

}  // namespace

XLPEEKDIALOG::XLPEEKDIALOG(ITEMEXPLORER& explorer, const OYOBPTR& current)
    : _OXBASEDIALOG(explorer.explorerWindow(), "XLPEEKWIN"), explorer_(explorer), current_(current) {
    setClassName("XLPEEKDIALOG");
    control("SLESTEPSIZE")->setCaption("1");
    auto& lv = get<gui::ListView>("LVDATA");
    lv.addColumn({"XLPEEK_OZ", app::_T("Ordnungszahl"), 10 * 8, 0});
    lv.addColumn({"XLPEEK_DESCR", app::_T("Ordnungsbegriff"), 25 * 8, 0});
    setErrorLine(control("ERRMSG"));
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    CLEARERRMSG();
    on("PBGETDATA", gui::Event::Clicked, [this] { PBGETDATA(); });
    on("PBIMPORT", gui::Event::Clicked, [this] { PBIMPORT(); });
    MODECONTROLS();
}

void XLPEEKDIALOG::MODECONTROLS() { control("PBIMPORT")->setEnabled(get<gui::ListView>("LVDATA").itemCount() > 0); }

bool XLPEEKDIALOG::PBGETDATA() {
    const int step = xlStepSize(control("SLESTEPSIZE")->caption());
    if (step == 0) {
        ERRMSG("Ungültiger Wert für Schrittweite (1-100).");
        control("SLESTEPSIZE")->setFocus();
        return false;
    }
    CLEARERRMSG();
    SpreadsheetSelection xl({}, {}, false, true);
    // Leaving here keeps the previous preview, because the list and _XADATA are cleared further
    // down.
    if (xl._XSIRC != 0) return false;
    const auto rows = xl.PEEKDATA();
    xl.DESTROY();
    OYOBS& tree = explorer_.OOBS();
    const OYOBPTR current = current_;
    auto& lv = get<gui::ListView>("LVDATA");
    lv.deleteAll();
    _XADATA.clear();
    _XLOVERWRITE = static_cast<gui::Button*>(control("CBOVERWRITE"))->isChecked();
    if (!current || !tree._XOOSYSTEM || !tree._XOOSYSTEM->_XOOZMASK) {
        MODECONTROLS();
        return false;
    }
    const auto& mask = *tree._XOOSYSTEM->_XOOZMASK;
    const std::string base = common::trimSpaces(current->_XCOZ);
    // With overwriting, the first row takes the current item's own number and the rest follow it.
    // For step 5 the offsets are 0, 5, 10; without overwriting they are 5, 10, 15.
    const int k = _XLOVERWRITE ? 1 : 0;
    for (std::size_t i = 1; i <= rows.size(); ++i) {
        const bool overwritten = _XLOVERWRITE && i == 1;
        const int by = step * (static_cast<int>(i) - k);
        std::string oz = by == 0 ? base : mask.INCREASETITEL(base, by);
        // A number that moved to another level than the base counts as no number, which ends the
        // preview on the next line.
        if (!oz.empty() && mask.THISTITELSTUFIG(oz) != mask.THISTITELSTUFIG(base)) oz.clear();
        if (oz.empty() && !overwritten) break;
        // The first number already in the tree ends the preview, so later rows are dropped, not
        // moved past the gap.
        if (!overwritten && tree.THISOBEXISTS(oz)) break;
        auto item = std::make_shared<OYOB>(tree._XOOSYSTEM, tree._XOOSYSTEM->_XCOZ + oz, rows[i - 1], "", "", false,
                                           Value(std::string()));
        gui::ListViewItem row;
        row.texts["XLPEEK_OZ"] = mask.TITELOZINTERN2EXTERN(oz);
        row.texts["XLPEEK_DESCR"] = item->_XCDESCR;
        row.value = item;
        lv.addItem(row);
        _XADATA.push_back(item);
    }
    if (lv.itemCount() > 0) lv.selectItem(1);
    window()->raise();
    MODECONTROLS();
    return true;
}

bool XLPEEKDIALOG::PBIMPORT() {
    if (!control("PBIMPORT")->isEnabled()) return false;
    _XSIRC = 0;
    ENDDIALOG(0);
    return true;
}

}  // namespace tamo::classification
