#include "objects/dialogs/drawingsettings.h"

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "cadlink/dispatchtable.h"
#include "classification/obsviews.h"
#include "classification/osystemdialog.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::objects {

namespace {

constexpr const char* kSwitchSection = "MVLT settings";
constexpr const char* kDbSection = "MVLT Settings";
constexpr const char* kDefaultsFileName = "OXSETTINGS.CAD";
// Colour of the building page's heading.
constexpr gui::Colour kSettingsHeadingColour = 0x000080;

std::optional<DrawingSettingsFiles> gSettingsFilesOverride;

double settingsNumber(const OXIOBJECT& o, int id) { return num::val(o.GETPROPVALUE(id)); }

bool usConvention() { return app::isUsEdition(); }
bool usMetric() { return app::USUNITS::mode() == app::USUNITS::Mode::UsMetric; }

// Default texts of the lengths under the US convention (outside region "USMETRIC").
std::string lengthDefault(const char* metric, const char* imperial) {
    return usConvention() && !usMetric() ? imperial : metric;
}

std::string readDefaultsText(const std::string& file) {
    const auto bytes = fs::readFile(fs::resolvePath(file));
    return bytes ? cp::toUtf8(*bytes, cp::CodePage::CP1252) : std::string();
}

}  // namespace

DrawingSettingsFiles drawingSettingsFiles() {
    if (gSettingsFilesOverride) return *gSettingsFilesOverride;
    DrawingSettingsFiles files;
    if (const auto* setup = app::appObject()) {
        files.userSettingsFile = setup->CUSERINIFILE();
        if (setup->_XODEFAULTS) files.symbolLibraryDirectory = setup->_XODEFAULTS->TPXGETILIB_DB();
    }
    if (files.symbolLibraryDirectory.empty()) files.symbolLibraryDirectory = docManLinks().masterDataDirectory();
    return files;
}

void setDrawingSettingsFiles(std::optional<DrawingSettingsFiles> files) { gSettingsFilesOverride = std::move(files); }

std::string drawingSettingsDefaultsFile() {
    return fs::join(docManLinks().masterDataDirectory(), kDefaultsFileName).string();
}

// ---- pages ------------------------------------------------------------------------------------------

OXISETTINGSTABSYMDIALOG::OXISETTINGSTABSYMDIALOG(OXISETTINGSDIALOG& owner)
    : OXSETTINGSTABSYMWIN(owner.window()), owner_(owner) {
    setClassName("OXISETTINGSTABSYMDIALOG");
    on("PBSYMMAN", gui::Event::Clicked, [this] { PBSYMMAN(); });
}

void OXISETTINGSTABSYMDIALOG::PBSYMMAN() {
    OXIDOCMANAGER* dm = docManager();
    const std::string lib = owner_.selectedLibrary();
    fs::clearWriteFailure();
    // The symbol manager would open another library than the one chosen.
    if (dm && !lib.empty() && !dm->SETCURRENTSYMLIBOZ(lib)) {
        app::NOTSAVED(app::handleOf(window()), docManLinks().projectSettingsFile());
        return;
    }
    // The symbol manager of the symbol subsystem; it refuses when it cannot open.
    app::showLaterDialog("SYMMANDIALOG", app::handleOf(window()), {Value(false)});
    owner_.DISPLAYSYMLIB();
}

OXISETTINGSTABOB3WIN::OXISETTINGSTABOB3WIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXISETTINGSTABOB3WIN") {
    adopt<app::OYTREEVIEW>("TVOBS");
}

OXISETTINGSTABOB3DIALOG::OXISETTINGSTABOB3DIALOG(OXISETTINGSDIALOG& owner)
    : OXISETTINGSTABOB3WIN(owner.window()), owner_(owner) {
    setClassName("OXISETTINGSTABOB3DIALOG");
    get<gui::FixedText>("FIXEDTEXT1").setColours(kSettingsHeadingColour);
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
}

void OXISETTINGSTABOB3DIALOG::PBSTRUCT() {
    classification::OYOBS* tree = owner_.OOYOBS();
    if (!tree || !tree->_XOOSYSTEM || !tree->_XOOSYSTEM->_XOOZMASK) return;
    tree->CLEARNOTIFICATIONS();
    auto& tv = get<app::OYTREEVIEW>("TVOBS");
    const classification::OYOBPTR start = tree->SEEKOB(tv.selectedItem());
    std::int16_t result = 2;
    std::string current;
    {
        classification::OSYSTEMDIALOG explorer(window(), *tree, start, {}, true, true);
        if (usConvention()) {
            using classification::OYOSYSTEM;
            explorer.REGISTERDIALOGBYCLASS(OYOSYSTEM::KCLASSIDECIROOM, "OXBMUDADIALOG", false);
            explorer.REGISTERDIALOGBYCLASS(OYOSYSTEM::KCLASSIDECIAREA, "OXBMUDADIALOG", false);
            explorer.REGISTERDIALOGBYCLASS(OYOSYSTEM::KCLASSIDECIROOM, "OXBMNEWUDADIALOG", true);
            explorer.REGISTERDIALOGBYCLASS(OYOSYSTEM::KCLASSIDECIAREA, "OXBMNEWUDADIALOG", true);
        }
        explorer.SHOW();
        result = explorer._XSIRC;
        if (explorer._XOOB) current = common::trimSpaces(explorer._XOOB->_XCOZ);
    }
    if (result != 0) {
        // What the explorer changed in memory goes with the reloaded tree; the view keeps its entries.
        OXIDOCMANAGER* dm = docManager();
        owner_.OOYOBS(dm ? dm->GETESOBS(true, nullptr, true) : nullptr);
        SETUPNOTIFICATION();
        return;
    }
    tree->PROCESSNOTIFICATIONS();
    owner_.fillBuildingTree(current, false);
}

OXISETTINGSTAB3DDIALOG::OXISETTINGSTAB3DDIALOG(OXISETTINGSDIALOG& owner)
    : OXISETTINGSTAB3DWIN(owner.window()), owner_(owner) {
    setClassName("OXISETTINGSTAB3DDIALOG");
    on("PBBASEANGLE", gui::Event::Clicked, [this] { PBBASEANGLE(); });
}

void OXISETTINGSTAB3DDIALOG::PBBASEANGLE() { owner_.CALLCADGETBASEANGLE(); }

// ---- the dialog ---------------------------------------------------------------------------------------

OXISETTINGSDIALOG::OXISETTINGSDIALOG(QWidget* owner, bool calledByCad) : OXISETTINGSWIN(owner, calledByCad) {
    setClassName("OXISETTINGSDIALOG");
    POSTINIT();
    auto& line = get<gui::FixedText>("ERRMSG");
    line.setErrorLineStyle();
    setErrorLine(&line);
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSAVEDEFAULT", gui::Event::Clicked, [this] { (void)PBSAVEDEFAULT(); });  // a failure is said in its box
    on("PBLOADDEFAULT", gui::Event::Clicked, [this] { PBLOADDEFAULT(); });
    on("TABDEF", gui::Event::SelectionChanged, [this] { TABSELECT(); });

    ipc_.GETDATA();
    settings_ = ipc_.GETOBJECTBYINDEX(1);
    // Without an object there are no settings to edit: the dialog is not
    // shown and the CAD side gets no answer.
    if (!settings_) {
        app::MBOX(app::OYPARENTWINDOW(),
                  app::_T("Kann CAD-Voreinstellungen nicht finden.", "MBOX") + "\r\n" +
                      app::_T("Bitte Datenbank reorganiseren oder Voreinstellungen überprüfen.", "MBOX"),
                  "Info", gui::MB_OK | gui::MB_ICONINFORMATION, true);
        _XSIRC = -1;
        return;
    }
    // The settings as the CAD side has them; OK stores them again and reports a failure.
    fs::clearWriteFailure();
    if (!ipc_.SAVE2DB()) app::NOTSAVED(app::OYPARENTWINDOW(), drawingDatabaseName());

    const std::string mainFile = docManLinks().mainSettingsFile();
    const std::string userFile = drawingSettingsFiles().userSettingsFile;
    app::OYINIFILE mainIni(mainFile);
    app::OYINIFILE userIni(userFile);
    for (const char* key : {"OldInsertMode", "CyclicSymbolDialog"}) {
        const bool def = mainIni.GETBOOLVALUE(kSwitchSection, key, false);
        const std::string control = std::string(key) == "OldInsertMode" ? "CBOLDINSERTMODE" : "CBCYCLICSYMBOLDIALOG";
        pageSym_->get<gui::Button>(control).setChecked(userIni.GETBOOLVALUE(kSwitchSection, key, def));
    }
    INITDATA(false);
    common::SETTOOLTIP(pageOb3_->get<gui::Button>("PBSTRUCT"), app::_T("Gebäude-Manager aufrufen"));
}

OXISETTINGSDIALOG::~OXISETTINGSDIALOG() = default;

void OXISETTINGSDIALOG::POSTINIT() {
    pageSym_ = std::make_unique<OXISETTINGSTABSYMDIALOG>(*this);
    pageOb3_ = std::make_unique<OXISETTINGSTABOB3DIALOG>(*this);
    page3d_ = std::make_unique<OXISETTINGSTAB3DDIALOG>(*this);
    auto& tabs = get<gui::TabControl>("TABDEF");
    tabs.addPage("SYM", app::_T("Symbole"));
    tabs.addPage("OB3", app::_T("Gebäude-Zuordnung"));
    tabs.addPage("DWG3D", app::_T("3D"));
    // The pages are never shown on their own: their texts are translated here.
    for (app::_OXBASEDIALOG* page :
         {static_cast<app::_OXBASEDIALOG*>(pageSym_.get()), static_cast<app::_OXBASEDIALOG*>(pageOb3_.get()),
          static_cast<app::_OXBASEDIALOG*>(page3d_.get())})
        page->TRANSLATE();
    tabs.attachPage("SYM", *pageSym_);
    tabs.attachPage("OB3", *pageOb3_);
    tabs.attachPage("DWG3D", *page3d_);
    tabs.selectPage("SYM");
}

void OXISETTINGSDIALOG::INITDATA(bool loadDefaults) {
    OXIOBJECT& s = *settings_;
    fScaleFactor_ = settingsNumber(s, OXI::KPROPSETTINGSSCALEFACTOR);
    std::string libraryToShow;
    const std::string defaults = drawingSettingsDefaultsFile();
    if ((fScaleFactor_ <= 0 || loadDefaults) && fs::fileExists(defaults)) {
        const std::string building = s.GETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ);
        s.READFROMOBJECTDATA(readDefaultsText(defaults), s._XCDWG);
        s.SETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ, building);
        OXIDOCMANAGER* dm = docManager();
        if (dm && num::val(dm->GETCURRENTSYMLIBOZ()) == 0) libraryToShow = s.GETPROPVALUE(OXI::KPROPCARGO);
        s.DELPROP(OXI::KPROPCARGO);
    }
    fScaleFactor_ = 0.05;

    auto& units = app::usUnits();
    auto& sym = *pageSym_;
    auto& factor = sym.get<gui::Edit>("SLESYMFACTOR");
    auto& height = sym.get<gui::Edit>("SLETEXTHEIGHT");
    auto& subtype = sym.get<gui::Edit>("SLETEXTHEIGHTSUBTYPE");
    factor.setText(app::OXSTR(settingsNumber(s, OXI::KPROPSETTINGSSYMFACTOR), 3));
    height.setText(units.STR2IMP(app::OXSTR(settingsNumber(s, OXI::KPROPSETTINGSTEXTHEIGHT), 3)));
    subtype.setText(units.STR2IMP(app::OXSTR(settingsNumber(s, OXI::KPROPSETTINGSTEXTHEIGHTSTYPE), 3)));
    if (units.VAL(factor.text()) <= 0) factor.setText("1.0");
    if (units.VAL(height.text()) <= 0) height.setText(lengthDefault("0.1", "0:4"));
    if (units.VAL(subtype.text()) <= 0) subtype.setText(lengthDefault("0.001", "0:0 1/16"));
    DISPLAYSYMLIB(libraryToShow);

    auto& d3 = *page3d_;
    auto& level = d3.get<gui::Edit>("SLE3DLEVELHEIGHT");
    level.setText(units.STR2IMP(app::OXSTR(settingsNumber(s, OXI::KPROPSETTINGS3DLEVELHEIGHT), 3)));
    if (num::val(level.text()) <= 0) level.setText(lengthDefault("3.0", "10:0"));
    d3.get<gui::Edit>("SLEBASEANGLE").setText(app::OXSTR(settingsNumber(s, OXI::KPROPSETTINGSBASEANGLE), 3));
    d3.get<gui::Edit>("SLE3DFLOORLEVEL")
        .setText(units.STR2IMP(app::OXSTR(settingsNumber(s, OXI::KPROPSETTINGS3DFLOORLEVEL), 5), 12, 3));
    d3.get<gui::Button>("DBCL1").setChecked(app::OXCDSTR2LOGIC(s.GETPROPVALUE(OXI::KPROPSETTINGSCLEARANCE1)));
    d3.get<gui::Button>("DBCL2").setChecked(app::OXCDSTR2LOGIC(s.GETPROPVALUE(OXI::KPROPSETTINGSCLEARANCE2)));
    const double mode = settingsNumber(s, OXI::KPROPSETTINGS2D3D);
    auto* group = d3.radioGroup("RADIOBUTTONGROUP1");
    if (group) group->check(mode == 1 ? "RB2D" : mode == 2 ? "RB3D" : "RB2D3D");
}

void OXISETTINGSDIALOG::selectPage(const std::string& page) { get<gui::TabControl>("TABDEF").selectPage(page); }

bool OXISETTINGSDIALOG::CHECKINPUT() {
    struct Check {
        app::_OXBASEDIALOG* page;
        const char* field;
        double lo, hi;
        bool emptyAllowed, imperial;
        const char* message;
        const char* pageName;
    };
    // The upper bounds lie a tenth above the figures of their messages.
    const Check checks[] = {
        {pageSym_.get(), "SLESYMFACTOR", 0.01, 10000.1, false, false,
         "Ungültiger Wert für Größenfaktor (0.01 - 10000).", "SYM"},
        {pageSym_.get(), "SLETEXTHEIGHT", 0.001, 100000.1, false, true,
         "Ungültiger Wert für Texthöhe (0.001 - 100000).", "SYM"},
        {pageSym_.get(), "SLETEXTHEIGHTSUBTYPE", 0.001, 100000.1, false, true,
         "Ungültiger Wert für Texthöhe (0.001 - 100000).", "SYM"},
        {page3d_.get(), "SLE3DLEVELHEIGHT", 0.001, 99.999, false, true,
         "Ungültiger Wert für Deckenhöhe (0.001 - 99.999).", "DWG3D"},
        {page3d_.get(), "SLE3DFLOORLEVEL", -100000, 100000, true, true,
         "Ungültiger Wert für Grundhoehe (-100000 - 100000).", "DWG3D"},
        {page3d_.get(), "SLEBASEANGLE", -360, 360, true, true, "Ungültiger Wert für Basiswinkel (-360.000 - 360.000).",
         "DWG3D"},
    };
    for (const auto& c : checks) {
        auto& edit = c.page->get<gui::Edit>(c.field);
        if (app::CHECK_REAL_INPUT(common::trimSpaces(edit.text()), c.lo, c.hi, c.emptyAllowed, c.imperial)) continue;
        ERRMSG(c.message);
        selectPage(c.pageName);
        edit.setFocus();
        return false;
    }
    if (treeLoaded_ && buildingSystem_) {
        const std::string zone = buildingSystem_->GETAPPDATA("ZONE_OZ");
        const std::string selected = pageOb3_->get<app::OYTREEVIEW>("TVOBS").selectedItem();
        if (!zone.empty() && selected.rfind(zone, 0) == 0) {
            ERRMSG("Ungültige Auswahl");
            selectPage("OB3");
            return false;
        }
    }
    return true;
}

bool OXISETTINGSDIALOG::SAVEDATA(bool writeUserSwitches) {
    if (!CHECKINPUT()) return false;
    setResultsToSend({});
    auto& units = app::usUnits();
    auto& sym = *pageSym_;
    auto& d3 = *page3d_;
    const auto text = [](const app::_OXBASEDIALOG& page, const char* name) {
        return common::trimSpaces(page.get<gui::Edit>(name).text());
    };
    ipc_.SETPROPVALUE(OXI::KPROPSETTINGSSYMFACTOR, text(sym, "SLESYMFACTOR"));
    ipc_.SETPROPVALUE(OXI::KPROPSETTINGSTEXTHEIGHT, units.STR2DEC(text(sym, "SLETEXTHEIGHT")));
    ipc_.SETPROPVALUE(OXI::KPROPSETTINGSTEXTHEIGHTSTYPE, units.STR2DEC(text(sym, "SLETEXTHEIGHTSUBTYPE")));
    ipc_.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, app::OXSTR(fScaleFactor_, 5));
    ipc_.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "50");
    if (treeLoaded_) {
        std::string selected = pageOb3_->get<app::OYTREEVIEW>("TVOBS").selectedItem();
        // No entry selected (an emptied tree) stands for no building item.
        if (selected.empty()) selected = classification::kNoItemKey;
        if (settings_->GETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ) != selected) {
            if (OXIDOCMANAGER* dm = docManager()) {
                dm->RESETESOBS();
                ooyobs_ = nullptr;
            }
        }
        ipc_.SETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ, selected);
        ipc_.SETPROPVALUE(OXI::KPROPSETTINGSOB3ONLINE,
                          app::OXCDLOGIC2STR(pageOb3_->get<gui::Button>("CBOB3ONLINE").isChecked()));
        ipc_.SETPROPVALUE(OXI::KPROPSETTINGSOB3AUTO, "1");
    }
    ipc_.SETPROPVALUE(OXI::KPROPSETTINGS3DLEVELHEIGHT, units.STR2DEC(text(d3, "SLE3DLEVELHEIGHT")));
    ipc_.SETPROPVALUE(OXI::KPROPSETTINGS3DFLOORLEVEL, units.STR2DEC(text(d3, "SLE3DFLOORLEVEL")));
    ipc_.SETPROPVALUE(OXI::KPROPSETTINGSCLEARANCE1, app::OXCDLOGIC2STR(d3.get<gui::Button>("DBCL1").isChecked()));
    ipc_.SETPROPVALUE(OXI::KPROPSETTINGSCLEARANCE2, app::OXCDLOGIC2STR(d3.get<gui::Button>("DBCL2").isChecked()));
    ipc_.SETPROPVALUE(OXI::KPROPSETTINGSBASEANGLE, text(d3, "SLEBASEANGLE"));
    const std::string mode = d3.get<gui::Button>("RB2D").isChecked()   ? "1"
                             : d3.get<gui::Button>("RB3D").isChecked() ? "2"
                                                                       : "0";
    ipc_.SETPROPVALUE(OXI::KPROPSETTINGS2D3D, mode);
    // Without any library the project keeps its current one.
    const std::string lib = selectedLibrary();
    fs::clearWriteFailure();
    if (OXIDOCMANAGER* dm = docManager(); dm && !lib.empty() && !dm->SETCURRENTSYMLIBOZ(lib))
        return app::NOTSAVED(app::handleOf(window()), docManLinks().projectSettingsFile());
    if (writeUserSwitches) {
        app::OYINIFILE user(drawingSettingsFiles().userSettingsFile);
        bool ok = user.SETBOOLVALUE(kSwitchSection, "OldInsertMode",
                                    sym.get<gui::Button>("CBOLDINSERTMODE").isChecked());
        ok = user.SETBOOLVALUE(kSwitchSection, "CyclicSymbolDialog",
                               sym.get<gui::Button>("CBCYCLICSYMBOLDIALOG").isChecked()) &&
             ok;
        if (!ok) return app::NOTSAVED(app::handleOf(window()), drawingSettingsFiles().userSettingsFile);
    }
    return true;
}

void OXISETTINGSDIALOG::PBOK() {
    if (!SAVEDATA(true)) return;
    if (!storeObjectsForCad(ipc_, app::handleOf(window()), true)) return;
    setStatusToSend(app::kStatusTerminate);
    ENDDIALOG(0);
}

bool OXISETTINGSDIALOG::PBSAVEDEFAULT() {
    if (!SAVEDATA(false)) return false;
    OXIOBJECT copy(*settings_);
    std::string lib = selectedLibrary();
    if (lib.empty())
        if (OXIDOCMANAGER* dm = docManager()) lib = dm->GETCURRENTSYMLIBOZ();
    copy.SETPROPVALUE(OXI::KPROPCARGO, lib);
    copy.DELPROP(OXI::KPROPSETTINGSOB3LINKOZ);
    std::string text;
    for (const auto& p : copy._XAPROPS) text += p->ASSTRING() + "\r\n";
    // Written whole beside the old file: a failed save keeps the defaults before.
    const std::string file = drawingSettingsDefaultsFile();
    fs::clearWriteFailure();
    if (!fs::writeFileAtomic(file, cp::fromUtf8(text, cp::CodePage::CP1252)))
        return app::NOTSAVED(app::handleOf(window()), file);
    return true;
}

void OXISETTINGSDIALOG::PBLOADDEFAULT() {
    if (fs::fileExists(drawingSettingsDefaultsFile()))
        INITDATA(true);
    else
        ERRMSG("Keine Vorgaben definiert.");
}

void OXISETTINGSDIALOG::TABSELECT() {
    auto& tabs = get<gui::TabControl>("TABDEF");
    tabs.syncPages();
    if (tabs.currentPage() != "OB3" || treeLoaded_) return;
    OXIDOCMANAGER* dm = docManager();
    if (!dm) return;
    ooyobs_ = dm->GETESOBS(true);
    if (!ooyobs_) return;
    treeLoaded_ = true;
    buildingSystem_ = ooyobs_->_XOOSYSTEM;
    fillBuildingTree(common::trimSpaces(settings_->GETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ)), true);
    pageOb3_->get<gui::Button>("CBOB3ONLINE")
        .setChecked(app::OXCDSTR2LOGIC(settings_->GETPROPVALUE(OXI::KPROPSETTINGSOB3ONLINE)));
    pageOb3_->MODECONTROLS();
}

void OXISETTINGSDIALOG::fillBuildingTree(const std::string& selectOz, bool withNone) {
    if (!ooyobs_) return;
    auto& tv = pageOb3_->get<app::OYTREEVIEW>("TVOBS");
    classification::SETUPTV(*ooyobs_, tv);
    classification::TvSelection selection;
    if (!selectOz.empty())
        if (auto item = ooyobs_->SEEKOB(selectOz)) selection = item;
    classification::TvFillOptions options;
    options.addOhne = withNone;
    classification::OBS2TV(*ooyobs_, tv, selection, options);
}

std::string OXISETTINGSDIALOG::selectedLibrary() const {
    if (!libraries_) return {};
    const auto& lb = pageSym_->get<gui::ListBox>("LBLIB");
    const int no = lb.currentItemNo();
    if (no == 0) return {};
    const auto item = classification::itemOfListBoxEntry(*libraries_, lb, no);
    return item ? common::trimSpaces(item->_XCOZ) : std::string();
}

void OXISETTINGSDIALOG::DISPLAYSYMLIB(const std::string& number) {
    auto& lb = pageSym_->get<gui::ListBox>("LBLIB");
    lb.clear();
    const std::string dir = drawingSettingsFiles().symbolLibraryDirectory;
    const std::string table = fs::join(dir, "OXSLGR.DBF").string();
    classification::OYOSYSTEMS systems(fs::join(dir, "OXSL.INI").string());
    const auto system = systems.GETOSYSTEMBYINDEX(1);
    libraries_.reset();
    // A missing table is a library tree without libraries (never one created here).
    if (system && fs::fileExists(table)) {
        // In the managed workspace only its own library is loaded.
        std::string start;
        if (const auto managed = docManLinks().managedWorkspaceSymLib()) start = *managed;
        // A library tree the disk did not let open (its index not written)
        // is said as such, never as a library not found.
        const auto earlier = fs::takeWriteFailure();
        libraries_ = std::make_unique<classification::OYOBS>(fs::resolvePath(table).string(), system, false, false,
                                                             start);
        if (libraries_->_XSIRC == -1 && fs::lastWriteFailure()) {
            libraries_.reset();
            app::NOTSAVED(app::handleOf(window()), table);
            return;
        }
        if (earlier && !fs::lastWriteFailure()) fs::noteWriteFailure(earlier->file, earlier->error);
    }
    std::string show = number;
    if (show.empty())
        if (OXIDOCMANAGER* dm = docManager()) show = dm->GETCURRENTSYMLIBOZ();
    classification::OYOBPTR item = libraries_ ? libraries_->SEEKOB(show) : nullptr;
    if (!item) {
        app::MBOX(app::handleOf(window()),
                  app::_T("Eingestelle Symbolbibliothek", "MBOX") + " (" + show +
                      app::_T(") nicht gefunden, setze auf erste Bilbliothek", "MBOX"),
                  "Warning", gui::MB_OK | gui::MB_ICONWARNING | gui::MB_TASKMODAL, true);
        for (int i = 1; i <= 999 && libraries_ && !item; ++i) item = libraries_->SEEKOB(common::LEAD0(i, 3));
    }
    // No library at all: the list stays empty and the project keeps its number.
    if (!item) return;
    classification::LEVEL2LB(*libraries_, lb, item);
}

void OXISETTINGSDIALOG::CALLCADGETBASEANGLE() {
    STARTCADJOB([this] { GETBASEANGLECALLBACK(); }, "GetBaseAngle", "GETBASEANGLE", {});
}

void OXISETTINGSDIALOG::GETBASEANGLECALLBACK() {
    setStatusToSend(app::kStatusCancel);
    GETPARAMETERS();
    if (receivedStatus() != app::kStatusJob) return;
    CLEARERRMSG();
    const auto& p = receivedParameters();
    page3d_->get<gui::Edit>("SLEBASEANGLE").setText(app::OXSTR(num::val(p.empty() ? std::string() : p[0]), 3));
}

// ---- drawing page and distance dialog --------------------------------------------------------------

OXISETTINGSTABDWGDIALOG::OXISETTINGSTABDWGDIALOG(OXISETTINGSDIALOG& owner)
    : OXISETTINGSTABDWGWIN(owner.window()), owner_(owner) {
    setClassName("OXISETTINGSTABDWGDIALOG");
    if (const OXIOBJECT* s = owner_.settingsObject()) {
        get<gui::Edit>("SLESCALE").setText(s->GETPROPVALUE(OXI::KPROPSETTINGSSCALE));
        get<gui::Edit>("SLETEXTHEIGHT").setText(s->GETPROPVALUE(OXI::KPROPSETTINGSTEXTHEIGHT));
    }
    on("PBSETSCALEFACTOR", gui::Event::Clicked, [this] { PBSETSCALEFACTOR(); });
    on("PBUPDATE", gui::Event::Clicked, [this] { DISPLAYDATA(); });
    on("PBGETDISTANCE", gui::Event::Clicked, [this] { PBGETDISTANCE(); });
}

void OXISETTINGSTABDWGDIALOG::PBSETSCALEFACTOR() {
    owner_.FSCALEFACTOR(num::val(common::trimSpaces(get<gui::Edit>("SLESCALE").text())) / 1000.0);
    DISPLAYDATA();
}

void OXISETTINGSTABDWGDIALOG::DISPLAYDATA() {
    auto& status = get<gui::Edit>("MLESTATUS");
    const double scale = num::val(common::trimSpaces(get<gui::Edit>("SLESCALE").text()));
    const double factor = owner_.FSCALEFACTOR();
    if (scale <= 0 || factor <= 0) {
        status.setText(app::_T("Kein Maßstab eingestellt."));
        return;
    }
    // One drawing unit in metres: value / 1000 x scale / scale factor.
    const double metresPerUnit = scale / 1000.0 / factor;
    const double unitsPerMetre = 1.0 / metresPerUnit;
    const std::string text = app::_T("Skalierung:") + "\r\n" + "1 m = " + app::OXSTR(unitsPerMetre, 5) + " " +
                             app::_T("ZE") + "\r\n" + "1 " + app::_T("ZE") + " = " + app::OXSTR(metresPerUnit, 5) +
                             " m\r\n\r\n" + app::_T("Plot-Faktoren (Modellbereich):") + "\r\n" +
                             "1:50: " + app::OXSTR(metresPerUnit * 1000.0 / 50.0, 5) + " mm/" + app::_T("ZE") + "\r\n" +
                             "1:100: " + app::OXSTR(metresPerUnit * 1000.0 / 100.0, 5) + " mm/" + app::_T("ZE") +
                             "\r\n\r\n" + app::_T("Formel:") + "\r\n" + "m = " + app::_T("ZE") + " / 1000 x " +
                             app::OXSTR(scale, 0) + " / " + app::OXSTR(factor, 5) + "\r\n" +
                             app::_T("(ZE = Zeichnungseinheit CAD)");
    status.setText(text);
}

OXISETTINGSGETDISTANCEDIALOG::OXISETTINGSGETDISTANCEDIALOG(QWidget* owner, OXISETTINGSDIALOG* settings)
    : OXISETTINGSGETDISTANCEWIN(owner), settings_(settings) {
    setClassName("OXISETTINGSGETDISTANCEDIALOG");
    auto& line = get<gui::FixedText>("ERRMSG");
    line.setErrorLineStyle();
    setErrorLine(&line);
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void OXISETTINGSGETDISTANCEDIALOG::PBOK() {
    const std::string text = common::trimSpaces(get<gui::Edit>("SLEDISTANCE").text());
    if (!app::CHECK_REAL_INPUT(text, 0.001, 100000, false, false)) {
        ERRMSG("Ungüliger Abstand (0.001 - 100000.00).");
        get<gui::Edit>("SLEDISTANCE").setFocus();
        return;
    }
    _XFDISTANCE = app::textToNumber(text);
    ENDDIALOG(0);
}

void OXISETTINGSGETDISTANCEDIALOG::GETDISTANCECALLBACK() {
    GETPARAMETERS();
    const auto& p = receivedParameters();
    if (settings_) settings_->FSCALEFACTOR(num::val(p.empty() ? std::string() : p[0]));
}

// ---- object-database settings ------------------------------------------------------------------------

OXOTSETTINGSDIALOG::OXOTSETTINGSDIALOG(QWidget* owner, bool calledByCad) : OXOTSETTINGSWIN(owner, calledByCad) {
    setClassName("OXOTSETTINGSDIALOG");
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    app::OYINIFILE mainIni(docManLinks().mainSettingsFile());
    app::OYINIFILE userIni(drawingSettingsFiles().userSettingsFile);
    const auto flag = [&](const char* key, bool builtIn) {
        return userIni.GETBOOLVALUE(kDbSection, key, mainIni.GETBOOLVALUE(kDbSection, key, builtIn));
    };
    const bool noNotify = flag("NoDBNotify", false);
    const int onSave = userIni.GETINTVALUE(kDbSection, "OB3OnSave", mainIni.GETINTVALUE(kDbSection, "OB3OnSave", 2));
    const bool reorg = flag("DBReorgOnSave", true);
    const bool stream = flag("StreamMode", true);
    get<gui::Button>(noNotify ? "RBOFFLINE" : "RBONLINE").setChecked(true);
    get<gui::Button>(onSave == 1 ? "RBOB3AUTO" : onSave == 2 ? "RBOB3ONREQUEST" : "RBOB3OFF").setChecked(true);
    get<gui::Button>("CBONSAVE").setChecked(reorg);
    get<gui::Button>("CBSTREAMMODE").setChecked(stream);
}

void OXOTSETTINGSDIALOG::PBOK() {
    app::OYINIFILE user(drawingSettingsFiles().userSettingsFile);
    bool ok = user.SETBOOLVALUE(kDbSection, "NoDBNotify", !get<gui::Button>("RBONLINE").isChecked());
    ok = user.SETBOOLVALUE(kDbSection, "DBReorgOnSave", get<gui::Button>("CBONSAVE").isChecked()) && ok;
    ok = user.SETBOOLVALUE(kDbSection, "StreamMode", get<gui::Button>("CBSTREAMMODE").isChecked()) && ok;
    const int onSave = get<gui::Button>("RBOB3AUTO").isChecked()        ? 1
                       : get<gui::Button>("RBOB3ONREQUEST").isChecked() ? 2
                                                                        : 0;
    user.SETNUMVALUE(kDbSection, "OB3OnSave", onSave);
    if (!ok) {
        app::NOTSAVED(app::handleOf(window()), drawingSettingsFiles().userSettingsFile);
        return;
    }
    setStatusToSend(app::kStatusJob);
    setResultsToSend({});
    ENDDIALOG(0);
}

// ---- registration ------------------------------------------------------------------------------------

void installDrawingSettingsDialogs() {
    cadlink::registerDialogClass("OXISETTINGSDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXISETTINGSDIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("OXOTSETTINGSDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXOTSETTINGSDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::objects
