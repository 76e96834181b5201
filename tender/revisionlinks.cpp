/*
 * Reads a project's revision records into memory and supplies the fallback answers used as long as
 * no other RevisionLinks is installed. revisionLinks() hands out the installed object or the
 * built-in one, whose makeRevs builds a list that is filled completely in its constructor. Lookups
 * then work on AREVS alone, with positions counted from 1. The remaining base methods do nothing
 * or answer 0, false or -1, and are there to be overridden.
 */
#include "tender/revisionlinks.h"

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"

namespace tamo::tender {

namespace {

// Returned by reference so that setRevisionLinks can assign to it. The pointer is not owned or
// deleted here: an installed object must live until it is replaced or no longer asked for.
RevisionLinks*& installedRevisionLinks() {
    static RevisionLinks* links = nullptr;
    return links;
}

// The built-in list: the records of the table that carry a revision number,
// read in a shared open that lasts only while they are read.
class BuiltinRevs : public ProjectRevisions {
public:
    explicit BuiltinRevs(const std::string& file) {
        app::OXDBSERVERPTR db;
        if (!app::OOPEN_DBF(file, "", true, db)) {
            // The list stays empty, so only this status tells a failed open from a table without
            // revisions.
            _XSIRC = -1;
            return;
        }
        static const char* const kFields[kRevEntrySize] = {
            "GTYPE", "DESCR",   "REVID", "CRBY", "CRDATE", "CRTIME", "LABY", "LADATE", "LATIME", "LOCKEDBY", "IND",
            "RULE",  "AUFM_NR", "UST",   "CU",   "AL",     "PB",     "RNR",  "DRDAT",  "STDMT",  "MMT"};
        for (db->goTop(); !db->eof(); db->skip(1)) {
            const int idPos = db->fieldPosOf(std::string("REVID"));
            if (idPos <= 0 || db->getString(idPos, true).empty()) continue;
            KXREVENTRY e;
            for (const char* f : kFields) {
                if (db->fieldPosOf(std::string(f)) <= 0) {
                    // A field the table lacks still takes up its place. The elements are read by
                    // index, so leaving one out would shift all that follow.
                    e.emplace_back();
                    continue;
                }
                Value v = db->FIELDGET(std::string(f));
                if (v.isText() && (std::string(f) == "DESCR" || std::string(f) == "LOCKEDBY")) {
                    std::string t = v.text();
                    while (!t.empty() && t.back() == ' ') t.pop_back();
                    v = Value(t);
                }
                e.push_back(std::move(v));
            }
            // An unset standard or hourly time reads as its default.
            if (e[19].isNumber() && e[19].number() == 0) e[19] = Value(8);
            if (e[20].isNumber() && e[20].number() == 0) e[20] = Value(5);
            AREVS.push_back(std::move(e));
        }
    }
};

}  // namespace

int ProjectRevisions::revisionAt(std::size_t i) const {
    // Element 2 is REVID; a short record or a REVID that is not a number counts as 0.
    if (i >= AREVS.size() || AREVS[i].size() < 3 || !AREVS[i][2].isNumber()) return 0;
    return static_cast<int>(AREVS[i][2].number());
}

int ProjectRevisions::GETREVINDEX(int revision) const {
    // When a number occurs twice, the first entry wins.
    for (std::size_t i = 0; i < AREVS.size(); ++i)
        if (revisionAt(i) == revision) return static_cast<int>(i) + 1;
    return 0;
}

KXREVENTRY ProjectRevisions::GETREV(int position) const {
    // The test for values below 1 must come first, as a negative position would turn into a huge
    // unsigned number. The caller gets a copy, so changing it leaves AREVS alone.
    if (position < 1 || static_cast<std::size_t>(position) > AREVS.size()) return {};
    return AREVS[static_cast<std::size_t>(position) - 1];
}

int ProjectRevisions::ADDREV(int, const std::string&, int, const std::string&, double, bool, const std::string&) {
    return 0;
}
bool ProjectRevisions::COPYREVFILES(const std::string&, int, const std::string&, int) { return false; }
bool ProjectRevisions::DELETEREVFILES(const std::string&, int) { return false; }
void ProjectRevisions::SETUPTV(gui::TreeView&) {}
void ProjectRevisions::REVS2TV(gui::TreeView&, bool, int) {}

RevisionLinks::~RevisionLinks() = default;

std::unique_ptr<ProjectRevisions> RevisionLinks::makeRevs(QWidget*, const std::string& revsFile, const std::string&) {
    return std::make_unique<BuiltinRevs>(revsFile);
}

bool RevisionLinks::KXMANGETGROUPS(std::vector<std::vector<Value>>&) { return false; }

int RevisionLinks::PNCOPYREVDIALOG(QWidget*, const std::string&, const std::string&, int,
                                   const std::vector<std::string>&, std::string&, std::vector<int>&) {
    app::NOTIMPLEMENTED();
    return -1;
}

bool RevisionLinks::LVSEEK(app::OXDBSERVER&, gui::ComboBox*, const std::string&, bool, std::uint32_t&) {
    app::NOTIMPLEMENTED();
    return false;
}

RevisionLinks& revisionLinks() {
    static RevisionLinks builtin;
    // Looked up on each call, so a change by setRevisionLinks takes effect with the next one.
    RevisionLinks* l = installedRevisionLinks();
    return l ? *l : builtin;
}

void setRevisionLinks(RevisionLinks* links) { installedRevisionLinks() = links; }

}  // namespace tamo::tender
