/*
 * Runs the window where the user keeps a list of drawings and starts evaluations over it. The
 * engine owns the drawing list and the error lists; the window mirrors them, so after a change it
 * refills the list view, rereads the selection and resets the buttons. A typical evaluation takes
 * the drawing lock, has the engine build its tables, gives the lock back and opens a report dialog
 * by its registered name. Files the engine could not write come back through its _XCNOTSAVED and
 * are reported by one helper.
 */
#include "results/oxmdialog.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include <QDialog>
#include <QPushButton>

#include "app/text/datalang.h"
#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "tender/lvlink.h"

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cables/dialogs/oxmerrdialog.h"
#include "cadlink/dispatchtable.h"
#include "classification/osystempick.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "data/oxreports.h"
#include "data/oyrltc.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"
#include "results/oxm.h"
#include "results/oxmkablinkdialog.h"
#include "results/oxmkabzldialog.h"
#include "results/oxmmatlinkdialogs.h"
#include "results/oxmrbdialog.h"
#include "results/resultlinks.h"
#include "tender/model/kxtables.h"

namespace tamo::results {

namespace {

constexpr unsigned kOxmInfo = gui::MB_ICONINFORMATION | gui::MB_TASKMODAL;
// These two are bits of the Windows file dialog style word, 0x800 and 0x2000, to be combined by OR
// with the app::kOfn flags in SETSTYLE.
constexpr std::uint32_t kOxmPathMustExist = 2048;
constexpr std::uint32_t kOxmCreatePrompt = 8192;

app::WindowHandle oxmHandle(const gui::Dialog& d) { return app::handleOf(d.window()); }

std::string oxmProjectFolder() { return app::currentProjectDirectory(); }

// The project folder is asked for on each call, not kept, so a path from here belongs to the
// project current at that moment.
std::string oxmProjectFile(const std::string& name) { return fs::join(oxmProjectFolder(), name).string(); }

// Buttons of the output column: caption to the left, flat.
bool oxmFlatButton(int id) { return (id >= 114 && id <= 134) || id == 138; }
// Wider than the flat range: ids 105 to 113 get the left caption but keep their button frame,
// while 114 to 134 and 138 get both.
bool oxmLeftCaption(int id) { return (id >= 105 && id <= 134) || id == 138; }

// One incompleteness button: the control's name and the untranslated word that DISPLAYERRORS
// translates and puts in front of the count.
struct OxmErrorButton {
    const char* name;
    const char* word;
};
// In the order the counters are refreshed.
constexpr OxmErrorButton kOxmErrorButtons[] = {
    {"PBERRKABZL", "Kabelzug"}, {"PBERRKABEL", "Kabel"}, {"PBERREIB", "ETS2"},
    {"PBERRVERT", "Verteiler"}, {"PBERRVS", "Sonstige"},
};

}  // namespace

// ---- layout

OXMWIN::OXMWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXMWin", calledByCad) {
    // The list view must be adopted as an OXLV here, since the derived dialog and its methods
    // fetch it with get<app::OXLV>.
    adopt<app::OXLV>("LVDWGS");
    for (const auto& c : controls()) {
        const int id = c->id();
        auto* pb = qobject_cast<QPushButton*>(c->widget());
        // Ids are shared by controls of any kind; whatever is not a push button gives null in the
        // cast and is passed over.
        if (!pb) continue;
        if (oxmFlatButton(id)) pb->setFlat(true);
        if (oxmLeftCaption(id)) pb->setStyleSheet(QStringLiteral("text-align: left; padding-left: 4px;"));
    }
    setCaption("Ergebnis-Manager");
}

// ---- the dialog

OXMDIALOG::OXMDIALOG(QWidget* owner, bool calledByCad, bool notFromCad)
    : OXMWIN(owner, notFromCad ? false : calledByCad) {
    setClassName("OXMDIALOG");
    // Their captions are set with the counters.
    for (const auto& b : kOxmErrorButtons) ADDNOTRANSLATECONTROL(get<gui::Button>(b.name));
    // The error line has to be named before the first CLEARERRMSG or ERRMSG, which write to it.
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();

    engine_ = std::make_shared<OXM>();
    // A failed engine or report table ends construction here with _XSIRC at -1. No handler is
    // connected then, and reports_ is either null or itself at -1, which is what CLEANUP tests
    // before it writes.
    if (engine_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    reports_ = std::make_unique<data::OXREPORTS>(data::masterReportTablePath());
    if (reports_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    auto& lv = get<app::OXLV>("LVDWGS");
    lv.setGridLines(true);
    // The columns are set up before DWGS2LV puts rows into the view.
    engine_->SETUPDWGLV(lv);
    const std::string defaults = oxmProjectFile("DEFAULT.OXM");
    // The list left by the last session is taken up again. Without the file the view simply starts
    // empty, and MODECONTROLS disables what needs drawings.
    if (common::FINDFILE(defaults)) {
        engine_->LOADOXMFILE(defaults);
        engine_->DWGS2LV(lv, 1);
    }

    // Edition and build flags of this run.
    const app::OYSETUP* s = app::appObject();
    // Without an application object each of these flags is false, which is treated like an edition
    // that is neither UK nor US.
    const bool uk = s && s->_XLUK;
    const bool us = s && s->_XLUS;
    const bool translate = s && s->_XLTRANSLATE;
    const bool dbServer = app::dbServerEdition();
    // Controls are hidden here and not shown again, so the conditions below add up: an id named in
    // several of them is gone as soon as one applies. With neither UK nor US, no translation and
    // no database server, ids 120, 117 and 118 disappear and the rest stay. An id without a
    // control is skipped.
    auto hide = [this](std::initializer_list<int> ids) {
        for (int id : ids)
            if (gui::Control* c = control(id)) c->hide();
    };
    if (uk || dbServer) hide({138, 125, 127, 129, 131, 132});
    if (us || dbServer) hide({128, 130, 133, 106, 108, 113});
    if (uk || translate) hide({135, 124, 105, 107});
    if (!us && !uk) hide({120});
    if (!us) hide({117, 118});

    on("LVDWGS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVDWGS"); });
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBSAVE", gui::Event::Clicked, [this] { PBSAVE(); });
    on("PBLOAD", gui::Event::Clicked, [this] { PBLOAD(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    on("PBERRKABZL", gui::Event::Clicked, [this] { PBERRKABZL(); });
    on("PBERRKABEL", gui::Event::Clicked, [this] { PBERRKABEL(); });
    on("PBERREIB", gui::Event::Clicked, [this] { PBERREIB(); });
    on("PBERRVERT", gui::Event::Clicked, [this] { PBERRVERT(); });
    on("PBERRVS", gui::Event::Clicked, [this] { PBERRVS(); });
    on("PBLINKKABEL", gui::Event::Clicked, [this] { PBLINKKABEL(); });
    on("PBLINKVERT", gui::Event::Clicked, [this] { PBLINKVERT(); });
    on("PBLINKVS", gui::Event::Clicked, [this] { PBLINKVS(); });
    on("PBLINKTQF", gui::Event::Clicked, [this] { PBLINKTQF(); });
    // The lambdas call the handlers with their default arguments. PBLUMSCHEDULE and PBGL reuse
    // PBSTKL and PBKABZL with other arguments, so a changed default alters what a plain click
    // does.
    on("PBSTKL", gui::Event::Clicked, [this] { PBSTKL(); });
    on("PBLUMSCHEDULE", gui::Event::Clicked, [this] { PBLUMSCHEDULE(); });
    on("PBKABZL", gui::Event::Clicked, [this] { PBKABZL(); });
    on("PBKABAFM", gui::Event::Clicked, [this] { PBKABAFM(); });
    on("PBKABAFMDETAIL", gui::Event::Clicked, [this] { PBKABAFMDETAIL(); });
    on("PBGL", gui::Event::Clicked, [this] { PBGL(); });
    on("PBLINKS", gui::Event::Clicked, [this] { PBLINKS(); });
    on("PBRB", gui::Event::Clicked, [this] { PBRB(); });
    on("PBEA", gui::Event::Clicked, [this] { PBEA(); });
    on("PBASHRAE", gui::Event::Clicked, [this] { PBASHRAE(); });
    on("PBASHRAEBM", gui::Event::Clicked, [this] { PBASHRAEBM(); });
    on("PBQS", gui::Event::Clicked, [this] { PBQS(); });
    on("PBGL_BSF", gui::Event::Clicked, [this] { PBGL_BSF(); });
    on("PBVERT1P", gui::Event::Clicked, [this] { PBVERT1P(); });
    on("PBVERT3P", gui::Event::Clicked, [this] { PBVERT3P(); });
    on("PBDIAG", gui::Event::Clicked, [this] { PBDIAG(); });
    on("PBEPLAN", gui::Event::Clicked, [this] { PBEPLAN(); });
    on("PBETS2", gui::Event::Clicked, [this] { PBETS2(); });
    on("PBPLOT", gui::Event::Clicked, [this] { PBPLOT(); });

    // Last, because the selection is read from the filled view and the button states from the
    // loaded drawings. The counters also give the error buttons their first captions.
    SETSELECTED();
    MODECONTROLS();
    DISPLAYERRORS();
}

OXMDIALOG::~OXMDIALOG() {
    // A handler left early, for instance by an exception, may still hold the transaction; it is
    // unregistered before the dialog goes.
    if (trans_) UNLOCKTDBS();
}

const std::vector<drawings::OXDWGPTR>& OXMDIALOG::ADWGS() const { return engine_->_XODWGS.ADWGS(); }

void OXMDIALOG::postShow() {
    // Changing the window flags hides a shown window: set the flag once and
    // show the window again.
    QDialog* w = window();
    if (!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        // Visibility is noted before setTopmost, because afterwards the window would already count
        // as hidden and would not be shown again. The flag test above keeps a repeated postShow
        // from flickering.
        const bool shown = w->isVisible();
        setTopmost(true);
        if (shown) w->show();
    }
    OXMWIN::postShow();
}

void OXMDIALOG::showList(int itemNo) {
    // The common end of a change to the list: itemNo is the 1-based row handed to the view. The
    // selection is read after the refill, as the old row numbers no longer fit.
    engine_->DWGS2LV(get<app::OXLV>("LVDWGS"), itemNo);
    SETSELECTED();
    MODECONTROLS();
}

void OXMDIALOG::SETSELECTED() {
    const auto& lv = get<app::OXLV>("LVDWGS");
    // The two results can differ in length: a row without a drawing stays in selectedItems_ but
    // adds nothing to selectedDwgs_. Do not use an index of one for the other.
    selectedItems_ = lv.selectedItems();
    selectedDwgs_.clear();
    for (int no : selectedItems_)
        if (auto d = drawingOfItem(lv, no)) selectedDwgs_.push_back(d);
}

// A new selection does not touch the buttons, since MODECONTROLS goes by the whole drawing list
// and not by the selected rows.
void OXMDIALOG::DISPATCHLVS(const std::string&) { SETSELECTED(); }

void OXMDIALOG::MODECONTROLS() {
    const auto& dwgs = ADWGS();
    const std::size_t n = dwgs.size();
    // Takes control ids; those without a control in this window are skipped.
    auto enable = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            if (gui::Control* c = control(id)) c->setEnabled(on);
    };
    enable({122}, true);
    enable({102, 103, 114, 124, 133}, n > 0);
    const bool anyIn = std::any_of(dwgs.begin(), dwgs.end(), [](const auto& d) { return d->_XCID == "IN"; });
    const bool anyTqf = std::any_of(dwgs.begin(), dwgs.end(), [](const auto& d) { return d->_XCID == "TQF"; });
    // The test for n is needed because all_of is true for an empty list, which would enable the
    // evaluations with no drawing to evaluate.
    const bool allIn = n > 0 && std::all_of(dwgs.begin(), dwgs.end(), [](const auto& d) { return d->_XCID == "IN"; });
    // Wants a list free of both kinds. One IN drawing beside one TQF drawing therefore switches
    // off this button and also the group below, which wants IN throughout.
    enable({128}, n >= 1 && !anyIn && !anyTqf);
    if (allIn) {
        enable({115, 116, 117, 130, 125, 127, 121, 123, 119, 120, 131, 132}, true);
        enable({129, 138}, false);
    } else {
        enable({115, 116, 117, 129, 138, 130, 121, 123, 119, 120, 131, 132, 125, 127}, false);
    }
}

// ---- list buttons

void OXMDIALOG::PBADD() {
    app::OXMFCOPENDIALOG dlg(oxmHandle(*this), "*.TDB;*.MAS;*.TQF");
    dlg.CAPTION(app::_T("Zeichnungen hinzufügen"));
    dlg.SETFILTER({"*.TDB;*.MAS;*.TQF"}, {app::_T("tamoCAD-Massendatei")}, 1);
    // kOfnNoChangeDir keeps browsing in the file dialog from changing the current directory of the
    // process, on which relative paths depend.
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir | app::kOfnAllowMultiSelect | app::kOfnShareAware);
    dlg.INITIALDIRECTORY(oxmProjectFolder());
    if (!dlg.SHOW()) return;
    std::vector<std::string> files = dlg.FILENAMES();
    if (files.empty()) return;
    // The chosen files go to the engine first; the view is then rebuilt from its list and not
    // extended row by row.
    engine_->FILES2DWGS(files);
    showList(1);
}

void OXMDIALOG::PBDEL() {
    // Read again instead of relying on the last selection event, so that exactly the rows marked
    // now are removed.
    SETSELECTED();
    // Nothing selected: nothing to remove.
    if (selectedDwgs_.empty()) return;
    // Picks the row before the first selected one for after the deletion: with rows 5 and 6
    // selected it is 4, with row 1 selected the 0 is raised to 1. front() needs a non-empty list,
    // which the test on selectedDwgs_ above ensures.
    int n = selectedItems_.front() - 1;
    if (n <= 0) n = 1;
    engine_->_XODWGS.DELETEDWGS(selectedDwgs_);
    showList(n);
}

void OXMDIALOG::PBSAVE() {
    gui::FileDialogOptions opt;
    opt.caption = app::_T("Zeichnungsliste für Auswertungen");
    opt.initialDir = oxmProjectFolder();
    opt.fileName = "OUTPUT.OXM";
    opt.overwritePrompt = true;
    const std::string path = gui::saveFileDialog(window(), opt);
    // An empty path means the user cancelled; nothing is written and no message appears.
    if (path.empty()) return;
    if (!engine_->WRITEOXMFILE(path)) app::NOTSAVED(app::handleOf(window()), path);
}

void OXMDIALOG::PBLOAD() {
    gui::FileDialogOptions opt;
    opt.caption = app::_T("Zeichnungsliste für Auswertungen");
    opt.initialDir = oxmProjectFolder();
    opt.fileName = "OUTPUT.OXM";
    opt.fileMustExist = false;
    const auto paths = gui::openFileDialog(window(), opt);
    if (paths.empty() || paths.front().empty()) return;
    engine_->LOADOXMFILE(paths.front());
    showList(1);
}

void OXMDIALOG::PBCLOSE() { ENDDIALOG(0); }

void OXMDIALOG::CLEANUP() {
    // Writes the list the constructor reads at the next start. The conditions keep a dialog whose
    // construction failed from replacing the stored list with an empty one.
    if (engine_ && reports_ && reports_->_XSIRC != -1) {
        const std::string file = oxmProjectFile("DEFAULT.OXM");
        if (!engine_->WRITEOXMFILE(file)) app::NOTSAVED(app::handleOf(window()), file);
    }
}

// ---- locks and the base bill of quantities

bool OXMDIALOG::LOCKTDBS() {
    // A transaction still held is given back first, so that at most one is registered for this
    // window and the new one does not compete with it.
    if (trans_) UNLOCKTDBS();
    data::OYRLTC* rltc = data::programRltc();
    // The transaction exists from here on even if the lock is denied or no lock service is there.
    // That is why callers also run UNLOCKTDBS after a FALSE.
    trans_ = std::make_unique<data::OYRLTCTRANS>(rltc);
    // Not to continue while another workstation holds any of the drawings.
    trans_->_XLDENYIFNOTCOMPLETE = true;
    // Without a lock service there is nobody to ask, and the lock counts as granted.
    if (!rltc) return true;
    for (const auto& d : ADWGS()) {
        // Drawings of another kind take no part in the lock, so a list without IN drawings
        // registers an empty transaction.
        if (d->_XCID != "IN") continue;
        data::RLTCDWG r;
        r._XCLOGICALNAME = d->_XCLOGICALNAME;
        r._XCPHYSICALNAME = d->_XCPHYSICALNAME;
        r._XCPATH = d->_XCPATH;
        r._XCDWGWITHOUTEXTENSION = d->_XCDWGWITHOUTEXTENSION;
        // Hands the drawing object along with its names, so the resource can be traced back to it.
        r.cargo = d;
        auto res = rltc->BUILDRESFROMDWGOBJECT(r);
        if (!res) continue;
        res->_XLTHISSTATIONDOESNOTLOCK = true;
        trans_->ADDRES(res);
    }
    // The resources must be complete by now: registration decides on the transaction as a whole
    // and leaves its answer in _XLDENIED.
    rltc->REGISTERTRANSACTION(*trans_, window());
    return !trans_->_XLDENIED;
}

bool OXMDIALOG::UNLOCKTDBS() {
    // May be called at any time: without a transaction it does nothing and still gives TRUE. The
    // service the transaction itself carries goes before the program's current one.
    if (trans_) {
        if (data::OYRLTC* rltc = trans_->_XORLTC ? trans_->_XORLTC : data::programRltc())
            rltc->UNREGISTERTRANSACTION(*trans_);
        trans_.reset();
    }
    return true;
}

bool OXMDIALOG::CHECKBASELV(bool quiet) {
    // Revision numbers are 16-bit.
    const auto r = static_cast<std::int16_t>(tender::LVLINKGETBASELV());
    if (r <= 0) {
        if (!quiet) app::MBOX(oxmHandle(*this), "Kein Basis-LV definiert.", "Info", kOxmInfo);
        return false;
    }
    // The file name is formed from the revision number, so a base whose table was removed from the
    // project folder is noticed here.
    const std::string positions = oxmProjectFile(tender::KXDBNAME(r, "KXLVPOS.DBF"));
    if (!common::FINDFILE(positions)) {
        // Said even when quiet: a base that is set but gone needs the user's eye.
        app::MBOX(oxmHandle(*this), "Kann Basis-LV nicht finden.", "Info", kOxmInfo);
        return false;
    }
    // A table that cannot be opened (-1) passes.
    if (app::EMPTYDB(positions) == 0) {
        if (!quiet) app::MBOX(oxmHandle(*this), "Basis-LV enthält keine Positionen.", "Info", kOxmInfo);
        return false;
    }
    // Set as the last step, after the checks have passed. PBQS relies on it and reads the number
    // back with currentRevisionNumber.
    common::setCurrentRevisionNumber(r);
    return true;
}

// ---- incompleteness lists

bool OXMDIALOG::DISPLAYERRORS() {
    // The order must match kOxmErrorButtons, as the loop pairs the two by index: entry 2 is
    // PBERREIB and counts _XAEIBERRORS. A new list needs an entry in both.
    const std::size_t counts[] = {engine_->_XAKABZLERRORS.size(), engine_->_XAKABELERRORS.size(),
                                  engine_->_XAEIBERRORS.size(), engine_->_XAVERTERRORS.size(),
                                  engine_->_XAVSERRORS.size()};
    bool any = false;
    for (std::size_t i = 0; i < std::size(kOxmErrorButtons); ++i) {
        auto& b = get<gui::Button>(kOxmErrorButtons[i].name);
        // Three cable run errors give "Kabelzug [3]" in the user's language. The word is
        // translated alone, without the number, and the constructor exempts these buttons from the
        // general translation so that the finished caption is not translated again.
        b.setCaption(app::_T(kOxmErrorButtons[i].word) + " [" + std::to_string(counts[i]) + "]");
        b.setEnabled(counts[i] > 0);
        any = any || counts[i] > 0;
    }
    // The message is set when at least one list has entries; with none, the error line is left as
    // it is, so clearing it is up to the caller.
    if (any) ERRMSG("<< Hinweis >> Im Zuge der letzen Auswertung sind Fehler aufgetreten.");
    return any;
}

void OXMDIALOG::openErrorList(const char* suffix, bool (OXM::*setup)(gui::ListView&),
                              bool (OXM::*fill)(gui::ListView&)) {
    // The lambdas hold their own share of the engine and call the two member functions handed in:
    // setup prepares the view's columns, fill puts in the rows. One dialog class thus serves the
    // five lists.
    auto engine = engine_;
    cables::OXMERRDIALOG dlg(
        window(), false, [engine, setup](gui::ListView& lv) { return ((*engine).*setup)(lv); },
        [engine, fill](gui::ListView& lv) { return ((*engine).*fill)(lv); });
    // The suffix goes on untranslated, after the caption's own translation.
    dlg.TRANSLATE();
    dlg.setCaption(dlg.caption() + suffix);
    dlg.SHOW();
}

void OXMDIALOG::PBERRKABZL() { openErrorList(" Kabelzug", &OXM::SETUPKABZLERRLV, &OXM::KABZLERR2LV); }
void OXMDIALOG::PBERRKABEL() { openErrorList(" Kabel / Rohr", &OXM::SETUPKABELERRLV, &OXM::KABELERR2LV); }
void OXMDIALOG::PBERREIB() { openErrorList(" ETS2-Export", &OXM::SETUPEIBERRLV, &OXM::EIBERR2LV); }
void OXMDIALOG::PBERRVERT() { openErrorList(" Verteiler", &OXM::SETUPVERTERRLV, &OXM::VERTERR2LV); }
void OXMDIALOG::PBERRVS() { openErrorList(" Verlegesysteme", &OXM::SETUPVSERRLV, &OXM::VSERR2LV); }

// ---- links

// ---- take-off

bool OXMDIALOG::reportNotSaved(bool ok) {
    // Passes ok on unchanged, so it can be wrapped around a call of the engine. A failure without
    // a name in _XCNOTSAVED stays silent here. The name is cleared once reported, or a later
    // failure of another kind would blame the same file again.
    if (!ok && !engine_->_XCNOTSAVED.empty()) {
        app::NOTSAVED(oxmHandle(*this), engine_->_XCNOTSAVED);
        engine_->_XCNOTSAVED.clear();
    }
    return ok;
}

bool OXMDIALOG::runCableData() { return reportNotSaved(engine_->GETCABLEDATA(true, true)); }

bool OXMDIALOG::runCad2qs() {
    // The engine reports progress as text, and an empty text means the line is to be cleared.
    return engine_->CAD2QS(window(), oxmHandle(*this), [this](const std::string& text) {
        if (text.empty())
            CLEARERRMSG();
        else
            ERRMSG(text, true);
    });
}

void OXMDIALOG::PBQS() {
    if (!CHECKBASELV()) return;
    const int base = common::currentRevisionNumber();
    ERRMSG("Ermittle Kabeldaten ...");
    // The cable data come before the take-off, and a failure in either ends the handler before the
    // navigator's stored state is reset.
    if (!runCableData()) return;
    if (!runCad2qs()) return;
    // The navigator synchronises with the drawings afresh.
    if (app::OYDEFAULTS* store = app::appObject() ? app::appObject()->_XODEFAULTS.get() : nullptr)
        store->SETDEFAULT("RVNAV_SYNCREC_" + std::to_string(base), Value(0));
    app::showLaterDialog("KXGAEBOUTDIALOG", oxmHandle(*this), {Value(false), Value(false)});
    DISPLAYERRORS();
}

void OXMDIALOG::PBLINKKABEL() {
    if (!CHECKBASELV()) return;
    if (!reportNotSaved(engine_->GETCABLEDATA(true))) return;
    OXMKABLINKDIALOG dlg(window());
    if (dlg._XSIRC != -1) dlg.SHOW();
}

// Each builds "OXSTKL.DBF" with only its own material, then its dialog; no
// lock, the result manager stays open.
void OXMDIALOG::PBLINKVERT() {
    if (!CHECKBASELV()) return;
    // The flags go by position. After the progress callback the second stands for the cables, the
    // third for the installation systems, the fourth for the distributors, the fifth for the TQF
    // material and the sixth for luminaires alone, as the calls in this class show. Here the
    // fourth is set.
    if (!reportNotSaved(engine_->STKL({}, false, false, false, true, false, false))) return;
    OXMVERTLINKDIALOG dlg(window());
    if (dlg._XSIRC != -1) dlg.SHOW();
}

void OXMDIALOG::PBLINKVS() {
    if (!CHECKBASELV()) return;
    if (!reportNotSaved(engine_->STKL({}, false, false, true, false, false, false))) return;
    OXMVSLINKDIALOG dlg(window(), false, false);
    if (dlg._XSIRC != -1) dlg.SHOW();
}

void OXMDIALOG::PBLINKTQF() {
    if (!CHECKBASELV()) return;
    if (!reportNotSaved(engine_->STKL({}, false, false, false, false, true, false))) return;
    // The last argument tells the shared dialog which material it works on: TRUE here for TQF,
    // FALSE in PBLINKVS.
    OXMVSLINKDIALOG dlg(window(), false, true);
    if (dlg._XSIRC != -1) dlg.SHOW();
}

// ---- outputs

void OXMDIALOG::PBSTKL(bool luminairesOnly) {
    // Every step that fails reports for itself; the handler ends silently and
    // leaves no lock behind.
    if (!LOCKTDBS()) {
        UNLOCKTDBS();
        return;
    }
    // The question is skipped for the luminaire schedule, where withCables stays FALSE and the
    // cable data are not collected.
    bool withCables = false;
    if (!luminairesOnly)
        withCables = app::MBOX(oxmHandle(*this), "Kabelmassen mit auswerten ?", "Anfrage",
                               gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) == gui::IDYES;
    if (withCables) {
        ERRMSG("Ermittle Kabeldaten ...");
        // The cable data are collected before STKL is told to include them. From here on, each
        // early return has to give the lock back itself.
        if (!reportNotSaved(engine_->GETCABLEDATA())) {
            UNLOCKTDBS();
            return;
        }
    }
    const OXM::Progress progress = [this](const std::string& text) {
        if (text.empty())
            CLEARERRMSG();
        else
            ERRMSG(text, true);
    };
    const bool built = reportNotSaved(luminairesOnly
                                          ? engine_->STKL(progress, true, false, false, false, false, true)
                                          : engine_->STKL(progress, true, withCables, true, true, true, false));
    if (!built) {
        UNLOCKTDBS();
        return;
    }
    // The lock holds while the report dialog reads the drawings' table.
    const auto outcome = app::showLaterDialog("OXREPORTSDIALOG", oxmHandle(*this), reportArgs(6));
    UNLOCKTDBS();
    // The window closes after the report dialog ended with status 0; a cancelled report leaves it
    // open for another choice.
    if (outcome && outcome->status == 0) ENDDIALOG(0);
}

QWidget* OXMDIALOG::ownerWindow() const { return window(); }

std::vector<Value> OXMDIALOG::reportArgs(long group) {
    // The report dialog takes the group number first and then an object built on this window. The
    // number travels as a double.
    return {Value(static_cast<double>(group)), Value(std::make_shared<OXREPORTSARGS>(this))};
}

void OXMDIALOG::PBLUMSCHEDULE() { PBSTKL(true); }

bool OXMDIALOG::PBKABZL(bool evaluateOnly, bool singleDistributor, bool softwareAddress, bool sameEnds, bool positions,
                        bool directionSplit) {
    OXMKABZLDIALOG options(window(), false, singleDistributor);
    options.SHOW();
    // Without a cabling system there is nothing to list.
    if (options.endCode() != 0 || !options._XOOSYSTEM) return false;
    if (!LOCKTDBS()) {
        UNLOCKTDBS();
        return false;
    }
    // Kept beyond this call, because PBDIAG reads the chosen system after its evaluation.
    _XOCABLINGSYSTEM = options._XOOSYSTEM;
    // Built under the lock and restricted to the distributors chosen in the options, so the run
    // sees just that part of the structure.
    auto structure = std::make_shared<classification::OYOBS>(oxmProjectFile("CMSTRUCT.DBF"), options._XOOSYSTEM, false,
                                                             false, std::string_view(), nullptr, options._XADISTFILTER);
    // The cabling system can force software addresses: the value "1" in its data sets the flag
    // even if the caller passed FALSE. Any other value leaves the caller's choice.
    if (options._XOOSYSTEM && num::val(options._XOOSYSTEM->GETAPPDATA("OXCM_FORCESWADR")) == 1.0)
        softwareAddress = true;
    ERRMSG("Erstelle Kabelzugliste ...");
    if (!runKabzl(structure, positions, directionSplit, options._XLCOMPLETE, options._XALINEFILTER, softwareAddress,
                  sameEnds)) {
        // The progress text stays to show where it stopped.
        UNLOCKTDBS();
        return false;
    }
    // The lock covers the evaluation only, not the report dialog.
    UNLOCKTDBS();
    CLEARERRMSG();
    DISPLAYERRORS();
    if (!evaluateOnly) {
        // What the run left out stays in sight in the incompleteness lists.
        if (showReports(positions ? 2 : 1) && engine_->_XAKABZLERRORS.empty()) ENDDIALOG(0);
    }
    // TRUE means the evaluation went through, whatever became of the report dialog. PBGL and
    // PBDIAG build on this when they pass evaluateOnly.
    return true;
}

bool OXMDIALOG::showReports(long group) {
    // With 3 entries left out, the note ends in "Kabelzug [3]." so that the printed document
    // itself says it is incomplete. With none, no note is set.
    const std::size_t left = engine_->_XAKABZLERRORS.size();
    if (left > 0)
        app::setDocumentGapNote(app::_T("Das Dokument ist unvollständig: die Auswertung hat nicht alle Leitungen und "
                                        "Kabel aufgenommen. Siehe die Fehlerliste",
                                        "MBOX") +
                                " " + app::_T("Kabelzug", "PUSHBUTTON") + " [" + std::to_string(left) + "].");
    const auto outcome = app::showLaterDialog("OXREPORTSDIALOG", oxmHandle(*this), reportArgs(group));
    // Cleared whatever the outcome, or the note would also appear on documents printed later from
    // other evaluations.
    app::setDocumentGapNote({});
    return outcome && outcome->status == 0;
}

bool OXMDIALOG::runKabzl(std::shared_ptr<classification::OYOBS> structure, bool positions, bool directionSplit,
                         bool floorSpanning, const std::vector<std::string>& lineFilter, bool softwareAddress,
                         bool sameEnds) {
    // The structure is moved into the engine's call, so the pointer is empty afterwards. Here
    // floorSpanning carries the _XLCOMPLETE of the options dialog.
    return reportNotSaved(engine_->KABZL(window(), std::move(structure), positions, directionSplit, floorSpanning,
                                         lineFilter, softwareAddress, sameEnds));
}

void OXMDIALOG::PBKABAFM() {
    // Checked here because PBKABZL itself asks for no base. The fifth argument sets positions,
    // which leads to report group 2 instead of 1.
    if (!CHECKBASELV()) return;
    PBKABZL(false, false, false, false, true, false);
}

void OXMDIALOG::PBKABAFMDETAIL() {
    if (!CHECKBASELV()) return;
    PBKABZL(false, false, false, false, true, false);
}

// ---- device list, riser routes, room book

void OXMDIALOG::PBGL() {
    // Evaluates without opening reports, since the run list is needed here as input for the device
    // list and not as a document. A FALSE also covers a cancelled options dialog.
    if (!PBKABZL(true)) return;
    ERRMSG("Erstelle Geräteliste ...");
    // The device list reads only the run list: no lock.
    if (!runGl()) {
        CLEARERRMSG();
        return;
    }
    CLEARERRMSG();
    showReports(9);
    // Closing depends on the cable run errors alone, not on how the report dialog ended, so the
    // window stays while there is something left to look at.
    if (engine_->_XAKABZLERRORS.empty()) ENDDIALOG(0);
}

bool OXMDIALOG::runGl() { return reportNotSaved(engine_->GL()); }

void OXMDIALOG::PBLINKS() {
    const app::OYSETUP* setup = app::appObject();
    auto systems = std::make_shared<classification::OYOSYSTEMS>(
        fs::join(setup ? setup->CSOFT2() : std::string(), "OXCM.INI").string());
    app::OYDEFAULTS* store = setup ? setup->_XODEFAULTS.get() : nullptr;
    int preset = 1;
    if (store) {
        // The default may come back as a number or as text, and this handler itself stores text:
        // "3" gives 3. A blank text keeps the preset of 1.
        const Value v = store->GETDEFAULT("OXKABZL_OSYSTEM", Value(1));
        if (v.isNumber())
            preset = static_cast<int>(v.number());
        else if (!common::isEmptyText(v.textOr()))
            preset = static_cast<int>(num::val(v.textOr()));
    }
    auto ref = std::make_shared<classification::OYOSYSTEMSREF>();
    ref->systems = systems;
    const auto picked = app::showLaterDialog("OSYSTEMPICKSYSTEMDIALOG", oxmHandle(*this),
                                             {Value(ref), Value(preset), Value(std::string("System wählen"))});
    if (!picked || picked->status != 0) return;
    const auto chosen = picked->results.find("_XSIOSYSTEM");
    // A missing result counts as 0 and is then looked up like any other number.
    const int number = chosen == picked->results.end() ? 0 : static_cast<int>(chosen->second.numberOr(0));
    if (store) store->SETDEFAULT("OXKABZL_OSYSTEM", Value(std::to_string(number)));
    auto system = systems->GETOSYSTEMBYINDEX(number);
    // Without a cabling system there is nothing to evaluate.
    if (!system) return;
    ERRMSG("Auswertung Steigetrassen ...");
    // Clears an older failure first, so that lastWriteFailure below speaks about building this
    // structure and not about some earlier file.
    fs::clearWriteFailure();
    auto structure = std::make_shared<classification::OYOBS>(oxmProjectFile("CMSTRUCT.DBF"), system);
    // A structure not read (its index could not be written) would make an
    // empty list that looks complete.
    if (structure->_XSIRC == -1) {
        if (fs::lastWriteFailure()) app::NOTSAVED(oxmHandle(*this), oxmProjectFile("CMSTRUCT.DBF"));
        return;
    }
    // On failure the progress text stays to show where it stopped.
    if (!runKablinks(structure)) return;
    CLEARERRMSG();
    DISPLAYERRORS();
    const auto outcome = app::showLaterDialog("OXREPORTSDIALOG", oxmHandle(*this), reportArgs(7));
    if (outcome && outcome->status == 0) ENDDIALOG(0);
}

bool OXMDIALOG::runKablinks(std::shared_ptr<classification::OYOBS> structure) {
    // A failed write is reported here, so PBLINKS can simply return on FALSE.
    return reportNotSaved(engine_->KABLINKS(window(), std::move(structure)));
}

bool OXMDIALOG::runRb() {
    return reportNotSaved(engine_->RB([this](const std::string& text) {
        if (text.empty())
            CLEARERRMSG();
        else
            ERRMSG(text, true);
    }));
}

void OXMDIALOG::PBRB() {
    if (!LOCKTDBS()) {
        UNLOCKTDBS();
        return;
    }
    // The result is kept so that the lock is given back on one path, before success or failure is
    // looked at.
    const bool built = runRb();
    // The lock covers the evaluation only.
    UNLOCKTDBS();
    if (!built) return;
    int mode = 0;
    {
        // The block ends the dialog's life before the report dialog opens; the mode is copied out
        // for that reason and then serves as the report group.
        OXMRBDIALOG book(window());
        if (book._XSIRC == -1) return;
        book.SHOW();
        if (book.endCode() != 0) return;
        mode = book._XIMODE;
    }
    app::showLaterDialog("OXREPORTSDIALOG", oxmHandle(*this), reportArgs(mode));
    ENDDIALOG(0);
}

// Shared by PBEA and PBASHRAE, which differ in the report group. Unlike PBRB, it takes the group
// from its caller and not from the options dialog, and it leaves the window open after the report.
void OXMDIALOG::cumulatedRoomBook(int group) {
    if (!LOCKTDBS()) {
        UNLOCKTDBS();
        return;
    }
    const bool built = runRb();
    UNLOCKTDBS();
    if (!built) return;
    {
        OXMRBDIALOG book(window(), false, true);
        if (book._XSIRC == -1) return;
        book.SHOW();
        // Cancelling here skips the report, but the tables built above remain in place.
        if (book.endCode() != 0) return;
    }
    app::showLaterDialog("OXREPORTSDIALOG", oxmHandle(*this), reportArgs(group));
}

void OXMDIALOG::PBEA() { cumulatedRoomBook(44); }
void OXMDIALOG::PBASHRAE() { cumulatedRoomBook(52); }

void OXMDIALOG::PBASHRAEBM() {
    // Reads the tables of an earlier run: no evaluation, no lock.
    app::showLaterDialog("OXREPORTSDIALOG", oxmHandle(*this), reportArgs(53));
}

// ---- panel schedules

bool OXMDIALOG::PBGL_BSF() {
    const auto selection = app::showLaterDialog("PANELSELECTDIALOG", oxmHandle(*this));
    // FALSE stands for leaving one of the two selection dialogs; once both are confirmed the
    // method gives TRUE, even if no format file is chosen.
    if (!selection || selection->status != 0) return false;
    const auto options = app::showLaterDialog("PANELPRINTOPTIONSDIALOG", oxmHandle(*this));
    if (!options || options->status != 0) return false;
    // Looks a result up by name and gives an empty Value when the dialog did not set it, so a
    // missing entry does not stop the output.
    auto resultOf = [](const app::DialogOutcome& o, const char* key) {
        const auto it = o.results.find(key);
        return it == o.results.end() ? Value() : it->second;
    };
    const Value panels = resultOf(*selection, "_XAPANELS");
    const Value structure = resultOf(*selection, "OOBS");
    app::OXMFCOPENDIALOG dlg(oxmHandle(*this), "*.PSF");
    dlg.CAPTION(app::_T("Formatdatei auswaehlen"));
    dlg.SETFILTER({"*.PSF"}, {app::_T("PSF Datei")}, 1);
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir | app::kOfnShareAware);
    const app::OYSETUP* setup = app::appObject();
    dlg.INITIALDIRECTORY(setup ? setup->CSOFT2() : std::string());
    if (!dlg.SHOW()) return true;
    const std::string chosen = dlg.FILENAME().textOr();
    if (chosen.empty()) return true;
    // The spreadsheet must come in front of the window.
    setTopmost(false);
    // The writer works on the chosen format file and gets the panels and their structure from the
    // first dialog, revision and date from the second.
    PanelScheduleDoor writer(chosen);
    writer.GENPSF(structure, panels, resultOf(*options, "_XCREVISION").textOr(), resultOf(*options, "_XDDATE"));
    // Nothing to collect here: the writer is gone with its scope.
    window()->activateWindow();
    ENDDIALOG(0);
    return true;
}

// ---- generation and exchanges

void OXMDIALOG::VGEN(const std::string& mode) {
    // The generation dialog runs its own steps over this window: system
    // check, semaphore, lock, dialog, release.
    app::showLaterDialog("UVMANGENDIALOG", oxmHandle(*this), {Value(mode)});
}

void OXMDIALOG::PBDIAG() {
    // Replaced by every run, also when the options are then cancelled.
    auto diag = std::make_shared<SchematicGeneratorDoor>();
    _XODIAG = diag;
    // Evaluates without reports, for a single distributor, with software addresses and same ends.
    // _XOCABLINGSYSTEM is set inside this call, so it must be read afterwards.
    if (!PBKABZL(true, true, true, true)) return;
    // The pointer form of any_cast gives null instead of throwing when no system of this type is
    // stored. The pointer found may itself be empty, hence the double test below.
    auto system = std::any_cast<std::shared_ptr<classification::OYOSYSTEM>>(&_XOCABLINGSYSTEM);
    diag->_XIONELINE = system && *system ? static_cast<int>(num::val((*system)->GETAPPDATA("DIAG_ONELINE_NEW"))) : 0;
    ERRMSG("Schema-Generierung Phase 1 ...");
    if (!diag->INITDATA()) {
        // The progress text stays to show where it stopped.
        SchematicLogDoor().LAUNCHDIALOG(oxmHandle(*this), false);
        return;
    }
    auto args = std::make_shared<OXDIAGOUTARGS>();
    args->generator = diag;
    if (system) args->system = *system;
    const auto outcome = app::showLaterDialog("OXDIAGOUTDIALOG", oxmHandle(*this), {Value(false), Value(args)});
    CLEARERRMSG();
    if (outcome && outcome->status == 0) ENDDIALOG(0);
}

void OXMDIALOG::PBEPLAN() {
    app::OYDEFAULTS* store = app::appObject() ? app::appObject()->_XODEFAULTS.get() : nullptr;
    std::string dir = store ? store->GETDEFAULT("EPLAN_EXPORT_PATH", Value(std::string())).textOr() : std::string();
    // Starts in the folder of the last export and falls back to the project folder when none is
    // stored.
    if (common::isEmptyText(dir)) dir = oxmProjectFolder();
    app::OXMFCCUSTOMIZEDOPENDIALOG dlg(oxmHandle(*this), "tamoCAD.EXF");
    dlg.DLGTYPE(0);
    dlg.FILTER("*.EXF|*.EXF|");
    dlg.SETSTYLE(kOxmPathMustExist | app::kOfnHideReadOnly | app::kOfnNoChangeDir | kOxmCreatePrompt |
                 app::kOfnOverwritePrompt);
    dlg.INITIALDIRECTORY(dir);
    if (!dlg.SHOW() || dlg.FILENAME().empty()) return;
    const std::string file = dlg.FILENAME();
    // Stores the folder without the file name: from "C:\OUT\A.EXF" it keeps "C:\OUT" for the next
    // export.
    if (store) store->SETDEFAULT("EPLAN_EXPORT_PATH", Value(std::filesystem::path(file).parent_path().string()));
    EplanDoor exporter(file);
    if (exporter._XSIRC == -1) {
        app::MBOX(oxmHandle(*this), "EPLAN-Schnittstelle nicht installiert.", "Info", kOxmInfo);
        return;
    }
    exporter.GEN(ADWGS());
}

bool OXMDIALOG::PBETS2() {
    {
        // Without product data there is nothing to describe the devices with.
        const OXEIBSPECS specs;
        // Leaves before the lock is taken. The block also ends the life of specs, so it is not
        // held open during the export.
        if (specs._XSIRC != 0) return false;
    }
    if (!LOCKTDBS()) {
        UNLOCKTDBS();
        return false;
    }
    app::OXMFCCUSTOMIZEDOPENDIALOG dlg(oxmHandle(*this), "TAMOCAD.EDL");
    dlg.DLGTYPE(0);
    dlg.FILTER("*.EDL|*.EDL|");
    // No overwrite prompt: the list is written anew each time.
    dlg.SETSTYLE(kOxmPathMustExist | app::kOfnHideReadOnly | app::kOfnNoChangeDir | kOxmCreatePrompt);
    dlg.INITIALDIRECTORY(OXEIBSPECS::GETIMPORTPATH());
    if (!dlg.SHOW() || dlg.FILENAME().empty()) {
        // The lock is already held while the file dialog is open, so cancelling must give it back.
        // Cancelling counts as TRUE.
        UNLOCKTDBS();
        return true;
    }
    const std::string file = dlg.FILENAME();
    std::string drive, dir, name, ext;
    common::OXSPLITPATH(file, drive, dir, name, ext);
    // Drive and directory together form the folder: "C:" and "\ETS\" become "C:\ETS\", which
    // GETIMPORTPATH offers next time.
    OXEIBSPECS::SETIMPORTPATH(drive + dir);
    engine_->EXPORTEDL(
        [this](const std::string& text) {
            if (text.empty())
                CLEARERRMSG();
            else
                ERRMSG(text, true);
        },
        file, oxmHandle(*this));
    // Given back before the counters are refreshed, as DISPLAYERRORS reads the engine's lists and
    // not the drawings.
    UNLOCKTDBS();
    DISPLAYERRORS();
    return true;
}

void OXMDIALOG::PBPLOT() { app::showLaterDialog("SERIENPLOTDIALOG", oxmHandle(*this)); }

// ---- registration

void installResultManager() {
    // Service 785: no owner, built as not called by CAD, so the CAD window
    // stays enabled and nothing goes back through the exchange file.
    cadlink::registerDialogClass("OXMDIALOG", [](const std::optional<Value>&) {
        // calledByCad is TRUE, but notFromCad makes the constructor pass FALSE on to the base
        // class.
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXMDIALOG>(nullptr, true, true));
    });
    app::registerLaterDialog("OXMDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        // The dialog lives on the stack for the time it is shown; the outcome is returned by value
        // before it is destroyed.
        OXMDIALOG dlg(app::ownWidgetOf(owner), false);
        return app::showWindowOutcome(dlg);
    });
    installCableRunListDialogs();
    installRoomBookDialog();
}

}  // namespace tamo::results
