#include "drawings/oxdwg.h"

#include <algorithm>

#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/exchangefile.h"
#include "cadlink/acadlink.h"
#include "common/strings.h"
#include "drawings/zv.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"

namespace tamo::drawings {

namespace {

std::string dateText(const Date& d) { return dtoc(d); }
Date textDate(const std::string& s) { return ctod(s); }

std::string noNul(std::string s) {
    std::replace(s.begin(), s.end(), '\0', ' ');
    return s;
}

// Reads the blocks of a history memo. Each block: a first line that is not
// looked at, `fixed` lines, then optional lines up to "[END]". A block that
// is cut short (the memo ends, or "[END]" comes early) keeps the lines it
// has and leaves the rest blank, so a damaged block never swallows the lines
// of the next one.
template <typename Entry, typename Fixed, typename Optional>
std::vector<std::shared_ptr<Entry>> readBlocks(const std::string& memo, int fixed, Fixed&& setFixed, int optional,
                                               Optional&& setOptional) {
    std::vector<std::shared_ptr<Entry>> out;
    const auto lines = common::MEMO2ARRAYCRLF(memo);
    std::size_t at = 0;
    auto atEnd = [&] { return at >= lines.size() || lines[at] == "[END]"; };
    while (at < lines.size()) {
        auto e = std::make_shared<Entry>();
        ++at;  // the block's first line
        for (int i = 0; i < fixed && !atEnd(); ++i) setFixed(*e, i, lines[at++]);
        for (int i = 0; i < optional && !atEnd(); ++i) setOptional(*e, i, lines[at++]);
        out.push_back(e);
        if (at < lines.size()) ++at;  // the "[END]"
    }
    return out;
}

}  // namespace

DrawingSeeker::~DrawingSeeker() = default;

std::string logicalDwgName(const std::string& type, long long number) { return type + "-" + common::LEAD0(number, 4); }

std::string GETLOGICALDWGNAME(const dbf::Table& table) {
    return logicalDwgName(table.getString("ART"), static_cast<long long>(table.getNumber("NR")));
}

std::string GETPHYSICALDWGNAME(const dbf::Table& table) {
    const std::string f = common::trimSpaces(table.getString("FNAME"));
    return f.empty() ? GETLOGICALDWGNAME(table) : f;
}

OXDWG::OXDWG(dbf::Table* table, ZV* reg, const std::string& name, bool seek, const std::string& folder, bool) {
    if (!table) return;
    if (seek) {
        const std::string key = common::upperAscii(common::trimSpaces(name));
        bool hit = false;
        for (table->goTop(); !table->eof(); table->skip(1)) {
            if (common::upperAscii(GETPHYSICALDWGNAME(*table)) == key) {
                hit = true;
                break;
            }
        }
        if (!hit) {
            _XSIRC = -1;
            return;
        }
    }
    dbf::Table& t = *table;
    _XCPATH = folder.empty() ? app::currentProjectDirectory() : folder;
    _XCLOGICALNAME = GETLOGICALDWGNAME(t);
    _XCPHYSICALNAME = GETPHYSICALDWGNAME(t);
    _XCEXTDWG = t.getMemo("EXTDWG");
    _XIBLATT = static_cast<std::int32_t>(t.getNumber("IST"));
    _XIVON = static_cast<std::int32_t>(t.getNumber("VON"));
    _XIRECNO = static_cast<std::int32_t>(t.recNo());
    _XINR = static_cast<std::int32_t>(t.getNumber("NR"));
    _XCOZ = t.getString("OZ");
    _XLZVMARK = t.getLogical("ZVMARK");
    _XCZVDESCR = common::trimSpaces(t.getString("ZVDESCR"));
    _XCZVDESCR2 = common::trimSpaces(t.getString("ZVDESCR2"));
    _XCZVDESCR3 = common::trimSpaces(t.getString("ZVDESCR3"));
    _XCZVNRI = common::trimSpaces(t.getString("ZVNRI"));
    _XCZVNRE = common::trimSpaces(t.getString("ZVNRE"));
    _XCZVNREIND = common::trimSpaces(t.getString("ZVNREIND"));
    _XCZVSIZE = common::trimSpaces(t.getString("ZVSIZE"));
    _XCZVSCALE = common::trimSpaces(t.getString("ZVSCALE"));
    INDEXMEMO2ARRAY(t.getMemo("ZVINDEX"));
    INOUTMEMO2ARRAY(t.getMemo("ZVINOUT"));
    _XCZVLINK = common::trimSpaces(t.getString("ZVLINK"));
    _XCDWGNR = common::trimSpaces(t.getString("DWGNR"));
    deriveNames();
    if (reg && !_XCDWGNR.empty() && reg->SEEKDWGNR(_XCDWGNR)) {
        _XCDESCR = reg->CDESCR();
        _XCZNR = reg->CDWGNR();
        _XCZNRINDEX = reg->CINDEX();
        _XCZNRINDEXDAT = reg->CINDDAT();
        _XCZNRINDEXBY = reg->CINDBY();
        _XCKNR = reg->CDWGNREXT();
        _XCKNRINDEX = reg->CINDEXT();
        _XCKNRINDEXDAT = reg->CINDDATEXT();
        _XCKNRINDEXBY = reg->CINDBYEXT();
        _XCZNRSTATUS = reg->CSTATUS();
        _XCKNRSTATUS = reg->CSTATUSEXTERN();
    }
}

void OXDWG::deriveNames() {
    _XCID = _XCLOGICALNAME.substr(0, 2);
    _XCDATE = _XAINDEX.empty() ? std::string() : dateText(_XAINDEX.back()->_XDBYDATE);
    _XCMATFILE = app::currentProjectDirectory() + "/" + _XCPHYSICALNAME + (_XCID == "IN" ? ".TDB" : ".MAS");
    _XCFULLNAMEWITHOUTEXTENSION = _XCPATH + "/" + _XCPHYSICALNAME;
    const app::CP* cp = app::pathMapping();
    _XCDWGWITHOUTEXTENSION = (cp ? cp->DB2DSP(_XCPATH) : _XCPATH) + "/" + _XCPHYSICALNAME;
}

std::string OXDWG::CDESCR() const {
    std::string s = common::trimSpaces(_XCZVDESCR);
    const std::string l2 = common::trimSpaces(_XCZVDESCR2), l3 = common::trimSpaces(_XCZVDESCR3);
    if (!l2.empty()) s += " | " + l2;
    if (!l3.empty()) s += " | " + l3;
    return s;
}

// --- histories -------------------------------------------------------------------------------

void OXDWG::INDEXMEMO2ARRAY(const std::string& memo) {
    _XAINDEX = readBlocks<OXDWGINDEX>(
        memo, 6,
        [](OXDWGINDEX& e, int i, const std::string& l) {
            switch (i) {
            case 0: e._XCINDEX = l; break;
            case 1: e._XCSTATUS = l; break;
            case 2: e._XCBY = l; break;
            case 3: e._XDBYDATE = textDate(l); break;
            case 4: e._XCCHK = l; break;
            default: e._XDCHKDATE = textDate(l); break;
            }
        },
        5,
        [](OXDWGINDEX& e, int i, const std::string& l) {
            switch (i) {
            case 0: e._XCNOTE = l; break;
            case 1: e._XCLINK = l; break;
            case 2: e._XCDRAWNBY = l; break;
            case 3: e._XDDRAWNDATE = textDate(l); break;
            default: e._XLCURRENT = app::OXCDSTR2LOGIC(l); break;
            }
        });
    const bool anyCurrent = std::any_of(_XAINDEX.begin(), _XAINDEX.end(), [](const auto& e) { return e->_XLCURRENT; });
    if (!anyCurrent && !_XAINDEX.empty()) _XAINDEX.back()->_XLCURRENT = true;
}

void OXDWG::INOUTMEMO2ARRAY(const std::string& memo) {
    _XAINOUT = readBlocks<OXDWGINOUT>(
        memo, 6,
        [](OXDWGINOUT& e, int i, const std::string& l) {
            switch (i) {
            case 0: e._XCINDEX = l; break;
            case 1: e._XCSTATUS = l; break;
            case 2: e._XCBY = l; break;
            case 3: e._XDBYDATE = textDate(l); break;
            case 4: e._XLOUT = app::OXCDSTR2LOGIC(l); break;
            default: e._XCNOTE = l; break;
            }
        },
        2,
        [](OXDWGINOUT& e, int i, const std::string& l) {
            if (i == 0)
                e._XCWHO = l;
            else
                e._XCLINK = l;
        });
}

std::string OXDWG::INDEXARRAY2MEMO() const {
    std::string m;
    auto line = [&](const std::string& s) { m += s + "\r\n"; };
    for (const auto& e : _XAINDEX) {
        line("[BEGIN]");
        line(e->_XCINDEX);
        line(e->_XCSTATUS);
        line(e->_XCBY);
        line(dateText(e->_XDBYDATE));
        line(e->_XCCHK);
        line(dateText(e->_XDCHKDATE));
        line(e->_XCNOTE);
        line(e->_XCLINK);
        line(e->_XCDRAWNBY);
        line(dateText(e->_XDDRAWNDATE));
        line(app::OXCDLOGIC2STR(e->_XLCURRENT));
        line("[END]");
    }
    return noNul(m);
}

std::string OXDWG::INOUTARRAY2MEMO() const {
    std::string m;
    auto line = [&](const std::string& s) { m += s + "\r\n"; };
    for (const auto& e : _XAINOUT) {
        line("[BEGIN]");
        line(e->_XCINDEX);
        line(e->_XCSTATUS);
        line(e->_XCBY);
        line(dateText(e->_XDBYDATE));
        line(app::OXCDLOGIC2STR(e->_XLOUT));
        line(e->_XCNOTE);
        line(e->_XCWHO);
        line(e->_XCLINK);
        line("[END]");
    }
    return noNul(m);
}

void OXDWG::SORTINDEX() {
    std::stable_sort(_XAINDEX.begin(), _XAINDEX.end(),
                     [](const auto& a, const auto& b) { return a->_XDBYDATE < b->_XDBYDATE; });
    for (std::size_t i = 0; i < _XAINDEX.size(); ++i) _XAINDEX[i]->_XIINDEX = static_cast<std::int32_t>(i + 1);
}

void OXDWG::SORTINOUT() {
    std::stable_sort(_XAINOUT.begin(), _XAINOUT.end(),
                     [](const auto& a, const auto& b) { return a->_XDBYDATE < b->_XDBYDATE; });
    for (std::size_t i = 0; i < _XAINOUT.size(); ++i) _XAINOUT[i]->_XIINDEX = static_cast<std::int32_t>(i + 1);
}

void OXDWG::DELINDEX(const OXDWGINDEX& entry) {
    const int n = entry._XIINDEX;
    if (n >= 1 && n <= static_cast<int>(_XAINDEX.size())) _XAINDEX.erase(_XAINDEX.begin() + (n - 1));
}

void OXDWG::DELINOUT(const OXDWGINOUT& entry) {
    const int n = entry._XIINDEX;
    if (n >= 1 && n <= static_cast<int>(_XAINOUT.size())) _XAINOUT.erase(_XAINOUT.begin() + (n - 1));
}

void OXDWG::INDEXSETCURRENT(const OXDWGINDEX& entry) {
    const int n = entry._XIINDEX;
    for (const auto& e : _XAINDEX) e->_XLCURRENT = e->_XIINDEX == n;
}

OXDWGINDEXPTR OXDWG::INDEXGETCURRENT() const {
    for (const auto& e : _XAINDEX)
        if (e->_XLCURRENT) return e;
    return nullptr;
}

// --- link ------------------------------------------------------------------------------------

void OXDWG::GETLINKEDDATA(dbf::Table& table, DrawingSeeker& seeker) {
    _XCZVLINK = common::trimSpaces(table.getString("ZVLINK"));
    if (_XCZVLINK.empty()) {
        _XCZVNRE = table.getString("ZVNRE");
        _XCZVNREIND = table.getString("ZVNREIND");
        return;
    }
    const std::uint32_t rec = table.recNo();
    if (OXDWGPTR linked = seeker.seekLogical(_XCZVLINK)) {
        _XCZVNRE = linked->_XCZVNRI;
        const auto cur = linked->INDEXGETCURRENT();
        _XCZVNREIND = cur ? cur->_XCINDEX : std::string();
    }
    table.goTo(rec);
}

// --- object database ---------------------------------------------------------------------------

bool OXDWG::OPENDOC() {
    _XLDOCWASOPEN = false;
    if (objects::OXIDOCMANAGER* m = objects::docManager()) {
        if (m->_XODOC && fs::equalNoCase(m->_XODOC->_XCDBNAME, _XCMATFILE)) {
            _XODOC = m->_XODOC;
            _XLDOCWASOPEN = true;
            return true;
        }
    }
    const std::string base = _XCMATFILE.substr(0, _XCMATFILE.size() - 4);
    auto doc = std::make_shared<objects::OXIDOC>(base);
    if (doc->_XSIRC == -1) {
        _XODOC = nullptr;
        return false;
    }
    ownDoc_ = std::move(doc);
    _XODOC = ownDoc_.get();
    return true;
}

void OXDWG::CLOSEDOC() {
    if (_XODOC && !_XLDOCWASOPEN && ownDoc_) {
        ownDoc_->DESTROY();
        ownDoc_.reset();
    }
    _XODOC = nullptr;
}

// --- CAD ---------------------------------------------------------------------------------------

bool OXDWG::LOADINTOACAD(cadlink::CadNotice* notice, const std::string& jobArgument) {
    const std::string file = _XCFULLNAMEWITHOUTEXTENSION + ".DWG";
    if (!fs::fileExists(file)) return false;
    cadlink::CadHostLink host = cadlink::cadHostLink();
    if (!host.LOAD_ADS_APP(notice)) return false;
    host.ACDWGLOAD(fs::resolvePath(file).string(), notice, jobArgument);
    host.FOCUSACAD();
    return true;
}

}  // namespace tamo::drawings
