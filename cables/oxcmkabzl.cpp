// The cable run list and the riser route list of a cabling system.
#include "cables/oxcmkabzl.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/lengths.h"
#include "cables/cmtable.h"
#include "cables/oxcmcable.h"
#include "cables/oxcmlinks.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "drawings/oxdwg.h"
#include "drawings/oxdwgs.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/model/lv.h"

namespace tamo::cables {

using cmtable::cmPad;
using objects::OXI;

namespace {

// Goes into the SWADR fields where no address is shown: at the ends of riser rows, and at objects
// that writeEnd finds linked elsewhere unless forceSwAdr is set.
constexpr const char* kKabzlSwAdrNone = "-----";

// The default groups hook ignores its argument and yields no lines, so GROUPS stays empty until
// setKabzlLinks supplies another hook.
KABZLLINKS builtInKabzlLinks() {
    return {[] { return readKabelLinks(); }, [](const std::string&) { return std::vector<std::string>(); }};
}
// The function-local static is built on first use, so the hooks can be set or read during start-up
// in whatever order. One set of hooks serves the whole process.
KABZLLINKS& kabzlSlot() {
    static KABZLLINKS l = builtInKabzlLinks();
    return l;
}

// The last line gets its line break too, so texts built this way can be joined without a
// separator. An empty list gives an empty string.
std::string kabzlCrlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// One cable on one of the drawings is enough. Names are compared trimmed and without regard to
// case, and an empty list on either side gives false.
bool kabzlOnDrawings(const std::vector<OXCMCABLEPTR>& cables, const drawings::OXDWGS& drawings) {
    for (const auto& d : drawings.ADWGS())
        for (const auto& c : cables)
            if (fs::equalNoCase(common::trimSpaces(c->_XCDWG), common::trimSpaces(d->_XCLOGICALNAME))) return true;
    return false;
}

bool kabzlDrawingIn(const std::string& dwg, const drawings::OXDWGS& drawings) {
    for (const auto& d : drawings.ADWGS())
        if (fs::equalNoCase(common::trimSpaces(dwg), common::trimSpaces(d->_XCLOGICALNAME))) return true;
    return false;
}

}  // namespace

// Hands out the live hooks by reference, so a change made through it takes effect on the next
// call. Each hook may be empty, which is why callers test it before calling.
KABZLLINKS& kabzlLinks() { return kabzlSlot(); }
void setKabzlLinks(KABZLLINKS links) { kabzlSlot() = std::move(links); }
void resetKabzlLinks() { kabzlSlot() = builtInKabzlLinks(); }

// Turns the link into a search key for SEEKLINK: the three compared fields come from the cable,
// and the position fields are emptied so that nothing is left from earlier use.
void CableLink::READFROMCABLEOBJECT(const OXCMCABLE& cable) {
    _XCKABELART = cable._XCKABELART;
    _XCKABELDIM = cable._XCKABELDIM;
    _XCVA = cable._XCVA;
    _XCOZ1 = _XCLBUB1 = _XCUPOS1 = _XCOZ2 = _XCLBUB2 = _XCUPOS2 = std::string();
}

// Returns a 1-based position for GETLINKBYINDEX, with 0 for no match. Blanks around the values do
// not count but case does, and of several equal entries the first wins.
int KABELLINKLIST::SEEKLINK(const CableLink& link) const {
    for (std::size_t i = 0; i < _XALINKS.size(); ++i) {
        const auto& l = _XALINKS[i];
        if (common::trimSpaces(l._XCVA) == common::trimSpaces(link._XCVA) &&
            common::trimSpaces(l._XCKABELART) == common::trimSpaces(link._XCKABELART) &&
            common::trimSpaces(l._XCKABELDIM) == common::trimSpaces(link._XCKABELDIM))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// Takes the position SEEKLINK returns. 0 or a number past the end gives an empty link instead of
// an access outside the list.
CableLink KABELLINKLIST::GETLINKBYINDEX(int n) const {
    if (n < 1 || n > static_cast<int>(_XALINKS.size())) return {};
    return _XALINKS[static_cast<std::size_t>(n - 1)];
}

// The result is never null: if KABLINK.DBF cannot be opened, the list comes back without links. An
// empty folder means the current project directory.
std::shared_ptr<KABELLINKLIST> readKabelLinks(const std::string& folder) {
    auto list = std::make_shared<KABELLINKLIST>();
    const std::string dir = folder.empty() ? app::currentProjectDirectory() : folder;
    // Set before the table is opened, so even a list without links can carry the laying type
    // descriptions that linkRow uses in its error entries.
    if (valinks().openVAS) list->_XOVAS = valinks().openVAS(dir, false);
    dbf::Table t;
    if (!t.open(fs::join(dir, "KABLINK.DBF").string(), dbf::Share::Shared)) return list;
    for (t.goTop(); !t.eof(); t.skip()) {
        if (t.deleted()) continue;
        CableLink l;
        l._XCKABELART = t.getString("KABEL_ART");
        l._XCKABELDIM = t.getString("KABEL_DIM");
        l._XCVA = t.getString("VA");
        l._XCOZ1 = t.getString("OZ1");
        l._XCLBUB1 = t.getString("LB_UB1");
        l._XCUPOS1 = t.getString("UPOS1");
        l._XCOZ2 = t.getString("OZ2");
        l._XCLBUB2 = t.getString("LB_UB2");
        l._XCUPOS2 = t.getString("UPOS2");
        list->_XALINKS.push_back(std::move(l));
    }
    return list;
}

KABZLRUN::KABZLRUN(OXCM& engine, OXMCABLEERRORS& oxm) : cm_(engine), oxm_(oxm) {}

// Makes the drawing's object database the current one and fetches its settings. A missing manager,
// a failed SYNC and a different current database all count as LOCKED. dbName is filled before the
// settings are tested, because the NOSETTINGS message in connectLine shows it.
KABZLRUN::OPENED KABZLRUN::openDrawing(const drawings::OXDWG& dwg,
                                       std::shared_ptr<objects::OXIOBJECTSETTINGS>& settings, std::string& dbName) {
    objects::OXIDOCMANAGER* manager = objects::docManager();
    const std::string& mat = dwg._XCMATFILE;
    // Cuts a four-character extension: "PLAN1.DBF" becomes "PLAN1". A name of four characters or
    // fewer is kept whole, which also keeps the subtraction from going below zero.
    const std::string base = mat.size() > 4 ? mat.substr(0, mat.size() - 4) : mat;
    // A successful SYNC alone is not enough. The document now current must carry this drawing's
    // database name, otherwise cables would be connected against another drawing's objects.
    const bool open = manager && manager->SYNC(base) && manager->_XODOC &&
                      fs::equalNoCase(manager->_XODOC->_XCDBNAME, dwg._XCMATFILE);
    if (!open) return OPENED::LOCKED;
    dbName = manager->_XODOC->_XCDBNAME;
    settings = manager->_XODOC->GETSETTINGSOBJECT();
    return settings ? OPENED::OK : OPENED::NOSETTINGS;
}

void KABZLRUN::closeDocs() {
    if (auto* manager = objects::docManager()) manager->CLOSEDOCS();
}

// KABZL connects its cables against this freshly read list, while KABLINKS uses the drawing list
// the engine already holds.
std::shared_ptr<drawings::OXDWGS> KABZLRUN::inDrawings() {
    auto list = std::make_shared<drawings::OXDWGS>();
    list->READFROMDB({"IN"});
    return list;
}

// The caller owns the flag and keeps it for the whole run, so the message appears once however
// many entries are affected.
void KABZLRUN::warnChangedDefinition(const std::string& systemOz, bool& warned) const {
    if (!warned)
        app::MBOX(app::OYPARENTWINDOW(),
                  "Die Definition des aktuellen Verkabelungs-System (" + systemOz + ") wurde geändert." +
                      "\r\nDie Daten können nicht vollständig angezeigt werden.",
                  "Info", gui::MB_ICONWARNING | gui::MB_TASKMODAL, true);
    warned = true;
}

double KABZLRUN::round(double v) const { return app::roundLength(v); }

// Connects the cables of one line, drawing by drawing. A cable whose drawing is not in the list is
// passed over without an error, whereas a drawing that cannot be opened or a connection that
// cannot be stored ends the whole list with false.
bool KABZLRUN::connectLine(const std::vector<OXCMCABLEPTR>& cables, const drawings::OXDWGS& in, bool withLevels) {
    for (const auto& c : cables) {
        auto dwg = in.SEEKDWGLOGICAL(c->_XCDWG);
        if (!dwg) continue;
        std::shared_ptr<objects::OXIOBJECTSETTINGS> settings;
        std::string dbName;
        switch (openDrawing(*dwg, settings, dbName)) {
        case OPENED::LOCKED:
            // The previous database would stay current: connecting now would
            // store the cable without its raceways.
            app::MBOX(app::OYPARENTWINDOW(),
                      app::_T("Die Zeichnung") + " \r\n" + dwg->_XCPHYSICALNAME + "\r\n" +
                          app::_T("wird z.Z. bearbeitet und kann daher nicht ausgewertet werden."),
                      app::_T("Info"), gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
            closeDocs();
            return false;
        case OPENED::NOSETTINGS:
            app::MBOX(app::OYPARENTWINDOW(),
                      app::_T("Objektdatenbank") + " \r\n" + dbName + "\r\n" + app::_T("muss reorganisiert werden."),
                      app::_T("Fehler"), gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
            return false;
        case OPENED::OK: break;
        }
        // Settings and drawing are put into the engine before CONNECT, which gets no arguments,
        // and they change with the drawing of every cable.
        cm_._XOSETTINGS = settings;
        cm_._XODWG = dwg;
        // KABZL asks for this after emptying the engine's referenced levels, so the levels
        // gathered belong to the current run. KABLINKS does without it.
        if (withLevels) cm_.ADDLEVEL();
        // A cable whose new connection could not be stored would leave the
        // cable table behind the list made from it.
        if (!c->CONNECT() && cm_._XODB) return notWritten(*cm_._XODB);
    }
    return true;
}

// Splits a cable into runs of equal laying type, in the order of its path. With own type A, free
// ends 2 and 1, and raceways A 5 and B 3, the result is A 7, B 3, A 1. With split set, a change of
// direction also starts a new section.
std::vector<KABZLRUN::SECTION> KABZLRUN::sections(OXCMCABLE& cable, bool split) {
    std::vector<SECTION> out;
    const std::string own = common::trimSpaces(cable._XCVA);
    // Raceway handles are unique within one drawing: the cable's own drawing
    // names the segment, not the one the engine connected last.
    const std::string dwg = common::trimSpaces(cable._XCDWG);
    // The connections to the routes at either end are the cable's free part,
    // which the cable table and the bill of materials hold as one length:
    // rounded so that the two add up to it.
    const std::vector<double> free = app::roundLengthParts({cable._XFLENGTHP1, cable._XFLENGTHP2});
    const double p1 = free[0];
    // The free end opens the list under the cable's own laying type, and a first raceway of the
    // same type is added to it. It leaves firstTime at 0 because it is no raceway length.
    if (p1 != 0.0) out.push_back({own, p1, 0.0, {}});
    OXCMTRPTR previous;
    bool first = true;
    for (const auto& seg : cable.GETVIRTUALTROBJECTS()) {
        const std::string va = common::trimSpaces(seg->_XCVA);
        bool fresh = out.empty() || out.back().va != va;
        // Direction matters only while the laying type stays the same, and the first raceway has
        // no predecessor to compare with.
        if (!fresh && split && !first && previous) {
            auto angle = [](const common::OXGPOINT3D& a, const common::OXGPOINT3D& b) {
                // Works in plan, from X and Y alone, and gives degrees from -180 to 180.
                // Differences in height do not count as a turn.
                return std::atan2(b._XFY - a._XFY, b._XFX - a._XFX) * 180.0 / M_PI;
            };
            // Both senses of each segment are measured, since either may be drawn against the run.
            // This also covers the jump at 180 degrees: 178/-2 against -178/2 still matches
            // through -2 and 2.
            const double p[2] = {angle(previous->GETSTARTPOINT(), previous->GETENDPOINT()),
                                 angle(previous->GETENDPOINT(), previous->GETSTARTPOINT())};
            const double s[2] = {angle(seg->GETSTARTPOINT(), seg->GETENDPOINT()),
                                 angle(seg->GETENDPOINT(), seg->GETSTARTPOINT())};
            bool near = false;
            // One pair within 10 degrees, the limit included, keeps the section going. A right
            // angle, 0/180 against 90/-90, has no such pair and starts a new one.
            for (double a : p)
                for (double b : s) near = near || std::fabs(a - b) <= 10.0;
            fresh = !near;
        }
        if (fresh) out.push_back({va, 0.0, 0.0, {}});
        // Rounded per raceway before adding, so section lengths and firstTime are sums of the same
        // rounded figures.
        const double len = round(seg->lengthProjectUnit);
        out.back().length += len;
        if (!seg->_XCNAME.empty()) out.back().names += seg->_XCNAME + "\r\n";
        // counted_ lasts for the whole run, across cables and lines. If two cables pass a raceway
        // of length 5, the first gets 5 in firstTime and the second gets 0, so linkRow enters that
        // length in ROHRL once.
        if (counted_.insert(dwg + seg->_XCHANDLE).second) out.back().firstTime += len;
        previous = seg;
        first = false;
    }
    const double p2 = free[1];
    if (p2 != 0.0) {
        // The far free end joins the last section if that has the cable's own laying type,
        // otherwise it forms a section of its own.
        if (out.empty() || out.back().va != own) out.push_back({own, 0.0, 0.0, {}});
        out.back().length += p2;
    }
    return out;
}

// Fills the fields that cable rows and riser rows share. It works on the current record and does
// not commit, so the caller appends before and commits after. The first failing put stops the
// rest.
bool KABZLRUN::writeCommon(app::OXDBSERVER& t, OXCMCABLE& c, const classification::OYOB& line, bool groups) {
    bool ok = t.putString("DIST", board_) && (!splitUv_ || t.putString("LEVEL2", level2_)) &&
              t.putString("LINENR", line._XCDESCR) && t.putString("LINEOZ", line._XCOZ);
    if (groups)
        ok = ok && t.putMemo("GROUPS", kabzlCrlf(kabzlLinks().groups ? kabzlLinks().groups(line._XCSHORTCUT)
                                                                     : std::vector<std::string>()));
    ok = ok && t.putString("KID", c.BUILDLEITUNGIDSTRING()) && t.putString("KNR", c.BUILDNAME());
    // Padding the translated type makes the dimension start in the same column for types that fit
    // the width. KABEL takes the dimension from GETDIMENSION, KABELT the stored one.
    const std::string type = cmPad(app::_L(c._XCKABELART), 50) + " ";
    return ok && t.putString("KABEL", common::trimSpaces(type + c.GETDIMENSION())) &&
           t.putString("KABELT", common::trimSpaces(type + c._XCKABELDIM)) && t.putNumber("ANZAHL", c._XSIANZAHL) &&
           t.putMemo("ZUSKAB", c.ADDCABLE2STRING()) && t.putMemo("ADDKAB", c.ADDCABLE2STRING(true, false)) &&
           t.putMemo("ADDKAB_ANZ", c.ADDCABLE2STRING(false, true));
}

// Fills the VON or NACH fields for one end of the cable. An end without a symbol is no error: its
// fields stay as they are and the row is still written.
bool KABZLRUN::writeEnd(app::OXDBSERVER& t, OXCMCABLE& c, bool from) {
    const auto& sym = from ? c._XOSYMBOLFROM : c._XOSYMBOLTO;
    if (!sym) return true;
    const std::string side = from ? "VON" : "NACH";
    auto* object = sym->_XOOBJECT.get();
    if (object) cm_.SETREGION(*object, zoneProp_);
    std::string symText = sym->_XOSYM ? app::_L(sym->_XOSYM->_XCDESCR) : std::string();
    if (listType_ == 1) {
        const std::string type = sym->GETTYPE();
        if (!type.empty()) symText += ", " + type;
    }
    const bool ok = t.putString(side + "SYM", symText) && t.putString(side + "ORT", sym->GETOB3DESCR(cm_._XOESOBS)) &&
                    t.putString(side + "ADR", sym->_XCADR);
    // Without an object the row keeps symbol text, place and address, as the remaining fields are
    // read from the object.
    if (!ok || !object) return ok;
    // The property on the object takes precedence, and the type of the symbol steps in when the
    // property yields 0.
    double type = num::val(object->GETPROPVALUE(OXI::KPROPINDDEVICETYPE));
    if (type == 0.0 && sym->_XOSYM) type = sym->_XOSYM->_XSIVGTYPE;
    if (!t.putMemo(side + "OBJ", object->CPROPS()) || !t.putNumber(side + "TYPE", type)) return false;
    // One of the two properties being filled is enough to make the object count as linked.
    const bool linked = !common::trimSpaces(object->GETPROPVALUE(OXI::KPROPCMLINK)).empty() ||
                        !common::trimSpaces(object->GETPROPVALUE(OXI::KPROPCMUV)).empty();
    std::string swadr;
    if (linked && !args_.forceSwAdr)
        swadr = kKabzlSwAdrNone;
    else if (!cm_._XCSWADRPROP.empty())
        swadr = object->GETPROPVALUE(static_cast<int>(num::val(cm_._XCSWADRPROP)));
    return t.putString(side + "SWADR", swadr);
}

// Enters the tender positions linked to a cable's type, dimension and laying type. Outside link
// mode it does nothing and reports success. A missing link is not a failure either: it goes to the
// error list and the row stays, so false means a field could not be written.
bool KABZLRUN::linkRow(app::OXDBSERVER& t, const OXCMCABLE& c, ROWKIND kind, const std::string& va, double firstTime) {
    if (!args_.linkMode || !links_) return true;
    CableLink link;
    link.READFROMCABLEOBJECT(c);
    // A single row uses the cable's own laying type, already in the key. Section and riser rows
    // use the type of their own stretch.
    if (kind != ROWKIND::SINGLE) link._XCVA = va;
    const int n = links_->SEEKLINK(link);
    if (n == 0) {
        auto error = std::make_shared<OXMKABELERROR>();
        error->_XCKABELART = link._XCKABELART;
        error->_XCKABELDIM = link._XCKABELDIM;
        error->_XCVA = links_->_XOVAS ? links_->_XOVAS->GETVADESCR(common::trimSpaces(link._XCVA))
                                      : app::_T("ohne Verlegungsart");
        error->_XCERR = app::_T("keine LV-Verknüpfung");
        // Each combination of type, dimension and laying type description is listed once, however
        // many rows lack the link.
        const bool known = std::any_of(oxm_._XAKABELERRORS.begin(), oxm_._XAKABELERRORS.end(), [&](const auto& e) {
            return e->_XCKABELART == error->_XCKABELART && e->_XCKABELDIM == error->_XCKABELDIM &&
                   e->_XCVA == error->_XCVA;
        });
        if (!known) oxm_._XAKABELERRORS.push_back(error);
        // A section row may be a copy of the one before and would keep its position number, so the
        // field is emptied. Single and riser rows start from a blank record.
        return kind != ROWKIND::SECTION || t.putString("OZ", "");
    }
    const CableLink found = links_->GETLINKBYINDEX(n);
    // With a mask the three parts are formatted together. Without one only the trimmed first part
    // is shown.
    auto dsp = [this](const std::string& oz, const std::string& lbub, const std::string& upos) {
        return args_.mask ? args_.mask->OZINTERN2DSP(common::trimSpaces(oz), common::trimSpaces(lbub),
                                                     common::trimSpaces(upos))
                          : common::trimSpaces(oz);
    };
    if (!t.putString("OZ", dsp(found._XCOZ1, found._XCLBUB1, found._XCUPOS1))) return false;
    // Riser rows take just the first position, and the other kinds go on only if the link names a
    // second one.
    if (kind == ROWKIND::TRANSITION || common::trimSpaces(found._XCOZ2).empty()) return true;
    // A section whose raceways were all counted for earlier rows gets no second position, so
    // shared raceways are not listed again.
    if (kind == ROWKIND::SECTION && !(firstTime > 0.0)) return true;
    if (!t.putString("ROHROZ", dsp(found._XCOZ2, found._XCLBUB2, found._XCUPOS2))) return false;
    if (kind == ROWKIND::SECTION && !t.putNumber("ROHRL", firstTime)) return false;
    // The description is read from the tender's own table after SEEKPOS has found the position. If
    // it is not found, ROHR stays as it is and the row still counts as written.
    if (args_.lv && args_.lv->SEEKPOS(common::trimSpaces(found._XCOZ2), common::trimSpaces(found._XCLBUB2),
                                      common::trimSpaces(found._XCUPOS2)))
        return t.putString("ROHR", args_.lv->ODB()->getString("DSPSTRING", true));
    return true;
}

// Writes the riser part between two pieces of a cable. Parts A 4, A 6 and B 5 give rows of 10 and
// 5 in link mode, otherwise one row of 15 that shows the laying type of the first part.
bool KABZLRUN::writeTransitions(app::OXDBSERVER& t, OXCMCABLE& c, const classification::OYOB& line) {
    if (c._XCLINKTF.empty() || c._XCLINKTT.empty()) return true;
    // The cumulated row of the cable before keeps its marks.
    if (t.lastRec() > 0 && !t.eof() && !(!t.getLogical("KUM") && common::trimSpaces(t.getString("VA")) == "*"))
        if (!(t.putLogical("BOLD", false) && t.putLogical("KUM", true) && t.commit())) return false;
    const auto parts = cm_._XOLINKS ? cm_._XOLINKS->GETCABLE(c._XCLINKTF, c._XCLINKTT) : std::vector<OXCMLINKCABLE>();
    std::string lastVa;
    bool open = false;
    for (const auto& s : parts) {
        if (!open || (args_.linkMode && s._XCVA != lastVa)) {
            // The finished row is stored before appendBlank moves on to the next record.
            if (open && !t.commit()) return false;
            const bool ok = t.appendBlank() && writeCommon(t, c, line, false) &&
                            t.putString("VONADR", s._XCFROMLEVEL) && t.putString("VONORT", s._XCFROMSCHACHT) &&
                            t.putString("VONSYM", s._XCFROMTRASSE) && t.putString("VONSWADR", kKabzlSwAdrNone) &&
                            t.putString("NACHSWADR", kKabzlSwAdrNone) &&
                            t.putString("VA", cm_._XOVAS ? cm_._XOVAS->GETVADESCR(common::trimSpaces(s._XCVA))
                                                         : app::_T("ohne Verlegungsart")) &&
                            t.putLogical("KUM", true) && t.putLogical("BOLD", false) && putLength(t, 0.0) &&
                            linkRow(t, c, ROWKIND::TRANSITION, s._XCVA, 0.0);
            if (!ok) return false;
            open = true;
        }
        // The length grows with every part while the NACH fields are overwritten, so the row ends
        // where its last part ends. The VON fields keep the start of its first part.
        if (!(putLength(t, lengthOf(t) + round(s._XFLENGTH)) && t.putString("NACHADR", s._XCTOLEVEL) &&
              t.putString("NACHORT", s._XCTOSCHACHT) && t.putString("NACHSYM", s._XCTOTRASSE)))
            return false;
        lastVa = s._XCVA;
    }
    // The last row is still uncommitted here. Without parts no row was begun and there is nothing
    // to store.
    return !open || t.commit();
}

// Every write to LAENGE goes through here. With metric_ set, the value handed back in stored is
// kept under the record number, so sums do not depend on what the list field shows.
bool KABZLRUN::putLength(app::OXDBSERVER& t, double length) {
    double stored = 0.0;
    if (!app::putListLength(t, "LAENGE", length, metric_, &stored)) return false;
    if (metric_) feet_[t.recNo()] = stored;
    return true;
}

// Counterpart of putLength. With metric_ set, a record whose length was not written through
// putLength reads as 0, and this includes a fresh copy of another row.
double KABZLRUN::lengthOf(const app::OXDBSERVER& t) const {
    if (!metric_) return t.getNumber("LAENGE");
    const auto known = feet_.find(t.recNo());
    return known != feet_.end() ? known->second : 0.0;
}

// Adds one row over all pieces of a cable, from record first to the end of the table. Pieces of 12
// and 8 with a riser of 6 between them give a row of 26, from the start of the first piece to the
// end of the last.
bool KABZLRUN::writeCumulated(app::OXDBSERVER& t, std::uint32_t first) {
    const std::uint32_t last = t.lastRec();
    // 0 means no cable has been started, and first beyond last means the cable was started but got
    // no rows.
    if (args_.linkMode || first == 0 || first > last) return true;
    int pieces = 0;
    double total = 0.0;
    std::string names;
    std::set<std::string> listed;
    // Raceway names are kept in order of first appearance, trimmed and without repeats.
    auto addName = [&](const std::string& name) {
        const std::string n = common::trimSpaces(name);
        if (!n.empty() && listed.insert(n).second) names += n + "\r\n";
    };
    std::uint32_t start = 0, end = 0;
    for (std::uint32_t r = first; r <= last; ++r) {
        if (!t.goTo(r)) return false;
        // KUM marks the whole length of a piece. Adding its section rows as well would count the
        // same stretch twice.
        if (t.deleted() || !t.getLogical("KUM")) continue;
        ++pieces;
        total += lengthOf(t);
        for (const auto& n : common::MEMO2ARRAYCRLF(t.getMemo("TR"))) addName(n);
        // A riser row is told by its empty DWG, which writeTransitions does not fill. It adds
        // length and names but cannot supply the ends of the cable.
        const bool riser = common::trimSpaces(t.getString("DWG")).empty();
        if (riser) {
            // A riser row names its raceways at both ends.
            addName(t.getString("VONSYM"));
            addName(t.getString("NACHSYM"));
        } else {
            if (start == 0) start = r;
            end = r;
        }
    }
    // A single piece already shows the whole cable, and risers alone have no ends to copy. The
    // table returns to the last row because writeTransitions changes the current one.
    if (pieces < 2 || start == 0) return t.goTo(last);
    static const char* const fromFields[] = {"VONADR", "VONSWADR", "VONORT", "VONSYM"};
    if (!t.goTo(start)) return false;
    // The start values must be taken before the table moves to the last piece, since reading
    // depends on the current record.
    std::vector<std::string> from;
    for (const char* f : fromFields) from.push_back(t.getString(f));
    const std::string fromObj = t.getMemo("VONOBJ");
    const double fromType = t.getNumber("VONTYPE");
    // The copy of the last piece brings the NACH side and the cable's own fields with it, so only
    // the VON side and the totals need replacing.
    if (!t.goTo(end) || !cmtable::appendCopyOfCurrent(t)) return false;
    bool ok = true;
    for (std::size_t i = 0; i < from.size(); ++i) ok = ok && t.putString(fromFields[i], common::trimSpaces(from[i]));
    // Not a whole length of its own: whoever adds up the whole lengths of
    // a cable would count it twice.
    return ok && t.putMemo("VONOBJ", fromObj) && t.putNumber("VONTYPE", fromType) && t.putLogical("KUM", false) &&
           t.putLogical("BOLD", true) && putLength(t, total) && t.putString("VA", "*") && t.putString("OZ", "") &&
           t.putMemo("TR", names) && t.putString("ROHR", "") && t.putString("ROHROZ", "") &&
           t.putNumber("ROHRL", 0.0) && t.commit();
}

// Returns the first field whose value would not fit, followed by the value, or an empty string if
// all fit. A field the table lacks is not checked.
std::string KABZLRUN::tooLongFor(app::OXDBSERVER& t, const classification::OYOB& line) const {
    const std::pair<const char*, std::string> values[] = {
        {"LINENR", line._XCDESCR}, {"DIST", board_}, {"LEVEL2", splitUv_ ? level2_ : std::string()}};
    for (const auto& [field, value] : values) {
        const int pos = t.fieldPos(field);
        const std::string shown = common::trimSpaces(value);
        // Counts characters, not bytes: "Küche" has 5 characters in 6 bytes and fits a field of 5.
        if (pos > 0 && cp::utf8Length(shown) > static_cast<std::size_t>(t.field(pos).length))
            return std::string(field) + " " + shown;
    }
    return {};
}

// Closes the documents before the message and hands back the result of NOTSAVED, which callers
// return as their own.
bool KABZLRUN::notWritten(app::OXDBSERVER& t) {
    closeDocs();
    return app::NOTSAVED(app::OYPARENTWINDOW(), t.path());
}

// Builds the cable run list line by line: load, connect, sort, then write rows per cable. False
// ends the run early, and the rows already committed stay in the table. The state kept from an
// earlier run is reset first, so counted raceways and lengths do not carry over.
bool KABZLRUN::KABZL(app::OXDBSERVER& t, const drawings::OXDWGS& drawings, const Args& args) {
    args_ = args;
    metric_ = app::usMetricLists();
    feet_.clear();
    oxm_._XAKABELERRORS.clear();
    cm_._XAREFERENCEDLEVELS.clear();
    counted_.clear();
    links_ = args_.linkMode ? (kabzlLinks().cableLinks ? kabzlLinks().cableLinks() : nullptr) : nullptr;
    // linkRow skips its work when there is no list at all. An empty list makes it report every
    // cable type as unlinked instead.
    if (args_.linkMode && !links_) links_ = std::make_shared<KABELLINKLIST>();
    const auto in = inDrawings();
    const auto& obs = cm_._XOOBS();
    if (!obs) return true;
    // Without a classification system all settings read as empty, which gives list type 0 and no
    // split by second level.
    auto appData = [&obs](const char* key) {
        return obs->_XOOSYSTEM ? obs->_XOOSYSTEM->GETAPPDATA(key) : std::string();
    };
    zoneProp_ = appData("ZONE_PROP");
    listType_ = num::val(appData("OXCM_LISTTYPE")) == 1.0 ? 1 : 0;
    splitUv_ = num::val(appData("DIAG_SPLITUV")) > 0.0;
    const classification::OZMASKE* mask = obs->_XOOSYSTEM ? obs->_XOOSYSTEM->_XOOZMASK.get() : nullptr;
    bool warned = false;

    for (int i = 1; i <= obs->IHOWMANY(); ++i) {
        auto item = obs->GETOBBYINDEX(i);
        if (!item) continue;
        // Emptied for every entry, so a failed lookup does not leave the names of the previous
        // board on this line.
        board_.clear();
        level2_.clear();
        if (mask) {
            if (auto b = obs->SEEKOB(mask->GETTITELOZPARTS(item->_XCOZ, 1, 1))) board_ = b->_XCDESCR;
            if (auto l = obs->SEEKOB(mask->GETTITELOZPARTS(item->_XCOZ, 1, 2))) level2_ = l->_XCDESCR;
        }
        if (!item->_XOLEVEL) {
            warnChangedDefinition(item->_XCOSOZ, warned);
            continue;
        }
        if (!classification::OBISLINE(item.get())) continue;
        if (std::find(args_.excludedLines.begin(), args_.excludedLines.end(), item->_XCOZ) != args_.excludedLines.end())
            continue;
        const auto loaded = cm_.CABLE2ARRAY(item->_XCOSOZ, item->_XCOZ, true);
        // A line with no cable on the chosen drawings is dropped before its drawings are opened.
        // One match keeps all its cables, as they are connected and sorted together.
        if (loaded.empty() || !kabzlOnDrawings(loaded, drawings)) continue;
        // A name cut to its field would merge or split lines in every list
        // that groups by it: the line stays out, named in the incompleteness list.
        if (const std::string field = tooLongFor(t, *item); !field.empty()) {
            oxm_._XAKABZLERRORS.push_back(std::make_shared<OXMKABZLERROR>(
                common::trimSpaces(item->_XCDESCR), std::string(),
                app::_T("Der Wert ist für das Feld zu lang und wird nicht gespeichert:") + " " + field));
            continue;
        }
        if (!connectLine(loaded, *in, true)) return false;
        OXMKABZLERRORSINK sink;
        // Sorting follows connecting, and its errors land in a local sink. They are passed on
        // before the empty check, so a line that yields no cables still has its errors listed.
        const auto cables = cm_.SORTCABLE(loaded, item->_XCDESCR, &sink);
        for (const auto& e : sink._XAKABZLERRORS) oxm_._XAKABZLERRORS.push_back(std::make_shared<OXMKABZLERROR>(e));
        if (cables.empty()) continue;
        cm_.ADJUSTCLADR(cables);

        // The rows of one cable follow each other, also when its pieces lie
        // on several drawings: its cumulated row closes them.
        std::string groupKid;
        // 0 means that no cable of this line has rows yet.
        std::uint32_t groupFirst = 0;
        // Must run before a row is appended. For a new cable it closes the previous one with its
        // cumulated row and then notes the next record number as the start. For the same cable it
        // does nothing.
        auto startRows = [&](const OXCMCABLE& c) {
            const std::string kid = c.BUILDLEITUNGIDSTRING();
            if (groupFirst != 0 && kid == groupKid) return true;
            if (!writeCumulated(t, groupFirst)) return false;
            groupKid = kid;
            groupFirst = t.lastRec() + 1;
            return true;
        };
        for (std::size_t k = 0; k < cables.size(); ++k) {
            OXCMCABLE& c = *cables[k];
            bool rows = args_.complete || kabzlDrawingIn(c._XCDWG, drawings);
            // A cable whose two ends are the same object gets no row unless keepSameSymbol is set.
            // The test applies only if both ends have a symbol with an object.
            if (rows && !args_.keepSameSymbol && c._XOSYMBOLFROM && c._XOSYMBOLTO && c._XOSYMBOLFROM->_XOOBJECT &&
                c._XOSYMBOLTO->_XOOBJECT &&
                c._XOSYMBOLFROM->_XOOBJECT->GETUNIQUEHANDLE() == c._XOSYMBOLTO->_XOOBJECT->GETUNIQUEHANDLE())
                rows = false;
            if (rows) {
                bool ok = startRows(c) && t.appendBlank() && writeCommon(t, c, *item) &&
                          t.putString("LINEDESCR", item->_XCSHORTCUT) && t.putString("DWG", c._XCDWG) &&
                          writeEnd(t, c, true) && writeEnd(t, c, false);
                // Without raceways there are no sections: this one row holds the whole length and
                // is marked KUM at once.
                if (c._XATROBJECTS.empty()) {
                    ok = ok && t.putLogical("KUM", true) && t.putLogical("BOLD", !args_.linkMode) &&
                         putLength(t, round(c._XFLENGTH - c._XFLENGTHV)) &&
                         t.putString("VA", cm_._XOVAS ? cm_._XOVAS->GETVADESCR(common::trimSpaces(c._XCVA))
                                                      : app::_T("ohne Verlegungsart")) &&
                         linkRow(t, c, ROWKIND::SINGLE, c._XCVA, 0.0) && t.commit();
                } else {
                    double total = 0.0;
                    std::string allNames;
                    // Each section fills the current row, commits it and copies it for the next,
                    // so one row more than there are sections remains. Three sections give three
                    // rows without KUM and a fourth that takes the total.
                    for (const auto& s : sections(c, args_.sectionSplit)) {
                        // The row may be a copy of the previous section, so the second position
                        // and its length are cleared before linkRow decides whether to set them
                        // again.
                        ok = ok && t.putLogical("KUM", false) && putLength(t, s.length) &&
                             t.putString("VA",
                                         cm_._XOVAS ? cm_._XOVAS->GETVADESCR(s.va) : app::_T("ohne Verlegungsart")) &&
                             t.putMemo("TR", s.names) && t.putString("ROHR", "") && t.putString("ROHROZ", "") &&
                             t.putNumber("ROHRL", 0.0) && linkRow(t, c, ROWKIND::SECTION, s.va, s.firstTime);
                        total += s.length;
                        allNames += s.names;
                        ok = ok && t.commit() && cmtable::appendCopyOfCurrent(t);
                    }
                    if (args_.linkMode) {
                        // Link mode lists the sections without a total, so the copy left after the
                        // last section is deleted.
                        ok = ok && t.commit() && t.deleteRecord() && t.commit();
                        t.goBottom();
                    } else {
                        ok = ok && t.putLogical("KUM", true) && t.putLogical("BOLD", true) && putLength(t, total) &&
                             t.putString("VA", "*") && t.putString("OZ", "") && t.putMemo("TR", allNames) && t.commit();
                    }
                }
                // A row missing from the list would go unnoticed in the evaluation.
                if (!ok) return notWritten(t);
            }
            // A riser row joins this cable to the next, so both must lie on chosen drawings. With
            // pieces on A, B and C and only A and B chosen, the riser after A is written and the
            // one after B is not.
            if (!args_.complete && (k + 1 >= cables.size() || !kabzlDrawingIn(cables[k + 1]->_XCDWG, drawings) ||
                                    !kabzlDrawingIn(c._XCDWG, drawings)))
                continue;
            // The cable may have no row of its own yet, so its group is started here. Otherwise
            // its riser would be added to the cable before.
            if (!c._XCLINKTF.empty() && !c._XCLINKTT.empty() && !startRows(c)) return notWritten(t);
            if (!writeTransitions(t, c, *item)) return notWritten(t);
        }
        // startRows closes a cable only when another follows, so the last one of the line is
        // closed here.
        if (!writeCumulated(t, groupFirst)) return notWritten(t);
    }
    closeDocs();
    return true;
}

// Builds the riser route list, one row per cable and riser part. It goes through the lines as
// KABZL does, but takes no selection of drawings and collects no sorting errors.
bool KABZLRUN::KABLINKS(app::OXDBSERVER& t) {
    const auto& obs = cm_._XOOBS();
    if (!obs) return true;
    // If the engine holds no drawing list, an empty one stands in, and connectLine then passes
    // over every cable.
    const auto in = cm_._XODWGS ? cm_._XODWGS : std::make_shared<drawings::OXDWGS>();
    for (int i = 1; i <= obs->IHOWMANY(); ++i) {
        auto item = obs->GETOBBYINDEX(i);
        if (!item || !classification::OBISLINE(item.get())) continue;
        const auto loaded = cm_.CABLE2ARRAY(item->_XCOSOZ, item->_XCOZ, true);
        if (loaded.empty()) continue;
        if (!connectLine(loaded, *in, false)) return false;
        const auto cables = cm_.SORTCABLE(loaded, item->_XCDESCR);
        if (cables.empty()) continue;
        cm_.ADJUSTCLADR(cables);
        for (const auto& cp : cables) {
            const OXCMCABLE& c = *cp;
            if (c._XCLINKTF.empty() || c._XCLINKTT.empty() || !cm_._XOLINKS) continue;
            for (const auto& s : cm_._XOLINKS->GETCABLE(c._XCLINKTF, c._XCLINKTT)) {
                // Both ends are put in the order of their OZ, compared as text, so a part run from
                // "02" to "01" is listed like one from "01" to "02". Level, shaft and route fields
                // swap along with it.
                const bool swap = s._XCFROMOZ > s._XCTOOZ;
                bool ok = t.appendBlank() && t.putString("KNR", c.BUILDNAME()) &&
                          t.putString("KABEL_ART", c._XCKABELART) && t.putString("KABEL_DIM", c._XCKABELDIM) &&
                          t.putNumber("ANZAHL", c._XSIANZAHL) && t.putString("VONOZ", swap ? s._XCTOOZ : s._XCFROMOZ) &&
                          t.putString("VONLEVEL", swap ? s._XCTOLEVEL : s._XCFROMLEVEL) &&
                          t.putString("VONSCH", swap ? s._XCTOSCHACHT : s._XCFROMSCHACHT) &&
                          t.putString("VONTR", swap ? s._XCTOTRASSE : s._XCFROMTRASSE) &&
                          t.putString("NACHOZ", swap ? s._XCFROMOZ : s._XCTOOZ) &&
                          t.putString("NACHLEVEL", swap ? s._XCFROMLEVEL : s._XCTOLEVEL) &&
                          t.putString("NACHSCH", swap ? s._XCFROMSCHACHT : s._XCTOSCHACHT) &&
                          t.putString("NACHTR", swap ? s._XCFROMTRASSE : s._XCTOTRASSE) &&
                          (t.fieldPos("LAENGE") < 0 || t.putNumber("LAENGE", std::abs(s._XFLENGTH))) && t.commit();
                if (!ok) return notWritten(t);
                // Taken while the table still stands on the finished row, because appendBlank
                // below moves to a new record.
                const data::RecordArray row = data::DBF2ARRAY(t);
                // Each additional cable gets its own row on the same route. Type, dimension and
                // count are replaced, and the cable name and both ends stay those of the main
                // cable.
                for (const auto& add : c._XAADDCABLE) {
                    ok = t.appendBlank() && data::ARRAY2DBF(t, row) && t.putString("KABEL_ART", add._XCKABELART) &&
                         t.putString("KABEL_DIM", add._XCKABELDIM) && t.putNumber("ANZAHL", add._XSIANZAHL) &&
                         t.commit();
                    if (!ok) return notWritten(t);
                }
            }
        }
    }
    closeDocs();
    return true;
}

}  // namespace tamo::cables
