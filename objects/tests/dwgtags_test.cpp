// The drawing tag list on its own: visibility, names, heights and fixed
// texts, descriptions from the library's tag tree, and the object file.
#include "objects/dwgtags.h"

#include "objects/tagtexts.h"
#include "objects/tests/docman_fixture.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxslsymlib.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

using namespace docman_test;

namespace {

TEST(DwgTagList, VisibilityKeepsTheInvisibleBitInStep) {
    // Bit 0 of the flags means invisible, and the other bits must survive a change: 3 made visible
    // becomes 2 and hidden again 3, while 8 hidden becomes 9.
    struct Case {
        int flags;
        bool visibleAtStart;
        std::vector<bool> steps;
        std::vector<int> flagsAfter;
    };
    const std::vector<Case> cases = {
        {3, false, {true, false}, {2, 3}},
        {8, true, {false}, {9}},
        {1, false, {false, false}, {1, 1}},  // the same state changes nothing
        {8, true, {true}, {8}},
    };
    for (const auto& c : cases) {
        OXACADATT tag("T", static_cast<std::int16_t>(c.flags), 1.0, false);
        EXPECT_EQ(tag.LVISIBLE(), c.visibleAtStart) << c.flags;
        EXPECT_FALSE(tag._XLFIXEDINIT);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            tag.LVISIBLE(c.steps[i]);
            EXPECT_EQ(tag._XSIFLAGS, c.flagsAfter[i]) << c.flags << " step " << i;
            // Checked after each step, so the getter and the stored bit cannot drift apart.
            EXPECT_EQ(tag.LVISIBLE(), (tag._XSIFLAGS & 1) == 0);
        }
    }
}

TEST(DwgTagList, NamesAreExactAndSortByBytes) {
    OXACADATTS list{TagDescriber()};
    EXPECT_TRUE(list.ADDATT(std::make_shared<OXACADATT>("b", 0, 1.0, false)));
    EXPECT_TRUE(list.ADDATT(std::make_shared<OXACADATT>("a", 0, 1.0, false)));
    EXPECT_TRUE(list.ADDATT(std::make_shared<OXACADATT>("A", 2, 1.0, false)));
    EXPECT_TRUE(list.ADDATT(std::make_shared<OXACADATT>("B", 0, 1.0, false)));
    // A second tag of a name keeps the first one's values.
    EXPECT_FALSE(list.ADDATT(std::make_shared<OXACADATT>("A", 9, 5.0, true)));
    // The refused second A is not counted.
    EXPECT_EQ(list.count(), 4);
    // Positions count from 1 in the order of adding, b, a, A, B, so a is 2 and A is 3; 0 means not
    // found.
    EXPECT_EQ(list.SEEKATT("a"), 2);
    EXPECT_EQ(list.SEEKATT("A"), 3);
    EXPECT_EQ(list.SEEKATT("C"), 0);
    EXPECT_EQ(list.GETATTBYNAME("A")->_XSIFLAGS, 2);
    EXPECT_EQ(list.GETATTBYNAME("C"), nullptr);
    // Byte order puts capitals before small letters, A 65, B 66, a 97, b 98, where a sort that
    // ignores case would mix them.
    list.SORTATTSBYNAME();
    std::vector<std::string> names;
    for (const auto& t : list.tags()) names.push_back(t->_XCNAME);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "a", "b"}));
}

TEST(DwgTagList, HeightAndFixedTexts) {
    // Two decimals are written whatever the size; 1000 gets no thousands separator and is not cut.
    EXPECT_EQ(tagHeightText(2.5), "2.50");
    EXPECT_EQ(tagHeightText(0), "0.00");
    EXPECT_EQ(tagHeightText(999.99), "999.99");
    EXPECT_EQ(tagHeightText(1000), "1000.00");
    // _XLFIXED chooses between ein and aus, and _XLFIXEDINIT the form: small letters in brackets
    // while it is false, plain capitals once it is true. The four checks cover each combination.
    OXACADATT tag("T", 0, 1.0, true);
    EXPECT_EQ(tagFixedText(tag), "(ein)");
    tag._XLFIXED = false;
    EXPECT_EQ(tagFixedText(tag), "(aus)");
    tag._XLFIXEDINIT = true;
    EXPECT_EQ(tagFixedText(tag), "AUS");
    tag._XLFIXED = true;
    EXPECT_EQ(tagFixedText(tag), "EIN");
}

// A library record over a tag tree in memory with the user tags 071-080.
TEST(DwgTagList, DescriptionsComeFromTheLibrarysTagTree) {
    testsupport::TempFolder folder("dwgtaglib");
    const std::string ini = folder.file("OXSL.INI");
    testsupport::writeAll(ini,
                          "[OSYSTEMDEF]\r\nHowMany=6\r\n"
                          "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=1112233\r\n"
                          "[OSYSTEM2]\r\nOZ=002\r\nLevels=2\r\nOZMask=111222\r\n"
                          "[OSYSTEM3]\r\nOZ=003\r\nLevels=2\r\nOZMask=111222\r\n"
                          "[OSYSTEM4]\r\nOZ=004\r\nLevels=1\r\nOZMask=111\r\n"
                          "[OSYSTEM5]\r\nOZ=005\r\nLevels=1\r\nOZMask=111\r\n"
                          "[OSYSTEM6]\r\nOZ=006\r\nLevels=1\r\nOZMask=111\r\n");
    classification::OYOSYSTEMS systems(ini);
    std::map<int, std::shared_ptr<OYOBS>> trees;
    for (int n = 1; n <= 6; ++n) {
        trees[n] = std::make_shared<OYOBS>(std::string(), systems.GETOSYSTEMBYINDEX(n));
        // Empties the list so that the tree holds only the nodes pushed below.
        trees[n]->_XAOBLIST.clear();
    }
    auto lib = std::make_shared<OYOB>(trees[1]->_XOOSYSTEM, "001001", "Standard");
    trees[1]->_XAOBLIST.push_back(lib);
    for (int k = 1; k <= 10; ++k) {
        // The mask allows three digits, so 10 cannot simply follow 07, which would give 0710; it
        // becomes 080.
        const std::string code = k < 10 ? "07" + std::to_string(k) : "080";
        // The full code is the system's 005 plus the tag's three digits, 005071 for the first. The
        // short name ANW1 is what the lookups below use, and Anwender 1 is the text they return.
        trees[5]->_XAOBLIST.push_back(std::make_shared<OYOB>(
            trees[5]->_XOOSYSTEM, "005" + code, "Anwender " + std::to_string(k), "ANW" + std::to_string(k), "0"));
    }
    auto record = std::make_shared<symbols::OXSLSYMLIB>(lib, trees[6], trees[2], trees[5]);
    OXACADATTS list(symbols::tagDescriber(record));
    EXPECT_EQ(list.DESCRIPTION("ANW3"), "Anwender 3");
    EXPECT_EQ(list.DESCRIPTION("ANW10"), "Anwender 10");
    // This name is not in the tree built above, so its text has to come from elsewhere than these
    // nodes.
    EXPECT_EQ(list.DESCRIPTION("OX_3DPOS"), "3D-Position Symbol");
    // Names match by exact case, and an unknown name gives an empty text, not an error.
    EXPECT_EQ(list.DESCRIPTION("anw3"), "");
    EXPECT_EQ(list.DESCRIPTION("FREMD"), "");
    // A missing library gives a null record, and a null record gives an empty describer, so
    // callers can test either one before use.
    EXPECT_EQ(symbols::libraryRecord(nullptr, "001"), nullptr);
    EXPECT_FALSE(symbols::tagDescriber(nullptr));
}

// A value with line breaks stays one property line of the object file; the
// object itself keeps the value as given.
TEST(DwgTagList, ObjectFileWritesLineBreaksInValuesAsBlanks) {
    OXIOBJECT o;
    o.SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
    o.SETPROPVALUE(OXI::KPROPCADHANDLE, "1F");
    // The value imitates the file's own section lines and holds all three kinds of break: \r\n, a
    // lone \n and a lone \r.
    o.SETPROPVALUE(5085, "x\r\n[END]\r\n[OBJECT]\n0002|2A\rz");
    const std::string block = o.IPCBLOCK();
    // Each break character becomes one blank, so \r\n leaves two and a lone \n or \r leaves one.
    // The value then fills a single line between the two \r\n of the pattern.
    EXPECT_NE(block.find("\r\n5085|x  [END]  [OBJECT] 0002|2A z\r\n"), std::string::npos) << block;
    std::vector<OXIOBJECTPTR> read;
    EXPECT_EQ(OXIDATAIPC::PARSE(block, read), IpcReadState::Ok);
    // One object comes back: the [END] and [OBJECT] inside the value no longer stand on lines of
    // their own and are not taken for sections.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->GETPROPVALUE(OXI::KPROPCADHANDLE), "1F");
    EXPECT_EQ(o.GETPROPVALUE(5085), "x\r\n[END]\r\n[OBJECT]\n0002|2A\rz");
}

}  // namespace
