#pragma once
// The position page of the editor window: one position of the position table
// shown and edited (the change page) or entered anew (the entry page), its
// texts and text sources, and the two long-text dialogs.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/hotkeyctl.h"
#include "app/ui/oxbasedialog.h"
#include "tender/editor/editorlinks.h"
#include "tender/supplements.h"

class QMenu;
class QWidget;

namespace tamo::tender {

class LVDIALOG;

class KXLVTABWIN : public app::_OXBASEDIALOG {
public:
    explicit KXLVTABWIN(QWidget* owner);
};

class KXLVTABDIALOG : public KXLVTABWIN,
                      public app::ReturnKeyOwner,
                      public app::SkipOwner,
                      public app::SaveOwner,
                      public app::EditPermissionOwner {
public:
    KXLVTABDIALOG(LVDIALOG& owner, bool add);

    void SETUPCONTROLS();
    void ADD(bool on) { add_ = on; }
    bool ADD() const { return add_; }
    void LLPOS(bool allowed);
    std::string CLBUB() const;
    void CLBUB(const std::string& code);
    std::string CUPOS() const;
    std::string CPOSART() const;

    void DISPLAYDATA();
    void BLANKDATA();
    bool ENABLECONTROLS(bool force = false);
    bool DISABLECONTROLS(bool force = false);
    void MODECONTROLS();
    void MODELBUB();
    void MODEPSTATUS();
    void BUTTONCLICK(const std::string& name);
    void LISTBOXSELECT(const std::string& name);
    void SKIP(int step, gui::Control* control) override;

    // Return in an edit saves; the result of the save is SAVE's.
    void SLERETURNKEYPRESSED(gui::Control* control) override { (void)SAVE(control); }
    // Checks and writes the page; TRUE when the position was written.
    bool SAVE(gui::Control* control = nullptr);
    void PBSAVE() override { (void)SAVE(nullptr); }
    void PBFLUSH();
    bool CHECKINPUT();
    void DATA2DB(const std::string& oz);
    bool ALLOWEDIT() override { return ALLOWEDIT(nullptr); }
    // With an owner window the question belongs to that window and the
    // caller converts the position itself.
    bool ALLOWEDIT(QWidget* owner);
    void EDITFOCUSCHANGE();
    void PBZZ();

    // Text sources.
    int DISPLAYTEXTMODE();
    void MODETEXTMODE();
    std::string GETCODEDEF(int mode) const;
    void PBTEXTE();
    bool GETLVPOS();
    void PBLANGTEXT();
    void PBLANGTEXTVR();

    // ZVEH prices.
    KXLVTABDIALOG& GETZVEHDATA(const std::string& code, bool automatic = false);
    void PBEP();

    LVDIALOG& owner() const { return owner_; }
    // Kept source state of the shown position.
    TEXTSUPPLEMENTS _XATE;
    common::StringArray _XAKNRKT, _XAKNRLT;
    std::string _XCJJ, _XCLB;
    bool positionsAllowed() const { return posAllowed_; }
    bool clauseMode() const { return clauseMode_; }

private:
    bool metalAsCosts() const;
    int textMode() const;
    void setTextMode(int mode);
    void fail(const std::string& message, const char* focus);
    std::string field(const char* name) const;
    void setField(const char* name, const std::string& text);

    LVDIALOG& owner_;
    bool add_ = false;
    bool posAllowed_ = false;
    bool clauseMode_ = false;
    bool posAllowedSet_ = false;
    std::string storedStatus_;
    std::vector<std::string> savedKey_{"", "", ""};
    std::vector<gui::Control*> list_;
};

class KXLVTABLTWIN : public app::_OXBASEDIALOG {
public:
    explicit KXLVTABLTWIN(QWidget* owner);
};

// The long text of an ordinary position: the first change asks the page.
class KXLVTABLTDIALOG : public KXLVTABLTWIN, public app::EditPermissionOwner {
public:
    KXLVTABLTDIALOG(KXLVTABDIALOG& tab, const std::string& text);
    void PBOK();
    bool ALLOWEDIT() override;
    std::string _XCLT;

private:
    KXLVTABDIALOG& tab_;
    bool permitted_ = false;
};

class KXLVTABLTVRWIN : public app::_OXBASEDIALOG {
public:
    explicit KXLVTABLTVRWIN(QWidget* owner);
};

// The clause text: edited without a question.
class KXLVTABLTVRDIALOG : public KXLVTABLTVRWIN {
public:
    KXLVTABLTVRDIALOG(QWidget* owner, const std::string& text);
    void PBOK();
    std::string _XCLT;
};

// The page's edit boxes change their text also through the context menu and
// by drag and drop: those ask the permission owner first, as typed keys do.
void guardTextEdit(gui::Edit& edit, app::EditPermissionOwner& owner);
// The actions of a context menu built for the edit, guarded; the caller
// shows and deletes it (tests press its actions).
QMenu* guardedContextMenu(gui::Edit& edit, app::EditPermissionOwner& owner);

// The page behind an editor page; null for another kind of page.
KXLVTABDIALOG* positionTabOf(LVTABPAGE* page);

// Start-up: the editor's pages (position, bidder, discount and supplement pages) become these.
void installPositionTab();

}  // namespace tamo::tender
