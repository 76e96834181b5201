#include "tender/legacy/lvbrowser.h"

#include <cstdio>

#include "app/inputcheck.h"
#include "common/strings.h"
#include "common/value.h"

namespace tamo::tender::legacy {

namespace {

std::string lvBrowserLevel(int level) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", level);
    return buf;
}

std::string lvBrowserCode(const std::string& code) { return common::trimSpaces(code); }

}  // namespace

std::size_t GETLVPOS(const std::vector<std::pair<int, int>>& titleLevels, app::OXDBSERVER* positions,
                     std::vector<LvPosList>& lists) {
    lists.clear();
    if (!positions) return 0;
    app::OXDBSERVER& t = *positions;
    for (const auto& [level1, level2] : titleLevels) {
        LvPosList list;
        const std::string oz1 = lvBrowserLevel(level1);
        const std::string oz2 = lvBrowserLevel(level2);
        if (t.seek(oz1 + oz2)) {
            if (app::OXVAL(t.getString("OZ1")) == 0 && app::OXVAL(t.getString("OZ2")) == 0) {
                // The first record of the central remarks is a note.
                // A record locked elsewhere keeps its kind; the list is
                // read all the same.
                const bool marked = t.PUTDATA({{std::string("POSART1"), Value(std::string("H"))}}, false);
                if (marked && !t.commit()) {
                    // Written to the record buffer only; nothing else to undo.
                }
            }
            for (; !t.eof() && t.getString("OZ1") == oz1 && t.getString("OZ2") == oz2; t.skip(1)) {
                const LvPosKey key = {t.getString("OZ1"), t.getString("OZ2"), t.getString("OZ3"),
                                      t.getString("OZ4"), t.getString("ZZ"),  t.getString("LB_UB")};
                list.emplace_back(common::trimSpaces(key[2]) + "\t" + key[3] + "\t" + key[5] + "\t" +
                                      t.getString("DSPSTRING"),
                                  key);
            }
        }
        lists.push_back(std::move(list));
    }
    return lists.size();
}

std::string BUILDPOSSEEKSTRING(const LvPosKey& key) {
    const std::string lbUb = key[5] == "..." ? std::string(5, ' ') : key[5];
    return key[0] + key[1] + key[2] + key[3] + lbUb;
}

std::string lvPosKindText(const std::string& posart1) {
    const std::string c = lvBrowserCode(posart1);
    if (c == "N") return "Normalposition";
    if (c == "G") return "Grundposition";
    if (c == "A") return "Wahlposition";
    if (c == "H") return "Hinweistext";
    return {};
}

std::string lvPosExecutionText(const std::string& posart1, const std::string& posart2) {
    const std::string c = lvBrowserCode(posart2);
    if (c == "N") return lvBrowserCode(posart1) == "H" ? std::string() : std::string("Normalposition");
    if (c == "M") return "Bedarfsposition mit GB";
    if (c == "E") return "Bedarfsposition ohne GB";
    return {};
}

}  // namespace tamo::tender::legacy
