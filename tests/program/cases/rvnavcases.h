#pragma once
// The navigator cases' demo data: quantity records of the demo's base
// revision under its ordering terms 01 "Untergeschoss" and 02 "Erdgeschoss".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tender/model/massen.h"
#include "tests/program/harness.h"

namespace tamo::harness::rvnavcase {

struct RvNavigatorRecord {
    const char* oz;
    const char* term;  // OBOZ1
    double menge;
    double menge2;
    int inputMode;
    std::string visdata;
};

inline const std::string kRvNavigatorHandle = "[HANDLE]\r\nIN-0001\r\noxISym\r\n1A\r\n[ENDOBJECT]\r\n";
inline const std::string kRvNavigatorCable =
    "[CABLE]\r\nIN-0001\r\nK1\r\nW1\r\n17\r\n1\r\n1\r\n2B\r\n1\r\n0,0,0\r\n[ENDOBJECT]\r\n";
inline const std::string kRvNavigatorOtherCable =
    "[CABLE]\r\nIN-0002\r\nK2\r\nW2\r\n17\r\n1\r\n1\r\n3C\r\n1\r\n0,0,0\r\n[ENDOBJECT]\r\n";

// Why the records are written before the start: the program has no dialog
// that enters take-off lines by hand (the quantity entry field is in no
// dialog), and neither the take-off nor an import writes a comment line.
inline constexpr const char* kRvNavigatorRecordsReason =
    "take-off lines entered by hand, one a comment line: no dialog enters take-off lines (the quantity entry field "
    "is in none) and neither the take-off nor an import writes a comment line";

// Records of the base revision: under 01 one plain, one marked with a
// drawing handle and a comment line; one without term; one under 02 with
// a cable.
inline bool rvNavigatorRecords(const std::string& demo) {
    // The table's first opening adds the item-OZ fields and the memo; the
    // records go in past its indexes, which its next opening builds again.
    {
        tender::MASSEN first(demo + "/1__KXMA.DBF", demo, 1);
        if (first._XSIRC != 0) return false;
    }
    tender::MASSEN::REMOVEINDEXES(demo, 1);
    dbf::Table t;
    if (!t.open(demo + "/1__KXMA.DBF", dbf::Share::Exclusive)) return false;
    const RvNavigatorRecord rows[] = {{"01  0010", "01", 2, 0, 0, ""},
                                      {"01  0010", "01", 3, 3, 0, kRvNavigatorHandle + kRvNavigatorCable},
                                      {"01  0010", "01", 0, 0, 9, ""},
                                      {"02  0010", "0", 4, 0, 0, ""},
                                      {"01  0020", "02", 5, 0, 0, kRvNavigatorOtherCable}};
    for (const auto& r : rows) {
        if (!t.appendBlank() || !t.putString("OZ", r.oz) || !t.putString("UPOS", "000") ||
            !t.putString("OBOZ1", r.term) || !t.putNumber("MENGE", r.menge) || !t.putNumber("MENGE2", r.menge2) ||
            !t.putNumber("INPUTMODE", r.inputMode))
            return false;
        if (!r.visdata.empty() && !t.putMemo("VISDATA", r.visdata)) return false;
    }
    return t.commit();
}

// MENGE2 of the records of a term with that quantity, as the table holds them.
inline std::vector<double> rvNavigatorMarks(const std::string& demo, const std::string& term, double menge) {
    std::vector<double> out;
    dbf::Table t;
    if (!t.open(demo + "/1__KXMA.DBF", dbf::Share::Shared)) return {-1};
    for (std::uint32_t no = 1, last = t.lastRec(); no <= last; ++no)
        if (t.goTo(no) && t.getString("OBOZ1", true) == term && t.getNumber("MENGE") == menge)
            out.push_back(t.getNumber("MENGE2"));
    return out;
}

// The log lines of one control, its shown text.
inline std::vector<std::string> rvNavigatorShown(Program& p, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& line : p.shown("control"))
        if (line.size() > 3 && line[2] == name) out.push_back(line[3]);
    return out;
}

}  // namespace tamo::harness::rvnavcase
