#pragma once
// Answer scripts for program runs driven by a harness. The program's test
// driver (testdriver.h) is active only when TAMO_GUI_SCRIPT names a script;
// a program run offscreen without one shows its boxes and dialogs for real
// and names them on stderr, since nobody can answer them.
//
// The script is a text file, one instruction a line, words split by blanks,
// "quoted" words may hold blanks (\" and \\ inside quotes):
//   dialog <CLASS>          the actions below answer this dialog class (or resource name)
//     set <CONTROL> <text>  edit text, date ("DD.MM.YYYY", "" empty), combo/list/tree/list-view item by its text
//                           (a list box item is clicked, as a user picks it)
//     check <CONTROL> 0|1   check box / radio button; the current row's box of a
//                           list view with check boxes
//     press <CONTROL>       presses a button
//     return <CONTROL>      presses Return in the text field or combo box
//     add <CONTROL> <text>  adds the list-view row of that text to the selection (Ctrl+click)
//     open <CONTROL> <text> double-clicks the list, list-view or tree item of that text
//     menu <CONTROL> <text> chooses the item of that text from the control's context menu
//     escape                ends the dialog as Escape does
//     next                  the actions below answer the next opening of the dialog
//                           (the last part answers every opening after it)
//     window <CLASS>|-      the actions that follow work the open modeless window of
//                           that class (or resource name) beside the dialog, as a user
//                           turning to it would; "-" turns back to the dialog. A window
//                           that is not open fails the run and skips them
//   set, add, check, press, return, open and menu work only what a user reaches: a control that is
//   disabled or hidden (a page that is not the current one hides its controls)
//   fails the run ("fail" in the log, naming control, dialog and why).
//     show <CONTROL>        logs what the control shows ("control" class name text;
//                           items joined by "|", list-view columns by ";", tab pages
//                           by their names; a further field "disabled" when it is,
//                           then "hidden" when it is)
//     headers <CONTROL>     logs a list view's column captions, or a tab control's page
//                           captions ("headers" class name captions joined by ";")
//   box <answer> [text]     answers a box whose caption or text contains `text` (any box without);
//                           answer 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No
//   file <path>|-           answers the next file dialog (- cancels); the path is one
//                           "quoted" word, or else the rest of the line (blanks, quotes
//                           and '#' included, the blanks around it dropped)
//   clipboard <text>        the clipboard's text from now on (\t \n \r for tab, LF, CR)
// The file is read again whenever it changed, so a harness can rewrite it
// between steps. Every dialog, box and file dialog shown is appended to
// <script>.log as a tab-separated line ("dialog" class caption resource, "box" caption
// text answer buttons ("&Ja|&Nein"), "file" kind caption folder answer, "png" path, "control" class
// name text, "fail"
// message); tabs and line breaks in texts are written as \t, \n, \r. A
// dialog or box the script does not answer is cancelled and named on stderr.
// A "window" line logs "window" class caption; a window shown without a
// modal state logs "window-shown" class caption resource, a tab page as it
// comes up "page" class resource, and an output list
// run "report" id. What a dialog shows cut or
// misplaced once the program filled it (as it opens, as a tab page comes up,
// at each "show") is logged as "layout" class resource control what finding
// (layoutcheck.h), each finding once a run.
#include <string>
#include <vector>

namespace tamo::gui::test {

// Called once by the program at start: activates the driver exactly when the
// environment names a script; false when the named script cannot be read.
bool programMode();
bool scripted();
// Appends a line to the script's log (nothing without a script).
void record(const std::vector<std::string>& fields);

}  // namespace tamo::gui::test
