#include "drawings/cadconfdlg.h"

#include <filesystem>

#include <QDialog>

#include "app/dialogs/picklist.h"
#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "drawings/drawutil.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::drawings {

using util::handle;

namespace {

constexpr unsigned kConfError = gui::MB_ICONSTOP | gui::MB_TASKMODAL;

std::string firstParameter() {
    std::string status;
    std::vector<std::string> params;
    app::OXCDGETPARAMETERS(status, params);
    return params.empty() ? std::string() : common::trimSpaces(params.front());
}

// The folder "Kopieren ..." starts in, kept in the project defaults.
std::string confStartFolder() {
    app::OYSETUP* s = app::appObject();
    app::OYDEFAULTS* d = s ? s->_XODEFAULTS.get() : nullptr;
    const Value def(fs::exchangeFolder().string());
    return (d ? d->GETDEFAULT("DWGXMANCADCONF_PATH", def) : def).textOr();
}

void keepConfStartFolder(const std::string& folder) {
    app::OYSETUP* s = app::appObject();
    if (app::OYDEFAULTS* d = s ? s->_XODEFAULTS.get() : nullptr) d->SETDEFAULT("DWGXMANCADCONF_PATH", Value(folder));
}

DWGMANCADCONFATTPTR attOf(const gui::ListView& lv, int no) {
    const gui::ListViewItem* item = lv.itemRef(no);
    if (!item) return nullptr;
    if (auto p = std::any_cast<DWGMANCADCONFATTPTR>(&item->value)) return *p;
    return nullptr;
}

}  // namespace

DWGXMANCADCONFWIN::DWGXMANCADCONFWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "DWGXMANCADCONFWIN", calledByCad) {}

DWGXMANCADCONFDIALOG::DWGXMANCADCONFDIALOG(QWidget* owner, bool calledByCad) : DWGXMANCADCONFWIN(owner, calledByCad) {
    setClassName("DWGXMANCADCONFDIALOG");
    setOwnCaption(true);
    block_ = firstParameter();
    SETUPLV();
    const std::string file = fileOf(block_);
    // A file that is there but cannot be read must not be replaced unasked.
    unreadFile_ = std::filesystem::exists(file) && !fs::readFile(file).has_value();
    if (unreadFile_ || !conf_.LOADFROMFILE(file)) {
        unreadFile_ = true;
        conf_._XAATTS.clear();
        conf_._XLACTIVE = false;
    }
    showBlock();
    ATTS2LV(static_cast<int>(conf_._XAATTS.size()));
    get<gui::Button>("CBINACTIVE").setChecked(!conf_._XLACTIVE);
    on("LVATTS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVATTS"); });
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBLOAD", gui::Event::Clicked, [this] { PBLOAD(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { ENDDIALOG(2); });
    MODECONTROLS();
}

std::string DWGXMANCADCONFDIALOG::fileOf(const std::string& block) const {
    return app::currentProjectDirectory() + "/" + block + ".CLD";
}

void DWGXMANCADCONFDIALOG::showBlock() {
    setCaption(app::_T("Info-Block") + " <" + fileOf(block_) + ">");
    get<gui::Edit>("SLEBLOCK").setText(block_);
}

void DWGXMANCADCONFDIALOG::SETUPLV() {
    auto& lv = get<gui::ListView>("LVATTS");
    const int cx = baseUnits().cx;
    lv.addColumn({"ATT_NAME", app::_T("Atribut"), 15 * cx, 0});
    lv.addColumn({"ATT_DESCR", app::_T("Datenfeld"), 25 * cx, 0});
    lv.setGridLines(true);
}

void DWGXMANCADCONFDIALOG::ATTS2LV(int position) {
    auto& lv = get<gui::ListView>("LVATTS");
    lv.deleteAll();
    for (std::size_t i = 0; i < conf_._XAATTS.size(); ++i) {
        auto& a = conf_._XAATTS[i];
        a->_XIINDEX = static_cast<int>(i) + 1;
        gui::ListViewItem item;
        item.value = a;
        item.texts["ATT_NAME"] = a->_XCATT;
        item.texts["ATT_DESCR"] = a->_XCDESCR;
        lv.addItem(item);
    }
    const int n = lv.itemCount();
    if (n > 0) lv.setCurrentItemNo(position >= 1 && position <= n ? position : n);
    SETSELECTED();
}

void DWGXMANCADCONFDIALOG::SETSELECTED() { selected_ = get<gui::ListView>("LVATTS").selectedItems(); }

void DWGXMANCADCONFDIALOG::MODECONTROLS() {
    get<gui::Button>("PBDEL").setEnabled(!selected_.empty());
    get<gui::Button>("PBEDIT").setEnabled(selected_.size() == 1);
}

void DWGXMANCADCONFDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

void DWGXMANCADCONFDIALOG::PBADD() {
    STARTCADJOB([this] { PBADDCALLBACK(); }, "Pick", "Pick", {});
}

void DWGXMANCADCONFDIALOG::PBADDCALLBACK() {
    setStatusToSend(app::kStatusCancel);
    setResultsToSend({});
    GETPARAMETERS();
    if (receivedStatus() == app::kStatusCancel) return;
    const auto& p = receivedParameters();
    auto a = std::make_shared<DWGMANCADCONFATT>();
    a->_XCATT = p.empty() ? std::string() : common::trimSpaces(p.front());
    a->_XCDESCR = conf_.GETDESCR("");
    conf_.ADDATT(a);
    ATTS2LV(a->_XIINDEX);
    MODECONTROLS();
}

void DWGXMANCADCONFDIALOG::PBEDIT() {
    if (selected_.size() != 1) return;
    auto a = attOf(get<gui::ListView>("LVATTS"), selected_.front());
    if (!a) return;
    const auto tags = conf_.ATAGS();
    std::vector<std::string> descrs;
    std::string preselect;
    for (const auto& [descr, tag] : tags) {
        descrs.push_back(descr);
        if (tag == a->_XCTAG) preselect = descr;
    }
    app::PICKARRAYDIALOG pick(window(), false, app::_T("Datenfeld wählen"), descrs, preselect);
    pick.SHOW();
    if (pick._XSIRC != 0 || pick._XUVALUE.empty()) return;
    for (const auto& [descr, tag] : tags)
        if (descr == pick._XUVALUE) {
            a->_XCTAG = tag;
            a->_XCDESCR = descr;
            break;
        }
    conf_.SORTATTS();
    ATTS2LV(a->_XIINDEX);
    MODECONTROLS();
}

void DWGXMANCADCONFDIALOG::PBDEL() {
    if (selected_.empty()) return;
    if (app::MBOX(handle(*this), "Wollen Sie diese Definitionen wirklich löschen ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL) != gui::IDYES)
        return;
    auto& lv = get<gui::ListView>("LVATTS");
    const int first = selected_.front();
    for (auto it = selected_.rbegin(); it != selected_.rend(); ++it)
        if (auto a = attOf(lv, *it)) conf_.DELETEATT(*a);
    ATTS2LV(std::max(first - 1, 1));
    MODECONTROLS();
}

void DWGXMANCADCONFDIALOG::PBLOAD() {
    const std::string start = confStartFolder();
    app::OXMFCOPENDIALOG open(handle(*this), "*.CLD");
    open.CAPTION(app::_T("Info-Block Definiton kopieren"));
    open.INITIALDIRECTORY(start);
    open.SETFILTER({".CLD"}, {app::_T("CLD-Dateien")}, 1);
    open.SETSTYLE(4 | 8);
    if (!open.SHOW()) return;
    const std::string chosen = open.FILENAME().textOr();
    if (common::trimSpaces(chosen).empty()) return;
    std::string drive, dir, name, ext;
    common::OXSPLITPATH(chosen, drive, dir, name, ext);
    keepConfStartFolder(drive + dir);
    if (fs::foldCase(ext) != fs::foldCase(".CLD")) {
        app::MBOX(handle(*this), app::_T("Falscher Dateityp: *") + ext, app::_T("Fehler", "MBOX"), kConfError, true);
        return;
    }
    DWGMANCADCONF loaded;
    if (!fs::readFile(chosen).has_value() || !loaded.LOADFROMFILE(chosen)) {
        app::MBOX(handle(*this), "Diese Datei kann nicht kopiert werden.", "Info",
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return;
    }
    conf_ = std::move(loaded);
    block_ = conf_._XCBLOCK;
    unreadFile_ = false;
    showBlock();
    get<gui::Button>("CBINACTIVE").setChecked(!conf_._XLACTIVE);
    ATTS2LV(static_cast<int>(conf_._XAATTS.size()));
    MODECONTROLS();
}

void DWGXMANCADCONFDIALOG::PBOK() {
    const std::string file = fileOf(block_);
    if (unreadFile_ && std::filesystem::exists(file) &&
        app::MBOX(handle(*this), "Die vorhandene Datei konnte nicht gelesen werden. Überschreiben ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL) != gui::IDYES)
        return;
    // Not written: the dialog stays open.
    if (!conf_.WRITE2FILE(file, block_, get<gui::Button>("CBINACTIVE").isChecked())) {
        app::NOTSAVED(handle(*this), file);
        return;
    }
    ENDDIALOG(0);
}

void installCadConfDialog() {
    cadlink::registerDialogClass("DWGXMANCADCONFDIALOG", [](const std::optional<Value>&) {
        // The block name becomes a file name: anything else is refused unseen.
        const std::string block = firstParameter();
        if (block.empty() || !common::ISVALIDFILENAME(block + ".CLD", false))
            return std::unique_ptr<app::_OXBASEDIALOG>();
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<DWGXMANCADCONFDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::drawings
