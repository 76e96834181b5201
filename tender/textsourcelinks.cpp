/*
 * Keeps one program-wide pointer to the installed links; it is borrowed, not owned, so an
 * installed object must live until it is replaced, and while it is null callers get the built-in.
 */
#include "tender/textsourcelinks.h"

#include "tender/dbdpos.h"

namespace tamo::tender {

namespace {

TextSourceLinks g_builtinTextSources;
TextSourceLinks* g_textSources = nullptr;

}  // namespace

TextSourceLinks::~TextSourceLinks() = default;

bool TextSourceLinks::GETSTLBPOSDATA(app::OXDBSERVER&, const std::string&, POSDATA&) { return false; }

std::unique_ptr<DBD> TextSourceLinks::makeDbd(app::WindowHandle) { return std::make_unique<DBD>(); }

TextSourceLinks& textSourceLinks() { return g_textSources ? *g_textSources : g_builtinTextSources; }
void setTextSourceLinks(TextSourceLinks* links) { g_textSources = links; }

}  // namespace tamo::tender
