/*
 * Collects records of CAD objects and cables per drawing, lets them be listed and marked, and
 * passes the marked ones to the CAD program. ADDVISDATA turns the text records into data sets,
 * SORT orders them, and DWGS2LV and DATA2LV show the drawings and the sets of one drawing.
 * WRITEIPCDATA then writes the handles and points of the marked sets to the request file, and
 * rvVisHandOver asks the CAD program to open the drawing. The list rows and the request text work
 * on the same shared data sets, so a mark set through a row reaches the file.
 */
#include "editions/cadvis/rvvis.h"

#include <QWidget>
#include <algorithm>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "cadlink/acadlink.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "symbols/oxsl.h"

namespace tamo::editions {

namespace {

constexpr int kRvVisCharWidth = 6;
// The image numbers count from 1 and follow the order in which SETUPDATALV adds the bitmaps; the
// two must be changed together.
constexpr int kRvVisImageUnmarked = 1;  // KXEMPTY
constexpr int kRvVisImageMarked = 2;    // KXDO
constexpr const char* kRvVisPreviewLayer = "E__VORANSICHT";
constexpr const char* kRvVisCableClass = "oxCMCable";

// The word is the one found in the record, the description goes through the translator, and the
// group is text used as part of the sort key in SORT, which is why it has leading zeros.
struct RvVisTypeWord {
    const char* word;
    const char* description;
    const char* group;
};

// The type words of "[HANDLE]" records; compared without regard to case.
constexpr RvVisTypeWord kRvVisTypeWords[] = {
    {"oxISym", "Symbol", "001"},
    {"oxITr", "Verlegesystem", "002"},
    {"oxIVS2DCon", "Verlegesystem / Formstück", "003"},
    {"oxIVS2DJump", "Verlegesystem / Höhensprung", "004"},
};

// The producers write only the four words above. Another word still forms
// a data set of its own, described by the word itself and grouped after the
// known object groups and before the cables.
constexpr const char* kRvVisOtherGroup = "049";

// Reads leading digits only: "12 x" gives 12, while "-3" and an empty line give 0. Reading stops
// once the value exceeds 1000000, so it cannot overflow an int; such a count then fails the check
// against the number of lines unless the text really is that long.
int rvVisCount(const std::string& text) {
    const std::string t = common::trimSpaces(text);
    int n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 1000000) break;
    }
    return n;
}

std::string rvVisLogicalKey(const std::string& name) { return fs::foldCase(common::trimSpaces(name)); }

}  // namespace

// ---- data set ----------------------------------------------------------------------------------

RVVISDATASET::RVVISDATASET(const std::string& drawing, const std::string& cls, const std::string& subclass,
                           const std::string& description, const std::string& group, bool tagged)
    : _XCDWG(common::trimSpaces(drawing)),
      _XCCLASS(cls),
      _XCSUBCLASS(subclass),
      _XCDESCR(description),
      _XCGROUP(group),
      _XLTAGGED(tagged) {}

// The set finds repeated handles, the vector keeps the order of arrival for the output. A handle
// recorded twice is counted and written once, and the result is false for the repeat.
bool RVVISDATASET::ADDHANDLE(const std::string& handle) {
    if (!handleSet_.insert(handle).second) return false;
    _XAHANDLES.push_back(handle);
    return true;
}

// Points are kept in sequence with repeats, unlike handles.
void RVVISDATASET::ADDPOINT(const std::string& point) { _XAPOINTS.push_back(point); }

// ---- the visualisation data ----------------------------------------------------------------------

RVVIS::RVVIS() { INIT(); }

bool RVVIS::INIT() {
    dwgs_ = drawings::OXDWGS();
    byLogical_.clear();
    // A project without a drawing list lists no drawings; the data sets are
    // still read.
    (void)dwgs_.READFROMDB({"IN"});
    // emplace keeps the first entry, so of two drawings whose logical names differ only in case or
    // outer blanks, the first in the list is found.
    for (const auto& d : dwgs_.ADWGS()) byLogical_.emplace(rvVisLogicalKey(d->_XCLOGICALNAME), d);
    return REINIT();
}

// Drops the data sets but keeps the drawings read by INIT, so new records can be read in without
// loading the drawing list again. Both containers must be emptied together, as byKey_ finds the
// sets that sets_ holds.
bool RVVIS::REINIT() {
    sets_.clear();
    byKey_.clear();
    _XLANYTAGGED = false;
    return true;
}

drawings::OXDWGPTR RVVIS::drawingOf(const std::string& logicalName) const {
    const auto it = byLogical_.find(rvVisLogicalKey(logicalName));
    return it == byLogical_.end() ? nullptr : it->second;
}

// The drawing name is trimmed as the data set's constructor does it, but its letter case counts
// here. Records for "P1" and "p1" form separate sets, which the lists show under one drawing, as
// they compare folded names.
RVVISDATASETPTR RVVIS::SEEKDATASET(const std::string& drawing, const std::string& cls,
                                   const std::string& subclass) const {
    const auto it = byKey_.find({common::trimSpaces(drawing), cls, subclass});
    return it == byKey_.end() ? nullptr : it->second;
}

RVVISDATASETPTR RVVIS::addDataSet(const std::string& drawing, const std::string& cls, const std::string& subclass,
                                  const std::string& description, const std::string& group) {
    // An existing set is returned with the description and group it was first given, so records
    // with the same key add to one set.
    if (auto found = SEEKDATASET(drawing, cls, subclass)) return found;
    auto set = std::make_shared<RVVISDATASET>(drawing, cls, subclass, description, group);
    sets_.push_back(set);
    byKey_.emplace(std::make_tuple(set->_XCDWG, cls, subclass), set);
    return set;
}

// Adds to the sets already present, so it can be called for several texts. Lines outside a known
// record are skipped. A text cut short is no failure: the complete records before the cut stay and
// the result is still true.
bool RVVIS::ADDVISDATA(const std::string& text) {
    const auto lines = common::MEMO2ARRAYCRLF(text);
    const std::size_t count = lines.size();
    // Lines are numbered from 0 here; a record needs every line up to its
    // terminator, else the text was cut short and the reading ends.
    auto has = [&](std::size_t no) { return no < count; };
    std::size_t i = 0;
    while (i < count) {
        if (lines[i] == "[HANDLE]") {
            if (!has(i + 4)) break;
            const std::string& drawing = lines[i + 1];
            const std::string& word = lines[i + 2];
            std::string description = word, group = kRvVisOtherGroup;
            for (const auto& t : kRvVisTypeWords)
                if (fs::equalNoCase(word, t.word)) {
                    description = app::_T(t.description);
                    group = t.group;
                    break;
                }
            // All objects of one type in a drawing share the subclass "-" and therefore one data
            // set; each record adds its handle. The index then moves to the record's last line.
            addDataSet(drawing, word, "-", description, group)->ADDHANDLE(lines[i + 3]);
            i += 4;
        }
        if (i < count && lines[i] == "[CABLE]") {
            if (!has(i + 6)) break;
            const std::string& drawing = lines[i + 1];
            const std::string& key = lines[i + 2];
            const std::string description = app::_T("Kabel/Rohr ") + lines[i + 3];
            const std::size_t handles = static_cast<std::size_t>(rvVisCount(lines[i + 6]));
            const std::size_t pointsAt = i + 7 + handles;
            if (!has(pointsAt)) break;
            const std::size_t points = static_cast<std::size_t>(rvVisCount(lines[pointsAt]));
            const std::size_t end = pointsAt + 1 + points;
            // The whole record is checked before the data set is created, so a cable that is cut
            // short leaves no set with only part of its handles.
            if (!has(end)) break;
            auto set = addDataSet(drawing, kRvVisCableClass, key, description, "050");
            for (std::size_t h = 0; h < handles; ++h) set->ADDHANDLE(lines[i + 7 + h]);
            for (std::size_t p = 0; p < points; ++p) set->ADDPOINT(lines[pointsAt + 1 + p]);
            i = end;
        }
        ++i;
    }
    return true;
}

bool RVVIS::SORT() {
    // Within one drawing the group decides first, then the subclass: for "P1" a symbol set has the
    // key "P1001-" and comes before a cable "P1050K7". Sets with equal keys keep the order in
    // which they were read.
    std::stable_sort(sets_.begin(), sets_.end(), [](const RVVISDATASETPTR& a, const RVVISDATASETPTR& b) {
        return a->_XCDWG + a->_XCGROUP + a->_XCSUBCLASS < b->_XCDWG + b->_XCGROUP + b->_XCSUBCLASS;
    });
    return true;
}

// ---- the lists -----------------------------------------------------------------------------------

void RVVIS::SETUPDWGLV(gui::ListView& lv) const {
    app::addListColumn(lv, {"DWG_LOGICAL", "Plan-Nr.", 6 * kRvVisCharWidth + 12, 0});
    app::addListColumn(lv, {"DWG_PHYSICAL", "Zeichnungs-Name", 15 * kRvVisCharWidth, 0});
    app::addListColumn(lv, {"DWG_TITLE", "Titel", 27 * kRvVisCharWidth, 0});
    gui::setIconRowHeight(lv);
}

void RVVIS::SETUPDATALV(gui::ListView& lv) const {
    app::addListColumn(lv, {"VIS_IMAGE", "", 2 * kRvVisCharWidth + 12, 0});
    app::addListColumn(lv, {"VIS_DESCR", "CAD-Element", 40 * kRvVisCharWidth, 0});
    app::addListColumn(lv, {"VIS_HOWMANY", "Objekte", 6 * kRvVisCharWidth + 12, 1});
    auto images = std::make_shared<gui::ImageList>(16, 16);
    images->addBitmap("KXEMPTY");
    images->addBitmap("KXDO");
    // setSmallImageList gets only the plain pointer. The shared pointer is stored with the list
    // view as well, since the images would otherwise be freed at the end of this method.
    gui::keptImageLists(lv).images = images;
    lv.setSmallImageList(images.get());
}

bool RVVIS::DWGS2LV(gui::ListView& lv) const {
    lv.deleteAll();
    std::unordered_set<std::string> listed;
    for (const auto& set : sets_) {
        // Each drawing gets one row, at the place of its first data set, so after SORT the rows
        // follow the sorted names. The name is noted even if no drawing is found, which avoids
        // looking it up again.
        if (!listed.insert(rvVisLogicalKey(set->_XCDWG)).second) continue;
        // The data of a drawing that was renamed or removed since it was
        // recorded cannot be shown: the drawing is left out of the list.
        const drawings::OXDWGPTR d = drawingOf(set->_XCDWG);
        if (!d) continue;
        gui::ListViewItem row;
        row.values["DWG_LOGICAL"] = d;
        row.texts["DWG_LOGICAL"] = d->_XCLOGICALNAME;
        row.texts["DWG_PHYSICAL"] = d->_XCPHYSICALNAME;
        row.texts["DWG_TITLE"] = d->_XCDESCR;
        lv.addItem(row);
    }
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
    return true;
}

bool RVVIS::DATA2LV(gui::ListView& lv, const drawings::OXDWGPTR& drawing, bool keepSelection) {
    auto* oxlv = dynamic_cast<app::OXLV*>(&lv);
    // The selection is taken before the rows are deleted. It is kept as row numbers, so it fits
    // only while the data sets and their order are unchanged.
    const std::vector<int> kept = keepSelection ? lv.selectedItems() : std::vector<int>();
    // Worked out anew for the shown drawing alone; marks in other drawings do not count. Without a
    // drawing it stays false and the list is left empty.
    _XLANYTAGGED = false;
    lv.deleteAll();
    if (!drawing) return false;
    // Drawing names are matched as the drawing list finds them: in any
    // letter case.
    const std::string name = rvVisLogicalKey(drawing->_XCLOGICALNAME);
    for (const auto& set : sets_) {
        if (rvVisLogicalKey(set->_XCDWG) != name) continue;
        gui::ListViewItem row;
        row.values["VIS_DESCR"] = set;
        row.texts["VIS_DESCR"] = set->_XCDESCR;
        row.texts["VIS_HOWMANY"] = std::to_string(set->_XAHANDLES.size());
        row.image = set->_XLTAGGED ? kRvVisImageMarked : kRvVisImageUnmarked;
        if (set->_XLTAGGED) _XLANYTAGGED = true;
        lv.addItem(row);
    }
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
    if (keepSelection) {
        lv.deselectAll();
        // An OXLV selects through its own method, any other list view through the general helper.
        for (int no : kept)
            if (oxlv)
                oxlv->SELECTITEM(no);
            else
                app::SELECTLVITEM(no, lv);
    }
    return true;
}

// ---- the request file ----------------------------------------------------------------------------

std::string rvVisFile() { return (fs::exchangeFolder() / "RVVIS.DAT").string(); }

std::string rvVisFileText(const std::vector<RVVISDATASETPTR>& sets, const std::string& drawing, std::uintptr_t caller,
                          bool zoom, const std::string& layer, const std::string& colour) {
    std::string out;
    auto line = [&out](const std::string& l) { out += l + "\r\n"; };
    // Writes a marker, the number of items, one item per line and the end line. The handles "1A"
    // and "1B" give [HANDLES], 2, 1A, 1B, [ENDOBJECT].
    auto block = [&](const char* marker, const std::vector<std::string>& items) {
        line(marker);
        line(std::to_string(items.size()));
        for (const auto& item : items) line(item);
        line("[ENDOBJECT]");
    };
    line("[CLIENT]");
    line(std::to_string(caller));
    line(zoom ? "1" : "0");
    line("[ENDOBJECT]");
    line("[LAYER]");
    line(layer);
    line(colour);
    line("[ENDOBJECT]");
    const std::string name = rvVisLogicalKey(drawing);
    for (const auto& set : sets) {
        // Only marked sets of the drawing are written, and a set without points gets no [POINTS]
        // block. With nothing marked the text consists of the [CLIENT] and [LAYER] records alone.
        if (rvVisLogicalKey(set->_XCDWG) != name || !set->_XLTAGGED) continue;
        if (!set->_XAHANDLES.empty()) block("[HANDLES]", set->_XAHANDLES);
        if (!set->_XAPOINTS.empty()) block("[POINTS]", set->_XAPOINTS);
    }
    return out;
}

bool RVVIS::WRITEIPCDATA(const std::string& drawing, QWidget* caller, bool zoom) const {
    // Clears an older failure first, so that one found after documentLibrary comes from opening
    // the library.
    fs::clearWriteFailure();
    symbols::OXSL* library = symbols::documentLibrary();
    if (!library) {
        // A library the disk did not let open: the file and why.
        if (const auto failure = fs::lastWriteFailure()) {
            app::NOTSAVED(app::handleOf(caller), failure->file);
            return false;
        }
        // Without a symbol library no layer is configured: the same notice
        // as for a library without the preview layer.
        app::MBOX(app::handleOf(caller),
                  app::_T("tamoCAD-Layer nicht konfiguriert:") + " " + app::_T(kRvVisPreviewLayer, "_ARX"), "Info",
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
        return false;
    }
    // Has to succeed before the text is built, because the layer and colour are read from the
    // library after this call.
    if (!library->GETSYSTEMLAYER(caller, kRvVisPreviewLayer)) return false;
    const std::string text = rvVisFileText(sets_, drawing, app::handleOf(caller), zoom, library->_XCINSLAYER,
                                           library->_XCINSCOLOR);
    // The text is converted from UTF-8 to code page 1252 and written atomically, so a reader does
    // not meet a half-written request.
    if (fs::writeFileAtomic(rvVisFile(), cp::fromUtf8(text, cp::CodePage::CP1252))) return true;
    app::NOTSAVED(app::handleOf(caller), rvVisFile());
    return false;
}

// ---- the hand-over -------------------------------------------------------------------------------

std::vector<std::string> rvVisStartCommands(int acadVersion, bool lightEdition) {
    std::vector<std::string> lines = cadlink::moduleLoadLines(acadVersion, lightEdition);
    // Stands after the module's load lines, so the module is loaded when the command runs.
    lines.push_back("oxMDIOpen");
    return lines;
}

// The request is stored first, then the CAD program is started with a script that runs oxMDIOpen.
// If the launch reports false without a script failure, the module is loaded and the same command
// is sent directly.
bool rvVisHandOver(const drawings::OXDWG& drawing, std::uintptr_t owner) {
    const app::OYSETUP* s = app::appObject();
    const std::vector<std::string> request = {"_OXOPEN", drawing._XCFULLNAMEWITHOUTEXTENSION + ".DWG", "oxrVVis"};
    // Without its request the CAD side would open an old one.
    if (!app::OXCDPUTPARAMETERS(app::kStatusCallInitial, request)) return app::NOTSAVED(owner, app::exchangeFilePath());
    auto link = cadlink::cadHostLink();
    fs::clearWriteFailure();
    // Without an application object the version is passed as 0 and the edition as not light.
    if (link.LAUNCHAUTOCAD(nullptr, rvVisStartCommands(s ? s->SIACADVER() : 0, s && s->LLT()), false)) return true;
    // Started without its start script the CAD program would not open the drawing.
    if (link.startScriptFailed()) {
        app::FILENOTCREATED(owner, link.startScript());
        return false;
    }
    (void)link.LOAD_ADS_APP(nullptr);
    // Loading the module may have run a CAD-side start that used the file.
    if (!app::OXCDPUTPARAMETERS(app::kStatusCallInitial, request)) return app::NOTSAVED(owner, app::exchangeFilePath());
    (void)link.CALL_ACAD("[^3^3oxMDIOpen^13]", nullptr);
    // The results of loading the module and of sending the command are not looked at, so true
    // means that the request was stored and the command issued, not that the drawing is open.
    return true;
}

}  // namespace tamo::editions
