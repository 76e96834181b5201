#pragma once
// The common base of the Excel imports of the tendering module: opens the
// project settings and the tables of the current revision, knows the field
// codes every import field carries (also in the template files, so their
// values never change) and checks and converts every cell while the rows
// are read.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/mbox.h"
#include "tender/excelimport/xlimp.h"
#include "tender/import/importpipeline.h"

namespace tamo::classification {
class OZMASKE;
class OYOBS;
}  // namespace tamo::classification

namespace tamo::tender {

class KXPROJEKTANGABEN;
class LVTITEL;
class LV;
class LVNACHL;
class MASSEN;

// The checked value of an OZ cell: a title or a position and its internal OZ.
struct KXXLOZ {
    bool title = false;
    std::string oz;
    bool operator==(const KXXLOZ&) const = default;
};

// A cell text read as a number. A text that holds both "." and "," has
// the last one as its decimal separator and the other as grouping; a
// separator that comes more than once groups thousands; a single one is
// the decimal separator when it is the edition's, or when it cannot group
// (not followed by exactly three digits). A single grouping separator of
// the edition followed by three digits ("1.250" in the German edition)
// can be read both ways: `ambiguous`, value 0.
struct KXXLNUMBER {
    double value = 0;
    bool ambiguous = false;
    bool whole = false;  // the text is the number alone (blanks aside)
};
KXXLNUMBER kxxlimpReadNumber(const std::string& text, char decimal);

// The decimal separator of the edition's numbers: "," in the German, "." in
// the English editions.
char kxxlimpEditionDecimal();

// The leading number of a cell text as the edition writes it (see
// kxxlimpReadNumber); 0 for a text without a number or an ambiguous one.
double kxxlimpNumber(const std::string& text);

// A field's label in a row's message line: exactly 20 characters.
std::string kxxlimpLabel(const std::string& header);

// The text value a checked row holds under the list view column; empty when
// it holds none or no text.
std::string kxxlimpText(const gui::ListViewItem& item, const std::string& column);

// The number a checked row holds under the column: a checked number, or the
// leading number of a checked text ("." as decimal point); 0 for none.
double kxxlimpValue(const gui::ListViewItem& item, const std::string& column);

// The worksheet row a listed row was read from (0 when it does not say).
long kxxlimpSheetRow(const gui::ListViewItem& item);

// The width of an ordering term's description: a board, line or term text
// longer than this is refused, never cut.
std::size_t kxxlimpTermWidth();

class KXXLIMP : public XLIMP {
public:
    ~KXXLIMP() override;

    static constexpr int KFIELDOZ = 1;
    static constexpr int KFIELDKURZTEXT = 2;
    static constexpr int KFIELDLANGTEXT = 3;
    static constexpr int KFIELDMENGE = 4;
    static constexpr int KFIELDEINHEIT = 5;
    static constexpr int KFIELDEP = 6;
    static constexpr int KFIELDEP1 = 7;
    static constexpr int KFIELDEP2 = 8;
    static constexpr int KFIELDEP3 = 9;
    static constexpr int KFIELDEP4 = 10;
    static constexpr int KFIELDKOSTEN = 11;
    static constexpr int KFIELDMATCODE = 12;
    static constexpr int KFIELDMONTAGE_H = 13;
    static constexpr int KFIELDMONTAGE_M = 14;
    static constexpr int KFIELDOB = 15;
    static constexpr int KFIELDMENGEAFM = 16;
    static constexpr int KFIELDOBOZ = 17;
    static constexpr int KFIELDUV = 18;
    static constexpr int KFIELDLINIE = 19;
    static constexpr int KFIELDOZ1 = 20;
    static constexpr int KFIELDMENGE1 = 21;
    static constexpr int KFIELDOZ2 = 22;
    static constexpr int KFIELDMENGE2 = 23;
    static constexpr int KFIELDERLEDIGT = 24;
    static constexpr int KFIELDGB = 25;
    static constexpr int KFIELDCOSTCENTER = 26;

    // The import's fields, then the settings and tables of the current
    // revision in the current project; _XSIRC -1 when one cannot be opened
    // (the tables opened before are closed again).
    void INIT() override;

    const std::shared_ptr<KXPROJEKTANGABEN>& OPA() const { return pa_; }
    const std::shared_ptr<classification::OZMASKE>& OOZMASKE() const { return mask_; }
    const std::shared_ptr<LVTITEL>& OTITEL() const { return titel_; }
    const std::shared_ptr<LV>& OLV() const { return lv_; }
    const std::shared_ptr<MASSEN>& OMASSEN() const { return massen_; }
    const std::shared_ptr<LVNACHL>& ONACHL() const { return nachl_; }
    const std::shared_ptr<classification::OYOBS>& OOBS() const { return obs_; }

    // Sets the done field's place, then reads the rows.
    bool GETDATA(gui::ListView& lv) override;
    // Checks the cell, stores its value under the field's column and
    // reports through DISPLAYSTATUS; always TRUE.
    bool VALIDATEFIELD(const IMPFIELD& field, const std::string& text, gui::ListViewItem& item) override;
    // The number a price, total, cost or assembly-time cell stands for.
    double VAL(const std::string& text) const;
    // Closes the position, the discount and the quantity-record table.
    void DESTROY() override;
    // After an import whose unit was put back: the undo puts the files kept
    // before the unit in place of those the handles wrote, so the tables are
    // opened anew, and a next import from the same window writes into the
    // project's files, not into files the undo let go. _XSIRC -1 when one
    // cannot be opened.
    void REOPENTABLES();

    // TRUE while the row being checked carries a title OZ.
    bool titleRow() const { return titleRow_; }

protected:
    // Empties the title table and starts a new, empty title list on it;
    // FALSE (the list as it was) when the table cannot be emptied.
    bool EMPTYTITEL();
    // Adds one field of the import: a compulsory one, read only, stands in
    // its column (default "A") among the chosen fields, every other among
    // the free ones.
    // The import's start on row `no` of the data list: the row, its import
    // mark cleared, in `item`; FALSE when the row is not to be imported (an
    // error, or a warning while warnings are not imported).
    static bool startImportRow(gui::ListView& lv, int no, bool importWarnings, gui::ListViewItem& item);
    // The window that owns the import's messages: the data list's.
    static app::WindowHandle importOwner(gui::ListView& lv);
    // Runs the writes of an import inside its unit. A table the system
    // would not write (a full disk, no descriptor left, a file cut under the
    // handle) ends them as not saved with `ownText`, the table and the
    // system's reason; the unit then puts everything back.
    static tender::IMPORTOUTCOME writing(app::WindowHandle owner, const std::string& ownText,
                                         const std::function<tender::IMPORTOUTCOME()>& writes);
    void addImportField(int code, const std::string& header, const std::string& lvName, int lvSize, int lvMargin,
                        bool compulsory, const std::string& column = "A");

private:
    // The checks of one cell by the kind of its field (VALIDATEFIELD).
    struct CELLCHECK;
    void checkCell(int code, CELLCHECK& cell);
    void checkOzCell(CELLCHECK& cell);
    void checkOtherOzCell(int code, CELLCHECK& cell);
    void checkTermOzCell(CELLCHECK& cell) const;
    static void checkPositionCell(int code, CELLCHECK& cell);

    // The current revision's tables; FALSE when one cannot be opened (those
    // opened before it are closed again).
    bool openTables();

    std::shared_ptr<KXPROJEKTANGABEN> pa_;
    std::shared_ptr<classification::OZMASKE> mask_;
    std::shared_ptr<LVTITEL> titel_;
    std::shared_ptr<LV> lv_;
    bool titleRow_ = false;
    std::shared_ptr<MASSEN> massen_;
    std::shared_ptr<classification::OYOBS> obs_;
    std::shared_ptr<LVNACHL> nachl_;
};

}  // namespace tamo::tender
