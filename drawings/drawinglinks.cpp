/*
 * Joins the drawing list to its users through thin adapters. The two services do their work
 * through DWGMAN on a freshly opened group tree, and the document manager gets its list from a
 * factory.
 */
#include "drawings/drawinglinks.h"

#include "drawings/dwgman.h"
#include "drawings/oxdwgs.h"
#include "objects/docmanlinks.h"

namespace tamo::drawings {

data::RLTCDWG RLTCDWGOF(const OXDWGPTR& dwg) {
    data::RLTCDWG r;
    // A null drawing gives a default record without cargo.
    if (!dwg) return r;
    r._XCLOGICALNAME = dwg->_XCLOGICALNAME;
    r._XCPHYSICALNAME = dwg->_XCPHYSICALNAME;
    r._XCPATH = dwg->_XCPATH;
    r._XCDWGWITHOUTEXTENSION = dwg->_XCDWGWITHOUTEXTENSION;
    r.cargo = dwg;
    return r;
}

bool reorganiseDrawingList() {
    auto tree = openDrawingGroupTree();
    if (!tree) return false;
    // Constructing DWGMAN does the work here; its status is the result.
    DWGMAN man(tree.get(), false);
    return man._XSIRC == 0;
}

bool writeCadDrawingFile() {
    auto tree = openDrawingGroupTree();
    if (!tree) return false;
    DWGMAN man(tree.get(), true);
    return man._XSIRC == 0 && man.WRITECADFILE();
}

namespace {

// The installation drawings as the document manager reads them.
class InstallationDrawings : public objects::DrawingList {
public:
    bool READFROMDB(const std::vector<std::string>& kinds) override { return dwgs_.READFROMDB(kinds); }
    std::string logicalNameOf(const std::string& dbFile) override {
        const OXDWGPTR d = dwgs_.SEEKDWG(dbFile);
        // An unknown file gives an empty name.
        return d ? d->_XCLOGICALNAME : std::string();
    }

private:
    OXDWGS dwgs_;
};

}  // namespace

void installDrawingLinks() {
    // Each call of the factory makes a new adapter with its own OXDWGS.
    objects::setDrawingListFactory([] { return std::make_unique<InstallationDrawings>(); });
}

}  // namespace tamo::drawings
