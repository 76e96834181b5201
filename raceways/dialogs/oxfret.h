#pragma once
// Wall and slab openings ("Schlitze und Durchbrüche"): an opening of the
// dimensions X, Y and Z at a height, placed by the CAD side as a library
// symbol of the openings application with a dimension text built from a
// macro. Service 767 creates one, 768 edits the one selected in the drawing.
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::objects {
class OXIDATAIPC;
class OXIOBJECT;
class OXIOBJECTSETTINGS;
}  // namespace tamo::objects
namespace tamo::symbols {
class OXSL;
class OXSLSYM;
}  // namespace tamo::symbols

namespace tamo::raceways {

// The dimension text of a macro: the placeholders "($X0)" ... "($Z1)" replaced
// by the values with 3 (suffix 0), 2 or 1 decimals; the values are the
// leading numbers of the three texts.
std::string expandOpeningMacro(const std::string& macro, const std::string& x, const std::string& y,
                               const std::string& z);

class OXFRETWIN : public app::_OXBASEDIALOG {
public:
    OXFRETWIN(QWidget* owner, bool calledByCad);
};

class OXFRETDIALOG : public OXFRETWIN {
public:
    // createMode TRUE for service 767, FALSE for 768. Not shown (result -1)
    // on a short parameter list, when edit mode does not find exactly one
    // object, without a symbol library or without the drawing's settings.
    OXFRETDIALOG(QWidget* owner, bool calledByCad, bool createMode);
    ~OXFRETDIALOG() override;

    void DISPLAYSYM();
    void MODECONTROLS();
    bool CHECKINPUT();
    std::string EXPANDMACRO() const;
    // The body text of the opening: none.
    std::string BUILDVISSTRING() const { return {}; }
    bool GETLAYER();

    void PBOK();
    void PBSYM();
    void PBLEVEL();
    void PBTESTMACRO();

    bool createMode() const { return createMode_; }
    const std::shared_ptr<symbols::OXSLSYM>& symbol() const { return symbol_; }
    const std::string& insertionLayer() const { return insLayer_; }
    const std::string& insertionColour() const { return insColour_; }

private:
    std::string field(const char* name) const;
    // A length field's text as it is stored and handed over: as typed, in
    // the US edition decimal feet from the feet-inch text; empty stays empty.
    std::string length(const char* name) const;
    // A stored length as the dialog shows it: in the US edition feet-inch text.
    static std::string shown(const std::string& stored);
    // A length in drawing units as the dialog shows it: metres, 3 decimals.
    std::string metres(const std::string& drawingUnits) const;
    void storeDefaults();

    bool createMode_ = true;
    std::unique_ptr<objects::OXIDATAIPC> objects_;
    std::shared_ptr<objects::OXIOBJECT> object_;
    symbols::OXSL* library_ = nullptr;
    std::shared_ptr<objects::OXIOBJECTSETTINGS> settings_;
    std::shared_ptr<symbols::OXSLSYM> symbol_;
    std::string insLayer_, insColour_;
};

// Registers the dialog for the CAD side's services 767 and 768.
void installOpeningDialogs();

}  // namespace tamo::raceways
