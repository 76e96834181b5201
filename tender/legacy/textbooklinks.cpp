/*
 * Serves the text-system links through one global pointer that owns nothing, with a static default
 * object behind it.
 */
#include "tender/legacy/textbooklinks.h"

namespace tamo::tender {

namespace {

TextBookLinks g_builtinTextBookLinks;
TextBookLinks* g_textBookLinks = nullptr;

}  // namespace

TextBookLinks& textBookLinks() { return g_textBookLinks ? *g_textBookLinks : g_builtinTextBookLinks; }
void setTextBookLinks(TextBookLinks* links) { g_textBookLinks = links; }

}  // namespace tamo::tender
