#pragma once
// The positioning toolbox the CAD side opens while one symbol is placed
// (service 757): turn it, change its insertion point, align it to a symbol,
// a line, two points or a door, or go back; every action ends the toolbox
// with seven values. In details mode the symbol's type is chosen from the
// types its group offers, and the group's types can be defined and chosen.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::classification {
class OYOB;
}

namespace tamo::symbols {

class OXSL;
class OXSLSYMGROUP;

class OXSYMPOSDIALOG : public app::_OXBASEDIALOG {
public:
    static constexpr int KWIDTHCOLLAPSED = 283;
    static constexpr int KWIDTHDETAILS = 574;
    static constexpr int KBUTTONSHIFT = 296;

    OXSYMPOSDIALOG(QWidget* owner, bool calledByCad);
    ~OXSYMPOSDIALOG() override;

    // One action: the code and the angle it sends.
    struct Action {
        const char* button;
        const char* code;
        const char* angle;
    };
    static const std::vector<Action>& actions();
    void ACTION(const Action& action);
    void PBBACK();

    bool CHECKINPUT();
    void PBLEVEL();
    void PBDETAILS();
    void MODEDETAILS(bool init = false);
    void MOVECONTROL(gui::Control& control, int dx, int dy);
    bool INITTYPES();
    void DISPLAYTYPES(const std::string& typeOz = {});
    std::string CTYPEOZ() const;
    bool ADDTYPEATTS2RESULT(std::vector<std::string>& list);
    void PBSTRUCT();
    void PBADD();
    void CLEANUP() override;
    void controlEvent(gui::Control& c, gui::Event ev) override;

    bool details() const { return details_; }
    bool typesChanged() const { return typesChanged_; }
    const std::string& symbolOz() const { return symbolOz_; }

private:
    // The type item of the one selected row; none for the none row or no
    // single selection.
    std::shared_ptr<classification::OYOB> selectedType(bool& single) const;

    bool details_ = false;
    bool typesChanged_ = false;
    std::string symbolOz_;
    OXSL* library_ = nullptr;
    std::shared_ptr<OXSLSYMGROUP> group_;
};

}  // namespace tamo::symbols
