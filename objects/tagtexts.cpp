/*
 * Works out the tag texts of symbols and external objects and exports a drawing's objects with
 * them. UPDATEATTRIBUTES goes through the tag codes of the symbol's group, finds each code's slot
 * in a fixed table and fills its three properties from the object, the library, the classification
 * trees or the drawing database; afterwards it drops the slots of codes the group no longer has.
 * SYMS2IPC walks the drawing table, refreshes each chosen object this way and writes them all as
 * one exchange file. Some of the texts need lookups in the same table, so its order and record are
 * saved and put back around them.
 */
#include "objects/tagtexts.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "app/values/usunits.h"
#include "classification/oyobs.h"
#include "common/geometry.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"

namespace tamo::objects {

namespace {

// A slot takes three IDs: base for the text, base + 1 for the tag's shortcut and base + 2 for the
// layer text. Code "004" thus owns 5013, 5014 and 5015.
struct Slot {
    const char* code;
    int base;
};

// Sorted by ID, not by code, and with gaps: 5064 to 5078 and 5124 to 5153 belong to no slot. The
// array size must equal the number of rows, since a row too few would leave a null code for the
// searches to compare with.
constexpr std::array<Slot, 49> kSlots{{
    {"001", 5001}, {"002", 5004}, {"003", 5007}, {"024", 5010}, {"004", 5013}, {"014", 5016}, {"005", 5019},
    {"015", 5022}, {"006", 5025}, {"016", 5028}, {"007", 5031}, {"017", 5034}, {"008", 5037}, {"018", 5040},
    {"009", 5043}, {"019", 5046}, {"061", 5049}, {"062", 5052}, {"063", 5055}, {"064", 5058}, {"065", 5061},
    {"071", 5079}, {"072", 5082}, {"073", 5085}, {"074", 5088}, {"075", 5091}, {"076", 5094}, {"077", 5097},
    {"078", 5100}, {"079", 5103}, {"080", 5106}, {"081", 5109}, {"010", 5112}, {"020", 5115}, {"011", 5118},
    {"021", 5121}, {"082", 5154}, {"083", 5157}, {"084", 5160}, {"085", 5163}, {"086", 5166}, {"087", 5169},
    {"088", 5172}, {"089", 5175}, {"090", 5178}, {"091", 5181}, {"092", 5184}, {"093", 5187}, {"094", 5190},
}};

bool on(const std::string& text) { return app::OXCDSTR2LOGIC(text); }
bool blank(const std::string& text) { return common::trimSpaces(text).empty(); }
bool endsWith(const std::string& s, std::string_view tail) {
    // The length is compared first because the subtraction is unsigned and would wrap around for a
    // text shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Puts the table back where a caller's loop left it.
class KeepPosition {
public:
    explicit KeepPosition(OXIDOC* db) : db_(db) {
        if (db_ && db_->_XODB) {
            order_ = db_->_XODB->order();
            rec_ = db_->_XODB->recNo();
        }
    }
    ~KeepPosition() {
        if (db_ && db_->_XODB) {
            // The record comes last, so the table ends on it whatever setting the order does to
            // the position. This changes the position only; records written in between stay
            // written.
            db_->_XODB->setOrder(order_);
            db_->_XODB->goTo(rec_);
        }
    }

private:
    OXIDOC* db_;
    int order_ = 0;
    std::uint32_t rec_ = 0;
};

OXIDOC* currentDocDb() {
    auto* dm = docManager();
    return dm ? dm->_XODOC : nullptr;
}

// Builds the core from the material record stored for the object's symbol and type. "33 0-05-010"
// gives "330,05,010", and "33 0--000" gives "330": blanks inside the first part go, empty parts
// and a third part of "000" are left out. No record, or fewer than three parts, gives an empty
// text.
std::string ozLabelCore(const OXIOBJECT& object) {
    OXIDOC* db = currentDocDb();
    if (!db || !db->_XODB) return {};
    KeepPosition keep(db);
    OXIOBJECT material;
    material.SETUPOBJECT(OXI::KOBJECTTYPEMSPEC);
    material.SETPROPVALUE(OXI::KPROPSYMOZ, object.GETPROPVALUE(OXI::KPROPSYMOZ));
    material.SETPROPVALUE(OXI::KPROPTYPE, object.GETPROPVALUE(OXI::KPROPTYPE));
    // The key object decides the order, so it must have its symbol and type before this call, and
    // SEEKOBJECT must follow it.
    db->SETORDER(material);
    if (!db->SEEKOBJECT(material)) return {};
    OXIOBJECT stored;
    stored.READFROMDB(*db);
    const auto parts = common::GETSTRWORDSDELIMITERALLOWEMPTY(stored.GETPROPVALUE(OXI::KPROPMSPECS), '-');
    if (parts.size() < 3) return {};
    std::string core;
    for (char c : parts[0])
        if (c != ' ') core += c;
    if (!blank(parts[1])) core += "," + common::trimSpaces(parts[1]);
    if (!blank(parts[2]) && parts[2] != "000") core += "," + common::trimSpaces(parts[2]);
    return core;
}

std::string heightLabel(const OXIOBJECT& object) {
    if (!on(object.GETPROPVALUE(OXI::KPROPZLABEL))) return {};
    OXIDOC* db = currentDocDb();
    if (!db) return {};
    std::shared_ptr<OXIOBJECTSETTINGS> settings;
    {
        // Fetching the settings moves the table; the inner block ends the guard right after it, so
        // the position is back before anything else happens.
        KeepPosition keep(db);
        settings = db->GETSETTINGSOBJECT();
    }
    if (!settings) return {};
    common::OXGPOINT3D point;
    point.FROMSTRING(object.GETPROPVALUE(OXI::KPROPCADCOORD3D));
    // The height is the Z value of the stored 3D point, brought from drawing units to metres and
    // written with two decimals before STR2IMP gets it.
    const double metres = settings->SYSTEMTOMETRIC(point.Z());
    const std::string height = app::usUnits().STR2IMP(common::trimSpaces(num::toText(metres, 10, 2)));
    return object.GETPROPVALUE(OXI::KPROPZPREFIX) + " " + height + " " + object.GETPROPVALUE(OXI::KPROPZSUFFIX);
}

// Gives a suffix for the layer text according to the phase at the end of a line, in the UK edition
// and with the option at 1 only. "5L2" gives "__L2"; a line ending in "RYB" or "L1L2L3" names all
// three phases and gets no marker.
std::string phaseMarker(const std::string& line) {
    auto& links = docManLinks();
    if (line.empty() || !links.ukEdition()) return {};
    const Value option = links.projectDefault("OXCM_PHASE_COLORS", Value(1));
    // The option may come as text or as a number, so both forms are brought to a number before the
    // comparison.
    const double n = option.isText() ? num::val(option.text()) : option.numberOr(0);
    if (n != 1) return {};
    std::string marker;
    if (endsWith(line, "R")) marker = "__R";
    if (endsWith(line, "L1")) marker = "__L1";
    if (endsWith(line, "Y")) marker = "__Y";
    if (endsWith(line, "L2")) marker = "__L2";
    if (endsWith(line, "B") && !(line.size() >= 3 && endsWith(line, "RYB"))) marker = "__B";
    if (endsWith(line, "L3") && !(line.size() >= 6 && endsWith(line, "L1L2L3"))) marker = "__L3";
    return marker;
}

std::string seekShortcut(const classification::OYOBS* tree, const std::string& oz) {
    if (!tree || oz.empty()) return {};
    auto item = tree->SEEKOB(oz);
    return item ? item->_XCSHORTCUT : std::string();
}

std::string seekDescr(const classification::OYOBS* tree, const std::string& oz) {
    if (!tree || oz.empty()) return {};
    auto item = tree->SEEKOB(oz);
    return item ? item->_XCDESCR : std::string();
}

}  // namespace

int tagSlotBase(std::string_view code) {
    for (const auto& s : kSlots)
        if (code == s.code) return s.base;
    return 0;
}

std::string tagCodeOfId(int id) {
    for (const auto& s : kSlots)
        if (id >= s.base && id <= s.base + 2) return s.code;
    return {};
}

bool OXIOBJECT::UPDATEATTRIBUTES(const classification::OYOBS* buildingTree, const classification::OYOBS* attributeTree,
                                 const std::vector<std::string>& userTagsIn) {
    std::vector<std::string> userTags = userTagsIn;
    // Brings the list to exactly ten, so that codes "071" to "080" can index it unchecked. Missing
    // entries become the marker, which is then written as the tag's text like any other value.
    userTags.resize(10, kTagNil);
    if (_XCTYPE != KOBJECTTYPESYM && _XCTYPE != KOBJECTTYPEEXTOBJ) return true;

    auto* dm = docManager();
    SymbolLibrary* lib = dm ? dm->GETSLOBJECT() : nullptr;
    const std::string symbolOz = GETPROPVALUE(KPROPSYMOZ);
    SymbolGroupPtr group = lib ? lib->GETSYMGROUPFROMSYMOZ(symbolOz) : nullptr;
    SymbolLibraryRecordPtr libRecord = lib ? lib->GETSYMLIBFROMSYMOZ(symbolOz, true) : nullptr;
    // Read directly after the lookup it describes, before further calls to the library are made. A
    // record that came from the cache is not read in again below.
    const bool fromCache = lib && lib->_XLLIBCACHEHIT;
    // Stands before the group test, so the tag style is refreshed even where the method then gives
    // up for want of a group.
    if (lib)
        if (SymbolRecordPtr sym = lib->GETSYM(symbolOz)) SETPROPVALUE(KPROPTAGSTYLE, std::to_string(sym->_XITAGSTYLE));
    if (!group) {
        docManLinks().trace("NOT FOUND !");
        return false;
    }
    if (libRecord && !fromCache) libRecord->READFROMOB();

    const std::string prefix = GETPROPVALUE(KPROPLINEPREFIX1);
    const std::string suffix = GETPROPVALUE(KPROPLINESUFFIX1);
    // Prefix and suffix surround an empty line as well; only with both empty does the text stay
    // empty.
    auto line = [&](int id) { return prefix + GETPROPVALUE(id) + suffix; };

    for (const std::string& code : group->_XAATTS) {
        classification::OYOBPTR tag = libRecord ? libRecord->SEEKATT(code) : nullptr;
        if (!tag) continue;  // a code the tag tree lacks has nothing to show
        // Changes the tag in the library record itself, so later uses of that record see the text
        // for "false" too. The layer text starts with this value, and the layer follows it.
        if (tag->_XCMACRO.empty()) tag->_XCMACRO = app::OXCDLOGIC2STR(false);
        std::string layerText = tag->_XCMACRO;
        if (!tag->_XUCARGO.isNil()) layerText += lib->GETLAYER(*tag, group->_XALAYERS);

        const int base = tagSlotBase(code);
        // Has to come before stoi, which throws on a text that does not begin with a number; the
        // codes in the table are all three digits.
        if (base == 0) continue;
        // Unset and empty differ: an unset text leaves the slot as it was, an empty one overwrites
        // it. Code "003" without its application is left alone, but with it and without a building
        // tree it is emptied.
        std::optional<std::string> text;
        const int n = std::stoi(code);
        if (code == "001" || code == "002") {
            if (group->APPDEFINED(KAPPTYPE)) {
                auto item = lib->types() && !GETPROPVALUE(KPROPTYPE).empty()
                                ? lib->types()->SEEKOB(GETPROPVALUE(KPROPTYPE))
                                : nullptr;
                text = item ? (code == "001" ? item->_XCSHORTCUT : item->_XCDESCR) : std::string();
            }
        } else if (code == "003") {
            if (group->APPDEFINED(KAPPOB3)) {
                const std::string oz = GETPROPVALUE(KPROPOB3OZ);
                text = buildingTree && !oz.empty() && buildingTree->SEEKOB(oz) ? buildingTree->GETDISPLAYSTRING(oz)
                                                                               : std::string();
            }
        } else if (code == "024") {
            text = GETPROPVALUE(KPROPCMUV);
        } else if (n >= 4 && n <= 11) {
            text = line(KPROPCMLINE(n - 3));
        } else if (n >= 14 && n <= 21) {
            text = GETPROPVALUE(KPROPCMADR(n - 13));
        } else if (n >= 61 && n <= 65) {
            text = GETPROPVALUE(KPROPADRTEXT(n - 60));
        } else if (n >= 71 && n <= 80) {
            text = userTags[static_cast<std::size_t>(n - 71)];
        } else if (code == "081") {
            text = on(GETPROPVALUE(KPROPOZLABEL))
                       ? GETPROPVALUE(KPROPOZPREFIX) + " " + ozLabelCore(*this) + " " + GETPROPVALUE(KPROPOZSUFFIX)
                       : std::string();
        } else if (code == "082") {
            text = GETPROPVALUE(KPROPAOK);
        } else if (code == "083") {
            const std::string material = GETPROPVALUE(KPROPPSPEC);
            // Cuts off five characters, not bytes: head.size() is the byte length of those
            // characters, so a multi-byte letter is not split. "ABCDEFG" leaves "FG"; five
            // characters or fewer leave nothing.
            const std::string head = cp::utf8Left(material, 5);
            text = material.size() > head.size() ? material.substr(head.size()) : std::string();
        } else if (n >= 84 && n <= 87) {
            // Without an attribute tree the stored texts stay, as happens in SYMS2IPC, which
            // passes the building tree only.
            if (attributeTree) text = seekShortcut(attributeTree, GETPROPVALUE(KPROPPMATT1 + (n - 84)));
        } else if (code == "088") {
            text = heightLabel(*this);
        } else if (code == "089") {
            text = GETPROPVALUE(KPROPDIMENSIONSTRING);
        } else if (n >= 90 && n <= 94) {
            text = seekDescr(buildingTree, GETPROPVALUE(KPROPZONE(n - 89)));
        }
        if (!text) continue;
        // The marker follows the bare first line, without prefix and suffix, since a suffix would
        // hide the phase at its end.
        if (code == "004") layerText += phaseMarker(GETPROPVALUE(KPROPCMLINE1));
        SETPROPVALUE(base, *text);
        SETPROPVALUE(base + 1, tag->_XCSHORTCUT);
        SETPROPVALUE(base + 2, layerText);
    }

    // Tags the group no longer lists go; IDs of no slot are left alone.
    for (int i = IHOWMANYPROPS(); i >= 1; --i) {
        OXIPROP prop;
        if (!GETPROPBYINDEX(i, prop)) continue;
        const int id = static_cast<int>(num::val(prop._XCTAG));
        // Skips ordinary properties and the gap between the slots of "021" and "082". The other
        // IDs outside the table are kept by the empty code below.
        if (id < 5000 || (id >= 5124 && id <= 5153)) continue;
        const std::string code = tagCodeOfId(id);
        if (code.empty() || group->ATTDEFINED(code)) continue;
        DELPROP(prop._XCTAG);
    }
    return true;
}

std::vector<std::vector<std::string>> SYMS2IPC(OXIDOC& db, bool withExternalObjects) {
    std::vector<std::vector<std::string>> rows;
    KeepPosition keep(&db);  // fetching the building tree reads the settings record too
    auto* dm = docManager();
    SymbolLibrary* lib = dm ? dm->GETSLOBJECT() : nullptr;
    classification::OYOBS* tree = dm ? dm->GETESOBS() : nullptr;
    std::string text;
    if (db._XODB) {
        // Order 0 walks the records as they lie in the table, independent of any index.
        db._XODB->setOrder(0);
        OXIOBJECT object;
        for (db._XODB->goTop(); !db._XODB->eof(); db._XODB->skip()) {
            if (db._XODB->deleted() || !db._XODB->getLogical("ACTIVE")) continue;
            const std::string kind = db._XODB->getString("RECID", true);
            if (kind != OXIDOC::KRECIDSYM && !(withExternalObjects && kind == OXIDOC::KRECIDEXTOBJ)) continue;
            object.READFROMDB(db);
            if (object._XCTYPE != OXI::KOBJECTTYPESYM &&
                !(withExternalObjects && object._XCTYPE == OXI::KOBJECTTYPEEXTOBJ))
                continue;
            const std::uint32_t rec = db._XODB->recNo();
            // The answer is not looked at: a symbol whose group is not found is still exported,
            // with the tags it had.
            object.UPDATEATTRIBUTES(tree);
            db._XODB->goTo(rec);  // the loop goes on from this record
            text += object.IPCBLOCK();
            if (lib) lib->ADDDGDATA(object, rows);
        }
    }
    const std::filesystem::path answer = OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_CAD);
    // Forgets earlier write failures, so that what is reported below belongs to this write. A
    // drawing without matching objects still writes an empty file, which replaces an older answer.
    fs::clearWriteFailure();
    if (!fs::writeFileAtomic(answer, cp::fromUtf8(text, cp::CodePage::CP1252))) {
        // The objects of an earlier answer must not be taken for these.
        std::error_code ec;
        std::filesystem::remove(fs::resolvePath(answer), ec);
        (void)app::FILENOTCREATED(app::OYPARENTWINDOW(), answer.string());
    }
    // The rows are answered even when the file could not be written; the user has been told by the
    // box.
    return rows;
}

}  // namespace tamo::objects
