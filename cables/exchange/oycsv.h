#pragma once
// Comma-separated files that come in sections: a header line names the
// columns of the lines below it, and how the header begins tells what kind
// of record those lines are. The records keep their section's tags, so
// callers fetch values by column name. A record also serves as a free
// name/value record that a caller fills itself.
#include <any>
#include <memory>
#include <string>
#include <vector>

namespace tamo::cables {

class OYCSVREC {
public:
    // Replaces the value of the tag; an unknown tag is appended with it.
    void SETVALUE(const std::string& tag, const std::string& value);
    // The value under the tag (compared whole, case included); "" when the
    // record has no such tag or no value at its position.
    std::string GETVALUE(const std::string& tag) const;

    std::vector<std::string> _XATAGS;
    std::vector<std::string> _XAVALUES;
    std::string _XCRECID;  // the record kind of the section read; "" for a record built by hand
    std::any _XUCARGO;     // whatever the caller hangs on the record
};

using OYCSVRECPTR = std::shared_ptr<OYCSVREC>;

// A header line beginning with `prefix` (compared in upper case) opens a
// section whose records get the kind `kind`.
struct OYCSVTAGPAIR {
    std::string prefix;
    std::string kind;
};

class OYCSV {
public:
    static constexpr char KDELIMITER = ',';
    // The line-end copy's name; it lies in the exchange folder.
    static constexpr const char* kCopyName = "CSVIN.DAT";

    // Reads the file into _XARECS, afresh. Always TRUE: a missing or
    // unreadable file, or one without a header line, leaves no records; the
    // caller looks at their count.
    //
    // Every comma cuts and empty fields are kept, so a blank cell keeps the
    // values after it under their own tags. Header pieces become the tags as
    // they stand; record values are trimmed. There is no quoting. Lines are
    // read whole whatever their length. The text is cp1252 and reaches the
    // records as UTF-8.
    bool READFILE(const std::string& fileName, const std::vector<OYCSVTAGPAIR>& pairs);

    // Writes the line-end copy of the file (every LF made CR LF) as
    // kCopyName in the exchange folder; a missing file gives an empty copy.
    // FALSE when the copy could not be written.
    [[nodiscard]] static bool CVLF(const std::string& fileName);
    static std::string copyPath();

    std::vector<OYCSVRECPTR> _XARECS;
};

}  // namespace tamo::cables
