#pragma once
// What the cable manager dialogs need of the panel schedules and of the
// exchange with calculation programs. The built-in panel export answers
// "not available"; the export subsystem installs its own at program start.
#include <functional>
#include <memory>
#include <string>

#include "common/value.h"

class QWidget;

namespace tamo::classification {
class OYOB;
class OYOBS;
}  // namespace tamo::classification

namespace tamo::cables {

class OXCM;

// The panel export of the cable manager window, created with the window.
class OXPANELEXPORT {
public:
    virtual ~OXPANELEXPORT();
    // Writes the panels of the structure (all, or the board given) for the
    // outside design program; FALSE when nothing was written.
    virtual bool EXPORTPANELS(QWidget* owner, OXCM& engine, classification::OYOBS& structure,
                              const classification::OYOB* board);
    // Reads the panels written by the outside design program back.
    virtual bool IMPORTPANELS(QWidget* owner, OXCM& engine, classification::OYOBS& structure);
    std::int16_t _XSIRC = 0;
};
using OXPANELEXPORTPTR = std::unique_ptr<OXPANELEXPORT>;

// What travels through the later-dialog registry to "PANELMANDIALOG": the
// board to preselect (none for no preselection), the engine and the structure.
// The dialog answers the item it ended on as result "_XOOB" (its OZ).
class CMPANELARGS : public tamo::Object {
public:
    std::string className() const override { return "CMPANELARGS"; }
    std::shared_ptr<classification::OYOB> board;
    std::shared_ptr<OXCM> engine;
    std::shared_ptr<classification::OYOBS> structure;
};

struct CMDIALOGLINKS {
    std::function<OXPANELEXPORTPTR()> makePanelExport;
};

CMDIALOGLINKS& cmDialogLinks();
void setCmDialogLinks(CMDIALOGLINKS links);
void resetCmDialogLinks();

}  // namespace tamo::cables
