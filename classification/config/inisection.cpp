#include "classification/config/inisection.h"

#include <string>
#include <utility>

#include "app/values/countedread.h"
#include "classification/config/cfgmaninifile.h"
#include "classification/config/inihost.h"
#include "common/strings.h"
#include "platform/profile/profile.h"

namespace tamo::classification {

void OXINISECTION::INIT(std::string_view section, std::string_view metadataName) {
    _XCSECTION = section;
    cNameBase_ = section;
    cMdName_ = metadataName;
    keys_.clear();
    nodes_.clear();
    _XLREADONLY = true;
}

std::string OXINISECTION::CNAME() const {
    if (iGroupIndex_ > 0) return common::trimSpaces(_XCKEYPREFIX) + std::to_string(iGroupIndex_);
    return common::trimSpaces(cNameBase_);
}

bool OXINISECTION::GETMETADATA(OXINIHOST& editor) {
    if (!editor.metadataFile()) return true;
    auto& md = *editor.metadataFile();
    _XCDESCR = md.GETSTRINGVALUE(cMdName_, "Descr");
    _XCNAMEKEY = md.GETSTRINGVALUE(cMdName_, "NameKey");
    _XCNUMBERSECTION = md.GETSTRINGVALUE(cMdName_, "NumberSection");
    _XCNUMBERKEY = md.GETSTRINGVALUE(cMdName_, "NumberKey");
    _XCKEYPREFIX = md.GETSTRINGVALUE(cMdName_, "Prefix");
    _XLALLOWCOPY = md.GETBOOLVALUE(cMdName_, "AllowCopy", false);
    _XLALLOWEMPTY = md.GETBOOLVALUE(cMdName_, "AllowEmpty", false);
    _XLREADONLY = md.GETBOOLVALUE(cMdName_, "ReadOnly", false);
    cUniqueKey_ = md.GETSTRINGVALUE(cMdName_, "UniqueKey");
    return true;
}

void OXINISECTION::COPYMETADATA(const OXINISECTION& group) {
    _XCDESCR = group._XCDESCR;
    _XCNUMBERSECTION = group._XCNUMBERSECTION;
    _XCNUMBERKEY = group._XCNUMBERKEY;
    _XCKEYPREFIX = group._XCKEYPREFIX;
    _XLALLOWCOPY = group._XLALLOWCOPY;
    _XLALLOWEMPTY = group._XLALLOWEMPTY;
    _XLREADONLY = group._XLREADONLY;
    _XCNAMEKEY = group._XCNAMEKEY;
}

void OXINISECTION::BUILDKEYGROUPPREFIX(const OXINISECTION& owner, std::string_view prefix) {
    const std::string own = common::trimSpaces(prefix);
    if (owner.iType_ == KSECTIONGROUP || owner.iType_ == KSECTIONGROUPITEM)
        _XCKEYPREFIX = own;
    else
        _XCKEYPREFIX = common::trimSpaces(owner._XCKEYPREFIX) + own;
}

int OXINISECTION::GETANZSECTIONGROUPS(app::OYINIFILE& settings) const {
    // A stated count never reaches beyond the file's lines (each item needs one).
    const int count = settings.GETINTVALUE(_XCNUMBERSECTION, _XCNUMBERKEY, 0);
    if (!settings._XLNOSUCHENTRY) return app::LINEBOUNDCOUNT(settings.CFILE(), count);
    // No count entry: the items run as long as their sections have entries.
    const std::string prefix = common::trimSpaces(_XCKEYPREFIX);
    int items = 0;
    while (!profile::keys(settings.CFILE(), prefix + std::to_string(items + 1)).empty()) ++items;
    return items;
}

int OXINISECTION::GETANZKEYGROUPITEMS(app::OYINIFILE& settings, std::string_view firstKeyName) const {
    const int count = settings.GETINTVALUE(_XCNUMBERSECTION, _XCNUMBERKEY, 0);
    if (!settings._XLNOSUCHENTRY) return app::LINEBOUNDCOUNT(settings.CFILE(), count);
    // No count entry: the items run as long as their first key exists.
    for (int i = 1;; ++i) {
        OXINIKEY probe(firstKeyName, _XCNUMBERSECTION);
        probe.SETKEYGROUPDATA(_XCKEYPREFIX, _XIKEYPATTERN, i);
        (void)settings.GETDATA(_XCSECTION, probe.CNAME());
        if (settings._XLNOSUCHENTRY) return i - 1;
    }
}

std::string OXINISECTION::GETSECTIONGROUPITEMNAME(app::OYINIFILE& settings, int index) const {
    const std::string name = common::trimSpaces(settings.GETSTRINGVALUE(CNAME(), _XCNAMEKEY));
    return name.empty() ? std::to_string(index) : name;
}

bool OXINISECTION::DESCRIPTIONEXISTS(std::string_view text) const {
    const std::string wanted = common::rtrimSpaces(text);
    for (const auto& node : nodes_)
        if (common::rtrimSpaces(node->_XCDESCR) == wanted) return true;
    return false;
}

OXINIKEY* OXINISECTION::GETKEYBYINDEX(int i) const {
    return i >= 1 && i <= IHOWMANYKEYS() ? keys_[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

OXINISECTION* OXINISECTION::GETNODEBYINDEX(int i) const {
    return i >= 1 && i <= IHOWMANYNODES() ? nodes_[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

bool OXINISECTION::DELETENODE(int i) {
    if (i < 1 || i > IHOWMANYNODES()) return false;
    nodes_.erase(nodes_.begin() + (i - 1));
    return true;
}

bool OXINISECTION::CLONE(const OXINISECTION& source, OXINIHOST& editor) {
    _XCDESCR = source._XCDESCR;
    _XCPREFIX = source._XCPREFIX;
    _XCKEYPREFIX = source._XCKEYPREFIX;
    _XCNAMEKEY = source._XCNAMEKEY;
    _XCNUMBERKEY = source._XCNUMBERKEY;
    _XCNUMBERSECTION = source._XCNUMBERSECTION;
    _XCSECTION = source._XCSECTION;
    _XLNAMEASPREFIX = source._XLNAMEASPREFIX;
    _XIKEYPATTERN = source._XIKEYPATTERN;
    _XLALLOWCOPY = source._XLALLOWCOPY;
    _XLALLOWEMPTY = source._XLALLOWEMPTY;
    _XLREADONLY = source._XLREADONLY;
    std::vector<std::unique_ptr<OXINIKEY>> keys;
    for (const auto& k : source.keys_) {
        auto copy = std::make_unique<OXINIKEY>();
        (void)copy->CLONE(*k, editor);
        keys.push_back(std::move(copy));
    }
    std::vector<std::unique_ptr<OXINISECTION>> nodes;
    for (const auto& n : source.nodes_) {
        auto copy = std::make_unique<OXINISECTION>();
        (void)copy->CLONE(*n, editor);
        nodes.push_back(std::move(copy));
    }
    // A node cloned from itself must not lose what it clones from.
    keys_ = std::move(keys);
    nodes_ = std::move(nodes);
    cMdName_ = source.cMdName_;
    cUniqueKey_ = source.cUniqueKey_;
    iGroupIndex_ = source.iGroupIndex_;
    iType_ = source.iType_;
    cNameBase_ = source.CNAME();
    iId_ = editor.BUILDID();
    return true;
}

}  // namespace tamo::classification
