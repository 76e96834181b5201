/*
 * Records diagram errors as numbered entries, either in a settings file or, when the workstation
 * has no name, in memory, and lists them in a dialog. The constructor makes that choice by setting
 * _XOINI or leaving it null, and the methods that write and read entries branch on it. ERR2LV
 * turns the entries into rows that carry their event object, and SETSELECTED gets the event back
 * from the selected row. The dialog keeps only a reference to the log, so the log must outlive it.
 */
#include "boards/schematic/oxdiaglog.h"

#include <QDialog>

#include <ctime>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "boards/schematic/rvvislinks.h"
#include "common/date.h"
#include "common/strings.h"
#include "data/stationid.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::boards::schematic {

namespace {

constexpr const char* kDiagLogErrors = "Errors";
// List widths are in characters of the dialog font.
constexpr int kDiagLogCharWidth = 6;

// Entry 3 gives "Error_3_", to which the callers add "Msg", "Objects" or "Object_1_DWG". Writer
// and readers share this function so that their keys stay the same.
std::string diagLogEntryPrefix(int n) { return "Error_" + std::to_string(n) + "_"; }

// Local time in eight characters, such as 14:05:09, which fits the 16-byte buffer with its closing
// null. localtime_r fills the struct passed in instead of a shared static one.
std::string diagLogClock() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

}  // namespace

std::string OXDIAGLOGEVENT::visualisationRecord() const {
    return "[HANDLE]\r\n" + _XCDWG + "\r\noxISym\r\n" + _XCHANDLE + "\r\n[ENDOBJECT]\r\n";
}

OXDIAGLOG::OXDIAGLOG(bool isNew) : _XLNEW(isNew) {
    std::string station;
    if (!data::GETSTATIONID(station)) {
        // No file without a workstation name: the entries of this run stay
        // in memory, so the dialog can still list them.
        _XSIRC = -1;
        return;
    }
    _XCFILENAME = fs::join(app::currentProjectDirectory(), "oxDiag_" + station + ".Log").string();
    _XOINI = std::make_unique<app::OYINIFILE>(_XCFILENAME);
    if (!isNew) return;
    // With ec a failed removal throws nothing, and the start stamp is still written afterwards.
    std::error_code ec;
    std::filesystem::remove(_XCFILENAME, ec);
    if (!_XOINI->PUTDATA("General", "Date", dtoc(Date::today())) || !_XOINI->PUTDATA("General", "Time", diagLogClock()))
        _XSIRC = -1;
}

// Defined here and not in the header, which only forward-declares ImageList and VisualisationList:
// unique_ptr needs the complete types to delete them.
OXDIAGLOG::~OXDIAGLOG() = default;

bool OXDIAGLOG::WRITELOG(const std::string& message) { return WRITELOG(message, std::string(), std::string()); }

bool OXDIAGLOG::WRITELOG(const std::string& message, const objects::OXIOBJECT* object) {
    if (!object) return WRITELOG(message);
    return WRITELOG(message, object->_XCDWG, object->GETPROPVALUE(objects::OXI::KPROPCADHANDLE));
}

// The other overloads end here. The handle decides whether an entry has an object: without one,
// the drawing name is dropped in both kinds of storage.
bool OXDIAGLOG::WRITELOG(const std::string& message, const std::string& drawing, const std::string& handle) {
    const std::string text = app::_T(message);
    if (!_XOINI) {
        memory_.push_back({text, handle.empty() ? std::string() : drawing, handle});
        return true;
    }
    // The count is read back for each entry, so a log opened with isNew false continues the stored
    // numbering: after 4 entries the next one is 5.
    const int n = _XOINI->GETINTVALUE(kDiagLogErrors, "HowMany", 0) + 1;
    const std::string prefix = diagLogEntryPrefix(n);
    bool ok = _XOINI->PUTDATA(kDiagLogErrors, "HowMany", std::to_string(n));
    // The write stands left of && so that it is still made after an earlier one failed; ok ends up
    // false if any of them failed.
    ok = _XOINI->PUTDATA(kDiagLogErrors, prefix + "Msg", text) && ok;
    if (handle.empty()) {
        ok = _XOINI->PUTDATA(kDiagLogErrors, prefix + "Objects", "0") && ok;
    } else {
        ok = _XOINI->PUTDATA(kDiagLogErrors, prefix + "Objects", "1") && ok;
        ok = _XOINI->PUTDATA(kDiagLogErrors, prefix + "Object_1_DWG", drawing) && ok;
        ok = _XOINI->PUTDATA(kDiagLogErrors, prefix + "Object_1_HANDLE", handle) && ok;
    }
    return ok;
}

int OXDIAGLOG::howMany() {
    return _XOINI ? _XOINI->GETINTVALUE(kDiagLogErrors, "HowMany", 0) : static_cast<int>(memory_.size());
}

// Entries count from 1, so entry n is memory_[n - 1]; in memory a number out of range gives an
// empty text.
std::string OXDIAGLOG::message(int n) {
    if (!_XOINI) return n >= 1 && n <= howMany() ? memory_[n - 1].message : std::string();
    return _XOINI->GETSTRINGVALUE(kDiagLogErrors, diagLogEntryPrefix(n) + "Msg");
}

std::string OXDIAGLOG::drawing(int n) {
    if (!_XOINI) return n >= 1 && n <= howMany() ? memory_[n - 1].drawing : std::string();
    return _XOINI->GETSTRINGVALUE(kDiagLogErrors, diagLogEntryPrefix(n) + "Object_1_DWG");
}

bool OXDIAGLOG::SETUPLV(gui::ListView& listView) {
    app::addListColumn(listView, {"DIAGLOG_NO", "Nr", 5 * kDiagLogCharWidth, 0});
    app::addListColumn(listView, {"DIAGLOG_MSG", "Beschreibung", 40 * kDiagLogCharWidth, 0});
    app::addListColumn(listView, {"DIAGLOG_CAD", "Gehe zu", 7 * kDiagLogCharWidth, 0});
    // The view gets only the address of the image list, so the log owns it and has to live as long
    // as the view uses it.
    images_ = std::make_unique<gui::ImageList>(1, 16);
    listView.setSmallImageList(images_.get());
    return true;
}

bool OXDIAGLOG::ERR2LV(gui::ListView& listView) {
    const int n = howMany();
    const std::string no = app::_T("nein", "DIAGLOG");
    for (int e = 1; e <= n; ++e) {
        auto event = std::make_shared<OXDIAGLOGEVENT>();
        event->_XINO = e;
        event->_XCMSG = message(e);
        event->_XCDWG = drawing(e);
        gui::ListViewItem item;
        item.texts["DIAGLOG_NO"] = common::LEAD0(e, 4);
        item.texts["DIAGLOG_MSG"] = event->_XCMSG;
        // The row shares ownership of its event, which therefore outlives this loop. SETSELECTED
        // reads it from this same column.
        item.values["DIAGLOG_MSG"] = event;
        item.texts["DIAGLOG_CAD"] = no;
        listView.addItem(item);
    }
    if (listView.itemCount() > 0) listView.setCurrentItemNo(1);
    return true;
}

bool OXDIAGLOG::LAUNCHDIALOG(QWidget* owner, bool flag) {
    OXDIAGLOGDIALOG dlg(owner, false, *this, flag);
    dlg.SHOW();
    return true;
}

bool OXDIAGLOG::SHOWOBJECT(QWidget* owner, const OXDIAGLOGEVENT& event) {
    if (!vis_) vis_ = std::make_unique<VisualisationList>();
    // vis_ is reused from one call to the next, so it is reinitialised before the new record goes
    // in.
    vis_->REINIT();
    vis_->ADDVISDATA(event.visualisationRecord());
    vis_->SORT();
    VisualisationDialog dlg(owner, false, *vis_);
    dlg.CAPTION("Diagram / Gehe zu");
    dlg.SHOW();
    return true;
}

// ---- dialog

OXDIAGLOGDIALOG::OXDIAGLOGDIALOG(QWidget* owner, bool calledByCad, OXDIAGLOG& log, bool flag)
    : OXDIAGLOGWIN(owner, calledByCad), log_(log), flag_(flag) {
    setClassName("OXDIAGLOGDIALOG");
    auto& lv = adopt<app::OXLV>("LVERRORS");
    on("PBGOTO", gui::Event::Clicked, [this] { PBGOTO(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    log_.SETUPLV(lv);
    log_.ERR2LV(lv);
    // Runs after ERR2LV, because the selection can only be read from a filled list.
    SETSELECTED();
    SETBUTTONS();
}

// selected_ is cleared first, so no row or several rows leave it null instead of keeping the
// previous event.
void OXDIAGLOGDIALOG::SETSELECTED() {
    selected_.reset();
    const auto& lv = get<app::OXLV>("LVERRORS");
    const auto items = lv.GETSELECTEDITEMS();
    if (items.size() != 1) return;
    // any_cast needs exactly the type ERR2LV stored, shared_ptr<OXDIAGLOGEVENT>; with another type
    // it gives null and nothing is selected.
    if (const std::any* v = items.front().columnValue("DIAGLOG_MSG"))
        if (const auto* event = std::any_cast<std::shared_ptr<OXDIAGLOGEVENT>>(v)) selected_ = *event;
}

void OXDIAGLOGDIALOG::SETBUTTONS() {
    // No listed entry carries a handle, so there is nothing to go to.
    control("PBGOTO")->setEnabled(false);
}

void OXDIAGLOGDIALOG::PBGOTO() {
    if (!selected_ || selected_->_XCHANDLE.empty()) return;
    log_.SHOWOBJECT(window(), *selected_);
}

void OXDIAGLOGDIALOG::PBCLOSE() { ENDDIALOG(0); }

void OXDIAGLOGDIALOG::DISPATCHLVS(const std::string& listViewName) {
    if (listViewName != "LVERRORS") return;
    SETSELECTED();
    SETBUTTONS();
}

void OXDIAGLOGDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    _OXBASEDIALOG::controlEvent(c, ev);
    // Reacts to every kind of event from the list, so SETSELECTED and SETBUTTONS must stay
    // repeatable.
    if (c.name() == "LVERRORS") DISPATCHLVS(c.name());
}

}  // namespace tamo::boards::schematic
