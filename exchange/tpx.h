#pragma once
// The project exchange package object: one per export or import of a
// package, with its work folder under the exchange folder, the master-data
// options and the collected error text.
#include <string>
#include <utility>

#include "common/date.h"

namespace tamo::exchange {

class TPX {
public:
    // The project folder whose files are exported; by default the current project's.
    TPX();
    explicit TPX(std::string projectFolder);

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

    // The merge status of a fatal collision, shared with the merge tasks.
    static long KSTATUSCOLLISIONFATAL() { return 4; }
    // Nothing calls it: the information file is written by WRITEINFOFILE.
    static bool CREATETPXINFOFILE() { return true; }

    // Reads the four master-data options of section "SUBSYSTEMS" ("V", "EIB",
    // "CABLE", "ILIB"): a missing key or an empty value is on, "1" is on,
    // every other value is off. A missing file leaves all four on.
    bool GETOPTIONS(const std::string& iniFile);

    bool _XLV = false;
    bool _XLEIB = false;
    bool _XLCABLE = false;
    bool _XLILIB = false;

    // Every reported error appends one message and counts it.
    std::string _XCERRMSG;
    long _XIERRORS = 0;

private:
    std::string projectFolder_;
    std::string tempFolder_;
    std::string workFolder_;
    std::string comment_;
    std::string author_;
    Date creationDate_;
};

// The option rule of the package's "SUBSYSTEMS" keys, for a value as read.
bool tpxOptionOn(const std::string& value);

}  // namespace tamo::exchange
