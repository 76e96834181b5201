/*
 * Boils the objects of an exchange list down to one entry per pair of symbol and type, shows the
 * entries in a list view and carries edits back. GETSYMS has to run first: it fills _XASYMS, hangs
 * a representative object on each entry and leaves the entry's number, or -1, in the objects'
 * _XUCARGO. STORESYMPROPS follows these numbers to copy properties from a representative to its
 * objects, while STORESYMCARGO saves the representatives themselves to the current drawing.
 * CLONEPROPS stands apart: it takes over another object's properties as far as the symbol's group
 * allows.
 */
#include "objects/symsummary.h"

#include <algorithm>
#include <map>

#include "app/values/oyinifile.h"
#include "app/values/settingslinks.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::objects {

namespace {

OXIDOC* currentDb() {
    auto* dm = docManager();
    return dm ? dm->_XODOC : nullptr;
}

// Searches by the stored number, not by position: GETSYMS numbers the entries as they are found
// and sorts them afterwards, so entry 1 may well stand third in the list.
SymbolRecordPtr entryNumbered(const std::vector<SymbolRecordPtr>& entries, int number) {
    for (const auto& e : entries)
        if (e->_XSIITEMINDEX == number) return e;
    return nullptr;
}

// The applications that gate properties taken over from another object.
std::string_view applicationOf(int id) {
    switch (id) {
    case OXI::KPROPCMUV:
    case OXI::KPROPUVTYPE: return OXI::KAPPUVBEZ;
    case OXI::KPROPCMLINK: return OXI::KAPPCMLINK;
    case OXI::KPROPEIBSPEC: return OXI::KAPPEIBSPEC;
    case OXI::KPROPVDSX:
    case OXI::KPROPVDSY: return OXI::KAPPVDS;
    case OXI::KPROPTYPE: return OXI::KAPPTYPE;
    case OXI::KPROPMSPECS: return OXI::KAPPMSPEC;
    case OXI::KPROPLINEPREFIX1:
    case OXI::KPROPLINESUFFIX1: return OXI::KAPPPREFIXSUFIX;
    // An empty answer means the property is not gated, and CLONEPROPS takes it over whatever the
    // group defines.
    default: return {};
    }
}

// Column widths are given in characters of the dialog font.
constexpr int kSummaryCharWidth = 6;

// A list view does not own its image lists: they live here while it may show them.
gui::ImageList* keepImageList(const gui::ListView& view, std::unique_ptr<gui::ImageList> list) {
    // Keyed by the view's address, one list per view: SYMS2PROPLV replaces the list SETUPPROPLV
    // put here. The pointer answered stays valid until the next call for the same view.
    static std::map<const gui::ListView*, std::unique_ptr<gui::ImageList>> lists;
    auto& slot = lists[&view];
    slot = std::move(list);
    return slot.get();
}

}  // namespace

// The cargo is not a number in every case: GETSYMS puts a layer colour as text on the route that
// stands for its type, and such an object counts as having no entry.
int summaryEntryOf(const OXIOBJECT& object) {
    return object._XUCARGO.isNumber() ? static_cast<int>(object._XUCARGO.number()) : -1;
}

// Ordinary objects get their entries in the first loop, routes are only collected there by type
// and get theirs from the settings file afterwards. A db of null means the current drawing; it is
// used in mspecMode only, and without one the material objects stay unread.
bool OXIDATAIPC::GETSYMS(SymbolLibrary& library, bool mspecMode, OXIDOC* db) {
    if (!db) db = currentDb();
    _XASYMS.clear();
    std::vector<std::pair<int, OXIOBJECTPTR>> routeTypes;
    for (const auto& object : _XAOBJECTS) {
        if (object->_XCTYPE == KOBJECTTYPETR) {
            const int type = static_cast<int>(num::val(object->GETPROPVALUE(KPROPTRVSTYPE)));
            // Only the first route of a type is kept; it later serves as the representative of
            // that type's legend entry.
            if (std::none_of(routeTypes.begin(), routeTypes.end(), [&](const auto& p) { return p.first == type; }))
                routeTypes.emplace_back(type, object);
            object->_XUCARGO = Value(-1);
            continue;
        }
        const std::string symbolOz = object->GETPROPVALUE(KPROPSYMOZ);
        const std::string type = object->GETPROPVALUE(KPROPTYPE);
        auto same = std::find_if(_XASYMS.begin(), _XASYMS.end(), [&](const SymbolRecordPtr& e) {
            return e->_XUCARGO->GETPROPVALUE(KPROPSYMOZ) == symbolOz && e->_XUCARGO->GETPROPVALUE(KPROPTYPE) == type;
        });
        // The pair is known already, so the object just takes the number. Three objects with the
        // pairs A/1, A/1 and B/1 end up with the numbers 1, 1 and 2.
        if (same != _XASYMS.end()) {
            object->_XUCARGO = Value((*same)->_XSIITEMINDEX);
            continue;
        }
        SymbolRecordPtr entry = library.GETSYM(symbolOz);
        if (!entry) {
            object->_XUCARGO = Value(-1);
            continue;
        }
        OXIOBJECTPTR representative;
        if (mspecMode) {
            // A fresh material object carrying just the key pair; if the drawing has a record for
            // it, the stored values are read in, otherwise it stays as a new one.
            representative = std::make_shared<OXIOBJECT>();
            representative->SETUPOBJECT(KOBJECTTYPEMSPEC);
            representative->SETPROPVALUE(KPROPSYMOZ, symbolOz);
            representative->SETPROPVALUE(KPROPTYPE, type);
            if (db) {
                db->SETORDER(*representative);
                if (db->SEEKOBJECT(*representative)) representative->READFROMDB(*db);
            }
        } else {
            // A copy, so that edits of the representative reach the list's objects only through
            // STORESYMPROPS.
            representative = std::make_shared<OXIOBJECT>(*object);
        }
        entry->_XSIITEMINDEX = static_cast<std::int16_t>(_XASYMS.size() + 1);
        entry->_XUCARGO = representative;
        _XASYMS.push_back(entry);
        object->_XUCARGO = Value(entry->_XSIITEMINDEX);
    }

    if (!routeTypes.empty()) {
        app::OYINIFILE ini(docManLinks().masterDataDirectory() + "/OXVS.INI");
        for (const auto& [type, route] : routeTypes) {
            // The type number is part of the key names: type 3 reads "Item3LegendSym",
            // "Item3Layer" and "Item3LayerColor". A type without a legend symbol gets no entry.
            const std::string n = std::to_string(type);
            const std::string legend = ini.GETSTRINGVALUE("VSTYPES", "Item" + n + "LegendSym");
            if (legend.empty()) continue;
            SymbolRecordPtr entry = library.GETSYM(legend);
            if (!entry) continue;
            entry->_XSIITEMINDEX = static_cast<std::int16_t>(_XASYMS.size() + 1);
            route->SETPROPVALUE(KPROPCARGO, ini.GETSTRINGVALUE("VSTYPES", "Item" + n + "Layer"));
            route->_XUCARGO = Value(ini.GETSTRINGVALUE("VSTYPES", "Item" + n + "LayerColor"));
            // Here the representative is the route of the list itself, not a copy; its cargo now
            // holds the colour in place of the -1 set above.
            entry->_XUCARGO = route;
            _XASYMS.push_back(entry);
        }
    }

    auto key = [](const SymbolRecordPtr& e) {
        return e->_XUCARGO->GETPROPVALUE(KPROPSYMOZ) + e->_XUCARGO->GETPROPVALUE(KPROPTYPE);
    };
    // The key reads through _XUCARGO, so an entry must have its representative before it goes into
    // _XASYMS. Entries with equal keys keep the order in which they were found.
    std::stable_sort(_XASYMS.begin(), _XASYMS.end(),
                     [&](const SymbolRecordPtr& a, const SymbolRecordPtr& b) { return key(a) < key(b); });
    return true;
}

bool OXIDATAIPC::SETUPPROPLV(gui::ListView& listView, bool legendMode) {
    auto& links = app::settingsLinks();
    const std::vector<gui::ListViewColumn> columns = {
        {"SYM_SLD", links.translate("Symbol"), 6 * kSummaryCharWidth, 0},
        {"SYM_TYPESHORTCUT", links.translate("CAD"), 4 * kSummaryCharWidth, 0},
        {"SYM_DESCR", links.translate("Kurztext"), 15 * kSummaryCharWidth, 0},
        {"SYM_TYPE", links.translate("Ausführungsart"), (legendMode ? 60 : 15) * kSummaryCharWidth, 0},
        {"SYM_NR", "", 0, 0},
    };
    for (const auto& c : columns) listView.addColumn(c);
    // An empty list to begin with; SYMS2PROPLV puts one with the pictures in its place.
    listView.setSmallImageList(keepImageList(listView, std::make_unique<gui::ImageList>(25, 25)));
    return true;
}

bool OXIDATAIPC::SYMS2PROPLV(gui::ListView& listView, SymbolLibrary& library, bool symbolTextMode) {
    listView.deleteAll();
    std::vector<std::string> files;
    // Image 1 is the placeholder added first below, so the files count from 2. Files and counter
    // must advance together: with a picture missing for the second of three entries, the indexes
    // are 2, 0 and 3.
    int counter = 2;
    for (const auto& entry : _XASYMS) {
        if (!entry->CBMP40FILE.empty() && fs::fileExists(entry->CBMP40FILE)) {
            files.push_back(entry->CBMP40FILE);
            entry->_XSIIMAGEINDEX = static_cast<std::int16_t>(counter++);
        } else {
            entry->_XSIIMAGEINDEX = 0;
        }
    }
    classification::OYOBS* types = library.types();
    for (const auto& entry : _XASYMS) {
        const OXIOBJECT* representative = entry->_XUCARGO.get();
        const std::string typeOz = representative ? representative->GETPROPVALUE(KPROPTYPE) : std::string();
        classification::OYOBPTR type = types && !typeOz.empty() ? types->SEEKOB(typeOz) : nullptr;
        std::string typeText = type ? type->_XCDESCR : app::settingsLinks().translate("<ohne>");
        const std::string cadText = type ? type->_XCSHORTCUT : std::string();
        // The symbol's own text takes the place of the type's description only where there is one,
        // and not for external objects.
        if (symbolTextMode && representative && representative->_XCTYPE != KOBJECTTYPEEXTOBJ &&
            !representative->GETPROPVALUE(KPROPSYMTEXT).empty())
            typeText = representative->GETPROPVALUE(KPROPSYMTEXT);
        gui::ListViewItem row;
        row.value = entry;
        row.values["SYM_NR"] = entry;
        row.texts["SYM_NR"] = entry->_XCNR;
        row.image = entry->_XSIIMAGEINDEX;
        row.texts["SYM_DESCR"] = entry->_XCDESCR;
        row.texts["SYM_TYPE"] = typeText;
        row.texts["SYM_TYPESHORTCUT"] = cadText;
        listView.addItem(row);
    }
    auto images = std::make_unique<gui::ImageList>(40, 40);
    images->addBitmap(library.placeholderBitmap());
    for (const auto& f : files) images->addFile(f);
    listView.setSmallImageList(keepImageList(listView, std::move(images)));
    if (listView.itemCount() > 0) listView.setCurrentItemNo(1);
    return true;
}

// Needs the numbers and representatives of GETSYMS. Objects with -1, routes among them, are passed
// over; the others get the value of every listed ID, an empty one included.
bool OXIDATAIPC::STORESYMPROPS(const std::vector<int>& ids, bool withAttributes) {
    std::unique_ptr<UDAS> attributes = withAttributes ? docManLinks().createAttributeList({}) : nullptr;
    for (const auto& object : _XAOBJECTS) {
        const int number = summaryEntryOf(*object);
        if (number == -1) continue;
        SymbolRecordPtr entry = entryNumbered(_XASYMS, number);
        if (!entry || !entry->_XUCARGO) continue;
        const OXIOBJECT& representative = *entry->_XUCARGO;
        for (int id : ids) object->SETPROPVALUE(id, representative.GETPROPVALUE(id));
        if (attributes) {
            attributes->READFROMOBJECT(representative, true);
            attributes->APPENDINTATTS();
            attributes->SAVE2OBJECT(*object);
        }
    }
    return true;
}

bool OXIDATAIPC::STORESYMCARGO() {
    OXIDOC* db = currentDb();
    if (!db) return false;
    bool stored = true;
    for (const auto& entry : _XASYMS)
        if (entry->_XUCARGO) stored = db->SAVEOBJECT(*entry->_XUCARGO) && stored;
    return stored;
}

bool OXIDATAIPC::GETSYMMSPECSFROMDOC(OXIDOC& db) {
    for (const auto& entry : _XASYMS) {
        if (!entry->_XUCARGO) continue;
        db.SETORDER(*entry->_XUCARGO);
        // SEEKOBJECT searches in the order set just before. A representative without a record
        // keeps the values it has.
        if (db.SEEKOBJECT(*entry->_XUCARGO)) entry->_XUCARGO->READFROMDB(db);
    }
    return true;
}

std::vector<std::vector<std::string>> OXIDATAIPC::DGUPDATE() {
    std::vector<std::vector<std::string>> rows;
    auto* dm = docManager();
    SymbolLibrary* lib = dm ? dm->GETSLOBJECT() : nullptr;
    if (!lib) return rows;
    for (const auto& object : _XAOBJECTS) lib->ADDDGDATA(*object, rows);
    return rows;
}

bool OXIOBJECT::CLONEPROPS(const OXIOBJECT& other) {
    auto* dm = docManager();
    SymbolLibrary* lib = dm ? dm->GETSLOBJECT() : nullptr;
    // Looked up before the loops below, while this object's properties are still as they were.
    SymbolGroupPtr group = lib ? lib->GETSYMGROUPFROMSYMOZ(GETPROPVALUE(KPROPSYMOZ)) : nullptr;

    // Counts down, so that a deletion does not move the properties still to be visited.
    for (int i = IHOWMANYPROPS(); i >= 1; --i) {
        OXIPROP prop;
        if (!GETPROPBYINDEX(i, prop)) continue;
        const int id = static_cast<int>(num::val(prop._XCTAG));
        // These stay even if the other object has no value for them. 5010 to 5012 are the tag slot
        // of code "024", whose text is KPROPCMUV, so the slot and its source are kept together.
        if (id == KPROPCMUV || id == KPROPCMLINK || (id >= 5010 && id <= 5012) || ISBASEPROP(id)) continue;
        DELPROP(prop._XCTAG);
    }
    for (int i = 1; i <= other.IHOWMANYPROPS(); ++i) {
        OXIPROP prop;
        if (!other.GETPROPBYINDEX(i, prop)) continue;
        const int id = static_cast<int>(num::val(prop._XCTAG));
        // IDs from 5000 on are not copied: the tag texts there are worked out per object by
        // UPDATEATTRIBUTES.
        if (id >= 5000 || ISBASEPROP(id)) continue;
        // Without a group no gated property is taken.
        const std::string_view app = applicationOf(id);
        if (!app.empty() && !(group && group->APPDEFINED(app))) continue;
        SETPROPVALUE(prop._XCTAG, prop._XCVALUE);
    }
    return true;
}

}  // namespace tamo::objects
