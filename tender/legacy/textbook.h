#pragma once
// The text books as the own-book editor, the text-system exchange and the
// publisher import write them: the fixed-column book line of one record,
// rewriting a book from lines, the exchange file and its read-back, and the
// conversion of publisher files (two column layouts).
#include <cstddef>
#include <string>

#include "app/tables/oopendbf.h"
#include "common/strings.h"

namespace tamo::tender {

// Ruler and column header over the book lines, 92 characters each.
extern const char* const kLbRuler;
extern const char* const kLbHeader;

// The fields of a book record as the book line carries them.
struct LBLINEFIELDS {
    std::string t1, t2, t3, t4, t5, ae, kurztext, knr, text;
};

// Fields by the columns of a line (UTF-8); missing columns give blanks,
// characters after column 92 are ignored.
LBLINEFIELDS LBLINE2FIELDS(const std::string& line);
// The book line of the current record: the fields before the long text in
// full width, then TEXT without trailing blanks.
std::string LBRECORD2LINE(app::OXDBSERVER& book);

// Paths in the master-data directory.
std::string lbMasterFile(const std::string& name);
std::string lbTableOf(const std::string& number);  // LB<nnn>.DBF
std::string lbIndexOf(const std::string& number);  // T1<nnn>.NTX

// Rewrites the book <number> with one record per line, in order: LB<nnn>.BAK
// takes the old table first, the book is opened exclusively (with the retry
// prompts unless silent), replaced as a whole, its chains recomputed and its
// T1 index rebuilt. FALSE when the book could not be opened or written; the
// table is then as it was.
[[nodiscard]] bool WRITELBLINES(const std::string& number, const common::StringArray& lines, bool silent = false);

// Result of reading a book into editor text.
enum class LbRead { Ok, NotOpened, TooLarge };
// The book's lines, each followed by CR LF; TooLarge as soon as the text
// read so far exceeds `stopAt` characters.
LbRead READLBTEXT(const std::string& number, std::size_t stopAt, std::string& text, bool silent = false);

// The exchange file of a book: the ruler, then one book line per record,
// cp1252 with CR LF. Result of writing it.
enum class LbExport { Ok, NotOpened, FileFailed };
LbExport WRITELBEXCHANGE(const std::string& number, const std::string& file, bool silent = false);

// Result of reading an exchange file back into its book.
enum class LbImport { Ok, NoFile, WorkTableFailed, BookFailed };
// Reads the exchange file through the work table LBIMP.TMP of the project
// directory (one FELD of 132 characters per line) and rewrites the book with
// its lines, dropping every line that holds the ruler.
LbImport READLBEXCHANGE(const std::string& number, const std::string& file, bool silent = false);

// ---- publisher files

// The layout switch of DAVUVEZ.INI: true for the new layout; a missing key
// is written "1" first.
bool GETBEUTHFORMAT();
[[nodiscard]] bool SETBEUTHFORMAT(bool newLayout);
// Three characters, an integer, starting with 0 or 9.
bool CHECKLBNR(const std::string& number);

// The fields of one publisher line in the given layout (UTF-8 line).
LBLINEFIELDS beuthLineFields(const std::string& line, bool newLayout);

enum class LbConvert { Ok, NoFile, WorkTableFailed, BookFailed };
// Converts the publisher file (cp850 when oem, else cp1252) into the book
// <number>, creating it when missing. The work files LBIMP.ASC and LBPRV.TMP
// of the project directory are removed at the end. The book keeps its old
// content until the work table holds the whole file.
LbConvert CONVERTSTLBFILE(const std::string& file, const std::string& number, bool oem, bool newLayout,
                          bool silent = false);
// The first `count` lines of the publisher file, trailing blanks removed,
// each followed by CR LF; false when the file cannot be read. The file is
// copied to LBIMP.ASC and read through the work table LBPRV.TMP, which stay.
bool PREVIEWSTLBFILE(const std::string& file, bool oem, std::size_t count, std::string& text, bool silent = false);

}  // namespace tamo::tender
