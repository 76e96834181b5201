#pragma once
// The text sources of bill-of-quantities positions as the editor uses them:
// the position data of a standard-text code, the ZVEH catalogue (texts, time
// and price, options) and the outside catalogue text library. Until the text
// books are installed their built-in finds nothing; the outside library is
// not usable yet.
#include <memory>
#include <string>
#include <vector>

#include "common/strings.h"
#include "tender/textsources/supplements.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::tender {

// ---- ZVEH catalogue

// ZVEH2.DBF exists in the master-data directory.
bool ZVEHINSTALLED();
// Texts of a ZVEH code from the catalogue (or of a master-position code from
// the material table); FALSE when a master position is not found.
bool GETZVEHPOSDATA(app::OXDBSERVER* zveh, app::OXDBSERVER* material, const std::string& code, POSDATA& out);
// Assembly time (minutes) and material price of a code; FALSE, and both
// left as they were, when the code is not in the catalogue.
bool GETZVEHPREISDATA(const std::string& code, app::OXDBSERVER& zveh, double& minutes, double& price);

class ZVEHOPTIONS {
public:
    ZVEHOPTIONS() { LOADFROMDEFAULTS(); }
    void LOADFROMDEFAULTS();
    void SAVE2DEFAULTS() const;

    short _XSIRC = 0;
    std::string _XCCUR = "EUR";
    double _XFBASEVAL = 30.09;
    double _XFFACTMAT = 1.0;
    double _XFFACTTIME = 1.0;
    bool _XLTEXTWITHDATA = true;
};

// FALSE exactly while the catalogue dialog is open for a price choice (it
// then offers the ZVEH catalogue only).
bool ZVEHALLOWSTAMMPOS();
void setZvehAllowStammpos(bool on);

// ---- outside catalogue text library

// One catalogue position; the built-in keeps the tagged text as read.
class DBDPOS {
public:
    virtual ~DBDPOS() = default;
    virtual bool TAG2DATA(const std::string& tagged) {
        tagged_ = tagged;
        return true;
    }
    virtual std::string DATA2TAG() const { return tagged_; }
    std::string _XCKENNUNG;
    std::string unit;
    std::string shortText;
    common::StringArray longText;

private:
    std::string tagged_;
};

// The binding to the library with its current position.
class DBD {
public:
    virtual ~DBD() = default;
    virtual bool usable() const { return false; }
    // A new position chosen by the user; FALSE changes nothing.
    virtual bool NEWPOS(void* /*owner*/) { return false; }
    std::shared_ptr<DBDPOS> _XOPOS;
};

class TextSourceLinks {
public:
    virtual ~TextSourceLinks() = default;
    // The position data of a standard-text code from its open text book.
    virtual bool GETSTLBPOSDATA(app::OXDBSERVER& /*book*/, const std::string& /*code*/, POSDATA& /*out*/) {
        return false;
    }
    virtual std::shared_ptr<DBDPOS> makeDbdPos() { return std::make_shared<DBDPOS>(); }
    virtual std::unique_ptr<DBD> makeDbd() { return std::make_unique<DBD>(); }
};

// The installed links; nullptr restores the built-in.
TextSourceLinks& textSourceLinks();
void setTextSourceLinks(TextSourceLinks* links);

}  // namespace tamo::tender
