#include "lighting/install.h"

#include "lighting/dialux.h"
#include "lighting/lightinglinks.h"
#include "lighting/litgdialog.h"
#include "lighting/luxomadialog.h"
#include "results/output/leuprint.h"

namespace tamo::lighting {

void install() {
    // Lighting exchange with DIALux, RELUX and the interchange file (services 19, 734, 784).
    installLightingDialogs();
    // LiTG lighting calculation (service 18).
    installLitgDialog();
    // Luxoma round trip (service 816).
    installLuxomaDialog();
    // The LiTG print through the text system.
    setLeuPrint([](const LEUPRINTARGS& a) {
        results::LEUPRINTVALUES v;
        v.kind = a.kind;
        v.room = a.room, v.width = a.length, v.depth = a.width, v.height = a.height;
        v.roomIndex = a.roomIndex, v.suspension = a.suspension, v.reflectances = a.reflectance;
        v.colour = a.colour, v.luminaireType = a.luminaireType;
        v.count = a.count, v.equipment = a.equipment, v.actual = a.actual;
        v.target = a.target, v.proposals = a.proposals;
        return results::LEUPRINT(v);
    });
}

}  // namespace tamo::lighting
