#pragma once
// The in-memory item tree of one ordering system: scoped loading from an
// item table, OZ order, lookups, uniqueness and display paths, the
// write-back of the loaded scope and the change notices for other tables.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classification/classlinks.h"
#include "classification/macros.h"
#include "classification/oyob.h"
#include "classification/oyoblist.h"
#include "classification/oyosystem.h"
#include "common/value.h"

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::gui {
class TreeView;
}
namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::classification {

// A receiver of change notices: stores item OZs of the hierarchy in its own tables.
class OYOBNOTIFICATIONCLIENT {
public:
    virtual ~OYOBNOTIFICATIONCLIENT();
    virtual void PROCESSOBNOTIFICATIONS(const std::vector<OYOBNOTIFICATIONPTR>& notices, const Value& argument) = 0;
};
using OYOBNOTIFICATIONCLIENTPTR = std::shared_ptr<OYOBNOTIFICATIONCLIENT>;

class OYOBS {
public:
    // INIT: table path (empty: a tree without a table), ordering system, zap
    // flag, no-macros flag, partial-load item OZ, progress owner (none: no progress window),
    // level-1 item OZs to load whole, level-1-only flag, additional sub-tree OZ.
    OYOBS(const std::string& tablePath, OYOSYSTEMPTR system, bool zap = false, bool noMacros = false,
          std::string_view partialLoad = {}, QWidget* progressOwner = nullptr,
          const std::vector<std::string>& loadTrees = {}, bool level1Only = false,
          std::string_view additionalTree = {});

    bool ZAP();
    int IHOWMANY() const { return static_cast<int>(_XAOBLIST.size()); }
    OYOBPTR GETOBBYINDEX(int index) const;
    OYOBPTR SEEKOB(std::string_view oz) const;
    int GETOBINDEX(std::string_view itemOz) const;
    bool THISOBEXISTS(std::string_view itemOz) const { return GETOBINDEX(itemOz) != 0; }
    static std::string EXTRACTOZFROMOBOZ(std::string_view fullOz);
    int GETINSINDEX(const OYOB& item) const;
    // Restores ascending OZ order (stable).
    OYOBS& SORTOBS();
    bool HASCHILDRENFAST(std::string_view itemOz) const;
    std::vector<OYOBPTR> GETCHILDRENFAST(std::string_view itemOz, int level = 0) const;
    OYOBPTR GETHIGHESTOB(const OYOB* parent = nullptr) const;
    bool CHECKUNIQUE();
    std::string GETDISPLAYSTRING(std::string_view itemOz, bool emptyForNone = false, bool path = false) const;
    bool HASREGION(const OYOB& item) const;
    bool BELONGS2TREE(std::string_view fullOz, std::string_view rootFullOz) const;
    bool CHECKACTIVE(std::string_view itemOz) const;
    bool CHECKZONE(std::string_view itemOz) const;
    int GETLEVELPART(std::string_view itemOz) const;

    // Write-back and notices.
    [[nodiscard]] bool SAVE2DB(const std::string& tablePath = {}, app::OXDBSERVER* table = nullptr);
    bool SAVEOB2DB(const OYOB& item, const std::string& tablePath = {}, app::OXDBSERVER* table = nullptr);
    bool TV2DB(const gui::TreeView& treeView, app::OXDBSERVER& table, const std::vector<std::uint32_t>& records);
    OYOBS& CLEARNOTIFICATIONS();
    OYOBS& ADDNOTIFICATIONCLIENT(OYOBNOTIFICATIONCLIENTPTR client);
    bool ADDNOTIFICATION(OYOBNOTIFICATIONPTR notice);
    const std::vector<OYOBNOTIFICATIONPTR>& ANOTIFICATIONS() const { return _XANOTICES; }
    OYOBS& PROCESSNOTIFICATIONS(const Value& argument = {});

    // Editing and renumbering. Every insert refuses an item OZ outside the
    // loaded scope (a write-back would leave two records for it).
    // index 0: computed from the OZ (false when the OZ is present).
    bool INSERTOB(OYOBPTR item, bool skipParents = false, bool record = true, int index = 0, bool noSort = false);
    bool INSERTOBS(const OYOB& templ, int count, int step, bool copyData = false);
    OYOBS& MERGEOBS(const OYOBS& other, std::string_view prefix = {}, bool skipParents = false, bool record = true,
                    std::string_view newLevel1 = {});
    // Replaces the old item by the new one and moves its sub-tree along. False,
    // with nothing changed, when the old item is not in the tree, the new OZ lies
    // inside the old sub-tree, leaves the loaded scope, or any OZ of the moved
    // sub-tree is held by an item outside it.
    bool CHANGEOB(const OYOB& oldItem, const OYOB& newItem);
    bool PATCHOBOZ(const OYOB& item, std::string_view newOz, bool unused = false, bool children = false,
                   bool force = false);
    bool PATCHOBOZRAW(const OYOB& item, std::string_view newOz);
    // The item to select next; none when the tree is empty afterwards or the OZ
    // is empty or unknown (then nothing is recorded).
    OYOBPTR DELETEOB(std::string_view itemOz);
    bool DELETEOBBYINDEX(int index);
    bool DELETEOBPATCH(int index) { return DELETEOBBYINDEX(index); }
    bool DUPOB(std::string_view sourceOz, std::string_view targetOz, bool notice);
    OYOBS& SETOBSREADONLY(std::string_view prefix, bool allowCopy, bool save);
    OYOBS& ADDPROTECTED(std::string_view prefix);
    bool CHECKPROTECTED(std::string_view itemOz) const;
    bool UPDATEZONELEVELS(std::string_view itemOz);
    // True when the item OZ lies in the scope that a write-back replaces.
    bool inWriteScope(std::string_view itemOz) const;

    // Designation macros.
    bool EVALUATEMACRO(OYOB& item, int subCodeIndex = 0, bool force = false);
    bool EXPANDMACROEXPRESSIONS(OYOBMACROEXPRESSIONS& expressions, OYOB& item, int subCodeIndex = 0);

    // Search by description and shortcut (list order, in memory).
    OYOBPTR SEEKLITERAL(std::string_view descr, std::string_view topLevelPart = {}) const;
    OYOBPTR SEEKLITERALSOFT(std::string_view text) const;
    OYOBPTR SEEKSHORTCUT(std::string_view shortcut) const;
    // The item OZ of the found or created child; "" when the level has no free
    // number or the new OZ lies outside the loaded scope (nothing created).
    std::string INSERTLITERAL(std::string_view parentOz, std::string_view descr, int level,
                              std::string_view shortcut = {}, bool alwaysNew = false);
    bool SORTLITERAL();

    // The order key of an item OZ: padded with blanks to 20 characters.
    static std::string orderKey(std::string_view itemOz);

    OYOSYSTEMPTR _XOOSYSTEM;
    OYOBLIST _XAOBLIST;
    std::string _XCTABLEFILE;
    std::string _XCMEMOFILE;
    std::string _XCINDEXFILE;
    std::vector<OYOBNOTIFICATIONCLIENTPTR> _XACLIENTS;
    std::vector<OYOBNOTIFICATIONPTR> _XANOTICES;
    std::vector<std::string> _XAPROTECTEDOZS;
    QWidget* _XOPROGRESSOWNER = nullptr;
    // Pending view changes in the order they happened: {none, item OZ} removes
    // that entry, {item, ""} shows the item at its place. The view update empties it.
    std::vector<std::pair<OYOBPTR, std::string>> _XAVIEWCHANGES;
    std::string _XCPARTIALLOAD;
    bool _XLPARTIALLOAD = false;
    bool _XLNOMACROS = false;
    bool _XLMACROASDATA = false;
    // The explorer asks before saving renumbered or deleted items.
    bool _XLWARNINGONCHANGES = true;
    std::int16_t _XSIRC = 0;
    std::string _XCERRMSG;
    bool _XLDONOTCOPYDATA = false;
    Value _XODATASERVER;
    std::vector<std::string> _XALOADTREES;
    bool _XLLEVEL1ONLY = false;
    std::int16_t _XSIMAXEDITDEPTH = 0;
    std::string _XCADDITIONALTREE;
    int _XILEVELPART1 = 0;
    int _XILEVELPART2 = 0;
    std::string _XCLEVELOZ1;
    Value _XOPHASE;
    bool _XLLITSORTED = false;
    bool _XLIMPSHORTCUT = false;
    Value::ObjectPtr _XOATTRSET;
    std::shared_ptr<objects::OXIOBJECT> _XODATAOBJECT;

private:
    const OZMASKE* mask() const;
    std::string systemOz() const;
    int levelOf(std::string_view itemOz) const;
    // True when a record of the table belongs to the loaded scope.
    bool inLoadedScope(std::string_view fullOz) const;
    // Puts the item at the index (1-based) with view change, macro and parents as INSERTOB does.
    void placeItem(const OYOBPTR& item, int index, bool skipParents, bool record, bool noSort);
    // A new item under the item OZ with the item's fields and flags.
    OYOBPTR copyUnder(const OYOB& item, std::string_view itemOz) const;
};

}  // namespace tamo::classification
