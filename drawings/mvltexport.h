#pragma once
// The 3D export of the CAD side's current drawing (service 804): the target
// file and its format (DWG or DGN) are settled and checked here; the CAD
// side writes the file.
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::drawings {

class MVLTEXPORTWIN : public app::_OXBASEDIALOG {
public:
    MVLTEXPORTWIN(QWidget* owner, bool calledByCad);
};

class MVLTEXPORTDIALOG : public MVLTEXPORTWIN {
public:
    MVLTEXPORTDIALOG(QWidget* owner, bool calledByCad);

    void BUTTONCLICK(const std::string& control);
    void PBBROWSE();
    void PBOK();

    const std::string& sourceFile() const { return source_; }
    bool dwg() const;

private:
    std::string extension() const { return dwg() ? ".DWG" : ".DGN"; }
    std::string source_;
};

void installMvltExport();

}  // namespace tamo::drawings
