#pragma once
// The take-off reports of the tendering report dialog: the take-off sheets
// by sheet (with or without sheet sums and prices), by position and by
// ordering term, the take-off summaries and the total target/actual
// comparison. The writers hold no dialog: they take the dialog's options,
// the owner's objects and the report definition, and write into a copy of
// the definition's template through the tendering Excel writer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tender/kxreports.h"
#include "tender/kxxl.h"

namespace tamo::app {
class OXDBSERVER;
class OXXLCELL;
}  // namespace tamo::app

namespace tamo::tender {
class KXPROJEKTANGABEN;
class LV;
}  // namespace tamo::tender

namespace tamo::tender::reports {

class KXREPORTOWNER;

// A position as the text operations read it.
struct KXREPORTPOSTEXT {
    std::string langtext, kurztext, status;
};

// What the report dialog's pages set for a writer.
struct KXREPORTOPTIONS {
    bool _XLMARKED = false;    // only marked quantities (MENGE2)
    bool _XLLANGTEXT = false;  // long text in place of the short text
    bool _XLLVALL = false;     // take-off summary: positions without quantity too
    std::string _XCUSER;
    std::string _XCDATE;
    std::int32_t _XIAUFMVON = 0;
    std::int32_t _XIAUFMBIS = 0;
    std::int32_t _XIAUFMMIN = 0;
    // The listings: sums only, discounts, VAT, bidder mode, the discounts
    // picked for printing and the report title.
    bool _XLSUMONLY = false;
    bool _XLNACHL = false;
    bool _XLUST = false;
    bool _XLBIETERMODE = false;
    std::vector<long> _XADMNACHL;
    std::string _XCTITLE;
};

// The text of a position as the reports print it: the long or the short
// text, trimmed.
std::string reportPositionText(const KXREPORTPOSTEXT& position, bool longText);
// The mark a supplement position ("N") prints with; empty for any other.
std::string reportSupplementMark(const KXREPORTPOSTEXT& position);

// The frame every writer of the tendering reports shares: the template from
// the profile folder copied to the target in the project folder, the
// quantity server's order and record remembered and given back, the page
// header, the autoformat and the written workbook.
class KXREPORTWRITER {
public:
    KXREPORTWRITER(KXREPORTOPTIONS options, KXREPORTOWNER& owner, const KXREPORT& report);
    virtual ~KXREPORTWRITER();
    KXREPORTWRITER(const KXREPORTWRITER&) = delete;
    KXREPORTWRITER& operator=(const KXREPORTWRITER&) = delete;

    // The template in the profile folder and the workbook in the project folder.
    std::string templatePath() const;
    std::string targetPath() const;

protected:
    // Creates the workbook and remembers where the quantity and position
    // servers stand. FALSE, with the Excel writer's message and no server
    // touched, when the workbook cannot be set up.
    bool OPENWORKBOOK();
    // Fills the page header, fits the sheet when asked, writes the workbook
    // and puts the servers back. FALSE when the workbook was not written.
    bool CLOSEWORKBOOK(bool autoform);
    // The page header of the current sheet, with the report title.
    void FILLHEADER(const std::string& title = {});
    // Writes the workbook and ends the writer; FALSE when it was not written.
    bool WRITEWORKBOOK();
    // The quantity and position servers back where the report found them.
    void RESTORESERVERS();

    // Writes the value into the column the definition maps the id to; an
    // unmapped id or an empty value writes nothing.
    void PUT(long id, long row, app::OXXLCELL value);

    KXXL& xl() { return *xl_; }
    app::OXDBSERVER* quantities() const { return quantities_; }
    app::OXDBSERVER* positions() const { return positions_; }
    LV* lv() const { return lv_.get(); }
    const KXPROJEKTANGABEN& project() const;
    // MENGE2 with only marked quantities, else MENGE, of the current record.
    double ownQuantity() const;
    // Records of input mode 9, and unmarked ones with only marked
    // quantities, are in no report.
    bool accepted() const;
    // OZ + LB_UB + UPOS of the current quantity record, as stored.
    std::string quantityKey() const;
    // Puts the position server on the key; without the position it stands
    // at the table's end, whose fields are empty.
    void seekPosition(const std::string& key);
    // The position cells (ids 1 and 2) of the current position.
    std::string positionNumber() const;
    std::string positionText() const;
    // Selects an order of the current revision on the quantity server.
    void selectOrder(const std::string& name);

    KXREPORTOPTIONS options_;
    KXREPORTOWNER& owner_;
    const KXREPORT& report_;

private:
    std::unique_ptr<KXXL> xl_;
    std::shared_ptr<LV> lv_;
    app::OXDBSERVER* quantities_ = nullptr;
    app::OXDBSERVER* positions_ = nullptr;
    int quantityOrder_ = 0;
    std::uint32_t quantityRecord_ = 0;
    std::uint32_t positionRecord_ = 0;
    std::shared_ptr<KXPROJEKTANGABEN> project_;
};

// The take-off sheet reports, the take-off summaries and the total
// target/actual comparison. Each report answers FALSE when its workbook
// could not be set up or written.
class KXAUFMREPORTS : public KXREPORTWRITER {
public:
    using KXREPORTWRITER::KXREPORTWRITER;

    // By sheet; with sums a sum line after each sheet and the grand total.
    // Without any record to list no sum line is written either.
    bool REPAUFMBL(bool sums = false);
    // By position, with a quantity sum line per position.
    bool REPAUFMOZ();
    // By ordering term, two empty rows between the terms.
    bool REPAUFMOB();
    // The take-off summary, with or without a row per take-off line.
    bool REPAUFMZ(bool takeOffRows);
    // One row per position key with the sum of its take-off quantities.
    bool REPSOLLIST();

    // ---- the parts, on the workbook the report opened
    // The quantity of the take-off line that starts at the current record;
    // with take-off type 1 the consecutive records of one take-off line are
    // summed and the server is left on the last of them.
    double GETAUFMMENGE();
    // The column headings of the placed fields, two rows above the first.
    void REPAUFMHEADINGS(bool targetActual = false);
    // One row of the current quantity record against the current position;
    // the row's total.
    double REPAUFMROW(long row, bool continuation = false, std::optional<double> quantity = std::nullopt,
                      bool sameTerm = false);
    void REPAUFMSUMME(long row, double sum);
    void REPAUFMBLATTSUMME(long row, const std::string& label, double sum);
    void REPAUFMZPOS(long row);
    void REPAUFMZBISHER(long row, double sum, bool flag);
    void REPAUFMZROW(long row, std::optional<double> quantity = std::nullopt);
    void REPAUFMZSUMME(long row, long takeOff, double sum, bool flag);
    void REPAUFMZENDSUMME(long row, double total, bool flag);

private:
    // The ordering term of the current record in its display and title forms.
    std::string termDisplay() const;
    std::string termTitle() const;
};

}  // namespace tamo::tender::reports
