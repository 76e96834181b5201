// Values written through the table layer land in the field's own type and
// read back so.
#include "app/tables/oopendbf.h"

#include <gtest/gtest.h>

#include "common/date.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::app;
namespace drv = tamo::gui::test;

TEST(TableLayerPut, ValuesAreConvertedToTheFieldsType) {
    drv::reset();
    drv::setActive(true);
    testsupport::TempFolder tmp("tableput");
    const std::string table = (tmp.path() / "FLAGS.DBF").string();
    {
        dbf::Table t;
        ASSERT_TRUE(
            t.create(table, {{"FLAG", 'L', 1, 0}, {"NUM", 'N', 8, 2}, {"DAY", 'D', 8, 0}, {"TEXT", 'C', 1, 0}}));
    }
    struct Case {
        std::string field;
        Value in;
        Value out;
    } cases[] = {
        {"FLAG", Value("T"), Value(true)},
        {"FLAG", Value("1"), Value(true)},
        {"FLAG", Value("F"), Value(false)},
        {"FLAG", Value("0"), Value(false)},
        {"FLAG", Value("t"), Value(false)},
        {"FLAG", Value(true), Value(true)},
        {"NUM", Value("12.5"), Value(12.5)},
        {"NUM", Value(3.0), Value(3.0)},
        {"TEXT", Value(true), Value("T")},
        {"DAY", Value(Date::fromYmd(2024, 2, 29)), Value(Date::fromYmd(2024, 2, 29))},
    };
    OXDBSERVERPTR db;
    ASSERT_TRUE(OOPEN_DBF(table, "", false, db));
    for (const auto& c : cases) {
        ASSERT_TRUE(db->PUTDATA({{c.field, c.in}}, true)) << c.field;
        db->goTo(db->lastRec());
        EXPECT_EQ(db->FIELDGET(c.field), c.out) << c.field << " " << c.in.textOr("?");
    }
    EXPECT_TRUE(drv::shownBoxes().empty());
}
