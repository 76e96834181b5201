/*
 * Fills a new project's group tree from the keys in kGroups. For each key the group system gives a
 * group number; numbers that are blank or already in the tree are passed over, the others are
 * inserted in memory. The tree is written once at the end, so a failure there concerns all the
 * added groups together.
 */
#include "drawings/defaultgroups.h"

#include <memory>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "data/newproject.h"
#include "drawings/dwghistory.h"

namespace tamo::drawings {

namespace {

struct DefaultGroup {
    const char* key;
    const char* descr;  // German: the data language translates it
};
// A value named by several keys becomes one group, named by the first.
constexpr DefaultGroup kGroups[] = {{"IN_GROUP", "Installationspläne"}, {"1P_GROUP", "Übersichtspläne"},
                                    {"3P_GROUP", "Übersichtspläne"},    {"SO_GROUP", "Sonstige Pläne"},
                                    {"DIAG_GROUP", "Schaltpläne"},      {"TLIST_GROUP", "Sonstige Pläne"}};

}  // namespace

bool createDefaultDrawingGroups(const std::string& projectDir) {
    auto tree = drawingGroupTree(1);
    if (!tree || !tree->_XOOSYSTEM || tree->_XSIRC != 0) return true;  // no group system: nothing to set up
    const auto& sys = *tree->_XOOSYSTEM;
    bool added = false;
    for (const DefaultGroup& g : kGroups) {
        const std::string oz = common::trimSpaces(sys.GETAPPDATA(g.key));
        if (oz.empty() || tree->THISOBEXISTS(oz)) continue;
        auto item = std::make_shared<classification::OYOB>(tree->_XOOSYSTEM, sys._XCOZ + oz, app::_L(g.descr));
        // INSERTOB stands left of the || on purpose: the other way round, the first success would
        // keep the later groups from being inserted.
        added = tree->INSERTOB(item) || added;
    }
    // With nothing added the tree is not written, and the step counts as done.
    if (!added) return true;
    if (tree->SAVE2DB()) return true;
    app::NOTSAVED(app::OYPARENTWINDOW(), projectDir + "/DWGMAN.DBF");
    return false;
}

void installDefaultDrawingGroups() { data::addNewProjectStep("drawing groups", createDefaultDrawingGroups); }

}  // namespace tamo::drawings
