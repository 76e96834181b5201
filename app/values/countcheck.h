#pragma once
// Lists of numbered entries whose length a settings file states itself
// ("HowMany", "Props", "Types" ...). The stated count is only a claim of the
// file: every reader of such a list takes its count from here, so that a
// damaged or hostile count can neither make it read for ever nor make it
// build millions of empty entries.
#include <functional>
#include <string>
#include <string_view>

namespace tamo::app {

// Where entry i of a list lies: a whole section (key empty) or one key of a section.
struct COUNTEDENTRY {
    std::string section;
    std::string key;
};
using COUNTEDENTRYOF = std::function<COUNTEDENTRY(int i)>;

// A stated count against the file.
struct COUNTCHECK {
    int count = 0;        // entries 1..count are in the file
    std::string missing;  // the first entry the list lacks ("[EDGE_3]", "[NODE_1] EDGE_2"); empty when none
};

// How many of `stated` entries (entry(i) names entry i) may be read: never
// more than the file's size can hold, and up to the first entry the file
// lacks. A negative count is none; a missing file holds none.
COUNTCHECK CHECKCOUNT(const std::string& file, long long stated, const COUNTEDENTRYOF& entry);

// The generic first line of the message for a list that ends short.
inline constexpr const char* kListIncomplete =
    "Die Datei ist unvollständig: die Liste endet vor dem fehlenden Eintrag.";

// The entries to read of a count the reader has from the file (the reads
// of settings files: app/values/countedread.h): CHECKCOUNT, and when the
// list ends short of the count, a message names the file and the missing
// entry; `incomplete` is its first line (translated; kListIncomplete when
// empty).
int COUNTEDENTRIES(const std::string& file, long long stated, const COUNTEDENTRYOF& entry,
                   std::string_view incomplete = {});

// For lists whose missing entries read as empty ones: at most as many of
// `stated` entries as the file has lines (each entry needs one), none for a
// negative count or a missing file. No message.
int LINEBOUNDCOUNT(const std::string& file, long long stated);

}  // namespace tamo::app
