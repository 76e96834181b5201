#include "tender/kxxl.h"

#include "common/tenderlink.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/revisionlinks.h"

namespace tamo::tender {

namespace {

// The invoice number is element 18 of a revision record.
constexpr std::size_t kInvoiceNumber = 17;

}  // namespace

KXXL& KXXL::HEADER(const KXPROJEKTANGABEN& project, const ProjectRevisions& revisions, long takeOffSheet,
                   const std::string& textB, const std::string& textD, long firstTakeOff, long lastTakeOff,
                   const std::string& title) {
    LOADHEADERCACHE();
    std::string invoice;
    const int position = revisions.GETREVINDEX(common::currentRevisionNumber());
    if (position > 0) {
        const KXREVENTRY rev = revisions.GETREV(position);
        if (rev.size() > kInvoiceNumber) invoice = rev[kInvoiceNumber].textOr();
    }
    WRITEHEADERITEMFAST("$T$", title);
    WRITEHEADERITEMFAST("$PA$", project.CAUFTRAGGEBER());
    WRITEHEADERITEMFAST("$PN$", project._XCPROJEKTNUMMER);
    WRITEHEADERITEMFAST("$PB$", project._XCPROJEKTBEZ);
    WRITEHEADERITEMFAST("$BN$", project._XCBESTELLNR);
    WRITEHEADERITEMFAST("$RN$", invoice);
    WRITEHEADERITEMFAST("$AUFM$", std::to_string(takeOffSheet));
    WRITEHEADERITEMFAST("$B$", textB);
    WRITEHEADERITEMFAST("$D$", textD);
    WRITEHEADERITEMFAST("$AVON$", std::to_string(firstTakeOff));
    WRITEHEADERITEMFAST("$ABIS$", std::to_string(lastTakeOff));
    WRITEHEADERITEMFAST("$BS$", common::currentRevisionDescription());
    STOREHEADERCACHE();
    return *this;
}

KXXL& KXXL::APHEADER(const KXPROJEKTANGABEN& project, const std::string& textD, const std::string& title) {
    WRITEHEADERITEM("$PA$", project.CAUFTRAGGEBER());
    WRITEHEADERITEM("$PN$", project._XCPROJEKTNUMMER);
    WRITEHEADERITEM("$PB$", project._XCPROJEKTBEZ);
    WRITEHEADERITEM("$BN$", project._XCBESTELLNR);
    WRITEHEADERITEM("$D$", textD);
    WRITEHEADERITEM("$T$", title);
    return *this;
}

KXXL& KXXL::TIMEHEADER(const KXPROJEKTANGABEN& project, const std::string& textD, const Date& start, const Date& end) {
    WRITEHEADERITEM("$PA$", project.CAUFTRAGGEBER());
    WRITEHEADERITEM("$PN$", project._XCPROJEKTNUMMER);
    WRITEHEADERITEM("$PB$", project._XCPROJEKTBEZ);
    WRITEHEADERITEM("$BN$", project._XCBESTELLNR);
    WRITEHEADERITEM("$DV$", dtoc(start));
    WRITEHEADERITEM("$DB$", dtoc(end));
    WRITEHEADERITEM("$D$", textD);
    return *this;
}

}  // namespace tamo::tender
