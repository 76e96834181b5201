#include "editions/ruduraz/rudurazrules.h"

#include <utility>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cables/cmdialoglinks.h"
#include "cables/oxcmkabzl.h"
#include "editions/ruduraz/qyobserver.h"
#include "objects/dialogs/oxproptabmaterials.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "results/resultlinks.h"

namespace tamo::editions {

namespace {

bool beginsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

}  // namespace

bool rudurazEdition() {
    const app::OYSETUP* setup = app::appObject();
    return setup && setup->CLICENSE() == app::OYSETUP::KRUDURAZ;
}

std::string QYGETPCODEFROMOBJECT(const objects::OXIOBJECT& object, bool print) {
    const std::string product = object.GETPROPVALUE(objects::OXI::KPROPPSPEC);
    // The first five characters (not bytes) are the manufacturer's key.
    const std::string code = product.substr(cp::utf8Left(product, 5).size());
    return print ? QYGETPRINTPCODE(code) : code;
}

std::string QYGETPRINTPCODE(const std::string& code) {
    std::size_t cut = code.rfind('_');
    if (cut == std::string::npos) cut = code.rfind('-');
    return cut == std::string::npos ? code : code.substr(0, cut);
}

bool QYGETSOCKETDATA(const std::string& type, std::string& description, std::string& orderNo) {
    const app::OYSETUP* setup = app::appObject();
    description.clear();
    orderNo.clear();
    if (!setup) return true;
    app::OYINIFILE ini(fs::join(setup->CSOFT2(), "OXKL.INI").string());
    description = ini.GETSTRINGVALUE("SOCKETS", type + "_Descr");
    orderNo = ini.GETSTRINGVALUE("SOCKETS", type + "_OrderNo");
    return true;
}

bool QYISZKLINEDESCR(const std::string& description) { return rudurazEdition() && beginsWith(description, "ZK"); }

bool QYISTBLINEDESCR(const std::string& description) {
    return rudurazEdition() && (beginsWith(description, "T1") || beginsWith(description, "T2"));
}

std::string QYTRANSLATELINEDESCR(const std::string& description) {
    if (QYISZKLINEDESCR(description) || QYISTBLINEDESCR(description)) return description.substr(2);
    return description;
}

}  // namespace tamo::editions

namespace tamo::editions {

void installRudurazRules() {
    // One product-code rule and one set of line-description rules for every output.
    results::setProductCodeReader(QYGETPCODEFROMOBJECT);
    results::setLineDescriptions({QYISZKLINEDESCR, QYISTBLINEDESCR, QYTRANSLATELINEDESCR});
    // The materials tab of the property dialogs: in the RUDURAZ edition the
    // position picker starts its seek with the entry's product code.
    objects::setMaterialSeekText([](const objects::OXIOBJECT& entry) {
        return rudurazEdition() ? QYGETPCODEFROMOBJECT(entry, true) : std::string();
    });

    // The cable run list's field GROUPS: in the RUDURAZ edition the groups
    // that the line's shortcut names, whatever the reading answered; none in
    // every other edition.
    cables::KABZLLINKS kabzl = cables::kabzlLinks();
    kabzl.groups = [](const std::string& shortcut) {
        if (!rudurazEdition()) return std::vector<std::string>();
        QYOBSERVER observer;
        (void)observer.GETGROUPS(shortcut);  // a faulty list keeps the groups read before the fault
        return observer._XAGROUPS;
    };
    cables::setKabzlLinks(std::move(kabzl));

    // The cable manager's structure button: in the RUDURAZ edition the
    // explorer names central units and groups, checks their descriptions and
    // offers the designation macros; every other edition keeps the window's
    // own client.
    cables::CMDIALOGLINKS cm = cables::cmDialogLinks();
    cm.structureClient = [standard = cm.structureClient](classification::OYOBS& tree) {
        if (!rudurazEdition()) return standard(tree);
        (void)QYOBSERVER::SETUPOBS(tree);
        return QYOBSERVER::client();
    };
    cables::setCmDialogLinks(std::move(cm));
}

}  // namespace tamo::editions
