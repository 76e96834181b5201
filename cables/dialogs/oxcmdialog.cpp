/*
 * Drives the cabling window: a tree of the chosen system's items on one side, and a page with the
 * cables, symbols and route sections of the selected line on the other. Construction opens the
 * project data, creates the engine and fills the tree; a failed step there discards the engine.
 * From then on a change of system, filter or tree selection runs one chain: find the current item,
 * show its cables, take over the list selections, then enable buttons to match. Most buttons have
 * no code here but run a command looked up by button name in a table shared by all windows. The
 * engine and the window work on the same structure object, so replacing it means handing the new
 * one to the engine and registering the engine with it again.
 */
#include "cables/dialogs/oxcmdialog.h"

#include <algorithm>
#include <map>

#include <QApplication>
#include <QCursor>
#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "tender/lvlink.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cables/obfilter.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "cables/oxkabelstamm.h"
#include "cables/valinks.h"
#include "cables/vgenrecs.h"
#include "cadlink/dispatchtable.h"
#include "classification/obitemdialogs.h"
#include "classification/obsviews.h"
#include "classification/osystemdialog.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "drawings/oxdwg.h"
#include "drawings/oxdwgs.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

constexpr unsigned kCmError = gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL;

// Null when there is no application object or it holds no defaults; the two helpers below absorb
// that, so callers need no check of their own.
app::OYDEFAULTS* cmDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}
Value cmGetDefault(const std::string& tag, const Value& def) {
    app::OYDEFAULTS* d = cmDefaults();
    return d ? d->GETDEFAULT(tag, def) : def;
}
// Without a defaults store the value is dropped silently, and the next read yields the caller's
// default.
void cmSetDefault(const std::string& tag, const Value& v) {
    if (app::OYDEFAULTS* d = cmDefaults()) d->SETDEFAULT(tag, v);
}
// Fractions are cut off, so a stored 3.0 and 3.7 both become "3". This lets a line designation
// that was stored as a number still serve as a tree key.
std::string cmValueText(const Value& v) {
    if (v.isNumber()) return std::to_string(static_cast<long long>(v.number()));
    return v.textOr();
}
// The number a stored default stands for; 0 when it is none.
long long cmNumber(const Value& v) {
    if (v.isNumber()) return static_cast<long long>(v.number());
    const std::string t = common::trimSpaces(v.textOr());
    // The limit of nine digits keeps std::stoll within range, so it cannot throw. "999999999" is
    // converted, while the ten digits of "1000000000" give 0.
    if (t.empty() || t.size() > 9) return 0;
    // Plain digits are required: "-1", "1.0" and "yes" all give 0. Only the numeric branch above
    // can return a negative number.
    for (char c : t)
        if (c < '0' || c > '9') return 0;
    return std::stoll(t);
}

std::string cmMasterDir() { return objects::docManLinks().masterDataDirectory(); }

// The data provider the structure hands the explorer: the engine's mark per item.
class CMDATASERVER : public classification::OYOBDATASERVER {
public:
    // The structure holds this provider and the engine is given the structure, so the provider
    // refers to the engine weakly and does not prolong its life.
    explicit CMDATASERVER(std::weak_ptr<OXCM> engine) : engine_(std::move(engine)) {}
    int GETOBDATASTATUS(const classification::OYOB& item) override {
        auto e = engine_.lock();
        // Once the engine is gone the items simply show no mark.
        return e ? e->GETOBSTATEIMAGE(item) : 0;
    }

private:
    std::weak_ptr<OXCM> engine_;
};

// The hourglass while the structure and tree are rebuilt.
class CmBusy {
public:
    // Qt keeps override cursors on a stack, so each push needs exactly one pop. Tying the pop to
    // the destructor covers early returns too, and copying is forbidden because a copy would pop
    // twice.
    CmBusy() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~CmBusy() { QApplication::restoreOverrideCursor(); }
    CmBusy(const CmBusy&) = delete;
    CmBusy& operator=(const CmBusy&) = delete;
};

// The map is created on first use, so commands can be registered before any window exists. It
// belongs to no window: a registration holds for every one of them.
std::map<std::string, OXCMDIALOG::Command>& cmCommands() {
    static std::map<std::string, OXCMDIALOG::Command> m;
    return m;
}

// Buttons whose commands other features register, on the window and on the page.
const std::vector<std::string> kWindowCommands = {
    "PBSYSTEMVIS",    "PBADR",    "PBCOPY",         "PBSYSTEMSORT", "PBPOWEROUT", "PBPOWERIN",
    "PBADRREORG",     "PBFILTER", "PBSYSTEMUNLOCK", "PBSYSTEMLOCK", "PBTRGEN",    "PBLINEINFOREFRESH",
    "PBUPDATECLINES", "PBCSV",    "PBPANEL",        "PBEXPORT",     "PBIMPORT",   "PBCSVMAN"};
const std::vector<std::string> kPageCommands = {
    "PBCNEW",      "PBCEDIT",  "PBCNAME",      "PBCLOCK",  "PBCUNLOCK",     "PBCTRGEN",  "PBCDEL",     "PBCCUT",
    "PBCCOPY",     "PBCPASTE", "PBCDUPLICATE", "PBCLINES", "PBCVIS",        "PBCLFROM",  "PBCLTO",     "PBCLLINE",
    "PBCLINSERT",  "PBCLDEL",  "PBGOTO",       "PBCLVIS",  "PBLINKCONNECT", "PBLINKDEF", "PBLINKAUTO", "PBLINKVIS",
    "PBTRROUTING", "PBTRPICK", "PBTRDEL",      "PBTRCUT",  "PBTRCOPY",      "PBTRPASTE", "PBDIST",     "PBTRVIS"};

// A name without a control is passed over, so the lists in MODECONTROLS may name buttons that a
// layout lacks.
void cmEnable(gui::Dialog& d, const char* name, bool on) {
    if (gui::Control* c = d.control(name)) c->setEnabled(on);
}

}  // namespace

// ---- layout ---------------------------------------------------------------------------------------

OXCMXWIN::OXCMXWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXCMXWIN", calledByCad) {
    adopt<app::OYTREEVIEW>("TVSYSTEM");
    adopt<app::OXLV>("LVSYSTEMPROPS");
}

CMXTABCMWIN::CMXTABCMWIN(QWidget* owner) : _OXBASEDIALOG(owner, "CMXTabCMWIN", false) {
    // While this constructor runs the object is not yet a CMXTABCMDIALOG, so virtual calls made
    // from here cannot reach that class. This is why the derived constructor adopts the same lists
    // a second time.
    for (const char* lv : {"LVC", "LVCL", "LVLINKS", "LVTR"}) adopt<app::OXLV>(lv);
}

// ---- the cable page -------------------------------------------------------------------------------

CMXTABCMDIALOG::CMXTABCMDIALOG(OXCMDIALOG& window) : CMXTABCMWIN(window.window()), window_(window) {
    setClassName("CMXTABCMDIALOG");
    // Adopted again now that the page answers its lists' key releases.
    for (const char* lv : {"LVC", "LVCL", "LVLINKS", "LVTR"}) adopt<app::OXLV>(lv);
    // The list names the window's buttons as well as the page's; the control check picks out those
    // that sit on this page. The closure copies the name and looks the command up at the click, so
    // a command registered after the page was built still works.
    for (const auto& b : OXCMDIALOG::commandButtons())
        if (control(b)) on(b, gui::Event::Clicked, [this, b] { window_.runCommand(b); });
}

// Passes a list's selection change on to the window. LVLINKS takes the early return, because no
// button state in MODECONTROLS depends on a selection in it.
void CMXTABCMDIALOG::DISPATCHLVS(const std::string& listName) {
    if (listName == "LVC")
        window_.SETSELECTEDC();
    else if (listName == "LVCL")
        window_.SETSELECTEDCL();
    else if (listName == "LVTR")
        window_.SETSELECTEDTR();
    else
        return;
    // Has to follow the selection update, since the button states are derived from the selected
    // cables, symbols and route sections.
    window_.MODECONTROLS();
}

void CMXTABCMDIALOG::SETTOOLTIPS() {
    const std::string br = "\r\n";
    const std::vector<std::pair<const char*, std::string>> tips = {
        {"PBCLOCK", std::string("Kabelnummer sperren (as built)")},
        {"PBCUNLOCK", std::string("Kabelnummer entsperren")},
        {"PBCDUPLICATE", std::string("Kabel aus Zwischenablage einfügen und CAD-Objekte kopieren")},
        {"PBCNEW", std::string("Neues Kabel anlegen")},
        {"PBCEDIT", std::string("Eigenschaften Kabel editieren")},
        {"PBCNAME", std::string("Fixe Kabelbezeichnung vergeben")},
        {"PBCDEL", std::string("Kabel löschen")},
        {"PBCCUT", std::string("Kabel ausschneiden und in die Zwischenablege kopieren")},
        {"PBCCOPY", std::string("Kabel in die Zwischenablage kopieren")},
        {"PBCPASTE", std::string("Kabel aus der Zwischenablage einfügen")},
        {"CBINSERTBEFORE",
         std::string("<MARKIERT> Neues Kabel bei 'Neu' oder 'Einfügen' vor dem selektierten Kabel einfügen") + br +
             std::string(
                 "<NICHT MARKIERT> Neues Kabel bei 'Neu' oder 'Einfügen' nach dem selektierten Kabel einfügen")},
        {"PBCTRGEN", std::string("Selektierte Kabel automatisch mit Trassen verbinden")},
        {"PBCVIS", std::string("Selektierte Kabel visualisieren")},
        {"PBCLFROM", std::string("Neues 'Von'-Symbol wählen")},
        {"PBCLTO", std::string("Neue 'Nach'-Symbol wählen")},
        {"PBCLLINE",
         std::string("Kabelverbindung über mehrere Symbole hinweg anlegen, Reihenfolge <Symbol 1, Symbol 2, ...>")},
        {"PBCLDEL", std::string("Selektiertes Symbole vom selektierten Kabel lösen")},
        {"PBCLVIS", std::string("Selektiertes Symbol visualisieren")},
        {"PBLINKCONNECT",
         std::string("Selektiertes Zeichnungsübergang-Symbol mit anderem Zeichnungsübergang-Symbol verbinden")},
        {"PBLINKDEF", std::string("Zeichnungsübergänge definieren (Steigetrassen-Matrix)")},
        {"PBLINKVIS", std::string("Zeichnungsübergänge visualisieren.")},
        {"PBTRROUTING", std::string("Kabeltrassen durch automatisches Routing zuweisen, Reihenfolge") + br +
                            std::string("<Symbol n, Symbol n-1, ...>")},
        {"PBTRPICK", std::string("Kabeltrassen durch manuelles Picken zuweisen, Reihenfolge") + br +
                         std::string("<Symbol n, Symbol n-1, ...>")},
        {"PBTRDEL", std::string("Selektierte Trassenabschnitte aus dem Kabelweg entfernen")},
        {"PBTRCUT", std::string("Trassenabschnitte ausschneiden und in die Zwischenablage kopieren")},
        {"PBTRCOPY", std::string("Trassenabschnitte in die Zwischenablage kopieren")},
        {"PBTRPASTE", std::string("Trassenabschnitte aus der Zwischenablege einfügen")},
        {"PBTRVIS", std::string("Selektierte Trassenabschnitte visualisieren")},
        {"CBINSERTBEFORETR",
         std::string("<MARKIERT> Neuen Trassenabschnitt bei 'Neu' oder 'Einfügen' vor dem selektierten "
                     "Trassenabschnitt einfügen") +
             br +
             std::string("<NICHT MARKIERT> Neuen Trassenabschnitt bei 'Neu' oder 'Einfügen' nach dem selektierten "
                         "Trassenabschnitt einfügen")},
        {"PBGOTO", std::string("Symbol in CAD anklicken.") + br +
                       std::string("Das erste mit diesem Symbol verbundene Kabel wird angezeigt.")},
    };
    // Keys are control names, and an entry whose control is absent from the layout is skipped.
    // Renaming a control in the layout therefore loses its tooltip without any message.
    for (const auto& [name, text] : tips)
        if (gui::Control* c = control(name)) common::SETTOOLTIP(*c, text);
}

// ---- the window -----------------------------------------------------------------------------------

OXCMDIALOG::OXCMDIALOG(QWidget* owner, bool calledByCad) : OXCMXWIN(owner, calledByCad) {
    setClassName("OXCMDIALOG");
    // A constructor has no return value, so a refusal shows in _XSIRC being -1, which whoever
    // creates the window has to check before showing it.
    if (!init()) {
        // A refused window keeps nothing: the engine closes its tables now.
        _XSIRC = -1;
        // The pointer is reset after DESTROY so that the destructor does not destroy the refused
        // engine again.
        if (_XOCM) _XOCM->DESTROY();
        _XOCM.reset();
    }
}

OXCMDIALOG::~OXCMDIALOG() {
    // CLEANUP also calls DESTROY and leaves the pointer set, so after a regular close this is a
    // repeated call on the same engine, and DESTROY has to bear that.
    if (_XOCM) _XOCM->DESTROY();
    // The page goes before the window it sits in.
    _XOPAGE.reset();
}

// Timing is recorded in debug mode only. The phase name pairs a start with its stop, so both calls
// must spell it alike; "CMInit" starts in init and is stopped in INITVIEW.
void OXCMDIALOG::perf(const char* phase, bool start) {
    app::OYSETUP* s = app::appObject();
    if (!s || !s->LDEBUGMSG()) return;
    if (start)
        s->PFTESTSTART(phase);
    else
        s->PFTESTSTOP(phase);
}

// The order of the steps is binding: the page must exist before its lists are set up, the drawing
// must be found before the engine is created, and the systems must be loaded before the view is
// built. Returning false at any point makes the constructor tear the engine down.
bool OXCMDIALOG::init() {
    perf("CMInit", true);
    perf("WININIT", true);
    objects::OXIDOCMANAGER* manager = objects::docManager();
    // The document manager shows its own message when the drawing has no settings.
    if (!manager || !manager->CHECKSETTINGS(window())) return false;
    objects::OXIDOC* doc = manager->_XODOC;
    if (!doc) return false;

    // Comes before SETTOOLTIPS, which forwards to the page only if there is one, and before the
    // button and list lookups on the page further down.
    _XOPAGE = std::make_unique<CMXTABCMDIALOG>(*this);
    // Tooltips in German: the dialog translation takes them with the texts.
    SETTOOLTIPS();
    // The page is never shown on its own: its texts are translated here.
    _XOPAGE->TRANSLATE();
    auto& tabs = get<gui::TabControl>("PLUGINS");
    tabs.addPage("CM", app::_T("Verkabelung"));
    tabs.attachPage("CM", *_XOPAGE);

    // The link may be unset or may return null; in both cases an empty table stands in, so later
    // code finds an object behind the pointer.
    _XOVGTYPES = vgenLinks().types ? vgenLinks().types() : nullptr;
    if (!_XOVGTYPES) _XOVGTYPES = std::make_shared<ConsumerClassTable>();

    // Edition rules of visibility.
    const app::OYSETUP* s = app::appObject();
    // Without an application object all three flags are false, which gives the plain edition:
    // PBCSV and PBCSVMAN are hidden, PBPOWERIN and PBPOWEROUT stay.
    const bool uk = s && s->_XLUK, us = s && s->_XLUS, translate = s && s->_XLTRANSLATE;
    if (uk) {
        get<gui::Button>("PBPOWERIN").hide();
        get<gui::Button>("PBPOWEROUT").hide();
    } else {
        get<gui::Button>("PBCSV").hide();
        if (translate) {
            get<gui::Button>("PBPOWERIN").hide();
            get<gui::Button>("PBPOWEROUT").hide();
        }
    }
    // The CSV files come from the British calculation program.
    if (!uk || us) get<gui::Button>("PBCSVMAN").hide();
    _XOPAGE->get<gui::Button>("PBCLINES").hide();
    get<gui::Button>("PBUPDATECLINES").hide();
    if (us) {
        // Already in the edition's language: the dialog translation passes it by.
        get<gui::Button>("PBCSV").setCaption(app::_T("EDSA ..."));
        ADDNOTRANSLATECONTROL(get<gui::Button>("PBCSV"));
    }

    _XOFILTER = std::make_unique<OBFILTER>();
    // With empty clipboards MODECONTROLS keeps the paste and duplicate buttons disabled until
    // something has been cut or copied.
    _XATRCLIP.clear();
    _XACCLIP.clear();
    perf("WININIT", false);

    perf("OBs", true);
    app::OYINIFILE projectIni(fs::join(app::currentProjectDirectory(), "MVLT.INI").string());
    const bool ob3Display = projectIni.GETBOOLVALUE("OXCM", "OB3DISPLAY", true);
    // When this is off, MODECONTROLS leaves PBADR alone instead of switching it with the line
    // selection.
    _XLPARTIALLABELUPDATE = projectIni.GETBOOLVALUE("OXCM", "PARTIAL_LABEL_UPDATE", true);
    // A plain pointer without ownership: it refers either to the manager's building structure or
    // to emptyBuilding_. The latter is a member so that the object outlives this function, as the
    // engine receives the pointer.
    classification::OYOBS* building = nullptr;
    if (ob3Display) {
        building = manager->GETESOBS();
    } else {
        // A tree without table: the engine finds no building items in it.
        classification::OYOSYSTEMS ordering(cmMasterDir() + "/OXI.INI");
        emptyBuilding_ = std::make_unique<classification::OYOBS>(std::string(), ordering.GETOSYSTEMBYINDEX(1), false,
                                                                 true);
        building = emptyBuilding_.get();
    }
    perf("OBs", false);

    perf("Kabeldaten", true);
    objects::CableMasterData* data = manager->OCABLEMETADATA();
    // The cast gives null both when there is no master data and when it is of another class, so
    // the one check below covers both cases as well as a failed load.
    kabelstamm_ = dynamic_cast<OXKABELSTAMM*>(data);
    if (!kabelstamm_ || kabelstamm_->_XSIRC == -1) return false;
    perf("Kabeldaten", false);

    perf("VAs", true);
    vas_ = valinks().openVAS(app::currentProjectDirectory(), false);
    if (!vas_ || vas_->_XSIRC == -1) return false;
    perf("VAs", false);

    perf("DOCs", true);
    settings_ = doc->GETSETTINGSOBJECT();
    perf("DOCs", false);

    perf("GetDWG", true);
    dwgs_ = std::make_shared<drawings::OXDWGS>();
    if (!dwgs_->READFROMDB({"IN"})) return false;
    dwg_ = dwgs_->SEEKDWG(doc->_XCDBNAME);
    if (!dwg_) {
        // A drawing the project's drawing list does not hold has no place in
        // the cabling: the user registers it first.
        app::MBOX(app::handleOf(window()),
                  app::_T("Die Zeichnung ist nicht in der Zeichnungsliste des Projekts eingetragen:", "MBOX") + "\r\n" +
                      fs::fileNameOf(doc->_XCFILENAME),
                  app::_T("Fehler", "MBOX"), kCmError, true);
        return false;
    }
    perf("GetDWG", false);

    perf("CMObject", true);
    // Takes the drawing list, the current drawing, the VAS object, the building structure and the
    // settings, so all of the steps above must have succeeded first. A null result and _XSIRC of
    // -1 both count as failure.
    _XOCM = OXCM::INIT({}, dwgs_, dwg_, vas_, building, settings_);
    if (!_XOCM || _XOCM->_XSIRC == -1) return false;
    _XOCM->SETUPCABLELV(_XOPAGE->get<gui::ListView>("LVC"));
    _XOCM->SETUPCLIENTLV(_XOPAGE->get<gui::ListView>("LVCL"));
    _XOCM->SETUPLINKLV(_XOPAGE->get<gui::ListView>("LVLINKS"));
    _XOCM->SETUPTRLV(_XOPAGE->get<gui::ListView>("LVTR"));
    _XOCM->SETUPPROPSLV(get<gui::ListView>("LVSYSTEMPROPS"));
    perf("CMObject", false);

    perf("OSystems", true);
    // The master-data file through the settings-file class (project copy,
    // release file), as the filter sets and the completeness check read it.
    classification::OYOSYSTEMS systems(cmMasterDir() + "/OXCM.INI");
    if (systems.IHOWMANY() < 1) {
        app::MBOX(app::handleOf(window()), "Keine Verkabelungs-Systeme definiert", "Fehler", kCmError);
        return false;
    }
    auto& cb = get<gui::ComboBox>("CBSYSTEM");
    for (const auto& sys : systems.AOSYSTEMS()) {
        // The designation list, systems_ and the combo box grow in step. The box counts from 1, so
        // its item 2 is systems_[1]; SETUPOSYSTEM relies on that, and skipping an entry in just
        // one of them would select the wrong system.
        _XAOSYSTEMOZS.push_back(sys->_XCOZ);
        systems_.push_back(sys);
        cb.addItem(sys->_XCDESCR, std::to_string(systems_.size()));
    }
    perf("OSystems", false);

    perf("DEFAULTS", true);
    // The number comes from an earlier session and the list of systems may have shrunk since: a
    // stored 5 with three systems falls back to 1. Text that is not a number arrives as 0 and ends
    // the same way.
    long long no = cmNumber(cmGetDefault("OXCM_SYSTEM", Value("1")));
    if (no < 1 || no > static_cast<long long>(systems_.size())) no = 1;
    cb.setCurrentItemNo(static_cast<int>(no));
    // Zoom is on unless switched off before, filter and star are off unless switched on. cmNumber
    // is used because the stored value may be the text "1" or the number 1.0.
    get<gui::Button>("CBZOOM").setChecked(cmNumber(cmGetDefault("OXCM_ZOOM", Value("1"))) == 1);
    get<gui::Button>("CBFILTER").setChecked(cmNumber(cmGetDefault("OXCM_FILTER", Value(0.0))) == 1);
    _XOPAGE->get<gui::Button>("CBSTAR").setChecked(cmNumber(cmGetDefault("OXCM_STAR", Value(0.0))) == 1);
    perf("DEFAULTS", false);

    app::OYINIFILE tpi(cmMasterDir() + "/TPI2.INI");
    if (!tpi.GETBOOLVALUE("Settings", "Active", false)) _XOPAGE->get<gui::Button>("PBDIST").hide();

    // The handlers are attached after the stored states were put into the controls, so restoring
    // them cannot start a rebuild before INITVIEW does the first one.
    on("CBSYSTEM", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("CBSYSTEM"); });
    on("CBFILTER", gui::Event::Clicked, [this] { BUTTONCLICK("CBFILTER"); });
    on("TVSYSTEM", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    for (const auto& b : kWindowCommands) on(b, gui::Event::Clicked, [this, b] { runCommand(b); });

    INITVIEW();
    SETLINE();
    tabs.selectPage("CM");

    _XOPANELEXPORT = cmDialogLinks().makePanelExport();
    // Set last on purpose: CLEANUP does nothing while this is false, so a window refused halfway
    // does not overwrite the stored defaults with its unfinished state.
    _XLINITDONE = true;
    return true;
}

app::OXLV& OXCMDIALOG::ODCLVC() const { return _XOPAGE->get<app::OXLV>("LVC"); }

void OXCMDIALOG::INITVIEW() {
    perf("DEFLINE", true);
    // Fills the tree, and so has to precede SETLINE, which can only select a line that the tree
    // already holds.
    SETUPOSYSTEM();
    SETLINE();
    perf("DEFLINE", false);
    perf("REST", true);
    MODECONTROLS();
    MODELINKS();
    perf("REST", false);
    app::OYSETUP* s = app::appObject();
    if (s && s->LDEBUGMSG()) {
        s->PFTESTSTOP("CMInit");
        s->PFTESTOUT();
    }
}

void OXCMDIALOG::TIMER() {
    INITVIEW();
    SETLINE();
}

// Asks for one delayed TIMER call. That call rebuilds the view and reaches SETLINE, which closes
// the window if the received status is "KILL".
void OXCMDIALOG::REGISTERTIMER(int milliseconds) { setTimer(kKillTimer, milliseconds); }

void OXCMDIALOG::timer(int id) {
    if (id != kKillTimer) return;
    // One shot.
    killTimer(kKillTimer);
    TIMER();
}

void OXCMDIALOG::PBCLOSE() {
    // Counts each request, including those the next check turns away.
    ++closeRequests_;
    // A window that is already closing stays closing: one end, one answer.
    if (closing_ || isGone()) return;
    // Set before ENDDIALOG so that a close request arriving while the dialog is ending returns at
    // the check above. If the end is refused the flag is cleared again, otherwise the window could
    // not be closed later.
    closing_ = true;
    if (!ENDDIALOG(0)) closing_ = false;
}

void OXCMDIALOG::CLEANUP() {
    // Lets the saving run once per window, and not at all for one whose init failed.
    if (!_XLINITDONE) return;
    _XLINITDONE = false;
    cmSetDefault("OXCM_SYSTEM", Value(std::to_string(get<gui::ComboBox>("CBSYSTEM").currentItemNo())));
    const std::string line = get<app::OYTREEVIEW>("TVSYSTEM").selectedItem();
    // Nothing is written without a selection, so closing on an empty tree keeps the line
    // remembered from before.
    if (!line.empty()) cmSetDefault("OXCM_LINE", Value(line));
    cmSetDefault("OXCM_ZOOM", Value(get<gui::Button>("CBZOOM").isChecked() ? "1" : "0"));
    cmSetDefault("OXCM_FILTER", Value(get<gui::Button>("CBFILTER").isChecked() ? 1.0 : 0.0));
    cmSetDefault("OXCM_STAR", Value(_XOPAGE->get<gui::Button>("CBSTAR").isChecked() ? 1.0 : 0.0));
    if (_XOCM) _XOCM->DESTROY();
    setStatusToSend(app::kStatusTerminate);
}

void OXCMDIALOG::SETUPNOTIFICATIONS() {
    // The registration is made on the structure object itself, so it has to be repeated whenever
    // makeStructure has supplied a new one.
    if (_XOOBS && _XOCM) _XOOBS->ADDNOTIFICATIONCLIENT(_XOCM);
}

// ---- layout and enabling --------------------------------------------------------------------------

void OXCMDIALOG::SETTOOLTIPS() {
    const std::vector<std::pair<const char*, std::string>> tips = {
        {"PBSTRUCT", std::string("Verteiler und Stomkreise/Linien anlegen und editieren")},
        {"PBCOPY", std::string("Verteiler und Stromkreise/Linien kopieren, z.B. geschossweise")},
        {"PBSYSTEMVIS", std::string("Stromkreis/Linie visualisieren")},
        {"PBSYSTEMSORT", std::string("Kabel-Nummern neu sortieren")},
        {"PBSYSTEMLOCK", std::string("Kabelnummer sperren (as built)")},
        {"PBSYSTEMUNLOCK", std::string("Kabelnummer entsperren")},
        {"PBTRGEN", std::string("Angezeigte Kabel automatisch mit Trassen verbinden")},
        {"CBZOOM", std::string("Bildschirmausschnitt bei Visualisierung dynamisch anpassen")},
        {"PBADR", std::string("Stromkreis/Linien-Zugehörigkeit, Adresse in CAD übertragen")},
        {"PBCLOSE", std::string("Dialog schliessen")},
    };
    for (const auto& [name, text] : tips)
        if (gui::Control* c = control(name)) common::SETTOOLTIP(*c, text);
    if (_XOPAGE) _XOPAGE->SETTOOLTIPS();
}

void OXCMDIALOG::DISABLEFEATURES() {
    if (_XOPAGE) {
        _XOPAGE->get<gui::Button>("PBCDUPLICATE").hide();
        _XOPAGE->get<gui::Button>("PBCTRGEN").hide();
    }
    get<gui::Button>("PBTRGEN").hide();
}

// Derives the button states from the current item, the selected cables, symbols and route
// sections, and the clipboards. It works in layers: later calls override earlier ones, so their
// order counts. Call it after any of these inputs has changed.
void OXCMDIALOG::MODECONTROLS() {
    if (!_XOPAGE) return;
    CMXTABCMDIALOG& p = *_XOPAGE;
    // Reads _XOOB and _XLLINE afresh from the tree, so the branches below do not act on an item
    // that is no longer selected.
    SETCURRENTOB();
    DISABLEFEATURES();
    cmEnable(*this, "PBPOWEROUT", _XLPOWEREXPORT);
    cmEnable(*this, "PBPOWERIN", _XLPOWEREXPORT);
    const bool item = _XOOB != nullptr;
    for (const char* b : {"PBCOPY", "PBSYSTEMSORT", "PBSYSTEMLOCK", "PBSYSTEMUNLOCK", "PBCSV", "PBPANEL", "PBEXPORT"})
        cmEnable(*this, b, item);
    const app::OYSETUP* s = app::appObject();
    if (_XLLINE) {
        if (_XLPARTIALLABELUPDATE) cmEnable(*this, "PBADR", true);
        // Takes back the enabling that the item list above has just given PBCSV, so it must stay
        // behind that loop.
        if (s && s->_XLUS) cmEnable(*this, "PBCSV", false);
        const bool cables = p.get<gui::ListView>("LVC").itemCount() > 0;
        for (const char* b : {"PBSYSTEMVIS", "PBTRGEN", "PBLINEINFOREFRESH"}) cmEnable(*this, b, cables);
        cmEnable(p, "PBCNEW", true);
        cmEnable(p, "PBCPASTE", !_XACCLIP.empty());
        cmEnable(p, "PBCDUPLICATE", !_XACCLIP.empty());
        if (!_XASELC.empty()) {
            for (const char* b :
                 {"PBCDEL", "PBCEDIT", "PBCNAME", "PBCLOCK", "PBCUNLOCK", "PBCCUT", "PBCCOPY", "PBCTRGEN", "PBCVIS"})
                cmEnable(p, b, true);
            // These commands work on one particular cable. With two cables selected, PBCDEL and
            // PBCCOPY are enabled while PBCLFROM and PBTRROUTING are not.
            const bool one = _XASELC.size() == 1;
            for (const char* b : {"PBCLFROM", "PBCLTO", "PBCLLINE", "PBCLINSERT", "PBTRROUTING", "PBTRPICK"})
                cmEnable(p, b, one);
            cmEnable(p, "PBCLDEL", !_XASELCL.empty());
            cmEnable(p, "PBCLVIS", !_XASELCL.empty());
            for (const char* b : {"PBTRDEL", "PBTRCUT", "PBTRCOPY", "PBTRVIS"}) cmEnable(p, b, !_XASELTR.empty());
            cmEnable(p, "PBTRPASTE", !_XATRCLIP.empty());
        } else {
            for (const char* b :
                 {"PBCDEL",    "PBCEDIT",  "PBCCUT",   "PBCCOPY",   "PBCTRGEN", "PBCVIS",    "PBCNAME",  "PBCLOCK",
                  "PBCUNLOCK", "PBCLFROM", "PBCLTO",   "PBCLLINE",  "PBCLDEL",  "PBCLVIS",   "PBTRPICK", "PBTRROUTING",
                  "PBTRDEL",   "PBTRCUT",  "PBTRCOPY", "PBTRPASTE", "PBTRVIS",  "PBCLINSERT"})
                cmEnable(p, b, false);
        }
        DISABLEFEATURES();
    } else {
        if (_XLPARTIALLABELUPDATE) cmEnable(*this, "PBADR", false);
        for (const char* b : {"PBLINEINFOREFRESH", "PBTRGEN", "PBSYSTEMVIS"}) cmEnable(*this, b, false);
        for (const char* b :
             {"PBCNEW",   "PBCEDIT",   "PBCNAME",      "PBCLOCK",     "PBCUNLOCK", "PBCDEL",   "PBCCUT",
              "PBCCOPY",  "PBCPASTE",  "PBCDUPLICATE", "PBCTRGEN",    "PBCVIS",    "PBCLFROM", "PBCLTO",
              "PBCLLINE", "PBCLDEL",   "PBCLVIS",      "PBTRROUTING", "PBTRPICK",  "PBTRDEL",  "PBTRCUT",
              "PBTRCOPY", "PBTRPASTE", "PBTRVIS",      "PBCLINSERT"})
            cmEnable(p, b, false);
    }
}

// ---- system, tree and line ------------------------------------------------------------------------

std::shared_ptr<classification::OYOBS> OXCMDIALOG::makeStructure(bool readFilter) {
    std::vector<std::string> restriction;
    if (get<gui::Button>("CBFILTER").isChecked() && _XOFILTER) {
        // Passing false reuses the list read last time, as PBSTRUCT does after a cancelled edit;
        // passing true loads the set belonging to the current system.
        if (readFilter) {
            _XOFILTER->SETOSYSTEM(_XOOSYSTEM);
            _XOFILTER->READFROMFILE();
        }
        restriction = _XOFILTER->_XAOZS;
    }
    auto obs = std::make_shared<classification::OYOBS>(
        fs::join(app::currentProjectDirectory(), "CMSTRUCT.DBF").string(), _XOOSYSTEM, false, false, std::string_view{},
        nullptr, restriction);
    // An entry that is blank or not made of digits gives 0 through cmNumber.
    if (_XOOSYSTEM)
        obs->_XSIMAXEDITDEPTH = static_cast<std::int16_t>(cmNumber(Value(_XOOSYSTEM->GETAPPDATA("MAX_EDIT_DEPTH"))));
    return obs;
}

void OXCMDIALOG::SETUPOSYSTEM() {
    if (!_XOCM) return;
    CmBusy busy;
    perf("CMOBs", true);
    const int no = get<gui::ComboBox>("CBSYSTEM").currentItemNo();
    // The box counts from 1 and the vector from 0. With nothing selected the system is null, which
    // the code below has to allow for.
    _XOOSYSTEM = no >= 1 && no <= static_cast<int>(systems_.size()) ? systems_[no - 1] : nullptr;
    _XOOBS = makeStructure(true);
    // The engine must hold the new structure before the tree is filled, because markLines asks it
    // for the mark of each item.
    _XOCM->_XOOBS(_XOOBS);
    _XOCM->INITNTFYCACHE();
    // Within this function the name hides the member on() that attaches event handlers. A switch
    // counts as set only when its entry reads as exactly 1; without a system all of them are off.
    auto on = [this](const char* key) { return _XOOSYSTEM && cmNumber(Value(_XOOSYSTEM->GETAPPDATA(key))) == 1; };
    _XLPOWEREXPORT = on("TAMOPOWEREXPORT");
    _XLUSPANEL = on("USPANEL");
    _XLPXI2 = on("PXI2");
    if (_XLUSPANEL)
        get<gui::Button>("PBPANEL").show();
    else
        get<gui::Button>("PBPANEL").hide();
    classification::SETUPTV(*_XOOBS, get<app::OYTREEVIEW>("TVSYSTEM"));
    SETUPNOTIFICATIONS();
    _XOOBS->_XODATASERVER = Value(std::make_shared<CMDATASERVER>(_XOCM));
    perf("CMOBs", false);

    perf("CMOBsDsp", true);
    fillTree(false, nullptr);
    perf("CMOBsDsp", false);

    perf("DataDsp", true);
    SETCURRENTOB();
    DISPLAYC();
    SETSELECTEDC();
    SETSELECTEDCL();
    perf("DataDsp", false);
    MODECONTROLS();
}

void OXCMDIALOG::fillTree(bool keepVisible, const std::shared_ptr<classification::OYOB>& select) {
    auto& tv = get<app::OYTREEVIEW>("TVSYSTEM");
    classification::TvFillOptions opt;
    opt.keepNoVisible = !keepVisible;
    classification::TvSelection sel = 0;
    if (select) sel = select;
    // Filling and marking can change the tree's selection, and the flag makes
    // TREEVIEWSELECTIONCHANGED ignore that. The handler then runs once at the end, when the tree
    // is complete, instead of loading cables for passing states.
    filling_ = true;
    classification::OBS2TV(*_XOOBS, tv, sel, opt);
    markLines();
    filling_ = false;
    // The selection made by the fill counts as the user's.
    TREEVIEWSELECTIONCHANGED();
}

void OXCMDIALOG::markLines() {
    if (!_XOOBS || !_XOCM) return;
    auto& tv = get<app::OYTREEVIEW>("TVSYSTEM");
    for (const auto& item : _XOOBS->_XAOBLIST) {
        if (!item) continue;
        const std::string name = common::trimSpaces(item->_XCOZ);
        auto entry = tv.item(name);
        // Items that the tree does not show have no entry and need no mark.
        if (!entry) continue;
        // The state list holds "no mark", "here" and "elsewhere" (1-based).
        const int mark = _XOCM->GETOBSTATEIMAGE(*item);
        // The shift by one skips the "no mark" image: mark 1 becomes image 2, "here", and mark 2
        // becomes image 3, "elsewhere". Mark 0 stays 0 and selects no image.
        entry->stateImage = mark == 0 ? 0 : mark + 1;
        tv.setItem(name, *entry);
    }
}

bool OXCMDIALOG::SETCURRENTOB() {
    // Cleared first, so that each early return leaves the window in the state "no line selected".
    _XLLINE = false;
    auto& tv = get<app::OYTREEVIEW>("TVSYSTEM");
    const std::string name = tv.selectedItem();
    gui::Control* ft = control("FTELEMENT");
    if (name.empty() || !_XOOBS) {
        if (ft) ft->setCaption("");
        _XOOB = nullptr;
        return false;
    }
    _XOOB = _XOOBS->SEEKOB(name);
    if (!_XOOB) return false;
    if (ft) ft->setCaption(_XOOB->_XOLEVEL ? _XOOB->_XOLEVEL->_XCDESCR : std::string());
    // An item may be a node above the lines; only a line enables the cable commands, so this flag
    // is kept apart from _XOOB.
    _XLLINE = classification::OBISLINE(_XOOB.get());
    return true;
}

void OXCMDIALOG::SETLINE() {
    if (receivedStatus() == "KILL") {
        PBCLOSE();
        return;
    }
    const std::string line = cmValueText(cmGetDefault("OXCM_LINE", Value("")));
    if (line.empty()) return;
    auto& tv = get<app::OYTREEVIEW>("TVSYSTEM");
    // The remembered line may belong to another system or be filtered out; the present selection
    // then stays.
    if (!tv.hasItem(line)) return;
    if (tv.selectItem(line)) {
        tv.ensureVisible(line);
        TREEVIEWSELECTIONCHANGED();
    }
}

// Refreshes the mark of the selected entry alone, using the same shift as markLines but without
// walking the whole structure. _XOOB has to match the tree selection, since the name comes from
// the tree and the mark from _XOOB.
void OXCMDIALOG::UPDATELINEMARKER() {
    auto& tv = get<app::OYTREEVIEW>("TVSYSTEM");
    const std::string name = tv.selectedItem();
    if (name.empty() || !_XOOB || !_XOCM) return;
    auto entry = tv.item(name);
    if (!entry) return;
    const int mark = _XOCM->GETOBSTATEIMAGE(*_XOOB);
    entry->stateImage = mark == 0 ? 0 : mark + 1;
    tv.setItem(name, *entry);
}

void OXCMDIALOG::TREEVIEWSELECTIONCHANGED() {
    if (filling_) return;
    // Each step feeds the next: the item decides which cables are listed, the list gives the
    // selected cables, and these decide the symbols shown and finally the buttons.
    SETCURRENTOB();
    DISPLAYC(0, true);
    SETSELECTEDC();
    SETSELECTEDCL();
    MODECONTROLS();
}

void OXCMDIALOG::LISTBOXSELECT(const std::string& control) {
    if (control == "CBSYSTEM") SETUPOSYSTEM();
}

void OXCMDIALOG::BUTTONCLICK(const std::string& control) {
    if (control == "CBFILTER") SETUPOSYSTEM();
}

void OXCMDIALOG::PBSTRUCT() {
    if (!_XOOBS || !_XOCM) return;
    _XOOBS->CLEARNOTIFICATIONS();
    // Starts as "not accepted", so a panel dialog that delivers no result is treated like a
    // cancelled one.
    int rc = 2;
    std::shared_ptr<classification::OYOB> endedOn;
    if (_XLUSPANEL) {
        auto args = std::make_shared<CMPANELARGS>();
        if (_XOOB && _XOOSYSTEM && _XOOSYSTEM->_XOOZMASK)
            args->board = _XOOBS->SEEKOB(_XOOSYSTEM->_XOOZMASK->GETTITELOZPARTS(_XOOB->_XCOZ, 1, 1));
        args->engine = _XOCM;
        args->structure = _XOOBS;
        const auto out = app::showLaterDialog("PANELMANDIALOG", app::handleOf(window()), {Value(args)});
        if (out) {
            rc = out->status;
            auto it = out->results.find("_XOOB");
            if (it != out->results.end()) endedOn = _XOOBS->SEEKOB(it->second.textOr());
        }
    } else {
        const classification::OBDIALOGCLIENT callbacks = cmDialogLinks().structureClient(*_XOOBS);
        classification::OSYSTEMCLIENT client;
        client.mode = callbacks.mode;
        client.check = callbacks.check;
        classification::OSYSTEMDIALOG explorer(window(), *_XOOBS, _XOOB, client, true);
        explorer.SHOW();
        // Any end code other than 0 is folded into 2, giving both dialogs the same meaning below:
        // 0 for accepted, anything else for cancelled.
        rc = explorer.endCode() == 0 ? 0 : 2;
        endedOn = explorer._XOOB;
    }
    if (rc != 0) {
        // The table is unchanged: read the structure anew, the tree stays.
        _XOOBS = makeStructure(false);
        // The replaced structure took its data provider and registrations with it, so provider,
        // engine and notifications are all set up again here.
        _XOOBS->_XODATASERVER = Value(std::make_shared<CMDATASERVER>(_XOCM));
        _XOCM->_XOOBS(_XOOBS);
        SETUPNOTIFICATIONS();
        return;
    }
    _XOOBS->PROCESSNOTIFICATIONS(Value(_XOOSYSTEM ? _XOOSYSTEM->_XCOZ : std::string()));
    // Looks the item up again by its designation, since the selection must be an object of the
    // current structure. If the item is no longer there the result is null and the fill gets no
    // item to select.
    if (endedOn) endedOn = _XOOBS->SEEKOB(common::trimSpaces(endedOn->_XCOZ));
    fillTree(true, endedOn);
    if (get<app::OYTREEVIEW>("TVSYSTEM").count() == 0) {
        SETCURRENTOB();
        DISPLAYC();
        SETSELECTEDC();
        SETSELECTEDCL();
    }
    MODECONTROLS();
}

// ---- lists other features fill --------------------------------------------------------------------------

// ---- commands -------------------------------------------------------------------------------------

const std::vector<std::string>& OXCMDIALOG::commandButtons() {
    // Joined once, at the first call. A command button has to be in one of the two lists: a name
    // registered through setCommand alone gets no click handler.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v = kWindowCommands;
        v.insert(v.end(), kPageCommands.begin(), kPageCommands.end());
        return v;
    }();
    return all;
}

// A second registration under the same name replaces the first, and an empty command removes the
// entry.
void OXCMDIALOG::setCommand(const std::string& buttonName, Command command) {
    if (command)
        cmCommands()[buttonName] = std::move(command);
    else
        cmCommands().erase(buttonName);
}

void OXCMDIALOG::runCommand(const std::string& buttonName) {
    auto it = cmCommands().find(buttonName);
    // A button without a registered command does nothing when clicked.
    if (it == cmCommands().end()) return;
    // Runs a copy, so a command that replaces or removes its own entry does not destroy the
    // function being executed.
    const Command c = it->second;
    c(*this);
}

void installCableManager() {
    // The factory hands out the window even if its setup was refused; the caller learns of it from
    // _XSIRC being -1.
    cadlink::registerDialogClass("OXCMDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXCMDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::cables
