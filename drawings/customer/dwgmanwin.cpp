/*
 * Runs the window in which a project's drawings are managed: list pages over shared group lists,
 * with commands that create, copy, import, rename, move, flag and delete drawings and keep their
 * register numbers. The window owns the group lists, the open PLAN_LIS.DBF and the register; the
 * pages reach them through owner_. A command that touches drawing files does so first, then
 * changes the table row under its lock, then the group lists, and refills the page last. A page is
 * refreshed in a fixed order: GETSELECTED, MODECONTROLS, DISPLAYDATA, MODEDWGNRSET. NOTIFYCAD
 * writes the CAD-side files before a drawing opens and in CLEANUP.
 */
#include "drawings/customer/dwgmanwin.h"

#include <algorithm>
#include <any>
#include <cstdlib>
#include <memory>
#include <unordered_set>

#include <QPixmap>

#include "app/dialogs/pickcollection.h"
#include "app/text/translator.h"
#include "app/ui/apphelpers.h"
#include "app/ui/fileopen.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cadlink/acadlink.h"
#include "common/fileutil.h"
#include "common/resources.h"
#include "common/strings.h"
#include "data/pv.h"
#include "drawings/customer/dwggroups.h"
#include "drawings/customer/dwgmanprop.h"
#include "drawings/customer/pncopydwg.h"
#include "drawings/customer/zlnewdlg.h"
#include "drawings/customer/zvindhisdlg.h"
#include "drawings/drawutil.h"
#include "drawings/dwgrename.h"
#include "drawings/dwgxman.h"
#include "drawings/registers/oxzl.h"
#include "drawings/registers/zl.h"
#include "platform/codepage/asciicase.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/profile/profile.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::drawings {

namespace {

// These arrays are indexed by group - 1 and must stay in group order. kPrefixes ends after four,
// because a group 5 file has no drawing id.
constexpr const char* kTabNames[] = {"TABIN", "TAB3P", "TAB1P", "TABSO", "TABDWG"};
constexpr const char* kTabTexts[] = {"Installationspläne", "Verteilerpläne allpolig", "Verteilerpläne einpolig",
                                     "sonstige Pläne", "andere Zeichnungsdateien"};
constexpr const char* kPrefixes[] = {"IN-", "3P-", "1P-", "SO-"};

// The flag columns of the pages: entry position, caption, last group showing it.
struct FlagColumn {
    const char* name;
    const char* caption;
    // Counted from 1, so 5 means e[4]; REINIT subtracts one when it reads the entry.
    int column;
    int lastGroup;
};
constexpr FlagColumn kFlagColumns[] = {
    {"DWGS_PLOT", "Plot", 5, 4},
    {"DWGS_MAT", "Mas.", 6, 3},
    {"DWGS_VERT", "Vert.", 7, 1},
};

// The six flag commands: the entry position and the drawing-list field they
// set or clear, and the first group without the flag (plot on every drawing
// page, quantity output not on the SO page, distribution on the IN page).
struct FlagCommand {
    const char* name;
    const char* caption;
    int column;
    const char* field;
    const char* value;
    // The last group whose page offers the command: 3 lets groups 1 to 3 through and keeps it from
    // 4 and 5.
    int lastGroup;
};
constexpr FlagCommand kFlagCommands[] = {
    {"PBPLOTON", "Zum Plotten markieren", 5, "AUSGEBEN", "x", 4},
    {"PBPLOTOFF", "Plot-Markierung entfernen", 5, "AUSGEBEN", " ", 4},
    {"PBMATON", "Für Massenauszug markieren", 6, "MAS_AUS", "x", 3},
    {"PBMATOFF", "Massenauszug-Markierung entfernen", 6, "MAS_AUS", " ", 3},
    {"PBVERTON", "Für Verteilung markieren", 7, "IN_VT", "x", 1},
    {"PBVERTOFF", "Verteilungs-Markierung entfernen", 7, "IN_VT", " ", 1},
};

// The register fields of a page, in the order of the saved texts.
constexpr const char* kRegisterFields[] = {
    "SLEINTERN",      "SLEINDEX", "SLEINDDAT", "SLEBEARB",        "SLEEXTERN", "SLEINDEXTERN", "SLEINDDATEXTERN",
    "SLEBEARBEXTERN", "SLEDESCR", "SLESTATUS", "SLESTATUSEXTERN", "SLEXREF",   "SLEINDEXXREF"};
// The controls that register editing enables, the external status pair apart.
constexpr const char* kRegisterControls[] = {
    "FTINTERN",     "SLEINTERN",       "FTEXTERN",      "SLEEXTERN",      "FTDESCR",  "SLEDESCR",    "FTINDEX",
    "SLEINDEX",     "PBDATEINTERN",    "SLEINDDAT",     "FTBEARB",        "SLEBEARB", "FTINDEXTERN", "SLEINDEXTERN",
    "PBDATEEXTERN", "SLEINDDATEXTERN", "FTBEARBEXTERN", "SLEBEARBEXTERN", "PBZVNEW",  "PBZVDEL",     "PBZVSAVE",
    "PBZVHIS",      "FTSTATUS",        "SLESTATUS",     "FTXREF",         "SLEXREF",  "FTINDEXXREF", "SLEINDEXXREF"};

// Without an application object the result refers to a static empty text, which outlives the call
// as a local would not.
const std::string& edition() {
    static const std::string none;
    const app::OYSETUP* s = app::appObject();
    return s ? s->CLICENSE() : none;
}

// A number loses its decimals, so a sheet count stored as 1.0 shows as "1"; any other value shows
// as trimmed text.
std::string numberText(const Value& v) {
    return v.isNumber() ? std::to_string(static_cast<long long>(v.number())) : common::trimSpaces(v.textOr());
}

// The numeric part of a drawing id from its fourth character on.
long idNumber(const std::string& id) { return id.size() > 3 ? std::atol(id.c_str() + 3) : 0; }

}  // namespace

// ---- the pages

TABDWGMANWIN::TABDWGMANWIN(QWidget* owner) : _OXBASEDIALOG(owner, "TABDWGMANWIN") {}

TABDWGMANDIALOG::TABDWGMANDIALOG(DWGMANDIALOG& owner, int kind)
    : TABDWGMANWIN(owner.window()), owner_(owner), kind_(kind) {
    setClassName("TABDWGMANDIALOG");
    TRANSLATE();
    // In the ZUV edition the internal number is not typed: PBZVNEW fills the field with what the
    // register's NEWDWGNR returns.
    if (zuv()) (void)app::SETREADONLY(*control("SLEINTERN"));
    auto& lv = get<gui::ListView>("LVDWG");
    if (kind_ != 5) app::addListColumn(lv, {"DWGS_ID", "Plan-Nr.", 8 * 7, 0});
    // On the drawing pages the name leaves room for the flag columns.
    app::addListColumn(lv, {"DWGS_INHALT", "Zeichnungs-Name", (kind_ == 5 ? 29 : 23) * 7, 0});
    if (kind_ != 5) {
        app::addListColumn(lv, {"DWGS_DATE", "Erstellt", 7 * 7 + 8, 0});
        app::addListColumn(lv, {"DWGS_BLATT", "Blatt", 4 * 7 + 8, 1});
        app::addListColumn(lv, {"DWGS_VON", "Von", 4 * 7 + 8, 1});
        // The flags this page's drawings carry, where the flag commands set them.
        for (const FlagColumn& f : kFlagColumns)
            if (kind_ <= f.lastGroup) app::addListColumn(lv, {f.name, f.caption, 5 * 7 + 1, 2});
    }
    on("LVDWG", gui::Event::SelectionChanged, [this] { DISPATCHLVS(); });
    on("LVDWG", gui::Event::DoubleClicked, [this] {
        if (get<gui::ListView>("LVDWG").currentItemNo() > 0) owner_.LAUNCHDWG();
    });
    // A click on a column other than the number, name or date leaves sortMode_ alone and sorts
    // again by the mode in force.
    on("LVDWG", gui::Event::ColumnClicked, [this] {
        auto& list = get<gui::ListView>("LVDWG");
        const int col = list.eventColumn();
        const std::string name = col > 0 && col <= list.columnCount() ? list.column(col).name : std::string();
        if (name == "DWGS_ID") sortMode_ = 1;
        if (name == "DWGS_INHALT") sortMode_ = 2;
        if (name == "DWGS_DATE") sortMode_ = 3;
        SORT(sortMode_);
    });
    // The flag commands are the list's context menu; its entries are ours,
    // as the window offers no buttons for them.
    std::vector<gui::Control::MenuItem> flags;
    for (const FlagCommand& f : kFlagCommands)
        if (kind_ <= f.lastGroup) flags.push_back({f.name, app::_T(f.caption)});
    lv.setContextMenu(std::move(flags), [this](const std::string& name) { owner_.FLAGCOMMAND(name); });
    on("PBZVNEW", gui::Event::Clicked, [this] { PBZVNEW(); });
    on("PBZVSAVE", gui::Event::Clicked, [this] { PBZVSAVE(); });
    on("PBZVDEL", gui::Event::Clicked, [this] { PBZVDEL(); });
    on("PBZVHIS", gui::Event::Clicked, [this] { PBZVHIS(); });
    on("PBDATEINTERN", gui::Event::Clicked, [this] { PBDATEINTERN(); });
    on("PBDATEEXTERN", gui::Event::Clicked, [this] { PBDATEEXTERN(); });
}

bool TABDWGMANDIALOG::zuv() const { return edition() == app::OYSETUP::KZUV; }

// Rebuilds the list from the window's group list, in that list's order, so any sorting is gone
// afterwards. The selection is restored by position, not by drawing: if row 3 was selected, the
// new row 3 is selected, whatever it holds. Callers that want another selection call deselectAll
// first.
void TABDWGMANDIALOG::REINIT() {
    auto& lv = get<gui::ListView>("LVDWG");
    const std::vector<int> before = lv.selectedItems();
    lv.deleteAll();
    for (const DrawingEntry& e : owner_.DWGS()[static_cast<std::size_t>(kind_ - 1)]) {
        gui::ListViewItem item;
        item.texts["DWGS_INHALT"] = e.size() > 2 ? e[2].textOr() : std::string();
        // The text shows the display name with extension and title, while the value keeps the bare
        // file name. Opening, renaming, deleting and SELECTFILE read the value, so it must stay a
        // std::string holding exactly the name without extension.
        item.values["DWGS_INHALT"] = e.size() > 1 ? e[1].textOr() : std::string();
        if (kind_ != 5 && e.size() >= 10) {
            item.texts["DWGS_ID"] = e[0].textOr();
            item.texts["DWGS_DATE"] = e[3].isDate() ? dtoc(e[3].date()) : std::string();
            item.texts["DWGS_BLATT"] = numberText(e[7]);
            item.texts["DWGS_VON"] = numberText(e[8]);
            for (const FlagColumn& f : kFlagColumns)
                item.texts[f.name] = common::trimSpaces(e[static_cast<std::size_t>(f.column - 1)].textOr());
        }
        lv.addItem(item);
    }
    for (const int no : before)
        if (no <= lv.itemCount()) {
            lv.selectItem(no);
            lv.ensureVisible(no);
        }
    loaded_ = true;
}

// Takes the list's selection over into selected_, which the page's other methods read instead of
// asking the control. Call it after each change of the selection and before those methods. The
// first call also fills the page and selects its first row, so a page costs nothing until it is
// shown.
void TABDWGMANDIALOG::GETSELECTED() {
    auto& lv = get<gui::ListView>("LVDWG");
    if (!loaded_) {
        REINIT();
        if (lv.itemCount() > 0) {
            lv.selectItem(1);
            lv.ensureVisible(1);
        }
    }
    selected_ = lv.selectedItems();
}

// Only the first selected item counts, and without a selection the id is empty. Callers pass the
// id to SEEKDWG and test whether a row was found.
std::string TABDWGMANDIALOG::selectedId() const {
    if (selected_.empty()) return {};
    return get<gui::ListView>("LVDWG").text(selected_.front(), "DWGS_ID");
}

// Gives a path only for exactly one selected item; with none or several it is empty. The extension
// is .DWG here whatever cadExtension returns.
std::string TABDWGMANDIALOG::CCURRENTDWG() const {
    if (selected_.size() != 1) return {};
    const gui::ListViewItem* item = get<gui::ListView>("LVDWG").itemRef(selected_.front());
    // The pointer form of any_cast yields null for a value of another type instead of throwing, so
    // a missing item, a missing column and a foreign type all end in the same null check.
    const std::any* v = item ? item->columnValue("DWGS_INHALT") : nullptr;
    const auto* name = v ? std::any_cast<std::string>(v) : nullptr;
    // The drawing folder, not the database subfolder of separated databases.
    return name ? (fs::Path(customerDrawingFolder()) / (*name + ".DWG")).string() : std::string();
}

void TABDWGMANDIALOG::BLANKDATA() {
    for (const char* f : kRegisterFields) get<gui::Edit>(f).setText("");
}

// Follows the selected drawing to its row in the drawing list, from there by DWGNR to the
// register, and shows the register's fields. If any step finds nothing, the fields are blanked and
// shown_ stays false. shown_ therefore tells that the fields come from an existing register entry;
// PBZVSAVE and the New and Delete buttons depend on it.
void TABDWGMANDIALOG::DISPLAYDATA() {
    shown_ = false;
    auto& pv = get<gui::BitmapControl>("OCX_AUTOCAD1");
    if (selected_.size() != 1) {
        pv.setImage(QImage());
        BLANKDATA();
        return;
    }
    (void)showDrawingPreview(*this, pv, CCURRENTDWG());
    app::OXDBSERVER* list = owner_.ODB();
    ZV* reg = owner_.OZV();
    // SEEKDWG has to run before the field is read, since getString reads the row the list stands
    // on. The && order guarantees that.
    const std::string number = list && owner_.SEEKDWG(selectedId()) && list->fieldPos("DWGNR") > 0
                                   ? common::trimSpaces(list->getString("DWGNR"))
                                   : "";
    if (number.empty() || !reg || !registerHolds(*reg, number)) {
        BLANKDATA();
        return;
    }
    shown_ = true;
    const std::string values[] = {reg->CDWGNR(),    reg->CINDEX(),  reg->CINDDAT(),       reg->CINDBY(),
                                  reg->CDWGNREXT(), reg->CINDEXT(), reg->CINDDATEXT(),    reg->CINDBYEXT(),
                                  reg->CDESCR(),    reg->CSTATUS(), reg->CSTATUSEXTERN(), reg->CXREF(),
                                  reg->CINDEXXREF()};
    // Both arrays hold thirteen items in the same order and are joined by index alone; a field
    // added to one must be added to the other at the same place.
    for (std::size_t i = 0; i < std::size(kRegisterFields); ++i) get<gui::Edit>(kRegisterFields[i]).setText(values[i]);
    MODEDWGNRSET();
}

// Enables or disables the register controls as a block, New and Delete included. MODEDWGNRSET has
// to follow, as it leaves just one of those two enabled for a single selection.
void TABDWGMANDIALOG::MODECONTROLS() {
    bool possible = selected_.size() == 1 && kind_ != 5;
    // In the ZUV edition editing also needs the project register to hold valid data for the
    // project; without it the fields stay disabled.
    if (zuv()) possible = possible && owner_.OPV() && owner_.OPV()->_XLDATAVALID;
    for (const char* c : kRegisterControls) control(c)->setEnabled(possible);
    // The ZUV register keeps the external status itself: shown, never edited.
    const bool external = possible && !zuv();
    control("FTSTATUSEXTERN")->setEnabled(external);
    control("SLESTATUSEXTERN")->setEnabled(external);
}

void TABDWGMANDIALOG::MODEDWGNRSET() {
    if (selected_.size() != 1) return;
    control("PBZVNEW")->setEnabled(!shown_);
    control("PBZVDEL")->setEnabled(shown_);
}

// An empty date is accepted. The first wrong one is reported in the window's error line and gets
// the focus, and the check stops there.
bool TABDWGMANDIALOG::CHECKINPUT() {
    for (const char* f : {"SLEINDDAT", "SLEINDDATEXTERN"}) {
        auto& e = get<gui::Edit>(f);
        if (common::trimSpaces(e.text()).empty() || app::IS_THIS_STRING_A_DATE(e.text())) continue;
        owner_.ERRMSG("Ungültiger Wert für Index-Datum (TT.MM.JJ).");
        e.setFocus();
        return false;
    }
    owner_.CLEARERRMSG();
    return true;
}

// Compares the stored name exactly, including case. Without a match the selection stays as it is,
// so the caller clears it beforehand.
void TABDWGMANDIALOG::SELECTFILE(const std::string& baseName) {
    auto& lv = get<gui::ListView>("LVDWG");
    for (int i = 1; i <= lv.itemCount(); ++i) {
        const gui::ListViewItem* item = lv.itemRef(i);
        const std::any* v = item ? item->columnValue("DWGS_INHALT") : nullptr;
        const auto* name = v ? std::any_cast<std::string>(v) : nullptr;
        if (name && *name == baseName) {
            lv.selectItem(i);
            lv.ensureVisible(i);
            return;
        }
    }
}

// GETSELECTED must come first, because the page's methods below work from selected_; otherwise
// they would show the drawing selected before. The window's MODECONTROLS reads the list control
// itself.
void TABDWGMANDIALOG::DISPATCHLVS() {
    GETSELECTED();
    owner_.MODECONTROLS();
    MODECONTROLS();
    DISPLAYDATA();
    MODEDWGNRSET();
}

// Sorts only the list control; the group lists keep their order. Item numbers and entry positions
// therefore differ after a sort, which is why entries are looked up by id or file name and not by
// item number. Dates are compared as year, month, day: 15.02. comes before 01.03. of the same
// year, where the shown text would put it behind. An unknown mode gives equal keys.
void TABDWGMANDIALOG::SORT(int mode) {
    sortMode_ = mode;
    auto key = [mode](const gui::ListViewItem& i) -> std::string {
        if (mode == 1) return i.text("DWGS_ID");
        if (mode == 2) return i.text("DWGS_INHALT");
        // The empty date sorts first.
        if (mode == 3) return ctod(i.text("DWGS_DATE")).dtos();
        return {};
    };
    get<gui::ListView>("LVDWG").sort([&](const gui::ListViewItem& a, const gui::ListViewItem& b) {
        const std::string ka = key(a), kb = key(b);
        return ka < kb ? -1 : (kb < ka ? 1 : 0);
    });
}

// Puts a new number into the field only; the drawing list gets it when PBZVSAVE runs.
void TABDWGMANDIALOG::PBZVNEW() {
    if (zuv()) {
        // The customer's own dialog names the sheet format and document type.
        const auto out = app::showLaterDialog("ZUVZLNEWDIALOG", util::handle(*this));
        if (!out || out->status != 0) return;
        // A result the dialog did not deliver reads as empty text.
        auto result = [&](const char* key) {
            const auto it = out->results.find(key);
            return it == out->results.end() ? std::string() : it->second.textOr();
        };
        auto* zl = dynamic_cast<ZL*>(owner_.OZV());
        const std::string group = owner_.OPV() ? common::trimSpaces(owner_.OPV()->CGROUP()) : std::string();
        // The number is requested for the project's group followed by the chosen format, both
        // joined into one text. The id kept in newRowId_ goes to the register as docType with the
        // next save.
        if (zl) get<gui::Edit>("SLEINTERN").setText(zl->NEWDWGNR(group + result("_XCFORMAT")));
        newRowId_ = result("_XCID");
        return;
    }
    ZLNEWDIALOG dlg(window(), owner_);
    dlg.SHOW();
    if (dlg._XSIRC == 0) get<gui::Edit>("SLEINTERN").setText(dlg._XCDWGNR);
}

// Saves in three steps: the register entry, the drawing's DWGNR in the drawing list, then the
// number in the group lists. Each step runs only if the one before succeeded. A failure in the
// second step leaves the register entry in place and the drawing without the number, and the
// message says so. shown_ turns true only after all three.
void TABDWGMANDIALOG::PBZVSAVE() {
    if (!CHECKINPUT()) return;
    auto text = [this](const char* f) { return common::trimSpaces(get<gui::Edit>(f).text()); };
    // Without a number the register would get a row no one can find.
    if (text("SLEINTERN").empty()) {
        owner_.ERRMSG("Kein Zeichnungsnummer angegeben.");
        return;
    }
    app::OXDBSERVER* list = owner_.ODB();
    ZV* reg = owner_.OZV();
    if (!list || !reg || !owner_.SEEKDWG(selectedId())) return;
    ZVDATA d;
    d.created = Date::stod(list->getDate("ERST_DATUM"));
    d.docType = newRowId_;
    d.number = text("SLEINTERN");
    d.index = text("SLEINDEX");
    d.indexDate = text("SLEINDDAT");
    d.indexBy = text("SLEBEARB");
    d.extNumber = text("SLEEXTERN");
    d.extIndex = text("SLEINDEXTERN");
    d.extIndexDate = text("SLEINDDATEXTERN");
    d.extIndexBy = text("SLEBEARBEXTERN");
    d.title = text("SLEDESCR");
    d.statusInt = text("SLESTATUS");
    d.statusExt = text("SLESTATUSEXTERN");
    d.xref = text("SLEXREF");
    d.indexXref = text("SLEINDEXXREF");
    bool saved = false;
    // The register's type decides the call, since the two SAVEDATA methods take different project
    // arguments. !shown_ tells them that no existing entry was on display.
    if (auto* zl = dynamic_cast<ZL*>(reg); zl && zuv()) {
        saved = zl->SAVEDATA(!shown_, owner_.OPV(), d);
    } else if (auto* oxzl = dynamic_cast<OXZL*>(reg)) {
        // The reference joins project directory and drawing id with a bar, the number padded to
        // four digits: ART "IN" and NR 7 end in "|IN-0007".
        d.fileRef = app::currentProjectDirectory() + "|" + common::trimSpaces(list->getString("ART")) + "-" +
                    common::LEAD0(static_cast<long long>(list->getNumber("NR")), 4);
        saved = oxzl->SAVEDATA(!shown_, owner_.OPA(), d);
    }
    // A save the register declined changes nothing here either.
    if (!saved) {
        owner_.ERRMSG("Die Zeichnungsnummer wurde nicht gespeichert.");
        return;
    }
    // The list stands on the drawing again: the register may have moved nothing, but be sure.
    if (!owner_.SEEKDWG(selectedId()) || !list->LOCKREC(selectedId())) {
        owner_.ERRMSG("Die Zeichnungsnummer wurde nicht in die Zeichnungsliste eingetragen.");
        return;
    }
    // commit runs only if the field took the value, and the lock is released in either case before
    // the result is looked at.
    const bool written = list->putString("DWGNR", d.number) && list->commit();
    list->unlock();
    if (!written) {
        owner_.ERRMSG("Die Zeichnungsnummer wurde nicht in die Zeichnungsliste eingetragen.");
        return;
    }
    // The CAD side's files are written from the group lists.
    owner_.setDrawingNumber(selectedId(), d.number);
    shown_ = true;
    MODEDWGNRSET();
}

// Works from the drawing list to the register: the number leaves the row first, and only when that
// is written are the group lists and the register changed. A failed write so leaves the register
// entry untouched.
void TABDWGMANDIALOG::PBZVDEL() {
    if (app::MBOX(util::handle(*this), "Wollen Sie diese Zeichnungsnummer wirklich löschen ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
        return;
    app::OXDBSERVER* list = owner_.ODB();
    if (!list || !owner_.SEEKDWG(selectedId()) || !list->LOCKREC(selectedId())) return;
    const bool written = list->putString("DWGNR", "") && list->commit();
    list->unlock();
    if (!written) {
        owner_.ERRMSG("Die Zeichnungsnummer wurde nicht aus der Zeichnungsliste entfernt.");
        return;
    }
    owner_.setDrawingNumber(selectedId(), "");
    // The number is taken from the field, so this has to stay before BLANKDATA, which empties it.
    if (ZV* reg = owner_.OZV()) (void)reg->DELDWGNR(common::trimSpaces(get<gui::Edit>("SLEINTERN").text()));
    BLANKDATA();
    shown_ = false;
    MODEDWGNRSET();
}

// Shows the history of the number in the field, which may be one just assigned and not saved yet.
void TABDWGMANDIALOG::PBZVHIS() {
    ZV* reg = owner_.OZV();
    if (!reg) return;
    ZVINDHISDIALOG dlg(window(), *reg, get<gui::Edit>("SLEINTERN").text());
    dlg.SHOW();
}

void TABDWGMANDIALOG::PBDATEINTERN() { get<gui::Edit>("SLEINDDAT").setText(dtoc(Date::today())); }
void TABDWGMANDIALOG::PBDATEEXTERN() { get<gui::Edit>("SLEINDDATEXTERN").setText(dtoc(Date::today())); }

// ---- the window

DWGMANWIN::DWGMANWIN(QWidget* owner) : _OXBASEDIALOG(owner, "DWGMANWIN") {}

// Loads the group lists, opens the table, the project settings and the register, builds the pages
// and restores the last group and row. The group lists must exist before the pages, which fill
// themselves from them.
DWGMANDIALOG::DWGMANDIALOG(QWidget* owner, bool hideOpenButton) : DWGMANWIN(owner) {
    setClassName("DWGMANDIALOG");
    // Stays -1 through each early return below, which marks a window that could not be set up;
    // only the last line sets 2.
    _XSIRC = -1;
    zuv_ = edition() == app::OYSETUP::KZUV;
    if (const app::OYSETUP* s = app::appObject()) {
        app::OYINIFILE main(s->CINIFILE());
        lso_ = main.GETINTVALUE("MVLT Settings", "DWGMAN_SHOW_SOGROUP", 0) != 0;
    }
    const std::string& project = app::currentProjectDirectory();
    // GETDWGS runs before the table is opened for the window: it adapts the structure, drops rows
    // whose file is gone and closes the table again.
    if (!GETDWGS(project, customerDrawingFolder(), groups_, false)) return;
    if (!app::OOPEN_DBF((fs::Path(project) / "PLAN_LIS.DBF").string(), "", true, db_)) return;
    pa_ = std::make_shared<tender::KXPROJEKTANGABEN>((fs::Path(project) / tender::GETKXSET()).string());
    if (pa_->_XSIRC == -1) return;
    if (hideOpenButton) control("PBCAD")->hide();
    if (zuv_) {
        pv_ = std::make_unique<data::PV>();
        pv_->SEEKPATH(project);
        zv_ = std::make_unique<ZL>();
    } else {
        zv_ = std::make_unique<OXZL>();
    }
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    buildPages();

    on("TABVIEW", gui::Event::SelectionChanged, [this] { TABSELECT(); });
    on("PBCAD", gui::Event::Clicked, [this] { LAUNCHDWG(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    // The drawing commands of the window come with their own issue; until
    // then the buttons show that the step is not available.
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBPROP", gui::Event::Clicked, [this] { PBPROP(); });
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBCOPY", gui::Event::Clicked, [this] { PBCOPY(); });

    // The last group and drawing of the previous opening.
    int last = 1, row = 1;
    if (const app::OYSETUP* s = app::appObject(); s && s->_XODEFAULTS) {
        last = static_cast<int>(s->_XODEFAULTS->GETDEFAULT("DWGMAN_LASTGROUP", Value(1)).numberOr(1));
        row = static_cast<int>(s->_XODEFAULTS->GETDEFAULT("DWGMAN_LASTDWG", Value(1)).numberOr(1));
    }
    // The stored group may have no tab in this edition or with the present settings. SWITCHTAB
    // then reads back which tab is really current, so group_ does not name a page that is not
    // showing.
    SWITCHTAB(last);
    if (TABDWGMANDIALOG* p = currentPage()) {
        p->REINIT();
        auto& lv = p->get<gui::ListView>("LVDWG");
        // The list may have shrunk since the row was stored: row 12 of a list that now has 5
        // becomes 5. The count is checked first because std::clamp is undefined when its upper
        // bound lies below the lower.
        if (lv.itemCount() > 0) lv.setCurrentItemNo(std::clamp(row, 1, lv.itemCount()));
        p->GETSELECTED();
        MODECONTROLS();
        p->MODECONTROLS();
        p->DISPLAYDATA();
        p->MODEDWGNRSET();
        lv.setFocus();
    }
    _XSIRC = 2;
}

DWGMANDIALOG::~DWGMANDIALOG() {
    // The pages go before the window they sit in.
    for (auto& p : pages_) p.reset();
}

// Builds the pages the edition offers, each at index group - 1. Places of groups that are not
// offered stay null, so users of page() have to check.
void DWGMANDIALOG::buildPages() {
    const bool velsk = edition() == app::OYSETUP::KVELSK_ST;
    auto& tabs = get<gui::TabControl>("TABVIEW");
    // The tab pictures, in group order.
    auto images = std::make_shared<gui::ImageList>(16, 16);
    for (const QPixmap& pm : {common::INICON().pixmap(), common::_3PICON().pixmap(), common::_1PICON().pixmap(),
                              common::SOICON().pixmap(), common::DWGICON().pixmap()})
        (void)images->add(pm);
    gui::keptImageLists(tabs).images = images;
    // The tab control gets a bare pointer, so the shared list kept in the line above must live as
    // long as the control uses it.
    tabs.setImageList(images.get());
    for (int g = 1; g <= 5; ++g) {
        // Groups 1, 4 and 5 always exist. The KVELSK_ST edition has neither 2 nor 3, the ZUV
        // edition lacks only 3, and the others have all five.
        const bool exists = g == 1 || g >= 4 || (g == 2 && !velsk) || (g == 3 && !velsk && !zuv_);
        if (!exists) continue;
        pages_[static_cast<std::size_t>(g - 1)] = std::make_unique<TABDWGMANDIALOG>(*this, g);
        // The SO page exists without its tab, out of sight.
        if (g == 4 && !lso_) {
            pages_[3]->hide();
            continue;
        }
        const char* name = kTabNames[g - 1];
        tabs.addPage(name, app::_T(kTabTexts[g - 1]));
        (void)tabs.setPageImage(name, g);
        tabs.attachPage(name, *pages_[static_cast<std::size_t>(g - 1)]);
    }
}

// Null for a number outside 1 to 5 and for a group without a page in this edition.
TABDWGMANDIALOG* DWGMANDIALOG::page(int group) const {
    return group >= 1 && group <= 5 ? pages_[static_cast<std::size_t>(group - 1)].get() : nullptr;
}

std::vector<std::string> DWGMANDIALOG::selectedDrawingIds() {
    std::vector<std::string> out;
    if (TABDWGMANDIALOG* p = currentPage()) {
        const auto& lv = p->get<gui::ListView>("LVDWG");
        for (const int no : p->ASELECTED()) out.push_back(lv.text(no, "DWGS_ID"));
    }
    return out;
}

// A null argument is ignored, so the settings loaded by the constructor are not lost.
void DWGMANDIALOG::SETOPA(std::shared_ptr<tender::KXPROJEKTANGABEN> settings) {
    if (settings) pa_ = std::move(settings);
}

bool DWGMANDIALOG::SEEKDWG(const std::string& id) { return db_ && seekDrawingRow(*db_, id); }

// Keeps the group lists in step with DWGNR in the table, because the CAD-side files are written
// from these lists. Index 9 is the register number; the size check passes over shorter entries.
void DWGMANDIALOG::setDrawingNumber(const std::string& id, const std::string& number) {
    for (int g = 0; g < 4; ++g)
        for (DrawingEntry& e : groups_[static_cast<std::size_t>(g)])
            if (e.size() >= 10 && e[0].textOr() == id) e[9] = Value(number);
}

// Takes the highest number of the group plus one, so gaps left by deleted drawings are not filled
// again. Numbers whose name is used by a file of group 5 are passed over: with IN-0007 as the
// highest and a loose file IN-0008, the result is IN-0009. The names are compared in upper case,
// like the prefixes. An invalid group gives an empty id.
std::string DWGMANDIALOG::GETNEXTDWGID(int group) const {
    if (group < 1 || group > 4) return {};
    long m = 0;
    for (const DrawingEntry& e : groups_[static_cast<std::size_t>(group - 1)]) m = std::max(m, idNumber(e[0].textOr()));
    std::unordered_set<std::string> others;
    for (const DrawingEntry& e : groups_[4])
        if (e.size() > 1) others.insert(cp::upperAscii(e[1].textOr()));
    std::string id;
    do {
        ++m;
        id = kPrefixes[group - 1] + common::LEAD0(m, 4);
    } while (others.count(id));
    return id;
}

// The request may fail, so group_ is not set from the argument but read back from the tab control.
void DWGMANDIALOG::SWITCHTAB(int group) {
    if (group >= 1 && group <= 5) (void)get<gui::TabControl>("TABVIEW").selectPage(kTabNames[group - 1]);
    GETCURRENTTAB();
}

// If the current tab matches none of the names, group_ keeps its value.
void DWGMANDIALOG::GETCURRENTTAB() {
    const std::string tab = get<gui::TabControl>("TABVIEW").currentPage();
    for (int g = 1; g <= 5; ++g)
        if (tab == kTabNames[g - 1]) group_ = g;
}

// MODECONTROLS runs first to bring group_ in line with the new tab.
void DWGMANDIALOG::TABSELECT() {
    MODECONTROLS();
    if (TABDWGMANDIALOG* p = currentPage()) {
        p->GETSELECTED();
        p->MODECONTROLS();
        p->DISPLAYDATA();
        p->MODEDWGNRSET();
    }
    // Needed a second time: on a page's first showing GETSELECTED fills it and selects a row, so
    // the selection count behind the buttons has changed.
    MODECONTROLS();
}

// Sets the buttons by the number of selected items: delete takes one or more, properties and open
// exactly one. It reads the list control directly and so does not depend on GETSELECTED having
// run.
void DWGMANDIALOG::MODECONTROLS() {
    GETCURRENTTAB();
    TABDWGMANDIALOG* p = currentPage();
    const std::size_t n = p ? p->get<gui::ListView>("LVDWG").selectedItems().size() : 0;
    control("PBNEW")->setEnabled(group_ != 5);
    control("PBDEL")->setEnabled(n >= 1);
    control("PBPROP")->setEnabled(n == 1);
    control("PBCAD")->setEnabled(n == 1);
    control("PBCOPY")->enable();
    DWGFORMATS();
}

// Writes one flag to every selected drawing, each row under its own lock. A row that is not found,
// is locked elsewhere or cannot be written is passed over and the others still go through. column
// is the entry position counted from 1.
void DWGMANDIALOG::SETATTRIBUTE(int column, const char* field, const std::string& value) {
    TABDWGMANDIALOG* p = currentPage();
    if (!p || !db_ || group_ > 4) return;
    auto& entries = groups_[static_cast<std::size_t>(group_ - 1)];
    const auto& lv = p->get<gui::ListView>("LVDWG");
    for (const int no : lv.selectedItems()) {
        const std::string id = lv.text(no, "DWGS_ID");
        const auto e = std::find_if(entries.begin(), entries.end(),
                                    [&](const DrawingEntry& x) { return x[0].textOr() == id; });
        if (e == entries.end() || !SEEKDWG(id) || !db_->LOCKREC(id)) continue;
        const bool written = db_->putString(field, value) && db_->commit();
        db_->unlock();
        // The entry changes only after the row was written, so the refilled page shows what the
        // table really holds.
        if (written) (*e)[static_cast<std::size_t>(column - 1)] = Value(value);
    }
    p->REINIT();
}

// Checks the group again although the context menu offers only fitting commands; false means an
// unknown name or a page without this flag.
bool DWGMANDIALOG::FLAGCOMMAND(const std::string& name) {
    for (const FlagCommand& f : kFlagCommands) {
        if (name != f.name) continue;
        if (group_ > f.lastGroup) return false;
        SETATTRIBUTE(f.column, f.field, f.value);
        return true;
    }
    return false;
}

// Clears the formats first, so without a single selection the list is empty instead of showing
// those of the drawing selected before. The lookup gets the path without extension.
void DWGMANDIALOG::DWGFORMATS() {
    formats_.clear();
    TABDWGMANDIALOG* p = currentPage();
    if (!p) return;
    const auto& lv = p->get<gui::ListView>("LVDWG");
    const auto sel = lv.selectedItems();
    if (sel.size() != 1) return;
    const gui::ListViewItem* item = lv.itemRef(sel.front());
    const std::any* v = item ? item->columnValue("DWGS_INHALT") : nullptr;
    const auto* name = v ? std::any_cast<std::string>(v) : nullptr;
    int host = 0;
    if (name) formats_ = CFGETCADFILES((fs::Path(customerDrawingFolder()) / *name).string(), host);
}

bool DWGMANDIALOG::MODEFORMATS(const std::string& chosen) {
    // An empty choice cannot be opened, nor can "FLX" while the CAD extension is .DWG.
    const bool ok = !chosen.empty() && !(chosen == "FLX" && fs::equalNoCase(util::cadExtension(), ".DWG"));
    control("PBCAD")->setEnabled(ok);
    return ok;
}

// Asks before an older format of a drawing is opened. True means go on: the chosen format is the
// newest, there are no formats, or the user agreed.
bool DWGMANDIALOG::CHECKFORMATS(const std::string& chosen) const {
    std::vector<CadFileEntry> sorted = formats_;
    // Newest first; equal date and time keep the chosen format in front.
    auto key = [](const CadFileEntry& f) { return ctod(f.date).dtos() + " " + f.time; };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const CadFileEntry& a, const CadFileEntry& b) {
        const std::string ka = key(a), kb = key(b);
        if (ka != kb) return ka > kb;
        return a.format == chosen && b.format != chosen;
    });
    // With the chosen DWG from 10:00 and a DXF from 12:00 of the same day, the DXF stands in front
    // and the question follows. With equal times the tie rule puts the DWG in front and nothing is
    // asked.
    if (sorted.empty() || sorted.front().format == chosen) return true;
    std::string q = "Diese Zeichnung ist in folgenden Dateiformaten\r\nin einer aktuelleren Version vorhanden:";
    // The list is sorted newest first, so stopping at the chosen format names only those placed
    // before it.
    for (const CadFileEntry& f : sorted) {
        if (f.format == chosen) break;
        q += "\r\n" + f.format + " / " + f.date + " / " + f.time;
    }
    q += "\r\nWollen Sie diese Version trotzdem aufrufen ?";
    return app::MBOX(app::WindowHandle{}, q, "Anfrage",
                     gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) == gui::IDYES;
}

// Opens the first selected drawing in the CAD program and closes the window with 0. The steps
// build on each other: CAD-side files, the request for the drawing, then the program itself. Each
// failure returns early and leaves the window open.
void DWGMANDIALOG::LAUNCHDWG() {
    TABDWGMANDIALOG* p = currentPage();
    if (!p) return;
    const auto& lv = p->get<gui::ListView>("LVDWG");
    const auto sel = lv.selectedItems();
    if (sel.empty()) return;
    const gui::ListViewItem* item = lv.itemRef(sel.front());
    const std::any* v = item ? item->columnValue("DWGS_INHALT") : nullptr;
    const auto* name = v ? std::any_cast<std::string>(v) : nullptr;
    if (!name) return;
    // The CAD side opens the drawing by the names of the file: not written, nothing is opened.
    if (!NOTIFYCAD(*this)) {
        app::FILENOTCREATED(app::handleOf(window()), cadDrawingFile());
        return;
    }
    // Must follow NOTIFYCAD, which writes nothing once a drawing was opened from the window; set
    // earlier, the flag would suppress the files this drawing needs.
    launched_ = true;
    const std::string path = (fs::Path(customerDrawingFolder()) / (*name + ".DWG")).string();
    const app::OYSETUP* s = app::appObject();
    std::vector<std::string> commands = cadlink::moduleLoadLines(s ? s->SIACADVER() : 0, s && s->LLT());
    commands.push_back("oxMDIOpen");
    // The request with the path is written before the CAD program is called, so a failure here
    // ends the method with nothing started.
    if (!app::OXCDPUTPARAMETERS(app::kStatusCallInitial, {"_OXOPEN", path, ""})) {
        ERRMSG("Der Auftrag für das CAD-System konnte nicht geschrieben werden.");
        return;
    }
    auto link = cadlink::cadHostLink();
    fs::clearWriteFailure();
    // When the launch fails for another reason than the start script, the drawing is loaded
    // directly through ACDWGLOAD, provided LOAD_ADS_APP succeeds.
    if (!link.LAUNCHAUTOCAD(nullptr, commands, false)) {
        // Started without its start script the CAD program would not open the drawing.
        if (link.startScriptFailed()) {
            app::FILENOTCREATED(app::handleOf(window()), link.startScript());
            return;
        }
        if (!link.LOAD_ADS_APP(nullptr)) return;
        (void)link.ACDWGLOAD(path, nullptr);
    }
    link.FOCUSACAD();
    ENDDIALOG(0);
}

// Deletes the selected drawings after two questions, both with No as the default. For each one the
// CAD file goes first; if that is refused, its entry, row and list item all stay and the loop goes
// on with the next.
void DWGMANDIALOG::PBDEL() {
    TABDWGMANDIALOG* p = currentPage();
    if (!p) return;
    auto& lv = p->get<gui::ListView>("LVDWG");
    const std::vector<int> selected = lv.selectedItems();
    if (selected.empty()) return;
    if (app::MBOX(util::handle(*this), "Wollen Sie die markierten Zeichnungen wirklich löschen ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
        return;
    if (app::MBOX(util::handle(*this), "Sind Sie sicher ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONHAND | gui::MB_TASKMODAL) != gui::IDYES)
        return;
    const fs::Path folder(customerDrawingFolder());
    const std::string ext = util::cadExtension();
    // The page shows a register number only for a single selection.
    const std::string number = common::trimSpaces(p->get<gui::Edit>("SLEINTERN").text());
    auto& entries = groups_[static_cast<std::size_t>(group_ - 1)];
    bool deleted = false;
    // Runs from the last selected item to the first, because deleting an item moves up those below
    // it. With 2 and 5 selected, deleting 2 first would turn item 5 into 4 and the next step would
    // hit the wrong drawing.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const int no = *it;
        const gui::ListViewItem* item = lv.itemRef(no);
        const std::any* v = item ? item->columnValue("DWGS_INHALT") : nullptr;
        const auto* found = v ? std::any_cast<std::string>(v) : nullptr;
        if (!found) continue;
        const std::string name = *found;
        const std::string id = lv.text(no, "DWGS_ID");
        // A drawing open in the CAD system cannot go, nor one whose file is missing.
        const fs::Path file = folder / (name + ext);
        // The in-use test stands before the deletion, so that a drawing open elsewhere loses
        // neither its file nor the side files removed below.
        if (!fs::fileExists(file) || fs::isFileInUse(file) || !common::DELETE_IF_EXIST(file.string())) {
            app::MBOX(util::handle(*this),
                      app::_T("Kann Datei", "DWGXMAN") + " " + name + " " + app::_T("nicht löschen.", "DWGXMAN") +
                          "\r\n" + app::_T("Schließen Sie ggf. die Datei."),
                      app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONHAND | gui::MB_TASKMODAL, true);
            continue;
        }
        for (const char* x : {".TDB", ".DBT", ".EX1", ".MAS"})
            (void)common::DELETE_IF_EXIST((folder / (name + x)).string());
        if (!number.empty() && zv_) (void)zv_->DELDWGNR(number);
        // Removed by file name and not by id, as entries of group 5 have an empty id.
        std::erase_if(entries, [&](const DrawingEntry& e) { return e.size() > 1 && e[1].textOr() == name; });
        // The row goes under its lock; a row held elsewhere stays without its
        // file (the next opening drops it), and the user is told.
        if (group_ != 5 && SEEKDWG(id) && !deleteDrawingRow()) (void)app::NOTSAVED(util::handle(*this), id);
        (void)lv.deleteItem(no);
        deleted = true;
    }
    // With every chosen drawing gone the last item is chosen when the first
    // deleted one stood at the end; otherwise none.
    if (deleted && lv.itemCount() > 0 && lv.selectedItems().empty()) {
        // With 4 and 5 of five items deleted, t is 3 and three items remain, so item 3 is
        // selected. With only item 2 deleted, t is 1 of four and nothing is selected.
        const int t = std::max(selected.front() - 1, 1);
        if (t >= lv.itemCount()) (void)lv.selectItem(t);
    }
    p->GETSELECTED();
    p->MODECONTROLS();
    p->DISPLAYDATA();
    p->MODEDWGNRSET();
    MODECONTROLS();
}

// Creates a drawing by copying a prototype file under the group's next id, appending its row and
// adding the entry. Group 1 may let the user choose among prototypes named in an INI file; with no
// usable name there, its standard prototype is taken without asking.
void DWGMANDIALOG::PBNEW() {
    TABDWGMANDIALOG* p = currentPage();
    if (!p || group_ > 4) return;
    const app::OYSETUP* s = app::appObject();
    if (!s) return;
    const std::string ext = util::cadExtension();
    std::string prototype = (fs::Path(s->CPROTO()) / ("PROTAMO" + ext)).string();
    if (group_ == 1) {
        // Read as it lies: the settings-file object would take the name for
        // the drawing groups' DWGMAN.INI, which it contains.
        const std::string ini = (fs::Path(s->CSOFT2()) / "OXDWGMAN.INI").string();
        std::vector<std::string> names;
        // Items are numbered from 1 to HowMany; missing, blank or unsuitable names are passed
        // over, so gaps in the numbering do no harm.
        const int count = profile::getInt(ini, "PROTO_IN", "HowMany", 0);
        for (int i = 1; i <= count; ++i) {
            const std::string item = common::trimSpaces(
                profile::getString(ini, "PROTO_IN", "Item" + std::to_string(i), ""));
            // A name is a file of the seed folder, never a path.
            if (!item.empty() && isPlainFileName(item)) names.push_back(item);
        }
        prototype = (fs::Path(s->CPROTO()) / ("PROTAMOI" + ext)).string();
        if (!names.empty()) {
            app::PICKCOLLECTIONDIALOG pick(window(), false, names, "DWGMAN_PROTO");
            pick.CAPTION(app::_T("Proptotyp wählen"));
            pick.SHOW();
            if (pick._XSIRC != 0 || pick._XCITEM.empty()) return;
            prototype = (fs::Path(s->CPROTO()) / (pick._XCITEM + ext)).string();
        }
    }
    // A drawing without its file would vanish at the next opening: the
    // prototype is looked for before anything is written.
    if (!fs::fileExists(prototype)) {
        app::MBOX(util::handle(*this), "Kann Datei " + prototype + " nicht finden.", "Fehler",
                  gui::MB_OK | gui::MB_ICONHAND | gui::MB_TASKMODAL);
        return;
    }
    const std::string id = GETNEXTDWGID(group_);
    const std::string target = (fs::Path(customerDrawingFolder()) / (id + ext)).string();
    if (!common::COPYFILE32(prototype, target, false)) {
        (void)app::NOTSAVED(util::handle(*this), id);
        return;
    }
    // If the row cannot be written the copied file is removed again; otherwise it would appear
    // among the other drawing files at the next opening.
    if (!appendDrawingRow(id, "")) {
        (void)common::DELETE_IF_EXIST(target);
        (void)app::NOTSAVED(util::handle(*this), id);
        return;
    }
    // The entry repeats what the new row holds. Its FNAME is empty, and GETDWGS derives the same
    // name from ART and NR, for example IN-0008.
    groups_[static_cast<std::size_t>(group_ - 1)].push_back({Value(id), Value(id), Value(id + ext),
                                                             Value(Date::today()), Value(" "), Value(" "), Value(" "),
                                                             Value(1.0), Value(1.0), Value(std::string())});
    showNewRow(*p);
}

// Copies a drawing picked in the chooser into the current group under a new id; on the page of
// other files it imports a file instead. The copy takes over sheet and sheet count, but starts
// with cleared flags, today's date and no register number.
void DWGMANDIALOG::PBCOPY() {
    if (group_ == 5) {
        IMPORTDWG();
        return;
    }
    TABDWGMANDIALOG* p = currentPage();
    const app::OYSETUP* s = app::appObject();
    if (!p || !s) return;
    const std::string folder = customerDrawingFolder();
    // Adds a closing separator where it is missing; an empty folder stays empty and does not
    // become the root "/".
    const auto asFolder = [](std::string dir) {
        if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
        return dir;
    };
    PNCOPYDWGDIALOG chooser(window(), asFolder(s->CVARIVO()), asFolder(folder), group_);
    chooser.SHOW();
    const DrawingEntry chosen = chooser.chosenRow();
    // Indices up to 8 are read from the chosen entry below, so a shorter one is treated like a
    // cancelled choice.
    if (chooser._XSIRC != 0 || chosen.size() < 9) return;
    const std::string sourceFolder = chooser._XCDOCPATH;
    const std::string ext = util::cadExtension();
    const std::string sourceBase = (fs::Path(sourceFolder) / chosen[1].textOr()).string();
    const std::string source = sourceBase + ext;
    if (!isPlainFileName(chosen[1].textOr()) || !fs::fileExists(source)) {
        app::MBOX(util::handle(*this), "Kann Datei " + source + " nicht finden.", "Fehler",
                  gui::MB_OK | gui::MB_ICONHAND | gui::MB_TASKMODAL);
        return;
    }
    const std::string id = GETNEXTDWGID(group_);
    const std::string target = (fs::Path(folder) / (id + ext)).string();
    // From here copied carries the result through the loop: after the first failed copy the
    // remaining files are not tried.
    bool copied = common::COPYFILE32(source, target, false);
    // The object database comes along; its index is built anew.
    for (const char* x : {".TDB", ".DBT"})
        if (copied && fs::fileExists(sourceBase + x))
            copied = common::COPYFILE32(sourceBase + x, (fs::Path(folder) / (id + x)).string(), false);
    if (!copied) {
        (void)app::NOTSAVED(util::handle(*this), id);
        return;
    }
    (void)common::DELETE_IF_EXIST((fs::Path(folder) / (id + ".EX1")).string());
    const std::string shown = chosen[2].textOr();
    const std::string description = app::_T("Kopie von") + " " + (shown.empty() ? source : shown);
    const double sheet = chosen[7].numberOr(1);
    const double of = chosen[8].numberOr(1);
    if (!appendDrawingRow(id, "", sheet, of, description)) {
        (void)app::NOTSAVED(util::handle(*this), id);
        return;
    }
    // The list shows the description as the row keeps it.
    const std::string stored = db_ ? common::trimSpaces(db_->getString("INHALT")) : description;
    // The display name carries the description in angle brackets, as readDrawingGroups builds it
    // for a row with a title and no stored file name.
    groups_[static_cast<std::size_t>(group_ - 1)].push_back(
        {Value(id), Value(id), Value(id + ext + " <" + stored + ">"), Value(Date::today()), Value(" "), Value(" "),
         Value(" "), Value(sheet), Value(of), Value(std::string())});
    showNewRow(*p);
}

// Brings a file from elsewhere into the drawing folder under its own name. It becomes an entry of
// group 5 only, so no row is written to the drawing list.
void DWGMANDIALOG::IMPORTDWG() {
    TABDWGMANDIALOG* p = currentPage();
    if (!p) return;
    const std::string ext = util::cadExtension();
    app::OXMFCOPENDIALOG open(util::handle(*this), "*" + ext);
    open.CAPTION(app::_T("Zeichnungsdatei kopieren"));
    // No drive to start from: the per-user folder.
    open.INITIALDIRECTORY(fs::exchangeFolder().string());
    open.SETFILTER({"*" + ext}, {"CAD-Dateien"}, 1);
    open.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir);
    if (!open.SHOW()) return;
    const std::string chosen = common::trimSpaces(open.FILENAME().textOr());
    if (chosen.empty()) return;
    std::string drive, dir, name, e;
    common::OXSPLITPATH(chosen, drive, dir, name, e);
    // The extension is checked although the dialog filters by it, because a name can also be
    // typed.
    if (!fs::equalNoCase(e, ext)) {
        app::MBOX(util::handle(*this), app::_T("Falscher Dateityp: *") + e, app::_T("Fehler", "MBOX"),
                  gui::MB_OK | gui::MB_ICONHAND | gui::MB_TASKMODAL, true);
        return;
    }
    const std::string target = (fs::Path(customerDrawingFolder()) / (name + ext)).string();
    if (fs::fileExists(target)) {
        app::MBOX(util::handle(*this), "Datei ist bereits vorhanden.", "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return;
    }
    if (!common::COPYFILE32(chosen, target, true)) {
        (void)app::NOTSAVED(util::handle(*this), name + ext);
        return;
    }
    groups_[4].push_back({Value(std::string()), Value(name), Value(name + ext)});
    auto& lv = p->get<gui::ListView>("LVDWG");
    // Without this REINIT would restore the old selection by position, and together with the
    // imported file two items would be selected.
    lv.deselectAll();
    p->REINIT();
    p->SELECTFILE(name);
    MODECONTROLS();
    p->GETSELECTED();
    p->MODECONTROLS();
    p->DISPLAYDATA();
    p->MODEDWGNRSET();
}

// Appends a row and fills it under its lock; the id is split, so "IN-0008" gives ART "IN" and NR
// 8. The list stays on the new row, which PBCOPY relies on when it reads INHALT back. An empty
// description leaves INHALT untouched.
bool DWGMANDIALOG::appendDrawingRow(const std::string& id, const std::string& fileName, double sheet, double of,
                                    const std::string& description) {
    if (!db_ || !db_->appendBlank()) return false;
    if (!db_->LOCKREC("Neuer Datensatz")) {
        db_->unlock();
        return false;
    }
    // The first write that fails skips the rest and the commit; the lock is released either way.
    const bool ok = db_->putString("ART", id.substr(0, 2)) && db_->putNumber("NR", static_cast<double>(idNumber(id))) &&
                    db_->putString("FNAME", fileName) && db_->putDate("ERST_DATUM", Date::today().dtos()) &&
                    db_->putNumber("IST", sheet) && db_->putNumber("VON", of) &&
                    (description.empty() || db_->putString("INHALT", description)) && db_->commit();
    db_->unlock();
    return ok;
}

// Deletes the row the list stands on, so the caller has to position it with SEEKDWG first.
bool DWGMANDIALOG::deleteDrawingRow() {
    if (!db_ || !db_->DELETEWITHLOCK()) return false;
    const bool ok = db_->commit();
    db_->unlock();
    return ok;
}

// A new row: listed and selected, its properties asked, the page shown anew.
void DWGMANDIALOG::showNewRow(TABDWGMANDIALOG& page) {
    refillWithLastSelected(page);
    MODECONTROLS();
    // PBPROP may move the drawing to another group and switch the tab; the page is therefore
    // fetched again below instead of using the argument.
    PBPROP();
    if (TABDWGMANDIALOG* np = currentPage()) {
        np->GETSELECTED();
        np->MODECONTROLS();
        np->DISPLAYDATA();
        np->MODEDWGNRSET();
    }
}

// New entries are appended to their group list and REINIT keeps that order, so the last item is
// the new one. Clearing before the refill keeps old positions from being selected again; clearing
// after it leaves the last item as the only selection.
void DWGMANDIALOG::refillWithLastSelected(TABDWGMANDIALOG& page) {
    auto& lv = page.get<gui::ListView>("LVDWG");
    lv.deselectAll();
    page.REINIT();
    lv.deselectAll();
    if (lv.itemCount() > 0) (void)lv.selectItem(lv.itemCount());
}

// Applies the properties dialog to the one selected drawing. Files are renamed first, as the table
// must not name files that could not be renamed. Then four cases follow from the old group c and
// the new group g: a loose file stays loose, a loose file joins a group, a drawing leaves its
// group, or a drawing stays and only its values change.
void DWGMANDIALOG::PBPROP() {
    TABDWGMANDIALOG* p = currentPage();
    if (!p) return;
    auto& lv = p->get<gui::ListView>("LVDWG");
    const auto sel = lv.selectedItems();
    if (sel.size() != 1) return;
    const gui::ListViewItem* item = lv.itemRef(sel.front());
    const std::any* v = item ? item->columnValue("DWGS_INHALT") : nullptr;
    const auto* found = v ? std::any_cast<std::string>(v) : nullptr;
    if (!found) return;
    const std::string oldName = *found;
    const std::string id = lv.text(sel.front(), "DWGS_ID");
    DWGMANPROPDIALOG dlg(window(), {oldName, id, lv.text(sel.front(), "DWGS_BLATT"), lv.text(sel.front(), "DWGS_VON")},
                         group_, lso_);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    const std::string newName = dlg._XCFNAME;
    const int g = dlg._XSIGROUP, c = group_;
    const fs::Path folder(customerDrawingFolder());
    const std::string ext = util::cadExtension();
    // A change of case alone does not rename the files; the new spelling goes to the lists, and
    // for a drawing that stays in its group also to FNAME.
    if (!fs::equalNoCase(newName, oldName) && !RENAMEDWG((folder / oldName).string(), (folder / newName).string())) {
        app::MBOX(util::handle(*this),
                  "Kann Datei " + oldName + " nicht umbenennen.\r\nSchliessen Sie ggf. die Zeichnung", "Fehler",
                  gui::MB_OK | gui::MB_ICONHAND | gui::MB_TASKMODAL);
        return;
    }
    auto& others = groups_[4];
    auto byName = [](const std::string& name) {
        // The returned lambda holds its own copy of the name, since the parameter of the outer one
        // may not outlive the call.
        return [name](const DrawingEntry& e) { return e.size() > 1 && e[1].textOr() == name; };
    };
    auto otherEntry = [&] { return DrawingEntry{Value(std::string()), Value(newName), Value(newName + ext)}; };
    bool moved = false;
    // A loose file has no row, so only its entry is exchanged.
    if (c == 5 && g == 5) {
        const auto e = std::find_if(others.begin(), others.end(), byName(oldName));
        if (e != others.end()) *e = otherEntry();
        p->REINIT();
    } else if (c == 5) {
        // A file joins a group under the group's next id.
        const std::string newId = GETNEXTDWGID(g);
        if (!appendDrawingRow(newId, newName)) {
            // The files carry the new name already: the page shows it.
            const auto e = std::find_if(others.begin(), others.end(), byName(oldName));
            if (e != others.end()) *e = otherEntry();
            p->REINIT();
            (void)app::NOTSAVED(util::handle(*this), newName);
            return;
        }
        const Date today = Date::today();
        groups_[static_cast<std::size_t>(g - 1)].push_back({Value(newId), Value(newName), Value(newName + ext),
                                                            Value(today), Value(" "), Value(" "), Value(" "),
                                                            Value(1.0), Value(1.0), Value(std::string())});
        std::erase_if(others, byName(oldName));
        moved = true;
    } else if (g == 5) {
        // A drawing leaves its group; its register number stays in the register.
        if (SEEKDWG(id) && !deleteDrawingRow()) {
            (void)app::NOTSAVED(util::handle(*this), id);
            return;
        }
        std::erase_if(groups_[static_cast<std::size_t>(c - 1)],
                      [&](const DrawingEntry& e) { return !e.empty() && e[0].textOr() == id; });
        others.push_back(otherEntry());
        moved = true;
    } else {
        auto& entries = groups_[static_cast<std::size_t>(c - 1)];
        const auto e = std::find_if(entries.begin(), entries.end(),
                                    [&](const DrawingEntry& x) { return !x.empty() && x[0].textOr() == id; });
        // The row is found and locked before anything changes; without it the method ends with
        // table and entry as they were.
        if (!SEEKDWG(id) || !db_->LOCKREC(id)) return;
        const bool ok = db_->putNumber("IST", dlg._XSIBLATT) && db_->putNumber("VON", dlg._XSIVON) &&
                        (newName == oldName || db_->putString("FNAME", newName)) && db_->commit();
        db_->unlock();
        if (!ok) {
            (void)app::NOTSAVED(util::handle(*this), id);
            return;
        }
        if (e != entries.end() && e->size() >= 10) {
            (*e)[7] = Value(static_cast<double>(dlg._XSIBLATT));
            (*e)[8] = Value(static_cast<double>(dlg._XSIVON));
            // The display name loses its title here, just as GETDWGS shows a drawing with a stored
            // file name. An unchanged name keeps the title.
            if (newName != oldName) {
                (*e)[1] = Value(newName);
                (*e)[2] = Value(newName + ext);
            }
        }
        p->REINIT();
    }
    // The old page is cleared and refilled before the tab changes, so it does not select by
    // position a drawing that moved up. On the new page the moved drawing is the last item and
    // gets selected.
    if (moved) {
        p->get<gui::ListView>("LVDWG").deselectAll();
        p->REINIT();
        SWITCHTAB(g);
        if (TABDWGMANDIALOG* np = currentPage()) refillWithLastSelected(*np);
    }
    if (TABDWGMANDIALOG* np = currentPage()) {
        // Sorting changes the item numbers, so it has to come before GETSELECTED, which remembers
        // them.
        np->SORT(np->sortMode());
        np->GETSELECTED();
        np->MODECONTROLS();
        np->DISPLAYDATA();
        np->MODEDWGNRSET();
    }
    MODECONTROLS();
}

void DWGMANDIALOG::PBCLOSE() { ENDDIALOG(2); }

// Writes the CAD-side files, stores the group and row for the next opening and closes table and
// registers. The row is an item number, not a drawing, so after changes it may meet another one.
void DWGMANDIALOG::CLEANUP() {
    _OXBASEDIALOG::CLEANUP();
    // Without an open table there is nothing to write or store: that holds after a setup that
    // ended early and for a second call, as db_ is reset below.
    if (!db_) return;
    // Has to run while the table is open, because the writers behind it may read the drawing list
    // through the window.
    if (!NOTIFYCAD(*this)) app::FILENOTCREATED(app::handleOf(window()), cadDrawingFile());
    if (app::OYSETUP* s = app::appObject(); s && s->_XODEFAULTS) {
        int row = 1;
        if (TABDWGMANDIALOG* p = currentPage()) {
            const auto sel = p->get<gui::ListView>("LVDWG").selectedItems();
            if (!sel.empty()) row = sel.front();
        }
        (void)s->_XODEFAULTS->SETDEFAULT("DWGMAN_LASTGROUP", Value(group_));
        (void)s->_XODEFAULTS->SETDEFAULT("DWGMAN_LASTDWG", Value(row));
    }
    app::CLOSEDB(db_.get());
    db_.reset();
    if (pv_) pv_->DESTROY();
    if (zv_) zv_->DESTROY();
}

// Makes the window available under its name, so that callers can open it without including its
// class.
void installCustomerDrawingManager() {
    app::registerLaterDialog("DWGMANDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // A missing or non-logical first argument counts as false, and the button for opening a
        // drawing stays visible.
        const bool hide = !args.empty() && args.front().logicalOr(false);
        DWGMANDIALOG dlg(app::ownWidgetOf(owner), hide);
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::drawings
