// The panel schedule: settings, reading, layouts, slot numbers and circuit
// items, templates and saving.
#include "boards/panels/uspanel.h"

#include <algorithm>
#include <utility>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxidocmanager.h"
#include "objects/udaset.h"
#include "platform/fs/fs.h"

namespace tamo::boards {

namespace {

constexpr const char* kPanelIni = "UDAPANEL.INI";
constexpr const char* kSlotPrefix = "INT_PNLSLOT_";
// Slot numbers come back from the level-2 part of a circuit item's OZ, where
// the right-hand US slots sit 100 above their number: beyond 100 slots two
// slots would share one item.
constexpr int kMaxMappedSlots = 100;

// Joins prefix, slot number and suffix without separators: slot 7 with "BKR" gives
// INT_PNLSLOT_7BKR. READFROMUDAS and BUILDUDAS both build their names here, so a change would cut
// panels off from the values already stored.
std::string slotAttributeName(int slot, const char* suffix) { return kSlotPrefix + std::to_string(slot) + suffix; }

// The cast cuts decimals off and does not round.
int wholeNumber(const std::string& text) { return static_cast<int>(num::val(common::trimSpaces(text))); }

std::string intText(int n) { return std::to_string(n); }

// "<none>" and the lists' leading "<ohne>" both mean: no value.
std::string noneToEmpty(const std::string& text) {
    // The comparison is exact, so a text with blanks around it counts as a value.
    if (text == "<none>" || text == "<ohne>" || text == app::_T("<ohne>")) return {};
    return text;
}

// The attribute definitions of the project: the document manager's list when
// there is one, else the master data's.
std::shared_ptr<objects::UDAS> attributeDefinitions() {
    // The deleter does nothing because the document manager's list is only borrowed here; the
    // fallback list below is owned by the returned pointer.
    if (auto* dm = objects::docManager())
        if (auto* list = dm->GETUDAS()) return std::shared_ptr<objects::UDAS>(list, [](objects::UDAS*) {});
    return std::make_shared<objects::UDAS>("UDA");
}

}  // namespace

bool panelLayoutUk() {
    // The US flag wins when both are set, and without an application object the answer is false.
    const auto* s = app::appObject();
    return s && s->_XLUK && !s->_XLUS;
}

const std::vector<BREAKERTYPEENTRY>& breakerTypes() {
    static const std::vector<BREAKERTYPEENTRY> types = {
        {KBREAKERNONE, "<none>"},
        {KBREAKER1POLE, "single pole"},
        {KBREAKER2POLE1CIRC, "2 pole, 1 circuit"},
        {KBREAKER3POLE1CIRC, "3 pole, 1 circuit"},
        {KBREAKER2POLE2CIRC, "2 pole, 2 circuits"},
        {KBREAKER3POLE3CIRC, "3 pole, 3 circuit"},
    };
    return types;
}

// Tells whether a slot has a circuit of its own. The codes are those UPDATESLOTS sets: 1 is a
// single pole, -7 and -8 a two-pole breaker with one circuit, -1 to -3 a three-pole breaker with
// one circuit, -9 and -10 two poles with two circuits, -4 to -6 three poles with three circuits.
// For one shared circuit just the first position answers true; 0 and unknown codes answer false.
bool positionCarriesCircuit(int code) {
    switch (code) {
    case 1:
    case -7:
    case -1:
    case -9:
    case -10:
    case -4:
    case -5:
    case -6: return true;
    default: return false;
    }
}

// Counts the poles of the circuit at this position, not of the breaker: -7 gives 2 and -1 gives 3
// because one circuit spans the breaker, while -4, -5 and -6 give 1 each. Positions without a
// circuit give 0. SAVE2OB stores this number as INT_PHASE.
int positionPoles(int code) {
    switch (code) {
    case 1:
    case -9:
    case -10:
    case -4:
    case -5:
    case -6: return 1;
    case -7: return 2;
    case -1: return 3;
    default: return 0;
    }
}

// Chooses the picture by place within the breaker: 3 for the first position, 4 for the middle one
// of three, 5 for the last, 6 for a single pole and 1 for a free slot. A three-pole breaker with
// one circuit, codes -1, -2 and -3, thus shows 3, 4 and 5.
int positionImage(int code) {
    switch (code) {
    case 1: return 6;
    case -7:
    case -1:
    case -9:
    case -4: return 3;
    case -2:
    case -5: return 4;
    case -8:
    case -3:
    case -10:
    case -6: return 5;
    default: return 1;
    }
}

int positionStateImage(int code) { return positionCarriesCircuit(code) ? 2 : 1; }

// ---- slots ----------------------------------------------------------------------------------------------

void USPANELSLOT::READFROMUDAS(const objects::UDAS& list) {
    // The suffixes must match those in BUILDUDAS. Circuit name, macro and load are not among them,
    // as they live in the circuit item and come from READFROMOB.
    auto text = [&](const char* suffix) { return list.GETINTATTRIBVALUEBYNAME(slotAttributeName(_XISLOT, suffix)); };
    _XIBREAKERPOLES = wholeNumber(text("BKR_POLES"));
    _XCBREAKER = text("BKR");
    _XIBREAKERTYPE = wholeNumber(text("BKR_TYPE"));
    _XICIRCUIT = wholeNumber(text("CIRCUIT"));
    _XCCIRCUITTYPE = text("CIRCUIT_TYPE");
    _XCCOMMENT = text("COMMENT");
}

bool USPANELSLOT::READFROMOB(USPANEL& panel) {
    const auto item = panel.GETCIRCUITBYSLOT(*this);
    // Without an item the slot keeps its fields, and the answer is false.
    if (!item) return false;
    _XCCIRCNAME = item->_XCDESCR;
    _XCCIRCMACRO = item->_XCMACRO;
    _XCCIRCLOAD = item->_XCSHORTCUT;
    if (panel.laidOutFromLines()) {
        // A line is a single-pole circuit; a line without a short name is
        // named on the schedule by its description.
        _XIBREAKERPOLES = 1;
        _XIBREAKERTYPE = KBREAKER1POLE;
        _XICIRCUIT = 1;
        if (common::trimSpaces(_XCCIRCLOAD).empty()) _XCCIRCLOAD = _XCCIRCNAME;
    }
    return true;
}

// Gives six attributes for the slot, whether or not it is in use, so 42 slots add 252 towards the
// limit that SAVE2OB checks.
std::vector<objects::UDAPTR> USPANELSLOT::BUILDUDAS() const {
    auto uda = [&](const char* suffix, std::string value) {
        return std::make_shared<objects::UDA>(slotAttributeName(_XISLOT, suffix), std::move(value));
    };
    return {uda("BKR_POLES", intText(_XIBREAKERPOLES)),
            uda("BKR", _XCBREAKER),
            uda("BKR_TYPE", intText(_XIBREAKERTYPE)),
            uda("CIRCUIT", intText(_XICIRCUIT)),
            uda("CIRCUIT_TYPE", common::trimSpaces(_XCCIRCUITTYPE)),
            uda("COMMENT", common::trimSpaces(_XCCOMMENT))};
}

// ---- the panel ------------------------------------------------------------------------------------------

USPANEL::USPANEL(std::shared_ptr<cables::OXCM> engine) : cables::PanelSchedule(engine), _XOCMENGINE(std::move(engine)) {
    const auto* s = app::appObject();
    const std::string file = fs::join(s ? s->CSOFT2() : std::string(), kPanelIni).string();
    _XOPANELINI = std::make_unique<app::OYINIFILE>(file);
    auto& ini = *_XOPANELINI;
    // The settings give the names of the attributes, not their values. READFROMOB looks the values
    // up under these names, so the names must be loaded before a board is read.
    _XCPANELUDASET = ini.GETSTRINGVALUE("Settings", "Panel_UDASet", "Panel");
    _XCUDACIRCUITS = ini.GETSTRINGVALUE("Settings", "UDA_Circuits", "Circuits");
    _XCUDAPHASES = ini.GETSTRINGVALUE("Settings", "UDA_Phases", "Phases");
    _XCUDADEMANDFACTOR = ini.GETSTRINGVALUE("Settings", "UDA_DemandFactor", "Demand Factor");
    _XCUDADEMANDFACTOR2 = ini.GETSTRINGVALUE("Settings", "UDA_DemandFactor2", "Demand Factor 2");
    _XCUDADEMANDFACTORTHRESHOLD = ini.GETSTRINGVALUE("Settings", "UDA_DemandFactorThreshold",
                                                     "Demand Factor 2 Threshold");
    // The key and its default keep the spelling the settings files carry.
    _XCUDAADDITIONALLOAD = ini.GETSTRINGVALUE("Settings", "UDA_AdditonalLoad", "Additonal Load");
    // This name and the next default to empty, which turns the matching copy in STOREPANELID off.
    _XCUDAPANELDESCR = ini.GETSTRINGVALUE("Settings", "UDA_PanelDescr", "");
    _XCUDAPANELSHORTCUT = ini.GETSTRINGVALUE("Settings", "UDA_PanelShortcut", "");
    _XCUDAVOLTAGECALC = ini.GETSTRINGVALUE("Settings", "UDA_VoltageCalc", "VoltageCalc");
    _XLONLINECALC = ini.GETBOOLVALUE("Settings", "OnlineCalc", false);
    for (const auto& v : ini.GETCOLLECTION("Load_Types")) _XALOADTYPES.push_back(v.textOr());
}

USPANEL::~USPANEL() = default;

std::string USPANEL::panelOz() const { return _XOPANELOB ? common::trimSpaces(_XOPANELOB->_XCOZ) : std::string(); }

// The tree's system comes first; the item's own system part serves when the tree has none.
// GETCIRCUITBYSLOT puts this in front of the OZ of a new circuit item.
std::string USPANEL::systemOz() const {
    if (_XOPANELOBS && _XOPANELOBS->_XOOSYSTEM) return _XOPANELOBS->_XOOSYSTEM->_XCOZ;
    return _XOPANELOB ? _XOPANELOB->_XCOSOZ : std::string();
}

// A missing list, an empty name and an unknown attribute all give an empty text, so callers need
// no check of their own.
std::string USPANEL::attributeValue(const std::string& name) const {
    if (!_XOPANELUDAS || name.empty()) return {};
    const auto a = _XOPANELUDAS->SEEKATT(name);
    return a ? a->_XCVALUE : std::string();
}

bool USPANEL::READFROMOB(const classification::OYOB& board, classification::OYOBS& tree) {
    // The model changes the tree's own item when it saves.
    auto item = tree.SEEKOB(board._XCOZ);
    // An item the tree does not find is copied, so SAVE2OB then changes the copy and not the
    // caller's board.
    return READFROMOB(item ? item : std::make_shared<classification::OYOB>(board), tree);
}

// Reads the attributes, factors and circuit items of a board, and must run before SETUPPANEL,
// which builds the slots from the count found here. The tree is kept as a plain pointer and must
// outlive the use of this panel. A null board leaves the count at 0 and answers false.
bool USPANEL::READFROMOB(const classification::OYOBPTR& board, classification::OYOBS& tree) {
    _XOPANELOB = board;
    _XOPANELOBS = &tree;
    _XISLOTCOUNT = 0;
    if (!board) return false;

    // Copies of the set's definitions: the values read here stay this
    // panel's, whatever a sub-panel read later puts into the shared list.
    _XOPANELUDAS = std::make_shared<objects::UDAS>();
    const auto definitions = attributeDefinitions();
    const objects::UDASETS sets(*definitions, definitions->_XCINIFILE);
    // A set that is not defined leaves the panel without attributes.
    if (const auto set = sets.GETSETBYNAME(_XCPANELUDASET); set && set->_XOUDAS) {
        _XOPANELUDAS->_XCLISTNAME = set->_XOUDAS->_XCLISTNAME;
        for (const auto& d : set->_XOUDAS->_XAATTRIBS)
            if (d) _XOPANELUDAS->_XAATTRIBS.push_back(std::make_shared<objects::UDA>(*d));
    }
    _XODATAOBJECT = objects::OXIOBJECT();
    _XODATAOBJECT.READFROMOBJECTDATA(board->_XUDATA.textOr());
    // Puts the board's values over the copied definitions; the attributeValue calls below depend
    // on this having run.
    _XOPANELUDAS->READFROMOBJECT(_XODATAOBJECT, true);

    // A negative count becomes 0. With the UK layout and three phases the number is tripled below:
    // 8 ways make 24 slots.
    _XISLOTCOUNT = std::max(0, wholeNumber(attributeValue(_XCUDACIRCUITS)));
    _XIPHASES = wholeNumber(attributeValue(_XCUDAPHASES));
    // There the circuits attribute counts three-phase ways.
    if (panelLayoutUk() && _XIPHASES == 3) _XISLOTCOUNT *= 3;
    _XFDEMANDFACTOR = num::val(attributeValue(_XCUDADEMANDFACTOR));
    // A missing, zero or negative factor becomes 1, which leaves loads unchanged; 0 would wipe
    // them out. Threshold and additional load may stay 0.
    if (_XFDEMANDFACTOR <= 0) _XFDEMANDFACTOR = 1.0;
    _XFDEMANDFACTOR2 = num::val(attributeValue(_XCUDADEMANDFACTOR2));
    if (_XFDEMANDFACTOR2 <= 0) _XFDEMANDFACTOR2 = 1.0;
    _XFDEMANDFACTORTHRESHOLD = num::val(attributeValue(_XCUDADEMANDFACTORTHRESHOLD));
    _XFADDITIONALLOAD = num::val(attributeValue(_XCUDAADDITIONALLOAD));
    _XACIRCUITOBS = tree.GETCHILDRENFAST(board->_XCOZ, 2);
    // Cleared before the layout is decided, so lines of a board read earlier do not carry over to
    // this one.
    slotLines_.clear();
    const auto* system = tree._XOOSYSTEM.get();
    const bool panelSystem = system && num::val(system->GETAPPDATA("USPANEL")) != 0;
    // A default of the attribute is no layout of this board's own.
    const auto own = _XCUDACIRCUITS.empty() ? nullptr : _XOPANELUDAS->SEEKATT(_XCUDACIRCUITS);
    // Applies when the system lacks the panel mark and the board has no circuits value of its own;
    // the slot count read above is then replaced by the number of lines.
    if (!panelSystem && !(own && own->_XLINIT)) layOutFromLines();
    return true;
}

void USPANEL::layOutFromLines() {
    // Slot n belongs to entry n - 1 of this list, in the order the tree gave the items.
    // GETOZSTRINGFROMSLOTNO relies on that order.
    for (const auto& line : _XACIRCUITOBS)
        if (line) slotLines_.push_back(common::trimSpaces(line->_XCOZ));
    _XISLOTCOUNT = static_cast<int>(slotLines_.size());
}

bool USPANEL::SETUPPANEL(bool read) {
    // The US edition is asked first. With neither layout no slots are built, the existing list
    // stays as it is and the answer is still true.
    if (app::isUsEdition())
        SETUPPANELUS(read);
    else if (panelLayoutUk())
        SETUPPANELUK(read);
    return true;
}

// Lays the slots out in pairs, odd on the left and even on the right, and both slots of a pair
// share a phase. Slots 1 and 2 get phase 1, 3 and 4 phase 2, 5 and 6 phase 3, and 7 and 8 phase 1
// again. Pairs are built whole, so a count of 5 gives 6 slots.
void USPANEL::SETUPPANELUS(bool read) {
    _XASLOTS.clear();
    int phase = 1;
    for (int n = 1; n <= _XISLOTCOUNT; n += 2) {
        for (int k : {n, n + 1}) {
            auto slot = std::make_shared<USPANELSLOT>(k, phase);
            if (read) {
                // Attributes come first: for a panel laid out from lines, READFROMOB then
                // overwrites breaker type, poles and circuit code with single-pole values.
                if (_XOPANELUDAS) slot->READFROMUDAS(*_XOPANELUDAS);
                slot->READFROMOB(*this);
            }
            _XASLOTS.push_back(slot);
        }
        phase = phase == 3 ? 1 : phase + 1;
    }
}

// Numbers the slots way by way with one slot per phase: slots 1 to 3 are way 1 with phases 1 to 3,
// and slot 4 is way 2 with phase 1.
void USPANEL::SETUPPANELUK(bool read) {
    _XASLOTS.clear();
    int way = 1, phase = 1;
    for (int n = 1; n <= _XISLOTCOUNT; ++n) {
        auto slot = std::make_shared<USPANELSLOT>(n, phase, way);
        if (read) {
            if (_XOPANELUDAS) slot->READFROMUDAS(*_XOPANELUDAS);
            slot->READFROMOB(*this);
        }
        _XASLOTS.push_back(slot);
        if (++phase > 3) {
            phase = 1;
            ++way;
        }
    }
}

USPANELSLOTPTR USPANEL::GETSLOTBYINDEX(int slot) const {
    // Slot numbers start at 1. UPDATESLOTS counts on the null answer when a breaker reaches past
    // the last slot.
    if (slot < 1 || slot > ISLOTS()) return nullptr;
    return _XASLOTS[static_cast<std::size_t>(slot - 1)];
}

bool USPANEL::ISCIRCUIT(int slot) const {
    const auto s = GETSLOTBYINDEX(slot);
    return s && positionCarriesCircuit(s->_XICIRCUIT);
}

int USPANEL::GETPOLES(const USPANELSLOT& slot) { return positionPoles(slot._XICIRCUIT); }

// Even slots, on the right-hand side, move up by 100: slot 1 stays 1, slot 2 becomes 102 and slot
// 42 becomes 142. GETSLOTNOFROMOB undoes this, so the two must change together.
int USPANEL::GETOZFROMSLOTNOUS(int slot) { return slot % 2 == 0 ? 100 + slot : slot; }
int USPANEL::GETOZFROMSLOTNOUK(int slot) { return slot; }

int USPANEL::GETOZFROMSLOTNO(int slot) const {
    if (app::isUsEdition()) return GETOZFROMSLOTNOUS(slot);
    if (panelLayoutUk()) return GETOZFROMSLOTNOUK(slot);
    return -1;
}

std::string USPANEL::GETOZSTRINGFROMSLOTNO(int slot) const {
    // A line keeps the OZ it already has, so no number is worked out from the slot. A slot beyond
    // the lines gives an empty text, such as slot 4 that the US layout adds to three lines.
    if (laidOutFromLines())
        return slot >= 1 && slot <= static_cast<int>(slotLines_.size()) ? slotLines_[static_cast<std::size_t>(slot - 1)]
                                                                        : std::string();
    // For slot 4 of panel "3" in the US edition this is "3.104", which the mask then turns into
    // the internal form. Without a mask the dotted text is used as it is.
    const std::string dotted = panelOz() + "." + std::to_string(GETOZFROMSLOTNO(slot));
    const auto* mask = _XOPANELOBS && _XOPANELOBS->_XOOSYSTEM ? _XOPANELOBS->_XOOSYSTEM->_XOOZMASK.get() : nullptr;
    return mask ? mask->TITELOZEXTERN2INTERN(dotted) : dotted;
}

int USPANEL::GETSLOTNOFROMOB(const classification::OYOB& item) const {
    const auto* mask = _XOPANELOBS && _XOPANELOBS->_XOOSYSTEM ? _XOPANELOBS->_XOOSYSTEM->_XOOZMASK.get() : nullptr;
    if (!mask) return 0;
    int n = wholeNumber(mask->GETTITELOZPARTS(common::trimSpaces(item._XCOZ), 2, 2));
    // Turns 102 back into 2 and 200 into 100, while 100 and below stay. UK numbers pass unchanged
    // up to slot 100.
    if (n > 100) n -= 100;
    return n;
}

int USPANEL::maxSlots() const {
    const auto* mask = _XOPANELOBS && _XOPANELOBS->_XOOSYSTEM ? _XOPANELOBS->_XOOSYSTEM->_XOOZMASK.get() : nullptr;
    if (!mask) return kMaxMappedSlots;
    const long long largest = mask->GETMAXTITELLEVELVAL(2);
    int most = 0;
    // Stops at the first slot whose number does not fit level 2 of the mask. In the US edition a
    // largest value of 99 allows just slot 1, since slot 2 needs 102, while 999 allows all 100.
    for (int n = 1; n <= kMaxMappedSlots && GETOZFROMSLOTNO(n) <= largest; ++n) most = n;
    return most;
}

// Finds the item of a slot by its OZ, or builds one. By default it only searches; create builds an
// item when none is found, and fresh skips the search and builds one regardless. A built item is
// in neither the tree nor _XACIRCUITOBS until the caller puts it there, as SAVE2OB does.
classification::OYOBPTR USPANEL::GETCIRCUITBYSLOT(const USPANELSLOT& slot, bool create, bool fresh) const {
    const std::string oz = GETOZSTRINGFROMSLOTNO(slot._XISLOT);
    if (!fresh) {
        for (const auto& item : _XACIRCUITOBS)
            if (item && common::trimSpaces(item->_XCOZ) == oz) return item;
        if (!create) return nullptr;
    }
    if (!_XOPANELOBS) return nullptr;
    return std::make_shared<classification::OYOB>(_XOPANELOBS->_XOOSYSTEM, systemOz() + oz,
                                                  std::to_string(slot._XISLOT), "", "");
}

void USPANEL::EVALUATEMACRO(classification::OYOB& item) {
    if (_XOPANELOBS) _XOPANELOBS->EVALUATEMACRO(item);
}

// Applies a template to the given slots; its flags say which fields to change, and the others
// stay. The first pass places the breakers and writes the position codes, the second fills or
// clears the texts according to those codes, so the passes cannot be swapped.
void USPANEL::UPDATESLOTS(const std::vector<int>& slots, const USPANELSLOT& templ) {
    // The next pole lies one slot further in the UK layout, but two in the US one, where it stays
    // on the same side of the panel.
    const int step = panelLayoutUk() ? 1 : 2;
    const std::string breaker = noneToEmpty(templ._XCBREAKER);
    const std::string circuitType = noneToEmpty(templ._XCCIRCUITTYPE);
    auto set = [&](int n, int poles, const std::string& text, int type, int code) {
        const auto s = GETSLOTBYINDEX(n);
        // Poles that would fall past the last slot are dropped without a message.
        if (!s) return;
        s->_XIBREAKERPOLES = poles;
        s->_XCBREAKER = text;
        s->_XIBREAKERTYPE = type;
        s->_XICIRCUIT = code;
    };
    if (templ._XLBREAKERTYPE) {
        for (const int s : slots) {
            switch (templ._XIBREAKERTYPE) {
            case KBREAKER1POLE: set(s, 1, breaker, 1, 1); break;
            case KBREAKER2POLE1CIRC:
                set(s, 2, breaker, 2, -7);
                set(s + step, 0, "", 2, -8);
                break;
            // From slot 1 this fills slots 1, 3 and 5 in the US layout and 1, 2 and 3 in the UK
            // one. Pole count and breaker text stand at the first position only.
            case KBREAKER3POLE1CIRC:
                set(s, 3, breaker, 3, -1);
                set(s + step, 0, "", 3, -2);
                set(s + 2 * step, 0, "", 3, -3);
                break;
            // The negative type tells this breaker from the two-pole one with a single circuit, as
            // both have a pole count of 2.
            case KBREAKER2POLE2CIRC:
                set(s, 2, breaker, -2, -9);
                set(s + step, 0, "", -2, -10);
                break;
            case KBREAKER3POLE3CIRC:
                set(s, 3, breaker, -3, -4);
                set(s + step, 0, "", -3, -5);
                set(s + 2 * step, 0, "", -3, -6);
                break;
            default: set(s, 0, "", 0, 0); break;
            }
        }
    }
    for (const int n : slots) {
        const auto s = GETSLOTBYINDEX(n);
        if (!s) continue;
        if (positionCarriesCircuit(s->_XICIRCUIT)) {
            if (templ._XLCIRCUITNAME) {
                if (templ._XCCIRCMACRO.empty()) {
                    s->_XCCIRCNAME = templ._XCCIRCNAME;
                } else if (auto item = GETCIRCUITBYSLOT(*s, false, true)) {
                    // The macro is evaluated on a new item that belongs to no tree, so the slot
                    // gets its resulting name while the stored circuit item stays untouched until
                    // SAVE2OB.
                    item->_XCMACRO = templ._XCCIRCMACRO;
                    EVALUATEMACRO(*item);
                    s->_XCCIRCNAME = item->_XCDESCR;
                }
                s->_XCCIRCMACRO = templ._XCCIRCMACRO;
            }
            if (templ._XLCIRCUITLOAD) s->_XCCIRCLOAD = templ._XCCIRCLOAD;
            if (templ._XLCOMMENT) s->_XCCOMMENT = templ._XCCOMMENT;
            if (templ._XLTYPE) s->_XCCIRCUITTYPE = circuitType;
        } else {
            // A position that only continues a breaker, or is free, must not keep texts from an
            // earlier circuit; here too the flags limit what is cleared.
            if (templ._XLCIRCUITNAME) {
                s->_XCCIRCNAME.clear();
                s->_XCCIRCMACRO.clear();
            }
            if (templ._XLCIRCUITLOAD) s->_XCCIRCLOAD.clear();
            if (templ._XLCOMMENT) s->_XCCOMMENT.clear();
            if (templ._XLTYPE) s->_XCCIRCUITTYPE.clear();
        }
    }
}

namespace {

// The stored form of a sum or load: the given decimals in a field of ten,
// trimmed; a value too wide for the field keeps all its digits, since a
// field of asterisks would read back as 0.
std::string fieldNumber(double value, int decimals) {
    // With three decimals the field of ten holds up to six digits before the point: 123456.789
    // just fits, while 1234567.891 needs the wider field.
    std::string text = num::str(value, 10, decimals);
    if (text.find('*') != std::string::npos) text = num::str(value, 40, decimals);
    return common::trimSpaces(text);
}

}  // namespace

std::string panelNumberText(double value, int decimals) { return fieldNumber(value, decimals); }

// Stores the panel in its tree: checks first, then removal of unused circuit items, then the used
// ones, and the panel item's own data last. On false the reason is in _XCERRMSG.
bool USPANEL::SAVE2OB() {
    _XCERRMSG.clear();
    if (!_XOPANELOB || !_XOPANELOBS || !_XOPANELUDAS) {
        _XCERRMSG = app::_T("Kein Verteiler gelesen.");
        return false;
    }
    // The slots of such a panel follow the lines' own OZ and not the slot numbering, so the
    // removal loop below could take the lines for unused circuits.
    if (laidOutFromLines()) {
        _XCERRMSG = app::_T("Ein Verteiler ohne eigene Belegung wird nicht gespeichert.");
        return false;
    }
    const int most = maxSlots();
    if (ISLOTS() > most) {
        _XCERRMSG = app::_T("Zu viele Stromkreise für die OZ-Maske (max. ") + std::to_string(most) + ").";
        return false;
    }
    // The panel's attributes: those of the set, the slots', the sums and the
    // set name. Built apart so that a second save does not repeat them.
    objects::UDAS stored;
    stored._XCLISTNAME = _XOPANELUDAS->_XCLISTNAME;
    stored._XAATTRIBS = _XOPANELUDAS->_XAATTRIBS;
    for (const auto& slot : _XASLOTS)
        for (auto& a : slot->BUILDUDAS()) stored._XAATTRIBS.push_back(std::move(a));
    stored._XAATTRIBS.push_back(std::make_shared<objects::UDA>("INT_LOAD_A", fieldNumber(fa_, 3)));
    stored._XAATTRIBS.push_back(std::make_shared<objects::UDA>("INT_LOAD_B", fieldNumber(fb_, 3)));
    stored._XAATTRIBS.push_back(std::make_shared<objects::UDA>("INT_LOAD_C", fieldNumber(fc_, 3)));
    if (!stored.SEEKATT("INT_UDASET"))
        stored._XAATTRIBS.push_back(std::make_shared<objects::UDA>("INT_UDASET", _XCPANELUDASET));
    // Counted before the tree is touched: the set's attributes, six for each slot, three sums and
    // the set name must all fit.
    if (stored.IHOWMANY() > objects::UDAS::kMaxPairs) {
        _XCERRMSG = app::_T("Zu viele Attribute für den Verteiler (max. ") + std::to_string(objects::UDAS::kMaxPairs) +
                    ").";
        return false;
    }

    // Circuit items of slots that carry no circuit any more.
    for (auto it = _XACIRCUITOBS.begin(); it != _XACIRCUITOBS.end();) {
        const auto& item = *it;
        // A number beyond the last slot also counts as no circuit, so a UK panel cut from 24 to 12
        // slots loses the items of slots 13 to 24.
        if (item && !ISCIRCUIT(GETSLOTNOFROMOB(*item))) {
            _XOPANELOBS->DELETEOB(item->_XCOZ);
            it = _XACIRCUITOBS.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& slot : _XASLOTS) {
        if (!positionCarriesCircuit(slot->_XICIRCUIT)) continue;
        // An existing item is updated in place, which keeps its OZ; a missing one is built here
        // and inserted below.
        auto item = GETCIRCUITBYSLOT(*slot, true);
        if (!item) continue;
        item->_XCDESCR = slot->_XCCIRCNAME;
        item->_XCSHORTCUT = slot->_XCCIRCLOAD;
        item->_XCMACRO = slot->_XCCIRCMACRO;
        objects::UDAS phase;
        // Holds the poles of the circuit: 3 for one circuit on a three-pole breaker, 1 for each of
        // three separate circuits.
        phase._XAATTRIBS.push_back(std::make_shared<objects::UDA>("INT_PHASE", intText(GETPOLES(*slot))));
        objects::OXIOBJECT data;
        if (!phase.SAVE2OBJECT(data)) continue;
        item->_XUDATA = Value(data.CPROPS());
        item->BUILDDISPLAYSTRING();
        if (!_XOPANELOBS->THISOBEXISTS(item->_XCOZ)) {
            if (!_XOPANELOBS->INSERTOB(item)) {
                _XCERRMSG = app::_T("Der Stromkreis kann nicht angelegt werden:") + " " + item->_XCOZEXTERN;
                return false;
            }
            // Kept in the list so that a second save finds the item by its OZ and does not build
            // it again.
            _XACIRCUITOBS.push_back(item);
        }
    }
    if (!stored.SAVE2OBJECT(_XODATAOBJECT)) {
        _XCERRMSG = app::_T("Zu viele Attribute für den Verteiler (max. ") + std::to_string(objects::UDAS::kMaxPairs) +
                    ").";
        return false;
    }
    // Reached only when no insert has failed, so a failed save leaves the panel item's earlier
    // data in place.
    _XOPANELOB->_XUDATA = Value(_XODATAOBJECT.CPROPS());
    return true;
}

// Copies description and short name between the panel item and its attributes. With toItem the
// attribute values go to the item; otherwise the item's texts go to the attributes, which then
// become read-only because the item is their source. An attribute missing from the list is passed
// over.
void USPANEL::STOREPANELID(classification::OYOB& item, objects::UDAS& list, bool toItem) const {
    // An attribute name left empty in the settings means no copy for that half.
    auto copy = [&](const std::string& name, std::string& text) {
        if (name.empty()) return;
        const auto a = list.SEEKATT(name);
        if (!a) return;
        if (toItem) {
            text = a->_XCVALUE;
        } else {
            a->_XCVALUE = text;
            a->_XLREADONLY = true;
        }
    };
    copy(_XCUDAPANELDESCR, item._XCDESCR);
    copy(_XCUDAPANELSHORTCUT, item._XCSHORTCUT);
}

// ---- the cable manager's panel model --------------------------------------------------------------------

void installPanelSchedules() {
    // Takes the current links and changes one entry, so the other dialog links stay as installed.
    cables::CMDIALOGLINKS links = cables::cmDialogLinks();
    links.makeUsPanel = [](std::shared_ptr<cables::OXCM> engine) -> std::unique_ptr<cables::PanelSchedule> {
        return std::make_unique<USPANEL>(std::move(engine));
    };
    cables::setCmDialogLinks(std::move(links));
}

}  // namespace tamo::boards
