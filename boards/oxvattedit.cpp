/*
 * Lets the user edit the attributes of one schematic symbol that the CAD side hands over, and
 * sends the key and the attributes back. The main dialog owns the attribute list, the value
 * history and the settings, and serves as host for the tab page and for the automatic rules. The
 * page shows the list, and the input dialog steps through its rows, writing straight into the
 * attributes that the rows refer to. On the way out, PBOK builds the results first, then CLEANUP
 * writes the defaults for the next symbol and closes the value history.
 */
#include "boards/oxvattedit.h"

#include <QDialog>

#include <algorithm>
#include <cstdlib>

#include "app/ui/laterdialog.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "boards/oxattribs.h"
#include "boards/oxattvals.h"
#include "cadlink/dispatchtable.h"
#include "classification/osystempick.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::boards {

namespace {

// Each row carries a pointer to its attribute as the value of column ATTDESCR, so a change made
// through the result reaches the attribute itself. A missing row, an empty value or a value of
// another type gives null, which callers treat as "nothing selected".
OXATTRIBPTR attEditItemAttrib(const app::OXLV& lv, int no) {
    const gui::ListViewItem* it = lv.itemRef(no);
    const std::any* v = it ? it->columnValue("ATTDESCR") : nullptr;
    if (!v) return nullptr;
    if (const auto* p = std::any_cast<OXATTRIBPTR>(v)) return *p;
    return nullptr;
}

}  // namespace

// ---- tab page -----------------------------------------------------------------------------------

OXVATTEDITTABWIN::OXVATTEDITTABWIN(QWidget* parent, AUTOATTCLIENT& host, bool generatedOnly)
    : host_(host),
      generatedOnly_(generatedOnly),
      page_(std::make_unique<app::_OXBASEDIALOG>(parent, "OXVATTEDITTABWIN")) {
    page_->setClassName("OXVATTEDITTABDIALOG");
    auto& lv = page_->adopt<app::OXLV>("LVATTS");
    lv.setSingleSelection(true);
    lv.setGridLines(true);
    // A double click does the same as the main dialog's PBEDIT, which also ends in EDITATTS.
    page_->on("LVATTS", gui::Event::DoubleClicked, [this] { EDITATTS(); });
    page_->TRANSLATE();
}
OXVATTEDITTABWIN::~OXVATTEDITTABWIN() = default;

app::OXLV& OXVATTEDITTABWIN::LVATTS() const { return page_->get<app::OXLV>("LVATTS"); }

// Columns are set up before the rows are filled. This must run once before REFRESHLV, which fills
// rows only and relies on the columns made here. A host without attributes leaves the list
// untouched.
void OXVATTEDITTABWIN::INITLV() {
    OXATTRIBS* list = host_.OATTRIBS();
    if (!list) return;
    list->SETUPLV(LVATTS());
    list->ATTS2LV(LVATTS(), true, generatedOnly_);
}

void OXVATTEDITTABWIN::REFRESHLV() {
    OXATTRIBS* list = host_.OATTRIBS();
    if (list) list->ATTS2LV(LVATTS(), false, generatedOnly_);
}

// The dialog lives on the stack, so this relies on SHOW returning only after the dialog has
// closed.
void OXVATTEDITTABWIN::EDITATTS() {
    OXVATTEDITINPUTDIALOG dlg(*this);
    dlg.SHOW();
}

// The rows are removed as well, and ENABLECONTROLS does not bring them back. After enabling, the
// list stays empty until INITLV or REFRESHLV fills it.
void OXVATTEDITTABWIN::DISABLECONTROLS() {
    LVATTS().deleteAll();
    LVATTS().setEnabled(false);
}
void OXVATTEDITTABWIN::ENABLECONTROLS() { LVATTS().setEnabled(true); }

// ---- "Textstelle editieren" ---------------------------------------------------------------------

OXVATTEDITINPUTDIALOG::OXVATTEDITINPUTDIALOG(OXVATTEDITTABWIN& page)
    : _OXBASEDIALOG(page.page().window(), "OXVATTEDITINPUTWIN"), page_(page) {
    setClassName("OXVATTEDITINPUTDIALOG");
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
    // The prompt is the attribute's own description, a text of the data.
    ADDNOTRANSLATECONTROL(*control("FTPROMPT"));
    // The row selected on the page decides what is shown first. Without exactly one selected row,
    // the dialog opens with its input controls disabled.
    DISPLAYDATA();
}

// Tells DISPLAYDATA whether the browse button makes sense for an input method. Method 0, also used
// for an attribute without a definition, has nothing to offer.
bool OXVATTEDITINPUTDIALOG::browseAllowed(int method) const {
    if (method == 0) return false;
    // Detail symbols need the host's library; a host without one offers nothing.
    if (method == 5) return dynamic_cast<OXVATTEDITDETAILHOST*>(&page_.host()) != nullptr;
    return true;
}

// Loads the page's selected row into the dialog, both at the start and after each confirmed row.
// The old attribute and row number are dropped first, so that without a single selection PBOK,
// PBBROWSE and CLEANUP find no attribute and do nothing.
void OXVATTEDITINPUTDIALOG::DISPLAYDATA() {
    attrib_.reset();
    item_ = 0;
    auto& lv = page_.LVATTS();
    const auto selected = lv.selectedItems();
    if (selected.size() == 1) attrib_ = attEditItemAttrib(lv, selected.front());
    auto& value = get<gui::Edit>("SLEVAL");
    if (attrib_) {
        item_ = selected.front();
        // The value is kept for CLEANUP. Because it is taken anew for each row, cancelling undoes
        // the current row and not the earlier ones.
        before_ = attrib_->_XCVALUE;
        for (const char* n : {"PBOK", "PBBROWSE", "SLEVAL"}) control(n)->setEnabled(true);
        control("FTPROMPT")->setCaption(attrib_->_XOATTDEF ? attrib_->_XOATTDEF->_XCATTDESCR : std::string());
        value.setText(attrib_->_XCVALUE);
        value.setFocus();
        const int method = attrib_->_XOATTDEF ? attrib_->_XOATTDEF->_XSIINPMETHOD : 0;
        // This has to follow the loop above, which enables the button regardless of the input
        // method.
        control("PBBROWSE")->setEnabled(browseAllowed(method));
    } else {
        for (const char* n : {"PBOK", "PBBROWSE", "SLEVAL"}) control(n)->setEnabled(false);
        control("FTPROMPT")->setCaption("");
    }
}

// Stores the text in the attribute and in its row, then moves to the next row or closes after the
// last. Row numbers start at 1: with three rows, confirming row 2 gives 3 <= 3 and shows row 3,
// while confirming row 3 gives 4 <= 3, which is false, and ends with status 0.
void OXVATTEDITINPUTDIALOG::PBOK() {
    if (!attrib_) return;
    auto& lv = page_.LVATTS();
    attrib_->_XCVALUE = get<gui::Edit>("SLEVAL").text();
    lv.setText(item_, "ATTVAL", attrib_->_XCVALUE);
    if (item_ + 1 <= lv.itemCount()) {
        // The current row has to move before DISPLAYDATA is called, because that method finds its
        // attribute through the list's selection and not through item_.
        lv.setCurrentItemNo(item_ + 1);
        lv.ensureVisible(item_ + 1);
        DISPLAYDATA();
        return;
    }
    ENDDIALOG(0);
}

// Restores the value when the dialog ends with a status other than 0. This is needed even if PBOK
// was not pressed for the row, since PBBROWSE already writes into the attribute.
void OXVATTEDITINPUTDIALOG::CLEANUP() {
    // Only the attribute shown now goes back; the ones confirmed before stay.
    if (_XSIRC != 0 && attrib_) {
        attrib_->_XCVALUE = before_;
        page_.LVATTS().setText(item_, "ATTVAL", before_);
    }
}

void OXVATTEDITINPUTDIALOG::PBBROWSE() {
    if (!attrib_) return;
    // The typed text goes into the attribute before browsing, because three of the browse methods
    // read their starting point from there. A choice is put into the edit field and becomes the
    // attribute's value only with PBOK.
    attrib_->_XCVALUE = common::rtrimSpaces(get<gui::Edit>("SLEVAL").text());
    const int method = attrib_->_XOATTDEF ? attrib_->_XOATTDEF->_XSIINPMETHOD : 0;
    switch (method) {
    case 1:
    case 2: browseHistory(); break;
    case 3: browseBuilding(); break;
    case 4: browseCrossSection(); break;
    case 5: browseDetail(); break;
    default: break;
    }
}

// Offers the remembered values for methods 1 and 2. Any status but 0 leaves the edit field as it
// was.
void OXVATTEDITINPUTDIALOG::browseHistory() {
    OXVATTEDITPICKVALDIALOG pick(*this);
    pick.SHOW();
    if (pick._XSIRC == 0) get<gui::Edit>("SLEVAL").setText(pick._XCVALUE);
}

void OXVATTEDITINPUTDIALOG::browseBuilding() {
    auto* dm = objects::docManager();
    classification::OYOBS* tree = dm ? dm->GETESOBS() : nullptr;
    if (!tree) return;
    // The attribute holds a description, not a key, so the entry is looked up by its text to open
    // the picker at the right place. If nothing matches, the picker gets an empty start.
    const classification::OYOBPTR start = tree->SEEKLITERAL(attrib_->_XCVALUE);
    auto ref = std::make_shared<classification::OYOBSREF>();
    ref->tree = tree;
    Value::Array levels;
    for (int l = 2; l <= 9; ++l) levels.push_back(Value(l));
    // The arguments are passed by position: the tree, the start entry, the levels 2 to 9 and an
    // empty text. Their order must match what the picker expects.
    const auto outcome = app::showLaterDialog(
        "OSYSTEMPICKDIALOG", app::handleOf(window()),
        {Value(ref), Value(start ? common::trimSpaces(start->_XCOZ) : std::string()), Value(levels), Value("")});
    if (!outcome || outcome->status != 0) return;
    const auto it = outcome->results.find("_XCOB");
    if (it == outcome->results.end()) return;
    // The picker answers with a key, which is turned back into the description that the attribute
    // stores. A key not found in the tree leaves the edit field unchanged.
    if (const classification::OYOBPTR chosen = tree->SEEKOB(common::trimSpaces(it->second.textOr())))
        get<gui::Edit>("SLEVAL").setText(chosen->_XCDESCR);
}

// The rule is given the host and not this attribute, so its result is read back from the attribute
// after INVOKE. If the rule did not touch it, the field shows its own text again, without trailing
// spaces.
void OXVATTEDITINPUTDIALOG::browseCrossSection() {
    auto rule = schematicData().makeAutoAttMethod("OXAUTOATTMETHODLQINTERN", page_.host());
    if (!rule || rule->_XSIRC != 0 || !rule->INVOKE()) return;
    get<gui::Edit>("SLEVAL").setText(attrib_->_XCVALUE);
}

void OXVATTEDITINPUTDIALOG::browseDetail() {
    auto* host = dynamic_cast<OXVATTEDITDETAILHOST*>(&page_.host());
    OXVSETTINGS* settings = page_.host().OOXVSETTINGS();
    if (!host || !settings) return;
    const std::string details = settings->_XCSYMDETAILS;
    std::string start = host->CLIBPATH() + details + "/";
    const std::string value = common::trimSpaces(attrib_->_XCVALUE);
    // The current value wins as the starting symbol, then the detail chosen last. If both are
    // empty, the selection opens at the folder itself.
    if (!value.empty())
        start += value;
    else if (!host->lastDetail().empty())
        start += host->lastDetail();
    const SymbolChoice choice = schematicData().OXVINSDIALOG(window(), false, start, host->CLIB());
    if (choice.status != 0) return;
    std::string folder = details;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::string path = choice.symbol;
    std::replace(path.begin(), path.end(), '\\', '/');
    // The choice must contain the details folder somewhere in its path. Both sides use forward
    // slashes and upper case for this: with folder "DETAILS", the path "C:\LIB\details\K1" is
    // accepted and yields "K1", while "C:\LIB\OTHER\K1" brings up the message.
    if (common::upperAscii(path).find(common::upperAscii(folder)) == std::string::npos) {
        app::MBOX(app::handleOf(window()), "Ungültige Auswahl für Symbol.", "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION);
        return;
    }
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The name is kept in the host, so it outlives this dialog and serves as the start for the
    // next attribute with an empty value.
    host->lastDetail() = name;
    get<gui::Edit>("SLEVAL").setText(name);
}

// ---- "Auswahl" ----------------------------------------------------------------------------------

OXVATTEDITPICKVALDIALOG::OXVATTEDITPICKVALDIALOG(OXVATTEDITINPUTDIALOG& input)
    : _OXBASEDIALOG(input.window(), "OXVATTEDITPICKVALWIN"), input_(input) {
    setClassName("OXVATTEDITPICKVALDIALOG");
    const OXATTRIBPTR a = input_.OATTRIB();
    // The attribute's description becomes the window title. Without a definition the dialog keeps
    // its standard title.
    if (a && a->_XOATTDEF) {
        setOwnCaption(true);
        setCaption(a->_XOATTDEF->_XCATTDESCR);
    }
    if (a && input_.OATTVALS()) input_.OATTVALS()->VALS2LISTBOX(get<gui::ListBox>("LBVALS"), *a);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("LBVALS", gui::Event::DoubleClicked, [this] { PBOK(); });
    // This comes after the list is filled, since the buttons depend on the number of entries.
    MODECONTROLS();
}

void OXVATTEDITPICKVALDIALOG::MODECONTROLS() {
    const bool any = get<gui::ListBox>("LBVALS").itemCount() > 0;
    control("PBOK")->setEnabled(any);
    control("PBDEL")->setEnabled(any);
}

void OXVATTEDITPICKVALDIALOG::PBOK() {
    auto& lb = get<gui::ListBox>("LBVALS");
    const int no = lb.currentItemNo();
    // The test is also needed for a double click, which gets here without passing through the
    // button that MODECONTROLS disables.
    if (no <= 0) return;
    // The caller reads _XCVALUE after SHOW, and only if the status is 0, so it is set before the
    // dialog ends.
    _XCVALUE = lb.itemText(no);
    ENDDIALOG(0);
}

void OXVATTEDITPICKVALDIALOG::PBDEL() {
    auto& lb = get<gui::ListBox>("LBVALS");
    const int no = lb.currentItemNo();
    if (no <= 0 || !input_.OATTVALS()) return;
    // The selection moves to the entry above the deleted one, or stays at the top. Deleting entry
    // 3 of 3 selects 2; deleting entry 1 of 3 gives max(1, 0) = 1, which is the former second
    // entry.
    const int next = std::max(1, no - 1);
    // Each entry's value holds, as decimal text, the number by which the history deletes it. The
    // entry leaves the list box only when that deletion succeeded, so list and history stay in
    // step.
    if (!input_.OATTVALS()->DELETEVAL(static_cast<std::uint32_t>(std::strtoul(lb.itemValue(no).c_str(), nullptr, 10))))
        return;
    lb.deleteItem(no);
    if (lb.itemCount() > 0) lb.setCurrentItemNo(std::min(next, lb.itemCount()));
    MODECONTROLS();
}

// ---- "Schaltbild beschriften" -------------------------------------------------------------------

OXVATTEDITDIALOG::OXVATTEDITDIALOG(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "OXVATTEDITWIN", calledByCad) {
    setClassName("OXVATTEDITDIALOG");
    _XSIRC = 0;
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    settings_ = std::make_unique<OXVSETTINGS>();
    attvals_ = schematicData().makeAttVals();
    defs_ = schematicData().makeAttDefs();
    // When the history or the definitions are not available, the constructor stops with status -1.
    // The attributes and the page do not exist then, which is why SETDEFAULTS and CLEANUP check
    // their pointers.
    if (!attvals_ || attvals_->_XSIRC != 0 || !defs_ || defs_->_XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    attribs_ = std::make_unique<OXATTRIBS>(defs_);
    const auto& p = receivedParameters();
    attribs_->READFROMPARAMETERS(p);
    // The phase is copied as received, because PBOK may later overwrite the one in the key. The
    // rules are given this copy through AUTOATTGETPHASE.
    receivedPhase_ = attribs_->_XOEED._XCPHASE;

    page_ = std::make_unique<OXVATTEDITTABWIN>(window(), *this, false);
    page_->INITLV();
    auto& tabs = get<gui::TabControl>("TABATTEDIT");
    // The first received parameter is the tab's caption. It is data, so the tab control is
    // excluded from translation below.
    const std::string caption = p.empty() ? std::string() : p[0];
    tabs.addPage("SYMBOL", caption);
    tabs.attachPage("SYMBOL", page_->page());
    tabs.selectPage("SYMBOL");
    ADDNOTRANSLATECONTROL(tabs);

    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBAUTO", gui::Event::Clicked, [this] { PBAUTO(); });
    // The rules would get empty answers for a symbol without a valid key.
    control("PBAUTO")->setEnabled(GETDEFAULTS());
}

// The page refers to this object as its host and sits in its window, so it is destroyed while both
// still exist.
OXVATTEDITDIALOG::~OXVATTEDITDIALOG() { page_.reset(); }

// The history is asked by attribute, so a temporary one is built from the code. SETATTDEF has to
// come first, to link it to its definition.
std::string OXVATTEDITDIALOG::rememberedDefault(int code) {
    OXATTRIB a(std::to_string(code), "");
    defs_->SETATTDEF(a);
    return attvals_->GETDEFAULT(a);
}

// Counterpart of rememberedDefault; the temporary attribute is built in the same way, so that a
// value is found again under the same code.
void OXVATTEDITDIALOG::remember(int code, const std::string& value) {
    OXATTRIB a(std::to_string(code), value);
    defs_->SETATTDEF(a);
    attvals_->STOREATTRIB(a);
}

// Fills the circuit, busbar and phase fields and tells whether the key is usable. An invalid key
// or one with an empty tag disables the three fields and gives false, which also turns PBAUTO off.
bool OXVATTEDITDIALOG::GETDEFAULTS() {
    auto& circuit = get<gui::Edit>("SLESTRKR");
    auto& busbar = get<gui::Edit>("SLESS");
    auto& phase = get<gui::ComboBox>("CBPHASE");
    const OXVEED& key = attribs_->_XOEED;
    if (key._XSIRC != 0 || key.CTAG().empty()) {
        for (gui::Control* c : {static_cast<gui::Control*>(&circuit), static_cast<gui::Control*>(&busbar),
                                static_cast<gui::Control*>(&phase)})
            c->setEnabled(false);
        return false;
    }
    // A circuit number of -1 means that none was given. The remembered number is shown then, which
    // SETDEFAULTS has already raised by one; a given 7 is shown as "7".
    circuit.setText(key._XISTRKRNR == -1 ? rememberedDefault(attcode::KCIRCUIT) : std::to_string(key._XISTRKRNR));
    busbar.setText(key._XCSS.empty() ? rememberedDefault(attcode::KBUSBAR1) : key._XCSS);
    OXVPHASEN::FILLLB(key._XCPHASE, phase);
    return true;
}

void OXVATTEDITDIALOG::PBEDIT() {
    CLEARERRMSG();
    page_->EDITATTS();
}

// Remembers both fields, the busbar under three codes, and then runs the rules in the listed
// order. A name that yields no rule is skipped, but a rule that fails ends the run, and what
// earlier rules changed stays.
void OXVATTEDITDIALOG::PBAUTO() {
    const std::string circuit = get<gui::Edit>("SLESTRKR").text();
    const std::string busbar = get<gui::Edit>("SLESS").text();
    remember(attcode::KCIRCUIT, circuit);
    for (int code : {attcode::KBUSBAR1, attcode::KBUSBAR2, attcode::KPAGEBEFORE}) remember(code, busbar);
    for (const char* name :
         {"OXAUTOATTMETHODDEFAULTS", "OXAUTOATTMETHODKLEMMEN", "OXAUTOATTMETHODBMKZ", "OXAUTOATTMETHODLQINTERN"}) {
        auto rule = schematicData().makeAutoAttMethod(name, *this);
        if (!rule) continue;
        if (!INVOKEAUTOMETHOD(*rule)) return;
    }
}

// False tells PBAUTO to stop. A rule with _XLINVOKE off counts as done without being run. The list
// is refreshed after each successful rule, so its changes are visible even if a later rule fails.
bool OXVATTEDITDIALOG::INVOKEAUTOMETHOD(OXAUTOATTMETHOD& rule) {
    if (rule._XSIRC != 0) return false;
    if (rule._XLINVOKE) {
        if (!rule.INVOKE()) return false;
        page_->REFRESHLV();
    }
    return true;
}

void OXVATTEDITDIALOG::PBOK() {
    setStatusToSend("TERMINATE");
    OXVEED& key = attribs_->_XOEED;
    if (key._XSIRC == 0 && !key.CTAG().empty()) {
        // The fields go into the key before BUILDPARAMETERS reads it. Text that does not begin
        // with a number becomes 0, and "12a" becomes 12.
        key._XISTRKRNR = std::atoi(common::trimSpaces(get<gui::Edit>("SLESTRKR").text()).c_str());
        key._XCSS = common::trimSpaces(get<gui::Edit>("SLESS").text());
        const std::string phase = get<gui::ComboBox>("CBPHASE").currentValue();
        // With no phase chosen, the key keeps the phase it came with.
        if (!phase.empty()) key._XCPHASE = phase;
    }
    // The values enter the history here, while it is still open; CLEANUP closes it.
    attvals_->STOREATTRIBS(*attribs_);
    setResultsToSend(attribs_->BUILDPARAMETERS());
    ENDDIALOG(0);
}

// Prepares the defaults for the next symbol, but only after a dialog that ended with status 0 and
// had a valid key. A circuit of 7 is remembered as "8", replacing the 7 that PBAUTO may have
// stored, while the busbar is kept as it is.
void OXVATTEDITDIALOG::SETDEFAULTS() {
    if (_XSIRC != 0 || !attvals_ || !attribs_) return;
    const OXVEED& key = attribs_->_XOEED;
    if (key._XSIRC != 0 || key.CTAG().empty()) return;
    const int circuit = std::atoi(common::trimSpaces(get<gui::Edit>("SLESTRKR").text()).c_str());
    remember(attcode::KCIRCUIT, std::to_string(circuit + 1));
    remember(attcode::KBUSBAR1, common::trimSpaces(get<gui::Edit>("SLESS").text()));
}

void OXVATTEDITDIALOG::CLEANUP() {
    // This has to precede DESTROY, because it still writes to the history.
    SETDEFAULTS();
    if (attvals_) attvals_->DESTROY();
}

// Gives the rules the trimmed busbar text. When it is empty, the user gets a message and the focus
// moves to the field, unless the caller asks for quiet.
std::string OXVATTEDITDIALOG::AUTOATTGETSS(bool quiet) {
    auto& busbar = get<gui::Edit>("SLESS");
    std::string text = common::trimSpaces(busbar.text());
    if (text.empty() && !quiet) {
        ERRMSG("Keine Sammelschienen-Bezeichnung angegeben.");
        busbar.setFocus();
    } else {
        CLEARERRMSG();
    }
    return text;
}

std::string OXVATTEDITDIALOG::AUTOATTGETSTRKRNR() {
    auto& circuit = get<gui::Edit>("SLESTRKR");
    std::string text = common::trimSpaces(circuit.text());
    if (text.empty()) {
        ERRMSG("Keine Stromkreise-Nummer angegeben.");
        circuit.setFocus();
    } else {
        CLEARERRMSG();
    }
    // With simple terminal naming, the busbar and the separator are put in front of the number:
    // busbar "A", separator "-" and circuit "7" give "A-7". Otherwise the plain number is
    // returned.
    if (settings_ && settings_->_XSIKLEMMENBEZ == OXVSETTINGS::KKLEMMENBEZ_SIMPLE)
        return AUTOATTGETSS(true) + settings_->_XCGROUPSEP + text;
    return text;
}

std::string OXVATTEDITDIALOG::AUTOATTGETPHASE() { return receivedPhase_; }

// Derives the number of conductors from the attributes the symbol has. Code 1012 is tested first
// and so decides when both are present; 0 means that neither was found.
int OXVATTEDITDIALOG::AUTOATTGETLEITER() {
    if (attribs_->SEEKATTRIB(1012) > 0) return 5;
    if (attribs_->SEEKATTRIB(1013) > 0) return 4;
    return 0;
}

void OXVATTEDITDIALOG::AUTOATTERRMSG(const std::string& text) { ERRMSG(text); }
void OXVATTEDITDIALOG::AUTOATTCLEARERRMSG() { CLEARERRMSG(); }

// The CAD side knows the dialog by this class name. It is created without an owner window and
// marked as called by CAD; the optional start value is not used.
void installAttEditDialogs() {
    cadlink::registerDialogClass("OXVATTEDITDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXVATTEDITDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::boards
