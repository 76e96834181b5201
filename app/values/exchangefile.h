#pragma once
// The exchange file with the CAD side: "OXIPC.DAT" (INI form: a status word
// and numbered text parameters, plus the CAD side's [PROJECT_SYNC]) and its
// sequential variant "OXIPC.SEQ", both in the exchange folder.
#include <string>
#include <vector>

namespace tamo::app {

// Status words.
inline constexpr const char* kStatusCancel = "CANCEL";
inline constexpr const char* kStatusJob = "JOB";
inline constexpr const char* kStatusTerminate = "TERMINATE";
inline constexpr const char* kStatusCallInitial = "CALL_INITIAL";
inline constexpr const char* kStatusError = "oxCD_ERROR";  // the reader's own; never written
// Default of every lookup: a key holding it counts as missing.
inline constexpr const char* kNilMarker = "oxCD_NIL";

inline constexpr const char* kExchangeFile = "OXIPC.DAT";
inline constexpr const char* kExchangeFileSeq = "OXIPC.SEQ";

// The exchange folder.
std::string OXCDGETTEMP();
// Full paths of the two files.
std::string exchangeFilePath();
std::string exchangeSeqFilePath();

// Reads status and parameters. The list is always replaced first. On a
// missing status, count or numbered parameter: status "oxCD_ERROR", FALSE, and
// the parameters read before the gap stay in the list.
bool OXCDGETPARAMETERS(std::string& status, std::vector<std::string>& parameters);

// Rewrites the whole file (nothing of the previous exchange survives).
// The write goes through a temporary file renamed into place; FALSE when it
// could not be written (the previous file then stays as it was).
[[nodiscard]] bool OXCDPUTPARAMETERS(const std::string& status, const std::vector<std::string>& parameters);
[[nodiscard]] bool OXCDPUTPARAMETERSSEQUENTIAL(const std::string& status, const std::vector<std::string>& parameters);

std::string OXCDLOGIC2STR(bool value);
bool OXCDSTR2LOGIC(const std::string& text);

}  // namespace tamo::app
