#pragma once
// The project and bill-of-quantities settings: one record of the project's
// settings table, loaded into memory as a snapshot and written back by
// SAVE2DB. Holds no table open between calls.
#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace tamo::tender {

class KXPROJEKTANGABEN {
public:
    KXPROJEKTANGABEN() = default;
    // Loads the table `file` (full path), adding newer fields first; _XSIRC
    // is -1 when it cannot be opened.
    explicit KXPROJEKTANGABEN(const std::string& file);

    // Writes the object into `file`; with projectOnly only the project data
    // and print flags. The project's "MVLT.INI" [PROJECT] gets location and
    // project number first, whatever follows. FALSE when a write failed.
    [[nodiscard]] bool SAVE2DB(const std::string& file, bool projectOnly = false);

    std::string CAUFTRAGGEBER() const;
    std::string CAUFTRAGNEHMER() const;
    std::string CAUFTRAGGEBERLINE(int n) const;
    std::string CAUFTRAGNEHMERLINE(int n) const;
    std::string CLVSTEPSIZE() const;
    std::string CUST() const;
    std::string CCUBASE() const;
    std::string CALBASE() const;
    std::string CPBBASE() const;
    bool GETEPSPLIT() const;

    std::string _XCNL, _XCABT, _XCPROJEKTNUMMER, _XCPROJEKTBEZ, _XCBESTELLNR, _XCBESTELLDATUM, _XCBEARBEITER,
        _XCTELEFON, _XCTELEFAX, _XCADRESSEAUFTRAGGEBER, _XCADRESSEAUFTRAGNEHMER;
    bool _XLPRINTNL = false, _XLPRINTABT = false, _XLPRINTPROJEKTNUMMER = false, _XLPRINTPROJEKTBEZ = false,
         _XLPRINTBESTELLNR = false, _XLPRINTBESTELLDATUM = false, _XLPRINTBEARBEITER = false, _XLPRINTTELEFON = false,
         _XLPRINTTELEFAX = false, _XLPRINTADRESSEAUFTRAGGEBER = false, _XLPRINTADRESSEAUFTRAGNEHMER = false;
    double _XFUST = 0, _XFCUBASE = 0, _XFALBASE = 0, _XFPBBASE = 0;
    std::string _XCCURBASE, _XCCURCUR, _XCOZMASKE;
    std::int16_t _XSILVSTEPSIZE = 0;
    bool _XLEPAN1 = false, _XLEPAN2 = false, _XLEPAN3 = false, _XLEPAN4 = false;
    std::string _XCBEZEPAN1, _XCBEZEPAN2, _XCBEZEPAN3, _XCBEZEPAN4;
    bool _XLBEDARFMITGB = false, _XLUBUPOS = false, _XLAFMKUM = false;
    std::int16_t _XSIAFMTYPE = 0;
    std::int16_t _XSIRC = 0;
};

// "KXSET.DBF", or "PROJECT.DBF" in the UK edition of the settings object.
std::string GETKXSET();
// Whether the settings table in `file` already has its record and every
// field loading it would add. An older one is rebuilt whole on loading, an
// empty one gets its record: a unit that loads it keeps it by a copy. A
// current one it journals record by record, so that what another
// workstation writes meanwhile stays after an undo.
bool settingsTableIsCurrent(const std::string& file);
// "KX.INI" [Vater Staat] "USt", else 16 (17.5 in the UK edition).
double KXGETUSTDEFAULT();
// The currency of a project that names none: the edition's own (the UK flag
// is set in the US edition too, so the US flag is asked first).
std::string KXEDITIONCURRENCY();
// A project made from nothing stores the edition's currency as its base and
// current currency, so that every reader of its settings table (not only
// this class) finds one; a currency already stored stays. FALSE after the
// box that names the table and why it was not written.
[[nodiscard]] bool KXSTOREEDITIONCURRENCY(const std::string& projectDir);
// The settings of `file` with a defined OZ mask (or any mask when
// acceptEmptyMask); asks to enter them in the settings dialog while the mask
// is undefined. Null when the table cannot be read, the user declines, or
// the dialog cannot be built.
std::shared_ptr<KXPROJEKTANGABEN> KXGETPA(QWidget* owner, const std::string& file, bool noKXStuff = false,
                                          bool acceptEmptyMask = false);

}  // namespace tamo::tender
