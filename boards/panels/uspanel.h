#pragma once
// The schedule of one distribution panel: its slots (breaker positions) laid
// out the US or the UK way, their breakers, circuits and loads, read from and
// written to the panel item of a cabling system's item tree (attributes in
// its data memo, circuit items one level below it), the load calculation
// with its sums per phase and load type, and the panel interchange file for
// the power-analysis program.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boards/panels/panellinks.h"
#include "cables/cmdialoglinks.h"
#include "classification/oyob.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"

namespace tamo::app {
class OYINIFILE;
}
namespace tamo::classification {
class OYOBS;
}
namespace tamo::gui {
class Control;
class ListView;
}  // namespace tamo::gui

namespace tamo::boards {

class USPANEL;

// Breaker types of a slot.
constexpr int KBREAKERNONE = 0;
constexpr int KBREAKER1POLE = 1;
constexpr int KBREAKER2POLE1CIRC = 2;
constexpr int KBREAKER3POLE1CIRC = 3;
constexpr int KBREAKER2POLE2CIRC = -2;
constexpr int KBREAKER3POLE3CIRC = -3;

// The breaker-type list: value and text, in list order.
struct BREAKERTYPEENTRY {
    int value;
    const char* text;
};
const std::vector<BREAKERTYPEENTRY>& breakerTypes();

// Position codes of a slot within its breaker: whether it carries a circuit,
// the poles of that circuit, the list image and state image.
bool positionCarriesCircuit(int code);
int positionPoles(int code);
int positionImage(int code);
int positionStateImage(int code);

class USPANELSLOT {
public:
    int _XISLOT = 0;
    std::string _XCBREAKER;
    int _XIBREAKERPOLES = 0;
    int _XIPHASE = 1;
    double _XFA = 0.0, _XFB = 0.0, _XFC = 0.0;
    int _XICIRCUIT = 0;
    int _XIBREAKERTYPE = 0;
    std::string _XCCIRCNAME;
    std::string _XCCIRCLOAD;
    std::string _XCCIRCMACRO;
    // Only on a template slot: which parts of it to apply.
    bool _XLBREAKERTYPE = false, _XLCIRCUITNAME = false, _XLCIRCUITLOAD = false, _XLCOMMENT = false, _XLTYPE = false;
    PXICIRCUITPTR _XOCIRC;
    int _XIWAY = 0;
    std::string _XCCOMMENT;
    std::string _XCCIRCUITTYPE;

    USPANELSLOT() = default;
    USPANELSLOT(int slot, int phase, int way = 0) : _XISLOT(slot), _XIPHASE(phase), _XIWAY(way) {}

    void READFROMUDAS(const objects::UDAS& list);
    bool READFROMOB(USPANEL& panel);
    std::vector<objects::UDAPTR> BUILDUDAS() const;

    // The load calculation of the slot.
    bool SETLOAD(const PXICIRCUITPTR& circuit, USPANEL& panel, bool recursion, std::vector<std::string>& visited,
                 bool withAdditional = true);
    bool SETLOADNEW(const PXICIRCUITPTR& circuit, USPANEL& panel, bool recursion, std::vector<std::string>& visited,
                    bool withAdditional = true);
    double FLOAD() const;
    std::string CLOADTYPE() const;

    // The texts of one row of a slot list, by column name.
    std::map<std::string, std::string> lvTexts(bool us) const;

private:
    bool setLoad(const PXICIRCUITPTR& circuit, USPANEL& panel, bool recursion, std::vector<std::string>& visited,
                 bool withAdditional, bool thresholdAware);
    double& phaseLoad(int phase);
};
using USPANELSLOTPTR = std::shared_ptr<USPANELSLOT>;

// One circuit prepared for the panel interchange file.
class USPANELCALCSLOT {
public:
    int _XISLOT = 0;
    std::string _XCCIRCID;
    std::string _XCCIRCNAME;
    std::string _XCCIRCLOAD;
    double _XFLOAD = 0.0;
    int _XIPOLES = 0;
    std::string _XCBREAKER;
    double _XFLENGTH = 0.0;
    std::string _XCCABLENAME, _XCCABLETYPE, _XCCABLEDIM;
    int _XICABLEPARALLEL = 0;
};

// The load format: rounded to a whole number, no blanks.
std::string USPANELFORMATLOAD(double load);
// A stored number: the decimals in a field of ten characters, trimmed; a
// value too wide for the field keeps all its digits.
std::string panelNumberText(double value, int decimals);

// The sums of one load type (id 0: "Other") on phases A, B and C.
struct PANELLOADSUM {
    int id = 0;
    double a = 0.0, b = 0.0, c = 0.0;
};

class USPANEL : public cables::PanelSchedule {
public:
    // INIT: keeps the engine (may be empty) and reads "UDAPANEL.INI".
    explicit USPANEL(std::shared_ptr<cables::OXCM> engine);
    ~USPANEL() override;

    std::vector<USPANELSLOTPTR> _XASLOTS;
    int _XISLOTCOUNT = 0;
    int _XIPHASES = 0;
    std::unique_ptr<app::OYINIFILE> _XOPANELINI;
    std::string _XCPANELUDASET;
    std::string _XCUDACIRCUITS;
    std::string _XCUDADEMANDFACTOR;
    std::string _XCUDADEMANDFACTORTHRESHOLD;
    std::string _XCUDADEMANDFACTOR2;
    std::string _XCUDAADDITIONALLOAD;
    std::string _XCUDAPANELDESCR;
    std::string _XCUDAPANELSHORTCUT;
    std::string _XCUDAVOLTAGECALC;
    std::string _XCUDAPHASES;
    bool _XLONLINECALC = false;
    classification::OYOBPTR _XOPANELOB;
    classification::OYOBS* _XOPANELOBS = nullptr;
    objects::UDASPTR _XOPANELUDAS;
    objects::OXIOBJECT _XODATAOBJECT;
    std::vector<classification::OYOBPTR> _XACIRCUITOBS;
    std::shared_ptr<cables::OXCM> _XOCMENGINE;
    PXICIRCUITSPTR _XOPXICIRCUITS;
    std::vector<std::string> _XALOADTYPES;
    double _XFDEMANDFACTOR = 1.0;
    double _XFDEMANDFACTOR2 = 1.0;
    double _XFDEMANDFACTORTHRESHOLD = 0.0;
    double _XFADDITIONALLOAD = 0.0;
    objects::OXIOBJECTPTR _XOOBJECT;
    // Why the last SAVE2OB or PXIOUT failed.
    std::string _XCERRMSG;

    // Reading and laying out.
    bool READFROMOB(const classification::OYOB& board, classification::OYOBS& tree) override;
    bool READFROMOB(const classification::OYOBPTR& board, classification::OYOBS& tree);
    bool SETUPPANEL(bool read = false) override;
    void SETUPPANELUS(bool read = false);
    void SETUPPANELUK(bool read = false);

    int ISLOTS() const { return static_cast<int>(_XASLOTS.size()); }
    USPANELSLOTPTR GETSLOTBYINDEX(int slot) const;
    bool ISCIRCUIT(int slot) const;
    static int GETPOLES(const USPANELSLOT& slot);
    int GETOZFROMSLOTNO(int slot) const;
    static int GETOZFROMSLOTNOUS(int slot);
    static int GETOZFROMSLOTNOUK(int slot);
    std::string GETOZSTRINGFROMSLOTNO(int slot) const;
    int GETSLOTNOFROMOB(const classification::OYOB& item) const;
    classification::OYOBPTR GETCIRCUITBYSLOT(const USPANELSLOT& slot, bool create = false, bool fresh = false) const;
    void EVALUATEMACRO(classification::OYOB& item);
    void UPDATESLOTS(const std::vector<int>& slots, const USPANELSLOT& templ);
    // FALSE, with the reason in _XCERRMSG, when the panel cannot be stored;
    // nothing is changed then.
    [[nodiscard]] bool SAVE2OB();
    void STOREPANELID(classification::OYOB& item, objects::UDAS& list, bool toItem = false) const;
    objects::UDASPTR OUDAS() const { return _XOPANELUDAS; }
    // The most slots whose circuit items map back one to one with the
    // mask of the tree (at most 100).
    int maxSlots() const;

    // Lists.
    void SETUPLV(gui::ListView& list) const;
    void SLOTS2LVS(gui::ListView& first, gui::ListView& second) const;
    void BREAKERPOLES2LB(gui::Control& box) const;
    void BREAKERS2LB(const std::string& kind, gui::Control& box) const;
    void CIRCUITTYPES2LB(gui::Control& box) const;
    static void BUILDLVITEM(const USPANELSLOT& slot, gui::ListView& list, bool us);

    // The load calculation.
    bool CALC(bool recursion) override { return CALC(recursion, true); }
    bool CALC(bool recursion, bool withAdditional);
    void SUM(bool withAdditional = true);
    double CALCDEMAND(double load) const;
    double FA() const { return fa_; }
    double FB() const { return fb_; }
    double FC() const { return fc_; }
    // The sums per load type, one row per [Load_Types] entry and "Other" last.
    std::vector<PANELLOADSUM> loadSums() const;
    // The rows of the sum list (three phase rows, an empty row, the total
    // row) as texts by column name; sets FA, FB and FC.
    std::vector<std::map<std::string, std::string>> sumRows(bool thresholdAware = false);
    void SETUPSUMLV(gui::ListView& list) const;
    void SUMS2LV(gui::ListView& list);
    void SUMS2LVNEW(gui::ListView& list);

    // The interchange file.
    bool PXIOUT() override;
    std::vector<USPANELCALCSLOT> GETCALCSLOTS() const;
    std::string GETBREAKER(const USPANELSLOT& slot) const;

    // The panels under calculation above this one (item OZs), handed down
    // so that a feed back to one of them takes its stored loads.
    std::vector<std::string> _XACALCCHAIN;

    // A board of a cabling system without panel data, never laid out as a
    // panel: its lines are its circuits, one single-pole slot each in line
    // order. Such a layout is the board's own cabling, not stored.
    bool laidOutFromLines() const { return !slotLines_.empty(); }

private:
    std::string panelOz() const;
    std::string systemOz() const;
    std::string attributeValue(const std::string& name) const;
    void fillSumList(gui::ListView& list, bool thresholdAware);
    void layOutFromLines();

    // The line OZ of each slot of a board laid out from its lines.
    std::vector<std::string> slotLines_;

    double fa_ = 0.0, fb_ = 0.0, fc_ = 0.0;
};
using USPANELPTR = std::shared_ptr<USPANEL>;

// Whether the UK slot layout applies in this edition (a US licence has the
// US layout, app::isUsEdition).
bool panelLayoutUk();

// Makes the cable manager's panel exports build this model.
void installPanelSchedules();

}  // namespace tamo::boards
