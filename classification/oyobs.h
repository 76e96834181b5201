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
#include "classification/oyob.h"
#include "classification/oyosystem.h"
#include "common/value.h"
#include "objects/oxiobject.h"

namespace tamo::data {
class OXDBSERVER;
}
namespace tamo::gui {
class TreeView;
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
    bool SAVE2DB(const std::string& tablePath = {}, data::OXDBSERVER* table = nullptr);
    bool SAVEOB2DB(const OYOB& item, const std::string& tablePath = {}, data::OXDBSERVER* table = nullptr);
    bool TV2DB(const gui::TreeView& treeView, data::OXDBSERVER& table, const std::vector<std::uint32_t>& records);
    OYOBS& CLEARNOTIFICATIONS();
    OYOBS& ADDNOTIFICATIONCLIENT(OYOBNOTIFICATIONCLIENTPTR client);
    bool ADDNOTIFICATION(OYOBNOTIFICATIONPTR notice);
    const std::vector<OYOBNOTIFICATIONPTR>& ANOTIFICATIONS() const { return _XANOTICES; }
    OYOBS& PROCESSNOTIFICATIONS(const Value& argument = {});

    // The order key of an item OZ: padded with blanks to 20 characters.
    static std::string orderKey(std::string_view itemOz);

    OYOSYSTEMPTR _XOOSYSTEM;
    std::vector<OYOBPTR> _XAOBLIST;
    std::string _XCTABLEFILE;
    std::string _XCMEMOFILE;
    std::string _XCINDEXFILE;
    std::vector<OYOBNOTIFICATIONCLIENTPTR> _XACLIENTS;
    std::vector<OYOBNOTIFICATIONPTR> _XANOTICES;
    std::vector<std::string> _XAPROTECTEDOZS;
    QWidget* _XOPROGRESSOWNER = nullptr;
    std::vector<std::pair<OYOBPTR, std::string>> _XAVIEWCHANGES;
    std::string _XCPARTIALLOAD;
    bool _XLPARTIALLOAD = false;
    bool _XLNOMACROS = false;
    bool _XLMACROASDATA = false;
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
    const tender::OZMASKE* mask() const;
    std::string systemOz() const;
    int levelOf(std::string_view itemOz) const;
    // True when a record of the table belongs to the loaded scope.
    bool inLoadedScope(std::string_view fullOz) const;
};

}  // namespace tamo::classification
