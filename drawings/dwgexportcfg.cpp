// Saved layer mappings of the drawing export: "EXPDWG.DBF" in the master
// data, one record per mapping under the configuration's description.
#include <algorithm>

#include "app/appvalues.h"
#include "app/oopendbf.h"
#include "app/oysetup.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "drawings/dwgexport.h"
#include "drawings/dwgexportcfg.h"

namespace tamo::drawings {

std::string expDwgTablePath() {
    const app::OYSETUP* s = app::appObject();
    return (s ? s->CSOFT2() : std::string()) + "/EXPDWG.DBF";
}

bool prepareExpDwgTable() {
    if (!data::CHECK_EXPDWG()) return false;
    return data::CHECKDBFSTRUCTURE(expDwgTablePath(), {{"LSOURCE", 'C', 80, 0}, {"LTARGET", 'C', 80, 0}}) >= 0;
}

bool GETLAYERCFGS(common::StringArray& cfgs) {
    cfgs.clear();
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(expDwgTablePath(), "", true, db)) return false;
    for (db->goTop(); !db->eof(); db->skip()) {
        const std::string d = common::trimSpaces(db->getString("DESCR"));
        if (std::find(cfgs.begin(), cfgs.end(), d) == cfgs.end()) cfgs.push_back(d);
    }
    app::CLOSEDB(db.get());
    std::sort(cfgs.begin(), cfgs.end());
    return true;
}

bool EXPORTDWGDIALOG::GETCFGS() {
    common::StringArray cfgs;
    if (!GETLAYERCFGS(cfgs)) return false;
    cfgs_ = std::move(cfgs);
    return true;
}

void EXPORTDWGDIALOG::PBSTORELAYERS() {}

void EXPORTDWGDIALOG::PBLOADLAYERS() {}

}  // namespace tamo::drawings
