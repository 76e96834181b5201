/*
 * One table, kVoltageEntries, drives the dialog's fields, their checks and the silent reading of
 * the defaults, so both ways use the same tags and standard values. OK copies the checked texts
 * into the dialog's public members for the caller to read after it ends. Separately,
 * storeEditionSupply runs as a step of creating a project and writes the US values into its
 * defaults.
 */
#include "results/output/voltagedialog.h"

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "building/buildutil.h"
#include "data/newproject.h"
#include "platform/gui/controls.h"

namespace tamo::results {

namespace {

struct VoltageEntry {
    const char* tag;
    const char* standard;
    const char* edit;
    double minimum, maximum;
    const char* message;
};

// The order matters: GETVOLTAGE assigns by position, and CHECKINPUT reports the first bad entry.
constexpr VoltageEntry kVoltageEntries[] = {
    {"1PVoltage", "230", "SLE1PVOLTAGE", 1, 100000, "Ungültiger Wert für Spannung (1 - 100000)"},
    {"3PVoltage", "400", "SLE3PVOLTAGE", 1, 100000, "Ungültiger Wert für Spannung (1 - 100000)"},
    {"3PCosPhi", "0.85", "SLE3PCOSPHI", 0.01, 1.0, "Ungültiger Wert für cos phi (0.01 - 1.0)"},
};

}  // namespace

VOLTAGEWIN::VOLTAGEWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "VoltageWIN", calledByCad) {}

VOLTAGEDIALOG::VOLTAGEDIALOG(QWidget* owner, bool calledByCad) : VOLTAGEWIN(owner, calledByCad) {
    setClassName("VOLTAGEDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    for (const VoltageEntry& e : kVoltageEntries)
        get<gui::Edit>(e.edit).setText(building::util::defaultText(e.tag, e.standard));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

bool VOLTAGEDIALOG::CHECKINPUT() {
    for (const VoltageEntry& e : kVoltageEntries) {
        if (app::CHECK_REAL_INPUT(get<gui::Edit>(e.edit).text(), e.minimum, e.maximum, false, false)) continue;
        ERRMSG(e.message);
        control(e.edit)->setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

void VOLTAGEDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    // Reached only after the check, so a failed OK leaves the members as they were.
    _XF1PVOLTAGE = app::OXVAL(get<gui::Edit>("SLE1PVOLTAGE").text());
    _XF3PVOLTAGE = app::OXVAL(get<gui::Edit>("SLE3PVOLTAGE").text());
    _XF3PCOSPHI = app::OXVAL(get<gui::Edit>("SLE3PCOSPHI").text());
    ENDDIALOG(0);
}

bool GETVOLTAGE(double& voltage1P, double& voltage3P, double& cosPhi) {
    // Same order as kVoltageEntries; a new or moved entry needs its target at the same index.
    double* const targets[] = {&voltage1P, &voltage3P, &cosPhi};
    for (std::size_t i = 0; i < std::size(kVoltageEntries); ++i)
        *targets[i] = app::OXVAL(building::util::defaultText(kVoltageEntries[i].tag, kVoltageEntries[i].standard));
    return true;
}

bool storeEditionSupply(const std::string& projectDir) {
    app::OYSETUP* setup = app::appObject();
    // Nothing to store is no failure: without a setup, a US edition or a defaults store the step
    // counts as done.
    if (!setup || !setup->_XLUS || !setup->_XODEFAULTS) return true;
    auto& store = *setup->_XODEFAULTS;
    for (const auto& [tag, value] : kUsSupply) store.SETDEFAULT(tag, Value(std::string(value)));
    // SETDEFAULT alone does not save; this call writes the three values together.
    if (store.MAKEPERSISTENT()) return true;
    // The message names the project folder when the store has no file name yet.
    app::NOTSAVED(app::OYPARENTWINDOW(), store.defaultsFile().empty() ? projectDir : store.defaultsFile());
    return false;
}

void installNewProjectSupply() { data::addNewProjectStep("supply", storeEditionSupply); }

}  // namespace tamo::results
