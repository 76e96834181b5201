#pragma once
// Two placement dialogs whose answers are their closing results: copies of
// one symbol along a path the CAD side follows (service 823), and one symbol
// aligned between two points, plainly or at a door (service 795).
#include <string>
#include <vector>

#include "symbols/placedialog.h"

namespace tamo::symbols {

// "Symbole aufteilen / Pfad": base point, angle, height, the distances from
// the path's ends, the spacing and two options for the CAD side.
class OXSYMPATHDIALOG : public OXPLACEDIALOG {
public:
    OXSYMPATHDIALOG(QWidget* owner, bool calledByCad);

    bool CHECKINPUT() override;
    void SAVESETTINGS(bool results = false, bool preview = false) override;
    std::vector<std::string> CADVALUES() override;
    // Stores the inputs and asks the CAD side for a point to take the height from.
    void PBHEIGHT() override;

    // 1 to 9 for the base points, -1 for the cell's insertion point.
    int GETSYMMODE() const;
    static const std::vector<std::string>& baseButtons();
};

// "Symbol ausrichten": angle, distances and flip in the plane, height and a
// distance in space. Parameter 1 not 0 selects the door mode, parameter 2
// is then the door key the per-symbol values are kept under.
class SYMALIGN2POINTDIALOG : public OXPLACEDIALOG {
public:
    SYMALIGN2POINTDIALOG(QWidget* owner, bool calledByCad);

    // The frame's picture and description, then the values kept for the symbol.
    void DISPLAYSYM() override;
    // The list before the symbol's data; the status is left to the caller.
    std::vector<std::string> CADVALUES() override;
    void SAVESETTINGS(bool results = false, bool preview = false) override;
    void MODECONTROLS() override;
    void PBPREVIEW();
    void PBINSERT();
    void PBHEIGHT() override;
    void CLEANUP() override;

    bool doorMode() const { return door_; }
    const std::string& doorKey() const { return doorKey_; }
    // The prefix of the per-symbol keys.
    std::string prefix() const;
    // The angle sent with "Flip": the value plus 180, with at least one
    // decimal and as many as typed.
    static std::string flippedAngle(const std::string& angle);

private:
    // The hand-over; without a layer or insertion data "CANCEL" with an empty list.
    void answer(bool preview);

    bool door_ = false;
    std::string doorKey_;
};

// Registers the path, two-point and toolbox dialogs with the dispatch table.
void installSymbolPositionDialogs();

}  // namespace tamo::symbols
