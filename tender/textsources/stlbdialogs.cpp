/*
 * Fills and runs the list choices and the supplement text editor of the text browser. A list
 * dialog shows one line per entry in THELISTBOX1 and the text of the current line in THELISTBOX2,
 * which is rebuilt on each selection change; OK and a double click both note the 1-based line in
 * ITINDEX before the dialog ends. The T1 choice reads its texts from the open book as they are
 * needed, while the part choice holds its rows in memory. The supplement editor joins its lines
 * into one text on opening and wraps them again into ATEXT on OK.
 */
#include "tender/textsources/stlbdialogs.h"

#include <algorithm>

#include "app/ui/oxbasedialog.h"
#include "platform/gui/controls.h"

namespace tamo::tender {

namespace {

// The plain dialog translates nothing by itself.
void translateStlbDialog(gui::Dialog& d, std::initializer_list<const char*> texts) {
    // The present caption is the text that gets looked up, so this runs once per dialog and before
    // a caption is replaced by a computed one, as TLEVELDIALOG does with TLEVEL. Names without a
    // control are skipped.
    d.setCaption(app::_OXBASEDIALOG::translateText(d.caption(), "DIALOG_CAPTION"));
    for (const char* name : texts) {
        gui::Control* c = d.control(name);
        if (c) c->setCaption(app::_OXBASEDIALOG::translateText(c->caption(), "FIXEDTEXT"));
    }
    for (const char* name : {"PUSHBUTTON1", "PUSHBUTTON2"})
        if (gui::Control* c = d.control(name))
            c->setCaption(app::_OXBASEDIALOG::translateText(c->caption(), "PUSHBUTTON"));
}

void fillStlbText(gui::ListBox& lb, const common::StringArray& lines) {
    lb.clear();
    for (const std::string& l : lines) lb.addItem(l);
}

}  // namespace

TLEVELWIN::TLEVELWIN(QWidget* owner) : gui::Dialog(owner, "TLEVELWIN") {}

// ---- T1 choice

T1LEVELDIALOG::T1LEVELDIALOG(QWidget* owner, app::OXDBSERVER* book, const common::StringArray& t1, const RecNos& recnos,
                             int index)
    : TLEVELWIN(owner), book_(book), _XAT1RECNO(recnos) {
    setClassName("T1LEVELDIALOG");
    translateStlbDialog(*this, {"TLEVEL", "THEFIXEDTEXT2"});
    auto& lb = get<gui::ListBox>("THELISTBOX1");
    // recnos runs parallel to t1. Where it is shorter, record number 0 is passed instead, here and
    // in DISPLAYLANGTEXT.
    for (std::size_t i = 0; i < t1.size(); ++i) {
        std::string first;
        // An unreadable T1 shows its code and the tab only.
        if (book_ && !GETT1LANGTEXT1LINE(*book_, t1[i], i < recnos.size() ? recnos[i] : 0, first)) first.clear();
        lb.addItem(t1[i] + "\t" + first);
    }
    // index is 1-based, and 0 or a number past the end selects nothing here. The text is then
    // shown by a direct call, because the handlers are connected only afterwards.
    if (index >= 1 && index <= lb.itemCount()) lb.setCurrentItemNo(index);
    DISPLAYLANGTEXT();
    on("THELISTBOX1", gui::Event::SelectionChanged, [this] { DISPLAYLANGTEXT(); });
    on("THELISTBOX1", gui::Event::DoubleClicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { (void)endDialog(1); });
}

void T1LEVELDIALOG::DISPLAYLANGTEXT() {
    auto& lb = get<gui::ListBox>("THELISTBOX1");
    auto& text = get<gui::ListBox>("THELISTBOX2");
    const int no = lb.currentItemNo();
    common::StringArray lines;
    if (no < 1 || !book_) {
        text.clear();
        return;
    }
    const std::string item = lb.itemText(no);
    // The code is cut back out of the shown line: "012", a tab and "Text" give "012". The line
    // number also finds the record number, so the list has to keep the order of t1.
    const std::string code = item.substr(0, item.find('\t'));
    const std::uint32_t recno = static_cast<std::size_t>(no) <= _XAT1RECNO.size() ? _XAT1RECNO[no - 1] : 0;
    if (GETT1LANGTEXT(*book_, code, recno, lines))
        fillStlbText(text, lines);
    else
        text.clear();
}

void T1LEVELDIALOG::PUSHBUTTON1() {
    ITINDEX = get<gui::ListBox>("THELISTBOX1").currentItemNo();
    (void)endDialog(0);
}

// ---- part choice

TLEVELDIALOG::TLEVELDIALOG(QWidget* owner, app::OXDBSERVER* /*book*/, const STLBTWAHLROWS& rows, int index, int level)
    : TLEVELWIN(owner), _XAROWS(rows) {
    setClassName("TLEVELDIALOG");
    translateStlbDialog(*this, {"THEFIXEDTEXT2"});
    auto& lb = get<gui::ListBox>("THELISTBOX1");
    for (const auto& [piece, lines] : _XAROWS) lb.addItem(piece + "\t" + (lines.empty() ? std::string() : lines[0]));
    if (index >= 1 && index <= lb.itemCount()) lb.setCurrentItemNo(index);
    control("TLEVEL")->setCaption(GETTKLARTEXT(level) + ":");
    DISPLAYLANGTEXT();
    on("THELISTBOX1", gui::Event::SelectionChanged, [this] { DISPLAYLANGTEXT(); });
    on("THELISTBOX1", gui::Event::DoubleClicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { ENDDIALOG(1); });
}

void TLEVELDIALOG::DISPLAYLANGTEXT() {
    const int no = get<gui::ListBox>("THELISTBOX1").currentItemNo();
    auto& text = get<gui::ListBox>("THELISTBOX2");
    // Line n of the list belongs to row n - 1, which holds as long as the list is neither sorted
    // nor filtered.
    if (no >= 1 && static_cast<std::size_t>(no) <= _XAROWS.size())
        fillStlbText(text, _XAROWS[no - 1].second);
    else
        text.clear();
}

void TLEVELDIALOG::PUSHBUTTON1() {
    ITINDEX = get<gui::ListBox>("THELISTBOX1").currentItemNo();
    ENDDIALOG(0);
}

void TLEVELDIALOG::ENDDIALOG(int code) {
    IRC = code;
    (void)endDialog(code);
}

// ---- supplement text

TESUPPLEMENTDIALOG::TESUPPLEMENTDIALOG(QWidget* owner, const char* layout, const std::string& knr,
                                       const std::string& prefix, const common::StringArray& lines)
    : gui::Dialog(owner, layout) {
    translateStlbDialog(*this, {"THEFIXEDTEXT1", "THEFIXEDTEXT2", "FTPROMPT"});
    for (const char* n : {"THESINGLELINEEDIT1", "THESINGLELINEEDIT2"}) control(n)->setColours(0x000080, 0xFFFFE0);
    control("FTPROMPT")->setColours(0xFF0000);
    get<gui::Edit>("THESINGLELINEEDIT1").setText(knr);
    get<gui::Edit>("THESINGLELINEEDIT2").setText(prefix);
    std::string text = common::ARRAY2MEMO(lines);
    // An array that yields nothing but one line break, spaces aside, opens as an empty field, so
    // that the user does not start below a blank line.
    if (common::trimSpaces(text) == "\r\n") text.clear();
    auto& mle = get<gui::Edit>("THEMULTILINEEDIT1");
    mle.setText(text);
    mle.setFocus();
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { ENDDIALOG(2); });
}

void TESUPPLEMENTDIALOG::PUSHBUTTON1() {
    ATEXT = common::MEMO2ARRAY(get<gui::Edit>("THEMULTILINEEDIT1").text(), 55);
    // A blank text is kept as an empty value between the quotes.
    const bool blankText = std::all_of(ATEXT.begin(), ATEXT.end(),
                                       [](const std::string& l) { return common::trimSpaces(l).empty(); });
    // The test also holds for an array without lines, so ATEXT has at least one line after OK.
    // Cancel leaves ATEXT untouched.
    if (blankText) ATEXT = {"''"};
    ENDDIALOG(0);
}

void TESUPPLEMENTDIALOG::ENDDIALOG(int code) {
    IRC = code;
    (void)endDialog(code);
}

}  // namespace tamo::tender
