#pragma once
// Handle translation after a copy in the CAD drawing (service 333): the
// copied boards and drawing transitions get their items in the structures,
// the cables between copied symbols are duplicated onto the copies, and the
// copied transition symbols learn their new transition.
#include <string>
#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"

namespace tamo::cables {

class OXTRANS {
public:
    // The CAD side's files, in the project folder unless said otherwise.
    static constexpr const char* kHandleFile = "OXTRANS.IPC";  // in the temporary folder
    static constexpr const char* kBoardFile = "OXTDIST.DBF";
    static constexpr const char* kLinkFile = "OXTLINK.DBF";
    static constexpr const char* kTransferTable = "OXTRANS.DBF";
    static constexpr const char* kTransferIndex = "OXTRANS.NTX";
    static constexpr std::size_t kKeyWidth = 30;

    OXTRANS() = default;
    ~OXTRANS();
    OXTRANS(const OXTRANS&) = delete;
    OXTRANS& operator=(const OXTRANS&) = delete;

    // The five steps in order; each runs whatever the one before answered.
    void PROCESS();
    void DESTROY() { CLEANUP(); }
    void CLEANUP();
    // Reports a problem; only with `show` in an "Info" box. TRUE.
    bool ERROR(const std::string& text, bool show = false);

    // The copy's handle for an old key ("drawing-handle") of that kind, or "".
    std::string GETNEWHANDLE(const std::string& key, const std::string& kind);
    // The new line item OZ for system OZ + line item OZ, or "".
    std::string GETNEWLINE(const std::string& line) const;
    // The new transition item OZ for an old one, or "".
    std::string GETNEWLINK(const std::string& link) const;

    bool CHECKCMOBS();
    bool CHECKLINKOBS();
    bool OPENDBS();
    bool UPDATECMDATA();
    bool UPDATEEDB();

    // {old full OZ, new full OZ} of the copied boards, in the CAD side's order.
    std::vector<std::pair<std::string, std::string>> _XAOZPAIRS;
    // {old item OZ, new item OZ} of the copied transitions.
    std::vector<std::pair<std::string, std::string>> _XALINKPAIRS;
    // {handle of a copied symbol, its new transition item OZ}.
    std::vector<std::pair<std::string, std::string>> _XALINKSYMS;
    app::OXDBSERVERPTR _XOTRANSDB;
    // Every reported text, shown or not.
    std::vector<std::string> _XAERRORS;
};

// The routine of service 333.
bool OXTRANSACTION();
// Registers the routine for service 333.
void installHandleTranslation();

}  // namespace tamo::cables
