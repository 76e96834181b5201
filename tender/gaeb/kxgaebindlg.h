#pragma once
// The GAEB import ("GAEB-Datenaustausch, Einlesen DA 81,82,83,86 "): an
// exchange file of the phases DA 81, 82, 83 or 86 is converted into the
// GAEB 90 working copy "GAEBIN.DAT" of the project folder, checked (opening
// record, OZ mask, currency) and read into the current revision, replacing
// its titles, positions, quantity records and discounts. The dialog also
// carries the cost import, which takes the unit prices of a file over as the
// costs of the positions already there.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/storage/tableset.h"
#include "app/ui/oxbasedialog.h"
#include "tender/gaeb90/gaebinrecords.h"
#include "tender/import/importpipeline.h"
#include "tender/model/revisiontables.h"

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class KXPROJEKTANGABEN;

class KXGAEBINWIN : public app::_OXBASEDIALOG {
public:
    KXGAEBINWIN(QWidget* owner, bool calledByCad);
};

class KXGAEBINDIALOG : public KXGAEBINWIN {
public:
    // On the current project folder and revision; _XSIRC -1 (not to be
    // shown) when the settings or the project's OZ mask cannot be loaded.
    KXGAEBINDIALOG(QWidget* owner, bool calledByCad);
    ~KXGAEBINDIALOG() override;

    void PBBROWSE();
    void PBPREVIEW();
    void PBOK();
    void PBCANCEL();
    bool CHECKFILE();
    bool CONVERTFILE();
    bool GAEBINCHECKFILE(bool forceMaskCheck = false);
    // Reads the working copy and replaces the open revision tables' content
    // with it; the tables are closed afterwards.
    bool GETGAEBDATA();
    // The extended exchange file (records 70-72) read as GETGAEBDATA reads
    // the working copy, from the exchange file itself: sub-position numbers,
    // costs, material codes and assembly times come along. Expects the
    // conversion and the content check of OK; a file whose first line is
    // not the marker record 70 is refused ("... hat falsches Format."), as
    // is one cut short or with a position twice, before the revision is
    // touched; the revision's tables are opened in its unit when OK has not
    // opened them. OK takes this reader for an exchange file that begins
    // with the marker record.
    bool GETKXXGAEBDATA();
    // The unit prices of the exchange file as costs of the existing
    // positions. The file is read and checked whole first (records, the end
    // record 99, every price fits the cost field; a refusal changes
    // nothing), then the costs are written in one unit of the revision's
    // tables, which are opened in it when the caller has not opened them and
    // are closed afterwards. FALSE after the refusal or failure box.
    bool GETGAEBKOSTEN();
    void CLEANUP() override;
    // Enables and disables nothing: every control is always usable.
    void MODECONTROLS() {}

    // Opens the title, position, discount and quantity-record tables of the
    // current revision as OK does, without emptying them. FALSE when one
    // cannot be opened; those opened before it are closed again.
    bool openRevisionTables();

    const std::string& incomingCurrency() const { return incoming_; }
    // The conversion's working copy, in a folder of the dialog's own.
    std::string workingCopy() const;

private:
    double toBase(double amount) const;
    void closeTables();
    // The positions and sub-descriptions of the working copy keyed as the
    // reader keys them; FALSE after the duplicate message when one key
    // comes twice.
    bool checkKeysUnique();
    // Both readers: the records of their file read into rows, titles,
    // discounts and settings, then written as the revision.
    bool readRevision(const std::vector<std::string>& lines, bool extended);
    // The records read into `read` (memory only); FALSE after the duplicate
    // message, or after saying that the file holds no position to take.
    bool readRecords(const std::vector<std::string>& lines, bool extended, GaebInRead& read);
    // The file the reader takes (the exchange file when extended, else the
    // working copy) checked whole; FALSE after the refusal box.
    bool checkWhole(bool extended);
    // The exchange file begins with the marker record 70.
    bool extendedFile() const;
    // OK's reading of the whole file before its question: the reader's
    // refusals (a key twice, nothing to take) come before anything is
    // asked or written.
    bool checkReadable(bool extended);
    // What was read replaces the revision's titles, positions, quantity
    // records, discounts and settings, in one unit; FALSE after the failure box.
    bool writeRevision(GaebInRead& read);
    void duplicateMessage(const std::string& internalOz);
    bool replaceRevision(const std::vector<GaebInPosition>& rows, const std::vector<GaebInDiscount>& discounts);
    // The revision's tables and the settings change as one unit from before
    // the tables are opened (opening may bring their layout up to date) to
    // the end of the reader; FALSE when it cannot be started.
    [[nodiscard]] bool beginRevisionChange();

    // The working copy's whole check: records of known types, text blocks
    // closed, the end record 99 (a file cut short lacks it). FALSE after
    // the refusal box.
    bool checkWorkingCopy(const std::string& bytes);
    // The working copy and the conversion's report go into the project
    // folder with the revision, inside its unit.
    [[nodiscard]] bool keepWorkingCopy();
    // The steps of GETGAEBKOSTEN: the prices read and checked, the
    // positions they belong to looked up, the costs written.
    std::string costTable() const;
    std::optional<tender::IMPORTFAULT> readCosts(std::vector<GaebInCost>& costs);
    tender::IMPORTOUTCOME findCosts(const std::vector<GaebInCost>& costs, std::vector<const GaebInCost*>& found);
    tender::IMPORTOUTCOME writeCosts(const std::vector<const GaebInCost*>& found);

    std::string projectDir_;
    // The conversion writes its working copy and report here, outside the
    // project: nothing of the project changes before the import is applied.
    std::string workDir_;
    std::string exchangeFile_;
    std::unique_ptr<KXPROJEKTANGABEN> pa_;
    std::unique_ptr<classification::OZMASKE> mask_;
    std::optional<RevisionTables> tables_;
    app::TableSetChange change_;
    std::string incoming_;
};

// Registers the dialog behind the main window's GAEB import command.
void installGaebImportDialog();

}  // namespace tamo::tender
