#pragma once
// The revision list of a project ("KXREVS.DBF"): its revisions loaded as
// entries, new numbers, changes, the workstation mark, deletion, the table
// files of a revision, the rule text of a merged revision and the list and
// tree views of the revisions.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/date.h"
#include "tender/revisionlinks.h"

class QWidget;

namespace tamo::gui {
class Edit;
class ListBox;
class ListView;
class TreeView;
}  // namespace tamo::gui

namespace tamo::tender::revisions {

// Positions of the values in a revision entry (1-based, as callers address them).
enum RevElement {
    kRevGtype = 1,
    kRevDescr,
    kRevId,
    kRevCrby,
    kRevCrdate,
    kRevCrtime,
    kRevLaby,
    kRevLadate,
    kRevLatime,
    kRevLockedBy,
    kRevInd,
    kRevRule,
    kRevAufmNr,
    kRevUst,
    kRevCu,
    kRevAl,
    kRevPb,
    kRevRnr,
    kRevDrdat,
    kRevStdmt,
    kRevMmt
};

// The highest number a revision can carry (the width of REVID).
inline constexpr int kMaxRevisionNumber = 9999;

// One revision chosen for a merge: number, the project folder that holds it,
// its take-off number and its description.
struct MergeSource {
    int revision = 0;
    std::string projectDir;
    int takeOffNumber = 0;
    std::string description;
};

// The optional values of CHANGEREV; each is written only when given.
struct RevChanges {
    std::optional<double> copper, aluminium, lead;
    std::optional<std::string> invoiceNumber;
    std::optional<std::string> invoiceDate;  // in the program's date format
    std::optional<double> hoursPerDay, fittersPerDay;
    std::optional<std::string> lastOpenedBy;
    std::optional<Date> lastOpenedDate;
};

class KXREVS : public tender::ProjectRevisions {
public:
    // Opens the table shared (with the retry prompt of a missing table) and
    // loads the revisions; _XSIRC -1 and no entries when it cannot be opened.
    KXREVS(QWidget* owner, const std::string& tableFile, const std::string& projectDir);
    ~KXREVS() override;
    void DESTROY() override;

    app::OXDBSERVER* ODB() const { return db_.get(); }
    int IHOWMANY() const { return static_cast<int>(AREVS.size()); }
    const std::string& projectDir() const { return projectDir_; }

    // GETREV and GETREVINDEX are the list's own (tender/revisionlinks.h).
    KXREVENTRY SEEKREV(int number) const;
    // Puts the table on the record of that number; FALSE (table at its end) when none.
    bool SEEKREVINDB(int number);
    // The highest number in the table as it is now, plus one; 1 for none.
    int GETNEXTREV();

    // The number of the new revision; 0 when nothing was added (lock declined,
    // number range used up, value or text too large for its field, the list or
    // one of the revision's tables not written: that write stays noted in
    // fs::lastWriteFailure for the caller's box, and nothing made for the
    // revision is left).
    int ADDREV(int groupType, const std::string& description, int takeOffNumber, const std::string& index,
               double vatRate, bool noFiles, const std::string& invoiceNumber) override;
    // Writes description, take-off number, index and VAT rate, and whatever
    // else is given, under the record lock. FALSE, nothing written, when the
    // record is gone, its lock is declined or a value does not fit.
    bool CHANGEREV(int position, const std::string& description, int takeOffNumber, const std::string& index,
                   double vatRate, const RevChanges& more = {});
    // Marks the table's current record as opened and held by this workstation;
    // FALSE, nothing written, when a workstation holds it already (the holder
    // is told) or its lock is declined.
    bool LOCKREV();
    // Deletes the revision and its files; FALSE when it is held open (the
    // holder is told), its record is gone or its lock is declined.
    bool DELETEREV(int position);
    bool AUFMNRAVAILABLE(int takeOffNumber) const;
    static bool ISNEWERREV(const KXREVENTRY& a, const KXREVENTRY& b);
    // The number of the revision that takes the bill of quantities from CAD,
    // added when there is none; 0 when it could not be added.
    int CHECKTAMOCADREV();

    // The file set of a revision (the tables it lacks); FALSE when one could
    // not be made. `made` gets the files made here.
    static bool CREATEREVFILES(const std::string& directory, int revision, std::vector<std::string>* made = nullptr);
    // FALSE when a present file could not be copied or deleted.
    bool COPYREVFILES(const std::string& sourceDir, int sourceRevision, const std::string& targetDir,
                      int targetRevision) override;
    bool DELETEREVFILES(const std::string& directory, int revision) override;
    // The index files of a revision's tables (names without the revision's
    // prefix), which reading the tables builds where they are missing.
    static std::vector<std::string> INDEXFILES();

    // The rule text of a merged revision. WRITERULE puts it into the entry
    // and, under the record lock, into the record; FALSE when the record is
    // gone or its lock declined.
    static std::string buildRule(const std::vector<MergeSource>& added, const std::vector<MergeSource>& subtracted);
    bool WRITERULE(int position, const std::vector<MergeSource>& added, const std::vector<MergeSource>& subtracted);
    bool RULECREATION2MLE(int position, gui::Edit& edit) const;
    bool RULEAUFM2LISTBOX(int position, gui::ListBox& list) const;

    // List and tree views.
    KXREVS& SETUPLV(gui::ListView& lv, int groupType);
    bool REVS2LV(gui::ListView& lv, int groupType) const;
    static bool SELECTREVINLV(gui::ListView& lv, int number);
    void SETUPTV(gui::TreeView& tree) override;
    void REVS2TV(gui::TreeView& tree, bool newEntries, int select) override;

private:
    KXREVENTRY buildEntry();
    int highestNumberInTable();
    bool takeFileLock(const std::string& recordText);
    bool valuesFit(const std::vector<std::pair<const char*, double>>& numbers);
    bool textsFit(const std::vector<std::pair<const char*, std::string>>& texts);

    QWidget* owner_ = nullptr;
    std::string projectDir_;
    std::unique_ptr<app::OXDBSERVER> db_;
};

}  // namespace tamo::tender::revisions
