#pragma once
// The text sources of bill-of-quantities positions as the editor uses them:
// the position data of a standard-text code and the outside catalogue text
// library (the ZVEH catalogue lives in textsources/zvehcatalogue.h). Until the text
// books are installed their built-in finds nothing; the outside library is
// not usable yet.
#include <memory>
#include <string>
#include <vector>

#include "common/strings.h"
#include "tender/textsources/supplements.h"
#include "tender/textsources/zvehcatalogue.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::tender {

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
