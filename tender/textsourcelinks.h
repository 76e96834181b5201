#pragma once
// The text sources of bill-of-quantities positions as the editor uses them:
// the position data of a standard-text code and the outside catalogue text
// library (the ZVEH catalogue lives in textsources/zvehcatalogue.h). Until the text
// books are installed their built-in finds nothing; until the outside library
// is installed the binding is never logged in.
#include <memory>
#include <string>
#include <vector>

#include "common/strings.h"
#include "app/mbox.h"
#include "tender/textsources/dbd.h"
#include "tender/textsources/supplements.h"
#include "tender/textsources/zvehcatalogue.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::tender {

class TextSourceLinks {
public:
    virtual ~TextSourceLinks() = default;
    // The position data of a standard-text code from its open text book.
    virtual bool GETSTLBPOSDATA(app::OXDBSERVER& /*book*/, const std::string& /*code*/, POSDATA& /*out*/) {
        return false;
    }
    // The editor's binding to the outside library, logged in with `owner`.
    virtual std::unique_ptr<DBD> makeDbd(app::WindowHandle /*owner*/) { return std::make_unique<DBD>(); }
};

// The installed links; nullptr restores the built-in.
TextSourceLinks& textSourceLinks();
void setTextSourceLinks(TextSourceLinks* links);

}  // namespace tamo::tender
