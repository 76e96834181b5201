#include "platform/office/docx.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "testsupport/testsupport.h"

using namespace tamo::office;
using tamo::testsupport::TempFolder;

// Every section of the saved document starts on a new page once, whatever
// page layout the template's section carries.
TEST(WordSections, EachSectionTypedOnce) {
    TempFolder dir;
    const std::string dotx = (dir.path() / "vorlage.dotx").string();
    const std::string docx = (dir.path() / "bericht.docx").string();
    ASSERT_TRUE(wordTemplate({"Kopf"}).save(dotx));
    WordDocument d;
    ASSERT_TRUE(d.fromTemplate(dotx));
    d.newSection();
    d.type("eins");
    d.newSection();
    d.type("zwei");
    ASSERT_TRUE(d.save(docx));

    Package saved;
    ASSERT_TRUE(saved.load(docx));
    const std::string* body = saved.part("word/document.xml");
    ASSERT_NE(body, nullptr);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(body->c_str()));
    int sections = 0;
    for (const pugi::xpath_node& s : doc.select_nodes("//w:sectPr")) {
        ++sections;
        const pugi::xml_node sect = s.node();
        int types = 0;
        for (auto c : sect.children("w:type")) {
            ++types;
            EXPECT_STREQ(c.attribute("w:val").value(), "nextPage");
        }
        EXPECT_EQ(types, 1);
        // In the place the schema orders it: after the references and
        // note settings, before the page's size (else Word will not open it).
        const pugi::xml_node type = sect.child("w:type");
        for (auto p = type.previous_sibling(); p; p = p.previous_sibling()) {
            const std::string name = p.name();
            EXPECT_TRUE(name == "w:headerReference" || name == "w:footerReference" || name == "w:footnotePr" ||
                        name == "w:endnotePr")
                << name << " before the section's type";
        }
        EXPECT_STREQ(type.next_sibling().name(), "w:pgSz");
        // The layout the template gave, kept.
        EXPECT_TRUE(sect.child("w:pgSz"));
        EXPECT_TRUE(sect.child("w:pgMar"));
    }
    EXPECT_EQ(sections, 2);
}

// The template's page header is found whether its relationship names the
// part relative to the document's folder or from the package root.
TEST(WordSections, TemplateHeaderFoundByRelativeAndAbsoluteTarget) {
    for (const std::string target : {"header1.xml", "/word/header1.xml"}) {
        TempFolder dir;
        const std::string dotx = (dir.path() / "vorlage.dotx").string();
        const std::string docx = (dir.path() / "bericht.docx").string();
        Package t = wordTemplate({"Kopfzeile"});
        std::string rels = *t.part("word/_rels/document.xml.rels");
        rels.replace(rels.find("Target=\"header1.xml\""), 20, "Target=\"" + target + "\"");
        t.setPart("word/_rels/document.xml.rels", rels);
        ASSERT_TRUE(t.save(dotx));
        WordDocument d;
        ASSERT_TRUE(d.fromTemplate(dotx)) << d.error();
        d.newSection();
        d.type("eins");
        ASSERT_TRUE(d.save(docx));
        Package saved;
        ASSERT_TRUE(saved.load(docx));
        // The section's own header, a copy of the template's.
        const std::string* header = saved.part("word/tamoheader1.xml");
        ASSERT_NE(header, nullptr) << target;
        EXPECT_NE(header->find("Kopfzeile"), std::string::npos) << target << ": the template's header was lost";
    }
}

// Placeholders are replaced where a whole word equals one, in the section's
// page header and in its body; other words and longer ones stay as they are.
TEST(WordSections, PlaceholdersReplacedAsWholeWordsInHeaderAndBody) {
    TempFolder dir;
    const std::string dotx = (dir.path() / "vorlage.dotx").string();
    const std::string docx = (dir.path() / "bericht.docx").string();
    ASSERT_TRUE(wordTemplate({"KXXT", "Stand: KXXD, KXXDX"}).save(dotx));
    WordDocument d;
    ASSERT_TRUE(d.fromTemplate(dotx)) << d.error();
    d.newSection();
    d.type("Projekt KXXT");
    const Replacements values = {{"KXXT", "Müller & Söhne"}, {"KXXD", "17.12.2026"}};
    d.replaceInHeader(1, values);
    d.replaceInBody(1, values);
    ASSERT_TRUE(d.save(docx));
    Package saved;
    ASSERT_TRUE(saved.load(docx));
    const auto texts = [&](const char* part) {
        std::vector<std::string> out;
        const std::string* xml = saved.part(part);
        pugi::xml_document doc;
        if (!xml || !doc.load_string(xml->c_str())) return std::vector<std::string>{"no part"};
        for (const pugi::xpath_node& t : doc.select_nodes("//w:t")) out.emplace_back(t.node().text().get());
        return out;
    };
    EXPECT_EQ(texts("word/tamoheader1.xml"), (std::vector<std::string>{"Müller & Söhne", "Stand: 17.12.2026, KXXDX"}));
    EXPECT_EQ(texts("word/document.xml"), std::vector<std::string>{"Projekt Müller & Söhne"});
}

// A document begun anew from its template keeps nothing of the one begun
// before: no section, no paragraph, no text.
TEST(WordSections, ADocumentBegunAnewKeepsNothingOfTheLast) {
    TempFolder dir;
    const std::string dotx = (dir.path() / "vorlage.dotx").string();
    const std::string docx = (dir.path() / "bericht.docx").string();
    ASSERT_TRUE(wordTemplate({"Kopf"}).save(dotx));
    WordDocument d;
    ASSERT_TRUE(d.fromTemplate(dotx)) << d.error();
    d.newSection();
    d.type("alt");
    ASSERT_TRUE(d.fromTemplate(dotx)) << d.error();
    d.newSection();
    d.type("neu");
    ASSERT_TRUE(d.save(docx));
    Package saved;
    ASSERT_TRUE(saved.load(docx));
    const std::string* body = saved.part("word/document.xml");
    ASSERT_NE(body, nullptr);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(body->c_str()));
    std::vector<std::string> texts;
    for (const pugi::xpath_node& t : doc.select_nodes("//w:t")) texts.emplace_back(t.node().text().get());
    EXPECT_EQ(texts, std::vector<std::string>{"neu"});
    EXPECT_EQ(doc.select_nodes("//w:sectPr").size(), 1u);
}

// A cover goes before the first section on a page of its own, under a
// header of its own that is empty: every part of the document stays one
// that a word processor opens.
TEST(WordSections, CoverComesFirstUnderAnEmptyHeader) {
    TempFolder dir;
    const std::string dotx = (dir.path() / "vorlage.dotx").string();
    const std::string cover = (dir.path() / "deckblatt.docx").string();
    const std::string docx = (dir.path() / "bericht.docx").string();
    ASSERT_TRUE(wordTemplate({"Kopf"}).save(dotx));
    Package c = wordTemplate({"Kopf des Deckblatts"});
    std::string body = *c.part("word/document.xml");
    body.replace(body.find("<w:p/>"), 6, "<w:p><w:r><w:t>Deckblatt</w:t></w:r></w:p>");
    c.setPart("word/document.xml", body);
    ASSERT_TRUE(c.save(cover));
    WordDocument d;
    ASSERT_TRUE(d.fromTemplate(dotx)) << d.error();
    d.newSection();
    d.type("eins");
    ASSERT_TRUE(d.insertCover(cover)) << d.error();
    ASSERT_TRUE(d.save(docx)) << d.error();
    Package saved;
    ASSERT_TRUE(saved.load(docx));
    const auto texts = [&](const char* part) {
        std::vector<std::string> out;
        const std::string* xml = saved.part(part);
        pugi::xml_document doc;
        if (!xml || !doc.load_string(xml->c_str())) return std::vector<std::string>{"no part"};
        for (const pugi::xpath_node& t : doc.select_nodes("//w:t")) out.emplace_back(t.node().text().get());
        return out;
    };
    EXPECT_EQ(texts("word/document.xml"), (std::vector<std::string>{"Deckblatt", "eins"}));
    EXPECT_EQ(texts("word/tamoheader1.xml"), std::vector<std::string>{});
    EXPECT_EQ(texts("word/tamoheader2.xml"), std::vector<std::string>{"Kopf"});
    for (const auto& name : saved.names()) {
        if (name.size() < 4 || (name.substr(name.size() - 4) != ".xml" && name.substr(name.size() - 5) != ".rels"))
            continue;
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(saved.part(name)->c_str()) && doc.document_element()) << name;
    }
}
