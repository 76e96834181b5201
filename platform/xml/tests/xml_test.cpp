#include "platform/xml/xml.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(Xml, BuildsAndSavesWithoutDeclarationOrIndentation) {
    tamo::xml::Document doc;
    tamo::xml::Element root = doc.createRoot("Root");
    tamo::xml::Element a = root.append("A");
    a.setText("x < y & z");
    a.setAttribute("X", "1");
    a.setAttribute("X", "2");  // replaces
    a.setAttribute("Y", "3");
    root.append("B");
    EXPECT_EQ(doc.text(), "<Root><A X=\"2\" Y=\"3\">x &lt; y &amp; z</A><B/></Root>");
    EXPECT_TRUE(root.remove(root.selectFirst("./B")));
    const tamo::testsupport::TempFolder folder("tamo-xml");
    const auto file = folder.path() / "saved.xml";
    ASSERT_TRUE(doc.save(file));
    tamo::xml::Document back;
    ASSERT_TRUE(back.load(file));
    EXPECT_EQ(back.root().selectFirst("./A").text(), "x < y & z");
    EXPECT_EQ(back.root().select("./B").size(), 0u);
}

TEST(Xml, SelectsByXPathInDocumentOrder) {
    tamo::xml::Document doc;
    ASSERT_TRUE(doc.loadText("<R><Room><ID>1</ID></Room><Zone/><Room><ID>2</ID></Room><Room/></R>"));
    const auto rooms = doc.root().select("./Room");
    ASSERT_EQ(rooms.size(), 3u);
    EXPECT_EQ(rooms[1].selectFirst("./ID").text(), "2");
    EXPECT_FALSE(rooms[2].selectFirst("./ID").valid());
    EXPECT_EQ(rooms[2].selectFirst("./ID").text(), "");
    // A reverse axis and a union come in document order too.
    const auto id = doc.root().selectFirst("./Room[2]/ID");
    std::string names;
    for (const auto& e : id.select("ancestor::*")) names += e.name() + ";";
    EXPECT_EQ(names, "R;Room;");
    names.clear();
    for (const auto& e : doc.root().select("./Zone | ./Room[1]")) names += e.name() + ";";
    EXPECT_EQ(names, "Room;Zone;");
    // Of all nodes, the elements only: no text, comment or instruction.
    ASSERT_TRUE(doc.loadText("<R>text<A/><!--note--><?pi x?><B>inner</B>tail</R>"));
    names.clear();
    for (const auto& e : doc.root().select("node()")) names += e.name() + ";";
    EXPECT_EQ(names, "A;B;");
    EXPECT_FALSE(doc.root().selectFirst("text()").valid());
    EXPECT_TRUE(doc.root().select("./[[").empty());           // invalid expression
    EXPECT_TRUE(doc.root().select("count(./Room)").empty());  // no node set
}

TEST(Xml, RefusesMissingAndMalformedFiles) {
    tamo::xml::Document doc;
    EXPECT_FALSE(doc.load("/nonexistent/file.xml"));
    EXPECT_FALSE(doc.loadText("<a><b></a>"));
    EXPECT_FALSE(doc.root().valid());
    EXPECT_FALSE(doc.root().append("x").valid());
    // Nothing can be set on no element: the caller hears so.
    EXPECT_FALSE(doc.root().setAttribute("a", "1"));
    EXPECT_FALSE(doc.root().setText("t"));
}

// A load that fails leaves no document behind, not even the one before.
TEST(Xml, AFailedLoadForgetsTheDocumentBefore) {
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing file" : "malformed text");
        tamo::xml::Document doc;
        ASSERT_TRUE(doc.loadText("<old><kept/></old>"));
        EXPECT_FALSE(missing ? doc.load("/nonexistent/file.xml") : doc.loadText("<a><b></a>"));
        EXPECT_FALSE(doc.root().valid());
        EXPECT_EQ(doc.text(), "");
    }
}

// An element's text is its own text and CDATA, without comments, processing
// instructions or the text of child elements.
TEST(Xml, AnElementsTextIsItsTextAndCdataOnly) {
    tamo::xml::Document doc;
    ASSERT_TRUE(doc.loadText("<a>x<!--note--><?pi data?><![CDATA[<y>]]><b>z</b></a>"));
    EXPECT_EQ(doc.root().text(), "x<y>");
}

// A new root replaces the document before, loaded or built.
TEST(Xml, ANewRootReplacesTheDocument) {
    tamo::xml::Document doc;
    ASSERT_TRUE(doc.loadText("<old><kept/></old>"));
    tamo::xml::Element root = doc.createRoot("New");
    root.append("C");
    EXPECT_EQ(doc.root().name(), "New");
    EXPECT_EQ(doc.text(), "<New><C/></New>");
}

// An attribute present with an empty value is there; one absent is not,
// and no element has none.
TEST(Xml, TellsWhetherAnAttributeIsThere) {
    tamo::xml::Document doc;
    ASSERT_TRUE(doc.loadText("<a x=\"\" y=\"1\"/>"));
    EXPECT_TRUE(doc.root().hasAttribute("x"));
    EXPECT_TRUE(doc.root().hasAttribute("y"));
    EXPECT_FALSE(doc.root().hasAttribute("z"));
    EXPECT_FALSE(doc.root().selectFirst("./b").hasAttribute("x"));
}

}  // namespace
