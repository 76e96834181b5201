#pragma once
// The GAEB export dialog ("GAEB-Datenaustausch, Ausgeben DA 81,82,83,84,86"):
// the user names the exchange file and chooses format, character set,
// phase and scope; OK writes the current revision's bill of quantities as
// GAEB 90 into the project folder's "GAEBOUT.DAT" and converts that into the
// named file. Every opening starts from the defaults.
#include <memory>
#include <optional>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "tender/model/revisiontables.h"

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class KXPROJEKTANGABEN;
struct GAEBOUTINPUT;

class KXGAEBOUTWIN : public app::_OXBASEDIALOG {
public:
    KXGAEBOUTWIN(QWidget* owner, bool calledByCad);
};

class KXGAEBOUTDIALOG : public KXGAEBOUTWIN {
public:
    // On the current project folder and revision; _XSIRC -1 (not to be
    // shown) when the settings, the OZ mask or a table of the revision
    // cannot be opened.
    KXGAEBOUTDIALOG(QWidget* owner, bool calledByCad);
    ~KXGAEBOUTDIALOG() override;

    // "81", "82", "83", "84" or "86".
    std::string GETDA() const;
    void DISPLAYFILE();
    void MODECONTROLS();
    void BUTTONCLICK(const std::string& control);
    void PBBROWSE();
    void PBOK();
    bool WRITEGAEBFILE();
    // The extended exchange file (records 70-72, sub-positions included),
    // from the same dialog state; no control of the dialog calls it.
    bool WRITEKXXGAEBFILE();
    // Whether the position table's next row is a sub-position of the
    // current row's OZ; the current row stays current.
    bool KXXUPEXISTS();
    bool CONVERTFILE();
    void CLEANUP() override;

private:
    // The writer's question, error line and focus.
    friend class GaebOutDialogOwner;
    bool askYesNo(const std::string& text, const std::string& caption);
    void showError(const std::string& text);
    void focusFileField();
    bool pressed(const char* button) const;
    // The file field's name, trimmed; a name without folder lies in the
    // project folder.
    std::string exchangeFile() const;
    void closeTables();
    GAEBOUTINPUT writerInput() const;

    std::string projectDir_;
    std::shared_ptr<KXPROJEKTANGABEN> pa_;
    std::unique_ptr<classification::OZMASKE> mask_;
    std::optional<RevisionTables> tables_;
};

// The dialog class for the main window's export commands and the result
// manager: arguments {called-by-CAD flag[, ...]}.
void installGaebExportDialog();

}  // namespace tamo::tender
