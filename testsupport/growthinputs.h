#pragma once
// Synthetic inputs of a chosen size for the services whose cost must grow
// with the project, shared by the growth benchmarks and the tests that pin
// the services' outputs on the same inputs. Every input is deterministic: the
// same size gives the same input on every run and machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QTreeWidget>

#include "building/firedetectorcalc.h"
#include "building/rplines.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/geometry.h"
#include "data/tablechecks.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "results/oxm.h"
#include "results/oxmcabledata.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "testsupport/testsupport.h"

namespace tamo::testsupport::growth {

// A 64-bit FNV-1a digest: short enough to pin a large output in a test.
class Digest {
public:
    Digest& add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            hash_ ^= c;
            hash_ *= 1099511628211ull;
        }
        // A separator, so that "ab"+"c" and "a"+"bc" differ.
        hash_ ^= 0xffu;
        hash_ *= 1099511628211ull;
        return *this;
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// A small linear congruential generator: a fixed sequence on every platform.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    std::uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    std::uint32_t below(std::uint32_t n) { return n ? next() % n : 0; }

private:
    std::uint32_t state_;
};

template <class T>
void shuffle(std::vector<T>& v, std::uint32_t seed) {
    Lcg r(seed);
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[r.below(static_cast<std::uint32_t>(i))]);
}

// ---- room outlines ---------------------------------------------------------------------------------

// About n boundary segments: rows of rooms side by side that share their
// corners (so several free segments start at one point), every room drawn
// as four segments, a few open runs of two, all stored in a shuffled order.
inline building::RPLINES roomOutlineLines(int n) {
    struct Seg {
        std::string a, b;
    };
    std::vector<Seg> segs;
    auto pt = [](int x, int y, int z) {
        return std::to_string(x * 500) + "," + std::to_string(y * 400) + "," + std::to_string(z);
    };
    const int perRow = 40;
    for (int k = 0; static_cast<int>(segs.size()) < n; ++k) {
        const int x = k % perRow, y = (k / perRow) * 2, z = (k % 7 == 3) ? 3000 : 0;
        if (k % 11 == 5) {  // an open run: no outline
            segs.push_back({pt(x, y, z), pt(x, y + 1, z)});
            segs.push_back({pt(x, y + 1, z), pt(x + 1, y + 1, z)});
            continue;
        }
        segs.push_back({pt(x, y, z), pt(x + 1, y, z)});
        segs.push_back({pt(x + 1, y, z), pt(x + 1, y + 1, z)});
        segs.push_back({pt(x + 1, y + 1, z), pt(x, y + 1, z)});
        segs.push_back({pt(x, y + 1, z), pt(x, y, z)});
    }
    segs.resize(static_cast<std::size_t>(n));
    shuffle(segs, 131u);
    building::RPLINES lines;
    for (const auto& s : segs) lines.ADDLINE(std::make_shared<building::RPLINE>(s.a, s.b));
    return lines;
}

// ---- cable chains ----------------------------------------------------------------------------------

// n cables of one line that form one chain from the start cable, stored in
// pairs swapped against the chain order, with a transition to a later cable
// every 64 cables.
inline std::vector<cables::OXCMCABLEPTR> cableChainOutOfOrder(int n, const cables::OXCMPTR& engine) {
    std::vector<cables::OXCMCABLEPTR> chain;
    for (int i = 0; i < n; ++i) {
        auto c = std::make_shared<cables::OXCMCABLE>(engine, nullptr);
        c->_XCDWG = "IN-0001";
        c->_XCSYSNR = "005";
        c->_XCLINENR = "0101";
        c->_XCKNR = std::to_string(i + 1);
        c->_XCSORTNR = i == 0 ? "0001" : "0002";
        c->_XCHFROM = i == 0 ? "" : "h" + std::to_string(i);
        c->_XCHTO = "h" + std::to_string(i + 1);
        chain.push_back(c);
    }
    for (int i = 10; i + 30 < n; i += 64) {
        chain[static_cast<std::size_t>(i)]->_XCLINKTF = "T" + std::to_string(i);
        chain[static_cast<std::size_t>(i)]->_XCLINKTT = "X";
        chain[static_cast<std::size_t>(i) + 30]->_XCLINKFF = "T" + std::to_string(i);
    }
    for (int i = 1; i + 1 < n; i += 2)
        std::swap(chain[static_cast<std::size_t>(i)], chain[static_cast<std::size_t>(i) + 1]);
    return chain;
}

// ---- quantity records --------------------------------------------------------------------------------

// n quantity records for the accumulation, appended to an open quantity-record
// table: hand records (no CAD handle, no handle block) in two positions whose
// groups grow with n, and CAD records with handle blocks in three more.
[[nodiscard]] inline bool fillQuantityRecords(dbf::Table& db, int n) {
    for (int i = 0; i < n; ++i) {
        const bool hand = i % 2 == 0;
        const std::string oz = hand ? "0101000" + std::to_string(1 + i % 4 / 2) : "0102000" + std::to_string(1 + i % 3);
        const std::string handle = hand ? "" : "H" + std::to_string(i);
        const int sheet = 1 + i / 50;  // fifty positions a take-off sheet
        bool ok = db.appendBlank() && db.putString("OBOZ1", "01") && db.putString("OZ", oz) &&
                  db.putNumber("MENGE", 1 + (i % 5) * 0.25 + (i % 13) * 100) && db.putString("CADHANDLE", handle) &&
                  db.putString("CADDWG", hand ? "" : "IN001") &&
                  db.putString("OXRLHANDLE", hand ? "" : "0001" + std::to_string(100000 + i)) &&
                  db.putNumber("AUFM_BLATT", sheet) &&
                  db.putString("AUFM_ZEILE", std::string(1, static_cast<char>('A' + i % 26))) &&
                  db.putNumber("INPUTMODE", hand ? 0 : 8);
        if (ok && !hand) ok = db.putMemo("VISDATA", "[" + handle + "]\r\n");
        if (!ok) return false;
    }
    return db.commit();
}

// Every record in record order with the fields the accumulation writes and
// its deletion mark.
inline std::uint64_t quantityRecordsDigest(dbf::Table& db) {
    Digest d;
    db.setOrder(0);
    for (db.goTop(); !db.eof(); db.skip()) {
        d.add(db.deleted() ? "*" : " ");
        for (const char* f : {"OBOZ1", "OZ", "MENGE", "CADHANDLE", "CADDWG", "OXRLHANDLE", "INPUTMODE"})
            d.add(db.getString(f));
        d.add(db.getMemo("FMS")).add(db.getMemo("VISDATA"));
    }
    return d.value();
}

// ---- cable take-off with ordering terms -------------------------------------------------------

// The bill-of-quantities positions the cable links of the take-off point at.
inline const char* const kCablePositions[] = {"010100010", "010100020", "010100030"};

// A project folder for the cable take-off of n exported cables, and the
// ordering system of its terms (read from a definition file in the folder):
// settings with an OZ mask, the base bill's positions, an empty quantity
// table of revision 3, cable links for five of six cable types (one of them
// to a missing position) and the cable export. Four cables make a line, 32
// lines a board; the export runs twice over the boards, each time with half
// of every board's lines, the second time with the board names in lower
// case, so that lines join boards in the middle of the term list.
[[nodiscard]] inline classification::OYOSYSTEMPTR cableTakeOffProject(const std::filesystem::path& dir, int n) {
    auto file = [&](const char* name) { return (dir / name).string(); };
    std::filesystem::create_directories(dir);
    if (!tender::CHECK_KXSET(file("KXSET.DBF"))) return nullptr;
    {
        tender::KXPROJEKTANGABEN stored(file("KXSET.DBF"));
        stored._XCOZMASKE = "1122PPPPI";
        if (!stored.SAVE2DB(file("KXSET.DBF"))) return nullptr;
    }
    if (!tender::CHECKKXLVPOS(file("3__KXLVPOS.DBF")) || !tender::CHECKKXMA(file("3__KXMA.DBF")) ||
        !data::CHECKKABLINK(file("KABLINK.DBF")))
        return nullptr;
    {
        dbf::Table t;
        if (!t.open(file("3__KXLVPOS.DBF"), dbf::Share::Exclusive)) return nullptr;
        for (const char* oz : kCablePositions)
            if (!t.appendBlank() || !t.putString("OZ", oz) || !t.putString("UPOS", "000") || !t.putNumber("MENGE", 7))
                return nullptr;
        if (!t.commit()) return nullptr;
    }
    const char* const types[] = {"NYM-J", "NYY-J", "H07RN-F", "J-Y(ST)Y", "NHXH", "ZZ-FREI"};
    {
        dbf::Table t;
        if (!t.open(file("KABLINK.DBF"), dbf::Share::Exclusive)) return nullptr;
        for (int k = 0; k < 5; ++k) {
            const std::string oz1 = k == 3 ? "090900090" : kCablePositions[k % 3];
            const std::string oz2 = k % 2 == 0 ? kCablePositions[(k + 1) % 3] : "";
            if (!t.appendBlank() || !t.putString("KABEL_ART", types[k]) || !t.putString("KABEL_DIM", "3x1,5") ||
                !t.putString("VA", "A") || !t.putString("OZ1", oz1) || !t.putString("UPOS1", "000") ||
                !t.putString("OZ2", oz2) || !t.putString("UPOS2", "000"))
                return nullptr;
        }
        if (!t.commit()) return nullptr;
    }
    {
        dbf::Table t;
        if (!t.create(file("CMEXPORT.DBF"), results::cableExportLayout())) return nullptr;
        const int lines = (n + 3) / 4, boards = (lines + 31) / 32;
        int written = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (int b = 0; b < boards; ++b)
                for (int l = pass * 16; l < pass * 16 + 16; ++l)
                    for (int c = 0; c < 4; ++c) {
                        const int line = b * 32 + l;
                        if (line >= lines || line * 4 + c >= n) continue;
                        const int i = written++;
                        const std::string dist = (pass ? "uv " : "UV ") + std::to_string(b + 1);
                        if (!t.appendBlank() || !t.putString("DIST", dist) ||
                            !t.putString("LINENR",
                                         "W" + std::to_string(l + 1) + " | Stromkreis " + std::to_string(l + 1)) ||
                            !t.putString("KNR", std::to_string(c + 1)) ||
                            !t.putString("KNRDSP", "W" + std::to_string(l + 1) + "." + std::to_string(c + 1)) ||
                            !t.putString("KABEL_ART", types[i % 6]) || !t.putString("KABEL_DIM", "3x1,5") ||
                            !t.putString("VA", "A") || !t.putNumber("MENGE", i % 7 == 0 ? 0 : 1 + i % 40 * 0.5) ||
                            !t.putMemo("VISDATA", "[H" + std::to_string(i) + "]\r\n"))
                            return nullptr;
                    }
        if (!t.commit()) return nullptr;
    }
    testsupport::writeAll(dir / "OYOS.INI",
                          "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=11222333\r\n"
                          "Descr=Kabel\r\nUVOZ=01\r\n");
    return classification::OYOSYSTEMS((dir / "OYOS.INI").string()).GETOSYSTEMBYINDEX(1);
}

// The term tree the cable take-off starts from: the system's top item alone.
inline std::unique_ptr<classification::OYOBS> cableTakeOffTerms(const classification::OYOSYSTEMPTR& system) {
    auto terms = std::make_unique<classification::OYOBS>("", system);
    terms->_XAOBLIST.push_back(std::make_shared<classification::OYOB>(system, "00101", "Kabel", ""));
    return terms;
}

// The cable take-off's outputs: the quantity records in record order, the
// terms in list order, the pending view changes and the error list.
inline std::uint64_t cableTakeOffDigest(dbf::Table& records, const classification::OYOBS& terms,
                                        const results::OXM& oxm) {
    Digest d;
    for (records.goTop(); !records.eof(); records.skip()) {
        d.add(records.deleted() ? "*" : " ");
        for (int f = 1; f <= records.fieldCount(); ++f)
            if (records.field(f).type != 'M') d.add(records.getString(f));
        d.add(records.getMemo("VISDATA")).add(records.getMemo("FMS"));
    }
    for (const auto& t : terms._XAOBLIST) d.add(t->_XCOBOZ).add(t->_XCOZ).add(t->_XCDESCR).add(t->_XCSHORTCUT);
    d.add(std::to_string(terms._XAVIEWCHANGES.size()));
    for (const auto& [item, oz] : terms._XAVIEWCHANGES) d.add(item ? item->_XCOZ : "-").add(oz);
    for (const auto& e : oxm._XAKABELERRORS)
        d.add(e->_XCKABELART).add(e->_XCKABELDIM).add(e->_XCVA).add(e->_XCOZ).add(e->_XCERR);
    return d.value();
}

// ---- address labels of a line's devices -----------------------------------------------------

// A line of n cables (at most 9,999, what its labels can number) over n+1
// device ends, in chain order, with what its structure and engine need.
struct LineAddressInputs {
    std::unique_ptr<classification::OYOSYSTEMS> systems;
    std::shared_ptr<classification::OYOBS> structure;
    std::shared_ptr<cables::OXCM> engine;
    std::vector<std::shared_ptr<cables::OXCMSYMBOL>> ends;
    std::vector<cables::OXCMCABLEPTR> cables;
};

// Each cable starts at the end the one before it ended at, every tenth at
// an end five back (a branch); the line starts at its board; every 50th end
// keeps a locked label the counting reaches later, every 7th lies on
// sub-line 2. The definition file goes into the folder.
inline LineAddressInputs lineAddressInputs(const std::filesystem::path& dir, int n) {
    using objects::OXI;
    LineAddressInputs in;
    std::filesystem::create_directories(dir);
    testsupport::writeAll(
        dir / "CABLING.INI",
        "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=005\r\nLevels=3\r\nOZMask=11223333\r\n"
        "Descr=Bus\r\nLEVEL1ClassID=20\r\nLEVEL2ClassID=22\r\nLEVEL3ClassID=23\r\nAPPDATACOUNT=4\r\n"
        "APPDATA1KEY=OXCM_ADRPROP\r\nAPPDATA1VAL=22\r\nAPPDATA2KEY=OXCM_LINEPROP\r\nAPPDATA2VAL=21\r\n"
        "APPDATA3KEY=OXCM_ADRFORMAT\r\nAPPDATA3VAL=A($N4)\r\n"
        "APPDATA4KEY=OXCM_SUBLINE_COUNTSEP\r\nAPPDATA4VAL=0\r\n");
    in.systems = std::make_unique<classification::OYOSYSTEMS>((dir / "CABLING.INI").string());
    const auto system = in.systems->GETOSYSTEMBYINDEX(1);
    in.structure = std::make_shared<classification::OYOBS>(std::string(), system, false, true);
    for (const auto& [oz, descr] : {std::pair{"01", "UV1"}, std::pair{"0101", "HV1"}})
        (void)in.structure->INSERTOB(std::make_shared<classification::OYOB>(system, system->_XCOZ + oz, descr), true,
                                     false);
    in.engine = std::make_shared<cables::OXCM>();
    in.engine->_XOOBS(in.structure);
    in.engine->GETLINESETTINGS();
    for (int i = 0; i <= n; ++i) {
        const std::string handle = "H" + std::to_string(i);
        auto o = std::make_shared<objects::OXIOBJECT>();
        o->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        o->SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
        if (i == 0) o->SETPROPVALUE(OXI::KPROPCMUV, "UV1");
        if (i > 0 && i % 50 == 0) {
            o->SETPROPVALUE(OXI::KPROPLABELSTATUS2, "1");
            char label[16];
            std::snprintf(label, sizeof label, "A%04d", std::min(9999, i + i / 3));
            o->SETPROPVALUE(22, label);
        }
        if (i % 7 == 3) o->SETPROPVALUE(OXI::KPROPECCMSUBLINE, "2");
        auto s = std::make_shared<cables::OXCMSYMBOL>();
        s->_XOOBJECT = o;
        s->_XCHANDLE = handle;
        in.ends.push_back(s);
    }
    for (int i = 0; i < n; ++i) {
        const int from = (i % 10 == 9 && i >= 5) ? i - 5 : i;
        auto c = std::make_shared<cables::OXCMCABLE>(in.engine, in.structure);
        c->_XCDWG = "IN-0001";
        c->_XCSYSNR = "005";
        c->_XCLINENR = "0101";
        c->_XCKNR = std::to_string(i + 1);
        c->_XCHFROM = in.ends[static_cast<std::size_t>(from)]->_XCHANDLE;
        c->_XCHTO = in.ends[static_cast<std::size_t>(i) + 1]->_XCHANDLE;
        c->_XOSYMBOLFROM = in.ends[static_cast<std::size_t>(from)];
        c->_XOSYMBOLTO = in.ends[static_cast<std::size_t>(i) + 1];
        in.cables.push_back(c);
    }
    return in;
}

// The labels, numbers and sub-lines of every end, then the error list.
inline std::uint64_t lineAddressDigest(const LineAddressInputs& in) {
    Digest d;
    for (const auto& s : in.ends) d.add(s->_XCADR).add(std::to_string(s->_XIADR)).add(std::to_string(s->_XISUBLINE));
    for (const auto& e : in.engine->_XAADRERRORS) d.add(e._XCKNR).add(e._XCDWG).add(e._XCERR);
    return d.value();
}

// ---- the cable manager's line check ---------------------------------------------------------

// A line's cable list of n cables as the cable page shows it, on a real
// list view; every third cable is connected already, the others are not
// and none of their ends is in a drawing.
struct CableListInputs {
    std::shared_ptr<cables::OXCM> engine;
    std::vector<cables::OXCMCABLEPTR> cables;
    std::unique_ptr<QTreeWidget> widget;
    std::unique_ptr<gui::ListView> list;
    // The list's rows as the check gets them.
    std::vector<gui::ListViewItem> rows;

    // Back to the state before the check: the cables not connected at the
    // start are not connected again.
    void reset() {
        for (std::size_t i = 0; i < cables.size(); ++i) cables[i]->_XSICONNECT = i % 3 == 0 ? 1 : 0;
    }
};

inline CableListInputs cableListInputs(int n) {
    gui::ensureApplication();
    CableListInputs in;
    in.engine = std::make_shared<cables::OXCM>();
    in.widget = std::make_unique<QTreeWidget>();
    gui::ControlResource res;
    res.kind = gui::Kind::ListView;
    res.name = "LVC";
    in.list = std::make_unique<gui::ListView>(nullptr, res, in.widget.get());
    in.engine->SETUPCABLELV(*in.list);
    const char* const types[] = {"NYM-J", "NYY-J", "H07RN-F"};
    for (int i = 0; i < n; ++i) {
        auto c = std::make_shared<cables::OXCMCABLE>(in.engine, nullptr);
        c->_XCDWG = "IN-0001";
        c->_XCSYSNR = "001";
        c->_XCLINENR = "0101";
        c->_XCKNR = std::to_string(i + 1);
        c->_XCKABELART = types[i % 3];
        c->_XCKABELDIM = i % 4 == 0 ? "5x1,5" : "3x1,5";
        // Every fifth cable has its start open, every seventh its end.
        if (i % 5 != 4) c->_XCHFROM = "H" + std::to_string(i);
        if (i % 7 != 6) c->_XCHTO = "H" + std::to_string(i + 1);
        in.cables.push_back(c);
        in.list->addItem(c->BUILDLVITEM(c));
    }
    in.reset();
    for (int no = 1; no <= in.list->itemCount(); ++no)
        if (auto it = in.list->item(no)) in.rows.push_back(*it);
    return in;
}

// The rows of the list after the check: their texts and images, and how
// many rows the check rewrote.
inline std::uint64_t cableListDigest(const CableListInputs& in, int rewritten) {
    Digest d;
    d.add(std::to_string(rewritten));
    const gui::ListView& lv = *in.list;
    for (int no = 1; no <= lv.itemCount(); ++no) {
        for (int col = 1; col <= lv.columnCount(); ++col) d.add(lv.text(no, lv.column(col).name));
        const gui::ListViewItem* it = lv.itemRef(no);
        d.add(std::to_string(it ? it->image : -1));
    }
    for (const auto& c : in.cables) d.add(c->_XCHFROMSTATUS).add(c->_XCHTOSTATUS);
    return d.value();
}

// ---- fire-detector layout -------------------------------------------------------------------------

// A comb-shaped room outline (drawing units) for about n detector places:
// n/16 teeth of 1000 wide,
// 6000 high, 1000 apart, standing on a spine 3000 high; every tenth tooth
// is 500 shorter. The first corner is repeated at the end.
inline std::vector<common::OXGPOINT3D> combRoom(int places) {
    using common::OXGPOINT3D;
    const int n = std::max(1, places / 16);
    const double width = (2.0 * n - 1.0) * 1000.0, spine = 3000.0;
    auto top = [&](int tooth) { return spine + (tooth % 10 == 7 ? 5500.0 : 6000.0); };
    std::vector<OXGPOINT3D> pts{OXGPOINT3D(0, 0), OXGPOINT3D(width, 0)};
    for (int t = n - 1; t >= 0; --t) {
        const double x0 = 2000.0 * t, x1 = x0 + 1000.0;
        pts.emplace_back(x1, t == n - 1 ? top(t) : spine);
        if (t != n - 1) pts.emplace_back(x1, top(t));
        pts.emplace_back(x0, top(t));
        if (t != 0) pts.emplace_back(x0, spine);
    }
    pts.emplace_back(0, 0);
    return pts;
}

// The detector places laid into the comb for about n places: eight rows,
// two columns per tooth, fields of 700 x 900, 300 to the walls. Into the
// places of the given calculation, which may have laid out rooms before.
inline bool layCombDetectorPlaces(building::BMACHECKPOSITION& check, const std::vector<common::OXGPOINT3D>& room,
                                  int places) {
    const int n = std::max(1, places / 16);
    check.INIT(room, 8, 2L * n, 700.0, 900.0, 300.0, 1, 2.0 * n, 9.0);
    return check.CALC();
}

// A square hall for about n detector places: L x L fields of 700 x 900
// (L the root of n), 300 to the walls. The first corner is repeated.
inline int hallSide(int places) { return std::max(1, static_cast<int>(std::lround(std::sqrt(places)))); }

inline std::vector<common::OXGPOINT3D> hallRoom(int places) {
    using common::OXGPOINT3D;
    const int l = hallSide(places);
    const double w = 700.0 * l, h = 900.0 * l;
    return {OXGPOINT3D(0, 0), OXGPOINT3D(w, 0), OXGPOINT3D(w, h), OXGPOINT3D(0, h), OXGPOINT3D(0, 0)};
}

inline bool layHallDetectorPlaces(building::BMACHECKPOSITION& check, const std::vector<common::OXGPOINT3D>& room,
                                  int places) {
    const int l = hallSide(places);
    check.INIT(room, l, l, 700.0, 900.0, 300.0, 1, 0.7 * l, 0.9 * l);
    return check.CALC();
}

inline std::vector<common::OXGPOINT3D> combDetectorPlaces(const std::vector<common::OXGPOINT3D>& room, int places,
                                                          bool* ok = nullptr) {
    building::BMACHECKPOSITION check;
    const bool done = layCombDetectorPlaces(check, room, places);
    if (ok) *ok = done;
    return check._XAINSERTPOINTS;
}

inline std::uint64_t pointsDigest(const std::vector<common::OXGPOINT3D>& points) {
    Digest d;
    d.add(std::to_string(points.size()));
    for (const auto& p : points) d.add(p.ASSTRING());
    return d.value();
}

}  // namespace tamo::testsupport::growth
