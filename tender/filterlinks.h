#pragma once
// What the GAEB dialogs take from the company-interface filters: the last
// folder an exchange file was chosen in, and the log viewer. Until the
// filters are installed the last folder is the per-user folder (there is no
// drive root to start from) and choosing a file remembers nothing; the log
// viewer is the filters' dialog class, opened by name.
#include <string>

#include "app/ui/mbox.h"

namespace tamo::tender {

class FilterLinks {
public:
    virtual ~FilterLinks() = default;
    virtual std::string KXFILTERGETLASTPATH();
    virtual void KXFILTERSETLASTPATH(const std::string& /*folder*/) {}
};

// The installed links; nullptr restores the built-in.
FilterLinks& filterLinks();
void setFilterLinks(FilterLinks* links);

// The log viewer on a file, modal; with `oem` its lines are converted from
// the OEM character set. A notice while the filters are not installed.
void KXFILTERLOGFILEDIALOG(app::WindowHandle owner, const std::string& path, bool oem);

}  // namespace tamo::tender
