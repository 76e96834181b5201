#pragma once
// The ZVEH catalogue of the installation ("ZVEH2.DBF" with "ZVEH2.NTX" on
// CODE in the master-data directory) and the dialog that reads a ZVEH text
// file into it ("ZVEH-Daten einlesen"). A code the file holds is replaced as
// a whole by the file's version; every other code stays.
//
// Records of one code, in file order: the position line ("P", the code in
// columns 2-9, price and time further on) and its text lines ("T").
// Besides FELD (C 45) and CODE (C 8) the table carries KURZTEXT (C 40), the
// short text the catalogue readers show: the company-interface ZVEH import
// fills it, this import leaves it empty.
#include <string>

#include "app/ui/oxbasedialog.h"
#include "platform/dbf/dbf.h"

namespace tamo::tender::legacy {

const dbf::Structure& zveh2Fields();

// Creates "ZVEH2.DBF" (OEM-coded) with its index when it is missing; gives
// an older table without KURZTEXT that field. False when the table could
// not be created, opened or brought up to date.
[[nodiscard]] bool CHECK_ZVEH2();

class ZVEHINWIN : public app::_OXBASEDIALOG {
public:
    explicit ZVEHINWIN(QWidget* owner);
};

// _XSIRC stays 2 until "Ende" ends the dialog with 0.
class ZVEHINDIALOG : public ZVEHINWIN {
public:
    explicit ZVEHINDIALOG(QWidget* owner);
    void PUSHBUTTON1();  // "Durchsuchen ..."
    void PUSHBUTTON2();  // "Vorschau"
    void PUSHBUTTON3();  // "Daten einlesen"
    void PUSHBUTTON4();  // "Ende"
    bool CHECKINPUT(int mode);

private:
    std::string path() const;
};

}  // namespace tamo::tender::legacy
