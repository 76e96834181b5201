#pragma once
// The cable run list's situation on the demo project, shared by the cases
// that run it: one distributor with one line in cabling system 010, the
// line's first cable between two symbols of drawing IN-0001.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {

// The distributor's name in the edition's language, as its user names it.
inline std::string runListBoardName(const std::string& edition) {
    return edition == "US" || edition == "UK" ? "DB Ground floor" : "UV Erdgeschoss";
}

// A distributor with one line in the demo's cabling system 010, as its user
// enters them (cablecase::ccEnterCabling).
inline std::vector<cablecase::CcItem> runListItems(const std::string& edition = "DE") {
    return {{"01", runListBoardName(edition)}, {"0101", cablecase::ccLineName(edition, 1)}};
}

// The line's first cable in IN-0001, between the drawing's two symbols.
inline void runListCable(const std::string& project) {
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(project + "/CMDATA.DBF", dbf::Share::Exclusive));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("DWG", "IN-0001"));
        EXPECT_TRUE(t.putString("SYSNR", "010"));
        EXPECT_TRUE(t.putString("LINENR", "0101"));
        EXPECT_TRUE(t.putString("KNR", "001"));
        EXPECT_TRUE(t.putString("SORTNR", "1"));
        EXPECT_TRUE(t.putString("HFROM", "1A0"));
        EXPECT_TRUE(t.putString("HTO", "1A1"));
        EXPECT_TRUE(t.putString("KABEL_ART", "J-Y(St)Y"));
        EXPECT_TRUE(t.putString("KABEL_DIM", "2x2x0,8"));
        EXPECT_TRUE(t.putNumber("ANZAHL", 1));
        ASSERT_TRUE(t.commit());
    }
    for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
        std::filesystem::remove(project + "/" + ix);
}

// The drawing's two symbols as the CAD side saves them.
inline std::string runListDrawing(Program& p) {
    objects::OXIOBJECT from, to;
    from.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM);
    from.READFROMOBJECTDATA("0002|1A0\r\n0003|00201010001\r\n");
    to.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM);
    to.READFROMOBJECTDATA("0002|1A1\r\n0003|00201010001\r\n");
    return saveThroughCad(p, {from, to});
}

}  // namespace tamo::harness
