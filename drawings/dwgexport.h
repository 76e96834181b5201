#pragma once
// Exporting layers of the CAD side's current drawing to a DXF or DWG file
// (service 504): the layers to export, each under a target layer name, the
// target file, and the job file "OXLAYER.CAD" the CAD side then works from.
// Mapping lists can be kept under a description in "EXPDWG.DBF" of the
// master data and loaded again.
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "common/strings.h"
#include "drawings/dwgexportcfg.h"
#include "platform/gui/controls.h"

namespace tamo::drawings {

// The drawing's layer names as the CAD side lists them: the whole text cut
// into lines of at most 80 characters, sorted, each trimmed. A missing file
// reads as empty text.
common::StringArray readDwgLayerList(const std::string& file);

// The job file's text (every line ended by CR LF): all sources, then the
// rename pairs, then the modify pairs. A pair goes to the modify block when
// its target is a kept layer's name or an earlier rename target.
std::string dwgExportJobText(const std::vector<DwgLayerMapping>& mappings);

// The answer for a chosen file: the type (its last extension upper-cased,
// dot included) and the path without that extension.
struct DwgExportTarget {
    std::string type;
    std::string path;
};
DwgExportTarget dwgExportTarget(const std::string& file);

// A chosen name keeps its own extension when its upper-case form holds the
// wanted one anywhere; otherwise the wanted one is appended.
std::string dwgExportFileName(const std::string& chosen, const std::string& ext);

void sortDwgLayerMappings(std::vector<DwgLayerMapping>& mappings);

class EXPORTDWGWIN : public app::_OXBASEDIALOG {
public:
    EXPORTDWGWIN(QWidget* owner, bool calledByCad);
    void POSTINIT();

protected:
    gui::ImageList images_{1, 16};
};

class EXPORTDWGDIALOG : public EXPORTDWGWIN, public EXPORTDWGCFGSOURCE {
public:
    EXPORTDWGDIALOG(QWidget* owner, bool calledByCad);

    void GETDWGLAYERS();
    void FILLLV(bool keepByPosition);
    void MODECONTROLS();

    void PBADD();
    void PBCHANGE();
    void PBDEL();
    void PBBROWSE();
    void PBOK();
    bool GETCFGS();
    void PBSTORELAYERS();
    void PBLOADLAYERS();

    std::vector<DwgLayerMapping> EXPORTLAYERS() const override { return mappings_; }
    common::StringArray CFGS() const override { return cfgs_; }
    const common::StringArray& drawingLayers() const { return layers_; }
    const std::string& baseName() const { return baseName_; }

private:
    common::StringArray layers_;
    std::vector<DwgLayerMapping> mappings_;
    std::string baseName_;
    common::StringArray cfgs_;
};

class EXPORTDWGGETLAYERWIN : public app::_OXBASEDIALOG {
public:
    explicit EXPORTDWGGETLAYERWIN(QWidget* owner);
};

// Offers the drawing's layers that no mapping has as source yet.
class EXPORTDWGGETLAYERDIALOG : public EXPORTDWGGETLAYERWIN {
public:
    EXPORTDWGGETLAYERDIALOG(QWidget* owner, const common::StringArray& layers,
                            const std::vector<DwgLayerMapping>& mappings);
    void MODECONTROLS();
    void PBOK();

    common::StringArray _XALAYERS;

private:
    common::StringArray offered_;
};

class EXPORTDWGEDITLAYERWIN : public app::_OXBASEDIALOG {
public:
    explicit EXPORTDWGEDITLAYERWIN(QWidget* owner);
};

// Changes one target name; an empty name is accepted.
class EXPORTDWGEDITLAYERDIALOG : public EXPORTDWGEDITLAYERWIN {
public:
    EXPORTDWGEDITLAYERDIALOG(QWidget* owner, const std::string& target);
    void PBOK();

    std::string _XCLAYER;
};

// Services 504 (layers to DXF or DWG) and 804 (3D export).
void installDrawingExport();

}  // namespace tamo::drawings
