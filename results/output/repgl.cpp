// The device lists of the result manager: the device list with its circuit
// summary and phase loading over "GL.DBF" and "GLS.DBF", and the device list
// in the fixed layout of the QNRW interface.
#include <QDialog>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/ukphase.h"
#include "classification/obstext.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/date.h"
#include "common/strings.h"
#include "data/oxreportfields.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/symlibsettings.h"
#include "results/output/oxreportsdialog.h"
#include "results/output/reportwriters.h"
#include "results/output/voltagedialog.h"
#include "results/resultlinks.h"
#include "symbols/oxvgtypes.h"

namespace tamo::results {

namespace {

// Writes device lists from the project's device tables into report workbooks. writeDeviceList,
// called by REPGL after any question about voltages, produces the device rows with glDeviceList
// and the circuit summary with GlSummary, or the summary alone for the reports that split loads
// over phases. The two QNRW writers open table and workbook through glOpen and put their texts
// into fixed column letters, while the other lists take their columns from the report. The lists
// detect a new board or line by comparing a record with the one before, so they rely on the tables
// being ordered that way.
constexpr const char* kGlQuantity = "?.??0,???";

// The part of a text before and after its first separator.
struct GlSplit {
    std::string before, after;
    // Tells "12/" from "12": both leave after empty, but a separator was found in the first one
    // only.
    bool found = false;
};

// Splits at the first separator, so "1/2/3" gives "1" and "2/3".
GlSplit glSplit(const std::string& text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string::npos) return {text, {}, false};
    return {text.substr(0, at), text.substr(at + 1), true};
}

// Counted in characters, not bytes: a cut through "ü" would leave no text.
std::string glPart(const std::string& text, std::size_t from, std::size_t count) {
    // from counts from 0 while columnText counts from 1: glPart("1.01", 2, 2) asks for two
    // characters from column 3 and gives "01".
    return common::columnText(text, from + 1, count);
}

// Characters 3 and 4 of a location: the room's two digits of "1.01".
std::string glLocationCode(const std::string& ort) { return glPart(ort, 2, 2); }

// A symbol name without its variant: cut before the first "-".
std::string glSymbolName(const std::string& sym) {
    const std::string trimmed = common::trimSpaces(sym);
    // Without a "-" find returns npos and substr keeps the whole name.
    return trimmed.substr(0, trimmed.find('-'));
}

// The two halves of an address around its first "/", the second trimmed;
// "--" in both without one.
std::pair<std::string, std::string> glAddressParts(const std::string& address) {
    // "12/ 34" gives "12" and "34". The first half keeps its blanks, which matters where it is
    // compared as a group value.
    const GlSplit s = glSplit(address, '/');
    if (!s.found) return {"--", "--"};
    return {s.before, common::trimSpaces(s.after)};
}

// A text shown after two blanks: a cable text that stands right of a
// right-aligned length would print as one word with it ("45.65NYM-J").
constexpr const char* kGlSpacedText = "\"  \"@";

void glText(app::OXXL& xl, const std::string& column, long row, const std::string& text, bool bold = false,
            const char* format = "@") {
    // An unmapped field has an empty column and is skipped here, so callers need not test for it.
    // An empty text is still written.
    if (column.empty()) return;
    app::OXXLCELL cell(text, format, false, bold);
    (void)xl.CELL(column, row, cell);
}

// Rounds to six decimals: 100 / 3 goes in as 33.333333. A colour of -1, the default, is handed on
// as it is.
void glNumber(app::OXXL& xl, const std::string& column, long row, double value, bool right, bool bold,
              int colour = -1) {
    if (column.empty()) return;
    // Converted loads have endless fractions; the workbook keeps a value of
    // more than 15 characters as text, which no sum formula counts.
    app::OXXLCELL cell(std::round(value * 1e6) / 1e6, kGlQuantity, right, bold);
    (void)xl.CELL(column, row, cell, false, colour);
}

// Both the device list and the summary leave these lines out, so they cover the same circuits.
bool glReservedLine(const std::string& line) { return QYISZKLINEDESCR(line) || QYISTBLINEDESCR(line); }

// Run sums of one line or one board of the circuit summary.
struct GlSums {
    // load, conval2, clength and phase are added up record by record. cableLength and cable hold
    // the last usable value of the line instead, because a cable belongs to the line and not to a
    // single device. For a board, the load, conval2 and phase sums are the ones used.
    double load = 0, conval2 = 0, clength = 0, cableLength = 0;
    std::array<double, 3> phase{};
    std::string cable;
};

// The circuit summary of "GLS.DBF" on the current sheet.
class GlSummary {
public:
    // voltages holds the single-phase voltage, the three-phase voltage and cos phi, in this order.
    // The colours belong to the phases in the order of their columns.
    GlSummary(app::OXXL& xl, const data::OXREPORT& report, bool phaseMode, bool ampereMode, std::array<int, 3> colours,
              std::array<double, 3> voltages)
        : xl_(xl),
          report_(report),
          phaseMode_(phaseMode),
          ampereMode_(ampereMode),
          colours_(colours),
          voltages_(voltages),
          loadColumn_(report.GETSCOL(data::field::ConnectedValue)) {}

    // Writes the summary; answers the row after it as the dialog counts it.
    long write(app::OXDBSERVER& gls) {
        long row = report_._XISTARTROW;
        (void)xl_.CLEAR(row);
        // First row of the current board, where the SUM formulas of its totals begin.
        long boardFirst = row;
        // "-1" stands for no board or line yet and keeps the first record from closing a block
        // that does not exist.
        std::string previousBoard = "-1", previousLine = "-1";
        const bool withLoad = !loadColumn_.empty();
        for (gls.goTop(); !gls.eof(); gls.skip(1)) {
            if (gls.deleted()) continue;
            const std::string board = gls.getString("DIST"), line = gls.getString("LINENR");
            if (glReservedLine(line)) continue;
            if (board != previousBoard) {
                // Closes the previous board before its sums are reset. If its last record stands
                // in row 9, the line sums go to row 10, the totals to rows 12 and 14, and the new
                // board starts in row 17. Without a load column there are no sums or totals, and
                // the board starts in row 12.
                if (previousBoard != "-1") {
                    if (withLoad) sumsRow(row++, true);
                    long t = row + 1;
                    if (withLoad) {
                        totals(t, boardFirst);
                        t += 4;
                    }
                    row = t + 1;
                }
                line_ = GlSums();
                board_ = GlSums();
                glText(xl_, report_.GETSCOL(data::field::Board), row, common::trimSpaces(board), true);
                boardFirst = row;
                // Makes the line test below open a line even if the new board begins with the same
                // line number, and stops it from writing the closed line's sums a second time.
                previousLine = "-1";
            }
            if (line != previousLine) {
                if (previousLine != "-1") {
                    // The sums have to be written before line_ is reset below; the extra step
                    // after them leaves a blank row between lines.
                    if (withLoad) sumsRow(row++, true);
                    ++row;
                }
                glText(xl_, report_.GETSCOL(data::field::Line), row, common::trimSpaces(line), true);
                line_ = GlSums();
            }
            // This call also sets phase_ from the line, which distribute then reads, so it must
            // come first.
            const double load = recordLoad(gls.getNumber("CONVAL"), line);
            const double conval2 = gls.getNumber("CONVAL2");
            line_.load += load;
            line_.conval2 += conval2;
            line_.clength += gls.getNumber("CLENGTH");
            board_.load += load;
            board_.conval2 += conval2;
            if (phaseMode_) distribute(load);
            const std::string cable = gls.getString("KABEL");
            // A blank cable keeps the one found earlier in the line, and a later one replaces it.
            if (!common::trimSpaces(cable).empty()) line_.cable = FORMATKABELSTRING(cable);
            // The length is replaced and not added: records with 20, 0 and 20 give 20, whereas
            // CLENGTH above is summed.
            if (const double length = gls.getNumber("CLENGTH1"); length > 0) line_.cableLength = length;

            glText(xl_, report_.GETSCOL(data::field::ToSymbol), row, common::trimSpaces(gls.getString("SYM")));
            glNumber(xl_, report_.GETSCOL(data::field::Quantity), row, gls.getNumber("MENGE"), false, false);
            glNumber(xl_, report_.GETSCOL(data::field::ConnectedValue), row, load, true, false);
            glNumber(xl_, report_.GETSCOL(data::field::SecondValue), row, conval2, true, false);
            glText(xl_, report_.GETSCOL(data::field::ProductCode), row, common::trimSpaces(gls.getString("PCODE")));
            previousBoard = board;
            previousLine = line;
            ++row;
        }
        // The last line's sums row stands whether or not the load is placed.
        sumsRow(row, false);
        const long t = row + 2;
        if (withLoad) totals(t, boardFirst);
        return withLoad ? t + 1 : t;
    }

private:
    // Returns the load as stored, or as a current for the reports in amperes. With 230 V, a
    // single-phase load of 2300 gives 10; with 400 V and cos phi 1, a three-phase load of 6928
    // gives about 10.
    double recordLoad(double conval, const std::string& line) {
        if (!phaseMode_) return conval;
        phase_.INITDATA(line);
        if (!ampereMode_) return conval;
        if (phase_.IS1P()) return conval / voltages_[0];
        // The current a three-phase load draws: P / (sqrt 3 * U * cos phi).
        return conval / (std::sqrt(3.0) * voltages_[1] * voltages_[2]);
    }

    // Needs the phase that recordLoad has set. A load of 90 on KY adds 0, 90 and 0; a line
    // matching none of the three phases adds 30 to each.
    void distribute(double load) {
        const std::string& p = phase_._XCPHASE;
        int single = -1;
        if (p == app::UKPHASE::KR())
            single = 0;
        else if (p == app::UKPHASE::KY())
            single = 1;
        else if (p == app::UKPHASE::KB())
            single = 2;
        for (int k = 0; k < 3; ++k) {
            // Three-phase loads and lines without a phase go in thirds.
            const double share = single < 0 ? load / 3.0 : (k == single ? load : 0.0);
            line_.phase[static_cast<std::size_t>(k)] += share;
            board_.phase[static_cast<std::size_t>(k)] += share;
        }
    }

    // Reads line_ without resetting it. The phase cells are filled in every mode if their columns
    // are mapped, with zeros when no load was distributed.
    void sumsRow(long row, bool lengthRight) {
        glNumber(xl_, report_.GETSCOL(data::field::ConnectedValue), row, line_.load, true, true);
        glNumber(xl_, report_.GETSCOL(data::field::SecondValue), row, line_.conval2, true, true);
        glNumber(xl_, report_.GETSCOL(data::field::Length), row, line_.clength, lengthRight, true);
        glText(xl_, report_.GETSCOL(data::field::CableType), row, line_.cable, true, kGlSpacedText);
        glNumber(xl_, report_.GETSCOL(data::field::CableLength), row, line_.cableLength, true, true);
        for (int k = 0; k < 3; ++k)
            glNumber(xl_, report_.GETSCOL(data::field::PhaseL1 + k), row, line_.phase[static_cast<std::size_t>(k)],
                     true, true, colours_[static_cast<std::size_t>(k)]);
    }

    // Writes the board's sums to row t and the phase shares to row t + 2. The share formula
    // divides by the cell in loadColumn_, so the callers run this only when that column is mapped.
    void totals(long t, long boardFirst) {
        glNumber(xl_, loadColumn_, t, board_.load, true, true);
        glNumber(xl_, report_.GETSCOL(data::field::SecondValue), t, board_.conval2, true, true);
        for (int k = 0; k < 3; ++k) {
            const std::string c = report_.GETSCOL(data::field::PhaseL1 + k);
            if (c.empty()) continue;
            const int colour = colours_[static_cast<std::size_t>(k)];
            const double sum = board_.phase[static_cast<std::size_t>(k)];
            // The number goes in first with its format and colour, then the formula is set on the
            // same cell. With a first row of 5 and t = 12, column H gets "=SUM(H5:H11)". Device
            // rows have no phase values, so the range adds up the sums rows of the lines.
            glNumber(xl_, c, t, sum, true, true, colour);
            (void)xl_.CELLFORMULARLOCAL(
                c, t, "=SUM(" + c + std::to_string(boardFirst) + ":" + c + std::to_string(t - 1) + ")");
            // With the load in column F and t = 12, this cell ends up as "=H12/F12*100": 30 of 90
            // shows as about 33.3.
            glNumber(xl_, c, t + 2, sum, true, true, colour);
            (void)xl_.CELLFORMULARLOCAL(c, t + 2,
                                        "=" + c + std::to_string(t) + "/" + loadColumn_ + std::to_string(t) + "*100");
        }
        const std::string labelColumn = report_.GETSCOL(data::field::Line);
        glText(xl_, labelColumn, t, app::_L(app::_T("Gesamt")), true);
        if (phaseMode_) glText(xl_, labelColumn, t + 2, app::_L(app::_T("Phasenbelegung [%]")), true);
    }

    // The workbook and the report are held by reference and must outlive the summary.
    app::OXXL& xl_;
    const data::OXREPORT& report_;
    const bool phaseMode_, ampereMode_;
    const std::array<int, 3> colours_;
    const std::array<double, 3> voltages_;
    const std::string loadColumn_;
    // Phase of the record being processed, passed from recordLoad to distribute.
    app::UKPHASE phase_;
    GlSums line_, board_;
};

// One row per device of "GL.DBF" on the current sheet.
void glDeviceList(app::OXXL& xl, const data::OXREPORT& report, app::OXDBSERVER& gl) {
    long row = report._XISTARTROW;
    std::string previousBoard = "-1", previousLine = "-1";
    for (gl.goTop(); !gl.eof(); gl.skip(1)) {
        if (gl.deleted()) continue;
        const std::string board = gl.getString("DIST"), line = gl.getString("LINENR");
        if (glReservedLine(line)) continue;
        // A new board resets previousLine, so that the line test adds no second blank row. After a
        // device in row 9, a new board or a new line starts in row 11.
        if (board != previousBoard) {
            if (previousBoard != "-1") ++row;
            glText(xl, report.GETCOL(data::field::Board), row, common::trimSpaces(board), true);
            previousLine = "-1";
        }
        if (line != previousLine) {
            if (previousLine != "-1") ++row;
            glText(xl, report.GETCOL(data::field::Line), row, common::trimSpaces(line), true);
        }
        glText(xl, report.GETCOL(data::field::ToAddress), row, common::trimSpaces(gl.getString("HWADR")));
        glText(xl, report.GETCOL(data::field::SoftwareAddress), row, common::trimSpaces(gl.getString("SWADR")));
        // The object data is unpacked only when its column is mapped, as nothing else in this list
        // needs it.
        if (const std::string c = report.GETCOL(data::field::EndDesignation); !c.empty()) {
            objects::OXIOBJECT device;
            (void)device.READFROMOBJECTDATA(gl.getMemo("OBJ"));
            glText(xl, c, row, common::trimSpaces(device.GETPROPVALUE(objects::OXI::KPROPAOK)));
        }
        glText(xl, report.GETCOL(data::field::ToPlace), row, common::trimSpaces(gl.getString("ORT")));
        glText(xl, report.GETCOL(data::field::ToSymbol), row, common::trimSpaces(gl.getString("SYM")));
        glNumber(xl, report.GETCOL(data::field::ConnectedValue), row, gl.getNumber("CONVAL"), false, false);
        glNumber(xl, report.GETCOL(data::field::SecondValue), row, gl.getNumber("CONVAL2"), false, false);
        glText(xl, report.GETCOL(data::field::ProductCode), row, common::trimSpaces(gl.getString("PCODE")));
        previousBoard = board;
        previousLine = line;
        ++row;
    }
}

// "GL.DBF" and the workbook, both or neither.
std::unique_ptr<app::OXXL> glOpen(const data::OXREPORT& report, app::OXDBSERVERPTR& gl) {
    // On failure nothing stays open: a table whose workbook cannot be opened is closed again. On
    // success the caller has to close the table.
    if (!app::OOPEN_DBF(app::projectFile("GL.DBF"), std::string(), true, gl)) return nullptr;
    auto xl = openReportWorkbook(report);
    if (!xl) app::CLOSEDB(gl.get());
    return xl;
}

}  // namespace

// The three results are assigned only when the dialog ends with code 0; otherwise they keep their
// values.
bool OXREPORTSDIALOG::askVoltages(double& voltage1P, double& voltage3P, double& cosPhi) {
    VOLTAGEDIALOG dialog(window(), false);
    dialog.SHOW();
    if (dialog.endCode() != 0) return false;
    voltage1P = dialog._XF1PVOLTAGE;
    voltage3P = dialog._XF3PVOLTAGE;
    cosPhi = dialog._XF3PCOSPHI;
    return true;
}

bool OXREPORTSDIALOG::REPGL(const data::OXREPORT& report) {
    Voltages voltages;
    // The voltages come before any table is opened.
    if (deviceListInAmperes(report._XIRID) && !askVoltages(voltages.phase1, voltages.phase3, voltages.cosPhi))
        return false;
    return withContext([&](ReportContext& c) { return writeDeviceList(report, voltages, c); });
}

// Used for the question in REPGL and for the conversion in writeDeviceList, so that the two agree
// on which reports need voltages.
bool deviceListInAmperes(long reportId) { return reportId == 27 || reportId == 35; }

bool writeDeviceList(const data::OXREPORT& report, const Voltages& asked, ReportContext& context) {
    const long id = report._XIRID;
    // The reports in amperes are a subset of these: 26 and 34 split the loads as stored, 27 and 35
    // convert them first. Any other id gives the device list on sheet 1 and the summary on sheet
    // 2.
    const bool phaseMode = id == 26 || id == 27 || id == 34 || id == 35;
    const bool ampereMode = deviceListInAmperes(id);
    const std::array<int, 3> colours = id == 34 || id == 35 ? std::array<int, 3>{53, 1, 16}
                                                            : std::array<int, 3>{3, 6, 41};
    // Only the output in amperes uses the voltages.
    const std::array<double, 3> voltages = ampereMode ? std::array<double, 3>{asked.phase1, asked.phase3, asked.cosPhi}
                                                      : std::array<double, 3>{};

    app::OXDBSERVERPTR gl, gls;
    // In phase mode this table is not opened and gl stays null, which is why the failure paths
    // below test it before closing.
    if (!phaseMode && !app::OOPEN_DBF(app::projectFile("GL.DBF"), std::string(), true, gl)) return false;
    if (!app::OOPEN_DBF(app::projectFile("GLS.DBF"), std::string(), true, gls)) {
        if (gl) app::CLOSEDB(gl.get());
        return false;
    }
    auto xl = openReportWorkbook(report);
    if (!xl) {
        if (gl) app::CLOSEDB(gl.get());
        app::CLOSEDB(gls.get());
        return false;
    }
    const std::string date = dtoc(Date::today());
    if (!phaseMode) {
        glDeviceList(*xl, report, *gl);
        // Header and column widths are set once per sheet, so this has to happen before the switch
        // to sheet 2.
        xl->STDHEADER(context.projectName, date);
        xl->AUTOFORM();
        app::CLOSEDB(gl.get());
        xl->SWITCH(2);
    }
    GlSummary summary(*xl, report, phaseMode, ampereMode, colours, voltages);
    const long last = summary.write(*gls);
    xl->STDHEADER(context.projectName, date);
    xl->AUTOFORM();
    app::CLOSEDB(gls.get());
    if (!phaseMode) xl->SWITCH(1);
    const bool written = xl->DESTROY();
    // The row comes from the summary, even when a device list was written too.
    context.lastRow = last;
    return written;
}

bool OXREPORTSDIALOG::REPGLQNRW(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeQnrwDeviceList(report, c); });
}

bool OXREPORTSDIALOG::REPGLQNRWOLD(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeEarlierQnrwDeviceList(report, c); });
}

bool writeQnrwDeviceList(const data::OXREPORT& report, ReportContext& context) {
    app::OXDBSERVERPTR gl;
    auto xl = glOpen(report, gl);
    if (!xl) return false;
    long row = report._XISTARTROW;
    objects::OXIDOCMANAGER* dm = objects::docManager();
    // A library that cannot be loaded finds no symbol: the devices are
    // listed without their input/output items.
    objects::SymbolLibrary* library = dm ? dm->GETSLOBJECT() : nullptr;
    if (library && library->_XSIRC != 0) library = nullptr;
    classification::OYOSYSTEMS systems(objects::symbolLibrarySettingsFile());
    classification::OYOBS items("", systems.GETOSYSTEMBYINDEX(7));

    std::string previousGroup = "-1";
    long number = 0;
    for (gl->goTop(); !gl->eof(); gl->skip(1)) {
        if (gl->deleted()) continue;
        // Devices are numbered from 1 within a board and line; a change of either restarts the
        // count.
        const std::string group = gl->getString("DIST") + gl->getString("LINENR");
        if (group != previousGroup) number = 0;
        previousGroup = group;
        ++number;
        const std::string ort = gl->getString("ORT"), hwadr = gl->getString("HWADR");
        // The hardware code is the fourth character of the address: "1.02" gives "2".
        const std::string location = glLocationCode(ort), hardware = glPart(hwadr, 3, 1);
        const auto [software1, software2] = glAddressParts(gl->getString("SWADR"));
        objects::OXIOBJECT device;
        (void)device.READFROMOBJECTDATA(gl->getMemo("OBJ"), "GLOBAL");
        const std::string numberText = std::to_string(number);
        // The letters are fixed by the layout, so the report's column mapping is not consulted;
        // only its start row is.
        const std::pair<const char*, std::string> cells[] = {{"A", location},
                                                             {"B", hardware},
                                                             {"C", numberText},
                                                             {"D", glSymbolName(gl->getString("SYM"))},
                                                             {"E", software1},
                                                             {"F", software2},
                                                             {"G", common::trimSpaces(ort)}};
        for (const auto& [column, text] : cells) glText(*xl, column, row, text);
        ++row;

        const std::string symOz = common::trimSpaces(gl->getString("SYMOZ"));
        const objects::SymbolRecordPtr symbol = library && !symOz.empty() ? library->GETSYM(symOz) : nullptr;
        // Without a symbol the device keeps its single row.
        if (!symbol) continue;
        (void)classification::READFROMSTRING(items, symbol->_XCEA);
        for (int k = 1; k <= items.IHOWMANY(); ++k) {
            const classification::OYOBPTR item = items.GETOBBYINDEX(k);
            glText(*xl, "A", row, location);
            glText(*xl, "B", row, hardware);
            // Items repeat the location and hardware of their device and extend its number: item
            // "a" of device 3 shows as "3,a".
            glText(*xl, "C", row, numberText + "," + item->_XCOZ);
            glText(*xl, "D", row, item->_XCDESCR);
            // Item k has its address in property 200 + k, so the first item reads property 201.
            const std::string subAddress = device.GETPROPVALUE(200 + k);
            if (!subAddress.empty()) {
                // Text up to the first "|" is dropped: "x|12/34" gives "12" and "34". A non-empty
                // address without "/" gives "--" twice, while an empty one leaves both cells
                // unwritten.
                const GlSplit target = glSplit(subAddress, '|');
                const auto [first, second] = glAddressParts(target.found ? target.after : subAddress);
                glText(*xl, "E", row, first);
                glText(*xl, "F", row, second);
            }
            ++row;
        }
    }
    xl->AUTOFORM();
    app::CLOSEDB(gl.get());
    const bool written = xl->DESTROY();
    context.lastRow = row + 1;
    return written;
}

// Writes the device rows and collects the locations per group value on the way, then adds one row
// per group beneath them.
bool writeEarlierQnrwDeviceList(const data::OXREPORT& report, ReportContext& context) {
    app::OXDBSERVERPTR gl;
    auto xl = glOpen(report, gl);
    if (!xl) return false;
    const symbols::OXVGTYPES classes;
    struct Group {
        std::string value;
        std::vector<std::string> locations;
    };
    std::vector<Group> groups;
    long row = report._XISTARTROW;
    for (gl->goTop(); !gl->eof(); gl->skip(1)) {
        if (gl->deleted()) continue;
        const symbols::OXVGTYPEPTR type = classes.GETTYPEBYID(static_cast<int>(gl->getNumber("VGTYPE")));
        // A device whose type id is not found gets no row and does not count towards a group.
        if (!type) continue;
        const std::string ort = gl->getString("ORT"), hwadr = gl->getString("HWADR");
        // The text after the last "/" is taken here, unlike the software address, which is split
        // at the first: "1/2/3" gives "3".
        const std::size_t slash = hwadr.rfind('/');
        const std::string hardwareTail = slash == std::string::npos ? "--"
                                                                    : common::trimSpaces(hwadr.substr(slash + 1));
        // Plain names, not a structured binding: the lambda below captures one, which clang 14 cannot.
        const auto softwareParts = glAddressParts(gl->getString("SWADR"));
        const std::string& software1 = softwareParts.first;
        const std::string& software2 = softwareParts.second;
        const std::string location = common::trimSpaces(ort);
        const std::pair<const char*, std::string> cells[] = {
            {"A", glLocationCode(ort)}, {"B", glPart(hwadr, 3, 1)},
            {"F", hardwareTail},        {"G", glSymbolName(gl->getString("SYM"))},
            {"H", type->_XCDESCR},      {"I", software1},
            {"J", software2},           {"K", location}};
        for (const auto& [column, text] : cells) glText(*xl, column, row, text);
        ++row;
        // "--" marks an address without "/", which belongs to no group.
        if (software1 == "--") continue;
        // A linear search in a vector keeps the groups in the order in which they first appear.
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.value == software1; });
        if (g == groups.end()) g = groups.insert(groups.end(), Group{software1, {}});
        // A location is listed once per group, however many of its devices share the address.
        if (std::find(g->locations.begin(), g->locations.end(), location) == g->locations.end())
            g->locations.push_back(location);
    }
    for (const Group& g : groups) {
        glText(*xl, "F", row, g.value);
        glText(*xl, "I", row, g.value);
        glText(*xl, "J", row, "Gruppe");
        std::string joined;
        // Two locations "1.01" and "1.02" are joined to "1.01,1.02".
        for (const std::string& l : g.locations) joined += (joined.empty() ? "" : ",") + l;
        glText(*xl, "K", row, joined);
        ++row;
    }
    xl->AUTOFORM();
    app::CLOSEDB(gl.get());
    const bool written = xl->DESTROY();
    // The row after the last group row, or after the last device when there are no groups.
    context.lastRow = row;
    return written;
}

}  // namespace tamo::results
