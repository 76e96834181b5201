#pragma once
// The external text system as the own-book editor hands books to it. The
// text system's settings and its start live in a higher subsystem, which
// installs its links at start-up; until then the program is "NOTEPAD" and
// nothing is started.
#include <string>

namespace tamo::tender {

class TextBookLinks {
public:
    virtual ~TextBookLinks() = default;
    // The configured program of the text system.
    virtual std::string textSysProgram() { return "NOTEPAD"; }
    // Opens the file in the text system; false when it could not be started.
    virtual bool launchTextSys(const std::string& /*program*/, const std::string& /*file*/) { return false; }
};

// The installed links; nullptr restores the built-in.
TextBookLinks& textBookLinks();
void setTextBookLinks(TextBookLinks* links);

}  // namespace tamo::tender
