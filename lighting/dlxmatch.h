#pragma once
// The older luminaire assignment: CAD symbols of the old symbol library (the
// icon table of the slide folder) per order number and manufacturer, kept in
// "DLXMATCH.DBF" of the master data and edited in a plain dialog whose texts
// stay untranslated.
//
//   auto entries = DLXMATCHGETDATA();
//   DIALUXMATCHDIALOG dlg(owner, entries);
//   dlg.SHOW();
//   if (dlg.IRC == 0) DLXMATCHSAVEDATA(dlg.AMATCH);
#include <array>
#include <string>
#include <vector>

#include "platform/gui/dialog.h"

namespace tamo::common {
class OXICON;
}

namespace tamo::lighting {

// Manufacturer and order number as stored (padded), luminaire text, CAD
// symbol name, insertion mode.
using DLXMATCHENTRY = std::array<std::string, 5>;
// Display name ("I" + the icon table's SYMBOL) and insertion mode.
using LEUCHTENSYMENTRY = std::array<std::string, 2>;

// Without a folder the master-data folder of the settings object.
std::vector<DLXMATCHENTRY> DLXMATCHGETDATA(const std::string& masterDir = {});
// FALSE (a box names them) when entries could not be stored.
bool DLXMATCHSAVEDATA(const std::vector<DLXMATCHENTRY>& entries, const std::string& masterDir = {});
// Without a folder the slide folder of the settings object.
std::vector<LEUCHTENSYMENTRY> GETLEUCHTENSYM(const std::string& slideDir = {});

class DIALUXMATCHWIN : public gui::Dialog {
public:
    explicit DIALUXMATCHWIN(QWidget* owner);
    common::OXICON& IMAGE;
};

class DIALUXMATCHDIALOG : public DIALUXMATCHWIN {
public:
    // slideDir and slideExtension empty: those of the settings object.
    DIALUXMATCHDIALOG(QWidget* owner, const std::vector<DLXMATCHENTRY>& entries, const std::string& slideDir = {},
                      const std::string& slideExtension = {});

    // Modal; afterwards IRC (0 = OK) and AMATCH.
    void SHOW();
    void LISTBOXSELECT(const std::string& listBox);
    void PUSHBUTTON1();
    void PUSHBUTTON2();
    void ENDDIALOG(int code = 2);
    void SAVESYMBOL();
    void SHOWSLIDE(const std::string& symbolName);
    void controlEvent(gui::Control& c, gui::Event ev) override;
    void cancelRequested() override { ENDDIALOG(2); }

    int IRC = 2;
    std::vector<DLXMATCHENTRY> AMATCH;
    std::vector<LEUCHTENSYMENTRY> _XASYMBOLS;

private:
    void showEntry(int no);
    int currentEntry() const;

    std::string slideDir_, slideExtension_;
};

}  // namespace tamo::lighting
