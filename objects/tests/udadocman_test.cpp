// The document manager's program-wide attribute list.
#include <filesystem>

#include "objects/tests/docman_fixture.h"
#include "objects/uda.h"

namespace docman_test {
namespace {

// Writes a two-entry definition file, fetches the list and changes a value through a lower-case
// lookup; the second fetch must return the same pointer with that value kept, so a reload would
// fail here.
TEST_F(DocManTest, AttributeListReadOnceFromTheMasterData) {
    testsupport::writeAll(dir_ / "master" / "UDA.INI", "[UDA]\r\nHowMany=2\r\nAtt1Name=A\r\nAtt2Name=B\r\n");
    UDAS* list = dm_.GETUDAS();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->_XCLISTNAME, "UDA");
    EXPECT_EQ(list->IHOWMANY(), 2);
    list->SEEKATT("a")->_XCVALUE = "kept";
    EXPECT_EQ(dm_.GETUDAS(), list);
    EXPECT_EQ(dm_.GETUDAS()->GETATTRIBVALUEBYNAME("A"), "kept");
}

}  // namespace
}  // namespace docman_test
