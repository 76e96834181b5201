#pragma once
// Article masters and service-text catalogues of suppliers read into the
// import database of the master-data directory ("DI.DBF" items, "DIGR.DBF"
// groups). Every routine asks before it empties the database, writes the
// main group "01" with its own title, subgroups by its own rule and one item
// per article. All take (owner, path, OEM flag) and answer true when the file
// was read to its end, false after any failure or refusal (the failure has
// been told to the user). The whole file is read before the question: one
// that yields no article (or a Kelvor header without its columns) is told
// and changes nothing.
//
// Choices made where the formats leave it open:
// - A Kelvor or VELSK-Telecom line with fewer fields than the routine reads
//   is imported with empty values for the missing columns. A Quenta-Software
//   field whose length is below 6 or whose length characters have codes
//   below 32 ends that line's fields (what was read before counts). No line
//   makes an import fail or loop.
// - More than 99 subgroups number on with three digits ("01100").
// - A blank Wendrik catalogue line is passed over and consumes no block of
//   the text file.
// - An article number longer than the item table's MATCODE is not cut: the
//   item is left out and named in one notice after the import.
#include <string>
#include <string_view>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"

namespace tamo::app {
class PROMPTDIALOG;
}

namespace tamo::tender::legacy {

// The two-character number of a Quenta-Software field header:
// (code of the second character - 32) * 224 + (code of the first - 32).
// The characters are bytes of the Windows character set.
int IMPORTINCONVERTBINARY(std::string_view two);

// Cuts one Quenta-Software line (bytes of the Windows character set) into
// its fields: number = first "K0", short text = first "A1" (+ CR LF + first
// "A2" when there is one), long text = every "AT" joined by CR LF, unit =
// first "A0". The texts come back as UTF-8. False when "K0" or "A0" is
// missing.
bool PROCESSINREC(std::string_view line, std::string& number, std::string& shortText, std::string& longText,
                  std::string& unit);

// Opens "DI.DBF" and "DIGR.DBF" of the master-data directory exclusively and
// builds their indexes; false (nothing left open) when one cannot be opened.
bool IMPORTINOPENDBFS(app::OXDBSERVERPTR& items, app::OXDBSERVERPTR& groups, app::PROMPTDIALOG& prompt);

bool IMPORTIN(app::WindowHandle owner, const std::string& path, bool oem);
bool IMPORTKELVOR(app::WindowHandle owner, const std::string& path, bool oem);
bool IMPORTVT(app::WindowHandle owner, const std::string& path, bool oem);
bool IMPORTORX(app::WindowHandle owner, const std::string& path, bool oem);
// The catalogue "*.KAT" with its text file: the chosen path with its last
// extension replaced by ".KTX".
bool IMPORTWENDRIK(app::WindowHandle owner, const std::string& path, bool oem);

}  // namespace tamo::tender::legacy
