#pragma once
// Dialog resources: text files resources/dialogs/<NAME>.dlg compiled in as
// Qt resources under ":/dialogs/". Format, one line each, '#' starts a comment:
//
//   DIALOG <NAME> x y w h "caption" [flags]
//   FONT "face" points [BOLD]
//   <number> <KIND> <name> "text" x y w h [flags]
//
// Positions and sizes are dialog units. Texts are UTF-8 in double quotes;
// \" and \\ escape a quote and a backslash. Flags are words or WORD=value:
//   FONT="face",points[,BOLD][,ITALIC]   own font of the control
//   BITMAP=name                 bitmap of a bitmap control or bitmap button
//   GROUP=name                  radio group of a radio button
//   TABSTOPS=n,n,...            tab stops of a list box (dialog units)
//   LIMIT=n                     maximum text length of an edit / editable combo
//   HIDDEN DISABLED READONLY PASSWORD MULTISEL SORT VSCROLL HSCROLL
//   AUTOHSCROLL AUTOVSCROLL NOSORTHEADER WANTRETURN UPPERCASE NOTIFY
// Dialog flags: MODELESS, CHILD (a page placed inside another dialog).
//
// Kinds: FIXEDTEXT BITMAP EDIT MLEDIT COMBOLIST COMBOBOX LISTBOX CHECKBOX
// RADIOBUTTON GROUPBOX PUSHBUTTON DEFPUSHBUTTON LISTVIEW TREEVIEW TABCONTROL
// PROGRESSBAR CUSTOM DATEPICKER (flag SHOWNONE: a check box lets the user
// leave the date empty).
#include "platform/gui/fonts.h"

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class QFont;

namespace tamo::gui {

// Raised for a malformed or missing resource; the message names the file
// and line ("CURINWIN.dlg:7: ...") or the missing resource.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Kind {
    FixedText,
    Bitmap,
    Edit,
    MultiLineEdit,
    ComboList,
    ComboBox,
    ListBox,
    CheckBox,
    RadioButton,
    GroupBox,
    PushButton,
    DefPushButton,
    ListView,
    TreeView,
    TabControl,
    ProgressBar,
    Custom,
    DatePicker
};
const char* kindName(Kind k);

struct FontSpec {
    std::string face;  // empty: the dialog's font
    int points = 0;
    bool bold = false;
    bool italic = false;
};

struct ControlResource {
    int id = 0;
    Kind kind = Kind::FixedText;
    std::string name;
    std::string text;
    int x = 0, y = 0, w = 0, h = 0;  // dialog units
    FontSpec font;
    std::string bitmap;
    std::string group;
    std::vector<int> tabStops;
    int limit = 0;                // 0 = none
    std::set<std::string> flags;  // the plain words, upper case
    int line = 0;                 // line in its file
    bool has(const char* flag) const { return flags.count(flag) != 0; }
};

struct DialogResource {
    std::string name;
    std::string caption;
    int x = 0, y = 0, w = 0, h = 0;  // dialog units
    FontSpec font{"MS Sans Serif", 8, false};
    std::set<std::string> flags;
    std::vector<ControlResource> controls;
    std::string file;
};

// Parses the text of a .dlg file; errors name `fileName` and the line.
DialogResource parseDialogResource(const std::string& text, const std::string& fileName);
// Reads and parses a .dlg file from disk.
DialogResource loadDialogResourceFile(const std::string& path);
// The compiled-in resource of that name (":/dialogs/<name>.dlg"), parsed once
// and cached. Throws ResourceError "Dialog resource <name> not found".
std::shared_ptr<const DialogResource> dialogResource(const std::string& name);
// Makes a resource known by name in place of (or beside) the compiled-in ones;
// tests use it for dialogs of their own.
void registerDialogResource(const DialogResource& res);

// Dialog base units of a font: average character width and height in pixels.
struct BaseUnits {
    int cx = 6;
    int cy = 13;
};
BaseUnits baseUnits(const QFont& font);
// Dialog units to pixels (rounded as Windows' MulDiv does).
int dluToPxX(int x, const BaseUnits& bu);
int dluToPxY(int y, const BaseUnits& bu);

// The line syntax shared by dialog and menu resources.
struct ResourceToken {
    std::string text;
    bool quoted = false;
};
// Splits a line into words and quoted texts ("#" starts a comment); a word
// may hold a quoted part (FONT="MS Sans Serif",8). An unterminated text
// throws std::runtime_error.
std::vector<ResourceToken> tokenizeResourceLine(const std::string& line);

}  // namespace tamo::gui
