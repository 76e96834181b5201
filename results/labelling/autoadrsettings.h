#pragma once
// The labelling settings of the CAD side: the rules of each cabling system
// in their numbering order, created and changed in the rule editor, and the
// library symbols each rule covers.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "results/labelling/autoadrrule.h"

namespace tamo::classification {
class OYOSYSTEM;
class OYOSYSTEMS;
}  // namespace tamo::classification

namespace tamo::results {

class AUTOADRSETTINGSWIN : public app::_OXBASEDIALOG {
public:
    AUTOADRSETTINGSWIN(QWidget* owner, bool calledByCad);
};

class AUTOADRSETTINGSDIALOG : public AUTOADRSETTINGSWIN {
public:
    AUTOADRSETTINGSDIALOG(QWidget* owner, bool calledByCad, bool plantAndLocation = false);
    AUTOADRSETTINGSDIALOG(QWidget* owner, bool calledByCad, bool plantAndLocation, AUTOADRCONF::Library library);
    ~AUTOADRSETTINGSDIALOG() override;

    AUTOADRCONF& OCONF() { return *conf_; }
    const std::string& COSYSTEMKEY() const { return systemKey_; }

    void DISPLAYOSYSTEM();
    void DISPLAYSYMS(const std::string& selectOz = {});
    void SETSELECTED();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listViewName) override;
    void LISTBOXSELECT(const std::string& listName);

    void PBNEWRULE();
    void PBEDITRULE();
    void PBDELETERULE();
    void PBADD();
    void PBDEL();
    void PBOK();

    // The rule chosen in the rule list, nullptr when none is.
    AUTOADRRULEPTR chosenRule();
    int rememberedRulePosition() const { return rulePosition_; }
    const std::string& lastAddedSymbol() const { return lastAdded_; }
    // The OZs of the selected symbols, in list order.
    std::vector<std::string> selectedSymbols() const;

private:
    void init(bool plantAndLocation);
    std::shared_ptr<classification::OYOSYSTEM> chosenSystem() const;
    std::string symbolOzOf(int item) const;

    std::unique_ptr<AUTOADRCONF> conf_;
    std::unique_ptr<classification::OYOSYSTEMS> systems_;
    std::string systemKey_;
    std::vector<int> selected_;
    std::string lastAdded_;
    int rulePosition_ = 1;
};

class AUTOADREDITRULEWIN : public app::_OXBASEDIALOG {
public:
    AUTOADREDITRULEWIN(QWidget* owner, bool calledByCad);
    virtual bool CHECKINPUT() = 0;
};

class AUTOADREDITRULEDIALOG : public AUTOADREDITRULEWIN {
public:
    AUTOADREDITRULEDIALOG(AUTOADRSETTINGSDIALOG& owner, bool calledByCad, AUTOADRRULEPTR rule, AUTOADRCONF& conf,
                          int position, bool isNew = false);

    void DISPLAYDATA();
    bool CHECKINPUT() override;
    bool PBOK();

    bool _XLNEW = false;

private:
    std::string systemKey_;
    AUTOADRRULEPTR rule_;
    AUTOADRCONF& conf_;
    int position_ = 1;
};

// Registers the settings dialog for the CAD side.
void installLabellingSettings();

}  // namespace tamo::results
