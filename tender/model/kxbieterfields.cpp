/*
 * Derives the column names of one bidder from the number at the start of its OZ and adds those
 * columns to the tables of a revision. The number goes into the names unpadded, so OZ "03" leads
 * to "EP_3" and "GB_3". Both structure checks ask namesFit first and touch nothing when a name
 * would be too long.
 */
#include "tender/model/kxbieterfields.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "classification/oyob.h"
#include "data/dbstruct.h"
#include "platform/fs/fs.h"

namespace tamo::tender {

namespace {
constexpr std::size_t kMaxColumnName = 10;
}

long KXBIETERFIELDS::bidderNumberOf(const std::string& oz) {
    std::size_t i = oz.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    long n = 0;
    // Stops at the first character that is no digit: "12.4" gives 12, "A3" gives 0.
    for (; i < oz.size() && std::isdigit(static_cast<unsigned char>(oz[i])); ++i) {
        n = n * 10 + (oz[i] - '0');
        if (n > 1000000000L) break;  // far beyond any column name
    }
    return n;
}

long KXBIETERFIELDS::GETBIETERNRFROMOB(const classification::OYOB& bidder) { return bidderNumberOf(bidder._XCOZ); }

KXBIETERFIELDS::KXBIETERFIELDS(const classification::OYOB& bidder) : KXBIETERFIELDS(GETBIETERNRFROMOB(bidder)) {}

KXBIETERFIELDS::KXBIETERFIELDS(long bidderNumber) : _XIBIETERNR(bidderNumber) {
    const std::string n = std::to_string(bidderNumber);
    _XCEP = "EP_" + n;
    _XCEP1 = "EP1_" + n;
    _XCEP2 = "EP2_" + n;
    _XCEP3 = "EP3_" + n;
    _XCEP4 = "EP4_" + n;
    _XCGB = "GB_" + n;
    _XCGBT = "GBT_" + n;
    _XCSKIP = "SKIP_" + n;
    _XCSKIPDESCR = "SKIPD_" + n;
}

// "SKIPD_" takes six of the ten characters, so four digits remain: 9999 fits, 10000 does not.
bool KXBIETERFIELDS::namesFit() const {
    return _XCSKIPDESCR.size() <= kMaxColumnName && _XCGBT.size() <= kMaxColumnName;
}

bool KXBIETERFIELDS::CHECKLVSTRUCTURE(const std::string& positionTable) const {
    if (!namesFit()) return true;
    // The note column is kept without decimals: in a character field they
    // would be read as part of its width.
    const dbf::Structure wanted = {
        {_XCEP, 'N', 10, 2},  {_XCEP1, 'N', 10, 2}, {_XCEP2, 'N', 10, 2}, {_XCEP3, 'N', 10, 2},
        {_XCEP4, 'N', 10, 2}, {_XCGB, 'N', 12, 2},  {_XCSKIP, 'L', 1, 0}, {_XCSKIPDESCR, 'C', 20, 0},
    };
    // A result of 1 means columns were added; the index of the same name (.NTX) is then dropped.
    // The error code keeps a missing index from throwing.
    if (data::CHECKDBFSTRUCTURE(positionTable, wanted) == 1) {
        std::filesystem::path index = fs::resolvePath(positionTable);
        index.replace_extension(".NTX");
        std::error_code ec;
        std::filesystem::remove(fs::resolvePath(index), ec);
    }
    return true;
}

bool KXBIETERFIELDS::CHECKLVSTRUCTSTRUCTURE(const std::string& titleTable) const {
    if (!namesFit()) return true;
    data::CHECKDBFSTRUCTURE(titleTable, {{_XCGB, 'N', 12, 2}, {_XCGBT, 'N', 12, 2}});
    return true;
}

}  // namespace tamo::tender
