#pragma once
// What the bill-of-quantities model needs of the revision subsystem: the
// revision list of a project, the revision groups, the revision chooser and
// the search engine over a position table. The built-in reads the revision
// list itself and answers "not available" for the rest; the revision
// subsystem installs its own at start-up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/value.h"

class QWidget;

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::gui {
class ComboBox;
class TreeView;
}  // namespace tamo::gui

namespace tamo::tender {

// One revision: the 21 values of its record (GTYPE, DESCR trimmed, REVID,
// CRBY, CRDATE, CRTIME, LABY, LADATE, LATIME, LOCKEDBY trimmed, IND, RULE,
// AUFM_NR, UST, CU, AL, PB, RNR, DRDAT, STDMT, MMT).
using KXREVENTRY = std::vector<Value>;
constexpr int kRevEntrySize = 21;

// The revision list of a project.
class ProjectRevisions {
public:
    virtual ~ProjectRevisions() = default;
    // The revision number of entry i (0-based).
    int revisionAt(std::size_t i) const;
    // The 1-based position of a revision number in the list, 0 when absent.
    int GETREVINDEX(int revision) const;
    // The record at a 1-based position; empty when there is none.
    KXREVENTRY GETREV(int position) const;
    virtual void DESTROY() {}

    // Records a new revision (creating its table files unless told not to)
    // and answers its number: the highest loaded number plus 1; 0 when it
    // could not be recorded. The built-in records nothing.
    virtual int ADDREV(int groupType, const std::string& description, int takeOffNumber, const std::string& index,
                       double vatRate, bool noFiles, const std::string& invoiceNumber);
    // The table and memo files of one revision copied to another's names
    // (no index files); the built-in copies nothing and answers FALSE.
    virtual bool COPYREVFILES(const std::string& sourceDir, int sourceRevision, const std::string& targetDir,
                              int targetRevision);
    // Deletes the revision's table, memo and index files; the built-in
    // deletes nothing and answers FALSE.
    virtual bool DELETEREVFILES(const std::string& directory, int revision);
    // The tree's image list, and the groups with their revisions (with a
    // "Neuer Bearbeitungsstand" item per group when asked), the given
    // revision selected. The built-in leaves the tree empty.
    virtual void SETUPTV(gui::TreeView& tree);
    virtual void REVS2TV(gui::TreeView& tree, bool newEntries, int select);

    std::int16_t _XSIRC = 0;  // -1: the list could not be opened
    std::vector<KXREVENTRY> AREVS;
};

class RevisionLinks {
public:
    virtual ~RevisionLinks();
    // The list of `revsFile` (full path); status -1 when it cannot be opened.
    virtual std::unique_ptr<ProjectRevisions> makeRevs(QWidget* owner, const std::string& revsFile,
                                                       const std::string& projectDir);
    // {ID, description, group type, token, empty} per group; false, groups
    // untouched, when the groups cannot be read.
    virtual bool KXMANGETGROUPS(std::vector<std::vector<Value>>& groups);
    // The revision chooser; its result code (-1: not available).
    virtual int PNCOPYREVDIALOG(QWidget* owner, const std::string& root, const std::string& startDir, int mode,
                                const std::vector<std::string>& files, std::string& chosenDir,
                                std::vector<int>& chosenRevisions);
    // One search over a position table; false when nothing (more) was found.
    virtual bool LVSEEK(app::OXDBSERVER& table, gui::ComboBox* combo, const std::string& text, bool byOz,
                        std::uint32_t& record);
};
RevisionLinks& revisionLinks();
void setRevisionLinks(RevisionLinks* links);  // nullptr: the built-in

}  // namespace tamo::tender
