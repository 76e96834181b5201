#pragma once
// Zip archives: the archive object with its entry list and job options, the
// entries read from the archive's local headers, and the hidden control that
// relays an archive's notifications to the window holding it.
#include <cstdint>
#include <string>

#include "common/date.h"
#include "common/value.h"
#include "common/zebarray.h"

namespace tamo::zip {
struct ZipParams;
struct UnzipParams;
struct ExecResult;
struct CallbackRecord;
}  // namespace tamo::zip

namespace tamo::common {

// Options of an add job. MOVE, FRESHEN and UPDATE exclude each other.
class ZEBADDOPTIONS {
public:
    virtual ~ZEBADDOPTIONS() = default;
    bool DIRNAMES = false;     // store each file with its folder path
    bool RECURSEDIRS = false;  // include files of sub-folders
    bool ZIPTIME = false;      // archive gets the time of its newest entry
    bool FORCEDOS = false;     // 8.3 names
    bool SYSTEM = false;       // hidden and system files too

    bool MOVE() const { return move_; }
    bool FRESHEN() const { return freshen_; }
    bool UPDATE() const { return update_; }
    // True first sets the other two false; false touches nothing else.
    virtual bool FRESHEN(bool on);
    virtual bool MOVE(bool on);
    virtual bool UPDATE(bool on);

private:
    bool move_ = false, freshen_ = false, update_ = false;
};

// Options of an extract job. FRESHEN and UPDATE exclude each other.
class ZEBEXTRACTOPTIONS {
public:
    virtual ~ZEBEXTRACTOPTIONS() = default;
    bool DIRNAMES = false;   // recreate the folders of the entry names
    bool OVERWRITE = false;  // overwrite existing files

    bool FRESHEN() const { return freshen_; }
    bool UPDATE() const { return update_; }
    virtual bool FRESHEN(bool on);
    virtual bool UPDATE(bool on);

private:
    bool freshen_ = false, update_ = false;
};

// The fields of one local file header, as the directory reader fills them.
struct ZEBZIPHEADER {
    uint16_t version = 0;
    uint16_t flag = 0;
    uint16_t compressionMethod = 0;
    uint32_t dateTime = 0;  // DOS time in the low word, DOS date in the high word
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t fileNameLength = 0;
    uint16_t extraFieldLength = 0;
    char fileName[256] = {};
};

class ZEBZIPDIRENTRY : public tamo::Object {
public:
    explicit ZEBZIPDIRENTRY(const ZEBZIPHEADER& header);
    std::string className() const override { return "ZEBZIPDIRENTRY"; }

    uint16_t VERSION() const { return h_.version; }
    uint16_t FLAG() const { return h_.flag; }
    uint16_t COMPRESSIONMETHOD() const { return h_.compressionMethod; }
    uint32_t DATETIME() const { return h_.dateTime; }
    uint32_t CRC32() const { return h_.crc32; }
    uint32_t COMPRESSEDSIZE() const { return h_.compressedSize; }
    uint32_t UNCOMPRESSEDSIZE() const { return h_.uncompressedSize; }
    uint16_t FILENAMELENGTH() const { return h_.fileNameLength; }
    uint16_t EXTRAFIELDLENGTH() const { return h_.extraFieldLength; }
    // The stored name up to its first zero byte, unconverted ("/" separators).
    const std::string& FILENAME() const { return name_; }

    std::string FILETIME() const;  // "hh:mm:ss"
    tamo::Date FILEDATE() const;   // empty for an invalid date
    int RATIO() const;             // compression in percent

private:
    ZEBZIPHEADER h_;
    std::string name_;
};

std::string ZEBPACKEDWORD2TIME(uint16_t dosTime);
tamo::Date ZEBPACKEDWORD2DATE(uint16_t dosDate);
// Drops at most two trailing line-break characters (CR or LF, either order).
std::string ZEBSTRIPJUNKFROMSTRING(const std::string& text);
// True when the path names an existing folder (the current folder is not touched).
bool ZEBISDIR(const std::string& path);

// What owns an archive: a window or a control. Its handle goes into every job
// record and lets the library callback find it again. A window that wants
// the notifications derives from the handler interfaces below as well.
class ZEBZIPOWNER {
public:
    ZEBZIPOWNER();
    virtual ~ZEBZIPOWNER();
    ZEBZIPOWNER(const ZEBZIPOWNER&) = delete;
    ZEBZIPOWNER& operator=(const ZEBZIPOWNER&) = delete;
    uint32_t HANDLE() const { return handle_; }
    // The owner with that handle, nullptr when none.
    static ZEBZIPOWNER* fromHandle(uint32_t handle);

private:
    uint32_t handle_;
};

// Optional notifications; an answer counts only when it is a logical.
struct ZEBZIPPROGRESSHANDLER {
    virtual ~ZEBZIPPROGRESSHANDLER() = default;
    // action "NEW" (file name, size), "UPDATE" or "END" (empty text, 0)
    virtual Value ONZEBZIPPROGRESS(const std::string& action, const std::string& text, int32_t size) = 0;
};
struct ZEBZIPMESSAGEHANDLER {
    virtual ~ZEBZIPMESSAGEHANDLER() = default;
    virtual Value ONZEBZIPMESSAGE(int32_t code, const std::string& text) = 0;
};
struct ZEBZIPDIRUPDATEHANDLER {
    virtual ~ZEBZIPDIRUPDATEHANDLER() = default;
    virtual Value ONZEBZIPDIRUPDATE() = 0;
};

class ZEBZIPFILE : public tamo::Object {
public:
    // UPDATECONTENTS answer when there was nothing to read (the archive itself).
    static constexpr int kNothingRead = -1;

    explicit ZEBZIPFILE(const std::string& file = {}, ZEBZIPOWNER* owner = nullptr);
    ~ZEBZIPFILE() override;
    std::string className() const override { return "ZEBZIPFILE"; }

    std::string FILENAME() const { return file_; }
    // A new archive name; re-reads the contents.
    std::string FILENAME(const std::string& file);
    uint32_t ZIPDLLVERSION() const;
    uint32_t UNZIPDLLVERSION() const;
    bool PROCESSING() const { return processing_; }
    ZEBARRAY& CONTENTS() { return contents_; }  // ZEBZIPDIRENTRY objects
    uint16_t FILESCOUNT() const { return contents_.LEN(); }
    uint16_t COMPRESSIONLEVEL() const { return level_; }
    // Below 0 becomes 0, above 9 becomes 9; a value that is no number is ignored.
    uint16_t COMPRESSIONLEVEL(const Value& level);
    bool TRACE() const { return trace_; }
    bool TRACE(const Value& on);  // a logical; anything else is ignored
    bool VERBOSE() const { return verbose_; }
    bool VERBOSE(const Value& on);
    ZEBZIPOWNER* OWNER() const { return owner_; }
    ZEBZIPOWNER* OWNER(ZEBZIPOWNER* owner);  // nullptr is ignored
    ZEBARRAY& FILESARG() { return filesArg_; }
    ZEBARRAY& FILESARG(const ZEBARRAY& files);
    ZEBARRAY& FILESARG(const Value& files);  // only a ZEBARRAY object is taken
    uint32_t FILESOPERATED() const { return filesOperated_; }
    // TRUE when the last extraction stopped at its size limits.
    bool TOOLARGE() const { return tooLarge_; }
    std::string EXTRACTDIR() const { return extractDir_; }
    std::string EXTRACTDIR(const Value& dir);  // a text; anything else is ignored

    ZEBADDOPTIONS ADDOPTIONS;
    ZEBEXTRACTOPTIONS EXTRACTOPTIONS;

    // FALSE when refused (empty files argument, a job running, no owner, no
    // archive name; for DELETE and EXTRACT also a missing archive; a name of
    // more than 255 bytes or more than 4097 names), when the library reports
    // an error, or when no file was operated although the job needed one (a
    // freshen or update with nothing to do is not a failure).
    bool ADD();
    bool DELETE();
    bool EXTRACT();
    virtual bool COPY(const std::string& target) const;

    // 0 read to the central directory; 1..6 stopped early (6: zip64 sizes
    // missing, or an entry of 4 GB or more); kNothingRead when the archive
    // file does not exist (contents unchanged). Zip64 sizes are taken.
    int UPDATECONTENTS();
    // What the last UPDATECONTENTS answered, and the entry it stopped at
    // (empty when it stopped between entries or did not stop).
    int CONTENTSREAD() const { return contentsRead_; }
    const std::string& STOPPEDAT() const { return stoppedAt_; }

    virtual void SETZIPPARAMS(tamo::zip::ZipParams& record) const;
    virtual void SETUNZIPPARAMS(tamo::zip::UnzipParams& record) const;
    // The record of a delete job: SETZIPPARAMS, then the delete fields.
    void fillDeleteRecord(tamo::zip::ZipParams& record) const;

private:
    bool refused(bool needFile) const;
    // Runs one job: fill sets up its record, exec hands it to the library;
    // the archive and the files argument (used up) go with it.
    template <class Params, class Fill, class Exec>
    tamo::zip::ExecResult runJob(Fill fill, Exec exec);

    ZEBZIPOWNER* owner_ = nullptr;
    std::string file_;
    ZEBARRAY contents_;
    int contentsRead_ = kNothingRead;
    std::string stoppedAt_;
    ZEBARRAY filesArg_;
    bool processing_ = false;
    uint32_t filesOperated_ = 0;
    bool tooLarge_ = false;
    uint16_t level_ = 9;
    std::string extractDir_;
    bool trace_ = false;
    bool verbose_ = false;
};

// The library callback: finds the owner by the record's handle and sends it
// the notification. Answers 1 when the owner's method answered true.
uint32_t ZEBZCALLBACK(const tamo::zip::CallbackRecord& record);

// Handlers a window implements to hear from the archive of a ZEBZIPFILECTRL
// it holds; each receives the control first.
class ZEBZIPFILECTRL;
struct ZEBZIPCTRLPROGRESSHANDLER {
    virtual ~ZEBZIPCTRLPROGRESSHANDLER() = default;
    virtual Value ONZEBZIPPROGRESS(ZEBZIPFILECTRL& control, const std::string& action, const std::string& text,
                                   int32_t size) = 0;
};
struct ZEBZIPCTRLMESSAGEHANDLER {
    virtual ~ZEBZIPCTRLMESSAGEHANDLER() = default;
    virtual Value ONZEBZIPMESSAGE(ZEBZIPFILECTRL& control, int32_t code, const std::string& text) = 0;
};
struct ZEBZIPCTRLDIRUPDATEHANDLER {
    virtual ~ZEBZIPCTRLDIRUPDATEHANDLER() = default;
    virtual Value ONZEBZIPDIRUPDATE(ZEBZIPFILECTRL& control) = 0;
};

// A hidden control that owns an archive (without a file, itself as owner)
// and relays its notifications to the window that holds it.
class ZEBZIPFILECTRL : public ZEBZIPOWNER,
                       public ZEBZIPPROGRESSHANDLER,
                       public ZEBZIPMESSAGEHANDLER,
                       public ZEBZIPDIRUPDATEHANDLER {
public:
    // `window` is the object asked for the handler interfaces (may be nullptr).
    template <class W>
    explicit ZEBZIPFILECTRL(W* window)
        : progress_(dynamic_cast<ZEBZIPCTRLPROGRESSHANDLER*>(window)),
          message_(dynamic_cast<ZEBZIPCTRLMESSAGEHANDLER*>(window)),
          dirUpdate_(dynamic_cast<ZEBZIPCTRLDIRUPDATEHANDLER*>(window)),
          zip_(std::string(), this) {}
    ZEBZIPFILE& ZIPFILE() { return zip_; }
    bool ISVISIBLE() const { return false; }

    Value ONZEBZIPPROGRESS(const std::string& action, const std::string& text, int32_t size) override;
    Value ONZEBZIPMESSAGE(int32_t code, const std::string& text) override;
    Value ONZEBZIPDIRUPDATE() override;

private:
    ZEBZIPCTRLPROGRESSHANDLER* progress_;
    ZEBZIPCTRLMESSAGEHANDLER* message_;
    ZEBZIPCTRLDIRUPDATEHANDLER* dirUpdate_;
    ZEBZIPFILE zip_;
};

}  // namespace tamo::common
