// The comparison of two lighting benchmark files: design 1 and design 2
// room by room (fields 20000 + n show field n of design 2) with a TOTAL row.
#include <QDialog>
#include <string>

#include "app/oxxl.h"
#include "app/values/oyinifile.h"
#include "results/output/oxreportbenchmarkdialog.h"
#include "results/output/oxreportsdialog.h"
#include "results/output/reportwriters.h"

namespace tamo::results {

namespace {

// Asks for two benchmark files and writes them side by side into a report workbook, one row per
// room and a TOTAL row at the end. REPBENCHMARK runs the dialog and hands the two chosen paths to
// writeBenchmarkComparison, which opens the workbook, reads both files section by section and
// passes the values to BenchmarkSheet. That class turns a field number into the column the report
// maps it to and drops fields without a column. The room loop fills the sums that the TOTAL row
// writes and divides, so it has to run first.
constexpr const char* kBenchmarkQuantity = "?.??0,???";
constexpr long kDesign2 = 20000;

// Fields 185 and 189 have no sum here because they are ratios, which the TOTAL row works out anew.
// With areas 10 and 30 and powers 100 and 150, field 185 of TOTAL is 250 / 40 = 6.25, not the mean
// of the two room values.
struct BenchmarkSums {
    double area = 0, luminaires1 = 0, allowance1 = 0, allowed1 = 0, power1 = 0;
    double luminaires2 = 0, allowance2 = 0, allowed2 = 0, power2 = 0;
};

// Keeps references to the workbook and the report, so both must outlive it.
class BenchmarkSheet {
public:
    BenchmarkSheet(app::OXXL& xl, const data::OXREPORT& report) : xl_(xl), report_(report) {}

    void text(long field, long row, const std::string& value, bool bold = false) {
        const std::string col = report_.GETCOL(field);
        // An empty column means that the report does not map the field. An empty value is skipped
        // too, so the cell is left as it stands.
        if (col.empty() || value.empty()) return;
        app::OXXLCELL cell(value, "@", false, bold);
        (void)xl_.CELL(col, row, cell);
    }
    // Unlike an empty text, a zero is written, so a key missing from a file shows as 0.
    void number(long field, long row, double value, bool bold = false) {
        const std::string col = report_.GETCOL(field);
        if (col.empty()) return;
        app::OXXLCELL cell(value, kBenchmarkQuantity, false, bold);
        (void)xl_.CELL(col, row, cell);
    }
    // The fraction goes in as a plain value, without number format.
    void fraction(long field, long row, double value, bool bold = false) {
        const std::string col = report_.GETCOL(field);
        if (col.empty()) return;
        (void)xl_.CELLNF(col, row, app::OXXLCELL(value, std::string()));
        if (bold) (void)xl_.CELLBOLD(col, row);
    }

private:
    app::OXXL& xl_;
    const data::OXREPORT& report_;
};

}  // namespace

// Returns false without opening a workbook when the dialog ends with a code other than 0. The
// lambda refers to dlg, which therefore has to live until withContext returns.
bool OXREPORTSDIALOG::REPBENCHMARK(const data::OXREPORT& report) {
    OXREPORTBENCHMARKDIALOG dlg(window(), false, report);
    dlg.SHOW();
    if (dlg.endCode() != 0) return false;
    return withContext(
        [&](ReportContext& c) { return writeBenchmarkComparison(report, dlg._XCFILE1, dlg._XCFILE2, c); });
}

bool writeBenchmarkComparison(const data::OXREPORT& report, const std::string& design1, const std::string& design2,
                              ReportContext& context) {
    // The comparison has no workbook name of its own: it is written under
    // its template's name, so that it lands in the project like every list.
    std::string name = report._XCFNAME.substr(report._XCFNAME.find_last_of("/\\") + 1);
    // "lists/bench.xlt" becomes "bench" here and "bench.xlsx" below. A path without a separator is
    // taken whole, since npos + 1 is 0.
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
    auto xl = openReportWorkbook(report,
                                 name.empty() || !report.XLSFILENAME().empty() ? std::string() : name + ".xlsx");
    if (!xl) return false;
    BenchmarkSheet sheet(*xl, report);
    app::OYINIFILE file1(design1);
    app::OYINIFILE file2(design2);
    // The benchmark dialog has found both counts equal.
    const int count = file1.GETINTVALUE("Records", "HowMany", 0);
    long row = report._XISTARTROW;
    // The sums are kept whether or not their columns are mapped, so that the
    // totals that divide by them hold in any column layout.
    BenchmarkSums sums;
    // Rooms are paired by section number alone: "Record_3" of both files shares a row, and its
    // texts and area come from design 1.
    for (int k = 1; k <= count; ++k) {
        const std::string section = "Record_" + std::to_string(k);
        auto num1 = [&](const char* key) { return file1.GETFLOATVALUE(section, key, 0); };
        auto num2 = [&](const char* key) { return file2.GETFLOATVALUE(section, key, 0); };
        sheet.text(150, row, file1.GETSTRINGVALUE(section, "150", ""));
        sheet.text(151, row, file1.GETSTRINGVALUE(section, "151", ""));
        sheet.text(183, row, file1.GETSTRINGVALUE(section, "183", ""));
        const double area = num1("173"), luminaires1 = num1("26"), allowance1 = num1("184"), allowed1 = num1("186"),
                     power1 = num1("187");
        sheet.number(173, row, area);
        sheet.number(26, row, luminaires1);
        sheet.number(184, row, allowance1);
        sheet.number(185, row, num1("185"));
        sheet.number(186, row, allowed1);
        sheet.number(187, row, power1);
        sheet.fraction(189, row, num1("189"));
        const double luminaires2 = num2("26"), allowance2 = num2("184"), allowed2 = num2("186"), power2 = num2("187");
        sheet.number(kDesign2 + 26, row, luminaires2);
        sheet.number(kDesign2 + 184, row, allowance2);
        sheet.number(kDesign2 + 185, row, num2("185"));
        sheet.number(kDesign2 + 186, row, allowed2);
        sheet.number(kDesign2 + 187, row, power2);
        sheet.fraction(kDesign2 + 189, row, num2("189"));
        sums.area += area;
        sums.luminaires1 += luminaires1;
        sums.allowance1 += allowance1;
        sums.allowed1 += allowed1;
        sums.power1 += power1;
        sums.luminaires2 += luminaires2;
        sums.allowance2 += allowance2;
        sums.allowed2 += allowed2;
        sums.power2 += power2;
        ++row;
    }
    // Leaves one blank row before TOTAL: with start row 5 and three rooms, the rooms take rows 5
    // to 7 and TOTAL goes to row 9.
    ++row;
    // Design 2 is measured by design 1's area and allowed power.
    sheet.text(150, row, "TOTAL", true);
    sheet.number(173, row, sums.area, true);
    sheet.number(26, row, sums.luminaires1, true);
    sheet.number(184, row, sums.allowance1, true);
    // Without an area the cell stays unwritten instead of receiving a division by zero.
    if (sums.area > 0) sheet.number(185, row, sums.power1 / sums.area, true);
    sheet.number(186, row, sums.allowed1, true);
    sheet.number(187, row, sums.power1, true);
    // The share of the allowed power left unused: 150 used of 200 allowed gives 0.25, and a power
    // above the allowed one gives a negative fraction.
    if (sums.allowed1 > 0) sheet.fraction(189, row, 1 - sums.power1 / sums.allowed1, true);
    sheet.number(kDesign2 + 26, row, sums.luminaires2, true);
    sheet.number(kDesign2 + 184, row, sums.allowance2, true);
    if (sums.area > 0) sheet.number(kDesign2 + 185, row, sums.power2 / sums.area, true);
    sheet.number(kDesign2 + 186, row, sums.allowed2, true);
    sheet.number(kDesign2 + 187, row, sums.power2, true);
    if (sums.allowed1 > 0) sheet.fraction(kDesign2 + 189, row, 1 - sums.power2 / sums.allowed1, true);
    xl->STDHEADER(context.projectName, reportDate());
    if (report.autoForm()) xl->AUTOFORM(false);
    const bool written = xl->DESTROY();
    // This is the TOTAL row itself, and it is set even when the workbook could not be written.
    context.lastRow = row;
    return written;
}

}  // namespace tamo::results
