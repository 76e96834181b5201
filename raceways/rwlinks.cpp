#include "raceways/rwlinks.h"

#include "raceways/dialogs/racewaydialogs.h"
#include "raceways/oxvstypes.h"
#include "raceways/rwdata.h"
#include "raceways/rwprompt.h"

namespace tamo::raceways {

namespace {

class RacewayBoxes : public OXBOXESLINK {
public:
    explicit RacewayBoxes(const std::string& folder) : boxes_(folder) {}
    std::optional<BoxEntry> GETBOXBYID(int id) const override {
        const OXBOXPTR box = boxes_.GETBOXBYID(id);
        if (!box) return std::nullopt;
        return BoxEntry{box->_XIID, box->_XCDESCR};
    }

private:
    OXBOXES boxes_;
};

}  // namespace

std::unique_ptr<OXBOXESLINK> makeRacewayBoxes(const std::string& masterDataFolder) {
    return std::make_unique<RacewayBoxes>(masterDataFolder);
}

void installRacewayLinks() {
    // Read when the cable engine asks, so the master-data folder of that moment counts.
    common::setRwPromptMaker([] { return std::make_unique<RWPROMPT>(); });
    // Likewise the boxes: every evaluation reads the file afresh.
    setBoxesMaker([] { return makeRacewayBoxes(racewayMasterDataFolder()); });
    installRacewayDialogs();
}

}  // namespace tamo::raceways
