/*
 * Edits one cable and its extra cables through a single set of controls, where entry 1 is the
 * working copy itself and entry k from 2 up is element k - 2 of _XAADDCABLE. The member entry_
 * names the entry whose values the controls hold, while LBSYSTEM holds the entry the user picked.
 * SAVECABLE moves the controls into entry_, SETCURRENTCABLE makes entry_ follow the list, and
 * DISPLAYCABLE loads the controls from it, so a change of entry needs that order. PBOK checks the
 * counts and then copies the working copy's fields into the caller's cable.
 */
#include "cables/dialogs/oxcmcablepropsdialog.h"

#include <algorithm>
#include <cmath>

#include "app/text/translator.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cables/cmtable.h"
#include "cables/oxcmcable.h"
#include "cables/oxkabelstamm.h"
#include "cables/valinks.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

namespace {

app::OYDEFAULTS* propsDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}
// Falls back to def when there is no application object or it has no defaults; propsSetDefault
// does nothing in the same case.
Value propsGetDefault(const std::string& tag, const Value& def) {
    app::OYDEFAULTS* d = propsDefaults();
    return d ? d->GETDEFAULT(tag, def) : def;
}
void propsSetDefault(const std::string& tag, const Value& v) {
    if (app::OYDEFAULTS* d = propsDefaults()) d->SETDEFAULT(tag, v);
}
std::string propsText(const Value& v) {
    // Numbers lose their fraction on the way to text, so a stored 3.0 becomes "3", which is what
    // the count field needs.
    if (v.isNumber()) return std::to_string(static_cast<long long>(v.number()));
    return v.textOr();
}
// The master data's texts come as wide as their fields; shown without the
// trailing blanks, which would only cut them short in the narrow lists.
void propsTrimTexts(gui::ListBox& lb) {
    // Item numbers start at 1. Only the texts change; the item values stay, and selectedType and
    // SAVECABLE find the master data through them.
    for (int i = 1; i <= lb.itemCount(); ++i) lb.setItemText(i, common::rtrimSpaces(lb.itemText(i)));
}
// The entries of the cable and its extra cables: "Kabel 001", "Kabel 002" ...
std::string propsEntryName(int k) { return app::_T("Kabel", "LISTBOX") + " " + common::LEAD0(k, 3); }

}  // namespace

OXCMCABLEPROPSWIN::OXCMCABLEPROPSWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "oxCMCablePropsWIN", calledByCad) {}

OXCMCABLEPROPSDIALOG::OXCMCABLEPROPSDIALOG(QWidget* owner, bool calledByCad, const OXKABELSTAMM* master,
                                           const InstallMethodList* methods, OXCMCABLE& cable, bool newCable)
    : OXCMCABLEPROPSWIN(owner, calledByCad), master_(master), methods_(methods) {
    setClassName("OXCMCABLEPROPSDIALOG");
    filling_ = true;
    // The copy holds its own extra cables (held by value) and the linked cable.
    _XOWORKCABLE = std::make_shared<OXCMCABLE>(cable);
    // PBOK writes through this pointer, so the caller's cable must outlive the dialog.
    _XOORGCABLE = &cable;
    _XLNEWCABLE = newCable;

    std::string type, dim, va, count;
    // The proposals go into the controls only. The working copy keeps the values of the cable
    // passed in until SAVECABLE runs.
    if (newCable) {
        type = propsText(propsGetDefault("OXCM_CABLETYPE", Value("")));
        dim = propsText(propsGetDefault("OXCM_CABLEDIM", Value("")));
        va = propsText(propsGetDefault("OXCM_CABLEVA", Value("")));
        count = common::trimSpaces(propsText(propsGetDefault("OXCM_CABLEANZ", Value(1.0))));
    } else {
        type = cable._XCKABELART;
        dim = cable._XCKABELDIM;
        va = cable._XCVA;
        // A cable stored with count 0 or less opens with 1.
        count = std::to_string(std::max<int>(cable._XSIANZAHL, 1));
    }
    auto& types = get<gui::ListBox>("LBCABLE");
    auto& dims = get<gui::ListBox>("LBDIM");
    // A type or dimension the master data lacks selects the first of its list.
    if (master_) master_->KABELART2LB(types, type);
    // The dimensions belong to the selected type, so the type list has to be filled and selected
    // first.
    if (auto t = selectedType())
        t->KABELDIM2LB(dims, dim);
    else
        dims.clear();
    propsTrimTexts(types);
    propsTrimTexts(dims);

    DISPLAYSYSTEMS();
    SETCURRENTCABLE();
    MODECONTROLS();
    // A linked cable keeps its type, dimension and count, and gets no extra cables. LBVA is left
    // out here because MODECONTROLS disables it.
    if (_XOWORKCABLE->_XOLINKEDCABLE)
        for (const char* c : {"LBCABLE", "LBDIM", "FTANZ", "SLEANZ", "PBADD"}) control(c)->setEnabled(false);
    auto& lbva = get<gui::ListBox>("LBVA");
    if (methods_)
        methods_->VAS2LB(lbva, va);
    else {
        lbva.clear();
        lbva.addItem("<" + app::_T("ohne Verlegungsart") + ">", "");
        lbva.setCurrentItemNo(1);
    }
    propsTrimTexts(lbva);
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    get<gui::Edit>("SLEANZ").setText(common::trimSpaces(count));
    filling_ = false;

    // The handlers are attached after the lists are filled. LBDIM, LBVA and SLEANZ have none here;
    // SAVECABLE reads them when it runs.
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    for (const char* lb : {"LBSYSTEM", "LBCABLE"})
        on(lb, gui::Event::SelectionChanged, [this, lb] { LISTBOXSELECT(lb); });
}

std::shared_ptr<OXKABELART> OXCMCABLEPROPSDIALOG::selectedType() const {
    if (!master_) return nullptr;
    const auto& types = get<gui::ListBox>("LBCABLE");
    const int no = types.currentItemNo();
    if (no <= 0) return nullptr;
    // The item value is the 1-based position in _XAKABELARTEN: "3" gives element 2. The range
    // check below turns any other value into no type.
    const long long pos = static_cast<long long>(num::val(types.itemValue(no)));
    if (pos < 1 || pos > static_cast<long long>(master_->_XAKABELARTEN.size())) return nullptr;
    return master_->_XAKABELARTEN[static_cast<std::size_t>(pos - 1)];
}

int OXCMCABLEPROPSDIALOG::countOf(const std::string& text) {
    // A whole number with an optional sign; anything else is no number (0),
    // so that an entry not shown at OK is judged as the shown one is.
    const std::string t = common::trimSpaces(text);
    const bool negative = !t.empty() && t[0] == '-';
    const std::size_t first = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // An empty text or a lone sign counts as no number.
    if (t.size() == first) return 0;
    for (std::size_t i = first; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return 0;
    // Leading zeros don't count towards the length: "000012" has its first other digit at index 4,
    // leaves two digits and gives 12. For "000" the search finds nothing, min turns that into the
    // size 3, and the value is 0.
    const std::size_t nonZero = std::min(t.find_first_not_of('0', first), t.size());
    // Far outside the accepted range all the same; kept inside the field's range.
    if (t.size() - nonZero > 5) return negative ? -32768 : 32767;
    // At most five digits get here, so stol can't overflow. The clamp then brings "40000" down to
    // 32767, which lets SAVECABLE and PBADD cast to 16 bits without loss.
    const long v = nonZero == t.size() ? 0 : std::stol(t.substr(nonZero));
    return static_cast<int>(std::clamp(negative ? -v : v, -32768L, 32767L));
}

void OXCMCABLEPROPSDIALOG::DISPLAYSYSTEMS(int entry) {
    // The old flag is restored rather than cleared, because the constructor calls this while it is
    // still filling. While the flag is set, LISTBOXSELECT ignores the selection made below.
    const bool was = filling_;
    filling_ = true;
    auto& lb = get<gui::ListBox>("LBSYSTEM");
    lb.clear();
    lb.addItem(propsEntryName(1));
    for (std::size_t i = 0; i < _XOWORKCABLE->_XAADDCABLE.size(); ++i)
        lb.addItem(propsEntryName(static_cast<int>(i) + 2));
    lb.setCurrentItemNo(std::clamp(entry, 1, lb.itemCount()));
    filling_ = was;
}

void OXCMCABLEPROPSDIALOG::SETCURRENTCABLE() {
    const int k = get<gui::ListBox>("LBSYSTEM").currentItemNo();
    // A selection outside the entries falls back to 1. With two extra cables, 3 is kept (index 1)
    // and 4 becomes 1.
    entry_ = k >= 2 && k - 2 < static_cast<int>(_XOWORKCABLE->_XAADDCABLE.size()) ? k : 1;
}

void OXCMCABLEPROPSDIALOG::MODECONTROLS() {
    // Reads the list and not entry_, so PBADD and PBDEL can call this before SETCURRENTCABLE.
    const bool first = get<gui::ListBox>("LBSYSTEM").currentItemNo() <= 1;
    control("PBDEL")->setEnabled(!first);
    // The installation method belongs to the cable, not to its extra cables.
    control("LBVA")->setEnabled(first && !_XOWORKCABLE->_XOLINKEDCABLE);
}

void OXCMCABLEPROPSDIALOG::DISPLAYCABLE() {
    const bool was = filling_;
    filling_ = true;
    std::string type, dim;
    int count = 0;
    if (entry_ == 1) {
        type = _XOWORKCABLE->_XCKABELART;
        dim = _XOWORKCABLE->_XCKABELDIM;
        count = _XOWORKCABLE->_XSIANZAHL;
    } else {
        // entry_ must fit the present list; after extra cables are added or removed,
        // SETCURRENTCABLE has to run before this. LBVA is not reloaded, so it keeps the cable's
        // method while an extra cable is shown.
        const auto& add = _XOWORKCABLE->_XAADDCABLE[static_cast<std::size_t>(entry_ - 2)];
        type = add._XCKABELART;
        dim = add._XCKABELDIM;
        count = add._XSIANZAHL;
    }
    // The master-data texts are as wide as their fields.
    if (master_) master_->KABELART2LB(get<gui::ListBox>("LBCABLE"), cmtable::cmPad(type, 50));
    if (auto t = selectedType())
        t->KABELDIM2LB(get<gui::ListBox>("LBDIM"), cmtable::cmPad(dim, 25));
    else
        get<gui::ListBox>("LBDIM").clear();
    propsTrimTexts(get<gui::ListBox>("LBCABLE"));
    propsTrimTexts(get<gui::ListBox>("LBDIM"));
    get<gui::Edit>("SLEANZ").setText(std::to_string(count));
    filling_ = was;
}

void OXCMCABLEPROPSDIALOG::SAVECABLE() {
    const auto& dims = get<gui::ListBox>("LBDIM");
    const int dimNo = dims.currentItemNo();
    const auto type = selectedType();
    // Without a type and a dimension nothing is written, not even the count, and the entry keeps
    // its earlier values.
    if (dimNo <= 0 || !type) return;
    const long long pos = static_cast<long long>(num::val(dims.itemValue(dimNo)));
    if (pos < 1 || pos > static_cast<long long>(type->_XAKABELDIMS.size())) return;
    // Type and dimension come from the master data and not from the list, whose texts have lost
    // their trailing blanks.
    const std::string dim = type->_XAKABELDIMS[static_cast<std::size_t>(pos - 1)]->_XCKABEL_DIM;
    const auto count = static_cast<std::int16_t>(countOf(get<gui::Edit>("SLEANZ").text()));
    if (entry_ == 1) {
        _XOWORKCABLE->_XCKABELART = type->_XCKABEL_ART;
        _XOWORKCABLE->_XCKABELDIM = dim;
        _XOWORKCABLE->_XSIANZAHL = count;
        const auto& va = get<gui::ListBox>("LBVA");
        const int vaNo = va.currentItemNo();
        _XOWORKCABLE->_XCVA = vaNo > 0 ? va.itemValue(vaNo) : std::string();
    } else {
        auto& add = _XOWORKCABLE->_XAADDCABLE[static_cast<std::size_t>(entry_ - 2)];
        add._XCKABELART = type->_XCKABEL_ART;
        add._XCKABELDIM = dim;
        add._XSIANZAHL = count;
    }
}

void OXCMCABLEPROPSDIALOG::LISTBOXSELECT(const std::string& name) {
    if (filling_) return;
    if (name == "LBCABLE") {
        // A new type replaces the dimension list without asking for the former dimension. The
        // working copy is not touched yet.
        if (auto t = selectedType())
            t->KABELDIM2LB(get<gui::ListBox>("LBDIM"));
        else
            get<gui::ListBox>("LBDIM").clear();
        propsTrimTexts(get<gui::ListBox>("LBDIM"));
    } else if (name == "LBSYSTEM") {
        // entry_ still names the entry being left, although the list already shows the new one.
        // Going from 1 to 3, this saves into entry 1 before entry_ becomes 3; the other way round,
        // the old values would overwrite the new entry.
        SAVECABLE();
        SETCURRENTCABLE();
        DISPLAYCABLE();
        MODECONTROLS();
    }
}

void OXCMCABLEPROPSDIALOG::PBADD() {
    // Keeps the edits of the shown entry; the new one then starts with the same type, dimension
    // and count.
    SAVECABLE();
    // Without a dimension there is nothing to add.
    const auto& dims = get<gui::ListBox>("LBDIM");
    const auto type = selectedType();
    const int dimNo = dims.currentItemNo();
    if (!type || dimNo <= 0) return;
    const long long pos = static_cast<long long>(num::val(dims.itemValue(dimNo)));
    if (pos < 1 || pos > static_cast<long long>(type->_XAKABELDIMS.size())) return;
    OXCMADDCABLE add;
    add._XCKABELART = type->_XCKABEL_ART;
    add._XCKABELDIM = type->_XAKABELDIMS[static_cast<std::size_t>(pos - 1)]->_XCKABEL_DIM;
    add._XSIANZAHL = static_cast<std::int16_t>(countOf(get<gui::Edit>("SLEANZ").text()));
    _XOWORKCABLE->_XAADDCABLE.push_back(add);
    // The new entry is the last one: with two extra cables after the push, entry 3 is selected.
    DISPLAYSYSTEMS(static_cast<int>(_XOWORKCABLE->_XAADDCABLE.size()) + 1);
    MODECONTROLS();
    SETCURRENTCABLE();
    DISPLAYCABLE();
}

void OXCMCABLEPROPSDIALOG::PBDEL() {
    const int k = get<gui::ListBox>("LBSYSTEM").currentItemNo();
    auto& adds = _XOWORKCABLE->_XAADDCABLE;
    // Entry 1 is the cable itself and can't be removed.
    if (k < 2 || k - 2 >= static_cast<int>(adds.size())) return;
    // Unsaved edits of the removed entry go with it.
    adds.erase(adds.begin() + (k - 2));
    // Selects the entry before the removed one: deleting 3 shows 2, deleting 2 shows the cable.
    // SAVECABLE must not run before SETCURRENTCABLE here, as entry_ still has the removed entry's
    // number.
    DISPLAYSYSTEMS(k - 1);
    MODECONTROLS();
    SETCURRENTCABLE();
    DISPLAYCABLE();
}

bool OXCMCABLEPROPSDIALOG::CHECKINPUT() {
    const std::string t = common::trimSpaces(get<gui::Edit>("SLEANZ").text());
    // The limit of three characters is checked before stoi, so the conversion can't overflow.
    // "007" passes as 7; "0", "+5" and "0001" are refused.
    bool ok = !t.empty() && t.size() <= 3 &&
              std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (ok) {
        const int n = std::stoi(t);
        ok = n >= 1 && n <= 999;
    }
    if (!ok) ERRMSG("Ungültiger Wert für Anzahl (1-999).");
    return ok;
}

void OXCMCABLEPROPSDIALOG::refuseEntry(int k, const std::string& message) {
    // Loads the entry without saving the controls first, so the caller must have done that, as
    // PBOK does.
    DISPLAYSYSTEMS(k);
    SETCURRENTCABLE();
    DISPLAYCABLE();
    MODECONTROLS();
    ERRMSG(message);
}

void OXCMCABLEPROPSDIALOG::PBOK() {
    CLEARERRMSG();
    if (!CHECKINPUT()) return;
    SAVECABLE();
    // The counts of the entries not shown are checked too (the shown one was
    // checked above, even when no dimension let it be written): the first
    // that fails is shown with the message.
    auto bad = [](int n) { return n < 1 || n > 999; };
    const int shown = entry_;
    // Leaving an entry doesn't check its count: "abc" is stored as 0 by countOf and is caught
    // here.
    if (shown != 1 && bad(_XOWORKCABLE->_XSIANZAHL)) {
        refuseEntry(1, "Ungültiger Wert für Anzahl (1-999).");
        return;
    }
    for (std::size_t i = 0; i < _XOWORKCABLE->_XAADDCABLE.size(); ++i)
        if (static_cast<int>(i) + 2 != shown && bad(_XOWORKCABLE->_XAADDCABLE[i]._XSIANZAHL)) {
            refuseEntry(static_cast<int>(i) + 2, "Ungültiger Wert für Anzahl (1-999).");
            return;
        }
    // Just these five fields go back, and the caller's other fields, the linked cable among them,
    // stay as they are. The list of extra cables is replaced as a whole, which also carries out
    // deletions.
    OXCMCABLE& c = *_XOORGCABLE;
    c._XCKABELART = _XOWORKCABLE->_XCKABELART;
    c._XCKABELDIM = _XOWORKCABLE->_XCKABELDIM;
    c._XCVA = _XOWORKCABLE->_XCVA;
    c._XSIANZAHL = _XOWORKCABLE->_XSIANZAHL;
    c._XAADDCABLE = _XOWORKCABLE->_XAADDCABLE;
    propsSetDefault("OXCM_CABLETYPE", Value(_XOWORKCABLE->_XCKABELART));
    propsSetDefault("OXCM_CABLEDIM", Value(_XOWORKCABLE->_XCKABELDIM));
    propsSetDefault("OXCM_CABLEVA", Value(_XOWORKCABLE->_XCVA));
    propsSetDefault("OXCM_CABLEANZ", Value(static_cast<double>(_XOWORKCABLE->_XSIANZAHL)));
    ENDDIALOG(0);
}

}  // namespace tamo::cables
