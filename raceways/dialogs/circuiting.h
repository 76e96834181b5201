#pragma once
// Circuit lines ("Stromkreise", service 811): how the CAD side draws the
// lines between the symbols of a circuit: the line kind, the line style of
// "CIRCUITING.INI", the arcs, the arrow heads and the connection points.
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::raceways {

// One line kind of the first list.
struct CircuitLineKind {
    const char* text;
    int form;        // line form code
    int connection;  // connection code
};
const std::vector<CircuitLineKind>& circuitLineKinds();

// One style of [Styles] in "CIRCUITING.INI"; missing keys read "?" (name)
// and "ByLevel" (the attributes).
struct CircuitStyle {
    std::string name, colour, weight, lineStyle;
};
std::vector<CircuitStyle> readCircuitStyles(const std::string& iniFile);

// The arc angle the CAD side gets: diagonal lines 45/-45, the others 90/270.
std::string circuitArcAngle(int lineForm, bool left);

class CIRCUITINGWIN : public app::_OXBASEDIALOG {
public:
    CIRCUITINGWIN(QWidget* owner, bool calledByCad);
};

class CIRCUITINGDIALOG : public CIRCUITINGWIN {
public:
    CIRCUITINGDIALOG(QWidget* owner, bool calledByCad);

    bool CHECKINPUT();
    void PBOK();

    const std::vector<CircuitStyle>& styles() const { return styles_; }

private:
    void updateOk();

    std::vector<CircuitStyle> styles_;
};

// Registers the dialog for the CAD side's service 811.
void installCircuitingDialog();

}  // namespace tamo::raceways
