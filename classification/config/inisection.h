#pragma once
// One node of the INI editor's tree: a fixed section, a section group or one
// of its numbered sections, a key group or one of its items, or a variable
// key group of an item. A node owns its keys and its child nodes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/values/oyinifile.h"
#include "classification/config/inikey.h"

namespace tamo::classification {

class OXINIHOST;

class OXINISECTION {
public:
    static constexpr int KSECTION = 1;
    static constexpr int KKEYGROUP = 2;
    static constexpr int KKEYGROUPITEM = 3;
    static constexpr int KSECTIONGROUP = 4;
    static constexpr int KSECTIONGROUPITEM = 5;
    static constexpr int KVARKEYGROUP = 6;

    OXINISECTION() = default;
    explicit OXINISECTION(std::string_view section, std::string_view metadataName = {}) { INIT(section, metadataName); }
    void INIT(std::string_view section = {}, std::string_view metadataName = {});

    // Numbered nodes: key prefix + index text; others: the name base. For a
    // section group item this is its section in the settings file.
    std::string CNAME() const;

    // The section group description from the editor's metadata file.
    bool GETMETADATA(OXINIHOST& editor);
    // An item takes its section group's description.
    void COPYMETADATA(const OXINISECTION& group);
    // A key group's key prefix under its owner.
    void BUILDKEYGROUPPREFIX(const OXINISECTION& owner, std::string_view prefix);

    // Item counts: from the count entry, else by probing.
    int GETANZSECTIONGROUPS(app::OYINIFILE& settings) const;
    int GETANZKEYGROUPITEMS(app::OYINIFILE& settings, std::string_view firstKeyName) const;
    std::string GETSECTIONGROUPITEMNAME(app::OYINIFILE& settings, int index) const;
    bool DESCRIPTIONEXISTS(std::string_view text) const;

    void ADDKEY(std::unique_ptr<OXINIKEY> key) { keys_.push_back(std::move(key)); }
    void ADDITEM(std::unique_ptr<OXINISECTION> node) { nodes_.push_back(std::move(node)); }
    void ADDKEYGROUP(std::unique_ptr<OXINISECTION> node) { nodes_.push_back(std::move(node)); }
    // 1-based; nullptr outside the list.
    OXINIKEY* GETKEYBYINDEX(int i) const;
    OXINISECTION* GETNODEBYINDEX(int i) const;
    int IHOWMANYKEYS() const { return static_cast<int>(keys_.size()); }
    int IHOWMANYNODES() const { return static_cast<int>(nodes_.size()); }
    int IHOWMANYKEYGROUPS() const { return IHOWMANYNODES(); }
    // Removes the i-th node (1-based); false outside the list.
    bool DELETENODE(int i);

    // A deep copy with new IDs throughout.
    bool CLONE(const OXINISECTION& source, OXINIHOST& editor);

    void SETTYPE(int type) { iType_ = type; }
    void SETGROUPINDEX(int index) { iGroupIndex_ = index; }
    void SETID(int id) { iId_ = id; }
    int ITYPE() const { return iType_; }
    int IGROUPINDEX() const { return iGroupIndex_; }
    int IID() const { return iId_; }
    const std::string& CMDNAME() const { return cMdName_; }
    const std::string& CUNIQUEKEY() const { return cUniqueKey_; }
    const std::string& CDESCR() const { return _XCDESCR; }

    std::string _XCDESCR;
    std::string _XCPREFIX;
    std::string _XCKEYPREFIX;
    std::string _XCNAMEKEY;
    std::string _XCNUMBERKEY;
    std::string _XCNUMBERSECTION;
    std::string _XCSECTION;
    bool _XLNAMEASPREFIX = false;
    int _XIKEYPATTERN = OXINIKEY::KKEYPATTERNPREFIXCOUNTERKEY;
    bool _XLALLOWCOPY = false;
    bool _XLALLOWEMPTY = false;
    bool _XLREADONLY = true;

private:
    std::vector<std::unique_ptr<OXINIKEY>> keys_;
    std::vector<std::unique_ptr<OXINISECTION>> nodes_;
    std::string cMdName_;
    std::string cNameBase_;
    int iGroupIndex_ = 0;
    int iId_ = 0;
    int iType_ = 0;
    std::string cUniqueKey_;
};

}  // namespace tamo::classification
