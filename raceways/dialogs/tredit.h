#pragma once
// Editing one drawn route section for the CAD side (service 513): the parts
// of the section in a list, inserting, deleting and changing parts, the two
// installation methods, a preview in the drawing and the new points as the
// answer. With it the small part dialogs and the parameter picture.
#include <memory>
#include <optional>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "platform/gui/controls.h"
#include "raceways/trgparts.h"

namespace tamo::objects {
class OXIDATAIPC;
}

namespace tamo::raceways {

class VAS;

// ---- edit route section

class TREDITWIN : public app::_OXBASEDIALOG {
public:
    TREDITWIN(QWidget* owner, bool calledByCad);
};

class TREDITDIALOG : public TREDITWIN {
public:
    // Not shown (result -1) when the project's installation methods cannot be read.
    TREDITDIALOG(QWidget* owner, bool calledByCad);
    ~TREDITDIALOG() override;

    void SETCURRENT();
    void MODECONTROLS();
    void DISPLAYDATA();
    void DISPATCHLVS(const std::string& listViewName) override;
    void PBNEW();
    void PBEDIT();
    void PBDETAILS();
    void PBDEL();
    void PBCAD();
    void VISCALLBACK() {}
    void PBINFO();
    void PBOK();
    void CLEANUP() override;

    // The current list row (its value under "TRG_P1" is the part), none without a selection.
    std::optional<gui::ListViewItem> OCURRENT() const;
    TRGPARTS& OTRPARTS() { return *parts_; }
    const TRGPARTPTR& currentPart() const { return part_; }
    const std::string& lastParameter() const { return lastPar_; }
    // The method codes as they go to the route objects.
    std::string methodCode(int which) const;
    const objects::OXIDATAIPC& routes() const { return *routes_; }

private:
    void setMethodsOnRoutes();
    void refill(int place);
    void showGeometryFault();

    std::unique_ptr<VAS> vas_;
    std::unique_ptr<objects::OXIDATAIPC> routes_;
    std::unique_ptr<TRGPARTS> parts_;
    int current_ = 0;
    TRGPARTPTR part_;
    std::string lastPar_;
    // The codes received: one the project does not hold stays the combo
    // box's value until the user chooses a method.
    std::string vaCode_[2];
};

// ---- parameter picture

class TREDITINFOWIN : public gui::Dialog {
public:
    explicit TREDITINFOWIN(QWidget* owner);
};

class TREDITINFODIALOG : public TREDITINFOWIN {
public:
    explicit TREDITINFODIALOG(QWidget* owner);
    // The slide shown: "TRINFO.SLD" of the slide folder.
    const std::string& slide() const { return slide_; }

private:
    std::string slide_;
};

// ---- horizontal length and end height of one part

class TRPARTPROPWIN : public app::_OXBASEDIALOG {
public:
    TRPARTPROPWIN(QWidget* owner, bool calledByCad);
};

class TRPARTPROPDIALOG : public TRPARTPROPWIN {
public:
    TRPARTPROPDIALOG(QWidget* owner, bool calledByCad, TRGPARTPTR part);
    void PBOK();

    double _XFD1 = 0.0;
    double _XFH2 = 0.0;

private:
    TRGPARTPTR part_;
};

// ---- one parameter of one part

class TRPARTEDITWIN : public app::_OXBASEDIALOG {
public:
    TRPARTEDITWIN(QWidget* owner, bool calledByCad);
};

class TRPARTEDITDIALOG : public TRPARTEDITWIN {
public:
    // The part is the owner's current row; parameterName preselects ("" = "H1").
    TRPARTEDITDIALOG(TREDITDIALOG& owner, const std::string& parameterName);
    void DISPLAYPAR();
    void LISTBOXSELECT();
    void PBOK();
    void PBINFO();

    std::string _XCPAR;
    double _XFVAL = 0.0;

private:
    TRGPARTPTR part_;
};

// The value of a parameter of the part by name ("H1", "H2", "W1", "D2", "D1").
double routePartValue(const TRGPART& part, const std::string& name);

// Registers the edit and create route section dialogs for the CAD side's
// services 513 and 514.
void installRouteSectionDialogs();

}  // namespace tamo::raceways
