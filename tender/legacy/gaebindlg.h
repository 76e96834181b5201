#pragma once
// The exchange-file import dialog of the legacy bill of quantities and the
// legacy catalogue imports. Its creator passes an identifier that sets the
// caption and chooses the import routine; the user picks the file and its
// character set, decides whether project data are taken from it, looks at
// its first lines and runs the routine.
//
//   identifier        routine          arguments after the dialog
//   81 82 83 86 13    GAEBIN           identifier, path, OEM, project data, bidder, prices
//   84                GAEB84IN         path, OEM, bidder, prices
//   100               ZVEHLVIN         identifier, path, OEM
//   200               GENERICGAEBIN    path, OEM
//   300 400 11 12 14  IMPORTIN, IMPORTKELVOR, IMPORTVT, IMPORTORX, IMPORTWENDRIK: path, OEM
//   any other         GAEBIN           as for 81
//
// The routines are reached through GaebInRoutines, so that tests can
// record what the dialog hands them.
#include <functional>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "tender/legacy/lvtables.h"

namespace tamo::tender::legacy {

class GAEBINDIALOG;

struct GaebInRoutines {
    std::function<bool(GAEBINDIALOG&, int identifier, const std::string& path, bool oem, bool projectData, int bidder,
                       const PriceFields& prices)>
        GAEBIN;
    std::function<bool(GAEBINDIALOG&, const std::string& path, bool oem, int bidder, const PriceFields& prices)>
        GAEB84IN;
    std::function<bool(GAEBINDIALOG&, int identifier, const std::string& path, bool oem)> ZVEHLVIN;
    using PathRoutine = std::function<bool(GAEBINDIALOG&, const std::string& path, bool oem)>;
    PathRoutine GENERICGAEBIN, IMPORTIN, IMPORTKELVOR, IMPORTVT, IMPORTORX, IMPORTWENDRIK;
};

// The routines in use: the imports of this folder (tests put recording
// fakes in their place).
const GaebInRoutines& gaebInRoutines();
void setGaebInRoutines(GaebInRoutines routines);
// The built-in set.
GaebInRoutines defaultGaebInRoutines();

// The folder the file choice starts in: key "GAEBIN" of section
// "tamoCAD path" of the main settings file, else the user's own folder.
std::string GAEBINGETLASTPATH();
[[nodiscard]] bool GAEBINSETLASTPATH(const std::string& folder);

class GAEBINWIN : public app::_OXBASEDIALOG {
public:
    explicit GAEBINWIN(QWidget* owner);
};

// _XSIRC: 0 after "Ende" or a successful import, 2 after a failed one or
// another way of closing.
class GAEBINDIALOG : public GAEBINWIN {
public:
    GAEBINDIALOG(QWidget* owner, int identifier, const PriceFields& priceFields = {}, int bidderNumber = 0);

    void PUSHBUTTON1();  // "Durchsuchen ..."
    void PUSHBUTTON2();  // "Vorschau"
    void PUSHBUTTON3();  // "Daten einlesen"
    void PUSHBUTTON4();  // "Ende"
    bool CHECKINPUT(int mode);

    int identifier() const { return identifier_; }
    bool oem() const;
    bool projectData() const;

private:
    std::string path() const;
    bool runImport(const std::string& file);

    int identifier_;
    int bidder_;
    PriceFields prices_;
};

}  // namespace tamo::tender::legacy
