#pragma once
// A check of a dialog as it is laid out: every control whose text does not
// fit it, every list-view column whose header text or cell text is cut, every
// single-line edit whose value is wider than its box, every control
// that reaches outside the dialog and every pair of sibling controls that
// overlap. It measures the widgets as built (their fonts, their current
// captions, the widths of the columns) and never shows the dialog.
//
// Frames (group boxes, tab controls) surround other controls by design and
// count as overlapping only with another frame they cut across (frames that
// share an edge line do not); a control
// the resource hides is shown in place of another by the dialog's logic, so
// it overlaps nothing.
//
// A text the translator found no term for shows "<<untranslated>>" in place
// of the text; every control caption, list, combo and tree item, list-view
// header and cell, tab name, context-menu item and the dialog's caption
// that shows it is an "untranslated" finding.
#include <string>
#include <vector>

namespace tamo::gui {

class Dialog;

struct LayoutFinding {
    enum class What { Text, Header, Cell, Value, Outside, Overlap, Untranslated };
    What what = What::Text;
    std::string resource;  // dialog resource name
    std::string control;   // control name; "FIRST / SECOND" for an overlapping pair
    std::string text;      // the text concerned (caption, column header, cell, value)
    std::string detail;    // what was measured, e.g. "needs 62 px, has 51 px"
};

// "text", "header", "cell", "value", "outside", "overlap", "untranslated".
const char* layoutWhatName(LayoutFinding::What what);
// One line: resource, control, what, text, detail.
std::string describe(const LayoutFinding& f);

// shownOnly: the dialog as the program shows it, controls the program hid
// left out (else a hidden control counts, shown in place of another).
std::vector<LayoutFinding> checkLayout(const Dialog& dialog, bool shownOnly = false);

// What the translator leaves in place of a text it has no term for.
inline constexpr const char* kUntranslatedMark = "<<untranslated>>";
// The untranslated findings alone (checkLayout includes them).
std::vector<LayoutFinding> untranslatedTexts(const Dialog& dialog, bool shownOnly = false);

}  // namespace tamo::gui
