#include "tender/textsourcelinks.h"


namespace tamo::tender {

namespace {

TextSourceLinks g_builtinTextSources;
TextSourceLinks* g_textSources = nullptr;

}  // namespace

TextSourceLinks& textSourceLinks() { return g_textSources ? *g_textSources : g_builtinTextSources; }
void setTextSourceLinks(TextSourceLinks* links) { g_textSources = links; }

}  // namespace tamo::tender
