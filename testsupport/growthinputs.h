#pragma once
// Synthetic inputs of a chosen size for the services whose cost must grow
// with the project, shared by the growth benchmarks and the tests that pin
// the services' outputs on the same inputs. Every input is deterministic: the
// same size gives the same input on every run and machine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "building/rplines.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "platform/dbf/dbf.h"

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
        chain[static_cast<std::size_t>(i + 30)]->_XCLINKFF = "T" + std::to_string(i);
    }
    for (int i = 1; i + 1 < n; i += 2) std::swap(chain[static_cast<std::size_t>(i)], chain[static_cast<std::size_t>(i + 1)]);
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
        bool ok = db.appendBlank() && db.putString("OBOZ1", "01") && db.putString("OZ", oz) &&
                  db.putNumber("MENGE", 1 + (i % 5) * 0.25 + (i % 13) * 100) && db.putString("CADHANDLE", handle) &&
                  db.putString("CADDWG", hand ? "" : "IN001") &&
                  db.putString("OXRLHANDLE", hand ? "" : "0001" + std::to_string(100000 + i)) &&
                  db.putNumber("AUFM_BLATT", 1 + i / 50) && db.putString("AUFM_ZEILE", std::string(1, static_cast<char>('A' + i % 26))) &&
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

}  // namespace tamo::testsupport::growth
