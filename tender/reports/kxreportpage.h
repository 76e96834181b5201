#pragma once
// What an option page of the tendering report dialog and the dialog ask of
// each other: the page's steps, and the dialog's caller, chosen report and
// report group with the inputs the pages hand over.
#include <cstdint>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "tender/kxreports.h"

namespace tamo::tender::reports {

class KXREPORTOWNER;

// One option page as the dialog drives it.
class KXREPORTPAGE {
public:
    virtual ~KXREPORTPAGE() = default;
    virtual void MODETAB() {}
    // Takes the page's inputs into the dialog; FALSE after the page showed why not.
    virtual bool GETTABDATA() = 0;
    // The page cannot be used as it is (only asked of the extra pages).
    virtual bool ANYTHINGWRONG() const { return false; }
    virtual app::_OXBASEDIALOG& page() = 0;
};

// The dialog as its option pages see it.
class KXREPORTPAGEOWNER {
public:
    virtual QWidget* pageOwnerWindow() const = 0;
    virtual KXREPORTOWNER& OWNER() const = 0;
    virtual KXREPORTPTR OREPORT() const = 0;
    virtual int IREPGROUP() const = 0;

    std::string _XCUSER;
    std::string _XCDATE;
    bool _XLMARKED = false;
    bool _XLLANGTEXT = false;
    bool _XLUST = false;
    bool _XLNACHL = false;
    bool _XLLVALL = false;
    std::int32_t _XIAUFMVON = 0;
    std::int32_t _XIAUFMBIS = 0;
    std::int32_t _XIAUFMMIN = 0;
    bool _XLSUMONLY = false;

protected:
    ~KXREPORTPAGEOWNER() = default;
};

}  // namespace tamo::tender::reports
