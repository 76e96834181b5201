// The page model written as a Word document, read back with python-docx and
// opened in LibreOffice Writer.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/oxxl.h"
#include "app/tests/workbook_readback.h"
#include "platform/fs/fault.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/office/docx.h"
#include "platform/office/xlsx.h"
#include "tender/print/lvp.h"
#include "tender/print/oywp.h"
#include "tender/tests/lvprint_testenv.h"

namespace {

namespace lvpwgt = tamo::gui::test;
using tamo::tender::LVP;
using tamo::tender::OYWPFONT;
using tamo::tender::OYWPHEADER;
using tamo::tender::OYWPITEM;
using tamo::tender::OYWPLINE;
using tamo::tender::OYWPOBJECT;
using tamo::tender::OYWPTAB;

// One fact a line of a written document:
//   section <n> linked=<bool> start=<restart number or ""> header=<paragraph texts joined by |>
//   p <section> <tab stops pos:kind joined by ,> :: <text>
// In a text a manual line break is "\n" (shown as "/"), a tab "<T>" or an
// underlined tab "<T_>", a page break "<PB>", an underlined text "_text_".
constexpr const char* kLvpWordReadScript = R"PY(
import sys, docx
from docx.oxml.ns import qn
d = docx.Document(sys.argv[1])
for i, s in enumerate(d.sections, 1):
    pg = s._sectPr.find(qn('w:pgNumType'))
    st = pg.get(qn('w:start')) if pg is not None and pg.get(qn('w:start')) else ''
    print('section %d linked=%s start=%s header=%s' % (i, s.header.is_linked_to_previous, st,
          '|'.join(p.text for p in s.header.paragraphs)))
sec = 1
for p in d.element.body.findall(qn('w:p')):
    tabs = ','.join('%s:%s' % (t.get(qn('w:pos')), t.get(qn('w:val'))) for t in p.findall('./w:pPr/w:tabs/w:tab', p.nsmap))
    out = ''
    for r in p.findall(qn('w:r')):
        u = r.find('./w:rPr/w:u', r.nsmap)
        under = u is not None and u.get(qn('w:val')) != 'none'
        for c in r:
            if c.tag == qn('w:t'):
                out += ('_%s_' % c.text) if under else (c.text or '')
            elif c.tag == qn('w:tab'):
                out += '<T_>' if under else '<T>'
            elif c.tag == qn('w:br'):
                out += '<PB>' if c.get(qn('w:type')) == 'page' else '/'
    print('p %d %s :: %s' % (sec, tabs, out))
    if p.find('./w:pPr/w:sectPr', p.nsmap) is not None:
        sec += 1
)PY";

// The prefix stays in the lines. "p " picks the paragraphs of the whole document and "p 1 ", with
// its closing blank, those of section 1 only.
std::vector<std::string> lvpWordLines(const std::string& out, const std::string& prefix) {
    return readback::lines(out, prefix);
}

// Builds the page model by hand, without a layout file: wordJob supplies fonts, tabs and options,
// model or the test supplies the objects, PRINT writes LV.docx and readBack turns it into lines to
// compare.
class LvPrintWordTest : public lvprint_test::LvPrintEnv {
protected:
    void SetUp() override {
        LvPrintEnv::SetUp();
        open();
        // Replaces the step that opens the finished document, so no program starts and the tests
        // can see which files would have been shown.
        tamo::app::setWorkbookOpener([this](const std::string& path) { opened.push_back(path); });
        templ = in("lvword.dotx");
        // Each string is one header paragraph with its tabs. KXXC stands in it twice: alone it
        // becomes "[EUR]", but in "KXXC \tend" the blank belongs to the word, so that one must
        // stay as it is.
        ASSERT_TRUE(tamo::office::wordTemplate({"KXXT\tKXXS\tKXXD", "KXXAG\tKXXAN", "KXXPB\tKXXPN\tKXXC", "KXXC \tend"})
                        .save(templ));
        // Has three lines on purpose: the header shows only the first, while the cover asks for
        // single lines by number.
        pa._XCADRESSEAUFTRAGGEBER = "Stadt Musterhausen\r\nBauamt\r\nMarkt 1";
        pa._XCADRESSEAUFTRAGNEHMER = "Elektro Huber";
        pa._XCPROJEKTBEZ = "Schule";
        pa._XCPROJEKTNUMMER = "P-77";
    }
    // The hook captures this fixture and outlives it unless it is cleared here.
    void TearDown() override { tamo::app::setWorkbookOpener({}); }

    // A job with two fonts (2 underlined) and three tab stops, output in
    // the test folder.
    std::unique_ptr<LVP> wordJob() {
        auto j = job();
        OYWPFONT plain;
        plain._XCFONT = "Arial";
        plain._XFSIZE = 11;
        OYWPFONT under = plain;
        under._XSIUNDERLINE = OYWPFONT::KUNDERLINESINGLE;
        under._XLBOLD = true;
        // Items name fonts by their number from 1, so font 2 is the underlined one.
        j->_XAFONTS = {plain, under};
        OYWPTAB t1, t2, t3;
        t1._XFPOSITION = 1;
        t2._XFPOSITION = 10;
        t2._XSIALIGNMENT = OYWPTAB::KALINGNMENTRIGHT;
        t3._XFPOSITION = 5;
        // The stops are at 1, 10 and 5 cm, not in ascending order, so an item's number must pick
        // the stop by its place in this list and not by its distance from the margin.
        j->_XATABS = {t1, t2, t3};
        j->_XCOPTIONDOTFILE = templ;
        j->_XCOPTIONOUTFILE = in("LV.docx");
        j->_XCOPTIONTITLE = "Ausschreibung";
        j->_XCOPTIONPRINTDATE = "18.12.2026";
        // Expected only at the first section of the document; the later ones carry on counting.
        j->_XIOPTIONSTARTPAGE = 7;
        // The total shown in the progress messages, as in "1/3". It is set by hand because these
        // tests do no layout of their own.
        j->_XIPAGES = 3;
        return j;
    }
    // An item is given as type, tab, font and text: {"EP", 2, 2, "12,50"} stands at tab 2 in font
    // 2. Tab 0 means no tab stop and no tab character before the text.
    static std::shared_ptr<OYWPLINE> line(const std::string& id, std::vector<OYWPITEM> items, bool pageBreak = false) {
        auto l = std::make_shared<OYWPLINE>();
        l->_XCID = id;
        l->_XAITEMS = std::move(items);
        l->_XLPAGEBREAK = pageBreak;
        return l;
    }
    static OYWPOBJECT block(const std::vector<std::shared_ptr<OYWPLINE>>& lines) {
        OYWPOBJECT b;
        for (const auto& l : lines) b.ADDLINE(l);
        return b;
    }
    // The model of the faults that matter: long-text lines joined, a data
    // line with its own tabs, an underlined item behind a tab, a separator
    // with a page break and a third section.
    void model(LVP& j) {
        // Each header object opens a new section with its text in the page header, so the three in
        // this model give three sections.
        j._XAOBJECTS.emplace_back(OYWPHEADER("HEADER_TITEL", 1, "Titel 01 Rohbau", 1));
        // The two lines of long text become one paragraph with a manual line break; the POSDATA
        // line after them must start a paragraph of its own.
        j._XAOBJECTS.emplace_back(block({line("POSDATA_LANGTEXT", {{"LANGTEXT", 1, 1, "Erste Zeile"}}),
                                         line("POSDATA_LANGTEXT", {{"LANGTEXT", 1, 1, "Zweite Zeile"}}),
                                         line("POSDATA", {{"OZ", 0, 1, "01.0010"}, {"EP", 2, 2, "12,50"}})}));
        // The break flag is on the second separator and means a break before it. In the document
        // it ends up at the end of the paragraph in front: "----<PB>", then "====".
        j._XAOBJECTS.emplace_back(block(
            {line("POSDATA_SEP2", {{"NIL", 0, 1, "----"}}), line("POSDATA_SEP2", {{"NIL", 0, 1, "===="}}, true)}));
        j._XAOBJECTS.emplace_back(OYWPHEADER("HEADER_TITEL", 2, "Titel 02 Ausbau", 2));
        // Tab 3 is the stop at 5 cm, which gives 2835 twips in the document.
        j._XAOBJECTS.emplace_back(block({line("POSDATA", {{"OZ", 3, 1, "02.0010"}})}));
        j._XAOBJECTS.emplace_back(OYWPHEADER("HEADER_SUM", 3, "Zusammenstellung", 3));
        j._XAOBJECTS.emplace_back(block({line("SUM_TEXT", {{"NIL", 0, 1, "Summe"}})}));
    }
    // A cover document: the client's address lines and the project.
    std::string cover() {
        // Starts from a complete package and replaces only the body, so the remaining parts of the
        // document stay valid.
        tamo::office::Package p = tamo::office::wordTemplate({});
        const std::string ns = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
        std::string body = "<w:document " + ns + "><w:body>";
        // The digit selects a line of the client's address. With three lines, KXXAG1 and KXXAG3
        // find a text and KXXAG5 finds none.
        for (const char* text : {"Deckblatt", "KXXAG1", "KXXAG3", "KXXAG5", "KXXPB"})
            body += std::string("<w:p><w:r><w:t>") + text + "</w:t></w:r></w:p>";
        body += "<w:sectPr/></w:body></w:document>";
        p.setPart("word/document.xml", body);
        std::string file = in("Deckblatt.docx");
        // ASSERT cannot be used here, as it returns without a value and this method returns a
        // string.
        EXPECT_TRUE(p.save(file));
        return file;
    }
    std::string readBack(const std::string& file) {
        const auto r = readback::python(kLvpWordReadScript, {file});
        // A script that fails puts its output into the message, otherwise only an empty result
        // would be seen by the comparisons.
        EXPECT_EQ(r.status, 0) << r.out;
        return r.out;
    }
    static std::string fileText(const std::string& file) {
        // Binary, so the comparisons with the old content are byte for byte.
        std::ifstream f(file, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    std::string templ;
    // Filled by the hook from SetUp, one path for each document that PRINT hands over for opening.
    std::vector<std::string> opened;
};

TEST_F(LvPrintWordTest, SectionsHeadersParagraphsAndBreaks) {
    auto j = wordJob();
    model(*j);
    ASSERT_TRUE(j->PRINT());
    const std::string out = readBack(in("LV.docx"));
    // %s stands for the section's title, the one part that differs between the sections.
    // Paragraphs are joined by |, as the script prints them.
    const std::string header =
        "header=Ausschreibung\t%s\t18.12.2026|Stadt Musterhausen\tElektro Huber|"
        "Schule\tP-77\t[EUR]|KXXC \tend";
    auto headerOf = [&header](const std::string& section) {
        std::string h = header;
        // Works on a copy, so the pattern can be used again for the next section.
        h.replace(h.find("%s"), 2, section);
        return h;
    };
    // linked=False means that each section has its own header. Only the first has a start number;
    // an empty one continues the count of the section before.
    EXPECT_EQ(lvpWordLines(out, "section"),
              (std::vector<std::string>{"section 1 linked=False start=7 " + headerOf("Titel 01 Rohbau"),
                                        "section 2 linked=False start= " + headerOf("Titel 02 Ausbau"),
                                        "section 3 linked=False start= " + headerOf("Zusammenstellung")}));
    // 1 cm = 567 twips; the joined long text keeps the first line's tab stop.
    EXPECT_EQ(lvpWordLines(out, "p "),
              (std::vector<std::string>{"p 1 567:left :: <T>Erste Zeile/<T>Zweite Zeile",
                                        "p 1 5669:right :: 01.0010<T>_12,50_", "p 1  :: ----<PB>",
                                        "p 1  :: ====", "p 2 2835:left :: <T>02.0010", "p 3  :: Summe"}));
    // Exactly one entry: the document is handed over once, under its final name.
    EXPECT_EQ(opened, std::vector<std::string>{in("LV.docx")});
    // front() also demands that nothing else is reported before the first page.
    EXPECT_EQ(owner.messages.front(), ">> Word >> Seite: 1/3");
    EXPECT_NE(std::find(owner.messages.begin(), owner.messages.end(), ">> Word >> Seite: 2/3"), owner.messages.end());
    EXPECT_NE(std::find(owner.messages.begin(), owner.messages.end(), ">> Word >> Formatierung: Zusammenstellung"),
              owner.messages.end());
}

TEST_F(LvPrintWordTest, DataLineTabStopsAndUnderlinedTab) {
    auto j = wordJob();
    j->_XAOBJECTS.emplace_back(OYWPHEADER("HEADER_TITEL", 1, "T", 1));
    // Unlike the data line in model, both items stand at a tab, so the stops at 1 cm and 10 cm
    // must come together in one paragraph.
    j->_XAOBJECTS.emplace_back(block({line("POSDATA", {{"OZ", 1, 1, "01"}, {"EP", 2, 2, "9,00"}})}));
    ASSERT_TRUE(j->PRINT());
    // Both tab stops of the new paragraph; the tab before the underlined
    // price stays without the line.
    EXPECT_EQ(lvpWordLines(readBack(in("LV.docx")), "p "),
              std::vector<std::string>{"p 1 567:left,5669:right :: <T>01<T>_9,00_"});
}

// A layout whose first stop stands at the left margin (the shipped one puts
// the OZ there): the line starts with the OZ, no tab is typed for it, and
// the price keeps the last stop instead of wrapping to the next line.
TEST_F(LvPrintWordTest, StopAtTheLeftMarginTypesNoTab) {
    auto j = wordJob();
    // Overrides the 1 cm from wordJob. The result lists neither a stop nor a tab character for the
    // OZ, only the stop at 10 cm for the price.
    j->_XATABS[0]._XFPOSITION = 0;
    j->_XAOBJECTS.emplace_back(OYWPHEADER("HEADER_TITEL", 1, "T", 1));
    j->_XAOBJECTS.emplace_back(block({line("POSDATA", {{"OZ", 1, 1, "01"}, {"EP", 2, 1, "9,00"}})}));
    ASSERT_TRUE(j->PRINT());
    EXPECT_EQ(lvpWordLines(readBack(in("LV.docx")), "p "), std::vector<std::string>{"p 1 5669:right :: 01<T>9,00"});
}

TEST_F(LvPrintWordTest, CoverGoesFirstWithEmptyHeader) {
    auto j = wordJob();
    model(*j);
    // Has to be set before PRINT; without a cover file the document begins with the first title.
    j->_XCOPTIONCOVERFILE = cover();
    ASSERT_TRUE(j->PRINT());
    const std::string out = readBack(in("LV.docx"));
    const auto sections = lvpWordLines(out, "section");
    // One section for the cover and three from the model.
    ASSERT_EQ(sections.size(), 4u);
    // The start number moves to the cover, now the first section, and the header is present but
    // empty, so the cover does not take over the one of the titles.
    EXPECT_EQ(sections[0], "section 1 linked=False start=7 header=");
    EXPECT_NE(sections[1].find("Titel 01 Rohbau"), std::string::npos);
    const auto paragraphs = lvpWordLines(out, "p 1 ");
    // The five paragraphs of the cover come back as six. The fourth is KXXAG5, emptied because the
    // address has no fifth line; the last is the added paragraph that carries the section break.
    EXPECT_EQ(paragraphs, (std::vector<std::string>{"p 1  :: Deckblatt", "p 1  :: Stadt Musterhausen",
                                                    "p 1  :: Markt 1", "p 1  :: ", "p 1  :: Schule", "p 1  :: "}));
    EXPECT_EQ(lvpWordLines(out, "p 2 ").front(), "p 2 567:left :: <T>Erste Zeile/<T>Zweite Zeile");
}

TEST_F(LvPrintWordTest, MacroPartsOfTheTemplateAreLeftOut) {
    tamo::office::Package p;
    ASSERT_TRUE(p.load(templ));
    p.setPart("word/vbaProject.bin", "macro code");
    // setPart replaces the whole part, so the relationship to the header is written again next to
    // the macro one.
    p.setPart("word/_rels/document.xml.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
              "header\" Target=\"header1.xml\"/><Relationship Id=\"rId9\" "
              "Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" "
              "Target=\"vbaProject.bin\"/></Relationships>");
    ASSERT_TRUE(p.save(templ));
    auto j = wordJob();
    // The macro part is added to the template before this job runs, since PRINT reads the template
    // file.
    model(*j);
    ASSERT_TRUE(j->PRINT());
    tamo::office::Package written;
    ASSERT_TRUE(written.load(in("LV.docx")));
    for (const auto& name : written.names()) EXPECT_EQ(name.find("vba"), std::string::npos) << name;
    // The relationship must go together with the part, or the document would point to something
    // that is not in the package.
    EXPECT_EQ(written.part("word/_rels/document.xml.rels")->find("vba"), std::string::npos);
    // The main part must be declared as a document, not as the template it was made from.
    EXPECT_EQ(written.part("[Content_Types].xml")->find("template.main"), std::string::npos);
    // Reading it with python-docx shows that the package still holds together after the removal.
    EXPECT_FALSE(lvpWordLines(readBack(in("LV.docx")), "section 1").empty());
}

// A template that is no zip, a missing cover and an output that cannot be
// replaced: the message, FALSE, and the old output as it was.
TEST_F(LvPrintWordTest, FailuresKeepTheOldFile) {
    struct Case {
        const char* name;
        // Runs on a job that is otherwise complete, so each case fails for its one reason.
        std::function<void(LVP&)> spoil;
        // The file named in the message: the one that caused the failure, which is the template or
        // cover in three cases and the output in the last.
        std::string shownFile;
    };
    const std::string notZip = in("kaputt.dotx");
    std::ofstream(notZip) << "kein Zip";
    const std::vector<Case> cases = {
        {"no zip", [&](LVP& j) { j._XCOPTIONDOTFILE = notZip; }, notZip},
        {"missing template", [&](LVP& j) { j._XCOPTIONDOTFILE = in("fehlt.dotx"); }, in("fehlt.dotx")},
        {"missing cover", [&](LVP& j) { j._XCOPTIONCOVERFILE = in("fehlt.docx"); }, in("fehlt.docx")},
        {"folder in the way",
         [&](LVP& j) {
             // A folder under the name of the output cannot be replaced by a file. It stays for
             // the check below.
             std::filesystem::create_directories(in("Ordner.docx"));
             j._XCOPTIONOUTFILE = in("Ordner.docx");
         },
         in("Ordner.docx")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(in("LV.docx"), std::ios::binary) << "alt"; }
        auto j = wordJob();
        model(*j);
        c.spoil(*j);
        // The list of shown boxes keeps growing over the cases, so only the difference counts.
        const auto boxes = lvpwgt::shownBoxes().size();
        // Queued in advance, because the box opens while PRINT is still running.
        lvpwgt::queueAnswer(tamo::gui::IDOK);
        EXPECT_FALSE(j->PRINT());
        ASSERT_EQ(lvpwgt::shownBoxes().size(), boxes + 1);
        EXPECT_EQ(lvpwgt::shownBoxes().back().text, "Kann Word-Dokument nicht erstellen:\r\n" + c.shownFile);
        EXPECT_NE(lvpwgt::shownBoxes().back().caption.find("Fehler"), std::string::npos);
        EXPECT_EQ(fileText(in("LV.docx")), "alt");
        // Only says something in the folder case, where the folder must have survived; for the
        // other cases the second half is true.
        EXPECT_TRUE(std::filesystem::is_directory(in("Ordner.docx")) || c.shownFile != in("Ordner.docx"));
        // A failed print must not hand over anything for opening, not even the old file.
        EXPECT_TRUE(opened.empty());
        // Nothing half written may be left beside the old document.
        EXPECT_FALSE(std::filesystem::exists(in("LV.docx.part~")));
    }
}

// The document written over an older one on a disk that fills up, or with
// one I/O error, at each call in turn: FALSE, the old document byte for byte
// with nothing beside it, and the box names the document and why.
TEST_F(LvPrintWordTest, ADocumentThatCannotBeWrittenLeavesTheOldOne) {
    // A full disk stays full, so ENOSPC hits every call from the n-th on. EIO hits one call only,
    // and the calls after it work again, which must not turn the failure into a success.
    for (const auto& [error, onwards] : {std::pair{ENOSPC, true}, std::pair{EIO, false}}) {
        const std::string reason = error == EIO ? "Ein-/Ausgabefehler." : "Der Datenträger ist voll.";
        long failed = 0;
        // n moves the fault one call further each time. Once n is greater than the number of calls
        // PRINT makes, no fault strikes, the document is written and the loop ends.
        for (long n = 1;; ++n) {
            // Keeps the loop finite if the faults never stop striking.
            ASSERT_LT(n, 50) << "the document was never written";
            { std::ofstream(in("LV.docx"), std::ios::binary) << "alt"; }
            auto j = wordJob();
            model(*j);
            const auto boxes = lvpwgt::shownBoxes().size();
            // Drops the failure remembered from the round before, so the reason in the box belongs
            // to this one.
            tamo::fs::clearWriteFailure();
            tamo::fs::failCalls(error, n, onwards ? -1 : 1);
            lvpwgt::queueAnswer(tamo::gui::IDOK);
            const bool printed = j->PRINT();
            // Read before the fault is cleared, and cleared before the checks below look at the
            // files.
            const long injected = tamo::fs::faultsInjected();
            tamo::fs::clearFault();
            // No fault was reached, so this is the successful run, and its PRINT must say so.
            if (injected == 0) {
                EXPECT_TRUE(printed);
                break;
            }
            ++failed;
            EXPECT_FALSE(printed) << "call " << n;
            EXPECT_EQ(fileText(in("LV.docx")), "alt") << "call " << n;
            EXPECT_FALSE(std::filesystem::exists(in("LV.docx.part~"))) << "call " << n;
            // One box for each failed print, even when several calls failed in it.
            ASSERT_EQ(lvpwgt::shownBoxes().size(), boxes + 1) << "call " << n;
            EXPECT_EQ(lvpwgt::shownBoxes().back().text,
                      "Kann Word-Dokument nicht erstellen:\r\n" + in("LV.docx") + ": " + reason)
                << "call " << n;
        }
        // Guards the test itself: if the document were written past the fault injection, the loop
        // would end at n = 1 with nothing tested.
        EXPECT_GE(failed, 2);
        std::printf("Word document (%s): %ld calls failed in turn, 0 documents reported written\n",
                    error == EIO ? "EIO" : "ENOSPC", failed);
    }
    // The last round also began with "alt", so its TRUE is backed by a file that really changed.
    EXPECT_NE(fileText(in("LV.docx")), "alt");
}

// Each kind of document opened by a real client: LibreOffice Writer converts
// it and the first page shows the texts.
TEST_F(LvPrintWordTest, WriterOpensTheDocuments) {
    // Looks for the library of Writer itself, as LibreOffice can be installed without it.
    if (!std::filesystem::exists("/usr/lib/libreoffice/program/libswlo.so")) GTEST_SKIP() << "no Writer";
    for (bool withCover : {false, true}) {
        SCOPED_TRACE(withCover);
        auto j = wordJob();
        model(*j);
        if (withCover) j->_XCOPTIONCOVERFILE = cover();
        ASSERT_TRUE(j->PRINT());
        // A folder for each variant, so the second PDF cannot be mistaken for the first.
        const auto folder = std::filesystem::path(in(withCover ? "pdfcover" : "pdf"));
        const std::string pdf = readback::convertWithCalc(in("LV.docx"), "pdf", folder);
        ASSERT_FALSE(pdf.empty());
        // Takes the text of page 1 only and writes it to standard output. A cover that is not in
        // front would therefore fail the checks below.
        const auto text = readback::runTool({"pdftotext", "-f", "1", "-l", "1", pdf, "-"});
        ASSERT_EQ(text.status, 0);
        EXPECT_NE(text.out.find(withCover ? "Stadt Musterhausen" : "Erste Zeile"), std::string::npos) << text.out;
        EXPECT_NE(text.out.find(withCover ? "Deckblatt" : "Titel 01 Rohbau"), std::string::npos) << text.out;
        EXPECT_TRUE(readback::firstPagePicture(pdf, (folder / "page1").string()));
    }
}

TEST(LvPrintWordWords, WordsAreLetterRunsWithTheirBlanks) {
    // Trailing blanks belong to the word before them, and a bracket is a word of its own. "KXXC "
    // is thus not the placeholder "KXXC", which is why the header template above keeps one of the
    // two.
    EXPECT_EQ(tamo::office::splitWords("KXXC [EUR]"), (std::vector<std::string>{"KXXC ", "[", "EUR", "]"}));
    EXPECT_EQ(tamo::office::splitWords("KXXT"), std::vector<std::string>{"KXXT"});
    // A blank with no word before it stands alone, digits count as part of a word, and both blanks
    // after "a1" stay with it. Joined again, the pieces give the text unchanged.
    EXPECT_EQ(tamo::office::splitWords(" a1  b."), (std::vector<std::string>{" ", "a1  ", "b", "."}));
    EXPECT_TRUE(tamo::office::splitWords("").empty());
}

}  // namespace
