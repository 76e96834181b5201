#pragma once
// The tables of one bill-of-quantities revision and the two project tables
// (revision list, settings): their names, their creation when missing, the
// upgrade of the revision list and the reorganisation of a revision's index
// files.
#include <string>

#include "platform/dbf/dbf.h"

namespace tamo::tender {

// The revision number as decimal text, "__", the file name (no folder).
std::string KXDBNAME(int revision, const std::string& fileName);

// Creators: each creates its table (and memo file) when no file of that path
// exists, marked OEM; an existing file is never touched. TRUE always.
bool CHECKKXLVTITEL(const std::string& table);
bool CHECKKXLVPOS(const std::string& table);
bool CHECKKXNACHL(const std::string& table);
bool CHECKKXMA(const std::string& table);
bool CHECKKXOB1OB3(const std::string& table);
bool CHECKKXOBS(const std::string& table);
bool CHECKOXRLDWG(const std::string& table);
bool CHECKOXRLDATA(const std::string& table);
bool CHECK_KXREVS(const std::string& table);
bool CHECK_KXSET(const std::string& table);

// Creates the revision list and "KXSET.DBF" of the project folder when
// missing and brings the revision list up to its current fields. TRUE always.
bool KXCHECKDBS();
bool KXCHECKDBS(const std::string& projectDir);
// Lets CADCHECK_DATABASES of data/ run KXCHECKDBS and CHECK_KXSET on the
// project's settings table (called at start-up).
void installTableChecks();

// Packs the revision list (unless noPack) and deletes the revision's index
// files. FALSE, deleting nothing, without a current project or revision or
// when the revision list cannot be held exclusively.
bool KXREORG();
bool KXREORG(int revision, const std::string& projectDir, bool noPack = false);
// Deletes every index file of the revision in the project folder (revision
// number + "__" ... ".NTX"); a file in use stays.
void REMOVEREVISIONINDEXES(int revision, const std::string& projectDir);

// "<Allgemein>" and one blank: the ordering term of no particular term.
std::string KXALLGEMEINTOKEN();

// The layouts as created.
namespace layouts {
const dbf::Structure& kxlvtitel();
const dbf::Structure& kxlvpos();
const dbf::Structure& kxnachl();
const dbf::Structure& kxma();
const dbf::Structure& kxob1ob3();
const dbf::Structure& oxrldwg();
const dbf::Structure& oxrldata();
const dbf::Structure& kxrevsCreated();
const dbf::Structure& kxrevsWanted();  // what KXCHECKDBS adds or holds
const dbf::Structure& kxsetCreated();
}  // namespace layouts

}  // namespace tamo::tender
