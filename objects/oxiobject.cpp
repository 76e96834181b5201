/*
 * Keeps a drawing object as an ordered list of tagged text values, fills it from record text and
 * writes it back as record text or as an exchange block. Two storage forms share one virtual
 * interface: parsed property objects, and raw lines that are cut apart when a property is asked
 * for. Lookups by tag go through SEEKPROP, whose positions count from 1 so that 0 can mean "not
 * found". The settings object adds unit conversions that work on numbers cached by INITDATA, so
 * that call has to come first.
 */
#include "objects/oxiobject.h"

#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"

namespace tamo::objects {

// Pads the digits to four and puts the sign in front afterwards: 27 gives "0027", -27 gives
// "-0027". Longer numbers are not cut, so 12345 stays "12345".
std::string OXI::CVTAG(long long id) {
    std::string digits = std::to_string(id < 0 ? -id : id);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return id < 0 ? "-" + digits : digits;
}

namespace detail {

// A final line feed adds no empty line, but blank lines in between are kept: "A\r\n\r\nB\r\n"
// gives "A", "" and "B". A last line without line feed is taken as it stands, including a trailing
// CR.
std::vector<std::string> splitRecordLines(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            if (start < text.size()) lines.emplace_back(text.substr(start));
            break;
        }
        std::string_view line = text.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = lf + 1;
    }
    return lines;
}

std::string lineTag(std::string_view line) { return cp::utf8Left(line, 4); }

// Skips five characters whatever the fifth one is: "0027|Text" gives "Text", and a line of five
// characters or fewer has an empty value. The byte length of the head is the offset, so a
// multi-byte character in the tag does not shift the cut.
std::string lineValue(std::string_view line) {
    const std::string head = cp::utf8Left(line, 5);
    if (head.size() >= line.size()) return {};
    return std::string(line.substr(head.size()));
}

// An empty text counts as blank.
bool isBlank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

}  // namespace detail

// --- OXIPROP ---------------------------------------------------------------

OXIPROP::OXIPROP(long long id, std::string value) : _XCTAG(CVTAG(id)), _XCVALUE(std::move(value)) {}

OXIPROP::OXIPROP(std::string tag, std::string value) : _XCTAG(std::move(tag)), _XCVALUE(std::move(value)) {}

OXIPROP OXIPROP::FROMLINE(std::string_view line) {
    OXIPROP p;
    p._XCTAG = detail::lineTag(line);
    p._XCVALUE = common::rtrimSpaces(detail::lineValue(line));
    return p;
}

std::string OXIPROP::ASSTRING() const { return _XCTAG + "|" + _XCVALUE; }

// --- OXIOBJECT -------------------------------------------------------------

OXIOBJECT::OXIOBJECT() { POSTINIT(); }

// Clones property by property, because copying the vector would share the pointers and let a
// change in one object show in the other. Each pointer is dereferenced, so the list must hold no
// nullptr; ADDPROP and SETPROP refuse one.
OXIOBJECT::OXIOBJECT(const OXIOBJECT& other)
    : OXI(other), _XCTYPE(other._XCTYPE), _XSIRC(other._XSIRC), _XUCARGO(other._XUCARGO), _XCDWG(other._XCDWG) {
    _XAPROPS.reserve(other._XAPROPS.size());
    for (const auto& p : other._XAPROPS) _XAPROPS.push_back(std::make_shared<OXIPROP>(*p));
}

OXIOBJECT& OXIOBJECT::operator=(const OXIOBJECT& other) {
    if (this != &other) {
        // The copy constructor does the cloning and the move assignment takes over the result, so
        // this object stays unchanged if cloning throws.
        OXIOBJECT copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Leaves the object without properties; the defaults of the type come from a separate call of
// SETUPPROPS. Clearing goes through the virtual method so that the raw form empties its own lines.
OXIOBJECT& OXIOBJECT::SETUPOBJECT(std::string_view type) {
    _XCTYPE = std::string(type);
    clearProperties();
    return *this;
}

// The object type always becomes the first property, followed by empty ones for the types listed
// here; other types get the type property alone.
OXIOBJECT& OXIOBJECT::SETUPPROPS() {
    _XAPROPS.clear();
    ADDPROP(std::make_shared<OXIPROP>(KPROPOBJECTTYPE, _XCTYPE));
    std::vector<int> ids;
    if (_XCTYPE == KOBJECTTYPESYM)
        ids = {KPROPCADHANDLE, KPROPSYMOZ, KPROPOB3OZ};
    else if (_XCTYPE == KOBJECTTYPETR)
        ids = {KPROPCADHANDLE, KPROPOB3OZ, KPROPVA};
    else if (_XCTYPE == KOBJECTTYPEHANGERREF)
        ids = {KPROPCADHANDLE};
    for (int id : ids) ADDPROP(std::make_shared<OXIPROP>(id));
    return *this;
}

OXIOBJECT& OXIOBJECT::ADDPROP(OXIPROPPTR prop) {
    if (prop) _XAPROPS.push_back(std::move(prop));
    return *this;
}

// With a known tag only the value is copied, so the property keeps its place and holders of its
// pointer see the new value. With a new tag the passed pointer itself is stored and stays shared
// with the caller.
bool OXIOBJECT::SETPROP(OXIPROPPTR prop) {
    if (!prop) return false;
    if (const int pos = SEEKPROP(prop->_XCTAG))
        _XAPROPS[pos - 1]->_XCVALUE = prop->_XCVALUE;
    else
        _XAPROPS.push_back(std::move(prop));
    return true;
}

bool OXIOBJECT::SETPROPVALUE(const PropKey& id, std::string_view value) {
    if (const int pos = SEEKPROP(id.tag))
        _XAPROPS[pos - 1]->_XCVALUE = std::string(value);
    else
        _XAPROPS.push_back(std::make_shared<OXIPROP>(id.tag, std::string(value)));
    return true;
}

// A missing property and an empty value both answer an empty text; SEEKPROP tells them apart.
std::string OXIOBJECT::GETPROPVALUE(const PropKey& id) const {
    const int pos = SEEKPROP(id.tag);
    return pos ? _XAPROPS[pos - 1]->_XCVALUE : std::string();
}

// Hands out the live property, not a copy: a change through the pointer changes this object.
OXIPROPPTR OXIOBJECT::GETPROP(const PropKey& id) const {
    const int pos = SEEKPROP(id.tag);
    return pos ? _XAPROPS[pos - 1] : nullptr;
}

int OXIOBJECT::SEEKPROP(std::string_view tag) const {
    for (std::size_t i = 0; i < _XAPROPS.size(); ++i)
        if (_XAPROPS[i]->_XCTAG == tag) return static_cast<int>(i) + 1;
    return 0;
}

OXIPROPPTR OXIOBJECT::GETPROPBYINDEX(int pos) const {
    if (pos < 1 || pos > static_cast<int>(_XAPROPS.size())) return nullptr;
    return _XAPROPS[pos - 1];
}

// Copies tag and value, so later changes to `into` do not reach the object. When the position is
// out of range, `into` is left untouched.
bool OXIOBJECT::GETPROPBYINDEX(int pos, OXIPROP& into) const {
    auto p = GETPROPBYINDEX(pos);
    if (!p) return false;
    into._XCTAG = p->_XCTAG;
    into._XCVALUE = p->_XCVALUE;
    return true;
}

// Removes the first match only; a second property with the same tag would remain.
bool OXIOBJECT::DELPROP(const PropKey& id) {
    const int pos = SEEKPROP(id.tag);
    if (!pos) return false;
    _XAPROPS.erase(_XAPROPS.begin() + (pos - 1));
    return true;
}

std::string OXIOBJECT::GETLASTPROPTAG() const { return _XAPROPS.empty() ? std::string() : _XAPROPS.back()->_XCTAG; }

int OXIOBJECT::IHOWMANYPROPS() const { return static_cast<int>(_XAPROPS.size()); }

std::string OXIOBJECT::CPROPS() const {
    std::string text;
    for (const auto& p : _XAPROPS) {
        text += p->ASSTRING();
        text += "\r\n";
    }
    return text;
}

std::string OXIOBJECT::GETUNIQUEHANDLE() const { return _XCDWG + GETPROPVALUE(KPROPCADHANDLE); }

int OXIOBJECT::GETUVTYPE() const { return static_cast<int>(num::val(GETPROPVALUE(KPROPUVTYPE))); }

// Replaces the whole list but leaves _XCTYPE as it was, even when the text carries an object type
// property.
bool OXIOBJECT::READFROMOBJECTDATA(std::string_view text, std::string_view drawing) {
    _XCDWG = std::string(drawing);
    _XAPROPS.clear();
    for (const auto& line : detail::splitRecordLines(text))
        _XAPROPS.push_back(std::make_shared<OXIPROP>(OXIPROP::FROMLINE(line)));
    return true;
}

std::string OXIOBJECT::IPCBLOCK() const {
    // One property a line: a line break inside a value would end the line
    // and let the rest read as lines (even objects) of their own.
    std::string block = "[OBJECT]\r\n";
    for (const auto& p : _XAPROPS) {
        std::string line = p->ASSTRING();
        for (char& c : line)
            if (c == '\r' || c == '\n') c = ' ';
        block += line + "\r\n";
    }
    return block + "[END]\r\n";
}

bool OXIOBJECT::ISBASEPROP(int id) {
    switch (id) {
    case KPROPOBJECTTYPE:
    case KPROPCADHANDLE:
    case KPROPCADCOORD1:
    case KPROPCADCOORD3D:
    case KPROPCADCOORD1WORLD:
    case KPROPCADCOORD3DWORLD:
    case KPROPCONVAL:
    case KPROPSYMTEXT:
    case KPROPLUMTYPE: return true;
    default: return false;
    }
}

// Takes over the properties of `other` while this object keeps its own two handle properties.
// `other` must be a different object, since the list here is emptied before the copying starts.
bool OXIOBJECT::SWAPPROPS(const OXIOBJECT& other) {
    const std::string handle = CVTAG(KPROPCADHANDLE), original = CVTAG(KPROPCADORIGINALHANDLE);
    // Runs from the end because each deletion moves the later positions down by one.
    for (int pos = IHOWMANYPROPS(); pos >= 1; --pos) {
        OXIPROP p;
        GETPROPBYINDEX(pos, p);
        if (p._XCTAG != handle && p._XCTAG != original) DELPROP(p._XCTAG);
    }
    for (const auto& p : other._XAPROPS) {
        const double id = num::val(p->_XCTAG);
        // Tags numbered 5000 and above are not taken over: 4999 is copied, 5000 is not.
        if (id < 5000 && p->_XCTAG != handle && p->_XCTAG != original) SETPROPVALUE(p->_XCTAG, p->_XCVALUE);
    }
    return true;
}

// --- OXIOBJECTRAW ----------------------------------------------------------

int OXIOBJECTRAW::SEEKPROP(std::string_view tag) const {
    // The tag is cut from each line during the search, which keeps reading a record cheap and puts
    // the cost on the lookup.
    for (std::size_t i = 0; i < _XAPROPS.size(); ++i)
        if (detail::lineTag(_XAPROPS[i]) == tag) return static_cast<int>(i) + 1;
    return 0;
}

// Trailing blanks of the value are kept here, whereas FROMLINE removes them for the parsed form.
std::string OXIOBJECTRAW::GETPROPVALUE(const PropKey& id) const {
    const int pos = SEEKPROP(id.tag);
    return pos ? detail::lineValue(_XAPROPS[pos - 1]) : std::string();
}

bool OXIOBJECTRAW::SETPROPVALUE(const PropKey& id, std::string_view value) {
    std::string line = id.tag + "|" + std::string(value);
    if (const int pos = SEEKPROP(id.tag))
        _XAPROPS[pos - 1] = std::move(line);
    else
        _XAPROPS.push_back(std::move(line));
    return true;
}

bool OXIOBJECTRAW::GETPROPBYINDEX(int pos, OXIPROP& into) const {
    if (pos < 1 || pos > static_cast<int>(_XAPROPS.size())) return false;
    into._XCTAG = detail::lineTag(_XAPROPS[pos - 1]);
    into._XCVALUE = detail::lineValue(_XAPROPS[pos - 1]);
    return true;
}

bool OXIOBJECTRAW::DELPROP(const PropKey& id) {
    const int pos = SEEKPROP(id.tag);
    if (!pos) return false;
    _XAPROPS.erase(_XAPROPS.begin() + (pos - 1));
    return true;
}

int OXIOBJECTRAW::IHOWMANYPROPS() const { return static_cast<int>(_XAPROPS.size()); }

std::string OXIOBJECTRAW::CPROPS() const {
    std::string text;
    for (const auto& line : _XAPROPS) {
        // Trimming happens on output, so the text matches that of the parsed form, which trimmed
        // its values on reading.
        text += common::rtrimSpaces(line);
        text += "\r\n";
    }
    return text;
}

bool OXIOBJECTRAW::READFROMOBJECTDATA(std::string_view text, std::string_view drawing) {
    _XCDWG = std::string(drawing);
    _XAPROPS = detail::splitRecordLines(text);
    return true;
}

std::string OXIOBJECTRAW::IPCBLOCK() const {
    std::string block = "[OBJECT]\r\n";
    for (const auto& line : _XAPROPS) block += line + "\r\n";
    return block + "[END]\r\n";
}

// --- OXIOBJECTSETTINGS -----------------------------------------------------

OXIOBJECTSETTINGS& OXIOBJECTSETTINGS::INITDATA() {
    // The numbers are cached, so call this again after the properties change. Without it both
    // fields stay 0 and GETSCALE answers -1.
    _XFSCALE = num::val(GETPROPVALUE(KPROPSETTINGSSCALE));
    _XFSCALEFACTOR = num::val(GETPROPVALUE(KPROPSETTINGSSCALEFACTOR));
    return *this;
}

double OXIOBJECTSETTINGS::GETSCALE() const {
    // A missing factor makes the scale -1: that is how such drawings behave.
    if (_XFSCALEFACTOR == 0.0) return -1.0;
    return _XFSCALE / _XFSCALEFACTOR;
}

// With scale 100 and factor 2, GETSCALE is 50 and a length of 5000 becomes 5000 / 1000 * 50 = 250.
double OXIOBJECTSETTINGS::SYSTEMTOMETRIC(double length) const { return length / 1000.0 * GETSCALE(); }

// Inverse of SYSTEMTOMETRIC: at scale 50, 250 becomes 250 * 1000 / 50 = 5000.
double OXIOBJECTSETTINGS::METRICTOSYSTEM(double length) const {
    const double scale = GETSCALE();
    if (scale == 0.0) return 0.0;  // a scale of 0 has no drawing length: no division
    return length * 1000.0 / scale;
}

// An area takes the scale twice: at scale 50, 2000000 becomes 2 * 50 * 50 = 5000. The scale of -1
// therefore cancels out here, while it turns the sign of a length.
double OXIOBJECTSETTINGS::SYSTEMTOMETRIC2(double area) const {
    const double scale = GETSCALE();
    return area / (1000.0 * 1000.0) * scale * scale;
}

}  // namespace tamo::objects
