/*
 * Shows the installation heights of the current project, with one extra row for the ceiling height
 * of the open document, and returns the height chosen. The constructor finds the system
 * definition, loads the tree, fills the list with DISPLAYDATA and looks for the height it was
 * given. Each selection change goes through SETSELECTED into selected_, from which MODECONTROLS
 * decides on the OK button, so the two run in this order. PBSTRUCT and PBCOPYPROJECT work on the
 * tree and then fill the list again; PBOK leaves the result in _XCHEIGHT.
 */
#include "symbols/oxheightdialog.h"

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "classification/obitemdialog.h"
#include "classification/obsviews.h"
#include "classification/osystemdialog.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/projnav.h"
#include "data/tablechecks.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

constexpr const char* kHeightTable = "OXHEIGHT.DBF";
// Column widths are given in characters of the list font.
constexpr int kHeightCharWidth = 8;

std::string heightTablePath(const std::string& projectDir) { return fs::join(projectDir, kHeightTable).string(); }

// The hidden value of the ceiling row: the stored level height as text.
const std::string* ceilingValue(const gui::ListViewItem& row) {
    // The pointer form of any_cast gives null instead of throwing when the cell holds another
    // type, so such a row counts as an ordinary item.
    auto it = row.values.find("OYOBS_SYM");
    return it == row.values.end() ? nullptr : std::any_cast<std::string>(&it->second);
}

}  // namespace

OXHEIGHTWIN::OXHEIGHTWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXHEIGHTWIN", calledByCad) {
    auto& lv = adopt<app::OXLV>("LVHEIGHT");
    lv.setGridLines(true);
    // At most one row can be selected, which is why PBOK and PBSTRUCT look at the first entry of
    // selected_ alone.
    lv.setSingleSelection(true);
}

OXHEIGHTDIALOG::OXHEIGHTDIALOG(QWidget* owner, bool calledByCad, const std::string& height)
    : OXHEIGHTWIN(owner, calledByCad) {
    setClassName("OXHEIGHTDIALOG");
    classification::OYOSYSTEMS systems(fs::join(symbolSettings().masterDataDirectory(), "OXHEIGHT.INI").string());
    system_ = systems.IHOWMANY() >= 1 ? systems.GETOSYSTEMBYINDEX(1) : nullptr;
    if (!system_ || !system_->_XOOZMASK) {
        // Without its definition the list cannot be read or kept.
        app::MBOX(app::handleOf(owner), app::_T("Datei nicht gefunden", "DIALOG_ERROR_PROMPT") + ": OXHEIGHT.INI",
                  app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
        // tree_ is still null here and no handler is connected, so callers test _XSIRC for -1
        // before showing the dialog or asking for tree().
        _XSIRC = -1;
        return;
    }
    loadTree();

    auto& lv = get<app::OXLV>("LVHEIGHT");
    lv.setSmallImageList(&rowHeight_);
    lv.ADDCOLUMN({"OYOBS_SYM", "", 0, 0}, true);
    lv.ADDCOLUMN({"OYOBS_OZ", "Nr", 5 * kHeightCharWidth, 0});
    lv.ADDCOLUMN({"OYOBS_SHORTCUT", "Höhe", 8 * kHeightCharWidth, 1});
    lv.ADDCOLUMN({"OYOBS_DESCR", "Beschreibung", 20 * kHeightCharWidth, 0});

    on("LVHEIGHT", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVHEIGHT"); });
    on("LVHEIGHT", gui::Event::DoubleClicked, [this] { LISTVIEWMOUSEBUTTONDOUBLECLICK(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    on("PBCOPYPROJECT", gui::Event::Clicked, [this] { PBCOPYPROJECT(); });

    DISPLAYDATA();
    const std::string wanted = common::trimSpaces(height);
    if (!wanted.empty()) {
        // Compared as lengths: under the US convention both sides are
        // feet-and-inch texts, whose plain numeric value would be the feet alone.
        auto& units = app::usUnits();
        const double value = units.VAL(wanted);
        // The first match wins. The ceiling row comes last, so it is taken only when no listed
        // height is equal; without a match the selection made by DISPLAYDATA stays.
        for (int row = 1; row <= lv.itemCount(); ++row) {
            if (units.VAL(common::trimSpaces(lv.text(row, "OYOBS_SHORTCUT"))) == value) {
                lv.setCurrentItemNo(row);
                lv.CURRENTITEMNO(row);
                break;
            }
        }
    }
    SETSELECTED();
    MODECONTROLS();
}

OXHEIGHTDIALOG::~OXHEIGHTDIALOG() = default;

void OXHEIGHTDIALOG::loadTree() {
    // A project without the list gets an empty one.
    const std::string table = heightTablePath(app::currentProjectDirectory());
    data::CHECKKXOBS(table);
    tree_ = std::make_unique<classification::OYOBS>(table, system_, false, true);
    // Set on each new tree, since a reload replaces the object and the flag with it.
    tree_->_XLIMPSHORTCUT = true;
}

void OXHEIGHTDIALOG::DISPLAYDATA(const std::string& startOz) {
    auto& lv = get<app::OXLV>("LVHEIGHT");
    if (startOz.empty())
        classification::OBS2LV(*tree_, lv, "0");
    else
        classification::OBS2LV(*tree_, lv, "0", classification::LvSelection(startOz));

    objects::OXIDOCMANAGER* dm = objects::docManager();
    auto settings = dm && dm->_XODOC ? dm->_XODOC->GETSETTINGSOBJECT() : nullptr;
    // Without an open document that has a settings object the list ends without a ceiling row.
    if (!settings) return;
    const std::string stored = settings->GETPROPVALUE(objects::OXI::KPROPSETTINGS3DLEVELHEIGHT);
    const std::string shown = common::trimSpaces(app::OXSTR(num::val(stored), 4));
    gui::ListViewItem row;
    // Kept as std::string, the type ceilingValue asks for. PBOK starts from this stored text and
    // not from the formatted one in the height column.
    row.values["OYOBS_SYM"] = stored;
    row.texts["OYOBS_SYM"] = " ";
    row.texts["OYOBS_OZ"] = app::_T("Setup");
    row.texts["OYOBS_SHORTCUT"] = app::usUnits().STR2IMP(shown, std::nullopt, std::nullopt, true);
    row.texts["OYOBS_DESCR"] = app::_T("Decke");
    lv.addItem(row);
}

void OXHEIGHTDIALOG::SETSELECTED() { selected_ = get<app::OXLV>("LVHEIGHT").selectedItems(); }

void OXHEIGHTDIALOG::MODECONTROLS() { get<gui::Button>("PBOK").setEnabled(!selected_.empty()); }

void OXHEIGHTDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

void OXHEIGHTDIALOG::LISTVIEWMOUSEBUTTONDOUBLECLICK() {
    SETSELECTED();
    // PBOK reads the selection again, so a double click with no row selected does not close the
    // dialog.
    if (get<gui::Button>("PBOK").isEnabled()) PBOK();
}

std::string OXHEIGHTDIALOG::rowOz(int row) const {
    const auto* item = get<app::OXLV>("LVHEIGHT").itemRef(row);
    if (!item) return {};
    const auto ob = classification::itemOfRow(*item);
    return ob ? common::trimSpaces(ob->_XCOZ) : std::string();
}

void OXHEIGHTDIALOG::PBOK() {
    SETSELECTED();
    if (selected_.empty()) return;
    const auto* row = get<app::OXLV>("LVHEIGHT").itemRef(selected_.front());
    if (!row) return;
    std::string value;
    if (const std::string* ceiling = ceilingValue(*row)) {
        value = *ceiling;
    } else if (const auto item = classification::itemOfRow(*row)) {
        value = item->_XCSHORTCUT;
    }
    _XCHEIGHT = app::usUnits().STR2IMP(value, std::nullopt, std::nullopt, true);
    // _XCHEIGHT has to be set before the dialog ends, because the registered opener reads it when
    // the end code is 0.
    ENDDIALOG(0);
}

void OXHEIGHTDIALOG::PBSTRUCT() {
    SETSELECTED();
    const int row = selected_.empty() ? 0 : selected_.front();
    const std::string selectedOz = rowOz(row);
    // A selected row without an OZ is the ceiling row: row 5 with an empty OZ gives true, while no
    // selection leaves row at 0 and gives false.
    const bool ceilingSelected = row > 0 && selectedOz.empty();
    classification::OYOBPTR start = selectedOz.empty() ? nullptr : tree_->SEEKOB(selectedOz);
    classification::OSYSTEMCLIENT client;
    client.mode = [this](classification::OBITEMDIALOG& d) { return OSYSTEMCALLBACKMODE(d); };
    client.check = [this](classification::OBITEMDIALOG& d) { return OSYSTEMCALLBACKCHECK(d); };
    std::int16_t result = 2;
    std::string current;
    {
        // The inner block destroys the explorer before loadTree can replace the tree it works on.
        classification::OSYSTEMDIALOG explorer(window(), *tree_, start, client, true);
        explorer.SHOW();
        result = explorer._XSIRC;
        if (explorer._XOOB) current = common::trimSpaces(explorer._XOOB->_XCOZ);
    }
    if (result != 0) {
        // The explorer's unsaved changes go with the reloaded tree; the list
        // must not keep rows of the discarded one.
        loadTree();
        DISPLAYDATA(selectedOz);
        auto& lv = get<app::OXLV>("LVHEIGHT");
        // The ceiling row has no OZ to search for, so it is found again as the last row.
        if (ceilingSelected && lv.itemCount() > 0) {
            lv.setCurrentItemNo(lv.itemCount());
            lv.CURRENTITEMNO(lv.itemCount());
        }
    } else {
        // Accepted changes are already in tree_, so the list is refilled without loading, starting
        // from the explorer's last item.
        DISPLAYDATA(current);
    }
    SETSELECTED();
    MODECONTROLS();
}

void OXHEIGHTDIALOG::PBCOPYPROJECT() {
    const std::string& own = app::currentProjectDirectory();
    const auto* setup = app::appObject();
    const std::string root = (setup ? setup->CVARIVO() : std::string()) + "/";
    std::string chosen;
    {
        data::PROJECTNAVDIALOG nav(window(), root, own, 3, {kHeightTable});
        // A navigator that reports -1 at once, or anything but 0 after it was shown, leaves the
        // tree as it is.
        if (nav._XSIRC == -1) return;
        nav.SHOW();
        if (nav._XSIRC != 0) return;
        chosen = nav._XCPATH;
    }
    classification::OYOBS other(heightTablePath(chosen), system_, false, true);
    if (other._XSIRC == -1) return;
    // The merge is done in memory first; when saving fails NOTSAVED reports it, and the merged
    // tree is still what the list shows.
    tree_->MERGEOBS(other);
    if (!tree_->SAVE2DB()) app::NOTSAVED(app::handleOf(window()), tree_->_XCTABLEFILE);
    DISPLAYDATA();
    SETSELECTED();
    MODECONTROLS();
}

bool OXHEIGHTDIALOG::OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& dialog) {
    dialog.ODCCBSHORTCUT().setText(app::_T("Höhe [m]:"));
    return true;
}

bool OXHEIGHTDIALOG::OSYSTEMCALLBACKCHECK(classification::OBITEMDIALOG& dialog) {
    // The message repeats these limits as text, so both have to change together. On a bad value
    // the focus goes back to the field before the check answers false.
    if (!app::CHECK_REAL_INPUT(dialog.ODCSLESHORTCUT().text(), -999.999, 999.999, false, true)) {
        dialog.ERRMSG(app::_T("Ungültiger Wert für Höhe", "DIALOG_ERROR_PROMPT") + " (-999.999 - 999.999)");
        dialog.ODCSLESHORTCUT().setFocus();
        return false;
    }
    return true;
}

// Later dialog "OXHEIGHTDIALOG": its one argument is the height the list opens
// on; OK answers the chosen height as "_XCHEIGHT".
void installHeightsDialog() {
    app::registerLaterDialog("OXHEIGHTDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        const std::string height = args.empty() ? std::string() : args.front().textOr();
        OXHEIGHTDIALOG dlg(app::ownWidgetOf(owner), false, height);
        if (dlg._XSIRC == -1) {
            out.status = -1;
            return out;
        }
        dlg.SHOW();
        // Any end code but 0 is reported as 2, and then no height is passed on, so the caller
        // finds "_XCHEIGHT" only after OK.
        out.status = dlg.endCode() == 0 ? 0 : 2;
        if (out.status == 0) out.results["_XCHEIGHT"] = Value(dlg._XCHEIGHT);
        return out;
    });
}

}  // namespace tamo::symbols
