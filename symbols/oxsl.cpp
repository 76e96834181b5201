/*
 * Opens the symbol library and answers questions about its groups, layers and types. INITOBS reads
 * OXSL.INI and loads several trees, all from the one group table named by CGROUPDB, plus the
 * symbol table; a failure leaves -1 in _XSIRC, which callers have to look at after construction.
 * Lookups cut the library or group number from the front of a symbol number and keep the last
 * group and library record in a cache of one each. Those records hold the layer and type trees
 * they were made with, so reloading a tree calls for a forced lookup. The remaining code sets the
 * captions and input checks of the item dialogs.
 */
#include "symbols/oxsl.h"
#include "symbols/symutil.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/countedread.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "app/values/settingslinks.h"
#include "classification/ozmaske.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/controls.h"
#include "symbols/itemrules.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

using classification::OBITEMDIALOG;
using classification::OYOBNOTIFICATIONPTR;
using classification::OYOSYSTEMPTR;
using classification::OYOSYSTEMS;

namespace {

using util::joinPath;

bool blank(const std::string& s) { return common::trimSpaces(s).empty(); }

// Hands the group tree's notices to the symbol table.
class SymbolTableClient : public classification::OYOBNOTIFICATIONCLIENT {
public:
    explicit SymbolTableClient(OXSLSYMS* table) : table_(table) {}
    void PROCESSOBNOTIFICATIONS(const std::vector<OYOBNOTIFICATIONPTR>& notices, const Value&) override {
        // The tree's change is stored already; the symbols it left behind are named here.
        if (table_ && !table_->PROCESSOBNOTIFICATIONS(notices))
            app::NOTSAVED(app::OYPARENTWINDOW(), table_->_XODB ? table_->_XODB->path() : std::string());
    }
    // Not owned. It points at the table held in _XOSYMS, which is why INITOBS makes a new client
    // whenever it has made a new table.
    OXSLSYMS* table_;
};

}  // namespace

OXSL::OXSL(bool exclusive) : _XLSHARED(!exclusive) {
    _XOIFC = std::make_unique<OXIFCCLASSES>();
    const std::string udaFile = joinPath(symbolSettings().masterDataDirectory(), "UDA.INI");
    _XOUDAS = std::make_unique<objects::UDAS>("UDA", udaFile);
    _XOUDASETS = std::make_unique<objects::UDASETS>(*_XOUDAS, udaFile);
    // Runs last and reports through _XSIRC instead of throwing, so the object exists even when the
    // library could not be opened.
    INITOBS();
}

OXSL::~OXSL() { DESTROY(); }

void OXSL::DESTROY() {
    if (_XOSYMS) _XOSYMS->DESTROY();
}

std::string OXSL::CGROUPDB() const {
    // Relies on the redirection INITOBS reads from the startup file, so the path is settled only
    // after that step.
    if (_XLGROUPDATAREDIRECTED) return joinPath(_XCGROUPDATAREDIRPATH, "OXSLGR.DBF");
    return joinPath(symbolSettings().libraryDataDirectory(), "OXSLGR.DBF");
}

// The trees share one table file and differ by the system passed in. Null stands for both a system
// missing from the definition and a tree that failed to load.
OYOBSPTR OXSL::openTree(const OYOSYSTEMPTR& system, std::string_view partial) const {
    if (!system) return nullptr;
    auto tree = std::make_shared<OYOBS>(CGROUPDB(), system, false, true, partial);
    if (tree->_XSIRC == -1) return nullptr;
    return tree;
}

void OXSL::INITOBS() {
    _XSIRC = 0;
    {
        // The key is written back only to show in the file (the file is
        // replaced whole or kept as it was); the load goes on with the value
        // read, so a failed write-back needs no box.
        app::OYINIFILE startup(app::OYSETUP::startupFile());
        _XCGROUPDATAREDIRPATH = common::trimSpaces(
            startup.GETSTRINGVALUE("MVLT Settings", "SYMBOLMANAGER_REDIRPATH", "", true));
        // A path of blanks only is trimmed to nothing and counts as no redirection.
        _XLGROUPDATAREDIRECTED = !_XCGROUPDATAREDIRPATH.empty();
    }
    const std::string definition = joinPath(symbolSettings().libraryDataDirectory(), "OXSL.INI");
    {
        app::OYINIFILE ini(definition);
        _XF3DFACTOR = ini.GETFLOATVALUE("3D", "FACTOR", 1.0);
        _XLFORCESUBTYPE = ini.GETBOOLVALUE("SUBTYPES", "ForceSubtype", false);
        // Sym1 belongs to Type1, Sym2 to Type2 and so on. A missing half becomes "-1", so the pair
        // keeps its place in the list.
        const int n = app::COUNTEDENTRIES(ini, "SUBTYPES", "HowMany", [](int i) {
            return app::COUNTEDENTRY{"SUBTYPES", "Sym" + std::to_string(i)};
        });
        _XASUBTYPES.clear();
        for (int i = 1; i <= n; ++i)
            _XASUBTYPES.emplace_back(ini.GETSTRINGVALUE("SUBTYPES", "Sym" + std::to_string(i), "-1"),
                                     ini.GETSTRINGVALUE("SUBTYPES", "Type" + std::to_string(i), "-1"));
    }
    OYOSYSTEMS systems(definition);
    const OYOSYSTEMPTR system1 = systems.GETOSYSTEMBYINDEX(1);
    if (!system1 || !common::FINDFILE(definition)) {
        _XSIRC = -1;
        return;
    }
    const std::string table = CGROUPDB();
    // Comes before the tree is opened, as it may first have to create the redirected table and
    // then adds to it and deletes from it.
    if (_XLGROUPDATAREDIRECTED && !SYNCGROUPDB(table, system1)) {
        _XSIRC = -1;
        return;
    }
    std::string partial;
    // With a managed library its number limits the tree to that part; otherwise the text stays
    // empty.
    if (auto managed = symbolSettings().managedLibraryNumber()) partial = *managed;
    if (!common::FINDFILE(table) || !(_XOOBS = openTree(system1, partial))) {
        _XSIRC = -1;
        return;
    }
    for (const char* locked : {"001", "002"}) {
        _XOOBS->SETOBSREADONLY(locked, true, true);
        _XOOBS->ADDPROTECTED(locked);
    }
    // Numbering must have no gap: with OXSL_LOCKLIB1, 2 and 4 set, the loop stops at the blank 3
    // and library 4 is not locked.
    for (int i = 1;; ++i) {
        const std::string lib = common::trimSpaces(system1->GETAPPDATA("OXSL_LOCKLIB" + std::to_string(i)));
        if (lib.empty()) break;
        _XOOBS->SETOBSREADONLY(lib, true, true);
        _XOOBS->ADDPROTECTED(lib);
    }

    // The method can run on an existing object, so the old symbol table is closed before another
    // is opened.
    if (_XOSYMS) _XOSYMS->DESTROY();
    _XOSYMS = std::make_unique<OXSLSYMS>(system1->_XOOZMASK, _XLSHARED);
    if (_XOSYMS->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    // These two set _XSIRC to -1 themselves without ending this method; nothing below sets it back
    // to 0, so their failure still reaches the caller.
    INITLAYERS();
    INITTYPES();
    if (!(_XOAPPS = openTree(systems.GETOSYSTEMBYINDEX(4))) || !(_XOATTS = openTree(systems.GETOSYSTEMBYINDEX(5)))) {
        _XSIRC = -1;
        return;
    }
    // Adds the elevation label to tables that lack it. The tree is opened again after saving so
    // that _XOATTS is read from the stored table, new item included.
    if (!_XOATTS->THISOBEXISTS("088")) {
        auto tag = std::make_shared<OYOB>(_XOATTS->_XOOSYSTEM, "005088", "Elevation Label", "VLT_ELEVATION", "0", false,
                                          Value(""));
        if (!_XOATTS->SAVEOB2DB(*tag) || !(_XOATTS = openTree(systems.GETOSYSTEMBYINDEX(5)))) {
            _XSIRC = -1;
            return;
        }
    }
    if (!(_XOSYSTEMLAYERS = openTree(systems.GETOSYSTEMBYINDEX(6)))) {
        _XSIRC = -1;
        return;
    }
    notices_ = std::make_shared<SymbolTableClient>(_XOSYMS.get());
    _XOOBS->ADDNOTIFICATIONCLIENT(notices_);
}

void OXSL::INITLAYERS() {
    // Reads the definition itself instead of taking it from INITOBS, so the layer tree can be
    // reloaded alone. Group records made earlier keep the former tree.
    OYOSYSTEMS systems(joinPath(symbolSettings().libraryDataDirectory(), "OXSL.INI"));
    _XOLAYERS = openTree(systems.GETOSYSTEMBYINDEX(2));
    if (!_XOLAYERS) {
        _XSIRC = -1;
        return;
    }
    _XOLAYERS->SETOBSREADONLY("001", true, true);
    _XOLAYERS->ADDPROTECTED("001");
}

void OXSL::INITTYPES() {
    OYOSYSTEMS systems(joinPath(symbolSettings().libraryDataDirectory(), "OXSL.INI"));
    // Also serves to discard edits: the tree in memory is replaced by the stored one, which is
    // what PBSTRUCT of the type page uses after a cancelled explorer.
    _XOTYPES = openTree(systems.GETOSYSTEMBYINDEX(3));
    if (!_XOTYPES) {
        _XSIRC = -1;
        return;
    }
    _XOTYPES->_XLMACROASDATA = true;
}

bool OXSL::SYNCGROUPDB(const std::string& table, const OYOSYSTEMPTR& system) {
    const std::string master = joinPath(symbolSettings().libraryDataDirectory(), "OXSLGR.DBF");
    if (!common::FINDFILE(table)) {
        common::OXDIRMAKE(std::filesystem::path(table).parent_path().string());
        // An index left from an earlier table would not match the copied one, so it is removed
        // before the copy.
        common::DELETE_IF_EXIST(classification::itemIndexFile(table));
        const std::string memo = std::filesystem::path(table).replace_extension(".DBT").string();
        if (!common::COPYFILE32(master, table, false)) return false;
        common::COPYFILE32(std::filesystem::path(master).replace_extension(".DBT").string(), memo, false);
    }
    OYOBS masterTree(master, system, false, true);
    OYOBS redirected(table, system, false, true);
    if (masterTree._XSIRC == -1 || redirected._XSIRC == -1) return false;
    // Only items the redirected table lacks are taken over; those present in both keep the
    // redirected content, so local changes survive. Each is inserted as a copy, and the two trees
    // share no item.
    for (const auto& item : masterTree._XAOBLIST)
        if (!redirected.THISOBEXISTS(item->_XCOZ)) redirected.INSERTOB(std::make_shared<OYOB>(*item), true, false);
    // Runs from the end because a deletion moves the later items down. Deleting item 2 of 3 makes
    // the third the new second, which a loop counting upwards would pass over.
    for (int i = redirected.IHOWMANY(); i >= 1; --i) {
        const auto item = redirected.GETOBBYINDEX(i);
        if (item && !masterTree.THISOBEXISTS(item->_XCOZ)) redirected.DELETEOBBYINDEX(i);
    }
    return redirected.SAVE2DB();
}

bool OXSL::CHECKLIBPATHS() {
    if (!_XOOBS) return true;
    const std::string dir = symbolSettings().symbolFileDirectory();
    for (const auto& item : _XOOBS->_XAOBLIST) {
        // Only level 1 items are libraries, and each has a folder named by its number. Existing
        // folders are no error, and failures are ignored, so the result is true in every case.
        if (item->levelNumber() != 1) continue;
        std::error_code ec;
        std::filesystem::create_directory(dir, ec);
        std::filesystem::create_directory(joinPath(dir, item->_XCOZ), ec);
    }
    return true;
}

bool OXSL::CHECKCELLFILES() {
    if (!_XOOBS) return true;
    auto& settings = symbolSettings();
    for (const auto& item : _XOOBS->_XAOBLIST) {
        if (item->levelNumber() != 1) continue;
        const std::string folder = joinPath(settings.symbolFileDirectory(), item->_XCOZ);
        app::settingsLinks().debugOutput("Checking .cel file:" + folder);
        const std::string cell = joinPath(folder, "vltCells.cel");
        bool found = false;
        for (int attempt = 0; attempt < 3 && !found; ++attempt) {
            found = common::FINDFILE(cell);
            if (!found) app::settingsLinks().debugOutput("Not found !!!");
        }
        // Reached when the file was not found in three tries; the library then gets a copy of the
        // seed file under the expected name.
        if (!found) common::COPYFILE32(joinPath(settings.seedDirectory(), "mvltCellsSeed.cel"), cell, true);
    }
    return true;
}

// The library number is the first three characters: "001002" gives "001". A shorter text is
// returned whole, and an empty one stays empty.
std::string OXSL::EXTRACTLIBFROMSYMOZ(std::string_view symbolOz) { return std::string(symbolOz.substr(0, 3)); }

std::string OXSL::EXTRACTGROUPFROMSYMOZ(std::string_view symbolOz) const {
    // Without a symbol table or mask the length is 0, so the group number is empty and groupRecord
    // finds nothing.
    const int n = _XOSYMS && _XOSYMS->OOZMASK() ? _XOSYMS->OOZMASK()->SITITELSIZE() : 0;
    return std::string(symbolOz.substr(0, std::min<std::size_t>(symbolOz.size(), static_cast<std::size_t>(n))));
}

OXSLSYMGROUPPTR OXSL::groupRecord(const std::string& groupOz, bool force) {
    // Only the last group is remembered. A call with force builds the record anew, which is needed
    // once the layer or type tree has been replaced.
    if (!force && _XOCACHEGROUP && groupOz == _XCCACHEGROUPOZ) return _XOCACHEGROUP;
    if (!_XOOBS || groupOz.empty()) return nullptr;
    OYOBPTR item = _XOOBS->SEEKOB(groupOz);
    // An unknown group returns null and leaves the cached record in place.
    if (!item) return nullptr;
    _XOCACHEGROUP = std::make_shared<OXSLSYMGROUP>(item, _XOLAYERS, _XOTYPES, _XOAPPS, _XOATTS);
    _XCCACHEGROUPOZ = groupOz;
    return _XOCACHEGROUP;
}

OXSLSYMGROUPPTR OXSL::GETSYMGROUPFROMSYMOZ(std::string_view symbolOz, bool force) {
    return groupRecord(EXTRACTGROUPFROMSYMOZ(symbolOz), force);
}

OXSLSYMGROUPPTR OXSL::GETSYMGROUPFROMGROUPOZ(std::string_view groupOz, bool force) {
    return groupRecord(std::string(groupOz), force);
}

bool OXSL::symbolInsertLayer(std::string_view symbolOz, QWidget* owner, std::string& layer, std::string& colour) {
    auto group = GETSYMGROUPFROMSYMOZ(symbolOz);
    if (!group) {
        // A symbol outside every group has no layer of its own.
        layer.clear();
        colour.clear();
        return true;
    }
    // On false the caller's layer and colour have not been touched, unlike the case above, where
    // they are emptied and the call succeeds.
    if (!group->GETINSLAYER(owner, false)) return false;
    layer = group->_XCINSLAYER;
    colour = group->_XCINSCOLOR;
    return true;
}

std::string OXSL::GETSYMGROUPDESCRFROMSYMOZ(std::string_view symbolOz, bool force) {
    const std::string group = EXTRACTGROUPFROMSYMOZ(symbolOz);
    // Uses the cached record if it fits, otherwise reads the text straight from the tree item; no
    // record is built for a mere description and the cache is not changed.
    if (!force && _XOCACHEGROUP && group == _XCCACHEGROUPOZ) return _XOCACHEGROUP->CDESCR();
    OYOBPTR item = _XOOBS && !group.empty() ? _XOOBS->SEEKOB(group) : nullptr;
    return item ? item->_XCDESCR : std::string();
}

OXSLSYMLIBPTR OXSL::GETSYMLIBFROMSYMOZ(std::string_view symbolOz, bool useCache) {
    const std::string lib = EXTRACTLIBFROMSYMOZ(symbolOz);
    _XLLIBCACHEHIT = false;
    if (useCache && _XOCACHELIB && _XOCACHELIB->_XOLIBOB && _XOCACHELIB->_XOLIBOB->_XCOZ == lib) {
        _XLLIBCACHEHIT = true;
        return _XOCACHELIB;
    }
    OYOBPTR item = _XOOBS && !lib.empty() ? _XOOBS->SEEKOB(lib) : nullptr;
    if (!item) return nullptr;
    // The new record goes into the cache even if the caller asked not to use it, so the next call
    // for this library can be a hit, as _XLLIBCACHEHIT then tells.
    _XOCACHELIB = std::make_shared<OXSLSYMLIB>(item, _XOSYSTEMLAYERS, _XOLAYERS, _XOATTS);
    return _XOCACHELIB;
}

std::string OXSL::GETSUBTYPE(std::string_view symbolOz) const {
    // The first pair for the symbol wins, and a symbol without a pair gives an empty text.
    for (const auto& [sym, type] : _XASUBTYPES)
        if (sym == symbolOz) return type;
    return {};
}

std::string OXSL::GETLAYER(const OYOB& tag, const std::vector<OYOBPTR>& groupLayers) const {
    const OYOBPTR layer = tagLayerOf(tag);
    if (!layer) return {};
    // A colour that is 0 or no number is the CAD side's default colour 7.
    long code = std::atol(common::trimSpaces(layer->_XCSHORTCUT).c_str());
    if (code == 0) code = 7;
    char buf[24];
    // The result starts with the colour in at least three digits and the layer name follows
    // directly: colour 3 and "TEXT" give "003TEXT".
    std::snprintf(buf, sizeof buf, "%03ld", code);
    const std::string colour = buf;
    const std::string name = common::trimSpaces(layer->_XCDESCR);
    // Such a name is a rule of the form marker;search;replace applied to the group's first layer.
    // With "($X0);SYM;TXT", colour 3 and a first layer "E-SYM-1" the result is "003E-TXT-1". With
    // fewer than three non-empty parts the name is used as it stands.
    if (name.find("($X0)") != std::string::npos && !groupLayers.empty() && groupLayers.front()) {
        std::vector<std::string> words;
        for (const auto& w : common::GETSTRWORDSDELIMITER(name, ';'))
            if (!w.empty()) words.push_back(w);
        if (words.size() > 2) {
            std::string result = groupLayers.front()->_XCDESCR;
            // An empty search text would match at every position, hence the test below. The search
            // goes on behind the inserted text, so replacing "A" by "AA" comes to an end.
            const std::string& from = words[1];
            if (!from.empty())
                for (std::size_t at = result.find(from); at != std::string::npos;
                     at = result.find(from, at + words[2].size()))
                    result.replace(at, from.size(), words[2]);
            return colour + result;
        }
    }
    return colour + name;
}

OYOBPTR OXSL::GETSYSTEMLAYER(QWidget* owner, const std::string& name) {
    // Without a current library nothing is configured; the caller then reads no layer.
    auto* dm = objects::docManager();
    const std::string lib = dm ? dm->GETCURRENTSYMLIBOZ() : std::string();
    OYOBPTR libItem = _XOOBS && !lib.empty() ? _XOOBS->SEEKOB(lib) : nullptr;
    if (!libItem) return nullptr;
    // A record of its own, so the library cache and its hit flag are left alone; it has to be read
    // from its item before the search for the system layer.
    OXSLSYMLIB record(libItem, _XOSYSTEMLAYERS, _XOLAYERS, _XOATTS);
    record.READFROMOB();
    const std::string translated = app::_T(name, "_ARX");
    OYOBPTR systemLayer = record.SEEKSYSTEMLAYERBYNAME(translated);
    if (!systemLayer) {
        app::MBOX(app::handleOf(owner), app::_T("tamoCAD-Layer nicht konfiguriert:") + " " + translated, "Info",
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
        return nullptr;
    }
    // A cancelled choice leaves the last insertion layer as it was.
    OYOBPTR layer = record.GETLAYER(systemLayer, owner, false);
    if (!layer) return nullptr;
    // The macro field tells how the item is laid out. If empty, the name is in the description and
    // the colour in the shortcut; if filled, the name is in the shortcut and the colour in the
    // macro.
    if (layer->_XCMACRO.empty()) {
        _XCINSLAYER = layer->_XCDESCR;
        _XCINSCOLOR = layer->_XCSHORTCUT;
    } else {
        _XCINSLAYER = layer->_XCSHORTCUT;
        _XCINSCOLOR = layer->_XCMACRO;
    }
    return layer;
}

void OXSL::SETUPLIBLVS(gui::ListView& layers, gui::ListView& tags) const {
    // Column widths are given in characters and multiplied by this: 18 becomes 108.
    constexpr int kCharWidth = 6;
    // The image lists set the row height; each view keeps its own.
    static std::map<const gui::ListView*, std::unique_ptr<gui::ImageList>> images;
    struct Column {
        const char *name, *caption;
        int width, alignment;
    };
    const auto setup = [](gui::ListView& view, std::initializer_list<Column> columns) {
        auto& slot = images[&view];
        slot = std::make_unique<gui::ImageList>(1, 16);
        view.setSmallImageList(slot.get());
        while (view.columnCount() > 0) view.removeColumn(view.column(1).name);
        // Runs after the old columns are removed, so a second setup of the same view does not
        // double them.
        for (const auto& c : columns) view.addColumn({c.name, app::_T(c.caption), c.width * kCharWidth, c.alignment});
    };
    setup(layers,
          {{"LAYER_DESCR", "Inhalt", 18, 0}, {"LAYER_NAME", "Layer-Name", 18, 0}, {"LAYER_COLOR", "Farbe", 6, 1}});
    setup(tags, {{"ATT_DESCR", "Inhalt", 16, 0}, {"ATT_NAME", "Attribut-Name", 16, 0}, {"ATT_LAYER", "Layer", 16, 0}});
}

// --- item rules -----------------------------------------------------------------------

bool OXSL::MODELAYERDIALOG(OBITEMDIALOG& dialog) {
    itemRuleSingleItem(dialog);
    // Level 1 is a layer group and level 2 a layer. Only a layer has a colour, so the shortcut
    // field is open at level 2 alone.
    const int level = dialog.ISTUFIG();
    dialog.ODCSLEDESCR().enable(true);
    itemRuleCaption(dialog.ODCCBTEXT(),
                    level == 1   ? "Level-Gruppe:"
                    : level == 2 ? "Level-Name:"
                                 : "",
                    level == 1 || level == 2);
    itemRuleCaption(dialog.ODCCBSHORTCUT(), level == 2 ? "Level-Farbe:" : "", level == 2);
    dialog.ODCSLESHORTCUT().enable(level == 2);
    return true;
}

bool OXSL::MODETYPEDIALOG(OBITEMDIALOG& dialog) {
    itemRuleSingleItem(dialog);
    const int level = dialog.ISTUFIG();
    dialog.ODCSLEDESCR().enable(true);
    itemRuleCaption(dialog.ODCCBTEXT(),
                    level == 1   ? "Geräte-Gruppe:"
                    : level == 2 ? "Ausführungsart:"
                                 : "",
                    level == 1 || level == 2);
    // For a type the shortcut holds its short CAD name and the macro field its connected load,
    // which CHECKTYPEDIALOG tests as a number.
    itemRuleCaption(dialog.ODCCBSHORTCUT(), level == 2 ? "Kurzbezeichnung CAD:" : "", level == 2);
    dialog.ODCSLESHORTCUT().enable(level == 2);
    itemRuleCaption(dialog.ODCCBMACRO(), level == 2 ? "Anschlusswert:" : "", level == 2);
    dialog.ODCSLEMACRO().enable(level == 2);
    return true;
}

bool OXSL::CHECKLAYERDIALOG(OBITEMDIALOG& dialog) {
    const int level = dialog.ISTUFIG();
    if (level == 1 && blank(dialog.ODCSLEDESCR().text()))
        return itemRuleRefuse(dialog, "Keine Layergruppe angegeben.", dialog.ODCSLEDESCR());
    if (level == 2) {
        if (blank(dialog.ODCSLEDESCR().text()))
            return itemRuleRefuse(dialog, "Kein Layername angegeben.", dialog.ODCSLEDESCR());
        // Checked after the name, so the first faulty field is the one reported. A colour of 0 is
        // accepted here, and GETLAYER later turns it into 7.
        if (!app::CHECK_INTEGER_INPUT(dialog.ODCSLESHORTCUT().text(), 0, 255, false))
            return itemRuleRefuse(dialog, "Ungültiger Farb-Code (0-255).", dialog.ODCSLESHORTCUT());
    }
    return true;
}

bool OXSL::CHECKTYPEDIALOG(OBITEMDIALOG& dialog) {
    const int level = dialog.ISTUFIG();
    if (level == 1 && blank(dialog.ODCSLEDESCR().text()))
        return itemRuleRefuse(dialog, "Keine Gerätegruppe angegeben.", dialog.ODCSLEDESCR());
    if (level == 2) {
        if (blank(dialog.ODCSLEDESCR().text()))
            return itemRuleRefuse(dialog, "Keine Ausführungsart angegeben.", dialog.ODCSLEDESCR());
        if (blank(dialog.ODCSLESHORTCUT().text()))
            return itemRuleRefuse(dialog, "Keine Kurzbezeichnung angegeben.", dialog.ODCSLESHORTCUT());
        // The load must be a number from 0.0 to 9999.99, so 10000 is refused and the dialog is
        // pointed to this field.
        if (!app::CHECK_REAL_INPUT(dialog.ODCSLEMACRO().text(), 0.0, 9999.99, true, false))
            return itemRuleRefuse(dialog, "Ungültiger Wert (0.0 - 9999.99).", dialog.ODCSLEMACRO());
    }
    return true;
}

classification::OBDIALOGCLIENT OXSL::layerDialogClient() {
    // Both functions hold a plain pointer to this object, so a dialog that uses them must not
    // outlive the library.
    return {[this](OBITEMDIALOG& d) { return MODELAYERDIALOG(d); },
            [this](OBITEMDIALOG& d) { return CHECKLAYERDIALOG(d); }};
}

classification::OBDIALOGCLIENT OXSL::typeDialogClient() {
    return {[this](OBITEMDIALOG& d) { return MODETYPEDIALOG(d); },
            [this](OBITEMDIALOG& d) { return CHECKTYPEDIALOG(d); }};
}

OXSL* documentLibrary() {
    auto* dm = objects::docManager();
    // The cast gives null if the document manager's object is not a library holder, so callers get
    // null in that case as well as without a manager.
    auto* lib = dm ? dynamic_cast<OXSLHOLDER*>(dm->GETSLOBJECT()) : nullptr;
    return lib ? &lib->library() : nullptr;
}

}  // namespace tamo::symbols
