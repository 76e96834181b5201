/*
 * Runs the dialog that edits a distribution board's circuits: a tree picks the board or busbar, a
 * list shows its circuits, and fields, symbols and attributes show the one selected circuit.
 * Selection state flows from tree to structOz_, to the list, to dataOz_, and from there to the
 * display methods. Leaving a circuit goes through SAVEREC, which writes the fields back before the
 * new selection is shown. The database has one current record that many methods share, so a method
 * seeks its circuit before it reads or writes. GENLINKS recomputes page and busbar references for
 * a whole board.
 */
#include "boards/uvman.h"

#include <map>

#include <QDialog>
#include <QImage>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/values/oysetup.h"
#include "boards/uvmanback.h"
#include "cables/cmdialoglinks.h"
#include "classification/obsviews.h"
#include "classification/osystempick.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "drawings/dwgxman.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::boards {

namespace {

constexpr unsigned kUvInfo = gui::MB_ICONINFORMATION | gui::MB_TASKMODAL;

// One table serves every dialog instance. It is a function static, so it is built on first use and
// commands can be registered before a dialog exists.
std::map<std::string, UVMANDIALOG::Command>& commands() {
    static std::map<std::string, UVMANDIALOG::Command> m;
    return m;
}

// The result includes the dot because callers append it straight to a symbol name. The fixed value
// covers calls made while there is no application object.
std::string slideExtension() {
    const app::OYSETUP* s = app::appObject();
    return s ? s->CSLDEXTENSION() : std::string(".SLD");
}
std::string cadExt() {
    const app::OYSETUP* s = app::appObject();
    return s ? s->CCADEXTENSION() : std::string(".DWG");
}

// A whole number from 0 to 9999, sign included; empty is refused.
bool validCount(const std::string& text) {
    const std::string t = common::trimSpaces(text);
    if (t.empty() || !app::IS_THIS_STRING_AN_INTEGER(t)) return false;
    const double v = app::OXVAL(t);
    return v >= 0 && v <= 9999;
}
// Unlike validCount, this accepts an empty field, so power and factor may be left blank.
bool validReal(const std::string& text, double maximum) {
    const std::string t = common::trimSpaces(text);
    if (t.empty()) return true;
    return app::CHECK_REAL_INPUT(t, 0, maximum, true, false) && app::OXVAL(t) >= 0;
}

// The trim removes the padding of the fixed-width conversion, so an edit field begins with the
// number itself.
std::string fixed(double v, int width, int decimals) { return common::trimSpaces(num::toText(v, width, decimals)); }

// Symbol folder + name: names begin with a backslash.
std::string inFolder(const std::string& folder, const std::string& name) {
    // Both forms of a name give the same path: folder C:\sym with \lamp or with lamp becomes
    // C:\sym\lamp. An empty name gives the folder with a trailing backslash.
    if (!name.empty() && (name.front() == '\\' || name.front() == '/')) return folder + name;
    return folder + "\\" + name;
}

// Controls that make sense for exactly one selected circuit that is not a page insertion. SLEGAP
// is not in the list because it also depends on the CBGAP box, so MODECONTROLS handles it
// separately.
const std::vector<const char*> kDetailControls = {"SLESTRKRNR", "CBPHASE",    "CBGAP",     "CBFF",   "PBAUTOATT",
                                                  "PBEDIT",     "PBSAVE",     "SLEKW",     "SLEGLF", "PBPICKSYM1",
                                                  "PBPICKSYM2", "PBDELVSYM1", "PBDELVSYM2"};

}  // namespace

// ---- layout -------------------------------------------------------------------------------------

UVMANWIN::UVMANWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "UVMANWIN", calledByCad) {
    // These controls need their special types before the derived constructor runs, because that
    // one fetches them with get under the same types.
    adopt<app::OYTREEVIEW>("TVSTRUCT");
    adopt<app::OXLVHK>("LVDATA");
    for (const char* c : {"SLIDE", "SYM1", "SYM2"}) adopt<common::OXICON>(c);
}

// Writes one page's links to the record kept in _XIRECNO and leaves the table standing there. A
// refused lock and a failed write both return false. The unlock comes after the result is known,
// so a failed write doesn't leave the record locked.
bool UVMANPAGELINK::SAVE2DB(app::OXDBSERVER& table) const {
    table.goTo(_XIRECNO);
    if (!table.LOCKREC({}, false)) return false;
    const bool ok = table.putString("PLINKFROM", _XCPAGEFROM) && table.putString("PLINKTO", _XCPAGETO) &&
                    table.commit();
    table.unlock();
    return ok;
}

// ---- start-up -----------------------------------------------------------------------------------

UVMANDIALOG::UVMANDIALOG(QWidget* owner, bool calledByCad, const std::string& mode) : UVMANWIN(owner, calledByCad) {
    setClassName("UVMANDIALOG");
    // The attribute tab page.
    auto& tabs = get<gui::TabControl>("TABATT");
    attPage_ = schematicData().makeAttEditTab(window(), *this, false, false);
    tabs.addPage("ATTRIBUTE", app::_T("Attribute"));
    if (attPage_) tabs.attachPage("ATTRIBUTE", attPage_->page());
    tabs.selectPage("ATTRIBUTE");

    // One slot for each further symbol position, so that PBPICKSYM2 can reopen the chooser where
    // that position was last filled. Slot 0 belongs to avsymIndex_ 1.
    lastAvsym_.assign(KMAXAVSYM, std::string());
    get<gui::BitmapControl>("DWGPREVIEW").hide();
    mode_ = mode;
    libPath_ = symbolFolder(mode_);
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    clipboard_.clear();

    _XSIRC = 0;
    oxvdata_ = schematicData().makeSymbolData(mode_);
    if (!oxvdata_ || oxvdata_->_XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    settings_ = std::make_unique<OXVSETTINGS>();
    auto& slide = get<common::OXICON>("SLIDE");
    slide.SCALE(settings_->_XFSLIDEFACTOR);
    slide.OFFSETY(settings_->_XISLIDEOFFSET);

    attvals_ = schematicData().makeAttVals();
    if (!attvals_ || attvals_->_XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    attdefs_ = schematicData().makeAttDefs();
    if (!attdefs_ || attdefs_->_XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    attribs_ = std::make_unique<OXATTRIBS>(attdefs_);

    system_ = BOARDSYSTEM();
    if (!system_) {
        // Without the board structure's ordering system there is nothing to show.
        app::MBOX(app::OYPARENTWINDOW(), "Verteiler-Manager ist nicht konfiguriert.", "Info", kUvInfo);
        _XSIRC = -1;
        return;
    }
    get<gui::FixedText>("FTSTRUCT").setCaption(system_->_XCDESCR + ":");
    // The mode is part of the file name, so each mode has its own structure in the project: 3P
    // opens UVSTRUCT3P.DBF.
    obs_ = std::make_shared<classification::OYOBS>(
        fs::join(app::currentProjectDirectory(), "UVSTRUCT" + mode_ + ".DBF").string(), system_);

    // The mask and the symbol data go in as raw pointers. Their ownership stays with system_ and
    // oxvdata_, so those must be set up before this line.
    uvdata_ = std::make_shared<UVDATA>(system_->_XOOZMASK.get(), oxvdata_.get(), mode_, libPath_);
    if (uvdata_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    // Set before the list is first filled, because listing circuits is one of the moments when the
    // number is brought into line with the link. The hook passes no key, so DYNAMICLINK works on
    // whichever record is current.
    uvdata_->setDynamicLinkHook([this] { DYNAMICLINK(); });

    auto& lv = get<app::OXLVHK>("LVDATA");
    lv.setGridLines(true);
    uvdata_->SETUPLV(lv);
    obs_->ADDNOTIFICATIONCLIENT(uvdata_);
    fillStructureTree();
    uvdata_->DATA2LV(structOz_, lv);
    structOz_ = common::trimSpaces(structOz_);
    SETCURRENTDATAOZ();
    DISPLAYDATA();
    TOOLTIPINIT();
    MODECONTROLS();

    // Events are connected last, so the selections made while the tree and list were being filled
    // don't start a save of half-prepared fields.
    on("TVSTRUCT", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(); });
    on("LVDATA", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVDATA"); });
    on("CBINSERTBEFORE", gui::Event::Clicked, [this] { SETCURRENTDATAOZ(); });
    on("CBGAP", gui::Event::Clicked, [this] { MODECONTROLS(); });
    on("CBFF", gui::Event::Clicked, [this] { MODECONTROLS(); });
    on("PBSAVE", gui::Event::Clicked, [this] { PBSAVE(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    on("PBVSYMPLUS", gui::Event::Clicked, [this] { PBVSYMPLUS(); });
    on("PBVSYMMINUS", gui::Event::Clicked, [this] { PBVSYMMINUS(); });
    on("PBBROWSEVSYM", gui::Event::Clicked, [this] { PBBROWSEVSYM(); });
    on("PBPICKSYM1", gui::Event::Clicked, [this] { PBPICKSYM1(); });
    on("PBPICKSYM2", gui::Event::Clicked, [this] { PBPICKSYM2(); });
    on("PBDELVSYM1", gui::Event::Clicked, [this] { PBDELVSYM1(); });
    on("PBDELVSYM2", gui::Event::Clicked, [this] { PBDELVSYM2(); });
    on("PBPICKSS1SS2", gui::Event::Clicked, [this] { PBPICKSS1SS2(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    // These buttons have no method here; they look up their command by name at the time of the
    // click. A command registered after the dialog was opened is therefore found too. The name is
    // copied into the handler.
    for (const char* b :
         {"PBSTRUCT", "PBCOPYPROJECT", "PBCM", "PBNEW", "PBCOPY", "PBCUT", "PBPASTE", "PBSTRKRPLUS", "PBSTRKRMINUS",
          "PBSTRKRSORT", "PBDEL", "PBINSDWG", "PBAUTOATT", "PBFRAME", "PBCONFIG", "PBCADPREP", "PBCAD"})
        on(b, gui::Event::Clicked, [this, name = std::string(b)] { runCommand(name); });
}

// The null checks are needed because the constructor can return before these objects exist. The
// attribute page was created with a reference to this dialog, so it is released while the dialog's
// other members are still alive.
UVMANDIALOG::~UVMANDIALOG() {
    if (oxvdata_) oxvdata_->DESTROY();
    if (uvdata_) uvdata_->DESTROY();
    attPage_.reset();
}

// Passing an empty command removes the entry, after which the button shows the not-implemented
// notice again. The change applies to all open dialogs because they share the table.
void UVMANDIALOG::setCommand(const std::string& buttonName, Command command) {
    if (command)
        commands()[buttonName] = std::move(command);
    else
        commands().erase(buttonName);
}

void UVMANDIALOG::runCommand(const std::string& buttonName) {
    auto it = commands().find(buttonName);
    if (it == commands().end()) {
        app::NOTIMPLEMENTED(app::handleOf(window()));
        return;
    }
    it->second(*this);
}

// Reloads everything from the top down: the tree first, then the branch selected in it, then that
// branch's circuits, then the fields. Each step reads what the one before it set, so the order
// matters.
void UVMANDIALOG::fillStructureTree() {
    auto& tv = get<app::OYTREEVIEW>("TVSTRUCT");
    classification::SETUPTV(*obs_, tv);
    classification::OBS2TV(*obs_, tv, 0);
    SETCURRENTSTRUCTOZ();
    uvdata_->DATA2LV(structOz_, get<app::OXLVHK>("LVDATA"));
    structOz_ = common::trimSpaces(structOz_);
    SETCURRENTDATAOZ();
    DISPLAYDATA();
    MODECONTROLS();
}

// ---- selection ----------------------------------------------------------------------------------

void UVMANDIALOG::SETCURRENTSTRUCTOZ() {
    // Keeps one rule: structOz_ is empty whenever structItem_ is null. MODECONTROLS relies on it
    // and tests just the string to know whether a branch is selected.
    const std::string name = get<app::OYTREEVIEW>("TVSTRUCT").selectedItem();
    structItem_ = name.empty() || !obs_ ? nullptr : obs_->SEEKOB(name);
    structOz_ = structItem_ ? name : std::string();
}

void UVMANDIALOG::TREEVIEWSELECTIONCHANGED() {
    // While the tree is being refilled its selection changes are not the user's, so they must
    // neither save nor reload anything.
    if (treeRefill) return;
    // The save has to come first, while structOz_ still names the branch being left. If it is
    // refused, SAVEREC uses that old key to go back, and the new branch is not loaded.
    if (!SAVEREC()) return;
    SETCURRENTSTRUCTOZ();
    uvdata_->DATA2LV(structOz_, get<app::OXLVHK>("LVDATA"));
    structOz_ = common::trimSpaces(structOz_);
    SETCURRENTDATAOZ();
    DISPLAYDATA();
    MODECONTROLS();
}

// SAVEREC also reads the new list selection through SETCURRENTDATAOZ, which is why that call
// doesn't appear here.
void UVMANDIALOG::DISPATCHLVS(const std::string&) {
    if (!SAVEREC()) return;
    DISPLAYDATA();
    MODECONTROLS();
}

// Copies the list selection into selectedNos_, selected_ and dataOz_. All three are emptied first,
// so with nothing selected no key of an earlier circuit remains.
void UVMANDIALOG::SETCURRENTDATAOZ() {
    auto& lv = get<app::OXLVHK>("LVDATA");
    selectedNos_ = lv.selectedItems();
    selected_.clear();
    for (int no : selectedNos_)
        if (auto it = lv.item(no)) selected_.push_back(*it);
    dataOz_.clear();
    if (selected_.empty()) return;
    const auto ozs = uvdata_->GETOZSFROMLVITEMS(selected_);
    if (ozs.empty()) return;
    // With several circuits selected, dataOz_ is the reference point for inserting. For the keys
    // A, B and C it is A when the insert-before box is checked and C when it isn't.
    dataOz_ = get<gui::Button>("CBINSERTBEFORE").isChecked() ? ozs.front() : ozs.back();
}

// List positions count from 1, so 0 can mean that the circuit is not listed. Both keys are trimmed
// because one may carry the padding of a database field and the other not.
int UVMANDIALOG::listItemOf(const std::string& circuitOz) const {
    const auto& lv = get<app::OXLVHK>("LVDATA");
    for (int i = 1; i <= lv.itemCount(); ++i)
        if (const auto* it = lv.itemRef(i)) {
            const auto ozs = uvdata_->GETOZSFROMLVITEMS({*it});
            if (!ozs.empty() && common::trimSpaces(ozs.front()) == common::trimSpaces(circuitOz)) return i;
        }
    return 0;
}

bool UVMANDIALOG::GOTOREC(const std::string& structOz, const std::string& circuitOz, bool display) {
    auto& tv = get<app::OYTREEVIEW>("TVSTRUCT");
    // Copied before anything is selected: SAVEREC passes structOz_ itself by reference, and
    // SETCURRENTSTRUCTOZ below overwrites that member.
    const std::string s = common::trimSpaces(structOz);
    if (tv.selectedItem() != s) {
        tv.selectItem(s);
        tv.ensureVisible(s);
        SETCURRENTSTRUCTOZ();
    }
    // Seeks the record, refills the list with this circuit selected, and reads that selection back
    // into the members. With display false the edit fields stay untouched, which SAVEREC needs to
    // keep refused input on screen.
    uvdata_->SEEKOZ(circuitOz);
    std::string padded = s;
    uvdata_->DATA2LV(padded, get<app::OXLVHK>("LVDATA"), CircuitSelection(circuitOz));
    SETCURRENTDATAOZ();
    if (display) {
        DISPLAYDATA();
        MODECONTROLS();
    }
    return true;
}

// ---- display ------------------------------------------------------------------------------------

void UVMANDIALOG::DISPLAYDATA() {
    // The sum covers all selected circuits, while the fields below need exactly one. The flag
    // starts as false and is taken from the record only when a single selected circuit is found.
    get<gui::Edit>("SLESUMME").setText(fixed(uvdata_->BUILDLEISTUNGSUMMEFROMLVITEMS(selected_), 7, 2));
    pageInsert_ = false;
    app::OXDBSERVER* db = uvdata_->_XODB();
    const bool one = selected_.size() == 1;
    if (one && uvdata_->SEEKOZ(dataOz_)) {
        pageInsert_ = db->getLogical("PAGEINSERT");
        symbolName_ = common::trimSpaces(db->getString("FNAME"));
    }
    // Nothing, several circuits, or a page insertion: the circuit fields are emptied. For a page
    // insertion symbolName_ is kept, because DISPLAYSLIDE builds the drawing's file name from it.
    if (!one || pageInsert_) {
        get<gui::Edit>("SLESTRKRNR").setText("");
        if (!one) symbolName_.clear();
        get<gui::Button>("CBFF").setChecked(false);
        get<gui::Button>("CBGAP").setChecked(false);
        get<gui::Edit>("SLEGAP").setText("");
        symdata_.reset();
        busbarLink_.clear();
        get<gui::Edit>("SLEKW").setText("");
        get<gui::Edit>("SLEGLF").setText("");
        sym1_.clear();
        avsym_.assign(KMAXAVSYM, std::string());
        avsymIndex_ = 0;
    } else {
        uvdata_->SEEKOZ(dataOz_);
        // Must run before STRKRNR is read, since it can rewrite that number in the current record
        // from the busbar link.
        DYNAMICLINK();
        get<gui::Edit>("SLESTRKRNR").setText(std::to_string(static_cast<long long>(db->getNumber("STRKRNR"))));
        symbolName_ = common::trimSpaces(db->getString("FNAME"));
        get<gui::Button>("CBFF").setChecked(db->getLogical("FF"));
        // A gap of 0 means no gap, so the check box is derived from the number. displayedValues
        // does the reverse and returns 0 when the box is not checked.
        const double gap = db->getNumber("GAP");
        get<gui::Button>("CBGAP").setChecked(gap != 0);
        get<gui::Edit>("SLEGAP").setText(gap != 0 ? std::to_string(static_cast<long long>(gap)) : std::string());
        symdata_ = symbolName_.empty() ? nullptr : oxvdata_->GETSYMBOLDATA(inFolder(libPath_, symbolName_));
        busbarLink_ = common::trimSpaces(db->getString("OBOZ3"));
        get<gui::Edit>("SLEKW").setText(fixed(db->getNumber("KW"), 7, 2));
        get<gui::Edit>("SLEGLF").setText(fixed(db->getNumber("GLF"), 4, 2));
        sym1_ = common::trimSpaces(db->getString("SYM1"));
        avsym_.clear();
        avsym_.push_back(common::trimSpaces(db->getString("SYM2")));
        // SYM2 is the first further symbol; the memo holds the rest, one per line. Blank lines are
        // kept because position counts: SYM2 of A with the memo lines B, blank and C gives A, B,
        // an empty slot and C. A final line break adds no extra entry. The list is then filled
        // with empty slots up to its full length.
        const std::string memo = db->getMemo("AVSYM");
        std::size_t at = 0;
        while (at < memo.size()) {
            std::size_t end = memo.find("\r\n", at);
            if (end == std::string::npos) end = memo.size();
            avsym_.push_back(memo.substr(at, end - at));
            at = end + 2;
        }
        while (avsym_.size() < static_cast<std::size_t>(KMAXAVSYM) + 1) avsym_.push_back({});
        // Index 0 means that no position is shown. A position already chosen is kept, so someone
        // stepping through circuits continues to see the same further symbol of each.
        if (avsymIndex_ == 0) avsymIndex_ = 1;
        MODEVSYM();
    }
    DISPLAYSLIDE();
    DISPLAYATTRIBS();
    CLEARERRMSG();
}

// Derives the enabled state of the buttons from structOz_, selected_, the clipboard and
// pageInsert_. It changes none of them, so it has to be called again after any of them changes.
void UVMANDIALOG::MODECONTROLS() {
    const bool s = !structOz_.empty();
    const int n = static_cast<int>(selected_.size());
    // New and paste normally need a selected circuit as their reference point. An empty list has
    // none to offer, so there they are allowed without one; otherwise a new branch could never get
    // its first circuit.
    const bool empty = get<app::OXLVHK>("LVDATA").itemCount() == 0;
    const bool clip = !clipboard_.empty();
    // Tells whether the selected branch is on the top level of the structure, the one level on
    // which PBFRAME is enabled.
    const bool level1 = s && system_ && system_->_XOOZMASK && system_->_XOOZMASK->THISTITELSTUFIG(structOz_) == 1;
    auto set = [&](const char* name, bool on) {
        // A control the window doesn't have is passed over, so the lists below may name it without
        // harm.
        if (gui::Control* c = control(name)) c->setEnabled(on);
    };
    set("PBFRAME", s && level1);
    for (const char* c : {"PBCADPREP", "PBCAD", "PBCM"}) set(c, s);
    set("PBSTRKRSORT", s && n >= 2);
    for (const char* c : {"PBDEL", "PBCOPY", "PBCUT", "PBSTRKRPLUS", "PBSTRKRMINUS"}) set(c, s && n >= 1);
    set("PBNEW", s && (n >= 1 || empty));
    set("PBPASTE", s && clip && (n >= 1 || empty));
    for (const char* c : {"PBBROWSEVSYM", "PBINSDWG"}) set(c, s && n == 1);
    for (const char* c : kDetailControls) set(c, s && n == 1 && !pageInsert_);
    set("SLEGAP", s && n == 1 && get<gui::Button>("CBGAP").isChecked());
}

bool UVMANDIALOG::CHECKINPUT() {
    // Shows the message, puts the cursor in the field and ends the check, so the user sees one
    // problem at a time, in the order of the tests below.
    auto fail = [&](const char* field, const char* message) {
        ERRMSG(message);
        if (gui::Control* c = control(field)) c->setFocus();
        return false;
    };
    if (!validCount(get<gui::Edit>("SLESTRKRNR").text()))
        return fail("SLESTRKRNR", "Ungültige Stromkreis-Nr. (0-9999).");
    // The gap counts only while its box is checked. Text left in the disabled field must not block
    // a save.
    if (get<gui::Button>("CBGAP").isChecked() && !validCount(get<gui::Edit>("SLEGAP").text()))
        return fail("SLEGAP", "Ungültiger Wert für Lücke (0-9999).");
    // The upper limits match the display widths: 9999.99 fills the 7 characters given to SLEKW,
    // and 9.99 the 4 given to SLEGLF.
    if (!validReal(get<gui::Edit>("SLEKW").text(), 9999.99))
        return fail("SLEKW", "Ungültiger Wert für Leistung (0.00 - 9999.99).");
    if (!validReal(get<gui::Edit>("SLEGLF").text(), 9.99))
        return fail("SLEGLF", "Ungültiger Wert für GLF (0.00 - 9.99).");
    CLEARERRMSG();
    return true;
}

// ---- saving -------------------------------------------------------------------------------------

CircuitValues UVMANDIALOG::displayedValues() const {
    // Mixes values read from the controls with those held in members, such as the symbols and the
    // busbar link. The texts are converted without a check, so CHECKINPUT must have passed before;
    // PBSAVE sees to that.
    CircuitValues v;
    v.number = static_cast<int>(app::OXVAL(common::trimSpaces(get<gui::Edit>("SLESTRKRNR").text())));
    v.symbol = symbolName_;
    v.phase = get<gui::ComboBox>("CBPHASE").currentValue();
    v.power = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEKW").text()));
    v.factor = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEGLF").text()));
    v.pageBreak = get<gui::Button>("CBFF").isChecked();
    v.gap = get<gui::Button>("CBGAP").isChecked()
                ? static_cast<int>(app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEGAP").text())))
                : 0;
    v.attributes = attribs_->ATTS2UVDBSTRING();
    v.busbarLink = busbarLink_;
    v.symbol1 = sym1_;
    v.furtherSymbols = avsym_;
    v.pageInsert = pageInsert_;
    return v;
}

// The values are the ones on screen, whichever circuit they go to. A nonzero itemNo names the list
// line to write, which need no longer be the selected one; 0 means the current dataOz_ and the
// first selected line.
void UVMANDIALOG::SAVE2DB(int itemNo, bool storeHistory) {
    auto& lv = get<app::OXLVHK>("LVDATA");
    std::string oz = dataOz_;
    if (itemNo) {
        if (auto it = lv.item(itemNo)) {
            const auto ozs = uvdata_->GETOZSFROMLVITEMS({*it});
            oz = ozs.empty() ? std::string() : ozs.front();
        }
    } else if (!selectedNos_.empty()) {
        itemNo = selectedNos_.front();
    }
    // The outcome is left in saveRefused_ for PBSAVE to read. After a refusal neither the
    // attribute history nor the list line is touched.
    saveRefused_ = !uvdata_->SAVEREC(oz, displayedValues());
    if (saveRefused_) return;
    // Comes before the list line is refreshed, because the link can still change the circuit
    // number.
    DYNAMICLINK();
    if (storeHistory) attvals_->STOREATTRIBS(*attribs_);
    if (itemNo) uvdata_->REFRESHLVITEM(lv, itemNo);
}

bool UVMANDIALOG::PBSAVE(int itemNo, bool storeHistory) {
    if (!CHECKINPUT()) return false;
    // Clears the failure of any earlier write, so that the test below can tell a failed write in
    // this save from a record that is merely locked.
    fs::clearWriteFailure();
    SAVE2DB(itemNo, storeHistory);
    if (saveRefused_) {
        // A write that failed (a full disk) is said with its file and reason.
        if (fs::lastWriteFailure()) {
            CLEARERRMSG();
            return app::NOTSAVED(app::handleOf(window()), uvdata_->_XODB() ? uvdata_->_XODB()->path() : std::string());
        }
        // The edit stays on screen; the user can save it once the record is free.
        ERRMSG("Abgang nicht gespeichert: Datensatz gesperrt.");
        return false;
    }
    // SAVEREC passes a line number and may already have moved the selection on, so it leaves the
    // display to its caller. A save without one concerns the circuit on screen, which is shown
    // again as stored.
    if (!itemNo) DISPLAYDATA();
    return true;
}

bool UVMANDIALOG::SAVEREC() {
    int rememberedNo = 0;
    std::string rememberedOz;
    if (selected_.size() == 1 && !selectedNos_.empty()) {
        rememberedNo = selectedNos_.front();
        rememberedOz = dataOz_;
    }
    const bool wasPage = pageInsert_;
    SETCURRENTDATAOZ();
    if (!rememberedNo) return true;
    // A page insertion shown as one has nothing of its own to save: its
    // circuit fields are empty and would be refused.
    if (wasPage && uvdata_->SEEKOZ(rememberedOz) && uvdata_->_XODB()->getLogical("PAGEINSERT")) return true;
    if (!PBSAVE(rememberedNo, false)) {
        // Going back to the refused circuit reselects tree and list. The message is put back
        // afterwards so that the reason stays visible next to the unsaved input.
        const std::string message = errorLine() ? errorLine()->caption() : std::string();
        GOTOREC(structOz_, rememberedOz, false);
        if (errorLine()) errorLine()->setCaption(message);
        return false;
    }
    return true;
}

void UVMANDIALOG::PBCLOSE() {
    // Input that can't be saved keeps the dialog open.
    if (SAVEREC()) ENDDIALOG(0);
}

void UVMANDIALOG::TOOLTIPINIT() {
    const std::vector<std::pair<const char*, std::string>> tips = {
        {"PBNEW", app::_T("Neuen Abgang anlegen")},
        {"CBINSERTBEFORE", app::_T("<MARKIERT> 'Einfügen' oder 'Neu' vor dem selektierten Abgang") + "\r\n" +
                               app::_T("<NICHT MARKIERT> 'Einfügen' oder 'Neu' nach dem selektierten Abgang")},
        {"PBCOPY", app::_T("Kopieren in die Zwischenablage [Ctrl-C]")},
        {"PBCUT", app::_T("Ausschneiden in die Zwischenablage [Ctrl-X]")},
        {"PBPASTE", app::_T("Einfügen aus der Zwischenablage [Ctrl-V]")},
        {"PBCLOSE", app::_T("Ende")},
        {"PBDEL", app::_T("Löschen [Del]")},
        {"PBSTRUCT", app::_T("Verteilung und Sammelschienen eingeben, ändern")},
        {"PBSTRKRPLUS", app::_T("Stromkreis-Nr. um 1 erhöhen")},
        {"PBSTRKRMINUS", app::_T("Stromkreis-Nr. um 1 vermindern")},
        {"PBSTRKRSORT", app::_T("Stromkreise aufteigend sortieren")},
        {"PBDELVSYM1", app::_T("Symbol entfernen")},
        {"PBDELVSYM2", app::_T("Symbol entfernen")},
    };
    for (const auto& [name, text] : tips)
        if (gui::Control* c = control(name)) common::SETTOOLTIP(*c, text);
}

// ---- symbols, previews, busbar link and attributes ---------------------------------------------

void UVMANDIALOG::setPreviewDrawing(const std::string& file) {
    // The image is decoded only if the drawing supplied one; otherwise an empty picture replaces
    // the previous preview. A failure is only noted in the drawings module's shared flag, which
    // DISPLAYSLIDE evaluates and clears.
    auto& pv = get<gui::BitmapControl>("DWGPREVIEW");
    std::vector<unsigned char> png;
    const auto state = drawings::readDrawingPreview(file, &png);
    QImage img;
    if (state == drawings::PreviewState::Image) img.loadFromData(png.data(), static_cast<int>(png.size()));
    // Scaled to fit without distortion: a picture of 400 by 200 in a control of 100 by 100 becomes
    // 100 by 50.
    pv.setImage(img.isNull() ? QImage() : img.scaled(pv.geometry().w, pv.geometry().h, Qt::KeepAspectRatio));
    if (state == drawings::PreviewState::Failed) drawings::setPreviewFailed(true);
}

void UVMANDIALOG::DISPLAYSLIDE() {
    auto& slide = get<common::OXICON>("SLIDE");
    auto& s1 = get<common::OXICON>("SYM1");
    auto& s2 = get<common::OXICON>("SYM2");
    auto& pv = get<gui::BitmapControl>("DWGPREVIEW");
    // A page insertion is a drawing in the project directory and gets the large preview. A
    // circuit's symbols come from the library folder as slides. Only one of the two views is
    // visible at a time.
    if (pageInsert_) {
        pv.show();
        slide.hide();
        s1.BLANK();
        s2.BLANK();
        // The flag outlives this call, so it is cleared before, to ignore an older failure, and
        // again after, so this one isn't reported twice.
        drawings::setPreviewFailed(false);
        setPreviewDrawing(fs::join(app::currentProjectDirectory(), symbolName_ + cadExt()).string());
        if (drawings::previewFailed())
            app::MBOX(app::handleOf(window()), "Keine Voransicht möglich. DWG-Datei ggf. wiederherstellen.", "Warnung",
                      gui::MB_ICONWARNING | gui::MB_TASKMODAL);
        drawings::setPreviewFailed(false);
        return;
    }
    pv.hide();
    slide.show();
    auto show = [&](common::OXICON& c, const std::string& name) {
        if (name.empty()) {
            c.BLANK();
            return;
        }
        c.SETIMAGE(inFolder(libPath_, name) + slideExtension());
        c.DISPLAYIMAGE();
    };
    show(slide, symbolName_);
    show(s1, sym1_);
    // No further symbol is chosen while avsymIndex_ is 0; the second icon is then blanked like one
    // with an empty name.
    const auto further = GETAVSYM();
    show(s2, further ? *further : std::string());
}

void UVMANDIALOG::DISPLAYATTRIBS() {
    auto& link = get<gui::Edit>("SLESS1SS2");
    link.setText("");
    auto& phase = get<gui::ComboBox>("CBPHASE");
    // Without symbol data nothing says which attributes or phases apply, so the lists are emptied
    // and the controls switched off.
    if (!symdata_ || pageInsert_) {
        phase.clear();
        if (attPage_) attPage_->DISABLECONTROLS();
        attribs_->RESET();
        link.setEnabled(false);
        get<gui::Button>("PBPICKSS1SS2").setEnabled(false);
    } else {
        // Symbols of this kind connect one busbar to another. Only for them can a target busbar be
        // picked.
        const bool coupling = symdata_->_XSISS == OXVDATA::KSS1_2;
        link.setEnabled(coupling);
        get<gui::Button>("PBPICKSS1SS2").setEnabled(coupling);
        auto ob = coupling ? obs_->SEEKOB(busbarLink_) : nullptr;
        // The field shows the busbar's description, while the member holds its key. A link that is
        // empty, not in the tree or not used by this symbol is dropped from the member, so the
        // next save stores it empty.
        if (ob && !busbarLink_.empty())
            link.setText(ob->_XCDESCR);
        else
            busbarLink_.clear();
        if (attPage_) attPage_->ENABLECONTROLS();
        app::OXDBSERVER* db = uvdata_->_XODB();
        // Other calls may have moved the current record, so the circuit is sought again. If it
        // isn't found, the attributes and the phase start out empty instead of taking another
        // circuit's values.
        const bool onRecord = uvdata_->SEEKOZ(dataOz_);
        attribs_->READFROMUVDB(symdata_->_XAATTCODES, onRecord ? db->getMemo("ATTVALS") : std::string());
        // Must follow the reading of the attributes, which would otherwise replace the target text
        // set here.
        DYNAMICLINKDESCR(busbarLink_, *attribs_);
        OXVPHASEN::FILLLB(symdata_->_XSIPOLE, phase,
                          onRecord ? common::trimSpaces(db->getString("PHASE")) : std::string());
    }
    if (attPage_) attPage_->INITLV();
}

bool UVMANDIALOG::MODEVSYM() {
    // The caption is one higher than the index because sym1_ counts as the first symbol:
    // avsymIndex_ 1 reads Symbol 2. The two buttons are disabled at the ends of the range.
    get<gui::Button>("PBPICKSYM2").setCaption(app::_T("Symbol") + " " + std::to_string(avsymIndex_ + 1) + " ...");
    get<gui::Button>("PBVSYMMINUS").setEnabled(avsymIndex_ != 1);
    get<gui::Button>("PBVSYMPLUS").setEnabled(avsymIndex_ != KMAXAVSYM);
    return true;
}

// The index counts from 1 and the vector from 0. Index 0, or one past the end, yields no value,
// which differs from an empty string, an existing slot without a symbol.
std::optional<std::string> UVMANDIALOG::GETAVSYM() const {
    if (avsymIndex_ <= 0 || avsymIndex_ > static_cast<int>(avsym_.size())) return std::nullopt;
    return avsym_[static_cast<std::size_t>(avsymIndex_ - 1)];
}

bool UVMANDIALOG::PBVSYMPLUS() {
    // Stepping changes only which symbol is shown, not the circuit, so nothing is saved. False
    // means that the end was reached.
    if (avsymIndex_ >= KMAXAVSYM) return false;
    ++avsymIndex_;
    MODEVSYM();
    DISPLAYSLIDE();
    return true;
}

bool UVMANDIALOG::PBVSYMMINUS() {
    if (avsymIndex_ <= 1) return false;
    --avsymIndex_;
    MODEVSYM();
    DISPLAYSLIDE();
    return true;
}

std::string UVMANDIALOG::chooseSymbol(const std::string& startPath) {
    const SymbolChoice c = schematicData().OXVINSDIALOG(window(), false, startPath, mode_);
    // A nonzero status, such as a cancelled choice, becomes an empty string, which the callers
    // take as leave everything as it is.
    if (c.status != 0) return {};
    return c.symbol;
}

void UVMANDIALOG::PBBROWSEVSYM() {
    std::string start = inFolder(libPath_, symbolName_);
    // The chooser opens at the current symbol, else at the one picked last, else at the library
    // folder.
    if (symbolName_.empty()) start = lastSymbol_.empty() ? libPath_ + "\\" : inFolder(libPath_, lastSymbol_);
    const std::string chosen = chooseSymbol(start);
    if (chosen.empty()) return;
    // The chosen path gets the drawing extension and is reduced to the name that is stored, the
    // one inFolder joins to libPath_ again.
    symbolName_ = OXVSYMBOLNAME(mode_, chosen + cadExt(), libPath_)._XCSYMBOLNAME;
    lastSymbol_ = symbolName_;
    symdata_ = oxvdata_->GETSYMBOLDATA(inFolder(libPath_, symbolName_));
    if (!symdata_ || symdata_->_XSISS != OXVDATA::KSS1_2) busbarLink_.clear();
    if (pageInsert_) {
        // A page insertion becomes a circuit: it takes the stored circuit
        // number into the emptied field so that the save below can pass.
        pageInsert_ = false;
        // Since the flag is now false, SAVEREC no longer takes its early return for page
        // insertions and really writes the circuit.
        if (uvdata_->SEEKOZ(dataOz_))
            get<gui::Edit>("SLESTRKRNR")
                .setText(std::to_string(static_cast<long long>(uvdata_->_XODB()->getNumber("STRKRNR"))));
        avsym_.assign(KMAXAVSYM + 1, std::string());
        avsymIndex_ = 1;
        MODEVSYM();
        MODECONTROLS();
    }
    // Displaying comes before saving because DISPLAYATTRIBS loads the attribute set of the new
    // symbol, and the save stores what attribs_ then holds.
    DISPLAYSLIDE();
    DISPLAYATTRIBS();
    SAVEREC();
}

void UVMANDIALOG::PBPICKSYM1() {
    std::string start = inFolder(libPath_, sym1_);
    if (sym1_.empty())
        start = lastSym1_.empty() ? inFolder(libPath_, settings_->_XCSYMCOMPONENTS) + "\\"
                                  : inFolder(libPath_, lastSym1_);
    const std::string chosen = chooseSymbol(start);
    if (chosen.empty()) return;
    // The chooser lets the user go to any folder, so the path must contain the component folder's
    // name. Both sides are case-folded, so spelling in capitals makes no difference.
    if (fs::foldCase(chosen).find(fs::foldCase(settings_->_XCSYMCOMPONENTS)) == std::string::npos) {
        app::MBOX(app::handleOf(window()), "Ungültige Auswahl für Symbol.", "Info", kUvInfo);
        return;
    }
    sym1_ = OXVSYMBOLNAME(mode_, chosen + cadExt(), libPath_)._XCSYMBOLNAME;
    lastSym1_ = sym1_;
    DISPLAYSLIDE();
    SAVEREC();
}

void UVMANDIALOG::PBPICKSYM2() {
    // With no position shown there is no slot to fill. The test also keeps i within both avsym_
    // and lastAvsym_.
    if (avsymIndex_ < 1 || avsymIndex_ > KMAXAVSYM) return;
    const auto i = static_cast<std::size_t>(avsymIndex_ - 1);
    std::string start = inFolder(libPath_, avsym_[i]);
    if (avsym_[i].empty())
        start = lastAvsym_[i].empty() ? inFolder(libPath_, settings_->_XCSYMCOMPONENTS) + "\\"
                                      : inFolder(libPath_, lastAvsym_[i]);
    const std::string chosen = chooseSymbol(start);
    if (chosen.empty()) return;
    if (fs::foldCase(chosen).find(fs::foldCase(settings_->_XCSYMCOMPONENTS)) == std::string::npos) {
        app::MBOX(app::handleOf(window()), "Ungültige Auswahl für Symbol.", "Info", kUvInfo);
        return;
    }
    avsym_[i] = OXVSYMBOLNAME(mode_, chosen + cadExt(), libPath_)._XCSYMBOLNAME;
    lastAvsym_[i] = avsym_[i];
    DISPLAYSLIDE();
    SAVEREC();
}

void UVMANDIALOG::PBDELVSYM1() {
    sym1_.clear();
    DISPLAYSLIDE();
    SAVEREC();
}

void UVMANDIALOG::PBDELVSYM2() {
    // The slot is emptied, not removed, so the symbols after it keep their numbers.
    if (avsymIndex_ >= 1 && avsymIndex_ <= static_cast<int>(avsym_.size()))
        avsym_[static_cast<std::size_t>(avsymIndex_ - 1)].clear();
    DISPLAYSLIDE();
    SAVEREC();
}

void UVMANDIALOG::PBPICKSS1SS2() {
    const auto* mask = system_->_XOOZMASK.get();
    // A coupling feeds a busbar exactly one level below its own, so on the deepest level there is
    // nothing to pick. From level 2, for example, the dialog is asked for level 3.
    const int level = mask ? mask->THISTITELSTUFIG(structOz_) : 0;
    if (level >= system_->_XSILEVELS) {
        app::MBOX(app::handleOf(window()), "Maximale Staffelungstiefe für Sammelschienen erreicht.", "Info",
                  gui::MB_ICONINFORMATION);
        return;
    }
    const std::string start = obs_->SEEKOB(busbarLink_) && !busbarLink_.empty() ? busbarLink_ : structOz_;
    // The reference object only borrows the tree; obs_ keeps owning it and stays alive while the
    // pick dialog runs.
    auto boardTree = std::make_shared<classification::OYOBSREF>();
    boardTree->tree = obs_.get();
    const auto outcome = app::showLaterDialog("OSYSTEMPICKDIALOG", app::handleOf(window()),
                                              {Value(boardTree), Value(start), Value(Value::Array{Value(level + 1)}),
                                               Value(structOz_), Value(app::_T("Sammelschiene wählen"))});
    if (!outcome || outcome->status != 0) return;
    auto it = outcome->results.find("_XCOB");
    if (it == outcome->results.end()) return;
    busbarLink_ = common::trimSpaces(it->second.textOr());
    if (settings_->_XLDYNAMICLINKS) {
        // DYNAMICLINK writes into the current record, so this circuit must be made current first.
        // Its result may have leading zeros, which the conversion drops: 05 is shown as 5.
        uvdata_->SEEKOZ(dataOz_);
        const std::string part = DYNAMICLINK(busbarLink_);
        if (!part.empty()) get<gui::Edit>("SLESTRKRNR").setText(std::to_string(std::atoi(part.c_str())));
    }
    // The link itself is only held in busbarLink_ and shown here. It reaches the record with the
    // next save.
    DISPLAYATTRIBS();
}

void UVMANDIALOG::PBEDIT() {
    if (attPage_) attPage_->EDITATTS();
}

// ---- cross references and dynamic links ---------------------------------------------------------

bool UVMANDIALOG::GENLINKS() {
    // Works on the whole board in four steps: clear the old links, resolve each busbar coupling,
    // collect the pages, and chain them to one another. Earlier steps are already stored when a
    // later one stops, so after a false result the links can be partly rebuilt.
    ERRMSG("Berechne Querverweise ...");
    OXATTRIBS list(attdefs_);
    app::OXDBSERVER* db = uvdata_->_XODB();
    const auto* mask = system_->_XOOZMASK.get();
    // The first level of the key identifies the board, so the run covers all its busbars,
    // whichever branch is selected.
    const std::string b = mask ? mask->GETTITELOZPARTS(structOz_, 1, 1) : structOz_;
    // True while the current record belongs to the board. The loops end at the first record with
    // another prefix, so they depend on the table's order keeping a board's circuits together.
    auto inBoard = [&] {
        if (db->eof() || b.empty()) return false;
        const std::string v = db->getString("OBOZ1");
        return v.compare(0, b.size(), b) == 0;
    };
    db->setOrder(1);
    if (b.empty() || !db->seek(b) || !inBoard()) {
        ERRMSG("Aktuelle Verteilung enthält keine Abgänge.");
        return false;
    }
    // A write that fails stops the run: the box names the circuit.
    auto notSaved = [&](const std::string& oz) {
        CLEARERRMSG();
        return app::NOTSAVED(app::handleOf(window()), circuitRecordText(*db, oz));
    };
    for (; inBoard(); db->skip(1)) {
        const std::string oboz1 = db->getString("OBOZ1");
        // A locked record is passed over and keeps its old link fields; it doesn't stop the run.
        if (!db->LOCKREC(common::trimSpaces(oboz1))) continue;
        const bool ok = db->putString("PLINKFROM", "") && db->putString("PLINKTO", "") &&
                        db->putString("SSLINKTO", "") && db->commit();
        db->unlock();
        if (!ok) return notSaved(oboz1);
    }
    db->seek(b);
    for (; inBoard(); db->skip(1)) {
        if (db->getLogical("PAGEINSERT")) continue;
        const std::string fname = common::trimSpaces(db->getString("FNAME"));
        const auto sym = fname.empty() ? nullptr : oxvdata_->GETSYMBOLDATA(inFolder(libPath_, fname));
        if (!sym || sym->_XSISS != OXVDATA::KSS1_2) continue;
        const std::string oboz1 = db->getString("OBOZ1");
        const std::string s = uvdata_->EXTRACTSTRUCTFROMOZ(oboz1);
        std::string link = common::trimSpaces(db->getString("OBOZ3"));
        const auto fed = link.empty() ? nullptr : obs_->SEEKOB(link);
        std::string targetPage, targetBusbar;
        if (fed) {
            const int sLevel = mask ? mask->THISTITELSTUFIG(s) : 0;
            const int fedLevel = mask ? mask->THISTITELSTUFIG(link) : 0;
            // The target must be a direct child of the circuit's own busbar. If each level took
            // one character, busbar 12 could feed 123, but not 133, which has another parent, nor
            // 1234, which is two levels down. The offending circuit is selected so that the user
            // can correct it.
            if (fedLevel != sLevel + 1 || link.compare(0, s.size(), s) != 0) {
                GOTOREC(s, oboz1);
                ERRMSG("Ungültiger Querverweis SS1->SS2");
                get<gui::Edit>("SLESS1SS2").setFocus();
                return false;
            }
            targetPage = uvdata_->SEEKBLATT(link, UVDATA::EXTRACTPAGEFROMOBOZ3(db->getString("OBOZ2")));
            targetBusbar = fed->_XCDESCR;
        }
        // A coupling without a link gets here too, with both targets empty, so references from an
        // earlier run are blanked as well.
        if (!db->LOCKREC(common::trimSpaces(oboz1))) continue;
        bool ok = db->putString("SSLINKTO", targetPage);
        list.READFROMUVDB(sym->_XAATTCODES, db->getMemo("ATTVALS"));
        OXAUTOATTSERVER::Values values;
        values.targetBusbar = targetBusbar;
        values.pageTo = targetPage;
        // The method works on list through this context. The changed attributes are then written
        // back to the same record. The result is collected in ok so that the record is unlocked
        // before a failure ends the run.
        OXAUTOATTSERVER context(values, &list, settings_.get(), attvals_.get());
        OXAUTOATTMETHODLINKS method(context);
        if (method._XSIRC == 0) method.INVOKE();
        ok = ok && db->putMemo("ATTVALS", list.ATTS2UVDBSTRING());
        ok = ok && db->commit();
        db->unlock();
        if (!ok) return notSaved(oboz1);
    }
    std::vector<UVMANPAGELINK> pages;
    // The second order brings the circuits of a page together, so a change of page marks its first
    // record, where the page links are kept. Circuits on pages 1, 1, 2, 3, 3 give three entries.
    db->setOrder(2);
    if (db->seek(b)) {
        std::string previous;
        bool first = true;
        for (; inBoard(); db->skip(1)) {
            const std::string page = UVDATA::EXTRACTPAGEFROMOBOZ3(db->getString("OBOZ2"));
            // The separate flag is needed because the first page may have an empty name, which
            // would equal the initial value of previous.
            if (first || page != previous)
                pages.emplace_back(common::trimSpaces(db->getString("PLINKFROM")),
                                   common::trimSpaces(db->getString("PLINKTO")), page, db->recNo());
            previous = page;
            first = false;
            lastPage_ = page;
        }
    }
    db->setOrder(1);
    // Chains neighbouring pages: for 1, 2 and 3, page 1 points to 2, page 2 comes from 1 and
    // points to 3, and page 3 comes from 2. The first keeps no origin and the last no target.
    // Where a page already has an origin, that pair is left as it stands.
    for (std::size_t i = 0; i + 1 < pages.size(); ++i)
        if (pages[i + 1]._XCPAGEFROM.empty()) {
            pages[i]._XCPAGETO = pages[i + 1]._XCPAGE;
            pages[i + 1]._XCPAGEFROM = pages[i]._XCPAGE;
        }
    for (const auto& p : pages) {
        if (p.SAVE2DB(*db)) continue;
        // The failed attempt may have left the table elsewhere, so the record is selected again
        // before its key is read for the message.
        db->goTo(p._XIRECNO);
        return notSaved(db->getString("OBOZ1"));
    }
    CLEARERRMSG();
    return true;
}

// Derives the circuit number from the busbar link: the given key or, without one, the link in the
// current record. The number goes into the current record, so the caller must have positioned it.
// An empty result means no link or that the feature is switched off.
std::string UVMANDIALOG::DYNAMICLINK(std::optional<std::string> oz) {
    app::OXDBSERVER* db = uvdata_ ? uvdata_->_XODB() : nullptr;
    if (!db) return {};
    const std::string link = oz ? common::trimSpaces(*oz)
                                : (db->eof() ? std::string() : common::trimSpaces(db->getString("OBOZ3")));
    if (link.empty() || !settings_ || !settings_->_XLDYNAMICLINKS) return {};
    const auto* mask = system_->_XOOZMASK.get();
    // Takes the part of the key on its own deepest level. If that part is 05, the record gets the
    // number 5 and the caller the text 05. A locked record stays unchanged, but the part is still
    // returned.
    std::string part = mask ? mask->GETTITELOZPARTS(link, mask->THISTITELSTUFIG(link), 1) : link;
    if (!db->eof() && db->LOCKREC(common::trimSpaces(db->getString("OBOZ1")))) {
        // The number follows the link and is written anew each time the
        // circuit is listed or saved: a write that fails here is not reported.
        (void)(db->putNumber("STRKRNR", app::OXVAL(part)) && db->commit());
        db->unlock();
    }
    return part;
}

std::optional<bool> UVMANDIALOG::DYNAMICLINKDESCR(const std::string& oz, OXATTRIBS& list) {
    // Three results: no value when there is no link or the feature is off, false when the list has
    // no target attribute, and true when the attribute was set. A busbar missing from the tree
    // sets it to an empty text.
    if (common::trimSpaces(oz).empty() || !settings_ || !settings_->_XLDYNAMICLINKS) return std::nullopt;
    const auto item = obs_->SEEKOB(common::trimSpaces(oz));
    const int at = list.SEEKATTRIB(attcode::KTARGET1);
    if (!at) return false;
    list.GETATTRIBBYINDEX(at)->_XCVALUE = item ? item->_XCSHORTCUT : std::string();
    return true;
}

// ---- automatic attributes -----------------------------------------------------------------------

std::string UVMANDIALOG::AUTOATTGETSTRKRNR() {
    // Refused input gives an empty text and leaves the message of the check on screen.
    if (!CHECKINPUT()) return {};
    std::string number = common::trimSpaces(get<gui::Edit>("SLESTRKRNR").text());
    // With simple terminal naming the busbar's shortcut goes in front: shortcut A, separator . and
    // number 12 give A.12. Other settings give the number alone.
    if (settings_ && settings_->_XSIKLEMMENBEZ == OXVSETTINGS::KKLEMMENBEZ_SIMPLE)
        return (structItem_ ? structItem_->_XCSHORTCUT : std::string()) + settings_->_XCGROUPSEP + number;
    return number;
}
std::string UVMANDIALOG::AUTOATTGETPHASE() { return get<gui::ComboBox>("CBPHASE").currentValue(); }
std::string UVMANDIALOG::AUTOATTGETLEISTUNG() { return common::trimSpaces(get<gui::Edit>("SLEKW").text()); }
std::string UVMANDIALOG::AUTOATTGETLEISTUNGINST() {
    const double kw = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEKW").text()));
    const double glf = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEGLF").text()));
    // Power times factor, with two decimals: 2.5 and 0.6 give 1.50.
    return fixed(kw * glf, 7, 2);
}
std::string UVMANDIALOG::AUTOATTGETSS() { return structItem_ ? structItem_->_XCSHORTCUT : std::string(); }

// ---- registration -------------------------------------------------------------------------------

void installDistributionManager() {
    installSchematicOutput();
    installWindowCommands();
    // The cable manager's explorer names the items of a cabling structure as this manager does.
    cables::CMDIALOGLINKS links = cables::cmDialogLinks();
    // The existing links are read, one entry is changed and the set is put back, so the others
    // registered there stay in force.
    links.structureItemMode = OXCMOBSERVER::OSYSTEMCALLBACKMODE;
    cables::setCmDialogLinks(std::move(links));
    // Registered by name, so other code can open the dialog without including its class. Without
    // an argument the mode is 3P, and any text other than 1P also leads to 3P. The dialog lives on
    // the stack and ends with the call.
    app::registerLaterDialog("UVMANDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        const std::string mode = args.empty() ? std::string("3P") : args.front().textOr();
        UVMANDIALOG dlg(app::ownWidgetOf(owner), false, mode == "1P" ? "1P" : "3P");
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::boards
