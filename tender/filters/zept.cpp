/*
 * Takes the title block and the position blocks of an offer file apart, and asks in a dialog how
 * the position numbers are to be read. Both block readers work on one stream owned by the caller
 * and only move forward, so each must find the stream where the step before left it. Values are
 * found by their line distance inside the block, not by a label; a changed skip count shifts every
 * value after it.
 */
#include "tender/filters/zept.h"

#include <utility>

#include "app/ui/mbox.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "tender/filters/importcheck.h"
#include "tender/model/kxpreis.h"

namespace tamo::tender::filters {

namespace {

constexpr std::size_t kZeptLineLength = 150;

void zeptErase(std::string& line, std::string_view what) {
    for (std::size_t at = line.find(what); at != std::string::npos; at = line.find(what, at))
        line.erase(at, what.size());
}

// Characters from..from+count-1 (counted from 1) as far as the line reaches.
std::string zeptCols(const std::string& line, std::size_t from, std::size_t count) {
    // The test keeps from - 1 from wrapping at 0 and substr from throwing on a short line.
    if (from == 0 || from > line.size()) return {};
    return line.substr(from - 1, count);
}

}  // namespace

bool ZEPTREADLINE(std::istream& file, std::string& line) {
    // On failure the line is emptied, so a caller that goes on never sees the line before it
    // again.
    if (!std::getline(file, line)) {
        line.clear();
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // What a line holds beyond its first 150 characters is dropped.
    if (line.size() > kZeptLineLength) line.resize(kZeptLineLength);
    return true;
}

// ---- title block

bool ZEPTTITEL::SKIP(int n) {
    for (int i = 0; i < n; ++i)
        if (!ZEPTREADLINE(*file_, line_)) return false;
    return true;
}

bool ZEPTTITEL::READ() {
    (void)SKIP(9);
    // line_ now holds the ninth line; its third and fourth fields become the title number and
    // text.
    const common::StringArray fields = common::GETSTRWORDSDELIMITERQUOTATION(line_, ',');
    if (fields.size() != 4) {
        (void)app::MBOX(app::mainWindowHandle(), "Fehler in Import-Datei, evtl. wurde Titel nicht kalkuliert.",
                        "Fehler", gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return false;
    }
    _XCOZ = fields[2];
    _XCDESCR = fields[3];
    // The quotes are part of the comparison because this reader, unlike ZEPTPOS::SKIP, leaves them
    // in the line.
    while (SKIP(1) && common::trimSpaces(line_) != "\"#VEPOS#\"") {
    }
    return true;
}

// ---- position block

void ZEPTPOS::INIT(std::istream& file, std::string firstLine) {
    file_ = &file;
    line_ = std::move(firstLine);
}

bool ZEPTPOS::SKIP(int n, bool removeQuotes) {
    for (int i = 0; i < n; ++i) {
        if (!ZEPTREADLINE(*file_, line_)) return false;
        // The literal is a backslash followed by the letter f, two characters, not a form feed.
        zeptErase(line_, "\\f");
        if (removeQuotes) zeptErase(line_, "\"");
    }
    return true;
}

void ZEPTPOS::READ() {
    // Set first, so that every early return below reports a cut block. READ relies on the start
    // values of a fresh object: _XLUPOS is only ever set to true and _XCLANGTEXT is only appended
    // to.
    _XSIRC = kZeptBlockCut;
    zeptErase(line_, "\"");
    _XCPOS = common::trimSpaces(line_);
    // A position number runs into a four-digit OZ part: anything far beyond
    // is refused, never cast.
    const double number = num::val(_XCPOS);
    // The limit of 1e9 keeps the cast below within a long of 32 bits.
    bool inRange = importNumberInRange(number, 1e9);
    _XIPOS = inRange ? static_cast<long>(number) : 0;
    // A number out of range becomes 0 and is remembered in inRange, but reading goes on, so the
    // stream still ends up behind the block.
    const auto amount = [&inRange](const std::string& text) {
        const double value = num::val(common::trimSpaces(text));
        if (importNumberInRange(value)) return value;
        inRange = false;
        return 0.0;
    };
    if (!SKIP(1)) return;
    const std::string kind = common::trimSpaces(line_);
    _XCID = kind;
    if (!SKIP(2)) return;
    const std::string flag = common::trimSpaces(line_);
    if (flag == "2")
        _XLUPOS = true;
    else if (flag == "1")
        _XCID += "A";
    else if (flag == "3")
        _XCID += "E";
    // Tests kind and not _XCID, which may have grown by now: kind "0" with flag "1" gives _XCID
    // "0A" and is still used.
    _XLUSE = (kind == "0" || kind == "M" || kind == "B") && flag != "3";
    if (!SKIP(2)) return;
    _XFMENGE = amount(line_);
    if (!SKIP(1)) return;
    // Columns 5 to 8 and 9 to 12 of this line and the whole next line form the number:
    // "xxxx12345678" followed by "01" gives "1234.5678.01".
    _XCVEPOS = zeptCols(line_, 5, 4) + "." + zeptCols(line_, 9, 4);
    if (!SKIP(1)) return;
    _XCVEPOS += "." + common::trimSpaces(line_);
    if (_XCVEPOS == "0000.0000.00") _XCVEPOS.clear();
    if (!SKIP(1)) return;
    _XCKURZTEXT1 = common::trimSpaces(line_);
    if (!SKIP(1)) return;
    _XCKURZTEXT2 = common::trimSpaces(line_);
    if (!SKIP(7)) return;
    _XFKOSTEN = amount(line_);
    if (!SKIP(1)) return;
    if (!KXHOURS2MINH(amount(line_), _XIMONTAGEH, _XFMONTAGEM)) inRange = false;
    if (!SKIP(5)) return;
    _XFMATERIAL = amount(line_);
    if (!SKIP(2)) return;
    _XFLOHN = amount(line_);
    std::string marker;
    do {
        if (!SKIP(1)) return;
        marker = common::trimSpaces(line_);
    } while (marker != "#TEXT#" && marker != "#KEIN TEXT#");
    if (marker == "#TEXT#") {
        // The long text runs from its opening double quote to its closing one,
        // on the same line or a later one.
        int quotes = 0;
        // The quotes must survive SKIP here to be counted. The lines "Pipe with a quote in front
        // and steel with a quote behind give Pipe and steel, each ended by CR LF.
        while (quotes < 2 && SKIP(1, false)) {
            for (char c : line_) quotes += c == '"';
            zeptErase(line_, "\"");
            _XCLANGTEXT += common::rtrimSpaces(line_) + "\r\n";
        }
        if (quotes < 2) return;
    }
    // Reached only when the block was read to its end; a cut block therefore takes precedence over
    // a number out of range.
    _XSIRC = inRange ? 0 : kZeptNumberOutOfRange;
}

// ---- dialog

ZEPTIMPORTDIALOG::ZEPTIMPORTDIALOG(QWidget* owner) : ZEPTIMPORTWIN(owner) {
    setClassName("ZEPTIMPORTDIALOG");
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    // Pressed before MODECONTROLS runs, so the mask edit starts disabled.
    get<gui::Button>("RBZEPT").setChecked(true);
    MODECONTROLS();
    for (const char* rb : {"RBZEPT", "RBOZMASKE"}) on(rb, gui::Event::Clicked, [this, rb] { BUTTONCLICK(rb); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void ZEPTIMPORTDIALOG::MODECONTROLS() { control("SLEOZMASKE")->setEnabled(!get<gui::Button>("RBZEPT").isChecked()); }

void ZEPTIMPORTDIALOG::BUTTONCLICK(const std::string& name) {
    if (name.rfind("RB", 0) == 0) MODECONTROLS();
}

void ZEPTIMPORTDIALOG::PBOK() {
    const bool fromZept = get<gui::Button>("RBZEPT").isChecked();
    if (fromZept) {
        _XCOZMASKE = "11PPPP";
    } else {
        const std::string text = common::trimSpaces(get<gui::Edit>("SLEOZMASKE").text());
        // The mask object is built only for its status; on a bad mask both result members stay as
        // they were.
        if (classification::OZMASKE(text)._XSIRC != 0) {
            ERRMSG("Ungültiger Wert für OZ-Maske.");
            return;
        }
        _XCOZMASKE = text;
    }
    _XLINTPOS = fromZept;
    (void)ENDDIALOG(0);
}

}  // namespace tamo::tender::filters
