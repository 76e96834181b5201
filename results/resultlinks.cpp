#include "results/resultlinks.h"

#include "app/appvalues.h"
#include "app/oydefaults.h"
#include "app/mbox.h"
#include "app/oysetup.h"
#include "cables/oxcabledrums.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

#include <cstdlib>

namespace tamo::results {

namespace {

std::string inFolder(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

OXEIBSPECS::OXEIBSPECS() {
    const app::OYSETUP* setup = app::appObject();
    const std::string master = setup ? setup->CSOFT2() : std::string();
    std::string dir = setup && setup->_XODEFAULTS ? setup->_XODEFAULTS->TPXGET_EIB() : std::string();
    if (dir.empty()) dir = master;
    const std::string table = inFolder(dir, "OXETS2.DBF");
    // A missing table is a refusal, not a retry prompt.
    if (!fs::fileExists(table)) {
        _XSIRC = -1;
        return;
    }
    classification::OYOSYSTEMS systems(inFolder(master, "OXI.INI"));
    auto system = systems.GETOSYSTEMBYINDEX(3);
    if (!system) {
        _XSIRC = -1;
        return;
    }
    _XOEIBOBS = std::make_shared<classification::OYOBS>(table, system);
    if (_XOEIBOBS->_XSIRC == -1) _XSIRC = -1;
}

OXEIBSPECS::~OXEIBSPECS() = default;

namespace {

std::string eibProgramSettings() {
    const app::OYSETUP* setup = app::appObject();
    return setup ? setup->CINIFILE() : std::string();
}

}  // namespace

std::string OXEIBSPECS::GETIMPORTPATH() {
    const std::string ini = eibProgramSettings();
    std::string folder = ini.empty() ? std::string() : profile::getString(ini, "tamoCAD path", "ETSIMPORT", "");
    if (!common::isEmptyText(folder)) return folder;
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    return fs::exchangeFolder().string();
}

void OXEIBSPECS::SETIMPORTPATH(const std::string& folder) {
    const std::string ini = eibProgramSettings();
    // Only remembers the folder the next import starts in.
    if (!ini.empty()) (void)profile::writeString(ini, "tamoCAD path", "ETSIMPORT", folder);
}

namespace {

CableStringFormatter& cableFormatterSlot() {
    static CableStringFormatter f;
    return f;
}

}  // namespace

std::string FORMATKABELSTRING(const std::string& text) {
    if (const auto& f = cableFormatterSlot()) return f(text);
    // Type and dimension as the cable drums take a cable string apart.
    return cables::GETKABELSTRINGNAME(text) + " " + cables::GETKABELSTRINGDIM(text);
}

void setCableStringFormatter(CableStringFormatter formatter) { cableFormatterSlot() = std::move(formatter); }

namespace {

ProductCodeReader& productCodeSlot() {
    static ProductCodeReader f;
    return f;
}

}  // namespace

std::string QYGETPCODEFROMOBJECT(const objects::OXIOBJECT& object, bool print) {
    if (const auto& f = productCodeSlot()) return f(object, print);
    return std::string();
}

void setProductCodeReader(ProductCodeReader reader) { productCodeSlot() = std::move(reader); }

namespace {

LINEDESCRIPTIONS& lineDescriptionSlot() {
    static LINEDESCRIPTIONS l;
    return l;
}

}  // namespace

bool QYISZKLINEDESCR(const std::string& description) {
    if (const auto& f = lineDescriptionSlot().isZk) return f(description);
    return false;
}

bool QYISTBLINEDESCR(const std::string& description) {
    if (const auto& f = lineDescriptionSlot().isTb) return f(description);
    return false;
}

std::string QYTRANSLATELINEDESCR(const std::string& designation) {
    if (const auto& f = lineDescriptionSlot().translate) return f(designation);
    return designation;
}

void setLineDescriptions(LINEDESCRIPTIONS descriptions) { lineDescriptionSlot() = std::move(descriptions); }

// ---- generators and exchanges

namespace {

SCHEMATICLINKS& schematicSlot() {
    static SCHEMATICLINKS l;
    return l;
}
PanelScheduleWriter& panelWriterSlot() {
    static PanelScheduleWriter w;
    return w;
}
EPLANLINKS& eplanSlot() {
    static EPLANLINKS l;
    return l;
}

}  // namespace

void setSchematicLinks(SCHEMATICLINKS links) { schematicSlot() = std::move(links); }

bool OXDIAG::INITDATA() {
    const bool ok = schematicSlot().initData ? schematicSlot().initData(*this) : false;
    _XSIRC = ok ? 0 : -1;
    return ok;
}

void OXDIAGLOG::LAUNCHDIALOG(std::uintptr_t owner, bool calledByCad) {
    if (schematicSlot().launchLog) schematicSlot().launchLog(owner, calledByCad);
    else app::NOTIMPLEMENTED(owner);
}

void setPanelScheduleWriter(PanelScheduleWriter writer) { panelWriterSlot() = std::move(writer); }

bool OXBS::GENPSF(const Value& structure, const Value& panels, const std::string& revision, const Value& date) {
    if (!panelWriterSlot()) return false;
    return panelWriterSlot()(*this, structure, panels, revision, date);
}

void setEplanLinks(EPLANLINKS links) { eplanSlot() = std::move(links); }

EPLAN::EPLAN(std::string file) : file_(std::move(file)) {
    if (!eplanSlot().available || !eplanSlot().available(file_)) _XSIRC = -1;
}

bool EPLAN::GEN(const std::vector<std::shared_ptr<drawings::OXDWG>>& drawings) {
    if (_XSIRC == -1 || !eplanSlot().gen) return false;
    return eplanSlot().gen(*this, drawings);
}

}  // namespace tamo::results
