/*
 * Manages a contour job: an ordered list of signatures, three tolerances and the project's layers.
 * Signatures are added, removed and moved in memory, and SIG2LV redraws the list from them. A job
 * is loaded from and saved to a sectioned text file; SIG2IPCDATA flattens it for the CAD side,
 * whose answer SETRESULTS assigns by position. The signature order must therefore not change
 * between the two. A signature holds just the number of its layer, which layerOf looks up in the
 * project's layer table when it is needed.
 */
#include "symbols/oxca.h"

#include <QPixmap>

#include <algorithm>
#include <any>
#include <cmath>

#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "classification/obitemdialog.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/resources.h"
#include "common/strings.h"
#include "data/tablechecks.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/profile/profile.h"
#include "symbols/itemrules.h"
#include "symbols/symlinks.h"
#include "symbols/symutil.h"

namespace tamo::symbols {

namespace {

constexpr const char* kTolSection = "TOLERANCE";
constexpr const char* kDataSection = "DATA";

// Surrounding blanks and ASCII case do not count when signatures are compared: " a.sig" and
// "A.SIG" are one file.
std::string contourKey(const std::string& file) { return common::upperAscii(common::trimSpaces(file)); }

std::string contourLayerName(const classification::OYOBPTR& layer) {
    return layer ? layer->_XCDESCR : app::_T("Von Signatur");
}

}  // namespace

// The job file and the data for the CAD side use this same text.
std::string contourTolerance(double value) { return common::trimSpaces(num::str(value, 20, 8)); }

// ---- one signature

OXCASIG& OXCASIG::INIT(const std::string& sigFile) {
    _XCSIGFILE = sigFile;
    const common::OXFILE parts(sigFile);
    _XCNAME = parts._XCFILE;
    _XCTAG = contourKey(sigFile);
    // The preview picture is expected beside the signature, under its name with "_40.BMP" added.
    // SIG2LV copes with its absence.
    _XCBMP = util::joinFolder(parts.CPATH(), _XCNAME + "_40.BMP");
    _XIHITS = 0;
    _XICAND = 0;
    _XCLAYER.clear();
    return *this;
}

void OXCASIG::BUILDLVITEM(gui::ListViewItem& item) const {
    item.texts[OXCA::kColDescr] = _XCNAME;
    item.texts[OXCA::kColCand] = std::to_string(_XICAND);
    item.texts[OXCA::kColHits] = std::to_string(_XIHITS);
}

// ---- the job

OXCA::OXCA() { INIT(); }

OXCA::~OXCA() = default;

void OXCA::INIT() {
    _XASIGS.clear();
    REINITLAYER();
}

// Builds the layer tree from the first system of the definition file and the table in the current
// project's folder. It has to run again after a project change, as the path is read only here.
void OXCA::REINITLAYER() {
    classification::OYOSYSTEMS systems(
        fs::join(symbolSettings().masterDataDirectory(), kContourLayerDefinition).string());
    const auto system = systems.IHOWMANY() >= 1 ? systems.GETOSYSTEMBYINDEX(1) : nullptr;
    // The table is checked before OYOBS is built on it. Without a system this check is left out.
    const std::string table = fs::join(app::currentProjectDirectory(), kContourLayerTable).string();
    // A project without its layer table gets an empty one.
    if (system) data::CHECKKXOBS(table);
    _XOLAYER = std::make_shared<classification::OYOBS>(table, system, false, true);
}

// Gives the 1-based place, as list rows count, or 0 when the file is not in the job.
int OXCA::SEEKSIG(const std::string& file) const {
    const std::string key = contourKey(file);
    for (std::size_t i = 0; i < _XASIGS.size(); ++i)
        if (_XASIGS[i]->_XCTAG == key) return static_cast<int>(i) + 1;
    return 0;
}

bool OXCA::ADDSIG(const std::string& file) {
    if (SEEKSIG(file) != 0) return false;
    _XASIGS.push_back(std::make_shared<OXCASIG>(file));
    return true;
}

// The rows must come in ascending order and without duplicates. After rows 3 and 4 are deleted,
// row 2 becomes current; after row 1, the new row 1 does.
void OXCA::DELSIGS(gui::ListView& listView, const std::vector<int>& selectedRows) {
    if (selectedRows.empty()) return;
    // From the last to the first, so that the earlier places stay valid.
    for (auto it = selectedRows.rbegin(); it != selectedRows.rend(); ++it)
        if (*it >= 1 && *it <= static_cast<int>(_XASIGS.size())) _XASIGS.erase(_XASIGS.begin() + (*it - 1));
    SIG2LV(listView, std::max(1, selectedRows.front() - 1));
}

// Moves the selected rows by `step`, starting at the end they move towards. With a, b, c and rows
// 2 and 3 moved by -1, 2 changes with 1 and then 3 with 2, giving b, c, a. The opposite order
// would give c, a, b and tear the block apart.
void OXCA::INCSIGS(const std::vector<int>& selectedRows, gui::ListView& listView, int step) {
    const int n = static_cast<int>(_XASIGS.size());
    const auto swapAt = [&](int place) {
        const int other = place + step;
        // A change that would reach outside the list is left out, so neither index below can go
        // out of range.
        if (place < 1 || place > n || other < 1 || other > n) return;
        std::swap(_XASIGS[static_cast<std::size_t>(place - 1)], _XASIGS[static_cast<std::size_t>(other - 1)]);
    };
    if (step < 0)
        for (int place : selectedRows) swapAt(place);
    else
        for (auto it = selectedRows.rbegin(); it != selectedRows.rend(); ++it) swapAt(*it);
    // The refill discards the rows, so the selection is set anew afterwards, on the places moved
    // to.
    SIG2LV(listView);
    listView.deselectAll();
    for (int place : selectedRows) listView.selectItem(place + step);
}

void OXCA::SETUPLV(gui::ListView& listView) const {
    const gui::ListViewColumn columns[] = {
        {kColSld, "Signatur", 6 * util::kCharWidth, 0},  {kColDescr, "Bezeichnung", 20 * util::kCharWidth, 0},
        {kColLayer, "Layer", 20 * util::kCharWidth, 0},  {kColCand, "Kandidaten", 10 * util::kCharWidth, 1},
        {kColHits, "Treffer", 10 * util::kCharWidth, 1},
    };
    for (const auto& c : columns) app::addListColumn(listView, c);
    listView.setSmallImageList(util::keepImageList(listView, std::make_unique<gui::ImageList>(40, 40)));
}

void OXCA::SIG2LV(gui::ListView& listView, int select, bool keepSelection) const {
    // Has to be read before deleteAll, which takes the rows and their selection away.
    const std::vector<int> former = keepSelection ? listView.selectedItems() : std::vector<int>{};
    listView.deleteAll();
    auto images = std::make_unique<gui::ImageList>(40, 40);
    // The placeholder goes in first and so is image 1, which a row keeps when its own picture is
    // missing or cannot be added.
    images->add(common::BMPOXSLNOSLD().pixmap());
    for (const auto& sig : _XASIGS) {
        gui::ListViewItem item;
        item.image = 1;
        if (common::FINDFILE(sig->_XCBMP)) {
            const int own = images->addFile(sig->_XCBMP);
            if (own > 0) item.image = own;
        }
        item.texts[kColSld] = "";
        sig->BUILDLVITEM(item);
        // sigOfRow looks for the signature under this same column; the two must change together.
        item.values[kColDescr] = sig;
        item.texts[kColLayer] = contourLayerName(layerOf(*sig));
        listView.addItem(item);
    }
    listView.setSmallImageList(util::keepImageList(listView, std::move(images)));
    if (keepSelection) {
        listView.deselectAll();
        for (int place : former) listView.selectItem(place);
        return;
    }
    // Without a row asked for, the last one becomes current. A row beyond the end, as after
    // deleting, is cut back to the last.
    const int row = select > 0 ? select : listView.itemCount();
    listView.setCurrentItemNo(std::min(row, listView.itemCount()));
}

// The three tolerances come first, then three values per signature: file name, layer name and
// layer colour. Two signatures give 3 + 2 * 3 = 9 values.
std::vector<std::string> OXCA::SIG2IPCDATA() const {
    std::vector<std::string> out = {contourTolerance(_XFTOLOBJECT), contourTolerance(_XFTOLDISTANCE),
                                    contourTolerance(_XFTOLANGLE)};
    for (const auto& sig : _XASIGS) {
        const auto layer = layerOf(*sig);
        out.push_back(common::FILENAMEWITHOUTEXTENSION(sig->_XCSIGFILE));
        // An empty layer number and one the table does not hold are sent alike, as "BYSIGNATURE"
        // and "-1".
        out.push_back(layer ? layer->_XCDESCR : std::string("BYSIGNATURE"));
        out.push_back(layer ? layer->_XCSHORTCUT : std::string("-1"));
    }
    return out;
}

void OXCA::SETRESULTS(const std::vector<std::string>& answer) {
    // The CAD side answers two values per signature; a value it left out
    // counts 0 and values beyond the signatures are not looked at.
    const auto value = [&answer](std::size_t no) {
        return no < answer.size() ? static_cast<std::int32_t>(num::val(answer[no])) : 0;
    };
    // The second signature (i = 1) takes answer[2] as its candidates and answer[3] as its hits. An
    // answer of three values leaves its hits at 0.
    for (std::size_t i = 0; i < _XASIGS.size(); ++i) {
        _XASIGS[i]->_XICAND = value(2 * i);
        _XASIGS[i]->_XIHITS = value(2 * i + 1);
    }
}

void OXCA::LOADFROMOXAFILE(const std::string& file) {
    // Cleared before reading, so a file that cannot be read leaves no signatures of the former
    // job.
    _XASIGS.clear();
    _XFTOLOBJECT = num::val(profile::getString(file, kTolSection, "Object", "0"));
    _XFTOLDISTANCE = num::val(profile::getString(file, kTolSection, "Distance", "0"));
    _XFTOLANGLE = num::val(profile::getString(file, kTolSection, "Angle", "0"));
    const auto bytes = fs::readFile(file);
    if (!bytes) return;
    // A damaged count never makes more signatures than the file has lines.
    const long lines = static_cast<long>(std::count(bytes->begin(), bytes->end(), '\n')) + 1;
    // A negative count becomes 0; with 9 line breaks, a count of 1000 becomes 10.
    const int count = static_cast<int>(
        std::min<long>(std::max(profile::getInt(file, kDataSection, "HowMany", 0), 0), lines));
    for (int i = 1; i <= count; ++i) {
        const std::string place = std::to_string(i);
        auto sig = std::make_shared<OXCASIG>(profile::getString(file, kDataSection, "Signature" + place, ""));
        sig->_XCLAYER = profile::getString(file, kDataSection, "Layer" + place, "");
        _XASIGS.push_back(std::move(sig));
    }
}

// Signature and layer keys are numbered from 1, as LOADFROMOXAFILE reads them. The layer is saved
// as its number, not its name, so a loaded job shows the names of the current project's table.
bool OXCA::SAVE2OXAFILE(const std::string& file) const {
    std::vector<profile::Entry> entries = {
        {kTolSection, "Object", contourTolerance(_XFTOLOBJECT)},
        {kTolSection, "Distance", contourTolerance(_XFTOLDISTANCE)},
        {kTolSection, "Angle", contourTolerance(_XFTOLANGLE)},
        {kDataSection, "HowMany", std::to_string(_XASIGS.size())},
    };
    for (std::size_t i = 0; i < _XASIGS.size(); ++i) {
        const std::string place = std::to_string(i + 1);
        entries.push_back({kDataSection, "Signature" + place, _XASIGS[i]->_XCSIGFILE});
        entries.push_back({kDataSection, "Layer" + place, _XASIGS[i]->_XCLAYER});
    }
    return util::replaceIniFile(file, entries);
}

bool OXCA::MODELAYERDIALOG(classification::OBITEMDIALOG& dialog) {
    itemRuleSingleItem(dialog);
    // Only at this level does an item stand for a layer, with the shortcut field holding its
    // colour. Elsewhere both captions are blank and the shortcut is locked.
    const bool layer = dialog.ISTUFIG() == 1;
    itemRuleCaption(dialog.ODCCBTEXT(), layer ? "Layer-Name:" : "", layer);
    dialog.ODCSLEDESCR().enable(true);
    itemRuleCaption(dialog.ODCCBSHORTCUT(), layer ? "Layer-Farbe:" : "", layer);
    dialog.ODCSLESHORTCUT().enable(layer);
    return true;
}

bool OXCA::CHECKLAYERDIALOG(classification::OBITEMDIALOG& dialog) {
    // Items of other levels carry no colour and pass unchecked.
    if (dialog.ISTUFIG() != 1) return true;
    if (common::trimSpaces(dialog.ODCSLEDESCR().text()).empty())
        return itemRuleRefuse(dialog, "Kein Layername angegeben.", dialog.ODCSLEDESCR());
    if (!app::CHECK_INTEGER_INPUT(dialog.ODCSLESHORTCUT().text(), 0, 255, false))
        return itemRuleRefuse(dialog, "Ungültiger Farb-Code (0-255).", dialog.ODCSLESHORTCUT());
    return true;
}

// Null stands for "as in the signature": the list then shows that text, and the CAD side gets its
// fixed markers.
classification::OYOBPTR OXCA::layerOf(const OXCASIG& sig) const {
    const std::string oz = common::trimSpaces(sig._XCLAYER);
    if (oz.empty() || !_XOLAYER) return nullptr;
    return _XOLAYER->SEEKOB(oz);
}

OXCASIGPTR OXCA::sigOfRow(const gui::ListView& listView, int row) {
    const gui::ListViewItem* item = listView.itemRef(row);
    const std::any* value = item ? item->columnValue(kColDescr) : nullptr;
    // A missing row, an empty column and a value of another type all end in null.
    const auto* sig = value ? std::any_cast<OXCASIGPTR>(value) : nullptr;
    return sig ? *sig : nullptr;
}

}  // namespace tamo::symbols
