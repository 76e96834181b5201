#pragma once
// The raceway router: lays a raceway part after part. Every placement is a
// CAD job; the CAD side draws, answers through its call-back and the router
// moves its current point on. While it is open the CAD side may also have it
// generate fittings (793) or insert the current part at a point (796).
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "cadlink/cadservices.h"
#include "common/geometry.h"
#include "raceways/rwselection.h"

namespace tamo::gui {
class Button;
class RadioGroup;
}  // namespace tamo::gui

namespace tamo::raceways {

// The side buttons of a fitting (left, right, both) read "up/down" for a vertical one.
void captionFittingSides(bool vertical, gui::Button& left, gui::Button& right, gui::Button& both);
// The sides the definition allows are enabled and one of them is pressed: a pressed side that is not
// allowed hands on in its own order. Without a definition or an allowed side none is pressed and all
// are disabled.
void setFittingSides(const RWFITTINGDEF* def, gui::Button& left, gui::Button& right, gui::Button& both,
                     gui::RadioGroup* group);

// The record from which the CAD side draws one built part: 41 fields and
// seven per info line. The insertion dialogs hand the same record.
std::vector<std::string> racewayPartRecord(const RWFITTING& fitting, const RWPRODUCTVARIANT& variant);

// A number as the CAD side reads it: the shortest text that reads back to
// the same value, no blanks ("90", "0.125", "-45").
std::string racewayDecimalText(double value);
// A number with a fixed count of decimals, rounded half away from zero.
std::string racewayFixedText(double value, int decimals);

class RWWIN : public app::_OXBASEDIALOG {
public:
    RWWIN(QWidget* owner, bool calledByCad);
};

class RWDIALOG : public RWWIN, public RWSELECTION, public cadlink::CadDialogServices {
public:
    static constexpr int KMODEINSERT = 1;
    static constexpr int KMODECONTINUEHOR = 2;
    static constexpr int KMODECONTINUEVER = 3;
    static constexpr int KMODEINSERTMULTIPLE = 4;
    static constexpr int KINSERTFAULT = -1;
    static constexpr int KINSERTVARIABLE = 1;
    static constexpr int KINSERTFITTING = 2;

    // One state of the run, stacked after each step.
    struct UndoEntry {
        bool erase = true;
        double hAngle = 0.0;
        double vAngle = 0.0;
        double lastSlope = 0.0;
        common::OXGPOINT3D point;
        int mode = KMODEINSERT;
    };

    // The program's catalogue unless another is given.
    RWDIALOG(QWidget* owner, bool calledByCad);
    RWDIALOG(QWidget* owner, bool calledByCad, RWDATA& catalogue);
    ~RWDIALOG() override;

    // ---- lists
    void DISPLAYDETAILS(int variantPosition = 1, int fittingPosition = 1) override;
    void SETFITTING();
    void LISTBOXSELECT(const std::string& control) override;
    const RWFITTINGPTR& currentFitting() const { return fitting_; }

    // ---- modes and enabling
    void SETMODE();
    void MODEMODE();
    bool MODECONTROLS() override;
    bool ISCURRENTFITTINGVARIABLE();
    void DISPLAYSTATUS();
    bool CHECKINPUT();
    void SAVESETTINGS();
    void CLEANUP() override;

    // ---- buttons and jobs
    void PBINSERT();
    void PBSTART();
    void PBCONTINUE();
    void PBSLOPE();
    void PBCAD();
    void PBPREF();
    void PBUNDO();
    int INSERT(bool applyVertical = false);
    int INSERTWRITECADDATA();
    void ADDINFOLINEDATA2RESULTS();
    common::OXGPOINT3D GETCROSSINGPOINT() const;
    void PUSHCURRENTPOINT();
    void POPCURRENTPOINT();

    // ---- call-backs
    void PBINSERTCALLBACK();
    void PBINSERTVARIABLECALLBACK();
    void PBSLOPECALLBACK();
    void PBCONTINUECALLBACK();
    void PBCADCALLBACK();
    void PBUNDOCALLBACK();

    // ---- undo
    void PUSHUNDO(bool erase, bool replacing = false);
    void POPUNDO();
    void MODEUNDO(bool enable);

    // ---- services 793 and 796
    bool CSSGEN() override;
    bool CSSINSERTPART() override;

    // ---- state
    common::OXGPOINT3D _XOCURRENTPOINT;
    common::OXGPOINT3D _XOSAVEDPOINT;
    double _XFHANGLE = 0.0;
    double _XFSAVEDANGLE = 0.0;
    double _XFVANGLE = 0.0;
    double _XFLASTSLOPEANGLE = 0.0;
    bool _XLCHECKHINGES = false;
    bool _XLVERTICALFITTING = false;
    bool _XLCONTINUE = false;
    bool _XLVERTICALPICK = false;
    int _XIMODE = KMODEINSERT;
    std::vector<std::string> _XARESULTS;
    std::vector<UndoEntry> _XAUNDO;
    int _XIUNDOCOUNT = 0;

private:
    void init();
    std::string startHeightMetres();
    std::string endHeightMetres();
    void showHeights(double z);
    void answerCancel();
    RWFITTINGDEFPTR currentDefinition() const;

    RWDATA& data_;
    std::unique_ptr<RacewayList> fittings_, reducers_;
    RWFITTINGPTR fitting_;
};

// Registers the router for the CAD side's service 792.
void installRacewayRouter();

}  // namespace tamo::raceways
