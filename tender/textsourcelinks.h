#pragma once
// The text sources of bill-of-quantities positions as the editor uses them:
// the position data of a standard-text code and the outside catalogue text
// library. The sources sit above the editor and install their own links;
// until the text books are installed the built-in finds nothing, until the
// outside library is installed the binding is never logged in.
#include <memory>
#include <string>

#include "app/ui/mbox.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::tender {

class DBD;
struct POSDATA;

class TextSourceLinks {
public:
    virtual ~TextSourceLinks();
    // The position data of a standard-text code from its open text book.
    virtual bool GETSTLBPOSDATA(app::OXDBSERVER& book, const std::string& code, POSDATA& out);
    // The editor's binding to the outside library, logged in with `owner`.
    virtual std::unique_ptr<DBD> makeDbd(app::WindowHandle owner);
};

// The installed links; nullptr restores the built-in.
TextSourceLinks& textSourceLinks();
void setTextSourceLinks(TextSourceLinks* links);

}  // namespace tamo::tender
