/*
 * Hands out the installed filter links or a built-in fallback, and opens the log viewer by name.
 */
#include "tender/filterlinks.h"

#include "app/ui/laterdialog.h"
#include "platform/fs/fs.h"

namespace tamo::tender {

namespace {
FilterLinks g_builtinFilters;
// Not owned: an installed object must outlive its use here or be reset with nullptr first.
FilterLinks* g_filters = nullptr;
}  // namespace

std::string FilterLinks::KXFILTERGETLASTPATH() { return fs::exchangeFolder().string(); }

FilterLinks& filterLinks() { return g_filters ? *g_filters : g_builtinFilters; }
void setFilterLinks(FilterLinks* links) { g_filters = links; }

void KXFILTERLOGFILEDIALOG(app::WindowHandle owner, const std::string& path, bool oem) {
    app::showLaterDialog("KXFILTERLOGFILEDIALOG", owner, {Value(path), Value(oem)});
}

}  // namespace tamo::tender
