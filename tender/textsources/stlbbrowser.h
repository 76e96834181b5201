#pragma once
// The standard text browser "StLB-Zugriff": the user chooses a text book,
// an entry of its contents and the text parts T1 to T5 of one position,
// fills the text supplements and takes code, short text, supplements and
// the book's year of issue with OK. The navigation lives in
// STLBBROWSERCORE; this window shows it.
#include <algorithm>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/oxbasedialog.h"
#include "tender/textsources/stlbbrowse.h"

namespace tamo::gui {
class Control;
}

namespace tamo::tender {

class STLBBROWSERWIN : public app::_OXBASEDIALOG {
public:
    explicit STLBBROWSERWIN(QWidget* owner) : _OXBASEDIALOG(owner, "STLBBROWSERWIN") {}
};

class STLBBROWSERDIALOG : public STLBBROWSERWIN, public STLBBROWSERCORE {
public:
    // contents: the contents table of the books (may be null); code: the
    // stored standard-text code (may be empty); supplements: the position's.
    STLBBROWSERDIALOG(QWidget* owner, app::OXDBSERVER* contents, const std::string& code,
                      const TEXTSUPPLEMENTS& supplements);
    ~STLBBROWSERDIALOG() override;

    bool INITLBLISTBOX(const std::string& code);
    bool INITLB(const std::string& code = {});
    void INITINHALT();
    std::size_t GETINHALTGROUPINDEX(const std::string& t1) const;
    void LISTBOXSELECT(const std::string& name);
    void LISTBOXCLICK(const std::string& name);
    void T1WAHL();
    void LAUNCHTWAHL(int level);
    void EDITTE();
    void PB1();
    void PB2();
    void CLEARERRMSG();
    void DISABLECONTROLS() {}
    // The digit edits of a T level, left to right; empty outside 1-18.
    std::vector<gui::Control*> GETTCONTROLS(int level) const;

    app::OXDBSERVERPTR _XOLB;
    app::OXDBSERVER* _XOINHALT = nullptr;
    LBINHALTGROUPS _XAINHALT;
    common::StringArray _XAINHALTLINES;
    std::string _XCSTLBCODE;
    std::string _XCKURZTEXT;
    std::string _XCJJ;

    // ---- hooks of the navigation
    bool READT1BLOCK(const std::string& t1, TBLOCK& block) override;
    void TUPDATE(const TPART& record) override;
    void T1SHOWCONTROLS(int level, bool hideOthers) override;
    void SHOWCONTROLS(int level, int shown, bool hideOthers) override;
    void TENABLE(int wholeLevel, bool on) override;
    void CLEARDIGITS(int level) override;
    void SETPLUSMINUS(int level, bool minusOn, bool plusOn) override;
    void ERRMSG(const std::string& text) override;
    void FILLLANGTEXT(const STLBLTLINES& lines) override;
    void FILLTE(const TEXTSUPPLEMENTS& list) override;

private:
    std::vector<gui::Control*> levelButtons(int level) const;
    void closeBook();
    void showEmptyList();
    bool filling_ = false;    // lists being filled: their selection events are not the user's
    bool reopening_ = false;  // the previous book is being opened again
    bool errorKept_ = false;  // the error line holds a message of the opening
};

// Registers the browser for the position tab's "Wählen ...".
void installStandardTextBrowser();

}  // namespace tamo::tender
