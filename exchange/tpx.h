#pragma once
// The project exchange package object: one per export or import of a
// package, with its work folder under the exchange folder, the master-data
// options and the collected error text.
//
// An export: PREPAREZIP(comment, all files) fills the work folder and the
// file list, then, when it answered TRUE and no error was counted,
// ZIP(package path) writes the package. The progress texts go to the
// owner's error line (untranslated; the dialog translates them).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/date.h"
#include "common/zebzipfile.h"

namespace tamo {
namespace dbf {
class Table;
}

namespace exchange {

// The package's own files: the information and comment files in the
// package, the log of a failed export in the project folder.
inline constexpr const char* kTpxInfoFile = "TPXDATA.INF";
inline constexpr const char* kTpxCommentFile = "TPXDATA.TXT";
inline constexpr const char* kTpxLogFile = "TPXOUT.LOG";

class TPX {
public:
    // Receives the progress texts ("Exportiere Zeichnungen ..." and so on).
    using ProgressLine = std::function<void(const std::string&)>;

    // The project folder whose files are exported; by default the current project's.
    TPX();
    explicit TPX(std::string projectFolder, ProgressLine owner = {});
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

    bool _XLV = false;
    bool _XLEIB = false;
    bool _XLCABLE = false;
    bool _XLILIB = false;

    // Every reported error appends one message and counts it.
    std::string _XCERRMSG;
    long _XIERRORS = 0;

private:
    void progress(const std::string& text) const;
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
