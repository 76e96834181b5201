#pragma once
// Base and alternative position groups of one revision, kept in the position
// table's rows (ZZ holds the group name NNN.A, POSART1 "G" for a member of a
// base group and "A" for one of an alternative group). The set is read once,
// changed in memory by the group manager and written back on its OK; it
// talks to nobody, every question to the user is the manager's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tender/model/lv.h"

namespace tamo::app {
class OXDBSERVER;
class OYTREEVIEW;
class OXLV;
}  // namespace tamo::app
namespace tamo::gui {
class TreeView;
class ListView;
}  // namespace tamo::gui

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

// One position of a group.
class KXAVAGWPOS {
public:
    // From the table's current row.
    void READFROMDB(app::OXDBSERVER& db, const classification::OZMASKE& mask);
    // From a picked position record ({value, field name} pairs, "__RECNO" last).
    void READFROMCLIPBOARD(const POSRECORD& record, const classification::OZMASKE& mask);

    std::int32_t _XIREC = 0;
    std::string _XCPOS;
    double _XFMENGE = 0;
    double _XFEP = 0;
    double _XFGB = 0;
    std::string _XCTEXT;
    std::string _XCPOSART1;
    std::string _XCPOSART2;
    std::string _XCSORTKEY;
};

using KXAVAGWPOSPTR = std::shared_ptr<KXAVAGWPOS>;

// One group: "NNN.A", A "0" for the base group.
class KXAVAGWGROUP {
public:
    explicit KXAVAGWGROUP(std::string name);
    void REINIT();
    void ADDPOS(KXAVAGWPOSPTR pos);
    void SORTOZS();
    // 1-based; 0 when no entry holds the record.
    int SEEKPOS(std::int32_t record) const;
    bool DELETEPOS(std::int32_t record);

    std::vector<KXAVAGWPOSPTR> _XAOZS;
    std::string _XCGROUP;
    bool _XLGRUND = false;
    std::string _XCPARENT;
    std::string _XCZZ1;
    std::string _XCZZ2;
};

using KXAVAGWGROUPPTR = std::shared_ptr<KXAVAGWGROUP>;

class KXAVAGW {
public:
    explicit KXAVAGW(LV& lv);

    LV& OLV() const { return lv_; }
    const std::vector<KXAVAGWGROUPPTR>& groups() const { return groups_; }

    void READFROMDB();
    // FALSE when a row could not be written (the rows before it are written).
    [[nodiscard]] bool SAVE2LVDB();
    // 1-based; 0 when none.
    int SEEKGROUP(const std::string& name) const;
    KXAVAGWGROUPPTR GETGROUP(const std::string& name) const;
    KXAVAGWGROUPPTR GETGROUPBYRECNO(std::int32_t record) const;
    void ADDGROUP(const KXAVAGWGROUPPTR& group);
    void SORTGROUPS();
    bool CHECKGROUP(const KXAVAGWGROUPPTR& group);
    void CHECKGROUPS();
    bool RENAMEGROUP(const std::string& oldName, const std::string& newName);
    // The group to show next: the one before, the first, or "" when none is
    // left; the given name when no group bears it.
    std::string DELETEGROUP(const std::string& name);
    bool ADDOZS(const std::string& name, const std::vector<POSRECORD>& records);

    void SETUPTV(gui::TreeView& tree);
    void GROUPS2TV(app::OYTREEVIEW& tree, const std::string& select = {});
    bool SETUPPOSLV(app::OXLV& list);
    double POS2LV(app::OXLV& list, const std::string& name, std::int32_t select = 0);

private:
    LV& lv_;
    std::vector<KXAVAGWGROUPPTR> groups_;
};

// The total of a position as the groups show it: rounded to the program's decimals.
double avagwRound(double value);

}  // namespace tamo::tender
