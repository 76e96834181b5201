/*
 * Loads conductor entries from an INI file and answers length and load limits for one selected
 * entry. The constructors fill _XASTDS through INIT; SETCABLE then has to find a matching entry
 * before GETMAXLENGTH and GETMAXLOAD give figures for that cable.
 */
#include "cables/oxcmstdman.h"

#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cables/oxcmcable.h"
#include "platform/fs/fs.h"

namespace tamo::cables {

// Entry 1 uses the keys D1, D1_M1, D1_W1, D1_M2 and so on. The first length that is missing or not
// positive ends the list, so numbering must have no gaps. Both vectors always get the same size.
bool OXCMSTDMANSTD::READFROMFILE(app::OYINIFILE& file, const std::string& section, int n, bool threePhase) {
    const std::string stem = "D" + std::to_string(n);
    _XL3P = threePhase;
    _XFCONDUCTORSIZE = file.GETFLOATVALUE(section, stem, 0);
    _XALOAD.clear();
    _XALENGTH.clear();
    for (int i = 1;; ++i) {
        const double length = file.GETFLOATVALUE(section, stem + "_M" + std::to_string(i), 0);
        if (length <= 0) break;
        _XALENGTH.push_back(length);
        _XALOAD.push_back(file.GETFLOATVALUE(section, stem + "_W" + std::to_string(i), 0));
    }
    return true;
}

// Each bound closes its band exclusively. With loads 10, 20 and lengths 100, 80, a load of 9 gives
// 100 and a load of 10 gives 80. Bounds must ascend, or a band becomes empty.
double OXCMSTDMANSTD::GETMAXLENGTH(double load) const {
    double lower = 0;
    for (std::size_t i = 0; i < _XALOAD.size(); ++i) {
        if (lower <= load && load < _XALOAD[i]) return _XALENGTH[i];
        lower = _XALOAD[i];
    }
    // At or above the last bound, or below zero: the last length.
    return _XALENGTH.empty() ? 0 : _XALENGTH.back();
}

double OXCMSTDMANSTD::FMAXLOAD() const { return _XALOAD.empty() ? 0 : _XALOAD.back(); }

OXCMSTDMAN::OXCMSTDMAN() {
    const app::OYSETUP* s = app::appObject();
    const std::string dir = s ? s->CSOFT2() : std::string();
    INIT(dir.empty() ? app::_INIFILE("OXSTDMAN.INI") : fs::join(dir, "OXSTDMAN.INI").string());
}

OXCMSTDMAN::OXCMSTDMAN(const std::string& path) { INIT(path); }

void OXCMSTDMAN::INIT(const std::string& path) {
    if (!fs::fileExists(path)) return;
    app::OYINIFILE file(path);
    for (const auto& [section, threePhase] : {std::pair{"1P", false}, std::pair{"3P", true}}) {
        // Before C++20 a lambda cannot capture a structured binding, but it can capture this copy.
        const std::string name = section;
        const int count = app::COUNTEDENTRIES(file, section, "HOWMANY", [&name](int n) {
            return app::COUNTEDENTRY{name, "D" + std::to_string(n)};
        });
        for (int n = 1; n <= count; ++n) {
            OXCMSTDMANSTD entry;
            entry.READFROMFILE(file, section, n, threePhase);
            _XASTDS.push_back(std::move(entry));
        }
    }
}

// On false, the previously selected entry stays current, so check the result before asking for
// limits.
bool OXCMSTDMAN::SETCABLE(const OXCMCABLE& cable) {
    _XL3P = cable.GET3P();
    _XFCONDUCTORSIZE = cable.GETCONDUCTORSIZE();
    return _XFCONDUCTORSIZE > 0 && SEEKSTD();
}

bool OXCMSTDMAN::SEEKSTD() {
    for (const auto& entry : _XASTDS) {
        // Sizes are compared exactly, without tolerance, and the first match wins.
        if (entry._XFCONDUCTORSIZE == _XFCONDUCTORSIZE && entry._XL3P == _XL3P) {
            _XOCURRENTSTD = entry;
            return true;
        }
    }
    return false;
}

double OXCMSTDMAN::GETMAXLENGTH(double load) const { return _XOCURRENTSTD.GETMAXLENGTH(load); }

double OXCMSTDMAN::GETMAXLOAD() const { return _XOCURRENTSTD.FMAXLOAD(); }

}  // namespace tamo::cables
