#pragma once
// The labelling run of the CAD side: the user picks a cabling system, OK
// brings its cable run list up to date (unless the system labels from the
// drawing's objects alone), runs the labelling engine on the current drawing
// and hands the relabelled objects back to the CAD side.
#include <functional>
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::classification {
class OYOBS;
class OYOSYSTEM;
class OYOSYSTEMS;
}  // namespace tamo::classification

namespace tamo::results {

class AUTOADRWIN : public app::_OXBASEDIALOG {
public:
    AUTOADRWIN(QWidget* owner, bool calledByCad);
};

class AUTOADRDIALOG : public AUTOADRWIN {
public:
    AUTOADRDIALOG(QWidget* owner, bool calledByCad, bool plantAndLocation = false);
    ~AUTOADRDIALOG() override;

    void SETUPOSYSTEM();
    bool GETEDBMODE() const;
    void MODECONTROLS();
    void LISTBOXSELECT(const std::string& listName);
    void PBOK();

    std::shared_ptr<classification::OYOSYSTEM> chosenSystem() const;
    const std::shared_ptr<classification::OYOBS>& structureTree() const { return tree_; }
    const std::string& drawingFile() const { return drawingFile_; }

    // Rebuilds the project's cable run list "OXKL.DBF" for the system of the
    // structure tree over the project's "IN" drawings. Replaceable for tests.
    using CableRunListStep = std::function<bool(QWidget* owner, std::shared_ptr<classification::OYOBS> structure)>;
    static void setCableRunListStep(CableRunListStep step);

private:
    bool plantAndLocation_ = false;
    std::string drawingFile_;
    std::unique_ptr<classification::OYOSYSTEMS> systems_;
    std::shared_ptr<classification::OYOBS> tree_;
};

// Registers the run dialog and the batch run for the CAD side.
void installLabellingRun();

}  // namespace tamo::results
