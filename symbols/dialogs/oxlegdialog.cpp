/*
 * Runs the legend dialog: rows are symbol records gathered from the document's symbol library,
 * which the user filters, reorders, removes and finally sends to the CAD side. The list control
 * itself holds the working state, so the order of its rows is the order that is saved and sent;
 * current_ is re-read from it before use, and removed_ remembers deleted records for the
 * configuration file. PBOK hands the objects over in an exchange file first and sends the result
 * strings only after that worked. A second group of methods, from GETDATA to CREATELEG, works on
 * rows that carry a LEGCELL and writes them as a text job file.
 */
#include "symbols/dialogs/oxlegdialog.h"

#include <QDialog>

#include <unistd.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "app/values/settingslinks.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsyms.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

using objects::OXI;
using objects::SymbolRecord;
using SymbolRecordPtr = std::shared_ptr<SymbolRecord>;

constexpr const char* kLegendList = "LVLEG";
// Key fields of a legend configuration are this wide; a longer key is refused.
constexpr std::size_t kLegendKeyWidth = 20;

// Null when the row has no SYM_NR value or one of another type; callers skip such rows.
SymbolRecordPtr legendRecordOfRow(const gui::ListViewItem& row) {
    const std::any* v = row.columnValue("SYM_NR");
    const auto* rec = v ? std::any_cast<SymbolRecordPtr>(v) : nullptr;
    return rec ? *rec : nullptr;
}

// The key of an entry: symbol number and type OZ of its representative object.
std::pair<std::string, std::string> legendKey(const SymbolRecord& rec) {
    // Without a representative object both parts are empty, so all such records share one key.
    if (!rec._XUCARGO) return {};
    return {rec._XUCARGO->GETPROPVALUE(OXI::KPROPSYMOZ), rec._XUCARGO->GETPROPVALUE(OXI::KPROPTYPE)};
}

std::string noTypeText() { return app::settingsLinks().translate("<ohne>"); }

// Both key fields must stay as wide as kLegendKeyWidth, which writeConfig checks against before it
// stores a key.
const dbf::Structure& legendConfigStructure() {
    static const dbf::Structure s = {{"OZ", 'C', 20, 0}, {"ATYPE", 'C', 20, 0}, {"DEL", 'L', 1, 0}};
    return s;
}

struct LegendConfigRecord {
    std::string oz, type;
    bool del = false;
};

// Beside the configuration, under the atomic write's temporary name, which
// the start-up sweep removes after a kill.
std::string legendConfigAside(const std::string& target) {
    // The process id separates running programs and the counter separates calls within one:
    // process 4711 first gets ".Konfiguration1.LE4.tmp4711-0", then "...-1".
    static unsigned counter = 0;
    const fs::Path path(target);
    return (path.parent_path() /
            ("." + path.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
        .string();
}

// The job file's numbers: the program's default decimals, no blanks.
std::string legendJobNumber(double value) { return common::trimSpaces(num::toText(value, num::defaultDecimals())); }

}  // namespace

OXLEGWIN::OXLEGWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxLegWIN", calledByCad) {
    auto& lv = adopt<app::OXLV>(kLegendList);
    lv.setGridLines(true);
    lv.setSingleSelection(true);
}

OXLEGDIALOG::OXLEGDIALOG(QWidget* owner, bool calledByCad) : OXLEGWIN(owner, calledByCad) {
    setClassName("OXLEGDIALOG");
    auto& line = get<gui::FixedText>("ERRMSG");
    ADDNOTRANSLATECONTROL(line);
    setErrorLine(&line);
    CLEARERRMSG();

    objects::OXIDOCMANAGER* dm = objects::docManager();
    library_ = dm ? dm->GETSLOBJECT() : nullptr;
    // Without a usable library the constructor ends here with _XSIRC at -1. objects_ stays null
    // and no button is connected, which is why MODELUMS and PBLOADCONFIG test both pointers.
    if (!library_ || library_->_XSIRC != 0) {
        library_ = nullptr;
        _XSIRC = -1;
        return;
    }
    objects_ = std::make_unique<objects::OXIDATAIPC>();
    objects_->GETDATA();
    auto& lv = get<app::OXLV>(kLegendList);
    objects_->SETUPPROPLV(lv, true);
    objects_->GETSYMS(*library_);
    objects_->SYMS2PROPLV(lv, *library_, true);

    // The spacing fallbacks depend on the edition: 4 and 40 for the US one, 1 and 2 otherwise. The
    // keys are the ones PBOK stores.
    const bool us = app::isUsEdition();
    get<gui::Edit>("SLEROW").setText(defaultText("OXLEG_ROW", us ? "4" : "1"));
    get<gui::Edit>("SLECOL").setText(defaultText("OXLEG_COL", us ? "40" : "2"));
    get<gui::Button>("CBNOEXPLODE").setChecked(num::val(defaultText("OXLEG_NOEXPLODE", "1")) != 0);
    get<gui::Button>("CBLUMSONLY").setChecked(num::val(defaultText("OXLEG_LUMSONLY", "0")) != 0);
    // Overrides the stored setting. The hidden box is still read by PBOK, so it has to be checked
    // and not merely hidden.
    if (app::dbServerEdition()) {
        get<gui::Button>("CBNOEXPLODE").setChecked(true);
        get<gui::Button>("CBNOEXPLODE").hide();
    }

    on(kLegendList, gui::Event::SelectionChanged, [this] { LISTVIEWITEMCHANGED(); });
    on("CBLUMSONLY", gui::Event::Clicked, [this] { BUTTONCLICK("CBLUMSONLY"); });
    on("PBUP", gui::Event::Clicked, [this] { PBUP(); });
    on("PBDOWN", gui::Event::Clicked, [this] { PBDOWN(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBSAVECONFIG", gui::Event::Clicked, [this] { PBSAVECONFIG(); });
    on("PBLOADCONFIG", gui::Event::Clicked, [this] { PBLOADCONFIG(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });

    // Applies the CBLUMSONLY state just set to the freshly filled list. MODECONTROLS has to
    // follow, as it judges the rows that are left.
    MODELUMS();
    MODECONTROLS();
}

OXLEGDIALOG::~OXLEGDIALOG() = default;

void OXLEGDIALOG::SETCURRENT() { current_ = get<app::OXLV>(kLegendList).currentItemNo(); }

void OXLEGDIALOG::LISTVIEWITEMCHANGED() {
    SETCURRENT();
    MODECONTROLS();
}

void OXLEGDIALOG::MODECONTROLS() {
    SETCURRENT();
    const int rows = get<app::OXLV>(kLegendList).itemCount();
    // Row numbers start at 1, and anything below means no current row. With three rows, row 1 can
    // only go down, row 3 only up, and row 2 both ways.
    const bool any = current_ > 0;
    get<gui::Button>("PBOK").setEnabled(any);
    get<gui::Button>("PBDEL").setEnabled(any);
    get<gui::Button>("PBUP").setEnabled(any && current_ > 1);
    get<gui::Button>("PBDOWN").setEnabled(any && current_ < rows);
}

void OXLEGDIALOG::BUTTONCLICK(const std::string& control) {
    if (control != "CBLUMSONLY") return;
    MODELUMS();
    MODECONTROLS();
}

// Moves the row by deleting it and inserting the item taken beforehand one place higher.
void OXLEGDIALOG::PBUP() {
    auto& lv = get<app::OXLV>(kLegendList);
    SETCURRENT();
    if (current_ <= 1) return;
    auto row = lv.item(current_);
    if (!row) return;
    // The marks are cleared so the reinserted row does not bring an old selection along;
    // CURRENTITEMNO then makes it current.
    row->selected = row->focused = false;
    // Worked out before the delete, because a selection change raised by it would run SETCURRENT
    // and overwrite current_.
    const int target = current_ - 1;
    lv.deleteItem(current_);
    lv.insertItem(*row, target);
    lv.CURRENTITEMNO(target);
    MODECONTROLS();
}

void OXLEGDIALOG::PBDOWN() {
    auto& lv = get<app::OXLV>(kLegendList);
    SETCURRENT();
    if (current_ < 1 || current_ >= lv.itemCount()) return;
    auto row = lv.item(current_);
    if (!row) return;
    row->selected = row->focused = false;
    // The delete moves the following row up into the gap, so one place further is right behind it:
    // in A, B, C with A current, deleting leaves B, C and inserting at 2 gives B, A, C.
    const int target = current_ + 1;
    lv.deleteItem(current_);
    lv.insertItem(*row, target);
    lv.CURRENTITEMNO(target);
    MODECONTROLS();
}

void OXLEGDIALOG::PBDEL() {
    auto& lv = get<app::OXLV>(kLegendList);
    SETCURRENT();
    if (current_ < 1) return;
    // The second button, No, is the default, so a hasty Enter keeps the symbol.
    if (app::MBOX(app::handleOf(window()), "Sind Sie sicher, daß Sie dieses Symbol entfernen wollen ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2) != gui::IDYES)
        return;
    const int row = current_;
    // The record must be taken before the row goes, since writeConfig later stores it with DEL
    // set.
    if (auto item = lv.item(row))
        if (auto rec = legendRecordOfRow(*item)) removed_.push_back(rec);
    lv.deleteItem(row);
    // The row above becomes current, or the new first row when the top one went: deleting row 4
    // selects 3, deleting row 1 gives max(0, 1) = 1.
    if (lv.itemCount() > 0) lv.CURRENTITEMNO(std::max(row - 1, 1));
    MODECONTROLS();
}

// Works from the records objects_ gathered in the constructor; the library is not searched for
// symbols again.
void OXLEGDIALOG::refillAll() { objects_->SYMS2PROPLV(get<app::OXLV>(kLegendList), *library_, true); }

void OXLEGDIALOG::MODELUMS() {
    if (!objects_ || !library_) return;
    auto& lv = get<app::OXLV>(kLegendList);
    // Rows the filter dropped are no longer in the list, so switching it off has to rebuild from
    // objects_.
    if (!get<gui::Button>("CBLUMSONLY").isChecked()) {
        refillAll();
        return;
    }
    std::vector<gui::ListViewItem> kept;
    // Runs from the last row to the first and inserts each hit at the front, which keeps the
    // order: of rows 1 to 4 with 2 and 4 matching, kept is first 4, then 2, 4.
    for (int row = lv.itemCount(); row >= 1; --row) {
        auto item = lv.item(row);
        if (!item) continue;
        auto rec = legendRecordOfRow(*item);
        // A row without a representative object is dropped too, as CHECKSYM has nothing to look
        // at.
        if (!rec || !rec->_XUCARGO || !lums_.CHECKSYM(*rec->_XUCARGO)) continue;
        item->selected = item->focused = false;
        kept.insert(kept.begin(), std::move(*item));
    }
    lv.deleteAll();
    for (const auto& item : kept) lv.addItem(item);
    if (lv.itemCount() > 0) lv.CURRENTITEMNO(1);
}

// Stores the listed rows in their order, then the removed ones. False means a file failure that
// the caller still has to report.
bool OXLEGDIALOG::writeConfig(const std::string& file) {
    auto& lv = get<app::OXLV>(kLegendList);
    std::vector<LegendConfigRecord> records;
    for (int row = 1; row <= lv.itemCount(); ++row) {
        const gui::ListViewItem* item = lv.itemRef(row);
        auto rec = item ? legendRecordOfRow(*item) : nullptr;
        if (!rec) continue;
        auto [oz, type] = legendKey(*rec);
        records.push_back({oz, type, false});
    }
    // These may stand at the end because loading collects all DEL keys before it touches a row.
    for (const auto& rec : removed_) {
        auto [oz, type] = legendKey(*rec);
        records.push_back({oz, type, true});
    }
    // A key too long for its field would be stored cut and then match no row.
    for (const auto& r : records) {
        // The size counts bytes: 20 still fit, 21 are refused.
        for (const std::string* key : {&r.oz, &r.type}) {
            if (key->size() <= kLegendKeyWidth) continue;
            app::MBOX(app::handleOf(window()),
                      app::_T("Schlüssel zu lang für die Legenden-Konfiguration (max. 20 Zeichen):", "MBOX") + "\n" +
                          *key,
                      app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
            // Nothing was written, but the user has been told; false would make PBSAVECONFIG show
            // a second box.
            return true;
        }
    }
    // Built aside and put in place whole: a full disk or an I/O error leaves
    // the configuration before, never a bare header or some of its records.
    const std::string target = fs::resolvePath(fs::normalizeSeparators(file)).string();
    const std::string aside = legendConfigAside(target);
    bool written = false;
    {
        // The inner block ends the table's life before the file is read back, so the bytes are
        // those of a committed and closed table.
        dbf::Table table;
        written = table.create(aside, legendConfigStructure());
        for (const auto& r : records) {
            // The first failed step ends the loop, and written stays false through commit and
            // read.
            if (!written) break;
            written = table.appendBlank() && table.putString("OZ", r.oz) && table.putString("ATYPE", r.type) &&
                      table.putLogical("DEL", r.del);
        }
        written = written && table.commit();
        table.close();
    }
    const std::optional<std::string> bytes = written ? fs::readFile(aside) : std::nullopt;
    std::error_code ignored;
    // The aside file goes on success and failure alike. The error_code overload does not throw
    // when the file was never created.
    std::filesystem::remove(aside, ignored);
    if (!bytes) {
        // The box names the configuration, not the table built aside.
        if (const auto failure = fs::takeWriteFailure()) fs::noteWriteFailure(target, failure->error);
        return false;
    }
    return fs::writeFileAtomic(target, *bytes);
}

void OXLEGDIALOG::PBSAVECONFIG() {
    app::OXMFCCUSTOMIZEDOPENDIALOG dlg(app::handleOf(window()), app::_T("Konfiguration1.LE4"));
    dlg.DLGTYPE(0);
    dlg.CAPTION(app::_T("Legenden-Konfiguration speichern"));
    dlg.FILTER("*.LE4|*.LE4||");
    dlg.DEFAULTEXTENSION("LE4");
    dlg.INITIALDIRECTORY(app::currentProjectDirectory());
    dlg.SETSTYLE(app::kOfnExplorer | app::kOfnHideReadOnly | app::kOfnOverwritePrompt);
    if (!dlg.SHOW() || dlg.FILENAME().empty()) return;
    // A cancelled dialog has returned above without a message; this one is for a real write
    // failure.
    if (!writeConfig(dlg.FILENAME())) app::NOTSAVED(app::handleOf(window()), dlg.FILENAME());
}

void OXLEGDIALOG::PBLOADCONFIG() {
    if (!objects_ || !library_) return;
    app::OXMFCCUSTOMIZEDOPENDIALOG dlg(app::handleOf(window()), app::_T("Konfiguration1.LE4"));
    dlg.DLGTYPE(1);
    dlg.CAPTION(app::_T("Legenden-Konfiguration laden"));
    dlg.FILTER("*.LE4|*.LE4||");
    dlg.DEFAULTEXTENSION("LE4");
    dlg.INITIALDIRECTORY(app::currentProjectDirectory());
    dlg.SETSTYLE(app::kOfnExplorer | app::kOfnHideReadOnly);
    if (!dlg.SHOW() || dlg.FILENAME().empty()) return;
    app::OXDBSERVERPTR table;
    // If the table does not open, the list is left as it was. The records are also read completely
    // before the list is changed.
    if (!app::OOPEN_DBF(dlg.FILENAME(), "", true, table)) return;
    std::vector<LegendConfigRecord> records;
    std::set<std::pair<std::string, std::string>> removedKeys;
    for (table->goTop(); !table->eof(); table->skip(1)) {
        LegendConfigRecord r{table->getString("OZ", true), table->getString("ATYPE", true), table->getLogical("DEL")};
        // A set, as one key may be recorded as removed several times.
        if (r.del) removedKeys.emplace(r.oz, r.type);
        records.push_back(std::move(r));
    }
    table->close();

    auto& lv = get<app::OXLV>(kLegendList);
    // Starts from all symbols, not from the rows shown, so that earlier moves, deletions and
    // filtering do not mix with the loaded configuration.
    refillAll();
    std::vector<gui::ListViewItem> rows;
    const bool lumsOnly = get<gui::Button>("CBLUMSONLY").isChecked();
    for (int row = 1; row <= lv.itemCount(); ++row) {
        auto item = lv.item(row);
        if (!item) continue;
        auto rec = legendRecordOfRow(*item);
        if (!rec) continue;
        // A DEL record removes every row of its key, even if another record lists the same key
        // without DEL.
        if (removedKeys.count(legendKey(*rec))) continue;
        // The checkbox is not part of the configuration; its present state is applied on top.
        if (lumsOnly && !(rec->_XUCARGO && lums_.CHECKSYM(*rec->_XUCARGO))) continue;
        item->selected = item->focused = false;
        rows.push_back(std::move(*item));
    }
    // Each record moves the first row of its key, from the top, to the next
    // place; a key no row has leaves no gap.
    std::size_t place = 0;
    // With rows A, B, C, D and records C, X, A, C goes to place 0 and gives C, A, B, D; X matches
    // nothing and place stays 1; A is put at 1. Symbols the configuration does not know, here B
    // and D, follow in their own order.
    for (const auto& r : records) {
        if (r.del) continue;
        const std::pair<std::string, std::string> key{r.oz, r.type};
        auto found = std::find_if(rows.begin(), rows.end(), [&](const gui::ListViewItem& item) {
            auto rec = legendRecordOfRow(item);
            return rec && legendKey(*rec) == key;
        });
        if (found == rows.end()) continue;
        gui::ListViewItem moved = std::move(*found);
        rows.erase(found);
        // The erase has shortened rows by one, so place can lie past its end: with a single row
        // whose key is recorded twice, place is 1 while rows is empty. The minimum keeps the
        // iterator valid.
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(std::min(place, rows.size())), std::move(moved));
        ++place;
    }
    lv.deleteAll();
    for (const auto& item : rows) lv.addItem(item);
    if (lv.itemCount() > 0) lv.CURRENTITEMNO(1);
    MODECONTROLS();
}

bool OXLEGDIALOG::CHECKINPUT() {
    const std::pair<const char*, const char*> fields[] = {
        {"SLEROW", "Ungültiger Wert Zeilenabstand [0.001 - 9999]."},
        {"SLECOL", "Ungültiger Wert Spaltenabstand [0.001 - 9999]."},
    };
    // Stops at the first bad field and puts the focus there, so one message shows at a time.
    for (const auto& [name, message] : fields) {
        auto& edit = get<gui::Edit>(name);
        if (app::CHECK_REAL_INPUT(common::trimSpaces(edit.text()), 0.001, 9999, false, false)) continue;
        ERRMSG(message);
        edit.setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

// The order matters: check the input, store the settings, collect the results, write the objects,
// and only then end the dialog. The settings therefore stay stored even if the exchange file
// fails.
void OXLEGDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    const std::string rowText = common::trimSpaces(get<gui::Edit>("SLEROW").text());
    const std::string colText = common::trimSpaces(get<gui::Edit>("SLECOL").text());
    const bool keepStructure = get<gui::Button>("CBNOEXPLODE").isChecked();
    auto& store = symbolSettings();
    store.SETDEFAULT("OXLEG_COL", Value(colText));
    store.SETDEFAULT("OXLEG_ROW", Value(rowText));
    store.SETDEFAULT("OXLEG_NOEXPLODE", Value(keepStructure ? 1 : 0));
    store.SETDEFAULT("OXLEG_LUMSONLY", Value(get<gui::Button>("CBLUMSONLY").isChecked() ? 1 : 0));

    // Three leading strings, then five for each row with a record, so two rows give 13. Missing
    // values are sent as empty text or "-1" and not left out, which would shift everything after
    // them.
    std::vector<std::string> results = {rowText, colText, keepStructure ? "1" : "0"};
    objects::OXIDATAIPC handed;
    auto& lv = get<app::OXLV>(kLegendList);
    OXSL* library = documentLibrary();
    for (int row = 1; row <= lv.itemCount(); ++row) {
        const gui::ListViewItem* item = lv.itemRef(row);
        auto rec = item ? legendRecordOfRow(*item) : nullptr;
        if (!rec) continue;
        const std::string shortcut = lv.text(row, "SYM_TYPESHORTCUT");
        const std::string type = lv.text(row, "SYM_TYPE");
        std::string text = app::_L(lv.text(row, "SYM_DESCR"));
        // The translated placeholder for "no type" is not a type. Without a shortcut, "Leuchte"
        // with type "T5" becomes "Leuchte,T5", while with the placeholder it stays "Leuchte".
        if (!shortcut.empty() || (!type.empty() && type != noTypeText())) text += "," + type;
        // Both the library and its symbol list may be missing; the drawing file is then sent as
        // empty text.
        OXSLSYMPTR symbol = library && library->_XOSYMS ? library->_XOSYMS->GETSYM(rec->_XCOZ) : nullptr;
        const objects::OXIOBJECT* representative = rec->_XUCARGO.get();
        results.push_back(shortcut);
        results.push_back(text);
        results.push_back(symbol ? symbol->CDWGFILE() : std::string());
        results.push_back(representative ? representative->GETPROPVALUE(OXI::KPROPCARGO) : std::string());
        results.push_back(representative && representative->_XUCARGO.isText() ? representative->_XUCARGO.text()
                                                                              : std::string("-1"));
        // A row without an object still has its five strings but adds nothing here, so the object
        // count can be lower than the row count.
        if (rec->_XUCARGO) handed.ADDOBJECT(rec->_XUCARGO);
    }
    // Without the objects the CAD side cannot draw the legend: the dialog stays.
    if (!handed.PUTDATA(true)) {
        app::NOTSAVED(app::handleOf(window()),
                      objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD).string());
        return;
    }
    // Status and results have to be set before ENDDIALOG closes the dialog.
    setStatusToSend(app::kStatusTerminate);
    setResultsToSend(std::move(results));
    ENDDIALOG(0);
}

// ---- cell-list legend

std::vector<LEGCELL> OXLEGDIALOG::GETDATA() const {
    std::vector<LEGCELL> out;
    const auto& lv = get<app::OXLV>(kLegendList);
    for (int row = 1; row <= lv.itemCount(); ++row) {
        const LEGCELL* cell = legendCellOfRow(lv, row);
        if (!cell) continue;
        // The description comes from the list because PBEDIT changes only the list text, not the
        // LEGCELL behind the row. The name and numbers are passed on as stored.
        LEGCELL copy = *cell;
        copy.descr = lv.text(row, "OXLEG_DESCR");
        out.push_back(std::move(copy));
    }
    return out;
}

void OXLEGDIALOG::PBEDIT() {
    auto& lv = get<app::OXLV>(kLegendList);
    SETCURRENT();
    if (current_ < 1) return;
    OXLEGEDITDIALOG dlg(window(), lv.text(current_, "OXLEG_DESCR"));
    dlg.SHOW();
    // Any other return code leaves the row's description untouched.
    if (dlg._XSIRC != 0) return;
    lv.setText(current_, "OXLEG_DESCR", dlg._XCKURZTEXT);
    SETCURRENT();
}

void OXLEGDIALOG::PBCOPY() {
    auto& lv = get<app::OXLV>(kLegendList);
    SETCURRENT();
    if (current_ < 1) return;
    auto row = lv.item(current_);
    if (!row) return;
    row->selected = row->focused = false;
    // The copy goes directly below its original with the marks cleared. It carries the same row
    // value, so GETDATA returns both.
    lv.insertItem(*row, current_ + 1);
}

// Writes eight lines per cell and joins the cells through base, the running vertical offset. With
// no cells the job is empty, but the file is still written.
bool OXLEGDIALOG::CREATELEG() {
    // Spacings are whole numbers, cut toward zero.
    const double rowSpacing = std::trunc(app::OXVAL(get<gui::Edit>("SLEROW").text()));
    const double colSpacing = std::trunc(app::OXVAL(get<gui::Edit>("SLECOL").text()));
    const std::vector<LEGCELL> cells = GETDATA();
    std::string job;
    const auto line = [&job](const std::string& text) { job += text + "\r\n"; };
    // The first cell lies at 0 and later ones below it, so base normally falls into negative
    // numbers.
    double base = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto& n = cells[i].numbers;
        line(cells[i].name);
        line(legendJobNumber(0 + n[0] - n[4]));
        line(legendJobNumber(base + n[1] - n[5]));
        line(legendJobNumber(n[2]));
        line(legendJobNumber(n[3]));
        line(cells[i].descr);
        line(legendJobNumber(colSpacing * _XFFACTOR));
        line(legendJobNumber(base));
        // The last cell has no successor; the test keeps cells[i + 1] inside the vector.
        if (i + 1 < cells.size()) {
            const auto& next = cells[i + 1].numbers;
            // The step uses the next cell's numbers, not the current one's: with row spacing 4,
            // factor 1, next[7] = 12 and next[5] = 2, base goes from 0 to -14.
            base = base - rowSpacing * _XFFACTOR - (next[7] - next[5]);
        }
    }
    const std::string file = fs::join(app::currentProjectDirectory(), "OXLEG.CAD").string();
    if (!fs::writeFileAtomic(file, job)) return app::NOTSAVED(app::handleOf(window()), file);
    // The spacings are stored without _XFFACTOR, which is applied only to the job's numbers. A
    // failed job file returns before this, so the old defaults remain.
    return OXLEGSETDEFAULTS(rowSpacing, colSpacing);
}

bool OXLEGSETDEFAULTS(double rowSpacing, double columnSpacing) {
    // The application object supplies the path of the ini file; without it nothing is stored.
    const app::OYSETUP* setup = app::appObject();
    if (!setup) return false;
    return profile::writeStrings(setup->CINIFILE(), {{"OXLEG", "DISTROW", legendJobNumber(rowSpacing)},
                                                     {"OXLEG", "DISTCOL", legendJobNumber(columnSpacing)}});
}

// ---- start-up

void installLegendDialog() {
    // The factory passes no owner window, marks the dialog as called by CAD and ignores its
    // argument. Each call builds a new dialog that belongs to the caller.
    cadlink::registerDialogClass("OXLEGDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXLEGDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::symbols
