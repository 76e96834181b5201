#pragma once
// Four small dialogs without a symbol: auxiliary construction lines
// (service 709), a ceiling grid (706), editing the installation height of
// placed symbols (758) and the options of a symbol swap (opened by nothing
// of the program; it answers whoever opens it for the CAD side).
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::objects {
class OXIOBJECTSETTINGS;
}

namespace tamo::symbols {

// What the three height dialogs share: fields read and written as lengths,
// the standard heights list into a field and the drawing's settings record.
class OXAUXDIALOG : public app::_OXBASEDIALOG {
public:
    OXAUXDIALOG(QWidget* owner, const std::string& resourceName, bool calledByCad);
    ~OXAUXDIALOG() override;

protected:
    // The current drawing's settings record; without one (or without an
    // open drawing) result code -1, so the dialog is not shown.
    bool needSettings();
    std::string PAR(std::size_t n) const;
    std::string fieldText(const std::string& name) const;
    bool checked(const std::string& name) const;
    void setChecked(const std::string& name, bool on);
    // The standard heights list into the field; false when cancelled.
    bool heightsInto(const std::string& field);
    // The check of one field: false with the message in the error line and
    // the focus on the field.
    bool refuse(const std::string& field, const std::string& message, bool untranslated = false);

    std::shared_ptr<objects::OXIOBJECTSETTINGS> settings_;
};

// "Hilfslinien": free, parallel, dividing or grid lines.
class OXHLDIALOG : public OXAUXDIALOG {
public:
    OXHLDIALOG(QWidget* owner, bool calledByCad);

    static const std::vector<std::string>& ratioButtons();
    void MODECONTROLS();
    bool CHECKINPUT();
    void SAVESETTINGS(bool results);
    void PBOK();
    void PBHEIGHT();
    void controlEvent(gui::Control& c, gui::Event ev) override;

    // The mode and ratio the CAD side gets.
    std::string modeSent() const;
    std::string ratioSent() const;
    // The slide the picture shows.
    const std::string& slide() const { return slide_; }

private:
    void showSlide(const std::string& name);
    std::string slide_;
};

// "Deckenraster": plate sizes, height, wall distance, options and the
// cursor position on the grid.
class OXDRDIALOG : public OXAUXDIALOG {
public:
    OXDRDIALOG(QWidget* owner, bool calledByCad);

    static const std::vector<std::string>& cursorButtons();
    void MODECONTROLS();
    bool CHECKINPUT();
    void SAVESETTINGS(bool results = false);
    void PBOK();
    void PBHEIGHT();
    void controlEvent(gui::Control& c, gui::Event ev) override;
    // 1 to 9, 0 when no position is pressed.
    int cursorPosition() const;
};

// "Höhe editieren": an absolute height or a relative change.
class OXEDITHEIGHTDIALOG : public OXAUXDIALOG {
public:
    OXEDITHEIGHTDIALOG(QWidget* owner, bool calledByCad);

    void MODECONTROLS();
    bool CHECKINPUT();
    void PBOK();
    void controlEvent(gui::Control& c, gui::Event ev) override;
    bool relative() const { return checked("RBREL"); }
};

// "Symbole ersetzen": keep the angle, delete the shown symbol.
class SYMSWAPDIALOG : public app::_OXBASEDIALOG {
public:
    SYMSWAPDIALOG(QWidget* owner, bool calledByCad);
    void PBOK();
};

// Registers the auxiliary lines, ceiling grid and height editing dialogs.
void installAuxiliaryDialogs();

}  // namespace tamo::symbols
