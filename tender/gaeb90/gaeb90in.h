#pragma once
// A GAEB 90 exchange file as the legacy imports read it: the file loaded
// into a one-field work table, the record kinds of each exchange phase and
// the subset the imports take, the field columns of every record they read,
// the ordinal-number masks and the split of an ordinal number into the
// position key of "LV.DBF", and what the format check before an import reads
// (the check itself, which asks the user, is tender/legacy/gaeb90check.h).
//
// A line is one record of 80 characters: kind (columns 1-2), data (3-74)
// and a running number (75-80, not read). Columns count characters. Fields
// and amounts are read through the column helper and the amount reader of
// the GAEB 90 records (tender/gaeb90/gaeb90records.h), the same ones the
// modern import reads with.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tables/oopendbf.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"

namespace tamo::tender {

// ---- loading

inline constexpr const char* kGaebInCopy = "GAEBIN.ASC";
inline constexpr const char* kGaebInTable = "GAEBIN.TMP";
inline constexpr int kGaebLineWidth = 80;

// Copies the exchange file into the project folder as "GAEBIN.ASC", creates
// the work table "GAEBIN.TMP" there anew (one field SATZ, C 80) and appends
// every line of the copy, cut at 80 characters; an OEM file is converted on
// the way in, an ANSI file taken as it is. On success `table` holds the
// work table, open exclusively, at its first line. False when the file could
// not be copied or read or the table not be written (`table` is then left
// as it was).
[[nodiscard]] bool LOADGAEBFILE(const std::string& file, bool oem, const std::string& projectDir,
                                app::OXDBSERVERPTR& table);

// The same for any text file: copied into the folder as `copyName`, the
// one-field table `tableName` created anew there (field `field`, marked with
// `tablePage`) and every line of the copy appended, read in `filePage`.
[[nodiscard]] bool LOADLINESTABLE(const std::string& file, const std::string& folder, const std::string& copyName,
                                  const std::string& tableName, const dbf::FieldDef& field, cp::CodePage tablePage,
                                  cp::CodePage filePage, app::OXDBSERVERPTR& table);

// The lines of the work table from its first record.
std::vector<std::string> legacyWorkLines(app::OXDBSERVER& work);

// ---- record kinds

// The kind of a line (columns 1-2) and of a list entry (columns 11-12).
std::string GETGAEBSA(std::string_view line);
std::string GETARRAYSA(std::string_view entry);

// Every kind of a phase, as shown to the user, and the kinds the imports
// take; phase 83 uses the lists of phase 81.
const std::vector<std::string>& GAEB81SAARRAY();
const std::vector<std::string>& DAVUVEZ81SAARRAY();
const std::vector<std::string>& GAEB82SAARRAY();
const std::vector<std::string>& DAVUVEZ82SAARRAY();
const std::vector<std::string>& GAEB84SAARRAY();
const std::vector<std::string>& DAVUVEZ84SAARRAY();
const std::vector<std::string>& GAEB86SAARRAY();
const std::vector<std::string>& DAVUVEZ86SAARRAY();

// ---- record readers: texts as read (not trimmed), numbers as values

// A quantity: sign column and 11 digits (8 integer, 3 decimal).
double BUILDGAEBMENGE(std::string_view sign, std::string_view digits);
// Ordinal numbers are taken as they are.
std::string GAEBINFORMATOZ(std::string_view oz);

bool GETGAEBSA00(std::string_view line, std::string& phase, std::string& kind, std::string& mask, std::string& version);
bool GETGAEBSA01(std::string_view line, std::string& text);
bool GETGAEBSA02(std::string_view line, std::string& text);
bool GETGAEBSAT1(std::string_view line, std::string& text);
bool GETGAEBSA11(std::string_view line, std::string& oz);
bool GETGAEBSA12(std::string_view line, std::string& text);
bool GETGAEBSA20(std::string_view line, std::string& marker, std::string& key);
bool GETGAEBSA21(std::string_view line, std::string& oz, std::string& posart1, std::string& posart2,
                 std::string& postyp, std::string& zz, double& quantity, std::string& unit, std::string& marker,
                 std::string& key);
bool GETGAEBSA22(std::string_view line, std::string& oz, double& unitPrice, double& total);
bool GETGAEBSA23(std::string_view line, std::string& oz, double& unitPrice, double& total);
bool GETGAEBSA24(std::string_view line, std::string& number, double& quantity, std::string& unit, std::string& marker,
                 std::string& key);
bool GETGAEBSA25(std::string_view line, std::string& text, std::string& key);
bool GETGAEBSA26(std::string_view line, std::string& key, std::string& text);
bool GETGAEBSA30(std::string_view line, double& share1, double& share2);
bool GETGAEBSA32(std::string_view line, std::string& oz, double& total);
bool GETGAEBSA99(std::string_view line, double& total);

// ---- ordinal numbers

// Every "0" of the mask a blank, then trimmed: "11PPPPI00" is "11PPPPI".
std::string normalisedGaebMask(std::string_view mask);
// The masks the legacy import takes, compared normalised.
const std::vector<std::string>& legacyGaebMasks();

// The nine characters of an ordinal number split into OZ1..OZ4 by the mask
// (a normalised one of legacyGaebMasks(), or one of the masks with unused
// places "1122PPP00", "1122PPPP0", "11PPP0000", "11PPPP0" as given). False,
// and nothing set, for any other mask.
bool SPLITPOSOZ(std::string_view mask, std::string_view oz, std::string& oz1, std::string& oz2, std::string& oz3,
                std::string& oz4);
// A group's ordinal number split into its two title levels. A "PPPPI" bill
// has no title levels: its groups get " 0"/" 0" (no title). Any other mask
// leaves both as they are. TRUE.
bool SPLITGROZ(std::string_view mask, std::string_view groz, std::string& level1, std::string& level2);

// ---- short texts

// The short-text lines of a position rewrapped into lines of at most 35
// characters, each with the key number of its input line; both results are
// lines each followed by CR LF, both empty when either list is.
struct GaebShortText {
    std::string text;
    std::string keys;
};
GaebShortText KTGAEB2STRING(const std::vector<std::string>& texts, const std::vector<std::string>& keys);

// ---- format check

// What the opening record 00 of the loaded work table says, asking nothing:
// missing, of another phase than expected, of a mask the legacy import does
// not take, or taken under the 1990 or the 1985 rules. `phase` and `mask`
// (normalised) hold what the record names once it is found; the table stands
// on it after (at its end when there is none).
enum class GaebOpening { Missing, OtherPhase, UnknownMask, Rules1990, Rules1985 };
GaebOpening READGAEBOPENING(app::OXDBSERVER& table, std::string_view expectedPhase, std::string& phase,
                            std::string& mask);

// The kinds from the table's record on that the import passes over, each
// once, as the full list names them ("Ungültige Zeilenart: <kind>" for a
// kind it does not know); an empty last line is the file's final line break.
// The table is left at its end; `eachRecord`, when given, is called for
// every record before it is looked at (a progress window follows the loop).
std::vector<std::string> GAEBPASSEDOVERKINDS(app::OXDBSERVER& table, const std::vector<std::string>& fullList,
                                             const std::vector<std::string>& acceptedList,
                                             const std::function<void()>& eachRecord = {});

}  // namespace tamo::tender
