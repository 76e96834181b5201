#pragma once
// DIN 276 cost groups for the titles of the legacy bill of quantities: the
// two catalogue tables of the master-data directory ("KG276.DBF" the new
// edition with three-digit groups, "KG276A.DBF" the old one with dotted
// groups), the project's choice of edition ("LV.INI" [DIN276] NEU) and the
// dialog in which the user picks a group for a title.
//
// Both tables are made on first need with their default rows, coded OEM
// (cp850); a table that exists is never refilled, even when it is empty.
#include <array>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tender/legacy/oxldialog.h"

class QWidget;

namespace tamo::tender::legacy {

// One list entry: "<code>\t<first title line>" (code trimmed, title line
// without trailing blanks) and the record's code, first and second title
// line and description as stored.
struct CostGroupEntry {
    std::string display;
    std::array<std::string, 4> values;
};

inline constexpr const char* kKg276New = "KG276.DBF";
inline constexpr const char* kKg276Old = "KG276A.DBF";

// KGR C10, TITELZ1 C40, TITELZ2 C40, DESCR memo.
const dbf::Structure& kg276Fields();

// True when "LV.INI" of the current project holds a "NEU" that reads as a
// number other than 0; a missing file or key, "0", an empty value or a word
// mean the old edition.
bool GETDIN276NEW();
// Writes "1" or "0"; false when "LV.INI" could not be written.
[[nodiscard]] bool SETDIN276NEW(bool lNew);

// Make sure the table of the new (respectively old) edition exists in the
// master-data directory, creating it with its default rows when it is
// missing. False when a new table could not be opened to be filled.
bool CHECK_KG276();
bool CHECK_KG276A();

// The entries of the edition in force, in record order (both tables made
// first when missing). False, and the list empty, when the table could not
// be opened.
bool GETDIN276(std::vector<CostGroupEntry>& aData);

class DIN276WIN : public _OXLDIALOG {
public:
    explicit DIN276WIN(QWidget* owner);
};

// IRC: -1 after construction when the list could not be loaded (the caller
// then does not show the dialog), 0 after OK with CKGR, CZEILE1 and CZEILE2
// set, 2 after Cancel. A table without records gives an empty list; OK
// without a selected entry then ends the dialog like Cancel, so the title
// editor takes nothing.
class DIN276DIALOG : public DIN276WIN {
public:
    explicit DIN276DIALOG(QWidget* owner);

    void INITDATA();
    void DISPLAYDATA();
    void LISTBOXSELECT();
    void BUTTONCLICK(const std::string& button);
    void PBOK();
    void PBCANCEL();
    void ENDDIALOG(int nResult = 2);

    int IRC = 2;
    std::string CKGR, CZEILE1, CZEILE2;

private:
    void cancelRequested() override { PBCANCEL(); }
    std::vector<CostGroupEntry> entries_;
};

}  // namespace tamo::tender::legacy
