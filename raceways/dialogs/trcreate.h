#pragma once
// The data of the next route section while the CAD side draws a route
// (service 514): methods, heights and where the height jump lies, length,
// raceway type with its dimension, guide line and offset, and in the
// English editions a box. Every input is kept per project for the next section.
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::raceways {

class VAS;
class OXVSTYPES;
class OXBOXES;
class VsList;

class TRCREATEWIN : public app::_OXBASEDIALOG {
public:
    TRCREATEWIN(QWidget* owner, bool calledByCad);
};

class TRCREATEDIALOG : public TRCREATEWIN {
public:
    // Not shown (result -1) when the project's installation methods cannot be read.
    TRCREATEDIALOG(QWidget* owner, bool calledByCad);
    ~TRCREATEDIALOG() override;

    // The dimension list of the selected type, `dimension` selected.
    void DISPLAYDATA(int dimension = 0);
    void DISPLAYDIM();
    bool CHECKINPUT();
    void PBH1H2();
    void PBLEVEL(const std::string& field);
    void PBCAD();
    void PBCADCALLBACK();
    void PBOK();

    // The selected type's id (0 for "<ohne>") and whether it is a conduit.
    int typeId() const;
    bool isConduit() const;

private:
    std::unique_ptr<VAS> vas_;
    std::unique_ptr<OXVSTYPES> types_;
    std::unique_ptr<OXBOXES> boxes_;
    std::unique_ptr<VsList> typeList_, dimList_, boxList_;
};

}  // namespace tamo::raceways
