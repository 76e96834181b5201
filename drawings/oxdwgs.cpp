#include "drawings/oxdwgs.h"

#include <algorithm>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "platform/fs/fs.h"

namespace tamo::drawings {

OXDWGPTR OXDWGS::GETDWGBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return list_[static_cast<std::size_t>(n - 1)];
}

bool OXDWGS::READFROMDB(const std::vector<std::string>& types, bool onlyMarked, const std::string& folderIn) {
    const std::string folder = folderIn.empty() ? app::currentProjectDirectory() : folderIn;
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(folder + "/PLAN_LIS.DBF", "", true, db)) return false;
    for (db->goTop(); !db->eof(); db->skip(1)) {
        if (onlyMarked && common::trimSpaces(db->getString("MAS_AUS")).empty()) continue;
        if (std::find(types.begin(), types.end(), db->getString("ART")) == types.end()) continue;
        list_.push_back(std::make_shared<OXDWG>(db.get(), reg_, std::string(), false, folder));
    }
    app::CLOSEDB(db.get());
    return true;
}

OXDWGPTR OXDWGS::SEEKDWG(const std::string& matFile) const {
    for (const auto& d : list_)
        if (fs::equalNoCase(d->_XCMATFILE, matFile)) return d;
    return nullptr;
}

OXDWGPTR OXDWGS::SEEKDWGLOGICAL(const std::string& name) const {
    const std::string key = common::trimSpaces(name);
    for (const auto& d : list_)
        if (fs::equalNoCase(common::trimSpaces(d->_XCLOGICALNAME), key)) return d;
    return nullptr;
}

OXDWGS& OXDWGS::SORTONZNR() {
    std::stable_sort(list_.begin(), list_.end(), [](const auto& a, const auto& b) { return a->_XCZNR < b->_XCZNR; });
    return *this;
}

OXDWGS& OXDWGS::SORTONKNR() {
    std::stable_sort(list_.begin(), list_.end(), [](const auto& a, const auto& b) { return a->_XCKNR < b->_XCKNR; });
    return *this;
}

OXDWGS& OXDWGS::SORTONPHYSICAL() {
    std::stable_sort(list_.begin(), list_.end(),
                     [](const auto& a, const auto& b) { return a->_XCPHYSICALNAME < b->_XCPHYSICALNAME; });
    return *this;
}

void OXDWGS::DELETEDWGS(const std::vector<OXDWGPTR>& dwgs) {
    for (const auto& gone : dwgs) {
        if (!gone) continue;
        auto it = std::find_if(list_.begin(), list_.end(),
                               [&](const auto& d) { return d->_XCMATFILE == gone->_XCMATFILE; });
        if (it != list_.end()) list_.erase(it);
    }
}

bool OXDWGS::OPENDOCS() {
    for (const auto& d : list_) {
        if (!d->OPENDOC()) {
            CLOSEDOCS();
            return false;
        }
    }
    return true;
}

void OXDWGS::CLOSEDOCS() {
    for (const auto& d : list_) d->CLOSEDOC();
}

bool OXDWGS::TAGMAT(const std::vector<std::string>& names, bool clear, bool clearOthers) {
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(app::currentProjectDirectory() + "/PLAN_LIS.DBF", "", false, db)) return false;
    for (db->goTop(); !db->eof(); db->skip(1)) {
        const std::string name = fs::foldCase(GETPHYSICALDWGNAME(*db));
        const bool listed = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
            return fs::foldCase(common::trimSpaces(n)) == name;
        });
        if (clear) {
            if (listed) db->FIELDPUT("MAS_AUS", Value(""));
        } else if (listed) {
            db->FIELDPUT("MAS_AUS", Value("X"));
        } else if (clearOthers) {
            db->FIELDPUT("MAS_AUS", Value(""));
        }
        // A mark that cannot be written ends the pass: FALSE.
        if (!db->commit()) {
            app::CLOSEDB(db.get());
            return false;
        }
    }
    app::CLOSEDB(db.get());
    return true;
}

}  // namespace tamo::drawings
