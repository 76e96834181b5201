#pragma once
// The group placement dialogs: one library symbol placed as a group in
// columns and rows (services 710 and 711), over an area by a covering radius
// (771) or as a grid from a room corner (810). They hand the CAD side their
// values and the symbol's insertion data; the CAD side lays the group out.
#include <string>
#include <vector>

#include "symbols/placedialog.h"

namespace tamo::symbols {

// What the three share besides the frame: the start symbol with the type
// the store remembers for it, and the keys the symbol choice is kept under.
class OXGROUPPLACEDIALOG : public OXPLACEDIALOG {
public:
    using OXPLACEDIALOG::OXPLACEDIALOG;

protected:
    // The stored symbol (none when empty or no longer in the library) with
    // its stored type and the type's tag data.
    void startSymbolFromStore(const std::string& symbolKey, const std::string& typeKey);
    void storeSymbol(const std::string& symbolKey, const std::string& typeKey) const;
    // Presses the button of a stored code "1".."n-1"; any other code presses the last.
    void pressStoredCode(const std::vector<std::string>& buttons, const std::string& code);
};

// "Symbole in Gruppen": columns, rows, how they are distributed, the angle,
// the number of symbols and the height; with the auxiliary-lines flag the
// column, row, distribution and height inputs are off.
class OXAUFTEILDIALOG : public OXGROUPPLACEDIALOG {
public:
    OXAUFTEILDIALOG(QWidget* owner, bool calledByCad, bool auxiliaryLines = false);

    bool CHECKINPUT() override;
    void SAVESETTINGS(bool results = false, bool preview = false) override;
    void PBHLINES();

    bool auxiliaryLines() const { return auxiliaryLines_; }

private:
    std::vector<std::string> values() const;

    bool auxiliaryLines_;
};

// "Symbole in Gruppen / Radius": the area's width and depth come from the
// CAD side; the columns and rows follow from the radius each symbol covers.
class SYMGROUPRADIUSDIALOG : public OXGROUPPLACEDIALOG {
public:
    SYMGROUPRADIUSDIALOG(QWidget* owner, bool calledByCad);

    bool CHECKINPUT() override;
    void SAVESETTINGS(bool results = false, bool preview = false) override;
    std::vector<std::string> CADVALUES() override;
    // Ends with "TERMINATE" also when no layer came of the hand-over.
    void PBCAD() override;

    // Symbols one diameter apart: how many cover the extent, rounded up.
    static int coverCount(double extent, double radius);
    double areaWidth() const { return width_; }
    double areaDepth() const { return depth_; }

private:
    double width_ = 0, depth_ = 0;
};

// "Symbole in Gruppen / Raster": a grid from a room corner with the offset
// of the first symbol, the spacings and the numbers (or the most that fit);
// also hands the CAD side the pick of the first point and of a height.
// Insertion data that come out empty (the size question cancelled) answer
// "CANCEL" with an empty list, as the frame's other hand-overs do.
class SYMGROUPGRIDDIALOG : public OXGROUPPLACEDIALOG {
public:
    SYMGROUPGRIDDIALOG(QWidget* owner, bool calledByCad);

    bool GETLAYER(bool preview) override;
    bool CHECKINPUT() override;
    void SAVESETTINGS(bool results = false, bool preview = false) override;
    std::vector<std::string> CADVALUES() override;
    void MODECONTROLS() override;
    void PBHEIGHT() override;
    void PBPICKOFFSET();

    int GETROOMMODE() const;
    int GETSYMMODE() const;
    int GETSYMSX() const;
    int GETSYMSY() const;

    static const std::vector<std::string>& roomButtons();
    static const std::vector<std::string>& symbolButtons();

private:
    // A pick job: the preview layer must exist, then the items with the job kind.
    void pickJob(const char* kind);

    const char* jobKind_ = "0";
};

// Registers the three with the CAD link's dispatch table.
void installGroupPlacementDialogs();

}  // namespace tamo::symbols
