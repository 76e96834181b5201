#pragma once
// The dialogs around one Word print of a bill of quantities: the print
// options ("Ausgabe"), the quantity choice ("Massen") it opens, and the
// choice of the fixed-amount discounts to print ("Nachlässe").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::tender {

class KXPROJEKTANGABEN;
class LVNACHL;
class LVP;

class LVPWIN : public app::_OXBASEDIALOG {
public:
    LVPWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "LVPWIN", calledByCad) {}
};

// Shows the options the job loads from the project's defaults; OK checks
// them, writes them into the job and stores them as the new defaults.
class LVPDIALOG : public LVPWIN {
public:
    LVPDIALOG(QWidget* owner, bool calledByCad, LVP& job, const std::optional<std::string>& title = std::nullopt);

    void MODECONTROLS();
    void BUTTONCLICK(const std::string& name);
    void PBDOT();
    void PBOYW();
    void PBCOVER();
    void PBOUT();
    void PBFROMOZ();
    void PBTOOZ();
    void PBMASSEN();
    bool CHECKINPUT();
    void PBOK();

    bool _XLMASSENMARKED = false;
    bool _XLMASSENALL = false;

private:
    void INIT(const std::optional<std::string>& title);
    bool checked(const char* name) const;
    void check(const char* name, bool on);
    // The file-open dialog of a file field (caption translated); the field
    // keeps its text when cancelled.
    void chooseFile(const char* field, const std::string& pattern, const std::string& caption);
    void chooseTitle(const char* field);
    // Whether the title field holds a title OZ of the mask.
    bool titleValid(const char* field) const;

    LVP& job_;
};

class LVPMASSENWIN : public app::_OXBASEDIALOG {
public:
    LVPMASSENWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "LVPMASSENWIN", calledByCad) {}
};

class LVPMASSENDIALOG : public LVPMASSENWIN {
public:
    LVPMASSENDIALOG(QWidget* owner, bool calledByCad, bool marked, bool all);
    void PBOK();

    bool _XLMARKED = false;
    bool _XLALL = false;
};

class PICKDMNACHLWIN : public app::_OXBASEDIALOG {
public:
    PICKDMNACHLWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "PICKDMNACHLWIN", calledByCad) {}
};

// Lists the current bidder's fixed-amount discounts with a box each; the
// answer is the record numbers of the rows left unticked. With no such
// discount _XSIRC is -1 and the dialog is not to be shown.
class PICKDMNACHLDIALOG : public PICKDMNACHLWIN {
public:
    PICKDMNACHLDIALOG(QWidget* owner, bool calledByCad, LVNACHL& discounts, const KXPROJEKTANGABEN& pa);

    void PBOK();
    void SAVEMARKED();
    void MARKALL(bool tick);
    void PBMARKALL() { MARKALL(true); }
    void PBUNMARKALL() { MARKALL(false); }

    std::optional<std::vector<std::uint32_t>> _XAFILTER;

private:
    LVNACHL& discounts_;
};

// Registers the options dialog (arguments {called-by-CAD flag, print job
// object[, title]}) and the discount choice (arguments {owner object that
// answers the discount table and the project settings}, result
// "_XAFILTER") for the editor's print and the tendering reports, and
// installs the editor's print through them.
void installWordPrintDialogs();
// The editor's print alone (the options dialog and the discount choice by
// their class names).
void installWordPrintLinks();

}  // namespace tamo::tender
