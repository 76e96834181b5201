#pragma once
// The Excel writer of the tendering reports and the cable pulling cards: the
// general writer with the page-header placeholders of a tendering template
// filled from the project data and the current revision.
#include <string>

#include "app/oxxl.h"
#include "common/date.h"

namespace tamo::tender {

class KXPROJEKTANGABEN;
class ProjectRevisions;

class KXXL : public app::OXXL {
public:
    using app::OXXL::OXXL;

    // Fills, in the header cache and written back once, "$T$", "$PA$",
    // "$PN$", "$PB$", "$BN$", "$RN$", "$AUFM$", "$B$", "$D$", "$AVON$",
    // "$ABIS$" and "$BS$". "$RN$" is the invoice number of the current
    // revision, empty when the list passed does not hold it.
    KXXL& HEADER(const KXPROJEKTANGABEN& project, const ProjectRevisions& revisions, long takeOffSheet,
                 const std::string& textB, const std::string& textD, long firstTakeOff, long lastTakeOff,
                 const std::string& title = {});
    // "$PA$", "$PN$", "$PB$", "$BN$", "$D$", "$T$", header by header.
    KXXL& APHEADER(const KXPROJEKTANGABEN& project, const std::string& textD, const std::string& title);
    // "$PA$", "$PN$", "$PB$", "$BN$", "$DV$", "$DB$" (dates in the program's
    // format), "$D$", header by header.
    KXXL& TIMEHEADER(const KXPROJEKTANGABEN& project, const std::string& textD, const Date& start, const Date& end);
};

}  // namespace tamo::tender
