/*
 * Runs the two property frames from the choice of tab or page to the answer for the CAD side. A
 * constructor reads the objects, looks up the class for the code or ID in a registry and attaches
 * the page it creates; if that fails, it leaves _XSIRC at -1. In the object dialog a row change
 * first saves the page into the old entry and then loads the new one, so tab and frame share the
 * current entry. OK lets the page store its objects and sets status and results only after that
 * has succeeded.
 */
#include "objects/dialogs/oxprop.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <map>

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"

namespace tamo::objects {

namespace {

// A static inside the function is built on the first call, so a registration made during program
// start finds the map ready whatever the order of initialisation.
std::map<std::string, PropTabClass>& oxpropTabClasses() {
    static std::map<std::string, PropTabClass> m;
    return m;
}
std::map<int, PropPageClass>& oxpropPageClasses() {
    static std::map<int, PropPageClass> m;
    return m;
}

// Yellow on red, so that a message on a busy page is seen.
void oxpropErrorLineStyle(gui::Control& line) { line.setColours(0xFFFF00, 0xFF0000); }

// The cell in column SYM_NR holds the entry pointer itself. The pointer form of any_cast gives
// null instead of throwing on another type, so a missing row, a missing cell and a foreign value
// all end as nullptr.
SymbolRecordPtr oxpropEntryOfRow(const gui::ListView& lv, int no) {
    const gui::ListViewItem* row = lv.itemRef(no);
    if (!row) return nullptr;
    const std::any* v = row->columnValue("SYM_NR");
    if (!v) return nullptr;
    const auto* entry = std::any_cast<SymbolRecordPtr>(v);
    return entry ? *entry : nullptr;
}

}  // namespace

// A second registration under the same code replaces the first. The code must also stand in
// propTabCodes, or SETUPTAB never looks the class up.
void registerPropTab(const std::string& code, PropTabClass tabClass) { oxpropTabClasses()[code] = std::move(tabClass); }
void unregisterPropTab(const std::string& code) { oxpropTabClasses().erase(code); }
void registerPropPage(int propertyId, PropPageClass pageClass) {
    oxpropPageClasses()[propertyId] = std::move(pageClass);
}
void unregisterPropPage(int propertyId) { oxpropPageClasses().erase(propertyId); }

// SETUPTAB checks this list before the registry, so a new tab needs both an entry here and a
// registered class.
const std::vector<std::string>& propTabCodes() {
    static const std::vector<std::string> codes = {std::string(OXI::KAPPTYPE),         std::string(OXI::KAPPMSPEC),
                                                   std::string(OXI::KAPPUVBEZ),        std::string(OXI::KAPPEIBSPEC),
                                                   std::string(OXI::KAPPCMLINK),       std::string(OXI::KAPPSYMTEXT),
                                                   std::string(OXI::KAPPSYMBOLREPLACE)};
    return codes;
}

// The same gate for the single-property dialog: an ID absent from this list gets no page even if a
// class is registered for it.
const std::vector<int>& propPageIds() {
    static const std::vector<int> ids = {OXI::KPROPLINEPREFIX1, OXI::KPROPSTATUS,       OXI::KPROPTRNAME,
                                         OXI::KPROPOXCMSUBLINE, OXI::KPROPVA,           OXI::KPROPCONVAL,
                                         OXI::KPROPSUBADR1,     OXI::KPROPTRTEXTFREEZE, OXI::KPROPL1,
                                         OXI::KPROPCMEXTREF,    OXI::KPROP3DSYMVIS,     OXI::KPROPVISWTYPE,
                                         OXI::KPROPZPREFIX,     OXI::KPROPOZPREFIX,     OXI::KPROPCLINEFREEZE,
                                         OXI::KPROPRADIUS,      OXI::KPROPLABELSTATUS};
    return ids;
}

// Skips leading spaces and stops at the first character that is no digit: "  12 abc" gives 12,
// while "abc" and "-5" give 0.
int leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    long n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        n = n * 10 + (text[i] - '0');
        // Checked after each digit, so n cannot overflow however long the text is: 1000000 still
        // passes, 1000001 gives 0.
        if (n > 1000000) return 0;  // no property has such an ID
    }
    return static_cast<int>(n);
}

// ---- tabs and pages ---------------------------------------------------------------------------

OXPROPTAB::OXPROPTAB(OXPROPDIALOG& owner, const std::string& resourceName)
    : _OXBASEDIALOG(owner.window(), resourceName, false), owner_(owner) {}

OXPROPGLOBALTAB::OXPROPGLOBALTAB(OXPROPGLOBALDIALOG& owner, const std::string& resourceName)
    : _OXBASEDIALOG(owner.window(), resourceName, false), owner_(owner) {}

// ---- object property dialog ---------------------------------------------------------------------

OXPROPWIN::OXPROPWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "oxPropWIN", calledByCad),
      LVSYM(adopt<app::OXLV>("LVSYM")),
      TABPROP(get<gui::TabControl>("TABPROP")) {
    // One entry is current at a time, and firstSelectedEntry looks at the first selected row only.
    LVSYM.setSingleSelection(true);
    LVSYM.setGridLines(true);
    // Copy and paste have no action in this frame.
    get<gui::Button>("PBCOPY").disable();
    get<gui::Button>("PBPASTE").disable();
}

// The steps build on each other: library, objects, list rows, item, tab, first display. A refusal
// returns at once, so the handlers at the end are not connected and later members may still be
// null; after a library refusal data_ is unset and ODATA must not be called.
OXPROPDIALOG::OXPROPDIALOG(QWidget* owner, bool calledByCad, std::optional<std::string> code,
                           std::shared_ptr<OXIDATAIPC> data)
    : OXPROPWIN(owner, calledByCad) {
    setClassName("OXPROPDIALOG");
    // The caption carries the application item; it is built below.
    setOwnCaption(true);
    gui::Control& line = get<gui::FixedText>("ERRMSG");
    oxpropErrorLineStyle(line);
    setErrorLine(&line);
    CLEARERRMSG();

    if (code) {
        // Must be set before the first possible refusal, because refuse reads it to decide whether
        // the CAD side gets an answer.
        _XLDBCAD = true;
        code_ = *code;
    } else {
        code_ = receivedParameters().empty() ? std::string() : receivedParameters().front();
    }

    OXIDOCMANAGER* dm = docManager();
    library_ = dm ? dm->GETSLOBJECT() : nullptr;
    if (!library_ || library_->_XSIRC != 0) {
        refuse(app::_T("Die Symbolbibliothek kann nicht geöffnet werden.", "MBOX"));
        return;
    }

    if (_XLDBCAD) {
        // The list is shared with the caller, who sees the changes made to it. Without one the
        // dialog works on an empty list.
        data_ = data ? std::move(data) : std::make_shared<OXIDATAIPC>();
    } else {
        data_ = std::make_shared<OXIDATAIPC>();
        // A missing, unreadable or cut-off exchange file: nothing is read
        // from it, and nothing can be stored back.
        if (!data_->GETDATA()) {
            refuse(app::_T("Die Objekte der CAD-Seite können nicht gelesen werden.", "MBOX"));
            return;
        }
    }

    data_->SETUPPROPLV(LVSYM);
    const bool mspec = code_ == OXI::KAPPMSPEC || code_ == OXI::KAPPSYMBOLREPLACE;
    data_->GETSYMS(*library_, mspec);

    // Opened before SETUPTAB, since the tab class receives this dialog and may ask for OEIBSPECS
    // while it is being built. The riser links below follow the same order.
    if (code_ == OXI::KAPPEIBSPEC) {
        eibSpecs_ = OPENBUSPRODUCTS();
        if (!eibSpecs_) {
            refuse(app::_T("Die Produktdaten der Bus-Geräte können nicht geöffnet werden.", "MBOX"));
            return;
        }
    }
    if (code_ == OXI::KAPPCMLINK) {
        cmLinks_ = OPENRISERLINKS();
        if (!cmLinks_) {
            refuse(app::_T("Die Zeichnungsübergänge des Projekts können nicht geöffnet werden.", "MBOX"));
            return;
        }
    }

    data_->SYMS2PROPLV(LVSYM, *library_);

    classification::OYOBS* apps = library_->applications();
    if (code_ == OXI::KAPPSYMTEXT) {
        classification::OYOSYSTEMPTR system = apps ? apps->_XOOSYSTEM : nullptr;
        const std::string systemOz = system ? system->_XCOZ : std::string();
        // This item is built here instead of being looked up. Its number is the system's number
        // followed by the code, or the code alone when there is no system.
        item_ = std::make_shared<classification::OYOB>(system, systemOz + code_, app::_T("Individueller Text"));
    } else if (code_ == OXI::KAPPSYMBOLREPLACE) {
        // A copy: the library's own item "001" keeps its description.
        classification::OYOBPTR typeItem = apps ? apps->SEEKOB(OXI::KAPPTYPE) : nullptr;
        if (typeItem) {
            // Only the item comes from the type application. code_ keeps the replace code, so
            // SETUPTAB still picks the tab registered for replacing.
            item_ = std::make_shared<classification::OYOB>(*typeItem);
            item_->_XCDESCR = app::_T("Symbole ersetzen");
        }
    } else if (apps && !code_.empty()) {
        item_ = apps->SEEKOB(code_);
    }
    // Collects an empty code, an unknown code and a library without applications. SETUPTAB and the
    // caption dereference item_, so nothing may pass here without one.
    if (!item_) {
        refuse(app::_T("Die Symbolbibliothek kennt diese Applikation nicht:", "MBOX") + " \"" + code_ + "\"");
        return;
    }

    setCaption(app::_T("Objekt-Eigenschaft") + " <" + item_->_XCDESCR + ">");

    SETUPTAB();
    if (!tab_) {
        refuse(app::_T("Für diese Applikation gibt es keine Eigenschaftsseite:", "MBOX") + " \"" + code_ + "\" (" +
               item_->_XCDESCR + ")");
        return;
    }
    DISPLAYDATA();
    MODECONTROLS();

    // Connected after the first display, so selection changes while the list is being filled do
    // not reach DISPATCHLVS through the handler below.
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    // The list reports a click before the row changes; the change itself
    // follows here, so the tab always ends on the row the user chose.
    on("LVSYM", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVSYM"); });
}

OXPROPDIALOG::~OXPROPDIALOG() = default;

// The cancel goes out only when the CAD side called and no code was passed to the constructor; if
// writing it fails, the user is told through NOTSAVED. The result is always false.
bool OXPROPDIALOG::refuse(const std::string& why) {
    // Tells whoever built the dialog that it cannot be shown. The constructor still has to return
    // by itself after this call.
    _XSIRC = -1;
    (void)app::MBOX(app::OYPARENTWINDOW(), why, app::_T("Objekt-Eigenschaft", "MBOX"),
                    gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
    // A frame opened by another dialog answers that dialog, not the CAD side.
    if (LCALLEDBYCAD() && !_XLDBCAD && !app::OXCDPUTPARAMETERS(app::kStatusCancel, {}))
        (void)app::NOTSAVED(app::OYPARENTWINDOW(), app::exchangeFilePath());
    return false;
}

// Leaves tab_ null when the code is not listed, no class is registered, the registered function is
// empty or it creates nothing; the constructor turns all four into one refusal.
void OXPROPDIALOG::SETUPTAB() {
    const auto& codes = propTabCodes();
    auto it = std::find(codes.begin(), codes.end(), code_);
    if (it == codes.end()) return;
    auto cls = oxpropTabClasses().find(*it);
    if (cls == oxpropTabClasses().end() || !cls->second) return;
    tab_ = cls->second(*this);
    if (!tab_) return;
    tab_->TRANSLATE();
    TABPROP.addPage("PROP", item_->_XCDESCR);
    TABPROP.attachPage("PROP", *tab_);
    TABPROP.selectPage("PROP");
}

SymbolRecordPtr OXPROPDIALOG::firstSelectedEntry() const {
    const std::vector<int> rows = LVSYM.selectedItems();
    return rows.empty() ? nullptr : oxpropEntryOfRow(LVSYM, rows.front());
}

// On the first call, from the constructor, no entry is current yet, so a tab's SAVEDATA must cope
// with a null OCURRENTSYM.
void OXPROPDIALOG::DISPLAYDATA() {
    if (!tab_) return;
    // Into the entry that was current until now; the answer does not stop a row change.
    tab_->SAVEDATA();
    // Must follow SAVEDATA: switched earlier, the old page's input would land in the newly chosen
    // entry.
    currentSym_ = firstSelectedEntry();
    if (currentSym_) {
        // Updated only together with an entry. With no row selected the previous group stays, so
        // test OCURRENTSYM before using OCURRENTSYMGROUP.
        currentGroup_ = library_ ? library_->GETSYMGROUPFROMSYMOZ(currentSym_->_XCOZ) : nullptr;
        tab_->DISPLAYDATA();
    } else {
        tab_->BLANKDATA();
    }
}

void OXPROPDIALOG::DISPATCHLVS(const std::string&) {
    DISPLAYDATA();
    MODECONTROLS();
}

// Takes over the selected entry without saving the page or loading it again; only the loss of the
// selection changes what the page shows. A caller that wants the new values on the page has to
// display them itself.
void OXPROPDIALOG::REFRESH() {
    currentSym_ = firstSelectedEntry();
    if (currentSym_) {
        currentGroup_ = library_ ? library_->GETSYMGROUPFROMSYMOZ(currentSym_->_XCOZ) : nullptr;
    } else if (tab_) {
        tab_->BLANKDATA();
    }
}

std::vector<SymbolRecordPtr> OXPROPDIALOG::ASYMS() const {
    std::vector<SymbolRecordPtr> out;
    // Rows count from 1. Rows without an entry are left out, so a position in the result need not
    // match the row number.
    for (int no = 1; no <= LVSYM.itemCount(); ++no)
        if (SymbolRecordPtr e = oxpropEntryOfRow(LVSYM, no)) out.push_back(e);
    return out;
}

// Entries without cargo are skipped silently and the result is always true. Storing the objects
// remains the task of SAVEALL.
bool OXPROPDIALOG::SETPROPGLOBAL(const PropKey& id, const std::string& value) {
    for (const auto& entry : ASYMS())
        if (entry->_XUCARGO) entry->_XUCARGO->SETPROPVALUE(id, value);
    return true;
}

void OXPROPDIALOG::ENABLEOK() { get<gui::Button>("PBOK").enable(); }
void OXPROPDIALOG::DISABLEOK() { get<gui::Button>("PBOK").disable(); }

// SAVEDATA comes first so that the input still on the page is in the current entry when SAVEALL
// stores the objects. If either returns false, no status is set and the dialog stays open.
void OXPROPDIALOG::PBOK() {
    if (!tab_) return;
    if (!tab_->SAVEDATA()) return;
    if (!tab_->SAVEALL()) return;
    setStatusToSend(app::kStatusJob);
    if (code_ == OXI::KAPPSYMBOLREPLACE || code_ == OXI::KAPPTYPE)
        setResultsToSend(tab_->ARESULTS());
    else
        setResultsToSend({});
    ENDDIALOG(0);
}

// The tab is null after a refusal, and cleaning up must work then too.
void OXPROPDIALOG::CLEANUP() {
    if (tab_) tab_->CLEANUP();
}

// ---- single-property dialog ---------------------------------------------------------------------

OXPROPGLOBALWIN::OXPROPGLOBALWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "oxPropGlobalWIN", calledByCad), TABPROP(get<gui::TabControl>("TABPROP")) {}

OXPROPGLOBALDIALOG::OXPROPGLOBALDIALOG(QWidget* owner, bool calledByCad) : OXPROPGLOBALWIN(owner, calledByCad) {
    setClassName("OXPROPGLOBALDIALOG");
    gui::Control& line = get<gui::FixedText>("ERRMSG");
    oxpropErrorLineStyle(line);
    setErrorLine(&line);
    CLEARERRMSG();
    // Fewer than two parameters name no property; a missing, unreadable or
    // cut-off exchange file, or one without objects, leaves no first object.
    if (receivedParameters().size() < 2 || !data_.GETDATA() || data_.IHOWMANY() == 0) {
        _XSIRC = -1;
        return;
    }
    SETUPTAB();
    if (!page_) {
        _XSIRC = -1;
        return;
    }
    // There is no list and no row change in this frame, so the page is filled once, here.
    page_->DISPLAYDATA();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

OXPROPGLOBALDIALOG::~OXPROPGLOBALDIALOG() = default;

void OXPROPGLOBALDIALOG::SETUPTAB() {
    // at(1) cannot throw, because the constructor goes on only with two or more parameters. The
    // second one begins with the property ID, the first becomes the page's caption.
    const int id = leadingNumber(receivedParameters().at(1));
    const auto& ids = propPageIds();
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) return;
    auto cls = oxpropPageClasses().find(id);
    if (cls == oxpropPageClasses().end() || !cls->second) return;
    page_ = cls->second(*this);
    if (!page_) return;
    page_->TRANSLATE();
    TABPROP.addPage("PROP", receivedParameters().front());
    TABPROP.attachPage("PROP", *page_);
    TABPROP.selectPage("PROP");
}

void OXPROPGLOBALDIALOG::DISABLEOK() { get<gui::Button>("PBOK").disable(); }

// Has no separate save step as in the object dialog: SAVEALL both checks the input and writes it
// to every object. The answer carries a status but no results.
void OXPROPGLOBALDIALOG::PBOK() {
    if (!page_ || !page_->SAVEALL()) return;
    setStatusToSend(app::kStatusJob);
    setResultsToSend({});
    ENDDIALOG(0);
}

// page_ is null when the constructor stopped before or in SETUPTAB.
void OXPROPGLOBALDIALOG::CLEANUP() {
    if (page_) page_->CLEANUP();
}

}  // namespace tamo::objects
