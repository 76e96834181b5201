// Cable drum allocation over the rows of a cable run list.
#include "cables/oxcabledrums.h"

#include "app/text/termtable.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/oyinifile.h"
#include "cables/cmtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

// Until real master data is set, no dimension is known and each cable that reaches ADDCABLE ends
// among the unknown ones.
CABLEDRUMDATA builtInDrumData() {
    return {[](const std::string&, const std::string&) { return std::optional<double>(); }};
}
// One instance for the whole program, created on first use, so it can be set at any point of the
// start-up.
CABLEDRUMDATA& drumDataSlot() {
    static CABLEDRUMDATA d = builtInDrumData();
    return d;
}

// The end code of a run-list end: a board's designation, else the plant and
// location designation of the stored drawing object.
std::string drumLocCode(const std::string& objectData) {
    // An end without stored data, or with data that cannot be read, gets an empty code.
    if (objectData.empty()) return {};
    objects::OXIOBJECT o;
    if (!o.READFROMOBJECTDATA(objectData)) return {};
    const int uv = o.GETUVTYPE();
    const bool board = uv == objects::OXI::KUVTYPEUV || uv == objects::OXI::KUVTYPESUB;
    return common::trimSpaces(o.GETPROPVALUE(board ? objects::OXI::KPROPCMUV : objects::OXI::KPROPAOK));
}

}  // namespace

CABLEDRUMDATA& cableDrumData() { return drumDataSlot(); }
void setCableDrumData(CABLEDRUMDATA data) { drumDataSlot() = std::move(data); }
void resetCableDrumData() { drumDataSlot() = builtInDrumData(); }

std::string GETKABELSTRINGNAME(const std::string& cableText) { return common::trimSpaces(cp::utf8Left(cableText, 50)); }

// The cut is made at the byte size of the first 50 characters, not at byte 50: with one two-byte
// umlaut among them the dimension starts after 51 bytes. A text of 50 characters or fewer gives an
// empty dimension.
std::string GETKABELSTRINGDIM(const std::string& cableText) {
    const std::string left = cp::utf8Left(cableText, 50);
    return common::trimSpaces(cableText.substr(left.size()));
}

// Does not check the room left; OXCABLEDRUMS::ADDCABLE does so beforehand. The cable's _XODRUM is
// not set, as drum and cable would then hold each other through shared pointers and not be freed.
bool OXCABLEDRUM::ADDCABLE(const OXCABLEDRUMCABLEPTR& cable) {
    _XFUSEDLENGTH += cable->_XFLENGTH;
    _XACABLES.push_back(cable);
    return true;
}

// Counts from 1; a number out of range gives null.
OXCABLEDRUMCABLEPTR OXCABLEDRUM::GETCABLEBYINDEX(int n) const {
    if (n < 1 || n > ICABLES()) return nullptr;
    return _XACABLES[static_cast<std::size_t>(n - 1)];
}

// The extra length must be known before the first cable is added, since ADDCABLE applies it at
// once.
OXCABLEDRUMS::OXCABLEDRUMS() { GETSETTINGS(); }

bool OXCABLEDRUMS::GETSETTINGS() {
    app::OYINIFILE ini("oxCDrum.INI");
    _XFADDLENGTH = ini.GETFLOATVALUE("Settings", "AddLengthToCable", 0, true);
    return true;
}

// Merges the consecutive rows of one cable: the "from" end comes from the first row, the "to" end,
// the parallel count and the additional cables from the last. The rows must lie together, because
// the first different number ends the cable.
bool OXCABLEDRUMS::ADDCABLEREC(dbf::Table& t) {
    OXCABLEDRUMCABLE read;
    read._XCCABLESTRING = t.getString("KABELT");
    read._XFLENGTH = 0.0;
    read._XCDIST = t.getString("DIST", true);
    read._XCCIRCUIT = t.getString("LINENR", true);
    read._XCCABLENO = t.getString("KNR", true);
    read._XCFROMITEM = t.getString("VONSYM", true);
    read._XCFROMID = t.getString("VONADR", true);
    read._XCFROMADR = t.getString("VONSWADR", true);
    read._XCFROMLOC = t.getString("VONORT", true);
    read._XCFROMLOCCODE = drumLocCode(t.getMemo("VONOBJ"));
    const std::string knr = read._XCCABLENO;
    // The cable's rows: this one and those after it with the same number.
    for (;;) {
        // Only rows marked KUM add to the length.
        if (t.getLogical("KUM")) read._XFLENGTH += t.getNumber("LAENGE");
        const std::uint32_t here = t.recNo();
        t.skip();
        if (t.eof() || t.getString("KNR", true) != knr) {
            // Steps back to the cable's last row, so that the fields below are read from it and
            // the caller's next skip reaches the following cable.
            t.goTo(here);
            break;
        }
    }
    read._XCTOITEM = t.getString("NACHSYM", true);
    read._XCTOID = t.getString("NACHADR", true);
    read._XCTOADR = t.getString("NACHSWADR", true);
    read._XCTOLOC = t.getString("NACHORT", true);
    read._XCTOLOCCODE = drumLocCode(t.getMemo("NACHOBJ"));

    // Each cable is a copy, because ADDCABLE lengthens what it is given: with 2 m extra, three
    // parallel cables of 30 m get 32 m each, while `read` stays at 30.
    ADDCABLE(std::make_shared<OXCABLEDRUMCABLE>(read.CLONE()));
    const int count = static_cast<int>(t.getNumber("ANZAHL"));
    // Starts at 1 as the first cable is already in: ANZAHL 3 adds two more, and 0 or 1 adds none.
    for (int i = 1; i < count; ++i) ADDCABLE(std::make_shared<OXCABLEDRUMCABLE>(read.CLONE()));
    const auto types = common::MEMO2ARRAYCRLF(t.getMemo("ADDKAB"));
    const auto counts = common::MEMO2ARRAYCRLF(t.getMemo("ADDKAB_ANZ"));
    for (std::size_t j = 0; j < types.size(); ++j) {
        // Types and counts are paired by their line; a type without a count line adds nothing. The
        // extra cables take over length and ends, and are not multiplied by ANZAHL.
        const int n = j < counts.size() ? static_cast<int>(num::val(counts[j])) : 0;
        for (int k = 0; k < n; ++k) {
            auto extra = std::make_shared<OXCABLEDRUMCABLE>(read.CLONE());
            extra->_XCCABLESTRING = types[j];
            ADDCABLE(extra);
        }
    }
    // Also TRUE when cables ended in the bad or unknown list; the caller has to look at those
    // lists.
    return true;
}

// Lengthens the cable itself, so it must be called once per cable object. FALSE means that it lies
// on no drum but in one of the two lists kept apart.
bool OXCABLEDRUMS::ADDCABLE(const OXCABLEDRUMCABLEPTR& cable) {
    cable->_XFLENGTH += _XFADDLENGTH;
    auto drum = SEEKFREEDRUM(cable->_XCCABLESTRING, cable->_XFLENGTH);
    if (!drum) {
        // A type the data language has no term for is marked so in the run
        // list; the master data knows it by its own name.
        const std::string type = app::termtable::unmarked(GETKABELSTRINGNAME(cable->_XCCABLESTRING));
        const auto size = cableDrumData().drumSize
                              ? cableDrumData().drumSize(type, GETKABELSTRINGDIM(cable->_XCCABLESTRING))
                              : std::nullopt;
        if (!size) {
            _XAUNKNOWNCABLES.push_back(cable);
            return false;
        }
        drum = std::make_shared<OXCABLEDRUM>(*size, cable->_XCCABLESTRING);
        // The drum is listed before the cable is checked against it, so a cable that is too long
        // leaves an empty drum that a later, shorter one of the same text can use.
        _XADRUMS.push_back(drum);
    }
    // A cable exactly as long as a new drum still fits. A maximum of 0 leaves no room, so a cable
    // with any length goes to the bad ones.
    if (cable->_XFLENGTH > drum->LENGTHLEFT()) {
        cable->_XODRUM = drum;
        _XABADCABLES.push_back(cable);
        return false;
    }
    return drum->ADDCABLE(cable);
}

int OXCABLEDRUMS::REPORTUNKNOWNCABLES() const {
    // No message box appears when nothing was left out.
    if (_XAUNKNOWNCABLES.empty()) return 0;
    std::string text =
        app::_T("Für diese Kabel fehlt die Dimension in den Kabelstammdaten; sie liegen auf keiner Trommel:");
    for (const auto& c : _XAUNKNOWNCABLES)
        text += "\r\n" + c->_XCCABLENO + "  " + GETKABELSTRINGNAME(c->_XCCABLESTRING) + " " +
                GETKABELSTRINGDIM(c->_XCCABLESTRING);
    app::MBOX(app::OYPARENTWINDOW(), text, app::_T("Info"), gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
    return static_cast<int>(_XAUNKNOWNCABLES.size());
}

OXCABLEDRUMPTR OXCABLEDRUMS::SEEKFREEDRUM(const std::string& cableText, double length) const {
    for (const auto& d : _XADRUMS)
        if (d->_XCCABLETEXT == cableText && d->LENGTHLEFT() > length) return d;
    return nullptr;
}

OXCABLEDRUMPTR OXCABLEDRUMS::GETDRUMBYINDEX(int n) const {
    if (n < 1 || n > IDRUMS()) return nullptr;
    return _XADRUMS[static_cast<std::size_t>(n - 1)];
}

OXCABLEDRUMCABLEPTR OXCABLEDRUMS::GETBADCABLEBYINDEX(int n) const {
    if (n < 1 || n > IBADCABLES()) return nullptr;
    return _XABADCABLES[static_cast<std::size_t>(n - 1)];
}

}  // namespace tamo::cables
