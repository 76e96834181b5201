#pragma once
// Office Open XML word-processing documents without an office program: a new
// document made from a template (.dotx), typed paragraph by paragraph into
// next-page sections that each carry their own copy of the template's page
// header, and saved complete. Texts enter the XML only as text nodes.
#include <string>
#include <utility>
#include <vector>

#include "platform/office/xlsx.h"

namespace tamo::office {

// A run's look.
struct RunFont {
    std::string name;
    double size = 0;  // points; 0 keeps the template's
    bool bold = false;
    bool italic = false;
    // 0 none, 1 single, 3 double; other numbers as the word-processing
    // underline kinds of the same number (2 words, 4 dotted, 6 thick,
    // 7 dash, 9 dot-dash, 10 dot-dot-dash, 11 wave), unknown ones single.
    int underline = 0;
};

// Tab alignment: 0 left, 1 centre, 2 right, 3 decimal, 4 bar; others left.
struct TabStop {
    double points = 0;
    int alignment = 0;
};

// Placeholder and value, compared in this order.
using Replacements = std::vector<std::pair<std::string, std::string>>;

// The words of a text: a run of letters and digits with the blanks after
// it; every other character is a word of its own. "KXXC [EUR]" is
// "KXXC ", "[", "EUR", "]".
std::vector<std::string> splitWords(const std::string& text);

// A template (.dotx) of A4 pages whose page header holds these lines, one
// paragraph each with a centre tab stop at 8 cm and a right one at 16 cm:
// what the master-data tool writes for the shipped templates. A piece
// "{PAGE}" between tabs is the page-number field.
Package wordTemplate(const std::vector<std::string>& headerLines);

class WordDocument {
public:
    // A new document from the template: its parts copied, macro parts left
    // out. False with error() when the template is missing or no document.
    bool fromTemplate(const std::string& path);

    // Starts the next section on a new page (the first call starts section
    // 1). Its primary page header is a copy of the template's.
    void newSection();
    int sections() const { return static_cast<int>(sections_.size()); }
    // Page numbering of section 1 restarts at this number.
    void setStartPage(int page) { startPage_ = page; }

    // A new paragraph with no tab stops.
    void newParagraph();
    void addTabStop(const TabStop& tab);
    // The current paragraph loses its tab stops.
    void clearTabStops() { pPr_.clear(); }
    void setFont(const RunFont& font) { font_ = font; }
    // Text in the current font; the underline can be switched off for a tab.
    void type(const std::string& text, bool underline = true);
    void tab(bool underline);
    void lineBreak();
    // A page break; the text after it is a new paragraph.
    void pageBreak();

    // Replaces the whole words equal to a placeholder in the page header of
    // section n (from 1), or in the body of section n.
    void replaceInHeader(int section, const Replacements& values);
    void replaceInBody(int section, const Replacements& values);

    // Puts the body of a document (with the parts it refers to) in front as
    // a section of its own with an empty page header; the typed sections
    // move up by one. False with error() when it cannot be read.
    bool insertCover(const std::string& path);

    // Writes the document beside the target and renames it into place.
    [[nodiscard]] bool save(const std::string& path);
    const std::string& error() const { return error_; }

    // The text of the page header or body of section n, for reading back.
    std::string headerXml(int section) const;
    std::string bodyXml(int section) const;

private:
    struct Paragraph {
        std::string pPr;      // inner properties (tab stops)
        std::string content;  // runs; or a whole body element when raw
        bool raw = false;
    };
    struct Section {
        std::vector<Paragraph> paragraphs;
        std::string header;  // the header part's XML
    };
    void closeParagraph();
    void runXml(const std::string& content, bool underline);

    Package package_;
    std::string templateHeader_;
    std::string templateHeaderRels_;
    std::string rootAttributes_;  // namespaces of the document element
    std::string documentRels_;    // the template's relationships of the body
    // The template's section properties by element name (page size,
    // margins ...), in their order; page header and numbering are ours.
    std::vector<std::pair<std::string, std::string>> sectionProps_;
    std::vector<std::pair<std::string, std::string>> contentOverrides_;  // part, type added on save
    std::vector<Section> sections_;
    std::string pPr_, runs_;
    bool open_ = false;
    RunFont font_;
    int startPage_ = 1;
    int extraRels_ = 0;
    std::string coverRels_;
    std::string coverNamespaces_;
    std::string error_;
};

}  // namespace tamo::office
