#pragma once
// Pieces the detector dialogs share: the defaults they keep in common, the
// layer choice and answer file of the hand-off to CAD, and the number of
// decimals they run under.
#include <memory>
#include <string>
#include <vector>

#include "common/value.h"

class QWidget;

namespace tamo::common {
class OXICON;
}
namespace tamo::gui {
class ComboBox;
class Control;
}  // namespace tamo::gui
namespace tamo::symbols {
class OXSL;
class OXSLSYM;
}  // namespace tamo::symbols

namespace tamo::objects {
class OXIDATAIPC;
class OXIOBJECTSETTINGS;
}  // namespace tamo::objects

namespace tamo::building::fdshared {

// The program's symbol library; none when the document manager has none.
symbols::OXSL* programLibrary();
// The current drawing's settings record; none without a drawing or record.
std::shared_ptr<objects::OXIOBJECTSETTINGS> drawingSettings();

// Trimmed text of a number with fixed decimals (width 7).
std::string num(double v, int decimals);
// "VDSB_HEIGHT": a number (German dialog) shows as its text with 2 decimals.
std::string heightDefault(const std::string& key = "VDSB_HEIGHT");
double defaultNumber(const std::string& key, double def);
void store(const std::string& key, const Value& value);

// Insertion layer and colour: the preview layer for a preview, else the
// layer of the symbol's group (the user may be asked). False: none.
bool chooseLayer(symbols::OXSL& library, const symbols::OXSLSYM& sym, QWidget* owner, bool preview, std::string& layer,
                 std::string& colour);
// Height of the room named by parameter 3 of the request, from its
// attributes; empty when it has none, 0 or no number.
std::string roomHeight(const std::vector<std::string>& params);
// The symbol's slide, and its description with " | " and the short text of
// its type when it has one; both blank without a symbol.
void displaySymbol(common::OXICON* icon, gui::Control& descr, symbols::OXSL* library, symbols::OXSLSYM* sym);
// "VDSB.CAD" in the project directory with the single line "CANCEL".
void writeCancelFile();
// Stores the objects in the current drawing, then writes them to the answer
// file for the CAD side. FALSE after a box that names the drawing's table
// (or the cut-off read) or the answer file that could not be written.
bool saveObjectsForCad(objects::OXIDATAIPC& objects, QWidget* owner);

// The program-wide default decimals at 10 while a coverage dialog lives;
// back to 2 on every way it ends, also when it is destroyed unclosed.
class DefaultDecimalsScope {
public:
    DefaultDecimalsScope();
    ~DefaultDecimalsScope();
    DefaultDecimalsScope(const DefaultDecimalsScope&) = delete;
    DefaultDecimalsScope& operator=(const DefaultDecimalsScope&) = delete;
    void end();
};

}  // namespace tamo::building::fdshared

namespace tamo::building {

// Fills a list with the four detector kinds, value "type,class".
void ITEMS2LB(gui::ComboBox& list);

}  // namespace tamo::building
