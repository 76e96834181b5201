#pragma once
// The panel package: one board of the cable manager with its lines, their
// cables and (through the CAD side) the elements at the cable ends, written
// into a ".VLTPANEL" zip archive.
#include <string>
#include <vector>

#include "cables/dialogs/cmdialoglinks.h"

namespace tamo::cables {

class PANELPACKAGE : public OXPANELEXPORT {
public:
    static constexpr const char* kPathKey = "CMPANELEXPORT_PATH";
    static constexpr const char* kInfoFile = "VLTPANEL.DAT";
    static constexpr const char* kCellFile = "VLTPANEL.CEL";
    // The six files of a package.
    static const std::vector<std::string>& packageFiles();

    bool SETEXPORTFILE(QWidget* owner) override;
    bool SETUPCELFILE() override;
    std::vector<std::string> SAVEDATA(OXCM& engine, const classification::OYOB& board) override;
    bool CREATEZIP(QWidget* owner) override;

    // The folder where the export builds its work files.
    static std::string workFolder();

    std::string _XCFOLDER;    // the package's folder
    std::string _XCFILE;      // its full path without extension
    std::string _XCFILENAME;  // its bare name without extension
};

// Makes the cable manager's panel package this one.
void installPanelPackage();

}  // namespace tamo::cables
