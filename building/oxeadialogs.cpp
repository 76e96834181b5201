/*
 * Fills, checks and stores the rows of colour and load that two dialogs share, and turns them into
 * the levels of a load map. The row helper holds only references to its dialog and map, so the
 * controls carry the input until OK. Both dialogs check first, then store the defaults and add the
 * levels. The CAD dialog also sets the map's options and runs the map before it adds the levels,
 * then saves the file; the print form leaves the map to its caller.
 */
#include "building/oxeadialogs.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "building/buildutil.h"
#include "building/cladialog.h"
#include "cadlink/dispatchtable.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "platform/gui/controls.h"

#include <QDialog>

namespace tamo::building {

namespace {

// The error text in checkThreshold spells out this limit, so the two must change together.
constexpr double kOxeaMaxLoad = 10000000;

using util::defaultsStore;
using util::defaultText;

void oxeaStore(const std::string& key, const std::string& text) {
    if (auto* store = defaultsStore()) store->SETDEFAULT(key, Value(text));
}

// Both tables are indexed by row number minus one and hold seven entries, so fill must not be
// asked for more than seven rows.
const char* const kOxeaColorDefaults[] = {"2", "3", "4", "5", "6", "7", "8"};
const char* const kOxeaLoadDefaults[] = {"0", "1", "2", "3", "5", "10", "10000"};

std::string oxeaKey(const char* what, int k) { return std::string("OXEA_") + what + std::to_string(k); }

}  // namespace

// ---------------------------------------------------------------- level rows

void OxeaLevelRows::fill(int rows) {
    for (int k = 1; k <= rows; ++k) {
        auto& box = dlg_.get<gui::ComboBox>("CB" + std::to_string(k));
        // The store keeps the position in the colour list, not the colour: a list in another order
        // gives a stored default another meaning.
        int item = static_cast<int>(num::val(defaultText(oxeaKey("COLOR", k), kOxeaColorDefaults[k - 1])));
        // An item beyond the colour list (entries removed from the file) counts as no colour.
        if (item < 1 || item > static_cast<int>(map_._XACOLORLIST.size())) item = 1;
        map_.COLORS2LB(box, item);
        dlg_.get<gui::Edit>("SLELOAD" + std::to_string(k))
            .setCaption(defaultText(oxeaKey("LOAD", k), kOxeaLoadDefaults[k - 1]));
    }
}

const OXEA::ColorEntry& OxeaLevelRows::colorOf(int k) const {
    const int no = dlg_.get<gui::ComboBox>("CB" + std::to_string(k)).currentItemNo();
    // The box counts from 1, so item 3 is entry 2 of the list. The fallback needs a list with at
    // least one entry.
    if (no < 1 || no > static_cast<int>(map_._XACOLORLIST.size())) return map_._XACOLORLIST.front();
    return map_._XACOLORLIST[no - 1];
}

// A negative CAD code stands for no colour; such a row is left out of the order check and of the
// levels.
bool OxeaLevelRows::coloured(int k) const { return num::val(colorOf(k).codes.first) >= 0; }

bool OxeaLevelRows::checkThreshold(int k) {
    auto& field = dlg_.get<gui::Edit>("SLELOAD" + std::to_string(k));
    if (app::CHECK_REAL_INPUT(common::trimSpaces(field.text()), 0, kOxeaMaxLoad, false, false)) return true;
    dlg_.ERRMSG(app::_T("Ungueltiger Wert") + " (0-10.000.000)", true);
    field.setFocus();
    return false;
}

bool OxeaLevelRows::checkRows() {
    std::vector<double> thresholds;
    for (int k = 1; k <= 6; ++k) {
        // Skipped before its threshold is looked at, so a row without a colour may hold unreadable
        // text and still pass.
        if (!coloured(k)) continue;
        if (!checkThreshold(k)) return false;
        thresholds.push_back(num::val(common::trimSpaces(dlg_.get<gui::Edit>("SLELOAD" + std::to_string(k)).text())));
    }
    // With 0, 5, 3, 10 in the rows and no colour beside the 3, the list is 0, 5, 10 and passes.
    // Equal neighbours fail, because the level between them would be empty.
    for (std::size_t i = 1; i < thresholds.size(); ++i)
        if (thresholds[i] <= thresholds[i - 1]) {
            dlg_.ERRMSG("Werte fuer Leistungen muessen aufsteigend sein.");
            return false;
        }
    return true;
}

void OxeaLevelRows::storeRows(int rows) const {
    for (int k = 1; k <= rows; ++k) {
        // Rows without a colour are stored as well, so that the choice comes back when the dialog
        // is next opened.
        oxeaStore(oxeaKey("COLOR", k),
                  std::to_string(dlg_.get<gui::ComboBox>("CB" + std::to_string(k)).currentItemNo()));
        oxeaStore(oxeaKey("LOAD", k), common::trimSpaces(dlg_.get<gui::Edit>("SLELOAD" + std::to_string(k)).text()));
    }
}

void OxeaLevelRows::addLevels() const {
    // Relies on checkRows having passed: the thresholds then reach ADDLEVEL in rising order.
    map_.RESETLEVELS();
    for (int k = 1; k <= 6; ++k)
        if (coloured(k))
            map_.ADDLEVEL(num::val(common::trimSpaces(dlg_.get<gui::Edit>("SLELOAD" + std::to_string(k)).text())),
                          colorOf(k).codes);
}

// ---------------------------------------------------------------- load map dialog

OXEADIALOG::OXEADIALOG(QWidget* owner, bool calledByCad) : OXEAWIN(owner, calledByCad) {
    setClassName("OXEADIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    rows_.fill(7);
    auto& type = get<gui::ComboBox>("CBTYPE");
    type.addItem(app::_T("Räume"), "OB_R");
    classification::OYOSYSTEMS systems(objects::docManLinks().masterDataDirectory() + "/OXI.INI");
    if (auto building = systems.GETOSYSTEMBYINDEX(1)) {
        int n = 0;
        // The values run OB_Z1, OB_Z2 and so on in the order of the zone list; PBOK hands the
        // chosen one to SETAREAPROP.
        for (const auto& zone : building->GETZONES()) type.addItem(zone, "OB_Z" + std::to_string(++n));
    }
    type.setCurrentItemNo(1);
    const bool perArea = app::OXCDSTR2LOGIC(defaultText("OXEA_LOADPERAREA", "1"));
    get<gui::Button>(perArea ? "RBLOADAREA" : "RBLOAD").setChecked(true);
    get<gui::Button>("CBLIGHTING").setChecked(app::OXCDSTR2LOGIC(defaultText("OXEA_LIGHTING", "1")));
    get<gui::Button>("CBLEGEND").setChecked(app::OXCDSTR2LOGIC(defaultText("OXEA_LEGEND", "1")));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

bool OXEADIALOG::CHECKINPUT() {
    if (!rows_.checkRows()) return false;
    // Row 7 is the device row. Its load is checked for range only, since it is no level and need
    // not exceed row 6.
    if (rows_.coloured(7) && !rows_.checkThreshold(7)) return false;
    CLEARERRMSG();
    return true;
}

void OXEADIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    const bool perArea = get<gui::Button>("RBLOADAREA").isChecked();
    const bool lighting = get<gui::Button>("CBLIGHTING").isChecked();
    const bool legend = get<gui::Button>("CBLEGEND").isChecked();
    rows_.storeRows(7);
    oxeaStore("OXEA_LOADPERAREA", app::OXCDLOGIC2STR(perArea));
    oxeaStore("OXEA_LIGHTING", app::OXCDLOGIC2STR(lighting));
    oxeaStore("OXEA_LEGEND", app::OXCDLOGIC2STR(legend));
    map_._XLLUMONLY = lighting;
    map_._XLLOADPERAREA = perArea;
    map_._XLLEGEND = legend;
    map_.SETAREAPROP(get<gui::ComboBox>("CBTYPE").currentValue());
    // Without a colour in row 7 the map keeps its initial values, which leave the devices off.
    if (rows_.coloured(7)) {
        map_._XLDEVICES = true;
        map_._XFDEVICEMINLOAD = num::val(common::trimSpaces(get<gui::Edit>("SLELOAD7").text()));
        map_._XCDEVICECOLOR = rows_.colorOf(7).codes.first;
    }
    // Without drawing settings the outlines could not be handed over: the
    // answer stays "CANCEL" and no project file is written.
    if (!map_.PROCESS()) {
        ENDDIALOG(2);
        return;
    }
    rows_.addLevels();
    // The CAD side reads the file on "JOB": without it the answer stays "CANCEL".
    if (!map_.SAVELEVELS()) {
        app::NOTSAVED(app::handleOf(window()), OXEA::datFile());
        ENDDIALOG(2);
        return;
    }
    setStatusToSend("JOB");
    setResultsToSend({});
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- print options

OXEAPRINTDIALOG::OXEAPRINTDIALOG(QWidget* owner, bool calledByCad, OXEA& map)
    : OXEAPRINTWIN(owner, calledByCad), map_(map), rows_(*this, map) {
    setClassName("OXEAPRINTDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    rows_.fill(6);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

bool OXEAPRINTDIALOG::CHECKINPUT() {
    if (!rows_.checkRows()) return false;
    CLEARERRMSG();
    return true;
}

void OXEAPRINTDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    // Writes the same keys as the CAD dialog, so levels chosen for a report become its defaults
    // too; row 7 is left alone.
    rows_.storeRows(6);
    rows_.addLevels();
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- registration

void installRoomDialogs() {
    cadlink::registerDialogClass("CLADIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<CLADIALOG>(nullptr, true));
    });
    // The row's argument (TRUE) is not used by the dialog.
    cadlink::registerDialogClass("OXEADIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXEADIALOG>(nullptr, true));
    });
}

void uninstallRoomDialogs() {
    cadlink::unregisterDialogClass("CLADIALOG");
    cadlink::unregisterDialogClass("OXEADIALOG");
}

}  // namespace tamo::building
