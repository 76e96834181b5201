#pragma once
// The program's schematic data behind the door of schematicdata.h, with the
// dialogs that read and edit the master data.
#include <memory>
#include <string>

#include "boards/schematicdata.h"

namespace tamo::boards {

// The program's schematic data: attribute definitions read from "OXATTS.DBF",
// terminal rules from "OXV.INI", the symbol master data of "OXVDATA.DBF",
// the value history of the master data and the project, and the automatic
// attribute rules; "Schaltbild einfügen" and the attribute page that edits.
class SCHEMATICDATA : public SCHEMATICDATALINKS {
public:
    std::shared_ptr<OXVDATA> makeSymbolData(const std::string& mode) override;
    std::shared_ptr<OXATTDEFS> makeAttDefs() override;
    std::shared_ptr<OXATTVALS> makeAttVals() override;
    std::shared_ptr<OXVMATKL> makeTerminalRules() override;
    std::unique_ptr<OXAUTOATTMETHOD> makeAutoAttMethod(const std::string& className, AUTOATTCLIENT& client) override;
    SymbolChoice OXVINSDIALOG(QWidget* owner, bool calledByCad, const std::string& startPath,
                              const std::string& mode) override;
    // The editing page: double click or "Edit" opens "Textstelle editieren".
    std::unique_ptr<OXVATTEDITTABDIALOG> makeAttEditTab(QWidget* parent, AUTOATTCLIENT& owner, bool calledByCad,
                                                        bool generatedOnly) override;
};
// Start-up: installs SCHEMATICDATA behind the door and registers the
// schematic symbol, labelling and attribute definition dialogs.
void installSchematicData();

}  // namespace tamo::boards
