// The cables of a line: loading, the chain from the board, sort numbers,
// cable numbers, copies, the cables at a symbol and line membership.
#include "cables/cmtable.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "drawings/oxdwgs.h"
#include "objects/oxidoc.h"
#include "objects/oxiobject.h"

namespace tamo::cables {

using cmtable::cmPad;

using objects::OXI;

std::vector<OXCMCABLEPTR> OXCM::CABLE2ARRAY(const std::string& system, const std::string& line, bool allDrawings) {
    std::vector<OXCMCABLEPTR> out;
    if (!_XODB) return out;
    auto& db = *_XODB;
    const std::string sys = common::trimSpaces(system), ln = common::trimSpaces(line);
    auto self = weak_from_this().lock();
    if (allDrawings) {
        db.setOrder(2);
        if (db.seek(system + line)) {
            for (; !db.eof(); db.skip()) {
                if (common::trimSpaces(db.getString("SYSNR")) != sys ||
                    common::trimSpaces(db.getString("LINENR")) != ln)
                    break;
                auto c = std::make_shared<OXCMCABLE>(self, _OOBS);
                c->READFROMDB(db);
                if (_XODWGS && _XODWGS->SEEKDWGLOGICAL(c->_XCDWG)) out.push_back(c);
            }
        }
        db.setOrder(1);
    } else {
        const std::string dwg = currentDrawing();
        if (!dwg.empty()) {
            db.setOrder(1);
            if (db.seek(cmPad(dwg, 8) + system + line)) {
                for (; !db.eof(); db.skip()) {
                    if (common::trimSpaces(db.getString("DWG")) != common::trimSpaces(dwg) ||
                        common::trimSpaces(db.getString("SYSNR")) != sys ||
                        common::trimSpaces(db.getString("LINENR")) != ln)
                        break;
                    auto c = std::make_shared<OXCMCABLE>(self, _OOBS);
                    c->READFROMDB(db);
                    out.push_back(c);
                }
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const OXCMCABLEPTR& a, const OXCMCABLEPTR& b) {
        return cmPad(a->_XCDWG, 8) + cmPad(a->_XCSORTNR, 4) < cmPad(b->_XCDWG, 8) + cmPad(b->_XCSORTNR, 4);
    });
    _XAC = out;
    return out;
}

namespace {

// A cable end's handle as the chain compares it, held with the others in
// one array of 16 bytes each: up to 14 bytes in place, a longer one by the
// address of its text (never equal to one in place: the lengths differ).
class HandleKey {
public:
    HandleKey() = default;
    explicit HandleKey(const std::string& text) {
        if (text.size() < sizeof bytes_) {
            std::memcpy(bytes_, text.data(), text.size());
            size_ = static_cast<unsigned char>(text.size());
        } else {
            const std::string* at = &text;
            std::memcpy(bytes_, &at, sizeof at);  // NOLINT(bugprone-sizeof-expression): the pointer is kept
            size_ = kLong;
        }
    }
    bool operator==(const HandleKey& other) const {
        if (size_ == kLong && other.size_ == kLong) return longText() == other.longText();
        return size_ == other.size_ && std::memcmp(bytes_, other.bytes_, sizeof bytes_) == 0;
    }

private:
    static constexpr unsigned char kLong = 0xff;
    const std::string& longText() const {
        const std::string* at = nullptr;
        std::memcpy(&at, bytes_, sizeof at);  // NOLINT(bugprone-sizeof-expression): the pointer is kept
        return *at;
    }
    char bytes_[15] = {};
    unsigned char size_ = 0;
};
static_assert(sizeof(HandleKey) == 16);

// What following the chain asks of a cable's ends, read once in list order.
struct ChainKeys {
    HandleKey from, to;
};
// Whether a cable has no drawing transition at its start, at its end.
constexpr unsigned char kNoLinkFF = 1, kNoLinkTT = 2;

}  // namespace

std::vector<OXCMCABLEPTR> OXCM::SORTCABLE(const std::vector<OXCMCABLEPTR>& cables, const std::string& lineDescr,
                                          OXMKABZLERRORSINK* sink) const {
    const int n = static_cast<int>(cables.size());
    auto at = [&cables](int i) -> const OXCMCABLE& { return *cables[static_cast<std::size_t>(i - 1)]; };
    const std::string drawing = _XODWG ? _XODWG->_XCPHYSICALNAME : _XCDWG;
    int start = 0;
    for (int i = 1; i <= n && !start; ++i)
        if (at(i)._XCLINKFT.empty() && num::val(at(i)._XCSORTNR) == 1) start = i;
    if (!start) {
        if (sink) sink->_XAKABZLERRORS.emplace_back(lineDescr, drawing, app::_T("Kein Startkabel gefunden."));
        return {};
    }
    // The cable objects are large and far apart in memory: each is read
    // once, in list order and asking for the ones a few places ahead, and
    // its share for the answer taken then. The chain is followed on the
    // copies of its keys; the answer is made of the shares in chain order.
    constexpr int kAhead = 16;
    std::vector<ChainKeys> keys(static_cast<std::size_t>(n) + 1);
    std::vector<unsigned char> links(static_cast<std::size_t>(n) + 1, 0);
    std::vector<OXCMCABLEPTR> shares(cables.size());
    // The positions of the cables by their drawing transition at the start,
    // ascending. Most cables have none: their positions are gathered only
    // when a transition without item asks for them.
    std::unordered_map<std::string, std::vector<int>> byLinkFF;
    for (int j = 1; j <= n; ++j) {
        if (j + kAhead <= n) {
            // The fields read here lead the cable, beside its counts.
            const OXCMCABLE* ahead = cables[static_cast<std::size_t>(j + kAhead - 1)].get();
            __builtin_prefetch(&ahead->_XCHFROM, 1);
            __builtin_prefetch(&ahead->_XCLINKTT);
            __builtin_prefetch(reinterpret_cast<const char*>(&ahead->_XCLINKFF + 1) - 1);
        }
        const OXCMCABLE& c = at(j);
        ChainKeys& k = keys[static_cast<std::size_t>(j)];
        k.from = HandleKey(c._XCHFROM);
        k.to = HandleKey(c._XCHTO);
        const bool noLinkFF = c._XCLINKFF.empty();
        links[static_cast<std::size_t>(j)] = static_cast<unsigned char>((noLinkFF ? kNoLinkFF : 0) |
                                                                        (c._XCLINKTT.empty() ? kNoLinkTT : 0));
        if (!noLinkFF) byLinkFF[c._XCLINKFF].push_back(j);
        shares[static_cast<std::size_t>(j - 1)] = cables[static_cast<std::size_t>(j - 1)];
    }
    std::vector<int> chain;
    chain.reserve(static_cast<std::size_t>(n));
    std::vector<bool> inChain(static_cast<std::size_t>(n) + 2, false);
    // The first position at or after i that is not in the chain yet (n + 1
    // when there is none): a chained cable points past itself, and the
    // pointers are shortened on the way, so a round does not walk again over
    // the cables earlier rounds took.
    std::vector<int> freeFrom(static_cast<std::size_t>(n) + 2);
    for (int i = 0; i <= n + 1; ++i) freeFrom[static_cast<std::size_t>(i)] = i;
    auto nextFree = [&freeFrom](int i) {
        int root = i;
        while (freeFrom[static_cast<std::size_t>(root)] != root) root = freeFrom[static_cast<std::size_t>(root)];
        while (freeFrom[static_cast<std::size_t>(i)] != root) {
            const int up = freeFrom[static_cast<std::size_t>(i)];
            freeFrom[static_cast<std::size_t>(i)] = root;
            i = up;
        }
        return root;
    };
    std::optional<std::vector<int>> withoutLinkFF;
    auto positionsOf = [&](const std::string& ff) -> const std::vector<int>* {
        if (!ff.empty()) {
            const auto hit = byLinkFF.find(ff);
            return hit == byLinkFF.end() ? nullptr : &hit->second;
        }
        if (!withoutLinkFF) {
            withoutLinkFF.emplace();
            for (int j = 1; j <= n; ++j)
                if (links[static_cast<std::size_t>(j)] & kNoLinkFF) withoutLinkFF->push_back(j);
        }
        return withoutLinkFF->empty() ? nullptr : &*withoutLinkFF;
    };
    std::unordered_map<std::string, int> transits;  // transition item -> next search position
    auto add = [&](int i) {
        chain.push_back(i);
        inChain[static_cast<std::size_t>(i)] = true;
        freeFrom[static_cast<std::size_t>(i)] = i + 1;
    };
    for (;;) {
        int i = start;
        bool added = false;
        for (;;) {
            i = nextFree(i);
            if (i > n) break;
            if (added && !(keys[static_cast<std::size_t>(chain.back())].to == keys[static_cast<std::size_t>(i)].from))
                break;
            add(i);
            added = true;
            if (links[static_cast<std::size_t>(i)] & kNoLinkTT) {
                ++i;
                if (i <= n && inChain[static_cast<std::size_t>(i)]) break;
                continue;
            }
            const OXCMCABLE& c = at(i);
            int& searchFrom = transits.try_emplace(c._XCLINKTF, 1).first->second;
            int found = 0;
            if (const std::vector<int>* positions = positionsOf(c._XCLINKTF)) {
                const auto pos = std::lower_bound(positions->begin(), positions->end(), searchFrom);
                if (pos != positions->end()) found = *pos;
            }
            searchFrom = found ? found + 1 : 1;
            if (!found) {
                if (sink)
                    sink->_XAKABZLERRORS.emplace_back(c.BUILDNAME(), drawing,
                                                      app::_T("Keine Verbindung für Zeichnungsübergang gefunden."));
                break;
            }
            if (inChain[static_cast<std::size_t>(found)]) {
                if (sink)
                    sink->_XAKABZLERRORS.emplace_back(c.BUILDNAME(), drawing, app::_T("Kabel in Endlos-Schleife."));
                break;
            }
            add(found);
            i = found;
        }
        if (!added) break;
    }
    std::vector<OXCMCABLEPTR> out;
    out.reserve(cables.size());
    for (const int i : chain) out.push_back(std::move(shares[static_cast<std::size_t>(i - 1)]));
    for (int i = 1; i <= n; ++i)
        if (!inChain[static_cast<std::size_t>(i)]) out.push_back(std::move(shares[static_cast<std::size_t>(i - 1)]));
    return out;
}

bool OXCM::STORESORTNR(const std::vector<OXCMCABLEPTR>& listed) {
    if (!_XODB) return true;
    auto& db = *_XODB;
    int position = 0;
    bool all = true;
    for (const auto& cable : listed) {
        ++position;
        if (!cable || !SEEKCABLE(*cable)) continue;
        // A row the user did not wait for keeps its old order.
        if (!db.LOCKREC(cable->BUILDNAME())) {
            all = false;
            continue;
        }
        cable->_XCSORTNR = common::LEAD0(position, 4);
        // The link fields an older table does not have yet are passed over.
        const auto link = [&db](const char* field, const std::string& value) {
            return db.fieldPos(field) == 0 || db.putString(field, value);
        };
        bool ok = db.putString("SORTNR", cable->_XCSORTNR) && link("LINKFF", cable->_XCLINKFF) &&
                  link("LINKFT", cable->_XCLINKFT) && link("LINKTF", cable->_XCLINKTF) &&
                  link("LINKTT", cable->_XCLINKTT);
        ok = ok && db.commit();
        if (!ok) {
            // A failed write ends the run: the caller undoes it whole.
            all = false;
            break;
        }
    }
    db.unlock();
    db.setOrder(1);
    return all;
}

std::string OXCM::GETNEXTKABELNR(const std::string& system, const std::string& line) {
    if (!_XODB) return common::LEAD0(1, 4);
    return common::LEAD0(highestNumber(system, line) + 1, 4);
}

OXCMCABLEPTR OXCM::CLONECABLE(const OXCMCABLE& source, bool withExtras) {
    auto c = std::make_shared<OXCMCABLE>(weak_from_this().lock(), _OOBS);
    c->_XCDWG = source._XCDWG;
    c->_XCSYSNR = source._XCSYSNR;
    c->_XCLINENR = source._XCLINENR;
    c->_XCKNR = GETNEXTKABELNR(source._XCSYSNR, source._XCLINENR);
    c->_XCKABELART = source._XCKABELART;
    c->_XCKABELDIM = source._XCKABELDIM;
    c->_XCVA = source._XCVA;
    if (withExtras) {
        c->_XSIANZAHL = source._XSIANZAHL;
        c->_XAADDCABLE = source._XAADDCABLE;  // held by value: copies
    }
    return c;
}

std::vector<OXCMCABLEPTR> OXCM::GETCONNECTEDCABLES(const std::string& handleIn) {
    std::vector<OXCMCABLEPTR> out;
    const std::string dwg = currentDrawing();
    if (!_XODB || dwg.empty()) return out;
    auto& db = *_XODB;
    const std::string handle = common::trimSpaces(handleIn);
    const std::string key = cmPad(dwg, 8) + handle;
    auto self = weak_from_this().lock();
    for (const auto& [order, field, cargo] : {std::tuple{3, "HFROM", true}, std::tuple{4, "HTO", false}}) {
        db.setOrder(order);
        if (!db.seek(key)) continue;
        for (; !db.eof(); db.skip()) {
            const std::string end = db.getString(field);
            if (db.getString("DWG") + cp::utf8Left(end, cp::utf8Length(handle)) != key) break;
            if (common::trimSpaces(end) != handle) continue;
            auto c = std::make_shared<OXCMCABLE>(self, _OOBS);
            c->READFROMDB(db);
            c->_XUCARGO = cargo;
            out.push_back(c);
        }
    }
    db.setOrder(1);
    return out;
}

bool OXCM::SETLINEPROP(objects::OXIOBJECT& object) {
    object.DELPROP(OXI::KPROPCMOSYSTEM1);
    object.DELPROP(OXI::KPROPCMLINE1);
    const std::string dwg = currentDrawing();
    if (!_XODB || dwg.empty()) return true;
    auto& db = *_XODB;
    // The handle padded to its field: a shorter handle must not find a longer one.
    const std::string key = cmPad(dwg, 8) + cmPad(common::trimSpaces(object.GETPROPVALUE(OXI::KPROPCADHANDLE)), 20);
    for (int order : {3, 4}) {
        db.setOrder(order);
        if (db.seek(key)) {
            object.SETPROPVALUE(OXI::KPROPCMOSYSTEM1, db.getString("SYSNR"));
            object.SETPROPVALUE(OXI::KPROPCMLINE1, db.getString("LINENR"));
            break;
        }
    }
    db.setOrder(1);
    return true;
}

bool OXCM::SETLINEPROPGLOBAL(objects::OXIDOC& database) {
    database.ITERATEDB([this](objects::OXIOBJECT& o) { return SETLINEPROP(o); });
    return true;
}

}  // namespace tamo::cables
