/*
 * Handles the marker and record conventions of a term table's TNAT and TFOR fields.
 */
#include "app/text/termtable.h"

#include <string_view>

#include "common/strings.h"

namespace tamo::app::termtable {

std::string unmarked(const std::string& text) {
    constexpr std::string_view kMark = "!L!";
    if (text.rfind(kMark, 0) != 0) return text;
    std::string out = text;
    // The search resumes at the erased position, so "!L!!L!Haus" becomes "Haus", and markers
    // further inside go too.
    for (auto pos = out.find(kMark); pos != std::string::npos; pos = out.find(kMark, pos)) out.erase(pos, kMark.size());
    return out;
}

bool isBlankMarker(const std::string& foreign) { return common::upperAscii(foreign) == "<BLANK>"; }

bool saveForeign(app::OXDBSERVER& db, std::uint32_t recNo, const std::string& foreign) {
    if (!db.goTo(recNo)) return false;
    if (!db.LOCKREC(common::rtrimSpaces(db.getString("TNAT")))) return false;
    // A failed FIELDPUT skips the commit, but the lock is still released.
    const bool ok = db.FIELDPUT(std::string("TFOR"), Value(foreign)) && db.commit();
    db.unlock();
    return ok;
}

}  // namespace tamo::app::termtable
