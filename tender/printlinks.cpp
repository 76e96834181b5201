/*
 * Hands print requests to the installed links, else to the built-in. The installed pointer is not
 * owned and must stay alive until replaced.
 */
#include "tender/printlinks.h"

#include "app/ui/mbox.h"

namespace tamo::tender {

namespace {

PrintLinks g_builtinPrint;
PrintLinks* g_print = nullptr;

}  // namespace

PrintLinks::~PrintLinks() = default;

bool PrintLinks::PRINTWORD(const LVPRINTREQUEST& request) {
    app::NOTIMPLEMENTED(app::handleOf(request.window));
    return false;
}

PrintLinks& printLinks() { return g_print ? *g_print : g_builtinPrint; }
void setPrintLinks(PrintLinks* links) { g_print = links; }

}  // namespace tamo::tender
