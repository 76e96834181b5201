/*
 * Keeps an import's configuration as two lists, free and configured fields, and moves fields
 * between them by their code. The lists hold shared pointers, so a field's column text is the same
 * in each list that contains it, the saved ones included. STARTEDIT and CANCELEDIT bracket a
 * change, and LOADFROMIMPFILE uses the same pair to undo a rejected template. The configured list
 * determines the columns of the data view; there each item carries its own status and messages,
 * which DISPLAYSTATUS writes and logText collects. INIT has to run first, as it fills the lists
 * through the virtual SETUPFIELDS.
 */
#include "tender/excelimport/imp.h"

#include <QFontMetrics>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/text/translator.h"
#include "app/ui/errorhandler.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/resources.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"

namespace tamo::tender {

namespace {

// The label of a message line: exactly 20 characters.
std::string impLabel20(const std::string& label) {
    // Cut and padding count characters, not bytes, so an umlaut takes one place and the colons
    // after the labels line up. A label of 6 characters gets 14 spaces.
    std::string out = cp::utf8Left(label, 20);
    for (std::size_t n = cp::utf8Length(out); n < 20; ++n) out += ' ';
    return out;
}

std::string impPadLeft(const std::string& text, std::size_t width) {
    const std::size_t n = cp::utf8Length(text);
    // Text that is already wide enough comes back uncut; "12" at width 5 gets three spaces in
    // front.
    return n >= width ? text : std::string(width - n, ' ') + text;
}

}  // namespace

IMPFIELD::IMPFIELD(std::int16_t code, std::string header, std::string lvName, std::int16_t lvSize,
                   std::int16_t lvMargin, bool readOnly)
    : _XCHEADER(std::move(header)),
      _XSICODE(code),
      _XSLVNAME(std::move(lvName)),
      _XSILVSIZE(lvSize),
      _XSILVMARGIN(lvMargin),
      _XLREADONLY(readOnly) {}

// ---- IMPREC ---------------------------------------------------------------------------------------

void IMPREC::ADDFIELD(const IMPFIELDPTR& field) {
    // Null is dropped here so that the loops over the list can dereference each member unchecked.
    // A code already present is not refused.
    if (field) _XAFIELDS.push_back(field);
}

void IMPREC::DELFIELD(const IMPFIELD& field) {
    // The member is found by code, not by pointer, so another object with the same code removes it
    // too. Positions are 1-based: position 2 erases begin() + 1.
    const int i = GETFIELDINDEX(field);
    if (i > 0) _XAFIELDS.erase(_XAFIELDS.begin() + (i - 1));
}

int IMPREC::GETFIELDINDEX(const IMPFIELD& field) const { return GETFIELDINDEXBYCODE(field._XSICODE); }

IMPFIELDPTR IMPREC::GETFIELD(const IMPFIELD& field) const { return GETFIELDBYCODE(field._XSICODE); }

IMPFIELDPTR IMPREC::GETFIELDBYINDEX(int n) const {
    // Position 0, the "not found" of the index lookups, falls out of the range and gives null;
    // GETFIELDBYCODE relies on that.
    return n >= 1 && n <= IHOWMANYFIELDS() ? _XAFIELDS[static_cast<std::size_t>(n - 1)] : nullptr;
}

IMPFIELDPTR IMPREC::GETFIELDBYCOL(const std::string& column) const {
    for (const auto& f : _XAFIELDS)
        if (f->_XCCOL == column) return f;
    return nullptr;
}

IMPFIELDPTR IMPREC::GETFIELDBYCODE(int code) const { return GETFIELDBYINDEX(GETFIELDINDEXBYCODE(code)); }

int IMPREC::GETFIELDINDEXBYCODE(int code) const {
    for (std::size_t i = 0; i < _XAFIELDS.size(); ++i)
        if (_XAFIELDS[i]->_XSICODE == code) return static_cast<int>(i + 1);
    return 0;
}

void IMPREC::SORTFIELDS() {
    // A stable sort keeps fields with equal codes in the order they were added.
    std::stable_sort(_XAFIELDS.begin(), _XAFIELDS.end(),
                     [](const IMPFIELDPTR& a, const IMPFIELDPTR& b) { return a->_XSICODE < b->_XSICODE; });
}

bool IMPREC::FIELDS2LB(gui::ListBox& lb) const {
    lb.clear();
    for (const auto& f : _XAFIELDS) lb.addItem(f->_XCHEADER, std::to_string(f->_XSICODE));
    lb.setCurrentItemNo(_XAFIELDS.empty() ? 0 : 1);
    return true;
}

int impColumnPixels(const gui::ListView& lv, int chars) {
    const QWidget* w = lv.widget();
    // Without a widget 7 pixels per character are assumed: 5 characters then give 5 * 7 + 8 = 43.
    const int charWidth = w ? QFontMetrics(w->font()).averageCharWidth() : 7;
    // A little room for the cell margins.
    return chars * charWidth + 8;
}

void IMPREC::SETUPDATALV(gui::ListView& lv) const {
    // The records go before the image lists they are drawn with are replaced.
    lv.deleteAll();
    // The order of the adds must match KIMPORTNONE, KIMPORTOK and KIMPORTERROR, because items
    // refer to these images by number, starting at 1.
    auto images = std::make_shared<gui::ImageList>(16, 16);
    images->add(common::KXEMPTY().pixmap());
    images->add(common::KXDO().pixmap());
    images->add(common::KXCANCEL().pixmap());
    // Likewise in the order of KSTATUSOK, KSTATUSWARNING and KSTATUSERROR.
    auto states = std::make_shared<gui::ImageList>(16, 16);
    states->add(common::LEDOK().pixmap());
    states->add(common::LEDWARNING().pixmap());
    states->add(common::LEDERROR().pixmap());
    // The view takes the new lists before the kept ones are let go: setting
    // one list reads the other's width, and a second set-up would otherwise
    // read the state list it just freed.
    lv.setSmallImageList(images.get());
    lv.setStateImageList(states.get());
    // The view is given raw pointers; the keeper holds the owning references that would otherwise
    // end with this function.
    auto& keeper = gui::keptImageLists(lv);
    keeper.images = images;
    keeper.states = states;
    while (lv.columnCount() > 0) lv.removeColumn(lv.column(1).name);
    // The status column also carries the import result and the record status images.
    app::addListColumn(lv, {IMP::kStatusColumn, "Status", impColumnPixels(lv, 12) + 2 * 16, 0});
    app::addListColumn(lv, {IMP::kRowColumn, "Zeile", impColumnPixels(lv, 5), 1});
    // The heading names the source column as well: header "Menge" with column "C" shows as "Menge
    // <C>". A changed column therefore needs a new set-up.
    for (const auto& f : _XAFIELDS)
        app::addListColumn(
            lv,
            {f->_XSLVNAME, f->_XCHEADER + " <" + f->_XCCOL + ">", impColumnPixels(lv, f->_XSILVSIZE), f->_XSILVMARGIN},
            true);
}

// ---- IMP ------------------------------------------------------------------------------------------

std::string IMP::KSTATUSOKSTRING() { return app::_T("OK"); }
std::string IMP::KSTATUSWARNINGSTRING() { return app::_T("Warnung"); }
std::string IMP::KSTATUSERRORSTRING() { return app::_T("Fehler"); }

IMPMESSAGES impMessages(const gui::ListViewItem& item) {
    const std::any* v = item.columnValue(IMP::kStatusColumn);
    if (!v) return {};
    // The pointer form of any_cast gives null for a value of another type, so such an item counts
    // as having no messages. The result is a copy; changes must be written back to the item.
    const auto* list = std::any_cast<IMPMESSAGES>(v);
    return list ? *list : IMPMESSAGES();
}

void IMP::INIT() {
    // Emptied before SETUPFIELDS, because an import may already configure its compulsory fields
    // there.
    _XOIMPFIELDS = IMPREC();
    SETUPFIELDS();
}

void IMP::SETUPFIELDS() { _XOFREEFIELDS = IMPREC(); }

void IMP::SETUPCONFLV(gui::ListView& lv) const {
    app::addListColumn(lv, {kConfFieldColumn, "Datenfeld", impColumnPixels(lv, 17), 0});
    app::addListColumn(lv, {kConfColColumn, "Spalte", impColumnPixels(lv, 5), 0});
}

void IMP::FIELDS2CONFLV(gui::ListView& lv, int row) const {
    lv.deleteAll();
    for (const auto& f : _XOIMPFIELDS._XAFIELDS) {
        gui::ListViewItem item;
        item.texts[kConfFieldColumn] = f->_XCHEADER;
        // The item holds the shared pointer itself, so whoever takes the value from the row gets
        // the configured field, not a copy.
        item.values[kConfFieldColumn] = f;
        item.texts[kConfColColumn] = f->_XCCOL;
        lv.addItem(item);
    }
    const int count = lv.itemCount();
    // With 4 fields, row 2 stays 2, while 0 and 7 both become 4. An empty list gives 0 and selects
    // nothing.
    if (row <= 0 || row > count) row = count;
    if (row > 0) lv.setCurrentItemNo(row);
}

void IMP::ADDFIELD(const IMPFIELDPTR& field) {
    if (!field) return;
    _XOIMPFIELDS.ADDFIELD(field);
    // Removal goes by code, so a field that is not in the free list is still configured and the
    // removal does nothing.
    _XOFREEFIELDS.DELFIELD(*field);
}

bool IMP::CHECKCOL(const std::string& column) const { return !_XOIMPFIELDS.GETFIELDBYCOL(column); }

void IMP::STARTEDIT() {
    // Copying a list copies only its pointers. A column changed later would show in the saved list
    // too, which is why the column texts are kept separately below. There is one snapshot; the
    // next call replaces it.
    _XOFREEFIELDSSAVED = _XOFREEFIELDS;
    _XOIMPFIELDSSAVED = _XOIMPFIELDS;
    savedColumns_.clear();
    for (const IMPREC* list : {&_XOFREEFIELDS, &_XOIMPFIELDS})
        for (const auto& f : list->_XAFIELDS) savedColumns_.emplace_back(f, f->_XCCOL);
    savedStartRow_ = _XSISTARTROW;
    savedStopRow_ = _XSISTOPROW;
}

void IMP::CANCELEDIT() {
    _XOFREEFIELDS = _XOFREEFIELDSSAVED;
    _XOIMPFIELDS = _XOIMPFIELDSSAVED;
    // Written back into the field objects themselves, so fields moved between the lists since the
    // snapshot get their old column as well.
    for (const auto& [field, column] : savedColumns_) field->_XCCOL = column;
    _XSISTARTROW = savedStartRow_;
    _XSISTOPROW = savedStopRow_;
}

void IMP::DELFIELD(const IMPFIELDPTR& field) {
    if (!field) return;
    _XOIMPFIELDS.DELFIELD(*field);
    _XOFREEFIELDS.ADDFIELD(field);
    // The field was appended at the end; sorting puts it back in its place by code.
    _XOFREEFIELDS.SORTFIELDS();
}

bool IMP::VALIDATEFIELD(const IMPFIELD&, const std::string&, gui::ListViewItem&) { return true; }
bool IMP::GETDATA(gui::ListView&) { return true; }
bool IMP::IMPORTDATA(gui::ListView&, bool) { return true; }

bool IMP::DISPLAYSTATUS(int status, gui::ListViewItem& item, const IMPFIELD* field, const std::string& message) {
    std::string prefix;
    // Both prefixes are eight characters long before translation, which keeps the labels aligned.
    // Other statuses get no prefix.
    if (status == KSTATUSWARNING)
        prefix = app::_T("Warnung:") + " ";
    else if (status == KSTATUSERROR)
        prefix = app::_T("Fehler :") + " ";
    if (!message.empty()) {
        const std::string label = field ? field->_XCHEADER : app::_T("Zeileninhalt");
        // Works on a copy of the item's messages, so the extended list has to be stored again.
        IMPMESSAGES list = impMessages(item);
        list.emplace_back(status, prefix + impLabel20(label) + ": " + message);
        item.values[kStatusColumn] = std::move(list);
    }
    // Relies on the constants rising with severity. A warning (2) on a record already at error (3)
    // still adds its message above, but the status stays 3 and the answer is false.
    if (status <= item.stateImage) return false;
    item.stateImage = status;
    if (status == KSTATUSOK)
        item.texts[kStatusColumn] = KSTATUSOKSTRING();
    else if (status == KSTATUSWARNING)
        item.texts[kStatusColumn] = KSTATUSWARNINGSTRING();
    else if (status == KSTATUSERROR)
        item.texts[kStatusColumn] = KSTATUSERRORSTRING();
    return true;
}

// The name is fixed, so each new log replaces the previous one.
std::string IMP::logFilePath() { return fs::join(fs::exchangeFolder(), "IMPLOG.DAT").string(); }

std::string IMP::logText(const gui::ListView& lv) const {
    std::string text;
    const auto line = [&text](const std::string& l) { text += l + "\r\n"; };
    line(_XCIMPNAME);
    line("");
    line(app::_T("Fehlerprotokoll:"));
    line("----------------");
    line("");
    long errors = 0, warnings = 0;
    for (int no = 1; no <= lv.itemCount(); ++no) {
        const gui::ListViewItem* item = lv.itemRef(no);
        // A row with status OK is still taken when its import failed, for example state 1 with
        // image 3.
        if (!item || (item->stateImage == KSTATUSOK && item->image != KIMPORTERROR)) continue;
        // Messages are counted, not rows: a record with two errors adds 2. Whatever is not
        // KSTATUSERROR counts as a warning.
        for (const auto& [status, message] : impMessages(*item)) {
            (status == KSTATUSERROR ? errors : warnings)++;
            line(app::_T("Zeile:") + " " + impPadLeft(item->text(kRowColumn), 5) + ", " + message);
        }
    }
    line("");
    line(app::_T("Fehler   :") + impPadLeft(std::to_string(errors), 10));
    line(app::_T("Warnungen:") + impPadLeft(std::to_string(warnings), 10));
    // The text is built in UTF-8, as the padding counts characters, and converted only once at the
    // end.
    return cp::fromUtf8(text, cp::CodePage::CP1252);
}

bool IMP::CREATELOGFILE(const gui::ListView& lv) const {
    const std::string path = logFilePath();
    // Clears what an earlier write left behind, so that the reason added to the message belongs to
    // this one.
    fs::clearWriteFailure();
    if (fs::writeFileAtomic(path, logText(lv))) return true;
    app::MBOX(app::OYPARENTWINDOW(),
              app::withFailureReason(app::_T("Fehler beim Anlegen der Datei:", "MBOX") + "\r\n" + path),
              app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONSTOP, true);
    return false;
}

bool IMP::LAUNCHLOGFILE() const {
    (void)app::showTextFile(logFilePath());
    return true;
}

// ---- template files -------------------------------------------------------------------------------

bool IMP::SAVE2IMPFILE(const std::string& file) const {
    std::error_code ec;
    // The values are written key by key, so an old file has to go first: saving 3 fields over a
    // template with 5 would leave the keys of FIELD_4 and FIELD_5 behind.
    if (std::filesystem::exists(file, ec) && !std::filesystem::remove(file, ec)) return false;
    app::OYINIFILE ini(file);
    const app::OYSETUP* setup = app::appObject();
    bool ok = ini.PUTDATA("Settings", "WrittenBy", setup ? setup->CBUILDINFO() : std::string()) &&
              ini.PUTDATA("Settings", "FirstRow", std::to_string(_XSISTARTROW)) &&
              ini.PUTDATA("Settings", "LastRow", std::to_string(_XSISTOPROW)) &&
              ini.PUTDATA("Fields", "HowMany", std::to_string(_XOIMPFIELDS.IHOWMANYFIELDS()));
    // Keys count from 1 in the order of the configured list, and the first failed write ends the
    // loop.
    for (int i = 1; ok && i <= _XOIMPFIELDS.IHOWMANYFIELDS(); ++i) {
        const auto f = _XOIMPFIELDS.GETFIELDBYINDEX(i);
        const std::string key = "FIELD_" + std::to_string(i);
        ok = ini.PUTDATA("Fields", key + "_COL", f->_XCCOL) &&
             ini.PUTDATA("Fields", key + "_ID", std::to_string(f->_XSICODE));
    }
    return ok;
}

bool IMP::LOADFROMIMPFILE(const std::string& file) {
    // Comes before the first change, so each rejection below can restore everything with
    // CANCELEDIT.
    STARTEDIT();
    app::OYINIFILE ini(file);
    const int firstRow = ini.GETINTVALUE("Settings", "FirstRow", 0);
    const int lastRow = ini.GETINTVALUE("Settings", "LastRow", 0);
    // A row the configuration cannot hold is refused, never cut.
    const auto fits = [](int row) { return row >= 0 && row <= INT16_MAX; };
    if (!fits(firstRow) || !fits(lastRow)) {
        CANCELEDIT();
        return false;
    }
    // The range check above has to precede these casts: 40000, for instance, does not fit into 16
    // bits.
    _XSISTARTROW = static_cast<std::int16_t>(firstRow);
    _XSISTOPROW = static_cast<std::int16_t>(lastRow);
    // Every field of the import free again, the compulsory ones configured
    // with their default columns.
    _XOIMPFIELDS = IMPREC();
    SETUPFIELDS();
    const int n = ini.GETINTVALUE("Fields", "HowMany", 0);
    // A template without a field count reads as 0 and is rejected.
    bool accepted = n > 0;
    for (int i = 1; accepted && i <= n; ++i) {
        const std::string key = "FIELD_" + std::to_string(i);
        const std::string column = ini.GETSTRINGVALUE("Fields", key + "_COL");
        const int code = ini.GETINTVALUE("Fields", key + "_ID", 0);
        if (column.empty() || code <= 0) {
            accepted = false;
            break;
        }
        // A field still free is moved to the configured list. One that SETUPFIELDS has already
        // configured only gets its column replaced: default "A" and "D" in the file gives "D". A
        // code that is in neither list rejects the whole template.
        IMPFIELDPTR field = _XOFREEFIELDS.GETFIELDBYCODE(code);
        if (field)
            ADDFIELD(field);
        else
            field = _XOIMPFIELDS.GETFIELDBYCODE(code);
        if (!field) {
            accepted = false;
            break;
        }
        field->_XCCOL = column;
    }
    // Fields may have been moved before the bad entry was met, so the whole configuration goes
    // back, not just that entry.
    if (!accepted) CANCELEDIT();
    return accepted;
}

}  // namespace tamo::tender
