// Service 504: the layers of the CAD side's drawing to export, their target
// names, the target file and the job file for the CAD side.
#include "drawings/dwgexport.h"
#include "drawings/dwgexportcfg.h"
#include "drawings/mvltexport.h"

#include <QDialog>
#include <algorithm>
#include <memory>

#include "app/text/translator.h"
#include "app/ui/controlhelpers.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "common/strings.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/filedialog.h"

namespace tamo::drawings {

namespace {

// Both files lie in the exchange folder: the layer list is read from there, the job is written
// there.
constexpr const char* kDwgLayerListFile = "OXLAYER.DAT";
constexpr const char* kDwgJobFile = "OXLAYER.CAD";

std::string dwgExportTempFile(const char* name) { return (fs::exchangeFolder() / name).string(); }

gui::ListViewItem dwgExportRow(const DwgLayerMapping& m) {
    gui::ListViewItem item;
    // The keys are the column names POSTINIT gives the list; FILLLV, PBCHANGE and PBDEL read the
    // cells by the same names.
    item.texts["SOURCE_LAYER"] = m.source;
    item.texts["TARGET_LAYER"] = m.target;
    return item;
}

}  // namespace

common::StringArray readDwgLayerList(const std::string& file) {
    // A file that cannot be read counts as empty text, with no message.
    const std::string text = fs::readFile(file).value_or(std::string());
    common::StringArray layers = common::MEMO2ARRAY(text, 80);
    std::sort(layers.begin(), layers.end());
    // PBLOADLAYERS and the layer picker compare these names exactly, so surrounding blanks would
    // make a layer look unknown.
    for (auto& l : layers) l = common::trimSpaces(l);
    return layers;
}

// Sorts the mappings into layers that keep their name, renames to a free name, and moves onto a
// name already in use. Example: A to A, B to A, C to X, D to X. A is kept; C to X is a rename; B
// to A is a modify because A is kept, and D to X is one because C has already taken X. The first
// section lists all four sources.
std::string dwgExportJobText(const std::vector<DwgLayerMapping>& mappings) {
    // Collected in a pass of its own, so that a kept name counts even when it stands later in the
    // list than the mapping that targets it.
    std::vector<std::string> kept;
    for (const auto& m : mappings)
        if (m.target == m.source) kept.push_back(m.source);
    std::vector<DwgLayerMapping> renames, modifies;
    for (const auto& m : mappings) {
        if (m.target == m.source) continue;
        // Only renames already accepted are searched, so the first mapping to a new name becomes
        // the rename and the later ones modifies. The order of the mappings therefore decides.
        const bool earlierTarget = std::any_of(renames.begin(), renames.end(),
                                               [&](const DwgLayerMapping& r) { return r.target == m.target; });
        const bool keptName = std::find(kept.begin(), kept.end(), m.target) != kept.end();
        (earlierTarget || keptName ? modifies : renames).push_back(m);
    }
    // The section marks are written even when a section is empty. In the last two sections each
    // mapping takes two lines, source then target.
    std::string out = "***WBLOCK\r\n";
    for (const auto& m : mappings) out += m.source + "\r\n";
    out += "***ENDWBLOCK\r\n***RENAME\r\n";
    for (const auto& m : renames) out += m.source + "\r\n" + m.target + "\r\n";
    out += "***ENDRENAME\r\n***MODIFY\r\n";
    for (const auto& m : modifies) out += m.source + "\r\n" + m.target + "\r\n";
    out += "***ENDMODIFY\r\n";
    return out;
}

// Splits at the last dot and keeps the dot with the type: "plan.dxf" gives ".DXF" and "plan".
// Without a dot the type is empty and the whole text is the path.
DwgExportTarget dwgExportTarget(const std::string& file) {
    const auto dot = file.rfind('.');
    if (dot == std::string::npos) return {std::string(), file};
    return {common::upperAscii(file.substr(dot)), file.substr(0, dot)};
}

std::string dwgExportFileName(const std::string& chosen, const std::string& ext) {
    // The extension must come in upper case, since it is compared with the upper-cased name:
    // "plan.dxf" stays as chosen, "plan" becomes "plan.DXF".
    if (common::upperAscii(chosen).find(ext) != std::string::npos) return chosen;
    return chosen + ext;
}

void sortDwgLayerMappings(std::vector<DwgLayerMapping>& mappings) {
    // Stable, so mappings with the same source keep their order.
    std::stable_sort(mappings.begin(), mappings.end(),
                     [](const DwgLayerMapping& a, const DwgLayerMapping& b) { return a.source < b.source; });
}

EXPORTDWGWIN::EXPORTDWGWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "ExportDWGWIN", calledByCad) {
    // Must come before POSTINIT, which fetches the control as an OXLV.
    adopt<app::OXLV>("LVLAYERS");
    setCaption("Zeichnung exportieren");
    POSTINIT();
}

void EXPORTDWGWIN::POSTINIT() {
    auto& lv = get<app::OXLV>("LVLAYERS");
    const int width = app::GETTEXTWIDTH(window(), std::string(30, 'n'));
    (void)lv.ADDCOLUMN({"SOURCE_LAYER", "Quell-Layer", width, 0});
    (void)lv.ADDCOLUMN({"TARGET_LAYER", "Ziel-Layer", width, 0});
    lv.setSmallImageList(&images_);
}

EXPORTDWGDIALOG::EXPORTDWGDIALOG(QWidget* owner, bool calledByCad) : EXPORTDWGWIN(owner, calledByCad) {
    setClassName("EXPORTDWGDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    (void)prepareExpDwgTable();
    // The saved mappings and the layers are read before the first MODECONTROLS, which enables the
    // load button by cfgs_.
    GETCFGS();
    GETDWGLAYERS();
    // Without a first parameter the base name is empty: "EX" and the
    // extension are proposed.
    const auto& params = receivedParameters();
    baseName_ = params.empty() ? std::string() : params[0];
    radioGroup("RADIOBUTTONGROUP1")->check("RBDXF");
    MODECONTROLS();
    on("LVLAYERS", gui::Event::MouseDown, [this] { MODECONTROLS(); });
    on("LVLAYERS", gui::Event::SelectionChanged, [this] { MODECONTROLS(); });
    on("LVLAYERS", gui::Event::DoubleClicked, [this] {
        // A double click with no current row must not open the edit dialog.
        if (get<app::OXLV>("LVLAYERS").currentItemNo() > 0) PBCHANGE();
    });
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBCHANGE", gui::Event::Clicked, [this] { PBCHANGE(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBLOADLAYERS", gui::Event::Clicked, [this] { PBLOADLAYERS(); });
    on("PBSTORELAYERS", gui::Event::Clicked, [this] { PBSTORELAYERS(); });
}

void EXPORTDWGDIALOG::GETDWGLAYERS() { layers_ = readDwgLayerList(dwgExportTempFile(kDwgLayerListFile)); }

// Rebuilds the list from mappings_ and chooses the row to select. By position is for deleting:
// after row 3 the selection goes to row 2, after row 1 it stays at 1. Otherwise the selected
// source is looked up again, since adding and sorting can have moved it: found at index 4, it is
// row 5; no longer there, the position is 0. With nothing selected before, row 1 is taken.
void EXPORTDWGDIALOG::FILLLV(bool keepByPosition) {
    auto& lv = get<app::OXLV>("LVLAYERS");
    // Selection and source text are read before deleteAll, while the list still shows the old
    // rows; mappings_ already holds the new ones.
    const int selected = lv.currentItemNo();
    int pos = 1;
    if (selected > 0) {
        if (keepByPosition) {
            pos = std::max(1, selected - 1);
        } else {
            const std::string source = lv.text(selected, "SOURCE_LAYER");
            const auto it = std::find_if(mappings_.begin(), mappings_.end(),
                                         [&](const DwgLayerMapping& m) { return m.source == source; });
            pos = it == mappings_.end() ? 0 : static_cast<int>(it - mappings_.begin()) + 1;
        }
    }
    lv.deleteAll();
    if (mappings_.empty()) return;
    {
        // The block ends the hold on updates before a row is selected.
        gui::UpdatesHeld held(lv);
        for (const auto& m : mappings_) lv.addItem(dwgExportRow(m));
    }
    (void)app::SELECTLVITEM(pos, lv);
}

// Has to run after every change of the rows, the file field or cfgs_, as the buttons depend on all
// three.
void EXPORTDWGDIALOG::MODECONTROLS() {
    const bool row = get<app::OXLV>("LVLAYERS").currentItemNo() > 0;
    const bool file = !get<gui::Edit>("SLEFILE").text().empty();
    control("PBOK")->setEnabled(row && file);
    for (const char* name : {"PBCHANGE", "PBDEL", "PBSTORELAYERS"}) control(name)->setEnabled(row);
    control("PBLOADLAYERS")->setEnabled(!cfgs_.empty());
}

void EXPORTDWGDIALOG::PBADD() {
    EXPORTDWGGETLAYERDIALOG pick(window(), layers_, mappings_);
    pick.SHOW();
    if (pick._XSIRC != 0) return;
    // A new mapping starts with its own name as target, which the job treats as a kept layer until
    // PBCHANGE alters it.
    for (const auto& name : pick._XALAYERS) mappings_.push_back({name, name});
    sortDwgLayerMappings(mappings_);
    FILLLV(false);
    MODECONTROLS();
}

void EXPORTDWGDIALOG::PBCHANGE() {
    auto& lv = get<app::OXLV>("LVLAYERS");
    const int row = lv.currentItemNo();
    // List row n shows mappings_[n - 1]; FILLLV sets up this match, and the code below relies on
    // it.
    if (row < 1 || row > static_cast<int>(mappings_.size())) return;
    EXPORTDWGEDITLAYERDIALOG edit(window(), lv.text(row, "TARGET_LAYER"));
    edit.SHOW();
    if (edit._XSIRC != 0) return;
    (void)lv.setText(row, "TARGET_LAYER", edit._XCLAYER);
    // Changed in the list and in mappings_ alike, because the job is built from mappings_. No new
    // sort is needed, as the order depends on the source only.
    mappings_[static_cast<std::size_t>(row - 1)].target = edit._XCLAYER;
}

void EXPORTDWGDIALOG::PBDEL() {
    auto& lv = get<app::OXLV>("LVLAYERS");
    const int row = lv.currentItemNo();
    if (row < 1) return;
    const std::string source = lv.text(row, "SOURCE_LAYER");
    const auto it = std::find_if(mappings_.begin(), mappings_.end(),
                                 [&](const DwgLayerMapping& m) { return m.source == source; });
    if (it != mappings_.end()) mappings_.erase(it);
    FILLLV(true);
    MODECONTROLS();
}

void EXPORTDWGDIALOG::PBBROWSE() {
    const std::string ext = radioGroup("RADIOBUTTONGROUP1")->checkedName() == "RBDWG" ? ".DWG" : ".DXF";
    gui::FileDialogOptions opt;
    // With the base name "PLAN1" and DXF chosen, the proposal is "EXPLAN1.DXF".
    opt.fileName = "EX" + baseName_ + ext;
    opt.initialDir = app::currentProjectDirectory();
    opt.fileMustExist = false;
    opt.createPrompt = true;
    opt.overwritePrompt = true;
    const std::string chosen = gui::saveFileDialog(window(), opt);
    if (chosen.empty()) return;
    // The extension is added after the file dialog has closed, when the chosen name lacks it.
    get<gui::Edit>("SLEFILE").setText(dwgExportFileName(chosen, ext));
    MODECONTROLS();
}

void EXPORTDWGDIALOG::PBOK() {
    // A job file that cannot be written leaves the dialog open with the
    // status "CANCEL": the CAD side must not export from an old job.
    fs::clearWriteFailure();
    if (!fs::writeFileAtomic(dwgExportTempFile(kDwgJobFile), dwgExportJobText(mappings_))) {
        // Why, where the system said: the line has room for it after the file.
        std::string text = app::_T("Die Auftragsdatei OXLAYER.CAD kann nicht geschrieben werden.",
                                   "DIALOG_ERROR_PROMPT");
        // The failure record was cleared before writing, so an older failure cannot be named here.
        // Without a recorded reason the message names the file alone.
        if (const auto failure = fs::takeWriteFailure())
            if (const std::string why = app::writeFailureReason(failure->error); !why.empty()) text += " " + why;
        ERRMSG(text, true);
        return;
    }
    CLEARERRMSG();
    const DwgExportTarget t = dwgExportTarget(get<gui::Edit>("SLEFILE").text());
    // Status and results are set only once the job file is written, and before the dialog ends.
    setStatusToSend(app::kStatusTerminate);
    setResultsToSend({t.type, t.path});
    ENDDIALOG(0);
}

EXPORTDWGGETLAYERWIN::EXPORTDWGGETLAYERWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ExportDWGGetLayerWIN") {
    setCaption("Layer auswählen");
}

EXPORTDWGGETLAYERDIALOG::EXPORTDWGGETLAYERDIALOG(QWidget* owner, const common::StringArray& layers,
                                                 const std::vector<DwgLayerMapping>& mappings)
    : EXPORTDWGGETLAYERWIN(owner) {
    setClassName("EXPORTDWGGETLAYERDIALOG");
    std::vector<std::string> mapped;
    mapped.reserve(mappings.size());
    for (const auto& m : mappings) mapped.push_back(m.source);
    // binary_search below needs the sources sorted; the copy leaves the caller's mappings in their
    // order.
    std::sort(mapped.begin(), mapped.end());
    auto& lb = get<gui::ListBox>("LBOTHERLAYERS");
    for (const auto& l : layers) {
        if (std::binary_search(mapped.begin(), mapped.end(), l)) continue;
        // Grows together with the list box, so both hold the same names in the same order.
        offered_.push_back(l);
        lb.addItem(l);
    }
    MODECONTROLS();
    on("LBOTHERLAYERS", gui::Event::SelectionChanged, [this] { MODECONTROLS(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void EXPORTDWGGETLAYERDIALOG::MODECONTROLS() {
    control("PBOK")->setEnabled(get<gui::ListBox>("LBOTHERLAYERS").selectedCount() > 0);
}

void EXPORTDWGGETLAYERDIALOG::PBOK() {
    const auto& lb = get<gui::ListBox>("LBOTHERLAYERS");
    // Emptied first, so the result holds just the current selection.
    _XALAYERS.clear();
    for (int no : app::GETMULTISELECTED(lb)) _XALAYERS.push_back(lb.itemText(no));
    ENDDIALOG(0);
}

EXPORTDWGEDITLAYERWIN::EXPORTDWGEDITLAYERWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ExportDWGEditLayerWIN") {
    // The caption stays as it is: the dialog knows only the target name.
    setCaption("Export-Eigenschaften für Layer: ");
}

EXPORTDWGEDITLAYERDIALOG::EXPORTDWGEDITLAYERDIALOG(QWidget* owner, const std::string& target)
    : EXPORTDWGEDITLAYERWIN(owner) {
    setClassName("EXPORTDWGEDITLAYERDIALOG");
    get<gui::Edit>("SLELAYER").setText(target);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void EXPORTDWGEDITLAYERDIALOG::PBOK() {
    // Trimmed like the names in the layer list, so that a target typed with blanks around it still
    // equals its source in the job.
    _XCLAYER = common::trimSpaces(get<gui::Edit>("SLELAYER").text());
    ENDDIALOG(0);
}

void installDrawingExport() {
    cadlink::registerDialogClass("EXPORTDWGDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<EXPORTDWGDIALOG>(nullptr, true));
    });
    // The MVLT export is installed along with this one; callers need only this function.
    installMvltExport();
}

// ---- saved layer mappings

bool EXPORTDWGDIALOG::GETCFGS() {
    // Read into a local list, so a failed read leaves cfgs_ as it was.
    common::StringArray cfgs;
    if (!GETLAYERCFGS(cfgs)) return false;
    cfgs_ = std::move(cfgs);
    return true;
}

void EXPORTDWGDIALOG::PBSTORELAYERS() {
    EXPORTDWGSAVECFGDIALOG save(window(), *this);
    save.SHOW();
    if (save._XSIRC != 0) return;
    // Read again after saving, so that the load button becomes available with the first saved
    // mapping.
    GETCFGS();
    MODECONTROLS();
}

void EXPORTDWGDIALOG::PBLOADLAYERS() {
    EXPORTDWGLOADCFGDIALOG load(window(), cfgs_);
    if (load._XSIRC == -1) return;
    load.SHOW();
    load.CLEANUP();
    // Done before the status is looked at: the load button follows the stored mappings even when
    // the dialog was cancelled.
    GETCFGS();
    MODECONTROLS();
    if (load._XSIRC != 0) return;
    // A loaded mapping replaces the current one instead of being merged into it.
    mappings_.clear();
    common::StringArray missing;
    for (const auto& m : load._XACFG) {
        // Only layers of the present drawing are taken over; the sources it lacks are gathered and
        // shown in one notice at the end. With A and B saved and only A in the drawing, A is
        // mapped and B is reported.
        if (std::find(layers_.begin(), layers_.end(), m.source) != layers_.end())
            mappings_.push_back(m);
        else
            missing.push_back(m.source);
    }
    sortDwgLayerMappings(mappings_);
    FILLLV(false);
    MODECONTROLS();
    if (missing.empty()) return;
    EXPORTDWGNOTFOUNDDIALOG notice(window(), missing);
    notice.SHOW();
}

}  // namespace tamo::drawings
