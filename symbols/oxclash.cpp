/*
 * Turns the text report of a clash-detection run into a list of clashes, fills a list view with
 * them and sends one chosen object to the CAD visualisation. READFROMFILE walks the report line by
 * line with the keyword set in _XOKEYWORDS, which it swaps for the German one when the report
 * shows that language. SETUPLV has to run before CLASHES2LV, since the rows fill the columns it
 * creates. VIS passes on the block that BUILDVISDATA makes from an object's base-object reference.
 */
#include "symbols/oxclash.h"

#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "common/oyimagelist.h"
#include "common/strings.h"
#include "common/zebconfigfile.h"
#include "platform/gui/controls.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

// Report lines are looked at with at most this many characters.
constexpr int kClashLineChars = 80;
// Characters of the drawing's logical name at the start of a base-object reference.
constexpr std::size_t kClashDrawingChars = 7;
constexpr int kClashCharWidth = 8;

// The total keyword is the German phrase in this set too: reading starts with these words, and
// that line is what makes READFROMFILE change to the German set.
const OXCLASHKEYWORDS kClashEnglish{"GESAMT INTERFERENZEN:",
                                    "..........",
                                    "CLASH NAME:",
                                    "FOUND:",
                                    "ITEM 1",
                                    "ITEM 2",
                                    "ENTITY HANDLE:",
                                    "TAMOCAD OBJECT CLASS:",
                                    "TAMOCAD OBJECT GROUP:",
                                    "TAMOCAD OBJECT DESCRIPTION:",
                                    "TAMOCAD OBJECT OWNER:"};
const OXCLASHKEYWORDS kClashGerman{"GESAMT INTERFERENZEN:",
                                   "..........",
                                   "INTERFERENZNAME:",
                                   "GEFUNDEN:",
                                   "ELEMENT 1",
                                   "ELEMENT 2",
                                   "ELEMENT HANDLE:",
                                   "TAMOCAD OBJEKT-KLASSE:",
                                   "TAMOCAD OBJEKT-GRUPPE:",
                                   "TAMOCAD OBJEKT-BESCHREIBUNG:",
                                   "TAMOCAD BASIS-OBJEKT:"};

// Keywords start in the first column; the report may write them in any case.
bool clashLineStarts(const std::string& upperLine, const std::string& keyword) {
    return upperLine.compare(0, keyword.size(), keyword) == 0;
}

// The line must begin with the keyword, because substr throws when the start lies past the end.
// The value is cut from the line as read, not from the upper-case copy, and so keeps its case.
std::string clashValue(const std::string& line, const std::string& keyword) {
    return common::trimSpaces(std::string_view(line).substr(keyword.size()));
}

}  // namespace

// For the reference "DWG00011A3F" the drawing is "DWG0001" and the handle "1A3F"; with seven
// characters or fewer the handle line stays empty.
std::string OXCLASH::BUILDVISDATA(int object) const {
    const std::string& reference = object == 1 ? _XCOBJECT1_OWNERHANDLE : _XCOBJECT2_OWNERHANDLE;
    const std::string drawing = reference.substr(0, kClashDrawingChars);
    const std::string handle = reference.size() > kClashDrawingChars ? reference.substr(kClashDrawingChars) : "";
    return "[HANDLE]\r\n" + drawing + "\r\noxISym\r\n" + handle + "\r\n[ENDOBJECT]\r\n";
}

OXCLASHES::OXCLASHES() { INIT(); }
// Defined here because images_ needs the complete OYIMAGELIST, which the header only
// forward-declares.
OXCLASHES::~OXCLASHES() = default;

OXCLASHES& OXCLASHES::INIT() {
    _XACLASHES.clear();
    return GETSETTINGS(false);
}

OXCLASHES& OXCLASHES::GETSETTINGS(bool german) {
    _XOKEYWORDS = german ? kClashGerman : kClashEnglish;
    return *this;
}

// Clashes are appended and the keyword set stays as last chosen, so INIT, which empties the list
// and goes back to English, belongs before a second report.
OXCLASHES& OXCLASHES::READFROMFILE(const std::string& path) {
    auto current = std::make_shared<OXCLASH>();
    // Up to the first separator the object lines fill the second object.
    bool first = false;
    bool german = false;
    const auto completeCurrent = [&] {
        // A block without any base-object reference is dropped. A new object is needed each time,
        // as the list may share the old one and further lines would overwrite it.
        if (current->object1Present() || current->object2Present()) _XACLASHES.push_back(current);
        current = std::make_shared<OXCLASH>();
    };
    for (const std::string& line : common::FILE2ARRAY(path, kClashLineChars)) {
        const std::string upper = common::zebUpper(line);
        // A reference, so a change to German below already applies to the remaining tests of this
        // same line.
        const auto& kw = _XOKEYWORDS;
        if (!german && clashLineStarts(upper, kw.total)) {
            GETSETTINGS(true);
            german = true;
        }
        if (clashLineStarts(upper, kw.separator)) {
            completeCurrent();
            first = true;
        }
        if (clashLineStarts(upper, kw.item2)) first = false;
        if (clashLineStarts(upper, kw.name)) current->_XCDESCR = clashValue(line, kw.name);
        if (clashLineStarts(upper, kw.found)) current->_XCDATETIME = clashValue(line, kw.found);
        // Built for each line after the separator and item 2 tests, so that first already has its
        // value for this line.
        const std::pair<const std::string*, std::string OXCLASH::*> fields[] = {
            {&kw.objectClass, first ? &OXCLASH::_XCOBJECT1_CLASS : &OXCLASH::_XCOBJECT2_CLASS},
            {&kw.objectGroup, first ? &OXCLASH::_XCOBJECT1_GROUP : &OXCLASH::_XCOBJECT2_GROUP},
            {&kw.objectDescr, first ? &OXCLASH::_XCOBJECT1_DESCR : &OXCLASH::_XCOBJECT2_DESCR},
            {&kw.objectOwner, first ? &OXCLASH::_XCOBJECT1_OWNERHANDLE : &OXCLASH::_XCOBJECT2_OWNERHANDLE},
        };
        for (const auto& [keyword, field] : fields)
            if (clashLineStarts(upper, *keyword)) (*current).*field = clashValue(line, *keyword);
    }
    // A last clash without a closing separator still counts when it names an object.
    completeCurrent();
    // The number is the place in the whole list: an unnamed third clash becomes "Kollision 3" even
    // when the first two have names.
    for (std::size_t i = 0; i < _XACLASHES.size(); ++i)
        if (_XACLASHES[i]->_XCDESCR.empty())
            _XACLASHES[i]->_XCDESCR = app::_T("Kollision") + " " + std::to_string(i + 1);
    return *this;
}

void OXCLASHES::SETUPLV(gui::ListView& lv) {
    const gui::ListViewColumn columns[] = {{"CLASH_DESCR", "Kollison", 10 * kClashCharWidth, 0},
                                           {"CLASH_OBJECTS", "Objekte", 30 * kClashCharWidth, 0},
                                           {"CLASH_DATETIME", "Uhrzeit / Datum", 15 * kClashCharWidth, 0}};
    for (const auto& col : columns) app::addListColumn(lv, col);
    images_ = std::make_unique<common::OYIMAGELIST>(1, 1, 16);
    lv.setSmallImageList(images_->viewList());
}

void OXCLASHES::CLASHES2LV(gui::ListView& lv) const {
    for (const auto& clash : _XACLASHES) {
        gui::ListViewItem row;
        row.texts["CLASH_DESCR"] = clash->_XCDESCR;
        std::string objects = clash->_XCOBJECT1_DESCR;
        // The comma needs both descriptions: "Pump" and "Pipe" give "Pump, Pipe", while one alone
        // stands without it.
        if (!clash->_XCOBJECT1_DESCR.empty() && !clash->_XCOBJECT2_DESCR.empty()) objects += ", ";
        objects += clash->_XCOBJECT2_DESCR;
        row.texts["CLASH_OBJECTS"] = objects;
        row.texts["CLASH_DATETIME"] = clash->_XCDATETIME;
        row.value = clash;
        lv.addItem(row);
    }
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
}

void OXCLASHES::VIS(QWidget* owner, const OXCLASH& clash, int object) {
    if (!_XOVIS) _XOVIS = createSymbolVisData();
    // The data object is shared by all go-tos, so without this step the object of an earlier one
    // would still be in it.
    _XOVIS->REINIT();
    _XOVIS->ADDVISDATA(clash.BUILDVISDATA(object));
    _XOVIS->SORT();
    _XOVIS->SHOW(owner, false, app::_T("Kollisionsprüfung / Gehe zu"));
}

}  // namespace tamo::symbols
