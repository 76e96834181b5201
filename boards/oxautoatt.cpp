/*
 * Computes attribute values by rules, each a class that works in two phases. Construction collects
 * the codes a rule handles, the positions of the matching attributes and the parameters from the
 * server; INVOKE later writes the values, for most rules attribute by attribute through
 * PROCESSATTRIB. _XLINVOKE tells whether the rule applies and _XSIRC whether its parameters were
 * there; INVOKE itself tests neither, so that is left to the caller. Rules hold plain pointers to
 * the server and the attribute list, so both must outlive them, and the list must keep its order
 * between the two phases.
 */
#include "boards/oxautoatt.h"

#include <algorithm>
#include <cctype>

#include "app/text/translator.h"
#include "boards/oxattribs.h"
#include "boards/oxattvals.h"

namespace tamo::boards {

// ---- server -------------------------------------------------------------------------------------

OXAUTOATTSERVER::OXAUTOATTSERVER(Values v, OXATTRIBS* attribs, OXVSETTINGS* settings, OXATTVALS* history)
    : _XCSS(std::move(v.busbar)),
      _XCSTRKRNR(std::move(v.circuit)),
      _XCPHASE(std::move(v.phase)),
      _XCLEISTUNG(std::move(v.power)),
      _XCLEISTUNGINST(std::move(v.installedPower)),
      _XCSSTO(std::move(v.targetBusbar)),
      _XCBLATTFROM(std::move(v.pageFrom)),
      _XCBLATTTO(std::move(v.pageTo)),
      _XCBLATT(std::move(v.page)),
      _XCBLATTMAX(std::move(v.lastPage)),
      _XOATTRIBS(attribs),
      _XOOXVSETTINGS(settings),
      _XOATTVALS(history) {}

// The order of the tests matters: a symbol with both codes gives 5. The terminal rule turns a
// result of 4 into the name "PEN" for code 1013.
int OXAUTOATTSERVER::AUTOATTGETLEITER() {
    if (!_XOATTRIBS) return 0;
    if (_XOATTRIBS->SEEKATTRIB(1012)) return 5;
    if (_XOATTRIBS->SEEKATTRIB(1013)) return 4;
    return 0;
}

// ---- base ---------------------------------------------------------------------------------------

OXAUTOATTMETHOD::OXAUTOATTMETHOD(AUTOATTCLIENT& server) : server_(&server), attribs_(server.OATTRIBS()) {}

// The steps build on each other: CHECKINVOKED searches for the codes set by SETATTCODES, and
// parameters are asked only when an attribute was found. A missing circuit number is therefore no
// error for a symbol that has nothing to fill.
void OXAUTOATTMETHOD::SETUP() {
    SETATTCODES();
    CHECKINVOKED();
    if (_XLINVOKE && !GETPARAMETERS()) _XSIRC = -1;
}

void OXAUTOATTMETHOD::CHECKINVOKED() {
    positions_.clear();
    _XLINVOKE = false;
    if (!attribs_) return;
    // The codes form the outer loop. With codes 1006 and 1007 and a list holding 1007 at position
    // 1 and 1006 at position 2, positions_ becomes 2, 1.
    for (int code : codes_) {
        for (int i = 1; i <= attribs_->IHOWMANY(); ++i) {
            const auto a = attribs_->GETATTRIBBYINDEX(i);
            if (a && a->_XSIATTCODE == code && a->_XOATTDEF && a->_XOATTDEF->_XLINTERDSP) {
                positions_.push_back(i);
                _XLINVOKE = true;
            }
        }
    }
}

bool OXAUTOATTMETHOD::INVOKE() {
    if (!attribs_) return true;
    // The count handed on is what SEEKATTRIBS finds for the code, not the number of positions
    // collected here. The equipment identifier rule uses it to decide whether a number is needed.
    for (int pos : positions_) {
        const auto a = attribs_->GETATTRIBBYINDEX(pos);
        if (!a) continue;
        PROCESSATTRIB(*a, static_cast<int>(attribs_->SEEKATTRIBS(a->_XSIATTCODE).size()));
    }
    return true;
}

// ---- defaults -----------------------------------------------------------------------------------

OXAUTOATTMETHODDEFAULTS::OXAUTOATTMETHODDEFAULTS(AUTOATTCLIENT& server) : OXAUTOATTMETHOD(server) { SETUP(); }

bool OXAUTOATTMETHODDEFAULTS::GETPARAMETERS() {
    // A missing history is accepted; INVOKE then changes nothing and still reports success.
    history_ = server_->OATTVALS();
    return true;
}

// Works on the whole list instead of positions_, which stays empty because this rule's
// CHECKINVOKED only sets the flag.
bool OXAUTOATTMETHODDEFAULTS::INVOKE() {
    if (history_ && attribs_) history_->STOREDEFAULTS2ATTS(*attribs_);
    return true;
}

// ---- equipment identifiers ----------------------------------------------------------------------

OXAUTOATTMETHODBMKZ::OXAUTOATTMETHODBMKZ(AUTOATTCLIENT& server) : OXAUTOATTMETHOD(server) { SETUP(); }

void OXAUTOATTMETHODBMKZ::SETATTCODES() {
    // Must stay a gapless run in step with the letters in PROCESSATTRIB, which are indexed by code
    // minus 1070.
    codes_ = {1070, 1071, 1072, 1073, 1074, 1075};
    counters_.clear();
}

// Both texts are required whatever naming scheme is set, although only one scheme uses the busbar.
bool OXAUTOATTMETHODBMKZ::GETPARAMETERS() {
    circuit_ = server_->AUTOATTGETSTRKRNR();
    if (circuit_.empty()) return false;
    busbar_ = server_->AUTOATTGETSS();
    return !busbar_.empty();
}

std::string OXAUTOATTMETHODBMKZ::NEXTINDEX(const std::string& letter, int count) {
    // The counter of each letter advances even when the number is not shown. It is reset only in
    // SETATTCODES, so a second INVOKE on the same rule goes on counting instead of starting at 1.
    const int n = ++counters_[letter];
    return count == 1 ? letter : letter + std::to_string(n);
}

void OXAUTOATTMETHODBMKZ::PROCESSATTRIB(OXATTRIB& attribute, int count) {
    static const char* const letters[] = {"F", "K", "Q", "H", "P", "T"};
    const int at = attribute._XSIATTCODE - 1070;
    if (at < 0 || at > 5) return;
    const std::string letter = letters[at];
    const OXVSETTINGS* settings = server_->OOXVSETTINGS();
    // For circuit "3", busbar "1" and a single attribute 1071 (letter K), the first scheme gives
    // "3K1", the second "3K" and the third "1K3". With two such attributes the second gives "3K1"
    // and "3K2". Any other scheme leaves the value alone.
    switch (settings ? settings->_XSIKLEMMENBEZ : 0) {
    case OXVSETTINGS::KKLEMMENBEZ_TAMOCAD: attribute._XCVALUE = circuit_ + NEXTINDEX(letter); break;
    case OXVSETTINGS::KKLEMMENBEZ_SIMPLE: attribute._XCVALUE = circuit_ + NEXTINDEX(letter, count); break;
    case OXVSETTINGS::KKLEMMENBEZ_TELVO: attribute._XCVALUE = busbar_ + letter + circuit_; break;
    default: break;
    }
}

// ---- internal cross-section ---------------------------------------------------------------------

OXAUTOATTMETHODLQINTERN::OXAUTOATTMETHODLQINTERN(AUTOATTCLIENT& server) : OXAUTOATTMETHOD(server) { SETUP(); }

void OXAUTOATTMETHODLQINTERN::SETATTCODES() { codes_ = {1027}; }

int OXAUTOATTMETHODLQINTERN::GETDIMVAL(const std::string& value) {
    // The cast to unsigned char is needed because isdigit is undefined for negative values, which
    // letters outside ASCII can have where char is signed.
    const auto first = std::find_if(value.begin(), value.end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (first == value.end()) return 0;
    // Capped after each digit, so the product stays far inside long long however many digits
    // follow, and the result fits an int. "D63/25" gives 63, as reading stops at the slash.
    long long n = 0;
    for (auto it = first; it != value.end() && std::isdigit(static_cast<unsigned char>(*it)); ++it)
        n = std::min<long long>(n * 10 + (*it - '0'), 2147483647LL);
    return static_cast<int>(n);
}

int OXAUTOATTMETHODLQINTERN::GETMAXDIM() const {
    // 0 is both the start value and the sign for "nothing found", be it that no attribute is
    // marked or that none of the marked ones contains a number above 0.
    int size = 0;
    if (!attribs_) return 0;
    for (const auto& a : attribs_->list())
        if (a->_XOATTDEF && a->_XOATTDEF->_XLLQINTDIM) size = std::max(size, GETDIMVAL(a->_XCVALUE));
    return size;
}

// The cross-section is the same for all attributes of the rule, so it is found once, before the
// base class hands out the work. Values "63A" and "C125" give the size 125, which is looked up as
// the text "125". On failure the method returns before any attribute is touched.
bool OXAUTOATTMETHODLQINTERN::INVOKE() {
    const int size = GETMAXDIM();
    if (size == 0) {
        server_->AUTOATTERRMSG(app::_T("Kann max. Gerätedimension nicht ermitteln"));
        return false;
    }
    const OXVSETTINGS* settings = server_->OOXVSETTINGS();
    crossSection_ = settings ? settings->GETLQINTERN(std::to_string(size)) : std::string();
    if (crossSection_.empty()) {
        server_->AUTOATTERRMSG(app::_T("Kann internen Leiterquerschnitt für <") + std::to_string(size) +
                               app::_T("> nicht ermitteln."));
        return false;
    }
    // Takes away the message of an earlier failed run once both lookups have succeeded.
    server_->AUTOATTCLEARERRMSG();
    return OXAUTOATTMETHOD::INVOKE();
}

void OXAUTOATTMETHODLQINTERN::PROCESSATTRIB(OXATTRIB& attribute, int) { attribute._XCVALUE = crossSection_; }

// ---- cross references ---------------------------------------------------------------------------

OXAUTOATTMETHODLINKS::OXAUTOATTMETHODLINKS(AUTOATTCLIENT& server) : OXAUTOATTMETHOD(server) { SETUP(); }

void OXAUTOATTMETHODLINKS::SETATTCODES() { codes_ = {1079, 1080, 1081, 1082, 1083, 1132, 1133}; }

// Nothing is required here: an empty answer passes and later empties the attribute it belongs to.
bool OXAUTOATTMETHODLINKS::GETPARAMETERS() {
    busbar_ = server_->AUTOATTGETSS();
    target_ = server_->AUTOATTGETSSTO();
    from_ = server_->AUTOATTGETBLATTFROM();
    to_ = server_->AUTOATTGETBLATTTO();
    page_ = server_->AUTOATTGETBLATT();
    pages_ = server_->AUTOATTGETBLATTMAX();
    return true;
}

void OXAUTOATTMETHODLINKS::PROCESSATTRIB(OXATTRIB& attribute, int) {
    const OXVSETTINGS* settings = server_->OOXVSETTINGS();
    const std::string prefix = settings ? settings->_XCPAGEPREFIX : std::string();
    // An empty page stays empty so that the prefix never stands alone. With prefix "Bl." page "4"
    // becomes "Bl. 4"; only 1082 and 1083 use this, while 1132 and 1133 take the bare text.
    auto pageText = [&](const std::string& page) { return page.empty() ? std::string() : prefix + " " + page; };
    switch (attribute._XSIATTCODE) {
    case 1079: attribute._XCVALUE = target_; break;
    case 1080:
    case 1081: attribute._XCVALUE = busbar_; break;
    case 1082: attribute._XCVALUE = pageText(from_); break;
    case 1083: attribute._XCVALUE = pageText(to_); break;
    case 1132: attribute._XCVALUE = page_; break;
    case 1133: attribute._XCVALUE = pages_; break;
    default: break;
    }
}

// ---- power --------------------------------------------------------------------------------------

OXAUTOATTMETHODLEISTUNG::OXAUTOATTMETHODLEISTUNG(AUTOATTCLIENT& server) : OXAUTOATTMETHOD(server) { SETUP(); }

void OXAUTOATTMETHODLEISTUNG::SETATTCODES() { codes_ = {1006, 1007}; }

// Missing power values are no error; the attributes are then set to empty text.
bool OXAUTOATTMETHODLEISTUNG::GETPARAMETERS() {
    power_ = server_->AUTOATTGETLEISTUNG();
    installed_ = server_->AUTOATTGETLEISTUNGINST();
    return true;
}

void OXAUTOATTMETHODLEISTUNG::PROCESSATTRIB(OXATTRIB& attribute, int) {
    if (attribute._XSIATTCODE == 1006)
        attribute._XCVALUE = power_;
    else if (attribute._XSIATTCODE == 1007)
        attribute._XCVALUE = installed_;
}

// ---- terminals ----------------------------------------------------------------------------------

OXAUTOATTMETHODKLEMMEN::OXAUTOATTMETHODKLEMMEN(AUTOATTCLIENT& server) : OXAUTOATTMETHOD(server) { SETUP(); }

void OXAUTOATTMETHODKLEMMEN::SETATTCODES() { codes_ = {1000, 1008, 1009, 1010, 1011, 1012, 1013}; }

bool OXAUTOATTMETHODKLEMMEN::GETPARAMETERS() {
    circuit_ = server_->AUTOATTGETSTRKRNR();
    phase_ = server_->AUTOATTGETPHASE();
    conductors_ = server_->AUTOATTGETLEITER();
    // Only the circuit number is essential. An empty phase matters for code 1008 alone, and an
    // unknown conductor count of 0 leads to the name "PE".
    return !circuit_.empty();
}

void OXAUTOATTMETHODKLEMMEN::PROCESSATTRIB(OXATTRIB& attribute, int) {
    const OXVSETTINGS* settings = server_->OOXVSETTINGS();
    const int scheme = settings ? settings->_XSIKLEMMENBEZ : 0;
    const bool adjust = settings && settings->_XLADJUSTKLEMMEN;
    const std::string pe = conductors_ == 4 ? "PEN" : "PE";
    const int code = attribute._XSIATTCODE;
    // The terminal name without the circuit number.
    std::string name;
    switch (code) {
    case 1008: name = phase_; break;
    case 1009: name = "L1"; break;
    case 1010: name = "L2"; break;
    case 1011: name = "L3"; break;
    case 1012: name = "N"; break;
    case 1013: name = pe; break;
    default: break;
    }
    // For circuit "7" and code 1010 the first two schemes give "7L2", the third "7" and the last
    // "L2". Where adjust is tested and off, the terminals keep their values and only code 1000 is
    // filled.
    switch (scheme) {
    case OXVSETTINGS::KKLEMMENBEZ_TAMOCAD:
    case OXVSETTINGS::KKLEMMENBEZ_SIMPLE:
        if (code == 1000)
            attribute._XCVALUE = circuit_;
        else if (adjust)
            attribute._XCVALUE = circuit_ + name;
        break;
    case OXVSETTINGS::KKLEMMENBEZ_TELVO:
        // This scheme ignores adjust and leaves 1000 and 1008 untouched. The three phase terminals
        // all get the plain circuit number.
        if (code >= 1009 && code <= 1011)
            attribute._XCVALUE = circuit_;
        else if (code == 1012 || code == 1013)
            attribute._XCVALUE = name;
        break;
    case OXVSETTINGS::KKLEMMENBEZ_PHASE:
        if (code == 1000)
            attribute._XCVALUE = circuit_;
        else if (adjust)
            attribute._XCVALUE = name;
        break;
    default: break;
    }
}

}  // namespace tamo::boards
