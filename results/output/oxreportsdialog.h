#pragma once
// The output dialog: lists the configured output lists of one report group
// and hands the chosen definition to the writer of its report id, which fills
// the definition's Excel template from an intermediate table of the project.
// Its openers (the result manager and the other list dialogs) pass
// themselves as owner through the later-dialog registry.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/oxbasedialog.h"
#include "common/value.h"
#include "data/oxreports.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::app {
class OXXL;
}
namespace tamo::objects {
class OXIOBJECT;
class UDAS;
}
namespace tamo::classification {
class OYOBS;
class OYOSYSTEMS;
}
namespace tamo::building {
class OXEA;
}
namespace tamo::cables {
class OXCABLEDRUMCABLE;
}

namespace tamo::results {

// What an opener offers the output dialog: its report list and its window
// (taken out of the topmost band while Excel comes to the front).
class OXREPORTSOWNER {
public:
    virtual ~OXREPORTSOWNER() = default;
    virtual const data::OXREPORTS* OREPORTS() const = 0;
    virtual QWidget* ownerWindow() const = 0;
};

// The owner as it travels through the later-dialog registry: the arguments
// of "OXREPORTSDIALOG" are the report group and this object.
class OXREPORTSARGS : public tamo::Object {
public:
    explicit OXREPORTSARGS(OXREPORTSOWNER* o = nullptr) : owner(o) {}
    std::string className() const override { return "OXREPORTSARGS"; }
    OXREPORTSOWNER* owner = nullptr;
};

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

    // The writers (FALSE without output when the table or the workbook
    // cannot be opened).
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

    long group() const { return group_; }
    long _XILASTROW = 0;
    tender::KXPROJEKTANGABEN _XOPROJECTDATA;

protected:
    // The take-off workbook of id 14; FALSE keeps the dialog open. Until its
    // writer is there it shows the not-available notice and answers TRUE.
    virtual bool REPZUVMAT(const data::OXREPORT& report);
    // The energy-balance print options of id 44: the dialog's status (0 after OK).
    virtual int energyPrintOptions(building::OXEA& balance);
    // A writer that is not part of this program yet: the notice.
    virtual void unavailableWriter(const std::string& writer);

private:
    bool runWriter(data::OXREPORT& report);
    classification::OYOBS* panelTree(const std::string& systemOz);

    OXREPORTSOWNER& owner_;
    long group_ = 0;
    std::shared_ptr<classification::OYOSYSTEMS> systems_;
    // One item tree per cabling system, loaded on first need (null: the
    // system is unknown).
    std::map<std::string, std::shared_ptr<classification::OYOBS>> panelTrees_;
};

// What the writers of the output dialog share: the Excel writer on the
// report's template (master data) and output workbook (project folder), null
// when it could not start; and the date the sheet header shows.
// A report without a default workbook name writes to `workbook` (a name in
// the project folder).
std::unique_ptr<app::OXXL> openReportWorkbook(const data::OXREPORT& report, const std::string& workbook = {});
std::string reportDate();

// Registers "OXREPORTSDIALOG" in the later-dialog registry.
void installReportsDialog();

}  // namespace tamo::results
