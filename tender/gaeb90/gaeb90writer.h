#pragma once
// The GAEB 90 export: writes the bill of quantities of one revision in the
// records of one exchange phase into the temporary file "GAEBOUT.DAT" of the
// project folder, from which the conversion makes the exchange file. The
// export dialog fills the input and answers for the question and the error
// line; the writer holds no dialog code.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class KXPROJEKTANGABEN;
class LVTITEL;
class LV;
class MASSEN;
class LVNACHL;
class TITELSUMME;
class TITELSUMMEN;

// What the export dialog does for the writer.
class GAEBOUTOWNER {
public:
    virtual ~GAEBOUTOWNER() = default;
    // The overwrite question (Yes and No, No the default); TRUE for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;
    // The dialog's error line.
    virtual void showError(const std::string& text) = 0;
    // Puts the focus into the file field.
    virtual void focusFileField() = 0;
    // The box of a file the disk did not take: the file and why.
    virtual void fileNotWritten(const std::string& file) = 0;
};

// What the export dialog holds when OK starts the run.
struct GAEBOUTINPUT {
    std::string fileName;       // exchange file the user chose
    std::string phase;          // "81", "82", "83", "84" or "86"
    std::string projectFolder;  // the current project folder
    bool oem = false;           // "OEM-Ascii (DOS)"
    bool components = false;    // "Einheitspreisanteile ausgeben"
    bool allPositions = false;  // "Alle LV-Positionen"
    bool openOnly = false;      // "Nur offene Positionen ausgeben"
    KXPROJEKTANGABEN* pa = nullptr;
    classification::OZMASKE* mask = nullptr;
    LVTITEL* titles = nullptr;
    LV* positions = nullptr;       // ordered by OZ + LB_UB + UPOS
    MASSEN* quantities = nullptr;  // ordered by OZ + LB_UB + UPOS; may be null
    LVNACHL* discounts = nullptr;
    Date today = Date::today();
};

class KXGAEBWRITER {
public:
    KXGAEBWRITER(GAEBOUTINPUT input, GAEBOUTOWNER& owner);

    // TRUE when the file was written and closed. FALSE when the user kept an
    // existing exchange file, when the temporary file cannot be created or
    // written (error line "Kann Datei ... nicht erzeugen", and the owner's
    // box for the file and why), or when a value does not fit its record
    // (error line names record and OZ). The file is written aside and
    // renamed over the one before, which stays whole after a failed run.
    bool WRITEGAEBFILE();

    // The extended exchange file: the same run, with the marker record 70 on
    // line 1 (before the opening clause block too, so that the extended
    // import takes the file), the sub-positions exported behind their
    // record 71, and six records 72 (costs, material code, assembly time)
    // after every exported position and sub-description. Negative costs and
    // assembly times are refused like every value that does not fit.
    bool WRITEKXXGAEBFILE();

    // TRUE when the row after the current one of the position table is a
    // sub-position (not a hint) of the same OZ; the current row stays current.
    bool KXXUPEXISTS();

    // The temporary file the run writes.
    std::string tempFile() const;

    // The lines of a memo as the records carry them: soft line breaks taken
    // as hard ones, split at line feeds, trailing blanks removed; an empty
    // or blank memo gives none.
    static std::vector<std::string> textLines(std::string_view memo);

private:
    struct Refused {
        std::string message;
    };
    struct WriteFailed {};

    bool run();
    void emitRecord(const std::string& record);
    void writeValueRecords(const std::string& oz);
    void clauseBlock(const std::string& prefix);
    void rowStep(TITELSUMME& discounted, TITELSUMME& plain, double& titleNet);
    void endTitle(const std::string& oz, TITELSUMMEN& collection);
    double exportAmount(double value) const;
    [[noreturn]] void refuse(const std::string& record, const std::string& oz) const;
    void check(bool fits, const std::string& record, const std::string& oz) const;
    bool phase(const char* p) const { return input_.phase == p; }

    GAEBOUTINPUT input_;
    GAEBOUTOWNER& owner_;
    std::FILE* file_ = nullptr;
    long counter_ = 1;
    long positionCount_ = 0;
    std::string lastOz_;
    bool extended_ = false;
    // The sub-position number a record 71 announces before the next record
    // written for the current row; -1 for none.
    long pendingSub_ = -1;
};

}  // namespace tamo::tender
