#pragma once
// The small dialogs of the standard text browser: the T1 choice among the
// T1 entries of a contents range, the choice of one text part among the
// parts that may follow the part before it, and the two dialogs that write
// the text of one supplement of the short or the long text.
#include <string>
#include <utility>
#include <vector>

#include "common/strings.h"
#include "platform/gui/dialog.h"
#include "tender/textsources/stlb.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::tender {

using STLBTWAHLROWS = std::vector<std::pair<std::string, common::StringArray>>;

// The layout of both choice dialogs.
class TLEVELWIN : public gui::Dialog {
public:
    explicit TLEVELWIN(QWidget* owner);
};

// The T1 list: code, tab and first text line of each T1. The window's end
// code is 0 after OK or a double click (ITINDEX the chosen entry), 1 after
// Cancel.
class T1LEVELDIALOG : public TLEVELWIN {
public:
    T1LEVELDIALOG(QWidget* owner, app::OXDBSERVER* book, const common::StringArray& t1, const RecNos& recnos,
                  int index);
    void DISPLAYLANGTEXT();
    void PUSHBUTTON1();
    int ITINDEX = 0;

private:
    app::OXDBSERVER* book_;
    RecNos _XAT1RECNO;
};

// The follow-ups of one part: T piece, tab and first long-text line. IRC is
// 2 until OK or a double click sets 0 (ITINDEX the chosen row).
class TLEVELDIALOG : public TLEVELWIN {
public:
    TLEVELDIALOG(QWidget* owner, app::OXDBSERVER* book, const STLBTWAHLROWS& rows, int index, int level);
    void DISPLAYLANGTEXT();
    void PUSHBUTTON1();
    // Without a code the dialog ends with 2.
    void ENDDIALOG(int code = 2);
    int ITINDEX = 0;
    int IRC = 2;

private:
    STLBTWAHLROWS _XAROWS;
};

// One supplement's text: IRC 0 after OK with ATEXT the text wrapped to
// lines of at most 55 characters (one line "''" for a blank text), 2 after
// Cancel, 3 when ended without a code.
class TESUPPLEMENTDIALOG : public gui::Dialog {
public:
    TESUPPLEMENTDIALOG(QWidget* owner, const char* layout, const std::string& knr, const std::string& prefix,
                       const common::StringArray& lines);
    void PUSHBUTTON1();
    void ENDDIALOG(int code = 3);
    common::StringArray ATEXT;
    int IRC = 2;
};

class TEKTDIALOG : public TESUPPLEMENTDIALOG {
public:
    TEKTDIALOG(QWidget* owner, const std::string& knr, const std::string& prefix, const common::StringArray& lines)
        : TESUPPLEMENTDIALOG(owner, "TEKTWIN", knr, prefix, lines) {
        setClassName("TEKTDIALOG");
    }
};

class TELTDIALOG : public TESUPPLEMENTDIALOG {
public:
    TELTDIALOG(QWidget* owner, const std::string& knr, const std::string& prefix, const common::StringArray& lines)
        : TESUPPLEMENTDIALOG(owner, "TELTWIN", knr, prefix, lines) {
        setClassName("TELTDIALOG");
    }
};

}  // namespace tamo::tender
