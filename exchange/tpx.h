#pragma once
// The project exchange package object: one per export or import of a
// package, with its work folder under the exchange folder, the master-data
// options and the collected error text.
//
// An export: PREPAREZIP(comment, all files) fills the work folder and the
// file list, then, when it answered TRUE and no error was counted,
// ZIP(package path) writes the package. The progress texts go to the
// owner's error line (untranslated; the dialog translates them).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/date.h"
#include "common/zebzipfile.h"
#include "exchange/tpxtask.h"

namespace tamo {
namespace dbf {
class Table;
}
namespace app {
class OXDBSERVER;
}
namespace cables {
class OXKABELSTAMM;
}
namespace common {
class OYZIP;
}
namespace gui {
class ListView;
}

namespace exchange {

// The package's own files: the information and comment files in the
// package, the log of a failed export in the project folder.
inline constexpr const char* kTpxInfoFile = "TPXDATA.INF";
inline constexpr const char* kTpxCommentFile = "TPXDATA.TXT";
inline constexpr const char* kTpxLogFile = "TPXOUT.LOG";

// One row of an import check's summary: the heading task names group and
// class and collects the new records; the three counts.
struct TpxSummaryRow {
    std::shared_ptr<TPXTASK> head;
    long added = 0;
    long changed = 0;
    long incompatible = 0;
};

class TPX;
// A record handler of ADDDB: the work-folder table stands on the record; the
// target is null when ADDDB opened none.
using TpxRecordHandler = bool (TPX::*)(app::OXDBSERVER& work, app::OXDBSERVER* target);
// Gives the seek value of the package table's current record.
using TpxKeyFunction = std::function<std::string(const dbf::Table&)>;

class TPX {
public:
    // Receives the progress texts ("Exportiere Zeichnungen ..." and so on).
    using ProgressLine = std::function<void(const std::string&)>;

    // The project folder whose files are exported; by default the current project's.
    TPX();
    explicit TPX(std::string projectFolder, ProgressLine owner = {});
    ~TPX();
    TPX(const TPX&) = delete;
    TPX& operator=(const TPX&) = delete;

    // The work folder the package is gathered in (exchange folder + "/TPX").
    const std::string& CIMPDIR() const { return workFolder_; }
    const std::string& projectFolder() const { return projectFolder_; }
    double formatVersion() const { return 1.0; }

    // The description of an opened package: export date, author and comment.
    std::string CINFO() const;
    void DCREATIONDATE(const Date& date) { creationDate_ = date; }
    const Date& creationDate() const { return creationDate_; }
    const std::string& author() const { return author_; }
    void setAuthor(std::string author) { author_ = std::move(author); }
    const std::string& comment() const { return comment_; }
    void setComment(std::string comment) { comment_ = std::move(comment); }
    // The symbol library carried in "ILIB.DTA"; empty until ILIB2TEMP took it.
    const std::string& libraryNumber() const { return libraryNumber_; }

    // The merge status of a fatal collision, shared with the merge tasks.
    static long KSTATUSCOLLISIONFATAL() { return 4; }
    // Nothing calls it: the information file is written by WRITEINFOFILE.
    static bool CREATETPXINFOFILE() { return true; }

    // Reads the four master-data options of section "SUBSYSTEMS" ("V", "EIB",
    // "CABLE", "ILIB"): a missing key or an empty value is on, "1" is on,
    // every other value is off. A missing file leaves all four on.
    bool GETOPTIONS(const std::string& iniFile);

    // --- export -----------------------------------------------------------

    // Empties the work folder and gathers the package's files there: the
    // nested master-data archives of the options of "TPX.INI" in the
    // master-data folder, the project files, the information and comment
    // files. FALSE when a step failed; a missing mandatory file is counted in
    // the error text and the preparation goes on.
    bool PREPAREZIP(const std::string& comment, bool allFiles = false);
    // Writes the package from the file list (bare entry names). An existing
    // package is replaced only once the new one is complete.
    [[nodiscard]] bool ZIP(const std::string& package);

    // The files the next archive step packs.
    const std::vector<std::string>& files() const { return files_; }
    void RESETFILES() { files_.clear(); }
    // Deletes the listed files that lie in the work folder; master data
    // listed where it lies is never touched.
    void DELETEFILES();

    // Copies a file of the project folder into the work folder and lists it.
    // A mandatory file that cannot be copied is counted in the error text; a
    // missing optional file is neither reported nor listed. TRUE.
    bool COPYFILECP2IMP(const std::string& name, bool mandatory = true);
    // As COPYFILECP2IMP for a settings file, taken in its effective copy (the
    // project's own when it has one) under that copy's file name.
    bool COPYINIFILECP2IMP(const std::string& name, bool mandatory = true);
    // Takes a file of a master-data folder (the master-data folder when none
    // is given): `direct` lists the source itself, otherwise it is copied.
    bool COPYFILEDB2IMP(const std::string& name, bool mandatory = true, const std::string& folder = {},
                        bool direct = false);

    // The project file groups; FALSE when a group failed.
    bool DATA2TEMP(bool allFiles);
    bool DATA2TEMP_DWGS();
    bool DATA2TEMP_SET();
    bool DATA2TEMP_CM();
    bool DATA2TEMP_VS();
    bool DATA2TEMP_GM();
    bool DATA2TEMP_ADR();
    bool DATA2TEMP_UVGEN();
    bool DATA2TEMP_DIAG();
    bool DATA2TEMP_LV();
    bool DATA2TEMP_KX();
    bool DATA2TEMP_ETC();
    bool DATA2TEMP_ALL();

    // The nested master-data archives "V.DTA", "EIB.DTA", "CABLE.DTA" and
    // "ILIB.DTA" in the work folder; FALSE when one cannot be made.
    bool V2TEMP();
    bool ETS2TEMP();
    bool CABLE2TEMP();
    bool ILIB2TEMP();

    // Writes "TPXDATA.INF" and "TPXDATA.TXT" and lists both. FALSE (and
    // counted) when one of them could not be written.
    [[nodiscard]] bool WRITEINFOFILE();

    // Writes the collected error text to "TPXOUT.LOG" in the project folder,
    // replacing an earlier log; FALSE when it could not be written.
    [[nodiscard]] bool writeLog() const;

    // --- import -----------------------------------------------------------

    // Opens a package: the work folder emptied (the information files and
    // the tables of an earlier check deleted in any case), the information
    // and comment files extracted and read. FALSE when the file lists no
    // archive entry.
    bool OPEN(const std::string& package);
    const std::string& packagePath() const { return packagePath_; }
    // After an OPEN that failed: the package's entry it could not read
    // (empty when it is no package at all).
    const std::string& refusedEntry() const { return refusedEntry_; }
    const std::string& folder1P() const { return folder1P_; }
    const std::string& folder3P() const { return folder3P_; }
    const std::string& schematicBase() const { return schematicBase_; }

    // Checks the package's master data against the master data the project
    // uses and builds the summary. FALSE when a table could not be opened.
    bool CHECKDATA();
    // Compares the classification structure of ordering system `number` and,
    // when the masks fit, the item table `itemBase` + ".DBF".
    bool CHECKOSYSTEM(const std::string& targetFolder, const std::string& iniName, int number,
                      const std::string& itemBase, const std::string& group, const std::string& cls);
    bool CHECKDB(const std::string& targetFolder, const std::string& table, const std::string& indexFile,
                 const std::string& indexKey, const TpxKeyFunction& key, const std::vector<std::string>& fields,
                 const std::string& group, const std::string& cls, bool temporaryIndex = false,
                 const std::string& descriptionField = {});
    bool ADDTASK(std::shared_ptr<TPXTASK> task);
    bool SETUPLV(gui::ListView& listView) const;
    bool RESULT2LV(gui::ListView& listView);

    // Appends the package records `records` of the work-folder table to the
    // table of the same name in `targetFolder`. FALSE when a table could not
    // be opened.
    bool ADDDB(const std::string& targetFolder, const std::string& table, const std::string& indexFile,
               const std::string& indexKey, const std::vector<std::int32_t>& records,
               TpxRecordHandler handler = nullptr, bool noTarget = false);
    bool ADDDBCALLBACK_ILIB(app::OXDBSERVER& work, app::OXDBSERVER* target);
    bool ADDDBCALLBACK_V(app::OXDBSERVER& work, app::OXDBSERVER* target);
    bool ADDDBCALLBACK_CABLE(app::OXDBSERVER& work, app::OXDBSERVER* target);

    // Unpacks the package's project files into a staging folder of the work
    // folder. FALSE (after a message) when the package unpacks beyond the
    // size limits or the staging folder cannot be made: the project is then
    // still untouched.
    bool STAGEPROJECT(std::uintptr_t ownerWindow = 0);
    // Moves the staged project files into the project folder (unpacking
    // them there when nothing was staged).
    // These three answer FALSE when a write failed (counted in the error
    // text with the file and the reason); inside IMPORTPROJECT the
    // installation then goes back whole.
    [[nodiscard]] bool INSTALLPROJECT();
    // Appends the new master-data records to the master data in use.
    [[nodiscard]] bool INSTALLSOFT2STANDARD();
    // Installs the package's master data as a new database "IMPORT" + n of
    // its own and points the project's "TPX.INI" at it.
    [[nodiscard]] bool INSTALLSOFT2REDIR();
    // The whole import, from the two questions to the closing message: the
    // check, the reconciliation choice (`choose` answers 1 to merge into
    // the current master data, 2 for a separate master database, anything
    // else cancels), the project folder emptied and refilled, the master
    // data installed, the project's tables checked. TRUE when the project
    // was replaced; FALSE when the user or the check stopped it before the
    // project folder was touched (or no project is current), or when a write
    // of the installation failed: the project and the master data are then
    // as they were, and a box named the file and the reason.
    bool IMPORTPROJECT(const std::function<int(TPX&)>& choose, std::uintptr_t ownerWindow = 0);

    // The name of the import folder the last INSTALLSOFT2REDIR made.
    const std::string& importName() const { return importName_; }

    std::vector<std::shared_ptr<TPXTASK>> _XATODO;
    std::vector<TpxSummaryRow> _XARESULT;
    bool _XLCANUSESTANDARD = false;

    bool _XLV = false;
    bool _XLEIB = false;
    bool _XLCABLE = false;
    bool _XLILIB = false;

    // Every reported error appends one message and counts it.
    std::string _XCERRMSG;
    long _XIERRORS = 0;

private:
    void progress(const std::string& text) const;
    // The steps of CHECKDATA: each group's tables checked against the master
    // data in use (FALSE when a table could not be opened), then the summary.
    bool checkBoards();
    bool checkLibrary();
    bool checkEib();
    bool checkCable();
    void buildSummary();
    void countTask(const std::shared_ptr<TPXTASK>& task);
    void installLibrary(const std::string& folder);
    void reportError(const std::string& label, const std::string& name);
    // Lists a path once.
    void listFile(const std::string& path);
    std::string workFile(const std::string& name) const;
    std::string projectFile(const std::string& name) const;
    bool copyIntoWork(const std::string& source, const std::string& name, const std::string& reportedName,
                      bool mandatory);
    // Empties and recreates the work folder; FALSE when it is no folder afterwards.
    bool resetWorkFolder();
    // Packs the file list into a nested archive of the work folder, replacing an old one.
    bool zipNested(const std::string& archive, bool storeFolders, bool recurse, bool fresh);
    bool reduceLibraryTable(const std::string& name, bool groupTable);
    // Opens the nested archive `entry` of the package after extracting it.
    std::unique_ptr<common::OYZIP> openNested(const std::string& entry);
    bool extractWork(common::OYZIP* archive, std::initializer_list<const char*> entries);
    bool appendRecord(app::OXDBSERVER& work, app::OXDBSERVER& target);
    // Extracts an entry of a nested archive; a listed entry that could not
    // be extracted is counted in the error text (false then).
    bool extractListed(common::OYZIP& archive, const std::string& entry, const std::string& target);
    void reportImportError(const std::string& what);
    // A write of the installation that failed: counted with the file and
    // the reason the file layer noted, and the installation goes back.
    void reportWriteFailure(const std::string& label, const std::string& file);
    // The units of change of an installation (tpximport.cpp): the project
    // folder's, and a folder aside in each folder of master data or symbols
    // it writes in. Without a running installation these do nothing.
    [[nodiscard]] bool beginInstall();
    // Where the installation writes `names` of `folder` (their present files
    // copied there first); `folder` itself outside an installation, empty
    // (counted) when the copies cannot be made.
    std::string asideFor(const std::string& folder, const std::vector<std::string>& names);
    // The folders below `base` up to `folder` that do not exist yet: made by
    // this installation, they go with it.
    void noteFoldersMade(const std::string& base, const std::string& folder);
    [[nodiscard]] bool commitInstall();
    void rollbackInstall();

public:
    struct InstallUnits;

private:
    ProgressLine owner_;
    common::ZEBZIPOWNER zipOwner_;
    std::string projectFolder_;
    std::string tempFolder_;
    std::string workFolder_;
    std::string comment_;
    std::string author_;
    std::string libraryNumber_;
    Date creationDate_;
    std::vector<std::string> files_;
    std::string packagePath_;
    std::string refusedEntry_;
    std::string folder1P_, folder3P_, schematicBase_;
    std::string importName_;
    std::string stageFolder_;  // empty until STAGEPROJECT unpacked the package
    std::vector<std::string> stagedNames_;
    std::unique_ptr<common::OYZIP> packageArchive_, boardArchive_, libraryArchive_;
    std::shared_ptr<cables::OXKABELSTAMM> cableData_;
    std::shared_ptr<InstallUnits> units_;
    bool installFailed_ = false;
};

// The option rule of the package's "SUBSYSTEMS" keys, for a value as read.
bool tpxOptionOn(const std::string& value);

// The key by which a record of a master-data table ("OXATTS.DBF",
// "OXVDATA.DBF", "OXSL.DBF", "OXETS2.DBF", "CABLE.DBF") is recognised in
// another installation's copy; the table stands on the record. Empty for
// other tables.
std::string tpxRecordKey(const std::string& tableName, const dbf::Table& table);

}  // namespace exchange
}  // namespace tamo
