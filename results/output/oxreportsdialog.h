#pragma once
// The output dialog: lists the configured output lists of one report group
// and hands the chosen definition to the writer of its report id, which fills
// the definition's Excel template from an intermediate table of the project
// (results/output/reportwriters.h): the dialog asks what a writer needs and
// calls it with its project name, window and attribute reader.
// Its openers (the result manager and the other list dialogs) pass
// themselves as owner through the later-dialog registry.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "common/value.h"
#include "data/oxreports.h"
#include "results/output/customerowners.h"
#include "results/output/reportwriters.h"
#include "results/reportsowner.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::app {
class OXXL;
class OXXLCELL;
class OXDBSERVER;
}  // namespace tamo::app
namespace tamo::gui {
class ListView;
}
namespace tamo::objects {
class OXIOBJECT;
class UDAS;
}  // namespace tamo::objects
namespace tamo::building {
class OXEA;
}
namespace tamo::cables {
class OXCABLEDRUMCABLE;
}

namespace tamo::results {

class OXREPORTSWIN : public app::_OXBASEDIALOG {
public:
    explicit OXREPORTSWIN(QWidget* owner);
};

class OXREPORTSDIALOG : public OXREPORTSWIN {
public:
    OXREPORTSDIALOG(OXREPORTSOWNER& owner, long group);
    ~OXREPORTSDIALOG() override;

    // ">> Excel": dispatches the selected definition and ends with 0 (ids 14
    // and 44 may go back to the list instead).
    void PBOK();
    // "Abbruch": ends with 1.
    void PBCANCEL();
    void cancelRequested() override { PBCANCEL(); }

    // The writer a report id calls and the flags it passes; an empty name
    // for an id without a writer.
    struct WriterCall {
        std::string writer;
        std::vector<bool> flags;
        bool operator==(const WriterCall&) const = default;
    };
    static WriterCall writerOf(long reportId);

    // The attribute values the output shows for one drawing object: those of
    // the panel item it is linked to (property 499), else its own.
    bool GETELMUDAS(const objects::OXIOBJECT& object, objects::UDAS& attributes);
    // Writes the attribute columns of one row.
    bool OXREPPROCESSUDAS(app::OXXL& xl, const data::OXREPORT& report, long row, const objects::UDAS& attributes,
                          const std::vector<data::OYREPORTFIELD>& columns);

    // The writers of reportwriters.h with the dialog's context; the row
    // after the list lands in _XILASTROW (FALSE without output when the
    // table or the workbook cannot be opened).
    bool REPSTKL(const data::OXREPORT& report);
    bool REPSTKL_BMP(const data::OXREPORT& report);
    bool REPSTKLUV(const data::OXREPORT& report);
    // The room book of "OXRZ.DBF". Device mode: one row per device, or per
    // device kind and room when cumulating; ordered by room, circuit, symbol
    // and subtype when by circuit. Energy mode: one row per room with the
    // summed loads of its devices and luminaires, and a TOTAL row. The
    // balance colours the load densities (none: those cells stay empty).
    // Adds one export record per row to the report; id 52 also writes the
    // rooms' actual lighting power back into the building tree and saves
    // the records as a benchmark file.
    bool REPRZ(data::OXREPORT& report, bool cumulate, bool byCircuit, bool energy = false,
               const building::OXEA* balance = nullptr);
    // The earlier room book: knows the device's own room beside the room or
    // zone it is counted in (fields 180, 181), without benchmark fields,
    // export records or parent item.
    bool REPRZOLD(data::OXREPORT& report, bool cumulate, bool byCircuit, bool energy = false,
                  const building::OXEA* balance = nullptr);
    // Two benchmark files side by side (id 53), chosen in the benchmark
    // dialog; FALSE when it was cancelled or nothing was written.
    bool REPBENCHMARK(const data::OXREPORT& report);
    // The cable run list over "OXKL.DBF"; with sections every record of a
    // cable laid in several sections, with repeat board and line in every
    // row and the report's position skip after each cable.
    bool REPKABAFM(const data::OXREPORT& report, bool sections, bool repeat);
    // The riser routes list over "OXL.DBF" (opened exclusively for its index).
    bool REPKABLINKS(const data::OXREPORT& report);
    // The cable drums of the cable run list; id 51 lists each drum's cables.
    bool REPCABLEDRUMS(const data::OXREPORT& report);
    bool REPCABLEDRUMSOUTPUTCABLE(const cables::OXCABLEDRUMCABLE& cable, const data::OXREPORT& report, app::OXXL& xl,
                                  long row);
    // The board schedule of id 43: asks for its format file (*.BSF) in the
    // master-data folder; FALSE when none was chosen or nothing was written.
    bool REPINDBS();
    // The cable pulling cards of id 45: asks for the card form's format file
    // (*.CPC) in the master-data folder and writes "CPC.XLS" into the
    // project; FALSE when none was chosen or the cable run list has no cable.
    bool REPCPC();
    // The customer lists: the AFL list of the owner's AFL table (id 5), the
    // drawing-number register lists of the owner's list (ids 3 and 11) and
    // the cables ending and starting at one distribution point from
    // "KL.DBF". FALSE when the workbook (or the table) cannot be opened.
    bool REPAFL(const data::OXREPORT& report);
    bool REPZL(const data::OXREPORT& report);
    bool REPOXZL(const data::OXREPORT& report);
    bool REPRV(const data::OXREPORT& report, const std::string& distributionPoint);
    // The device list of "GL.DBF" and the circuit summary of "GLS.DBF" (ids
    // 9, 23, 26, 27, 34, 35); the summary loads per phase for 26, 27, 34 and
    // 35, in amperes for 27 and 35 after the voltage dialog (FALSE without
    // output when it is cancelled).
    bool REPGL(const data::OXREPORT& report);
    // The device list in the fixed columns of the QNRW interface, with the
    // input/output items of each device's library symbol (id 10).
    bool REPGLQNRW(const data::OXREPORT& report);
    // The earlier layout of that list: devices of known consumer classes
    // only, and one row per group of software addresses at the end.
    bool REPGLQNRWOLD(const data::OXREPORT& report);
    // The J8 lists of the room book. The extract (ids 31, 33 and the E90
    // variant 41) and the asset request (id 39) are workbooks, the unit
    // table "LBROWSE.DBF" (ids 32, 36) and the asset table "ABROWSE.DBF"
    // (id 38) dBASE tables; all four stage the room book and put it back.
    // The AFC list (id 37) only reads it.
    bool REPJ8EXTRACT(const data::OXREPORT& report);
    bool REPJ8REQUEST(const data::OXREPORT& report);
    bool REPJ8BROWSER(bool allObjects = false);
    bool J8ASSETTABLE(bool allObjects = false);
    bool REPJ8AFC(const data::OXREPORT& report);

    long group() const { return group_; }
    long _XILASTROW = 0;
    tender::KXPROJEKTANGABEN _XOPROJECTDATA;

protected:
    // The take-off workbook of id 14: the owner's drawings, the material
    // lines of "OXZUVMK.DBF" and the take-off's errors on three sheets.
    // FALSE (the dialog stays open) when the workbook or the table cannot
    // be opened; without the table sheet 1 is kept all the same.
    virtual bool REPZUVMAT(const data::OXREPORT& report);
    // The energy-balance print options of id 44: the dialog's status (0 after OK).
    virtual int energyPrintOptions(building::OXEA& balance);
    // The voltage dialog before an output in amperes: FALSE when the user
    // cancelled, else the confirmed voltages and cos phi.
    virtual bool askVoltages(double& voltage1P, double& voltage3P, double& cosPhi);
    // A writer that is not part of this program yet: the notice.
    virtual void unavailableWriter(const std::string& writer);

private:
    bool runWriter(data::OXREPORT& report);
    // The project name, window and attribute reader the writers are given.
    ReportContext writerContext();
    // Runs one writer with the dialog's context and keeps the row it hands back.
    template <class Write>
    bool withContext(Write&& write) {
        ReportContext context = writerContext();
        const bool written = write(context);
        _XILASTROW = context.lastRow;
        return written;
    }

    OXREPORTSOWNER& owner_;
    long group_ = 0;
    ElementAttributes attributes_;
};

// Registers "OXREPORTSDIALOG" in the later-dialog registry.
void installReportsDialog();

}  // namespace tamo::results
