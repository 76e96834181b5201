#pragma once
// The macro assistant "Makro-Assistent": picks a numbering expression from
// the catalogue, takes its parameters within their limits, tries it on the
// item being edited and hands back the item's macro with the expression
// inserted before the given position. It changes nothing itself.
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "classification/config/oymacro.h"

namespace tamo::app {
class OXLV;
}

namespace tamo::classification {

class OYOB;
class OYOBS;

class OYMACROWIN : public app::_OXBASEDIALOG {
public:
    OYMACROWIN(QWidget* owner, bool calledByCad);
};

class OYMACRODIALOG : public OYMACROWIN {
public:
    // The item tree may be null: current-level limits are then 0 and the
    // test shows the item's description unchanged.
    OYMACRODIALOG(QWidget* owner, bool calledByCad, OYOBS* tree, OYOB& item, int position);
    ~OYMACRODIALOG() override;

    void SETCURRENT();
    void MODECONTROLS();
    bool CHECKINPUT();
    std::string BUILDMACRO() const;
    void PBTEST();
    void PBOK();
    void DISPATCHLVS(const std::string& listViewName) override;
    void controlEvent(gui::Control& c, gui::Event ev) override;

    const OYMACRO* current() const { return current_; }
    app::OXLV& list() const;

    std::string _XCMACRO;

private:
    int limit(int type, int fixed) const;
    bool checkParameter(const std::string& field, int minType, int min, int maxType, int max);
    std::string inserted(const std::string& macro, const std::string& expression) const;

    OYOBS* tree_;
    OYOB& item_;
    int position_;
    std::unique_ptr<OYMACROS> macros_;
    const OYMACRO* current_ = nullptr;
};

// Registers the assistant as the later dialog "OYMACRODIALOG": arguments
// {FALSE, macro text, 1-based insert position, OYMACROITEM}; "_XCMACRO" on 0.
void installMacroAssistant();

}  // namespace tamo::classification
