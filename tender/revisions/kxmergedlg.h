#pragma once
// The merge dialog of the revision manager ("Verknüpfungs-Manager"): the
// revisions to add and to subtract, picked in the revision chooser from any
// project of the same OZ mask, the new revision's description, take-off
// number and index, and what to take of the quantities.
#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "common/value.h"
#include "platform/gui/controls.h"
#include "tender/revisions/kxrevs.h"

namespace tamo::tender::revisions {

// What the merge dialog asks of the revision manager that opens it: its
// window, revisions, the groups its current page may take from and the OZ
// mask the chosen revisions must have (empty: any; the chooser sets it).
class KXMANMERGEOWNER {
public:
    virtual QWidget* mergeOwnerWindow() const = 0;
    virtual KXREVS& OREVS() = 0;
    virtual void GETCOPYGROUPS() = 0;
    virtual const std::vector<std::vector<Value>>& ACOPYGROUPS() const = 0;
    virtual std::string& mergeOzMask() = 0;

protected:
    ~KXMANMERGEOWNER() = default;
};

class KXMANMERGEWIN : public app::_OXBASEDIALOG {
public:
    explicit KXMANMERGEWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXManMergeWIN", false) {}
};

class KXMANMERGEDIALOG : public KXMANMERGEWIN {
public:
    // `groupType` is that of the manager's current page; 2 asks for a
    // take-off number.
    KXMANMERGEDIALOG(KXMANMERGEOWNER& owner, int groupType);

    void POSTINIT();
    void MODEPLUSMINUS(bool plus);
    void MODECONTROLS();
    bool CHECKINPUT();
    void PBADDADD();
    void PBSUBADD();
    void PBADDDEL();
    void PBSUBDEL();
    void PBPLUSMINUS();
    void PBOK();
    void PBCANCEL();

    // What the chooser reads of its opener.
    bool LCOPYSINGLESELECTION() const { return singleSelection_; }
    KXMANMERGEOWNER& manager() const { return owner_; }

    std::int16_t SIGROUPTYPE = 0;
    bool _XLPLUSMINUS = true;
    std::string _XCDESCR;
    std::int32_t _XIAUFMNR = 0;
    std::string _XCINDEX;
    std::vector<MergeSource> _XAADD;
    std::vector<MergeSource> _XASUB;
    std::int16_t _XSICOPYWHAT = 1;
    bool _XLMERGEMASSEN = false;
    bool _XLAFMREFONLY = false;

private:
    // Opens the chooser and appends what it returns to `list`.
    void pickInto(gui::ListView& list);
    void removeSelected(gui::ListView& list);
    static std::vector<MergeSource> sourcesOf(const gui::ListView& list);

    KXMANMERGEOWNER& owner_;
    bool singleSelection_ = false;
};

}  // namespace tamo::tender::revisions
