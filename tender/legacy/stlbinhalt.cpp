#include "tender/legacy/stlbinhalt.h"

#include <QDialog>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>

#include "app/ui/controlhelpers.h"
#include "app/ui/mbox.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "common/value.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::tender::legacy {

const char* const kStlbInhaltKey = "LB + str(LEVEL1,5) + str(LEVEL2,5) + str(LEVEL3,5) + str(LEVEL4,5) + str(LEVEL5,5)";

namespace {

namespace stdfs = std::filesystem;

std::string inhaltMasterFile(const std::string& name) {
    app::OYSETUP* s = app::appObject();
    return (stdfs::path(s ? s->CSOFT2() : std::string()) / name).string();
}

std::string inhaltRightAligned(long value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%5ld", value);
    return buf;
}

// The text before the first tab.
std::string inhaltPointOf(const std::string& display) { return display.substr(0, display.find('\t')); }

// The error line of both dialogs: red, hidden while empty.
void inhaltErrorLine(app::_OXBASEDIALOG& dlg) {
    if (auto* line = dynamic_cast<gui::FixedText*>(dlg.control("ERRMSG"))) line->setErrorLineStyle();
    dlg.setErrorLine(dlg.control("ERRMSG"));
    dlg.CLEARERRMSG();
}

}  // namespace

bool CHECKMULTISELECTEDORDER(const std::vector<int>& items) {
    for (std::size_t i = 1; i < items.size(); ++i)
        if (items[i] != items[i - 1] + 1) return false;
    return true;
}

std::string stlbInhaltKey(const std::string& book, const std::vector<long>& levels) {
    std::string key = common::trimSpaces(book);
    key.resize(std::max<std::size_t>(key.size(), 5), ' ');
    for (std::size_t i = 0; i < 5; ++i) key += inhaltRightAligned(i < levels.size() ? levels[i] : 0);
    return key;
}

std::vector<long> stlbInhaltLevels(const std::string& display) {
    std::vector<long> levels(5, 0);
    std::string rest = inhaltPointOf(display);
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t dot = rest.find('.');
        levels[i] = static_cast<long>(app::OXVAL(rest.substr(0, dot)));
        if (dot == std::string::npos) break;
        rest = rest.substr(dot + 1);
    }
    return levels;
}

// ---- the list of a book's entries

STLBINHALTDIALOG::STLBINHALTDIALOG(QWidget* owner) : STLBINHALTWIN(owner) {
    setClassName("STLBINHALTDIALOG");
    inhaltErrorLine(*this);
    get<gui::ListBox>("THELISTBOX1").setTabStops({40});
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    on("PUSHBUTTON3", gui::Event::Clicked, [this] { PUSHBUTTON3(); });
    on("PUSHBUTTON4", gui::Event::Clicked, [this] { PUSHBUTTON4(); });
    on("THECOMBOBOX1", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("THECOMBOBOX1"); });
    on("THELISTBOX1", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("THELISTBOX1"); });
    // Exclusive: the dialog rebuilds the index, appends, deletes and packs.
    if (!app::OOPEN_DBF(inhaltMasterFile("STLB_INH.DBF"), "", false, _XOINHALT)) {
        DISABLECONTROLS();
        return;
    }
    if (!_XOINHALT->createIndex(inhaltMasterFile("STLB_INH.NTX"), kStlbInhaltKey)) {
        // A full disk or a bad sector: said, not left as a dialog that cannot be used.
        app::FILENOTCREATED(app::handleOf(window()), inhaltMasterFile("STLB_INH.NTX"));
        CLEANUP();
        DISABLECONTROLS();
        return;
    }
    if (INITLBLISTBOX()) (void)INITLB();
}

STLBINHALTDIALOG::~STLBINHALTDIALOG() { CLEANUP(); }

std::string STLBINHALTDIALOG::bookNumber() const {
    return common::trimSpaces(get<gui::ComboBox>("THECOMBOBOX1").currentText());
}

bool STLBINHALTDIALOG::INITLBLISTBOX() {
    const common::StringArray books = SCANLBS();
    if (books.empty()) {
        (void)app::MBOX(app::WindowHandle{}, "Keine Standardleistungsbücher gefunden.", "Info",
                        gui::MB_OK | gui::MB_ICONINFORMATION);
        DISABLECONTROLS();
        return false;
    }
    auto& combo = get<gui::ComboBox>("THECOMBOBOX1");
    combo.clear();
    for (const std::string& b : books) combo.addItem(b);
    combo.setCurrentItemNo(1);
    return true;
}

bool STLBINHALTDIALOG::INITLB() {
    const std::string n = bookNumber();
    if (n.empty() || !_XOINHALT) {
        DISABLECONTROLS();
        return false;
    }
    const std::string table = inhaltMasterFile("LB" + n + ".DBF");
    const std::string index = inhaltMasterFile("T1" + n + ".NTX");
    if (!stdfs::exists(index)) {
        app::OXDBSERVERPTR own;
        if (!app::OOPEN_DBF(table, "", false, own)) {
            DISABLECONTROLS();
            return false;
        }
        const bool built = own->createIndex(index, "T1");
        (void)app::CLOSEDB(own.get());
        if (!built) {
            app::FILENOTCREATED(app::handleOf(window()), index);
            DISABLECONTROLS();
            return false;
        }
    }
    app::OXDBSERVERPTR book;
    if (!app::OOPEN_DBF(table, index, true, book)) {
        DISABLECONTROLS();
        return false;
    }
    ERRMSG("Lese Inhaltsverzeichnis ...");
    RecNos recnos;
    (void)GETLBT1(*book, _XAT1, recnos, _XAT1TEXT);
    (void)app::CLOSEDB(book.get());
    if (!CHECKLBININHALT(*_XOINHALT, n)) {
        ERRMSG("Inhaltsverzeichnis kann nicht geschrieben werden.");
        return false;
    }
    (void)READLBINHALT(_XOINHALT.get(), n, _XAT1, recnos, _XAT1TEXT, _XAINHALT, _XAINHALTLINES);
    auto& list = get<gui::ListBox>("THELISTBOX1");
    list.clear();
    for (const std::string& line : _XAINHALTLINES) list.addItem(line);
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
    CLEARERRMSG();
    MODECONTROLS();
    return true;
}

void STLBINHALTDIALOG::DISABLECONTROLS() {
    for (const char* name : {"THECOMBOBOX1", "THELISTBOX1", "PUSHBUTTON2", "PUSHBUTTON3", "PUSHBUTTON4"})
        control(name)->setEnabled(false);
}

void STLBINHALTDIALOG::MODECONTROLS() {
    // The first item is the book's root entry, which stays.
    control("PUSHBUTTON4")->setEnabled(get<gui::ListBox>("THELISTBOX1").currentItemNo() > 1);
}

void STLBINHALTDIALOG::LISTBOXSELECT(const std::string& name) {
    if (name == "THECOMBOBOX1")
        (void)INITLB();
    else if (name == "THELISTBOX1")
        MODECONTROLS();
}

void STLBINHALTDIALOG::PUSHBUTTON1() { (void)ENDDIALOG(0); }

void STLBINHALTDIALOG::PUSHBUTTON2() { editEntry(true); }

void STLBINHALTDIALOG::PUSHBUTTON3() {
    if (get<gui::ListBox>("THELISTBOX1").currentItemNo() < 1) return;
    editEntry(false);
}

void STLBINHALTDIALOG::editEntry(bool isNew) {
    const int no = get<gui::ListBox>("THELISTBOX1").currentItemNo();
    const auto at = static_cast<std::size_t>(std::max(no, 1) - 1);
    if (!isNew && at >= _XAINHALT.size()) return;
    const common::StringArray entryCodes = isNew ? common::StringArray{} : _XAINHALT[at].codes;
    const std::string display = isNew ? std::string("\t") : _XAINHALTLINES[at];
    STLBINHALTEDITDIALOG dlg(window(), _XAT1, _XAT1TEXT, entryCodes, _XAINHALTLINES, bookNumber(), display, isNew);
    dlg.SHOW();
    if (dlg._XSIRC == 0) SAVEREC(dlg, isNew);
}

void STLBINHALTDIALOG::SAVEREC(const STLBINHALTEDITDIALOG& dlg, bool isNew) {
    if (!_XOINHALT) return;
    const std::string n = bookNumber();
    app::OXDBSERVER& t = *_XOINHALT;
    if (isNew) {
        if (!t.appendBlank()) {
            ERRMSG("Inhaltsverzeichnis kann nicht geschrieben werden.");
            return;
        }
    } else if (!t.seek(stlbInhaltKey(n, {dlg.ISTUFEALT, dlg.ISTUFEALT + 5}))) {
        // The entry is gone since the list was read: nothing to change.
        return;
    }
    // The heading first: a table whose DESCR is narrower than the heading
    // refuses it before anything of the record is written.
    std::vector<std::pair<std::string, Value>> values = {{"DESCR", Value(dlg.CTEXT)}, {"LB", Value(n)}};
    for (int i = 0; i < 5; ++i)
        values.emplace_back("LEVEL" + std::to_string(i + 1), Value(static_cast<double>(dlg.ISTUFENEU[i])));
    values.emplace_back("T1VON", Value(dlg.CVON));
    values.emplace_back("T1BIS", Value(dlg.CBIS));
    const bool written = t.PUTFITTING(values) && t.commit();
    if (!written) {
        if (isNew) {
            // The blank record appended for the entry goes again.
            if (!t.deleteRecord() || !t.pack()) { /* the message below covers it */
            }
        }
        (void)INITLB();
        ERRMSG("Gliederungspunkt konnte nicht gespeichert werden.");
        return;
    }
    (void)INITLB();
    // The list shows the heading without its trailing blanks.
    auto& list = get<gui::ListBox>("THELISTBOX1");
    const std::string wanted = common::rtrimSpaces(dlg.CPUNKT);
    for (int i = 1; i <= list.itemCount(); ++i) {
        if (common::rtrimSpaces(list.itemText(i)) == wanted) {
            list.setCurrentItemNo(i);
            MODECONTROLS();
            break;
        }
    }
}

void STLBINHALTDIALOG::PUSHBUTTON4() {
    if (!_XOINHALT) return;
    auto& list = get<gui::ListBox>("THELISTBOX1");
    const int p = list.currentItemNo();
    if (p < 1) return;
    app::OXDBSERVER& t = *_XOINHALT;
    if (!t.seek(stlbInhaltKey(bookNumber(), stlbInhaltLevels(list.itemText(p))))) return;
    if (!t.deleteRecord() || !t.pack()) {
        ERRMSG("Gliederungspunkt konnte nicht gelöscht werden.");
        return;
    }
    (void)INITLB();
    if (p - 1 > 0 && p - 1 <= list.itemCount()) {
        list.setCurrentItemNo(p - 1);
        MODECONTROLS();
    }
}

void STLBINHALTDIALOG::CLEANUP() {
    if (_XOINHALT) {
        (void)app::CLOSEDB(_XOINHALT.get());
        _XOINHALT.reset();
    }
}

bool STLBINHALTDIALOG::QUERYCLOSE(bool /*checkOnly*/) {
    CLEANUP();
    return true;
}

// ---- one entry

STLBINHALTEDITDIALOG::STLBINHALTEDITDIALOG(QWidget* owner, const common::StringArray& codes,
                                           const common::StringArray& texts, const common::StringArray& entryCodes,
                                           const common::StringArray& displays, const std::string& book,
                                           const std::string& display, bool isNew)
    : STLBINHALTEDITWIN(owner), displays_(displays) {
    setClassName("STLBINHALTEDITDIALOG");
    inhaltErrorLine(*this);
    auto& list = get<gui::ListBox>("LB1");
    list.setTabStops({30});
    int first = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int no = list.addItem(codes[i] + "\t" +
                                    (i < texts.size() ? common::rtrimSpaces(texts[i]) : std::string()));
        if (std::find(entryCodes.begin(), entryCodes.end(), codes[i]) != entryCodes.end()) {
            list.selectItem(no);
            if (first == 0) first = no;
        }
    }
    // The caret item is scrolled into view by the list itself.
    if (first > 0) list.setCaret(first);
    control("LB")->setCaption(book);
    SHOWPUNKT(display);
    const long sum = std::accumulate(std::begin(ISTUFEALT), std::end(ISTUFEALT), 0L);
    if (sum != 0 || isNew) {
        control("SLE1")->setFocus();
    } else {
        // The book's root entry: only its heading can change.
        for (const char* name : {"SLE1", "SLE2", "SLE3", "SLE4", "SLE5", "LB1"}) control(name)->setEnabled(false);
        control("SLE6")->setFocus();
    }
    for (int i = 1; i <= 6; ++i) on("SLE" + std::to_string(i), gui::Event::FocusOut, [this, i] { EDITFOCUSCHANGE(i); });
    on("LB1", gui::Event::SelectionChanged, [this] { MODECONTROLS(); });
    on("PB1", gui::Event::Clicked, [this] { PB1(); });
    on("PB2", gui::Event::Clicked, [this] { PB2(); });
    isNew_ = isNew;
    MODECONTROLS();
    CLEARERRMSG();
}

std::string STLBINHALTEDITDIALOG::levelText(int i) const {
    return common::trimSpaces(control("SLE" + std::to_string(i))->caption());
}

void STLBINHALTEDITDIALOG::SHOWPUNKT(const std::string& display) {
    const std::size_t tab = display.find('\t');
    const std::string point = display.substr(0, tab);
    control("SLE6")->setCaption(tab == std::string::npos ? std::string()
                                                         : common::rtrimSpaces(display.substr(tab + 1)));
    openingPoint_ = common::trimSpaces(point);
    int filled = 0;
    if (!point.empty()) {
        std::string rest = point;
        while (filled < 5) {
            const std::size_t dot = rest.find('.');
            ++filled;
            if (dot == std::string::npos) {
                control("SLE" + std::to_string(filled))->setCaption(common::trimSpaces(rest));
                break;
            }
            control("SLE" + std::to_string(filled))->setCaption(rest.substr(0, dot));
            rest = rest.substr(dot + 1);
        }
    }
    for (int i = filled + 1; i <= 5; ++i) control("SLE" + std::to_string(i))->setCaption("0");
    for (int i = 0; i < 5; ++i) ISTUFEALT[i] = static_cast<long>(app::OXVAL(levelText(i + 1)));
}

bool STLBINHALTEDITDIALOG::CHECKINPUT(int field) {
    for (int i = 1; i <= 5; ++i) {
        if (field != i && field != 0) continue;
        gui::Control* sle = control("SLE" + std::to_string(i));
        const std::string text = sle->caption();
        // The range check of CHECK_INTEGER_INPUT takes the amount: a level
        // below 0 is refused here.
        if (!app::CHECK_INTEGER_INPUT(text, 0, 99999, true) || app::OXVAL(text) < 0) {
            ERRMSG("Ungültiger Wert für Gliederungspunkt (" + std::to_string(i) + ".Stufe).");
            if (field == 0) sle->setFocus();
            return false;
        }
        if (field == i) {
            sle->setCaption(std::to_string(static_cast<long>(app::OXVAL(text))));
            CLEARERRMSG();
            return true;
        }
    }
    if (field == 6 || field == 0) {
        gui::Control* sle = control("SLE6");
        if (common::trimSpaces(sle->caption()).empty()) {
            ERRMSG("Ungültiger Wert für Überschrift.");
            if (field == 0) sle->setFocus();
            return false;
        }
        if (field == 6) {
            sle->setCaption(common::rtrimSpaces(sle->caption()));
            CLEARERRMSG();
        }
    }
    return true;
}

void STLBINHALTEDITDIALOG::EDITFOCUSCHANGE(int field) {
    if (field >= 1 && field <= 6) (void)CHECKINPUT(field);
}

void STLBINHALTEDITDIALOG::MODECONTROLS() {
    const std::vector<int> selected = app::GETMULTISELECTED(get<gui::ListBox>("LB1"));
    control("PB1")->setEnabled(!selected.empty() && CHECKMULTISELECTEDORDER(selected));
}

void STLBINHALTEDITDIALOG::PB1() {
    if (!CHECKINPUT(0)) return;
    common::StringArray levels;
    for (int i = 1; i <= 5; ++i) levels.push_back(levelText(i));
    const std::string point = BUILDLBINHALTNRARRAY(levels);
    // A new entry is always checked: with all levels 0 it would be a second
    // root entry of the book.
    if (isNew_ || point != openingPoint_) {
        for (const std::string& d : displays_) {
            if (common::trimSpaces(inhaltPointOf(d)) == point) {
                ERRMSG("Dieser Gliederungspunkt existiert bereits.");
                return;
            }
        }
    }
    const std::vector<int> selected = app::GETMULTISELECTED(get<gui::ListBox>("LB1"));
    if (selected.empty()) return;
    for (int i = 0; i < 5; ++i) ISTUFENEU[i] = static_cast<long>(app::OXVAL(levels[static_cast<std::size_t>(i)]));
    CTEXT = control("SLE6")->caption();
    const auto& list = get<gui::ListBox>("LB1");
    CVON = common::trimSpaces(inhaltPointOf(list.itemText(selected.front())));
    CBIS = common::trimSpaces(inhaltPointOf(list.itemText(selected.back())));
    std::string heading = CTEXT;
    heading.resize(std::max<std::size_t>(heading.size(), 55), ' ');
    CPUNKT = point + "\t" + heading;
    (void)ENDDIALOG(0);
}

void STLBINHALTEDITDIALOG::PB2() { (void)ENDDIALOG(2); }

}  // namespace tamo::tender::legacy
