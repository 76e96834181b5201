#pragma once
// The ZEPT offer file as the export writes it. Five templates of the profile
// folder give its lines ("ZEPTHEAD.EXP" once, "ZEPTTITL.EXP" per title in the
// title list, "ZEPTTIDA.EXP" per title block, "ZEPTBLA.EXP" and
// "ZEPTBLE.EXP" around each position's long text); a few of their lines are
// replaced by the revision's values, all others are written as they stand.
// Templates and the file are in the Windows code page.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/ui/mbox.h"
#include "common/strings.h"

namespace tamo::tender::filters {

// The template's lines, wrapped at 150 characters. FALSE after "Fehler beim
// Einlesen von: <file>." when the file cannot be read, is empty or has fewer
// than minLines lines (a line it is to replace would be missing).
[[nodiscard]] bool ZEPTGETTEMPLATE(app::WindowHandle owner, const std::string& file, common::StringArray& lines,
                                   std::size_t minLines = 0);
// Appends every line with its trailing blanks removed and CR LF.
void ZEPTWRITETEMPLATE(std::string& out, const common::StringArray& lines);
// Three decimals with a point, right-aligned in ten characters.
std::string ZEPTFORMATMENGE(double quantity);
// A double quote becomes two single quotes.
std::string ZEPTSTRINGINTERN2EXTERN(std::string_view text);
// A long text as the offer file carries it: wrapped at 55, each line filled
// to 55, the first opened and the last closed by a double quote; an empty
// text is the one line of two double quotes.
common::StringArray zeptLongTextLines(std::string_view text);

// Writes the current revision to the file. FALSE after a complete run, TRUE
// when it stopped (a table or a template that cannot be read, a file that
// cannot be written).
bool EXPORTVTZEPT(app::WindowHandle owner, const std::string& file);

// Installs the ZEPT routines in the launcher.
void installZeptFilters();

}  // namespace tamo::tender::filters
