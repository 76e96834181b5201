#pragma once
// A project with a bill of materials ("OXSTKL.DBF" on its index) and
// material link tables, for the material link lists and their dialogs.
#include <string>
#include <vector>

#include "app/values/oyinifile.h"
#include "data/tablechecks.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "results/oxstkl.h"
#include "results/tests/oxm_fixture.h"

namespace matlink_test {

struct Material {
    std::string descr, type;
};

struct StoredLink {
    std::string descr, type, oz{}, lbub{}, upos{};
    double fact = 1, menge = 1;
};

class MatLinkEnv : public oxm_test::OxmEnv {
protected:
    std::string pf(const std::string& name) const { return (proj / name).string(); }

    // The bill of materials as the evaluation leaves it: table and index.
    void bom(const std::vector<Material>& rows) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.create(pf("OXSTKL.DBF"), tamo::results::stklLayout()));
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("SORTNR", "0005"));
            EXPECT_TRUE(t.putString("MATERIAL", r.descr));
            EXPECT_TRUE(t.putString("AUSF", r.type));
            EXPECT_TRUE(t.putNumber("MENGE", 2));
            EXPECT_TRUE(t.commit());
        }
        ASSERT_TRUE(t.createIndex(pf("OXSTKL.IX1"), tamo::results::kStklIndexKey));
    }

    void links(const std::string& name, const std::vector<StoredLink>& rows, const tamo::dbf::Structure& layout) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.create(pf(name), layout));
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("MDESCR", r.descr));
            EXPECT_TRUE(t.putString("MTYPE", r.type));
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            if (t.fieldPos("MFACT") > 0) {
                EXPECT_TRUE(t.putNumber("MFACT", r.fact));
                EXPECT_TRUE(t.putNumber("MMENGE", r.menge));
            }
            EXPECT_TRUE(t.commit());
        }
    }

    // The settings file of a mode as the program resolves it.
    tamo::app::OYINIFILE iniFile(const char* name) const { return tamo::app::OYINIFILE((master / name).string()); }
    void maxLinks(const char* name, int n) {
        tamo::app::OYINIFILE((master / name).string()).SETNUMVALUE("MASSEN", "MAXLINKS", n);
    }
};

}  // namespace matlink_test
