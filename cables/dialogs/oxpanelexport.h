#pragma once
// The panel package: one board of the cable manager with its lines, their
// cables and (through the CAD side) the elements at the cable ends, written
// into a ".VLTPANEL" zip archive.
#include <string>
#include <vector>

#include "cables/cmdialoglinks.h"

namespace tamo::cables {

class PANELPACKAGE : public OXPANELEXPORT {
public:
    static constexpr const char* kPathKey = "CMPANELEXPORT_PATH";
    static constexpr const char* kInfoFile = "VLTPANEL.DAT";
    static constexpr const char* kCellFile = "VLTPANEL.CEL";
    // The six files of a package.
    static const std::vector<std::string>& packageFiles();

    bool SETEXPORTFILE(QWidget* owner) override;
    [[nodiscard]] bool SETUPCELFILE() override;
    std::vector<std::string> SAVEDATA(OXCM& engine, const classification::OYOB& board) override;
    bool CREATEZIP(QWidget* owner) override;
    bool SETIMPORTFILE(QWidget* owner) override;
    // Copies the package into the exchange folder and takes out its six
    // files only: no other entry of an outside archive lands there.
    bool UNZIP(QWidget* owner) override;
    // The four keys of the information file, "?" for a missing one.
    void GETIMPORTPROPS();
    bool PREPAREIMPORT(QWidget* owner, OXCM& engine, const classification::OYOB* board) override;
    bool IMPORTDATA(QWidget* owner, OXCM& engine) override;
    void CLEANUPTEMP(bool withPackage = false) override;

    // The folder where the export builds its work files.
    static std::string workFolder();
    // The folder where an import unpacks the package (the exchange folder).
    static std::string importFolder();

    std::string _XCFOLDER;    // the package's folder
    std::string _XCFILE;      // its full path without extension
    std::string _XCFILENAME;  // its bare name without extension
    std::string _XCCHOSEN;    // the package file chosen for an import
    // From the information file of an import.
    std::string _XCSYSTEMID, _XCSYSTEMMASK, _XCDESCR, _XCSHORTCUT;
    std::string _XCNEWOZ;                     // the imported panel's item OZ
    std::string _XCNEWDESCR, _XCNEWSHORTCUT;  // its text and short text as entered
};

// Makes the cable manager's panel package this one.
void installPanelPackage();

}  // namespace tamo::cables
