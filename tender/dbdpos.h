#pragma once
// One position of the outside catalogue text library for StLB-Bau positions
// with its identifiers, text supplements and tagged text (kept in the
// position's KNRKT memo), and the binding to the library as the editor holds
// it. The binding that reaches the library comes later (textsources/dbd.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/mbox.h"
#include "common/strings.h"

namespace tamo::tender {

struct DBDIDENT {
    std::int16_t _XSITLG = 0;
    std::int16_t _XSIMERKMAL = 0;
    std::int16_t _XSIINDEXMERKMAL = 0;
    std::int16_t _XSIAUSPRAEGUNG = 0;
};

struct DBDTEXTERG {
    std::int16_t _XSIMERKMAL = 0;
    std::string _XCTEXT;
};

// One catalogue position.
class DBDPOS {
public:
    bool ADDIDENT(const DBDIDENT& ident);
    bool RESETIDENTS();
    int IHOWMANYIDENTS() const { return static_cast<int>(_XAIDENTS.size()); }
    // Counted from 1.
    const DBDIDENT& GETIDENTBYINDEX(int n) const { return _XAIDENTS.at(static_cast<std::size_t>(n - 1)); }
    bool ADDTEXTERG(const DBDTEXTERG& erg);
    bool RESETTEXTERG();
    int IHOWMANYTEXTERG() const { return static_cast<int>(_XATEXTERG.size()); }
    const DBDTEXTERG& GETTEXTERGBYINDEX(int n) const { return _XATEXTERG.at(static_cast<std::size_t>(n - 1)); }
    // The long-text lines, each followed by CR LF.
    std::string CLANGTEXT() const;
    // The tagged text: catalogue, identifiers (the TLG once, with the first)
    // and supplements, every line ended by CR LF.
    std::string DATA2TAG() const;
    // Empties identifiers and supplements and reads a tagged text. A text
    // cut short keeps what was read up to its end.
    bool TAG2DATA(const std::string& tagged);

    std::int16_t _XSILENKURZTEXT = 0;
    std::string _XCKURZTEXT;
    std::vector<DBDIDENT> _XAIDENTS;
    std::string _XCEINHEIT;
    std::int32_t _XILENRTF = 0;
    std::string _XCRTF;
    common::StringArray _XALANGTEXT;
    std::vector<DBDTEXTERG> _XATEXTERG;
    std::string _XCKENNUNG;
    std::string _XCKATALOG;
};

// The binding to the library with its current position. This base binds
// nothing: it is never logged in and every request fails without a word;
// the library binding derives from it.
class DBD {
public:
    virtual ~DBD() = default;
    virtual bool LOGGEDIN() const { return false; }
    // TRUE when logged in; otherwise the connection message and FALSE.
    virtual bool CHECKINIT(app::WindowHandle /*window*/) { return false; }
    // Lets the user build (or edit the current) position in the library and
    // reads it back into a new _XOPOS; FALSE leaves _XOPOS as it was.
    virtual bool NEWPOS(app::WindowHandle /*window*/) { return false; }
    // Lets the user edit the current _XOPOS and reads it back into it.
    virtual bool EDITPOS(app::WindowHandle /*window*/) { return false; }
    // Hands _XOPOS to the library; FALSE, sending nothing, without identifier.
    virtual bool POS2DBD() { return false; }
    // Reads the library's current position into _XOPOS.
    virtual bool DBD2POS() { return false; }
    virtual void DESTROY() {}

    std::int16_t _XSIRC = 0;
    std::shared_ptr<DBDPOS> _XOPOS;
};

}  // namespace tamo::tender
