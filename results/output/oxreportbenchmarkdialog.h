#pragma once
// The choice of the two lighting benchmark files that the comparison puts
// side by side: both must exist and describe the same rooms in the same
// order before OK ends the dialog.
#include <string>

#include "app/ui/oxbasedialog.h"
#include "data/oxreports.h"

namespace tamo::results {

class OXREPORTBENCHMARKWIN : public app::_OXBASEDIALOG {
public:
    OXREPORTBENCHMARKWIN(QWidget* owner, bool calledByCad);
};

class OXREPORTBENCHMARKDIALOG : public OXREPORTBENCHMARKWIN {
public:
    OXREPORTBENCHMARKDIALOG(QWidget* owner, bool calledByCad, const data::OXREPORT& report);

    // File selection into the edit field; TRUE when a file was chosen.
    bool PBBROWSE(const std::string& edit);
    void PBBROWSE1() { (void)PBBROWSE("SLEFILE1"); }
    void PBBROWSE2() { (void)PBBROWSE("SLEFILE2"); }
    // Ends with 0 when both files exist and are compatible; else the error
    // line names the fault and the dialog stays open.
    void PBOK();

    std::string _XCFILE1, _XCFILE2;

private:
    const data::OXREPORT& report_;
};

}  // namespace tamo::results
