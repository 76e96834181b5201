/*
 * Turns a template package into a word-processing document held as strings of XML, and writes it
 * out as a new package. fromTemplate comes first: it strips macro parts and keeps the template's
 * header, page layout, root attributes and body relationships as the base for everything after it.
 * Typing calls then collect runs in one open paragraph, which closeParagraph moves into the last
 * section; an inserted cover becomes a section of ready-made body elements in front. save puts the
 * sections together into a copy of the package, adding a header part, a relationship and section
 * properties for each. Placeholder replacement works on the stored sections in between.
 */
#include "platform/office/docx.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>

#include <pugixml.hpp>

namespace tamo::office {

namespace {

// fromTemplate sets this over the type the template declares for its main part; otherwise the
// result would still be announced as a template.
constexpr const char* kDocumentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr const char* kHeaderType = "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";
constexpr const char* kHeaderRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
// Stands in when the template has no default header, and is the header of a cover section. The
// empty paragraph is there because a header part needs at least one block element.
constexpr const char* kEmptyHeader =
    "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p/></w:hdr>";

// Raw format adds no indentation or line breaks, so cutting a fragment out and putting it back
// does not bring in extra white space.
std::string serializeNode(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Unlike serializeNode this writes a whole part: pugixml puts an XML declaration in front when the
// document has none.
std::string serializeDoc(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

// Macro code and what belongs to it never travel into a document.
bool isMacroPart(const std::string& name) {
    // Compared in lower case, because the spelling of part names varies. fromTemplate runs the
    // same test on relationship types and targets, so a part and the entries pointing to it go
    // together.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("vbaproject") != std::string::npos || lower.find("vbadata") != std::string::npos;
}

// Quotes are replaced too, because the result also goes into attribute values in double quotes,
// such as font names and relationship targets. xmlSafe runs first, on the plain text, before any
// entity is added.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : xmlSafe(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// 0 also ends in "single" here, so runXml tests for "no underline" before it asks.
std::string underlineKind(int n) {
    switch (n) {
    case 2: return "words";
    case 3: return "double";
    case 4: return "dotted";
    case 6: return "thick";
    case 7: return "dash";
    case 9: return "dotDash";
    case 10: return "dotDotDash";
    case 11: return "wave";
    default: return "single";
    }
}

std::string tabKind(int n) {
    switch (n) {
    case 1: return "center";
    case 2: return "right";
    case 3: return "decimal";
    case 4: return "bar";
    default: return "left";
    }
}

// Bytes from 0x80 up count as letters, which keeps the multi-byte characters of UTF-8 in one
// piece: "Größe" is one word. The parameter is unsigned because isalnum is undefined for negative
// values.
bool isWordChar(unsigned char c) { return std::isalnum(c) || c >= 0x80; }

// Every text node of the fragment with whole words equal to a placeholder
// replaced by its value.
void replaceIn(pugi::xml_node root, const Replacements& values) {
    // Matching by local name finds text elements under whatever prefix the document uses. Each
    // text node is looked at by itself, so a placeholder is found only when it lies within one
    // run's text.
    for (pugi::xpath_node x : root.select_nodes(".//*[local-name()='t']")) {
        pugi::xml_node t = x.node();
        const std::vector<std::string> words = splitWords(t.text().get());
        std::string joined;
        bool changed = false;
        for (const auto& w : words) {
            // The comparison includes the blanks a word carries: in "KXXC [EUR]" the placeholder
            // "EUR" is found, "KXXC" is not, but "KXXC " is. With duplicate placeholders the first
            // pair wins, and an inserted value is not searched again.
            const auto hit = std::find_if(values.begin(), values.end(), [&w](const auto& v) { return v.first == w; });
            if (hit == values.end()) {
                joined += w;
                continue;
            }
            joined += xmlSafe(hit->second);
            changed = true;
        }
        // Untouched nodes are not written back, so they keep their exact form.
        if (!changed) continue;
        t.text().set(joined.c_str());
        // A value may begin or end with blanks, which a word processor drops unless the element
        // asks to preserve them.
        if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
    }
}

std::string replaceInFragment(const std::string& xml, const Replacements& values, const std::string& namespaces) {
    pugi::xml_document doc;
    // The wrapper gives the fragment one root element, even when it is empty or holds several
    // runs, and declares the prefixes used inside. Only its children are serialized again, so it
    // never reaches the result.
    const std::string wrapped = "<x " + namespaces + ">" + xml + "</x>";
    // parse_ws_pcdata keeps text nodes made only of blanks; without it a run holding a single
    // space would come back empty. A fragment that does not parse is returned unchanged.
    if (!doc.load_string(wrapped.c_str(), pugi::parse_default | pugi::parse_ws_pcdata)) return xml;
    replaceIn(doc.first_child(), values);
    std::string out;
    for (auto c : doc.first_child().children()) out += serializeNode(c);
    return out;
}

// The part a relationship target names, relative to the folder "word/".
std::string partOf(const std::string& target) {
    // A leading slash means the path counts from the package root: "/word/media/a.png" gives
    // "word/media/a.png", and so does "media/a.png" through the line below.
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "word/" + target;
}

}  // namespace

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        // Each round takes at least one byte, and the words joined in order give the text back
        // exactly; replaceIn relies on that. "12.50 EUR" becomes "12", ".", "50 ", "EUR", while a
        // blank at the very start is a word of its own.
        const std::size_t start = i;
        if (isWordChar(static_cast<unsigned char>(text[i]))) {
            while (i < text.size() && isWordChar(static_cast<unsigned char>(text[i]))) ++i;
            while (i < text.size() && text[i] == ' ') ++i;
        } else {
            ++i;
        }
        words.push_back(text.substr(start, i - start));
    }
    return words;
}

Package wordTemplate(const std::vector<std::string>& headerLines) {
    const std::string ns =
        " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
        " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:hdr" + ns + ">";
    for (const auto& line : headerLines) {
        // Positions are in twips, 567 to the centimetre: 4536 is 8 cm and 9072 is 16 cm. The text
        // area is 11906 - 1417 - 1134 = 9355 twips wide, so the right stop lies just inside it.
        header +=
            "<w:p><w:pPr><w:tabs><w:tab w:val=\"center\" w:pos=\"4536\"/><w:tab w:val=\"right\" w:pos=\"9072\"/>"
            "</w:tabs></w:pPr>";
        // Tabs in a line become tab elements between the runs.
        std::size_t start = 0;
        // "A\t{PAGE}" gives a run "A", a tab and the field. An empty piece writes no run but its
        // tab still counts, so "\tB" puts B at the centre stop. After a tab at the end, start
        // equals the line's length, which substr accepts and answers with an empty piece.
        for (;;) {
            const std::size_t at = line.find('\t', start);
            const std::string piece = line.substr(start, at == std::string::npos ? std::string::npos : at - start);
            // Only a piece that is exactly "{PAGE}" becomes the field; "Page {PAGE}" stays plain
            // text. The 1 inside is the result shown until the field is updated.
            if (piece == "{PAGE}")
                header += "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple>";
            else if (!piece.empty())
                header += "<w:r><w:t xml:space=\"preserve\">" + escape(piece) + "</w:t></w:r>";
            if (at == std::string::npos) break;
            header += "<w:r><w:tab/></w:r>";
            start = at + 1;
        }
        header += "</w:p>";
    }
    // Without any line the header would have no block element at all.
    if (headerLines.empty()) header += "<w:p/>";
    header += "</w:hdr>";
    Package p;
    // The main part is declared with the template type here; fromTemplate changes it when a
    // document is made.
    p.setPart("[Content_Types].xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/word/document.xml\" ContentType=\""
              "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/>"
              "<Override PartName=\"/word/header1.xml\" ContentType=\"" +
                  std::string(kHeaderType) +
                  "\"/>"
                  "</Types>");
    p.setPart("_rels/.rels",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
              "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    // rId1 in the header reference has to match the relationship id written in the next part,
    // which leads to header1.xml.
    p.setPart("word/document.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document" + ns +
                  "><w:body><w:p/><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/>"
                  "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1417\" w:right=\"1134\" "
                  "w:bottom=\"1134\" w:left=\"1417\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"
                  "</w:sectPr></w:body></w:document>");
    p.setPart("word/_rels/document.xml.rels",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"" +
                  std::string(kHeaderRel) +
                  "\" Target=\"header1.xml\"/>"
                  "</Relationships>");
    p.setPart("word/header1.xml", header);
    return p;
}

bool WordDocument::fromTemplate(const std::string& path) {
    error_.clear();
    sections_.clear();
    // Nothing of a paragraph begun in the document before stays.
    open_ = false;
    pPr_.clear();
    runs_.clear();
    if (!package_.load(path)) {
        error_ = package_.error();
        return false;
    }
    const std::string* body = package_.part("word/document.xml");
    const std::string* types = package_.part("[Content_Types].xml");
    pugi::xml_document doc, ct, rels;
    // The parsed trees hold their own copy of the text, so the changes made to the package below
    // do not touch them.
    if (!body || !types || !doc.load_string(body->c_str()) || !ct.load_string(types->c_str())) {
        error_ = path + ": no word-processing document";
        return false;
    }
    // A body without relationships is allowed: rels then stays empty, the loop over it does
    // nothing, and save creates the root element.
    if (const std::string* r = package_.part("word/_rels/document.xml.rels")) rels.load_string(r->c_str());

    // Macro parts, their relationships and types go.
    std::vector<std::string> drop;
    // Names are gathered first and removed in a second loop, so no part disappears during the walk
    // over names().
    for (const auto& name : package_.names())
        if (isMacroPart(name)) drop.push_back(name);
    for (const auto& name : drop) package_.removePart(name);
    pugi::xml_node relRoot = rels.child("Relationships");
    for (pugi::xml_node r = relRoot.first_child(); r;) {
        // The next sibling is fetched before a possible removal, because a removed node can no
        // longer lead to it. The loop over the content types does the same.
        pugi::xml_node next = r.next_sibling();
        if (isMacroPart(r.attribute("Type").value()) || isMacroPart(r.attribute("Target").value()))
            relRoot.remove_child(r);
        r = next;
    }
    pugi::xml_node typeRoot = ct.child("Types");
    for (pugi::xml_node o = typeRoot.first_child(); o;) {
        pugi::xml_node next = o.next_sibling();
        // Default entries have no PartName, so the string is empty, neither test matches and they
        // stay.
        const std::string partName = o.attribute("PartName").value();
        if (isMacroPart(partName))
            typeRoot.remove_child(o);
        else if (partName == "/word/document.xml")
            o.attribute("ContentType") = kDocumentType;
        o = next;
    }
    package_.setPart("[Content_Types].xml", serializeDoc(ct));
    // Kept apart from the package, because save adds the header and cover relationships to a fresh
    // parse of this text each time.
    documentRels_ = serializeDoc(rels);

    pugi::xml_node root = doc.document_element();
    rootAttributes_.clear();
    // Each attribute is stored with a blank in front, so the string can be put straight behind an
    // element name, and insertCover can look for " name=" in it.
    for (auto a : root.attributes()) rootAttributes_ += std::string(" ") + a.name() + "=\"" + escape(a.value()) + "\"";

    // The header and page layout of the template's last section.
    templateHeader_ = kEmptyHeader;
    templateHeaderRels_.clear();
    sectionProps_.clear();
    // Only the sectPr directly under the body is read. Earlier sections of a template keep theirs
    // inside paragraphs, and those are not used.
    pugi::xml_node sect = root.child("w:body").child("w:sectPr");
    for (auto c : sect.children()) {
        const std::string name = c.name();
        if (name == "w:headerReference") {
            // References for first and even pages are dropped; every section gets one default
            // header.
            if (std::string(c.attribute("w:type").value()) != "default") continue;
            const std::string id = c.attribute("r:id").value();
            pugi::xml_node rel = relRoot.find_child_by_attribute("Relationship", "Id", id.c_str());
            const std::string part = partOf(rel.attribute("Target").value());
            if (const std::string* h = package_.part(part)) templateHeader_ = *h;
            // The relationships of a part lie in a "_rels" folder beside it: "word/header1.xml"
            // gives "word/_rels/header1.xml.rels".
            const std::string relPart = part.substr(0, part.rfind('/')) + "/_rels" + part.substr(part.rfind('/')) +
                                        ".rels";
            if (const std::string* hr = package_.part(relPart)) templateHeaderRels_ = *hr;
            continue;
        }
        // save writes the section type and page numbering itself, so the template's would appear
        // twice. titlePg asks for a separate first-page header, which is not carried over. Footer
        // references do pass through, and their ids stay valid because documentRels_ keeps the
        // template's relationships.
        if (name == "w:type" || name == "w:pgNumType" || name == "w:titlePg") continue;
        sectionProps_.emplace_back(name, serializeNode(c));
    }
    return true;
}

void WordDocument::newSection() {
    // Closing first puts the pending paragraph into the section it was typed in, not the new one.
    closeParagraph();
    Section s;
    s.header = templateHeader_;
    sections_.push_back(std::move(s));
}

void WordDocument::closeParagraph() {
    // Does nothing without an open paragraph, so callers need not check. An open paragraph without
    // text is still stored, as an empty line.
    if (!open_) return;
    if (sections_.empty()) newSection();
    sections_.back().paragraphs.push_back({pPr_, runs_, false});
    pPr_.clear();
    runs_.clear();
    open_ = false;
}

void WordDocument::newParagraph() {
    closeParagraph();
    // The section exists before open_ is set, so an open paragraph has a section to go to.
    if (sections_.empty()) newSection();
    open_ = true;
}

void WordDocument::addTabStop(const TabStop& tab) {
    if (!open_) newParagraph();
    // Tab positions are in twips, 20 to the point: 226.8 points become 4536.
    const long twips = std::lround(tab.points * 20);
    const std::string stop = "<w:tab w:val=\"" + tabKind(tab.alignment) + "\" w:pos=\"" + std::to_string(twips) +
                             "\"/>";
    if (pPr_.empty()) pPr_ = "<w:tabs></w:tabs>";
    // pPr_ is either empty or ends with the closing tabs tag. The new stop goes right before that
    // tag, which keeps the stops in the order of the calls; anything else added at the end of pPr_
    // would break this.
    pPr_.insert(pPr_.size() - std::string("</w:tabs>").size(), stop);
}

// content has to be finished XML, as it goes in unescaped; type escapes its text before the call.
// A paragraph is opened when none is, so typing can start right after fromTemplate.
void WordDocument::runXml(const std::string& content, bool underline) {
    if (!open_) newParagraph();
    std::string props;
    if (!font_.name.empty()) {
        const std::string n = escape(font_.name);
        // The properties are appended in the order the schema prescribes: fonts, bold, italic,
        // sizes, underline. A new one has to go in at its place in that order.
        props += "<w:rFonts w:ascii=\"" + n + "\" w:hAnsi=\"" + n + "\" w:cs=\"" + n + "\"/>";
    }
    if (font_.bold) props += "<w:b/>";
    if (font_.italic) props += "<w:i/>";
    if (font_.size > 0) {
        // Sizes are in half points: 10.5 becomes 21. A size of 0 writes nothing, so the template's
        // size applies.
        const std::string half = std::to_string(std::lround(font_.size * 2));
        props += "<w:sz w:val=\"" + half + "\"/><w:szCs w:val=\"" + half + "\"/>";
    }
    if (underline && font_.underline != 0) props += "<w:u w:val=\"" + underlineKind(font_.underline) + "\"/>";
    runs_ += "<w:r>" + (props.empty() ? std::string() : "<w:rPr>" + props + "</w:rPr>") + content + "</w:r>";
}

void WordDocument::type(const std::string& text, bool underline) {
    // Empty text does not open a paragraph either.
    if (text.empty()) return;
    runXml("<w:t xml:space=\"preserve\">" + escape(text) + "</w:t>", underline);
}

void WordDocument::tab(bool underline) { runXml("<w:tab/>", underline); }

void WordDocument::lineBreak() { runXml("<w:br/>", true); }

void WordDocument::pageBreak() {
    runXml("<w:br w:type=\"page\"/>", true);
    // The break ends the paragraph it stands in, and the tab stops go with it; they have to be set
    // again for the text that follows.
    closeParagraph();
}

void WordDocument::replaceInHeader(int section, const Replacements& values) {
    // Sections count from 1, and a number outside the range is ignored silently.
    if (section < 1 || section > sections()) return;
    pugi::xml_document doc;
    std::string& header = sections_[static_cast<std::size_t>(section - 1)].header;
    if (!doc.load_string(header.c_str(), pugi::parse_default | pugi::parse_ws_pcdata)) return;
    replaceIn(doc.document_element(), values);
    // Only this section's copy changes; the template's header and the other sections keep their
    // placeholders.
    header = serializeDoc(doc);
}

void WordDocument::replaceInBody(int section, const Replacements& values) {
    // Text still being typed has to be stored first, or it would be missed. This ends the
    // paragraph even if the section number turns out to be out of range.
    closeParagraph();
    if (section < 1 || section > sections()) return;
    // Both sets of declarations are needed, since the section may be a cover that uses prefixes
    // the template does not have.
    const std::string namespaces = rootAttributes_ + coverNamespaces_;
    for (Paragraph& p : sections_[static_cast<std::size_t>(section - 1)].paragraphs)
        p.content = replaceInFragment(p.content, values, namespaces);
}

bool WordDocument::insertCover(const std::string& path) {
    closeParagraph();
    Package cover;
    if (!cover.load(path)) {
        error_ = cover.error();
        return false;
    }
    const std::string* body = cover.part("word/document.xml");
    pugi::xml_document doc, rels, types;
    if (!body || !doc.load_string(body->c_str(), pugi::parse_default | pugi::parse_ws_pcdata)) {
        error_ = path + ": no word-processing document";
        return false;
    }
    if (const std::string* r = cover.part("word/_rels/document.xml.rels")) rels.load_string(r->c_str());
    if (const std::string* t = cover.part("[Content_Types].xml")) types.load_string(t->c_str());
    pugi::xml_node root = doc.document_element();
    // An attribute already present is skipped, because a repeated one would make the XML
    // ill-formed. The blank in front and the "=" behind keep the search to whole names: "
    // xmlns:w=" does not match " xmlns:w14=".
    for (auto a : root.attributes())
        if (rootAttributes_.find(std::string(" ") + a.name() + "=") == std::string::npos &&
            coverNamespaces_.find(std::string(" ") + a.name() + "=") == std::string::npos)
            coverNamespaces_ += std::string(" ") + a.name() + "=\"" + escape(a.value()) + "\"";

    // The content's own relationships (pictures, links) come along under
    // new ids; styles, settings and the like stay the template's.
    std::vector<std::pair<std::string, std::string>> renamed;
    for (auto r : rels.child("Relationships").children("Relationship")) {
        const std::string type = r.attribute("Type").value();
        // The last segment of the type names the kind: ".../relationships/image" gives "image".
        const std::string kind = type.substr(type.rfind('/') + 1);
        if (kind != "image" && kind != "hyperlink" && kind != "oleObject" && kind != "package") continue;
        // The counter goes up before the part is looked up, so a relationship without its part
        // leaves a gap in the numbers. The ids differ from the "rIdTamoH" ones save gives to
        // headers.
        const std::string id = "rIdTamoC" + std::to_string(++extraRels_);
        std::string target = r.attribute("Target").value();
        const bool external = std::string(r.attribute("TargetMode").value()) == "External";
        if (!external) {
            const std::string part = partOf(target);
            const std::string* data = cover.part(part);
            if (!data) continue;
            // The number keeps copies apart from the template's parts and from each other, even
            // when two folders hold the same file name: "word/media/image1.png" as number 3
            // becomes "word/tamocover3_image1.png". substr(5) then cuts off "word/", as targets
            // are relative to that folder.
            const std::string copy = "word/tamocover" + std::to_string(extraRels_) + "_" +
                                     part.substr(part.rfind('/') + 1);
            package_.setPart(copy, *data);
            target = copy.substr(5);
            const std::string ext = copy.substr(copy.rfind('.') + 1);
            pugi::xml_node def = types.child("Types").find_child_by_attribute("Default", "Extension", ext.c_str());
            if (def) contentOverrides_.emplace_back("/" + copy, def.attribute("ContentType").value());
            pugi::xml_node over = types.child("Types").find_child_by_attribute("Override", "PartName",
                                                                               ("/" + part).c_str());
            if (over) contentOverrides_.emplace_back("/" + copy, over.attribute("ContentType").value());
        }
        coverRels_ += "<Relationship Id=\"" + id + "\" Type=\"" + escape(type) + "\" Target=\"" + escape(target) +
                      "\"" + (external ? " TargetMode=\"External\"" : "") + "/>";
        renamed.emplace_back(r.attribute("Id").value(), id);
    }

    Section s;
    s.header = kEmptyHeader;
    for (pugi::xml_node c : root.child("w:body").children()) {
        // The cover's closing section properties are left out, as save writes its own for each
        // section.
        if (std::string(c.name()) == "w:sectPr") continue;
        // Sections of the cover's own are not carried over.
        for (pugi::xpath_node x : c.select_nodes(".//*[local-name()='sectPr']"))
            x.node().parent().remove_child(x.node());
        for (pugi::xpath_node x :
             c.select_nodes(".//@*[local-name()='id' or local-name()='embed' or local-name()='link']")) {
            pugi::xml_attribute a = x.attribute();
            const std::string name = a.name();
            // The query also finds attributes such as w:id, which number bookmarks and the like;
            // only those with the prefix "r:" refer to relationships.
            if (name.rfind("r:", 0) != 0) continue;
            for (const auto& [from, to] : renamed)
                if (from == a.value()) {
                    // Leaving the loop after the first hit means an id is exchanged once at most.
                    a.set_value(to.c_str());
                    break;
                }
        }
        // Stored raw, because a body element may be a table or a complete paragraph with its own
        // properties; save writes it without wrapping it in w:p.
        s.paragraphs.push_back({"", serializeNode(c), true});
    }
    sections_.insert(sections_.begin(), std::move(s));
    return true;
}

bool WordDocument::save(const std::string& path) {
    closeParagraph();
    if (sections_.empty()) newSection();
    error_.clear();
    pugi::xml_document rels, types;
    rels.load_string(documentRels_.c_str());
    // Without relationships from the template there is no root element to append to, so one is
    // made here.
    if (!rels.child("Relationships")) {
        auto r = rels.append_child("Relationships");
        r.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
    }
    // Relies on fromTemplate having succeeded, which stored this part in package_.
    types.load_string(package_.part("[Content_Types].xml")->c_str());
    pugi::xml_node typeRoot = types.child("Types");
    auto override = [&typeRoot](const std::string& part, const std::string& type) {
        // An entry already present for a part stays as it is; a part may have only one override.
        if (typeRoot.find_child_by_attribute("Override", "PartName", part.c_str())) return;
        pugi::xml_node o = typeRoot.append_child("Override");
        o.append_attribute("PartName") = part.c_str();
        o.append_attribute("ContentType") = type.c_str();
    };
    for (const auto& [part, type] : contentOverrides_) override(part, type);
    // The generated parts go into a copy, so package_ stays as fromTemplate and insertCover left
    // it, and the document can be typed on and saved again.
    Package copy = package_;

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document" + rootAttributes_ +
                      coverNamespaces_ + "><w:body>";
    // Section properties have a fixed order in the schema, and these elements come after the page
    // numbering. The first one met in the loop below is the sign to write the numbering in front
    // of it.
    static const char* const kAfterPageNumbers[] = {"w:cols",      "w:formProt",      "w:vAlign",
                                                    "w:noEndnote", "w:textDirection", "w:bidi",
                                                    "w:rtlGutter", "w:docGrid",       "w:printerSettings"};
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const Section& s = sections_[i];
        const std::string n = std::to_string(i + 1);
        const std::string part = "word/tamoheader" + n + ".xml";
        copy.setPart(part, s.header);
        // Each header part looks up its pictures in its own relationships part, so the template's
        // is repeated under every new header name.
        if (!templateHeaderRels_.empty()) copy.setPart("word/_rels/tamoheader" + n + ".xml.rels", templateHeaderRels_);
        override("/" + part, kHeaderType);
        pugi::xml_node rel = rels.child("Relationships").append_child("Relationship");
        rel.append_attribute("Id") = ("rIdTamoH" + n).c_str();
        rel.append_attribute("Type") = kHeaderRel;
        rel.append_attribute("Target") = ("tamoheader" + n + ".xml").c_str();

        std::string sect = "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdTamoH" + n + "\"/>";
        bool typed = false, numbered = false;
        // Only the first section gets a start number, and the others count on. With a cover
        // inserted, the cover is that first section.
        const std::string pageNumbers = i == 0 ? "<w:pgNumType w:start=\"" + std::to_string(startPage_) + "\"/>"
                                               : std::string();
        for (const auto& [name, xml] : sectionProps_) {
            // The section type has its place after references and note properties, before the
            // rest. With pgSz, pgMar and cols from the template, section 1 becomes: header
            // reference, type, pgSz, pgMar, pgNumType, cols.
            if (!typed && name != "w:headerReference" && name != "w:footerReference" && name != "w:footnotePr" &&
                name != "w:endnotePr") {
                sect += "<w:type w:val=\"nextPage\"/>";
                typed = true;
            }
            if (!numbered && std::find(std::begin(kAfterPageNumbers), std::end(kAfterPageNumbers), name) !=
                                 std::end(kAfterPageNumbers)) {
                sect += pageNumbers;
                numbered = true;
            }
            sect += xml;
        }
        // Catches what the loop had no place for: a template with only pgSz and pgMar gets its
        // page numbering here, at the end.
        if (!typed) sect += "<w:type w:val=\"nextPage\"/>";
        if (!numbered) sect += pageNumbers;
        sect += "</w:sectPr>";

        const bool last = i + 1 == sections_.size();
        // A section ends with a paragraph that carries its properties.
        std::vector<Paragraph> paragraphs = s.paragraphs;
        // A raw element cannot take section properties, so a cover followed by typed sections gets
        // an empty paragraph to carry them. A section without paragraphs gets one as well.
        if (paragraphs.empty() || (!last && paragraphs.back().raw)) paragraphs.push_back({"", "", false});
        for (std::size_t p = 0; p < paragraphs.size(); ++p) {
            const Paragraph& para = paragraphs[p];
            if (para.raw) {
                out += para.content;
                continue;
            }
            const bool carries = !last && p + 1 == paragraphs.size();
            // The section properties follow the tab stops, as the schema orders them within a
            // paragraph's properties.
            const std::string props = para.pPr + (carries ? sect : std::string());
            out += "<w:p>" + (props.empty() ? std::string() : "<w:pPr>" + props + "</w:pPr>") + para.content + "</w:p>";
        }
        // The last section is the exception: its properties stand directly under the body, after
        // the content.
        if (last) out += sect;
    }
    out += "</w:body></w:document>";
    // coverRels_ is a row of Relationship elements without a root, which append_buffer parses
    // straight into the existing one. When it is empty, nothing is added.
    rels.child("Relationships").append_buffer(coverRels_.c_str(), coverRels_.size());

    copy.setPart("word/document.xml", out);
    copy.setPart("word/_rels/document.xml.rels", serializeDoc(rels));
    copy.setPart("[Content_Types].xml", serializeDoc(types));
    if (!copy.save(path)) {
        error_ = copy.error();
        return false;
    }
    return true;
}

std::string WordDocument::headerXml(int section) const {
    if (section < 1 || section > sections()) return {};
    return sections_[static_cast<std::size_t>(section - 1)].header;
}

// Gives the stored runs as XML, without the paragraph elements and tab stops around typed text. A
// paragraph still open is not included, since a const method cannot close it.
std::string WordDocument::bodyXml(int section) const {
    if (section < 1 || section > sections()) return {};
    std::string out;
    for (const auto& p : sections_[static_cast<std::size_t>(section - 1)].paragraphs) out += p.content;
    return out;
}

}  // namespace tamo::office
