/*
 * Writes a project's drawing list into an Excel workbook and runs the dialog that chooses the
 * report, the selection and the sort order. PBOK turns the chosen report into two flags for REPZL,
 * which collects drawings from the engine's table, sorts them and has the cell helpers fill the
 * rows through a RowWriter. The report definition decides which columns appear, so the helpers
 * offer every field they know and unmapped ones drop out. The radio button choices are read from
 * the user defaults when the dialog is built and written back by CLEANUP.
 */
#include "drawings/dwgprint.h"

#include <algorithm>
#include <filesystem>

#include "app/dialogs/xlsprintoptions.h"
#include "app/oxxl.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "data/oxreports.h"
#include "drawings/drawutil.h"
#include "drawings/dwgman.h"
#include "drawings/oxdwg.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::drawings {

namespace {

// Null while there is no application object, so callers must test the result.
app::OYDEFAULTS* printDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

// A missing defaults object or a value that is not a number falls back to def. Exactly 1 counts as
// on: a stored 2 gives false.
bool printDefaultOn(const std::string& tag, int def) {
    app::OYDEFAULTS* d = printDefaults();
    return (d ? d->GETDEFAULT(tag, Value(def)).numberOr(def) : def) == 1;
}

// The cells of one report row, column by column of the definition.
class RowWriter {
public:
    // Keeps references only, so the workbook and the report definition must outlive the writer.
    RowWriter(app::OXXL& xl, const OXREPORT& rep) : xl_(xl), rep_(rep) {}
    void cell(long fieldId, long row, const std::string& value, bool bold = false, bool memo = false) {
        const std::string col = rep_.GETCOL(fieldId);
        // A field without a column in this report is skipped, which lets one set of cell helpers
        // serve every report.
        if (col.empty()) return;
        app::OXXLCELL c(value, "@", false, bold);
        if (memo) c.FORMATMEMO();
        xl_.CELL(col, row, c);
    }

private:
    app::OXXL& xl_;
    const OXREPORT& rep_;
};

void drawingCells(RowWriter& w, const OXDWG& d, long row) {
    // The first title line is written even when empty, the other two only when filled: "A", "" and
    // "C" give "A" and "C" on two lines with no gap between them.
    std::string titles = d._XCZVDESCR + "\r\n";
    if (!d._XCZVDESCR2.empty()) titles += d._XCZVDESCR2 + "\r\n";
    if (!d._XCZVDESCR3.empty()) titles += d._XCZVDESCR3 + "\r\n";
    w.cell(401, row, d._XCZVNRI, true);
    w.cell(419, row, d._XCZVNRE, true);
    w.cell(402, row, titles, true, true);
    w.cell(403, row, d._XCPHYSICALNAME + util::cadExtension());
    w.cell(404, row, d._XCZVSIZE);
    w.cell(405, row, d._XCZVSCALE);
    w.cell(406, row, std::to_string(d._XIBLATT));
    w.cell(407, row, std::to_string(d._XIVON));
}

void indexCells(RowWriter& w, const OXDWGINDEX& e, long row) {
    std::string note = e._XCNOTE;
    // The trimmed upper-case key serves the comparison alone, so " erstellt " is translated too,
    // while any other note is printed exactly as entered.
    const std::string key = common::upperAscii(common::trimSpaces(note));
    if (key == app::_T("ERSTELLT")) note = app::_L(app::_T("Erstellt"));
    w.cell(408, row, e._XCINDEX);
    w.cell(409, row, e._XCSTATUS);
    w.cell(410, row, note);
    w.cell(411, row, e._XCBY);
    w.cell(412, row, dtoc(e._XDBYDATE));
    w.cell(413, row, e._XCDRAWNBY);
    // The drawn and checked dates are printed only beside a name; without one the date cell stays
    // unwritten.
    if (!e._XCDRAWNBY.empty()) w.cell(414, row, dtoc(e._XDDRAWNDATE));
    w.cell(415, row, e._XCCHK);
    if (!e._XCCHK.empty()) w.cell(416, row, dtoc(e._XDCHKDATE));
}

// Shares fields 408 to 412 with indexCells and adds direction and partner. Without a partner tree,
// or with a partner it does not hold, the partner cell is left unwritten.
void inOutCells(RowWriter& w, const OXDWGINOUT& e, const classification::OYOBS* partners, long row) {
    w.cell(408, row, e._XCINDEX);
    w.cell(409, row, e._XCSTATUS);
    w.cell(410, row, e._XCNOTE);
    w.cell(411, row, e._XCBY);
    w.cell(412, row, dtoc(e._XDBYDATE));
    w.cell(417, row, app::_L(app::_T(e._XLOUT ? "Ausgang" : "Eingang")));
    if (const auto who = partners ? partners->SEEKOB(e._XCWHO) : nullptr)
        w.cell(418, row, common::trimSpaces(who->_XCDESCR));
}

}  // namespace

DWGXMANPRINTWIN::DWGXMANPRINTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "DWGXMANPRINTWIN") {}

DWGXMANPRINTDIALOG::DWGXMANPRINTDIALOG(DWGXMANPRINTOWNER& owner)
    : DWGXMANPRINTWIN(owner.printOwnerWindow()), owner_(owner) {
    setClassName("DWGXMANPRINTDIALOG");
    get<gui::Button>(printDefaultOn("DWGXMAN_XLS_MARKED", 0) ? "RBMARKED" : "RBALL").setChecked(true);
    get<gui::Button>(printDefaultOn("DWGXMAN_XLS_SORTZNR", 1) ? "RBSORTZNR" : "RBSORTDWGMAN").setChecked(true);
    owner_.OREPORTS().REPS2LISTBOX(20, 1, get<gui::ComboBox>("CBREPORTS"));
    get<gui::DatePicker>("PRINTDATE")
        .setDate(gui::DateValue{Date::today().year(), Date::today().month(), Date::today().day()});
    const app::OYSETUP* s = app::appObject();
    if (s && s->_XLUK) get<gui::Button>("PBOPTIONS").hide();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("PBOPTIONS", gui::Event::Clicked, [this] { PBOPTIONS(); });
}

void DWGXMANPRINTDIALOG::PBOK() {
    const auto rep = owner_.OREPORTS().fromListValue(get<gui::ComboBox>("CBREPORTS").currentValue());
    // With no report behind the current list value nothing is written and the dialog stays open.
    if (!rep) return;
    // Report 21 lists every index entry and 22 every in/out entry; any other prints one row per
    // drawing. REPZL still reads the dialog's controls, so it runs before ENDDIALOG.
    REPZL(*rep, rep->_XIRID == 21, rep->_XIRID == 22);
    ENDDIALOG(0);
}

// If both flags were set, inOut would win. The result is false when the workbook cannot be set up,
// otherwise whatever closing it reports.
bool DWGXMANPRINTDIALOG::REPZL(const OXREPORT& rep, bool allIndex, bool inOut) {
    const std::string& project = app::currentProjectDirectory();
    std::string description;
    const std::string settings = fs::join(project, tender::GETKXSET()).string();
    // A project without tender settings has no description to print.
    if (fs::fileExists(settings)) {
        tender::KXPROJEKTANGABEN pa(settings);
        if (pa._XSIRC == 0) description = pa._XCPROJEKTBEZ;
    }
    const app::OYSETUP* s = app::appObject();
    const std::string master = s ? s->CSOFT2() : std::string();
    app::OXXL xl(fs::join(master, rep._XCFNAME).string(), fs::join(project, rep.XLSFILENAME()).string());
    if (xl._XSIRC != 0) return false;

    // The whole drawing list in its index order, not only the shown group.
    std::vector<OXDWGPTR> list;
    DWGMAN* engine = owner_.ODWGMAN();
    dbf::Table* db = engine ? engine->ODB() : nullptr;
    const bool markedOnly = get<gui::Button>("RBMARKED").isChecked();
    const std::string key = fs::foldCase(common::trimSpaces(owner_.CSEEK()));
    // A search text of blanks counts as no filter, even with the filter switched on.
    const bool filter = owner_.LFILTER() && !key.empty();
    if (db && db->isOpen()) {
        // This walks the engine's own table, not a copy, so its record position has moved to the
        // end afterwards.
        for (db->goTop(); !db->eof(); db->skip(1)) {
            if (db->deleted()) continue;
            OXDWGPTR d = filter ? engine->ISACTIVEREC(owner_.ISEEKMODE(), key, true) : std::make_shared<OXDWG>(db);
            if (!d) continue;
            if (markedOnly && !d->_XLZVMARK) continue;
            const std::string type = common::trimSpaces(d->_XCID);
            // With 1P restricted to page one, sheet 2 of a 1P drawing is left out while sheet 2 of
            // an IN drawing stays.
            const bool page1Only = (type == DWGMAN::K1P && engine->_XL1PPAGE1ONLY) ||
                                   (type == DWGMAN::K3P && engine->_XL3PPAGE1ONLY) ||
                                   (type == DWGMAN::KSO && engine->_XLSOPAGE1ONLY);
            if (page1Only && d->_XIBLATT != 1) continue;
            list.push_back(std::move(d));
        }
    }

    if (get<gui::Button>("RBSORTZNR").isChecked()) {
        // Equal numbers keep their table order because the sort is stable. The comparison is by
        // text, so "10" comes before "9".
        std::stable_sort(list.begin(), list.end(),
                         [](const OXDWGPTR& a, const OXDWGPTR& b) { return a->_XCZVNRI < b->_XCZVNRI; });
    } else {
        // A column name not handled below leaves the list in table order.
        const std::string col = owner_.SSORTMODE();
        auto by = [&](auto keyOf) {
            std::stable_sort(list.begin(), list.end(),
                             [&](const OXDWGPTR& a, const OXDWGPTR& b) { return keyOf(*a) < keyOf(*b); });
        };
        if (col == "DWGS_DWGNR")
            by([](const OXDWG& d) { return d._XCLOGICALNAME; });
        else if (col == "DWGS_NAME")
            by([](const OXDWG& d) { return d._XCPHYSICALNAME; });
        else if (col == "DWGS_TITEL")
            by([](const OXDWG& d) { return d._XCZVDESCR; });
        else if (col == "DWGS_DATE")
            by([](const OXDWG& d) { return ctod(common::trimSpaces(d._XCDATE)); });
    }

    RowWriter w(xl, rep);
    const classification::OYOBS* partners = owner_._XOPARTNER().get();
    long row = rep._XISTARTROW;
    for (const auto& d : list) {
        drawingCells(w, *d, row);
        if (inOut) {
            long r = row;
            // Entries run backwards, the last one sharing the drawing's own row. Three entries
            // from row 10 fill 10 to 12 and the next drawing starts at 14; with no entries it
            // starts at 12.
            for (auto it = d->_XAINOUT.rbegin(); it != d->_XAINOUT.rend(); ++it) inOutCells(w, **it, partners, r++);
            row += std::max<long>(1, static_cast<long>(d->_XAINOUT.size())) + 1;
        } else if (allIndex) {
            long r = row;
            for (auto it = d->_XAINDEX.rbegin(); it != d->_XAINDEX.rend(); ++it) indexCells(w, **it, r++);
            const long n = static_cast<long>(d->_XAINDEX.size());
            // A single entry reserves as many rows as two: one or two entries both advance by 3,
            // three by 4 and none by 2.
            row += std::max<long>(1, n) + (n == 1 ? 2 : 1);
        } else {
            // Only the last index entry is shown here; a drawing without any leaves those cells
            // unwritten.
            if (!d->_XAINDEX.empty()) indexCells(w, *d->_XAINDEX.back(), row);
            ++row;
        }
    }
    const auto date = get<gui::DatePicker>("PRINTDATE").date();
    xl.AUTOFORM();
    // A date picker without a date gives an empty header date.
    xl.STDHEADER(description, date ? dtoc(Date::fromYmd(date->year, date->month, date->day)) : std::string());
    return xl.DESTROY();
}

void DWGXMANPRINTDIALOG::PBOPTIONS() {
    app::XLSPRINTOPTIONSDIALOG dlg(window());
    dlg.SHOW();
}

// Stores 1 or 0, the form printDefaultOn expects, under the same tags the constructor reads;
// without a defaults object nothing is kept.
void DWGXMANPRINTDIALOG::CLEANUP() {
    if (app::OYDEFAULTS* d = printDefaults()) {
        d->SETDEFAULT("DWGXMAN_XLS_MARKED", Value(get<gui::Button>("RBMARKED").isChecked() ? 1 : 0));
        d->SETDEFAULT("DWGXMAN_XLS_SORTZNR", Value(get<gui::Button>("RBSORTZNR").isChecked() ? 1 : 0));
    }
}

}  // namespace tamo::drawings
