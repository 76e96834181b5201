/*
 * Offers the report definitions of one group in a list box and runs the writer that belongs to the
 * chosen one. PBOK turns the selected entry into a definition, and runWriter looks up its id
 * through writerOf and calls the matching method. The bill of materials methods go through
 * withContext, which lends the writer the dialog's project name, window and attribute reader and
 * brings the last row back. The result of runWriter decides whether the dialog closes, not whether
 * output was produced.
 */
#include "results/output/oxreportsdialog.h"

#include <QDialog>

#include "app/oxxl.h"
#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "building/oxea.h"
#include "building/oxeadialogs.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/testscript.h"

namespace tamo::results {

OXREPORTSWIN::OXREPORTSWIN(QWidget* owner) : _OXBASEDIALOG(owner, "oxReportsWIN") {}

// The owner is kept by reference and used again in PBOK, so it must outlive the dialog. Without a
// report list from the owner the list box stays empty and OK is disabled.
OXREPORTSDIALOG::OXREPORTSDIALOG(OXREPORTSOWNER& owner, long group)
    : OXREPORTSWIN(owner.ownerWindow()), owner_(owner), group_(group) {
    setClassName("OXREPORTSDIALOG");
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    auto& list = get<gui::ListBox>("LBREPS");
    if (const data::OXREPORTS* reports = owner_.OREPORTS()) reports->REPS2LISTBOX(group_, 1, list);
    // With an empty list there is no report to hand on.
    control("PBOK")->setEnabled(list.itemCount() > 0);
    // A project without its settings table has no description for the
    // header; that is no reason to ask the user to retry.
    const std::string settings = app::projectFile(tender::GETKXSET());
    if (fs::fileExists(settings)) _XOPROJECTDATA = tender::KXPROJEKTANGABEN(settings);
}

OXREPORTSDIALOG::~OXREPORTSDIALOG() = default;

// The flags are positional and follow the writer's own parameters: for REPKABAFM sections then
// repeat, for REPRZ cumulate, byCircuit, energy. Id 12, for example, gives {false, true}: no
// sections, but repeated values. An id added here also needs a branch in runWriter if its writer
// name is new, else it ends in unavailableWriter.
OXREPORTSDIALOG::WriterCall OXREPORTSDIALOG::writerOf(long id) {
    switch (id) {
    case 1:
    case 24: return {"REPKABAFM", {false, false}};
    case 2:
    case 8: return {"REPKABAFM", {true, false}};
    case 12: return {"REPKABAFM", {false, true}};
    case 13: return {"REPKABAFM", {true, true}};
    case 3: return {"REPZL", {}};
    case 5: return {"REPAFL", {}};
    case 6: return {"REPSTKL", {}};
    case 7: return {"REPKABLINKS", {}};
    case 9:
    case 23:
    case 26:
    case 27:
    case 34:
    case 35: return {"REPGL", {}};
    case 10: return {"REPGLQNRW", {}};
    case 11: return {"REPOXZL", {}};
    case 14: return {"REPZUVMAT", {}};
    case 25: return {"REPSTKLUV", {}};
    case 28: return {"REPRZ", {false, false}};
    case 29: return {"REPRZ", {true, false}};
    case 30: return {"REPRZ", {false, true}};
    case 31:
    case 33:
    case 41: return {"REPJ8EXTRACT", {}};
    case 32: return {"REPJ8BROWSER", {}};
    // Id 32 passes no flag for the same writer; runWriter reads a missing flag as false, so only
    // id 36 asks for all objects.
    case 36: return {"REPJ8BROWSER", {true}};
    case 37: return {"REPJ8AFC", {}};
    case 38: return {"J8ASSETTABLE", {true}};
    case 39: return {"REPJ8REQUEST", {}};
    case 40: return {"REPSTKL_BMP", {}};
    case 43: return {"REPINDBS", {}};
    case 44:
    // The three flags keep these ids out of the two-flag REPRZ branch of runWriter, which handles
    // them earlier because they also need an energy balance.
    case 52: return {"REPRZ", {true, false, true}};
    case 45: return {"REPCPC", {}};
    case 50:
    case 51: return {"REPCABLEDRUMS", {}};
    case 53: return {"REPBENCHMARK", {}};
    default: return {};
    }
}

void OXREPORTSDIALOG::PBOK() {
    (void)common::LTVBALWAYSONTOP(0, owner_.ownerWindow());
    const data::OXREPORTS* reports = owner_.OREPORTS();
    auto& list = get<gui::ListBox>("LBREPS");
    const int no = list.currentItemNo();
    // Item numbers count from 1 here; 0 or less means no selection, which gives a null report, and
    // the dialog simply stays open.
    const data::OXREPORTPTR report = reports && no > 0 ? reports->fromListValue(list.itemValue(no)) : nullptr;
    if (!report) return;
    bool stay = false;
    {
        // The prompt lives in its own block so that it is hidden and destroyed before ENDDIALOG
        // closes the window it was opened on.
        app::PROMPTDIALOG prompt(window(), std::string());
        prompt.DISABLECANCEL();
        prompt.show();
        prompt.DISPLAY("Erzeuge Ausgabe ...");
        stay = !runWriter(*report);
        prompt.hide();
    }
    if (stay) return;
    if (report->_XIRID == 5) (void)common::LTVBALWAYSONTOP(0, window());
    ENDDIALOG(0);
}

// The context points at the dialog's own attribute reader, so it must not outlive the dialog. It
// starts with the current _XILASTROW, so a writer that leaves lastRow alone keeps the earlier
// value.
ReportContext OXREPORTSDIALOG::writerContext() {
    return {_XOPROJECTDATA._XCPROJEKTBEZ, window(), &attributes_, _XILASTROW};
}

// Answers FALSE when the dialog is to stay open.
bool OXREPORTSDIALOG::runWriter(data::OXREPORT& report) {
    const WriterCall call = writerOf(report._XIRID);
    // Recorded before the writer is checked, so an id without a writer shows up in the test record
    // too.
    gui::test::record({"report", std::to_string(report._XIRID)});
    // A definition the program has no writer for is the master data's
    // fault; the user is told which one instead of getting nothing.
    if (call.writer.empty()) {
        app::MBOX(app::handleOf(window()),
                  app::_T("Für diese Ausgabe gibt es kein Programm:", "MBOX") + "\r\n" +
                      common::trimSpaces(report._XCRDESCR) + " (" + std::to_string(report._XIRID) + ")",
                  app::_T("Fehler", "MBOX"), gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        // TRUE although nothing was written: after the message the dialog ends with 0 like after a
        // normal run.
        return true;
    }
    // For this id the writer's own result is handed on, so a failed output leaves the dialog open.
    if (report._XIRID == 14) return REPZUVMAT(report);
    if (report._XIRID == 44 || report._XIRID == 52) {
        building::OXEA balance;
        // Only id 44 asks for print options, and any status but 0 returns to the list before
        // output starts. Id 52 skips the question and passes the balance as constructed.
        if (report._XIRID == 44 && energyPrintOptions(balance) != 0) return false;
        (void)REPRZ(report, true, false, true, &balance);
        return true;
    }
    // A writer's own failure has been reported by it; the dialog ends all the same.
    if (call.writer == "REPSTKL")
        (void)REPSTKL(report);
    else if (call.writer == "REPSTKL_BMP")
        (void)REPSTKL_BMP(report);
    else if (call.writer == "REPSTKLUV")
        (void)REPSTKLUV(report);
    else if (call.writer == "REPRZ" && call.flags.size() == 2)
        (void)REPRZ(report, call.flags[0], call.flags[1]);
    else if (call.writer == "REPKABAFM" && call.flags.size() == 2)
        (void)REPKABAFM(report, call.flags[0], call.flags[1]);
    else if (call.writer == "REPCABLEDRUMS")
        (void)REPCABLEDRUMS(report);
    else if (call.writer == "REPKABLINKS")
        (void)REPKABLINKS(report);
    else if (call.writer == "REPINDBS")
        (void)REPINDBS();
    else if (call.writer == "REPCPC")
        (void)REPCPC();
    else if (call.writer == "REPAFL")
        (void)REPAFL(report);
    else if (call.writer == "REPZL")
        (void)REPZL(report);
    else if (call.writer == "REPOXZL")
        (void)REPOXZL(report);
    else if (call.writer == "REPGL")
        (void)REPGL(report);
    else if (call.writer == "REPGLQNRW")
        (void)REPGLQNRW(report);
    else if (call.writer == "REPJ8EXTRACT")
        (void)REPJ8EXTRACT(report);
    else if (call.writer == "REPJ8REQUEST")
        (void)REPJ8REQUEST(report);
    else if (call.writer == "REPJ8BROWSER")
        (void)REPJ8BROWSER(!call.flags.empty() && call.flags[0]);
    else if (call.writer == "J8ASSETTABLE")
        (void)J8ASSETTABLE(!call.flags.empty() && call.flags[0]);
    else if (call.writer == "REPJ8AFC")
        (void)REPJ8AFC(report);
    else if (call.writer == "REPBENCHMARK")
        (void)REPBENCHMARK(report);
    else
        unavailableWriter(call.writer);
    // Reached whatever the writer answered; a file choice cancelled inside REPINDBS therefore
    // closes this dialog as well.
    return true;
}

void OXREPORTSDIALOG::PBCANCEL() { ENDDIALOG(1); }

bool OXREPORTSDIALOG::REPINDBS() {
    app::OXMFCOPENDIALOG dlg(app::handleOf(window()), "*.BSF");
    dlg.CAPTION(app::_T("Formatdatei auswaehlen"));
    dlg.SETFILTER({"*.BSF"}, {app::_T("BSF Datei")}, 1);
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir | app::kOfnShareAware);
    dlg.INITIALDIRECTORY(app::masterDataDirectory());
    if (!dlg.SHOW()) return false;
    const std::string chosen = dlg.FILENAME().textOr();
    if (chosen.empty()) return false;
    return writeBoardSchedule(chosen);
}

// Answers -1 when the options dialog already reports -1 after construction and is never shown, 0
// when it ended with 0, and 2 for any other end code.
int OXREPORTSDIALOG::energyPrintOptions(building::OXEA& balance) {
    building::OXEAPRINTDIALOG options(window(), false, balance);
    if (options._XSIRC == -1) return -1;
    options.SHOW();
    return options.endCode() == 0 ? 0 : 2;
}

void OXREPORTSDIALOG::unavailableWriter(const std::string&) { app::NOTIMPLEMENTED(app::handleOf(window())); }

// Uses the same reader that writerContext lends to the writers, so both share whatever state it
// holds. The answer is always TRUE, even for an object without attributes.
bool OXREPORTSDIALOG::GETELMUDAS(const objects::OXIOBJECT& object, objects::UDAS& attributes) {
    attributes_.read(object, attributes);
    return true;
}

bool OXREPORTSDIALOG::OXREPPROCESSUDAS(app::OXXL& xl, const data::OXREPORT&, long row, const objects::UDAS& attributes,
                                       const std::vector<data::OYREPORTFIELD>& columns) {
    writeAttributeColumns(xl, row, attributes, columns);
    return true;
}

// ---- bill of materials

bool OXREPORTSDIALOG::REPSTKL(const data::OXREPORT& report) {
    // The row is copied back to _XILASTROW even when the writer answers FALSE, so check the result
    // before relying on it.
    return withContext([&](ReportContext& c) { return writeBillOfMaterials(report, c); });
}

bool OXREPORTSDIALOG::REPSTKL_BMP(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeSymbolBillOfMaterials(report, c); });
}

bool OXREPORTSDIALOG::REPSTKLUV(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeBoardBillOfMaterials(report, c); });
}

// ---- registry

namespace {

// Status -1 means the dialog was never shown, 0 that it ended through OK, and 2 any other end:
// PBCANCEL ends with 1, which becomes 2 here.
app::DialogOutcome showReportsDialog(app::WindowHandle, const std::vector<Value>& args) {
    app::DialogOutcome out;
    out.status = -1;
    long group = 0;
    OXREPORTSOWNER* owner = nullptr;
    // Arguments are recognised by type, not position: a number sets the group, an OXREPORTSARGS
    // object the owner. With several numbers the last one wins, and with none the group stays 0.
    for (const Value& v : args) {
        if (v.isNumber())
            group = static_cast<long>(v.number());
        else if (auto o = v.objectAs<OXREPORTSARGS>())
            owner = o->owner;
    }
    // Without its owner the dialog has no report list to offer.
    if (!owner) return out;
    OXREPORTSDIALOG dlg(*owner, group);
    dlg.SHOW();
    out.status = dlg.endCode() == 0 ? 0 : 2;
    return out;
}

}  // namespace

// Has to run before an opener asks the registry for this name; the string must match the one the
// openers use.
void installReportsDialog() { app::registerLaterDialog("OXREPORTSDIALOG", showReportsDialog); }

}  // namespace tamo::results
