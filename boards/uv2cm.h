#pragma once
// The transfer of a board's circuits back into the cable manager: each
// circuit is compared with the lines below a chosen item of the cabling-system
// structure, missing lines are added, renumbered lines get their new OZ, the
// cables follow, and the circuits keep the link to their line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classification/oyobs.h"

namespace tamo::gui {
class ListBox;
class ListView;
struct ListViewItem;
class ImageList;
}  // namespace tamo::gui
namespace tamo::app {
class _OXBASEDIALOG;
}
namespace tamo::cables {
class OXCM;
}
namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::boards {

class UVDATA;
class OXVDATA;
class OXVSETTINGS;
class OXATTDEFS;
class OXATTRIBS;

class UV2CMREC {
public:
    static constexpr std::int16_t KACTIONNONE = 0, KACTIONADD = 1, KACTIONRENAME = 2, KACTIONBADVAL = 3,
                                  KACTIONNOTUNIQUE = 4, KACTIONERROR = 5, KACTIONBADLINK = 6;

    UV2CMREC(std::string lineOz, int lineNo, int number, std::uint32_t recno);
    gui::ListViewItem BUILDLVITEM() const;
    // Row image of the action: 1 none, 2 error, 3 automatic; 0 outside the codes.
    int image() const;

    std::int16_t _XSIRC = 0;
    std::string _XCOZI;
    int _XISTRKRNRI = 0;
    int _XISTRKRNR = 0;
    std::string _XCOZ;
    std::string _XCTARGETOZ;
    std::string _XCTARGETOZI;
    std::uint32_t _XIRECNO = 0;
    std::int16_t _XSIACTION = KACTIONNONE;
    bool _XLOLDEXIST = false;
    bool _XLNEWEXIST = false;
    std::string _XCSTRKRDESCR;
};
using UV2CMRECPTR = std::shared_ptr<UV2CMREC>;

// The owner of the reconciliation list, told while the rows are written.
class UV2CMOWNER {
public:
    virtual ~UV2CMOWNER() = default;
    virtual void ENABLEPROCESS() = 0;
    virtual void DISABLEPROCESS() = 0;
};

class UV2CM {
public:
    explicit UV2CM(UVDATA& circuits);
    ~UV2CM();

    bool GETRECS(app::_OXBASEDIALOG* owner, const std::string& boardOz);
    bool UVS2LB(gui::ListBox& lb);
    UV2CM& SETUPLV(gui::ListView& lv);
    bool MERGE();
    bool DATA2LV(gui::ListView& lv, UV2CMOWNER* owner);
    bool PROCESS();
    bool STRKRNREXISTS(const std::string& oz) const;
    static int GETSTRKRLEVEL() { return 2; }
    std::string GETSTRKRMACRO(const std::string& oz) const;
    void DESTROY();

    const classification::OYOSYSTEMPTR& cablingSystem() const { return system_; }
    const std::shared_ptr<classification::OYOBS>& cablingStructure() const { return obs_; }
    const classification::OZMASKE* cablingMask() const;

    std::int16_t _XSIRC = 0;
    std::vector<UV2CMRECPTR> _XARECS;
    std::string _XCUVTARGET;
    std::string _XCERRMSG;

private:
    void BUILDTARGETOZS();
    std::string detailPrefix() const;
    // Target, "." and the dotted OZ of a board-structure item below the board.
    std::string groupBase(const std::string& structOz) const;

    UVDATA& uvdata_;
    std::string boardOz_;
    std::unique_ptr<OXVSETTINGS> settings_;
    std::shared_ptr<OXVDATA> symbols_;
    std::shared_ptr<cables::OXCM> cm_;
    std::shared_ptr<OXATTDEFS> attdefs_;
    std::unique_ptr<OXATTRIBS> attribs_;
    classification::OYOSYSTEMPTR boardSystem_;
    std::unique_ptr<classification::OYOBS> boards_;
    classification::OYOSYSTEMPTR system_;
    std::shared_ptr<classification::OYOBS> obs_;
    std::unique_ptr<gui::ImageList> images_;
};

}  // namespace tamo::boards
