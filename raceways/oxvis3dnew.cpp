#include "raceways/oxvis3dnew.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "app/text/translator.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/proplinks.h"
#include "platform/gui/messagebox.h"
#include "raceways/hangerstdheights.h"
#include "raceways/oxhangers.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsyms.h"
#include "symbols/oxsymvis.h"

namespace tamo::raceways {

namespace {

using objects::OXI;
using Records = std::vector<std::string>;

constexpr const char* kVis3dIfcType = "IfcCableCarrierSegmentType";

struct Vis3dRun {
    OXHANGERS hangers;
    std::shared_ptr<classification::OYOBS> heights;
    OXHANGERREF first, second;
    symbols::OXSYMVIS body{true, false};
    symbols::OXSL* library = symbols::documentLibrary();
    std::string racewayCategory = app::_T("Verlegesysteme");
    Records list;

    Vis3dRun() : heights(openStandardHeights(standardHeightSystem())) {}

    // Body record and exactly four hanger entries; nothing for a symbol the
    // library lacks (all symbols when there is no library) or a body of
    // type LI.
    void symbol(const objects::OXIOBJECT& object) {
        symbols::OXSLSYMPTR sym = library && library->_XOSYMS
                                      ? library->_XOSYMS->GETSYM(object.GETPROPVALUE(OXI::KPROPSYMOZ))
                                      : nullptr;
        if (!sym) return;
        sym->_XCTYPEOZ = object.GETPROPVALUE(OXI::KPROPTYPE);
        sym->SETTYPEATTTRIBS(library);
        if (object.GETPROPVALUE(OXI::KPROP3DSYMVIS).empty())
            body.READFROMDATASTRING(common::trimSpaces(sym->_XCVIS));
        else
            body.READFROMOBJECT(object, true);
        const std::string own1 = object.GETPROPVALUE(OXI::KPROPCLEARANCE1);
        const std::string own2 = object.GETPROPVALUE(OXI::KPROPCLEARANCE2);
        body.READFROMCLEARANCESTRING(own1.empty() ? common::trimSpaces(sym->_XCCL1) : own1, 1);
        body.READFROMCLEARANCESTRING(own2.empty() ? common::trimSpaces(sym->_XCCL2) : own2, 2);
        if (!body.WRITE2IPCDATANEW(object, list)) return;
        for (const int property : {OXI::KPROPHANGER1, OXI::KPROPHANGER2, OXI::KPROPHANGER3, OXI::KPROPHANGER4}) {
            // A hanger whose height cannot be found stands as "NONE", so
            // that the symbol still brings exactly four entries.
            const bool written = first.READFROMSTRING(object.GETPROPVALUE(property), hangers) &&
                                 first.WRITE2IPCDATANEW(object, heights.get(), list);
            if (!written) list.push_back("NONE");
        }
    }

    void raceway(const objects::OXIOBJECT& object) {
        if (first.READFROMSTRING(object.GETPROPVALUE(OXI::KPROPHANGER1), hangers) && first._XOHANGER) {
            if (first._XOHANGER->_XSISHAPE == OXHANGERS::KHANGERSHAPEDYNAMICCYLINDER)
                dynamicCylinder(object);
            else
                static_cast<void>(first.WRITE2IPCDATA(object, racewayCategory, kVis3dIfcType, heights.get(), list));
        }
        for (const int property : {OXI::KPROPHANGER2, OXI::KPROPHANGER3, OXI::KPROPHANGER4, OXI::KPROPHANGER5,
                                   OXI::KPROPHANGER6, OXI::KPROPHANGER7})
            if (first.READFROMSTRING(object.GETPROPVALUE(property), hangers))
                static_cast<void>(
                    first.WRITE2IPCDATA(object, racewayCategory, kVis3dIfcType, heights.get(), list, true));
    }

    // Hanger 1 reaches up to hanger 2: one record per connection of hanger
    // 2's hanger, at hanger 2's height plus its hanger's Z offset. Without a
    // readable hanger 2, or without its height, hanger 1 writes nothing.
    void dynamicCylinder(const objects::OXIOBJECT& object) {
        if (!second.READFROMSTRING(object.GETPROPVALUE(OXI::KPROPHANGER2), hangers) || !second._XOHANGER) return;
        const std::optional<std::string> h = second.GETHEIGHT(heights.get(), false);
        if (!h) return;
        const OXHANGER& top = *second._XOHANGER;
        const std::string z = hangerDecimalText(num::leadingNumber(*h) + top._XFOFFSETZ);
        if (top._XICONNECTIONS < 1) return;
        first._XSIALIGNMENT = OXHANGERS::KROTATIONRIGHT;
        static_cast<void>(first.WRITE2IPCDATA(object, racewayCategory, kVis3dIfcType, heights.get(), list, false, z,
                                              hangerDecimalText(top._XFCONOFFSET1)));
        if (top._XICONNECTIONS >= 2)
            static_cast<void>(first.WRITE2IPCDATA(object, racewayCategory, kVis3dIfcType, heights.get(), list, false, z,
                                                  hangerDecimalText(top._XFCONOFFSET2)));
    }
};

}  // namespace

bool OXVIS3DNEW(const std::vector<objects::OXIOBJECTPTR>& objects) {
    Vis3dRun run;
    objects::OXIDOCMANAGER* dm = objects::docManager();
    for (const objects::OXIOBJECTPTR& object : objects) {
        if (!object) continue;
        // Unique handles name the drawing the object came from. Without an
        // open drawing the objects keep the drawing names they came with.
        if (dm && dm->_XODOC) dm->_XODOC->_XCLOGICALNAME = object->_XCDWG;
        if (object->_XCTYPE == OXI::KOBJECTTYPESYM)
            run.symbol(*object);
        else
            run.raceway(*object);
    }
    return app::OXCDPUTPARAMETERSSEQUENTIAL(app::kStatusJob, run.list);
}

bool OXVIS3DNEWFROMCAD() {
    objects::OXIDATAIPC list;
    list.GETDATA();
    return raceways::OXVIS3DNEW(list._XAOBJECTS);
}

namespace {

// The CAD side would otherwise read the previous job as this one's.
bool saidIfUnwritten(bool written) {
    if (!written)
        gui::messageBox(nullptr, app::_T("Die 3D-Daten für CAD konnten nicht geschrieben werden.", "MBOX"),
                        app::_T("Fehler", "MBOX"), gui::MB_ICONERROR | gui::MB_TASKMODAL);
    return written;
}

}  // namespace

void installVis3dExport() {
    cadlink::registerRoutine("OXVIS3DNEW",
                             [](cadlink::TAMOCADCOM&) { static_cast<void>(saidIfUnwritten(OXVIS3DNEWFROMCAD())); });
    objects::propLinks().vis3dNew = [](const std::vector<objects::OXIOBJECTPTR>& list) {
        return saidIfUnwritten(raceways::OXVIS3DNEW(list));
    };
}

}  // namespace tamo::raceways
