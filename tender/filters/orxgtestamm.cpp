/*
 * Turns an article code from outside into an internal material code, using a list of groups that
 * the constructor loads once. A lookup walks that list in table order and stops at the first group
 * whose code part begins the code, so record order decides between overlapping groups. With no
 * match the result is empty.
 */
#include "tender/filters/orxgtestamm.h"

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::tender::filters {

namespace {

// Characters, not bytes: a code may hold umlauts.
std::string stammMid(std::string_view text, std::size_t from, std::size_t count = std::string::npos) {
    const std::size_t length = cp::utf8Length(text);
    if (from >= length) return {};
    const std::string tail = std::string(text.substr(cp::utf8Left(text, from).size()));
    return count == std::string::npos ? tail : cp::utf8Left(tail, count);
}

}  // namespace

// A VON_CODE of "1234ABCD" gives group "1234", prefix "ABCD" and code part "CD"; the code "CD77"
// then becomes "1234AB" + "CD77". The code part is cut from the prefix, so the prefix must stay
// declared before it.
ORXGTESTAMMGROUP::ORXGTESTAMMGROUP(std::string_view vonCode)
    : _XCGROUP(cp::utf8Left(vonCode, 4)),
      _XCPREFIX(common::trimSpaces(stammMid(vonCode, 4))),
      _XCCODEPART(stammMid(_XCPREFIX, 2)) {}

bool ORXGTESTAMMGROUP::BELONGSTO(std::string_view code) const {
    return code.substr(0, _XCCODEPART.size()) == _XCCODEPART;
}

ORXGTESTAMM::ORXGTESTAMM() {
    // The material editor keeps the group table in the profile folder, so
    // the mapping reads it there too.
    const auto* setup = app::appObject();
    const std::string table = fs::join(setup ? setup->CPROF() : std::string("."), "OXMATGR.DBF").string();
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(table, "", true, db)) {
        _XSIRC = -1;
        return;
    }
    for (db->goTop(); !db->eof(); db->skip(1)) {
        const std::string vonCode = db->getString("VON_CODE");
        // A blank record would yield an empty code part, which takes every code and hides the
        // groups after it.
        if (common::trimSpaces(vonCode).empty()) continue;
        groups.emplace_back(vonCode);
    }
}

std::string ORXGTESTAMM::GETGROUPCODE(std::string_view code) const {
    for (const auto& g : groups) {
        if (g.BELONGSTO(code)) return g._XCGROUP + cp::utf8Left(g._XCPREFIX, 2);
    }
    return {};
}

std::string ORXGTESTAMM::CODEEXTERN2INTERN(std::string_view code) const {
    const std::string group = GETGROUPCODE(code);
    return group.empty() ? std::string() : group + std::string(code);
}

}  // namespace tamo::tender::filters
