#pragma once
// Proposals for the exchange file of the lighting calculation per mode
// (DIALux ".STF", RELUX ".ASC", interchange file ".LXI"), and two small
// dialogs about the STF files of the current project: choosing one and
// naming a new one. Both answer a file name without folder.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/dialog.h"

namespace tamo::lighting {

class OXDLX {
public:
    // ".LXI" in the interchange-file mode, else ".ASC" for RELUX, else ".STF".
    std::string EXTENSION() const;
    // The first translated "Raum" + n + extension that is not in _XCEXPORTDIR.
    std::string GETNEXTEXPORTFILE() const;
    // A typed path that can hold a file gives its folder and its name with the
    // mode's extension; else the next numbered name in the folder given
    // (without one, the current project directory).
    OXDLX& SETEXPORTDEFAULTFILE(const std::string& file);
    OXDLX& SETEXPORTDEFAULTFILE(const std::string& file, const std::string& folder);

    std::int16_t _XSIRC = 0;
    std::string _XCEXPORTFILENAME;
    std::string _XCEXPORTDIR;
    bool _XLRELUX = false;
    bool _XLLXI = false;
};

// True when the file exists or can be created (a test file is removed again).
bool VALIDFILENAME(const std::string& path);
// Entries "file name<TAB>room name" of the STF files of the current project
// directory that name their room; the number of entries.
int GETDLXFILES(std::vector<std::string>& entries);
// "Name" of section "Room1", at most 40 characters; empty when missing.
std::string STFGETROOM1(const std::string& file);

class DLXFILESWIN : public gui::Dialog {
public:
    explicit DLXFILESWIN(QWidget* owner) : gui::Dialog(owner, "DLXFilesWIN") { setClassName("DLXFILESWIN"); }
};

class DLXFILESDIALOG : public DLXFILESWIN {
public:
    explicit DLXFILESDIALOG(QWidget* owner);
    // Modal; afterwards IRC 0 and CSTFFILE the chosen name, 3 "Abbruch", 2 otherwise.
    void SHOW();
    void PUSHBUTTON1();
    void PUSHBUTTON2();
    void PUSHBUTTON3();
    void ENDDIALOG(int code = 2);
    void controlEvent(gui::Control& c, gui::Event ev) override;
    void cancelRequested() override { ENDDIALOG(2); }

    std::string CSTFFILE;
    int IRC = 2;
};

class DLXNEWFILEWIN : public gui::Dialog {
public:
    explicit DLXNEWFILEWIN(QWidget* owner) : gui::Dialog(owner, "DLXNewFileWIN") { setClassName("DLXNEWFILEWIN"); }
};

class DLXNEWFILEDIALOG : public DLXNEWFILEWIN {
public:
    explicit DLXNEWFILEDIALOG(QWidget* owner);
    // Modal; afterwards IRC 0 and CSTFFILE the new name with ".STF", else 2.
    void SHOW();
    void PUSHBUTTON1();
    void PUSHBUTTON2();
    void ENDDIALOG(int code = 2);
    void cancelRequested() override { ENDDIALOG(2); }

    std::string CSTFFILE;
    int IRC = 2;

private:
    void errorLine(const std::string& text);
};

}  // namespace tamo::lighting
