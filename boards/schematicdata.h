#pragma once
// What the distribution boards take from the schematic data: phases and
// schematic settings, attribute definitions, attribute lists and the value
// history, the symbol master data, the automatic attribute methods with
// their context, the symbol chooser and the attribute tab page.
//
// The data classes themselves are in oxattribs.h. The makers below are the
// door: the built-in knows no attribute definition (every code gets the
// placeholder), no terminal size and no symbol master data, the value history
// keeps nothing, the chooser and the attribute editor are "not available" and
// the tab page only lists the attributes. Start-up installs SCHEMATICDATA,
// which reads the definitions and terminal rules of the master data; tests
// install fakes through the same door.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "boards/oxattribs.h"

class QWidget;

namespace tamo::gui {
class ComboBox;
class Dialog;
}

namespace tamo::boards {

// ---- attributes

// Codes with fixed roles in the board schematics.
namespace attcode {
inline constexpr int KCIRCUIT = 1000;
inline constexpr int KTARGET1 = 1001;
inline constexpr int KCONTROLTERMINAL = 1014;
inline constexpr int KCABLETYPE = 1015;
inline constexpr int KCABLEDIM = 1016;
inline constexpr int KTARGETBUSBAR = 1079;
inline constexpr int KBUSBAR1 = 1080;
inline constexpr int KBUSBAR2 = 1081;
inline constexpr int KPAGEBEFORE = 1082;
inline constexpr int KPAGEAFTER = 1083;
inline constexpr int KPAGE = 1132;
inline constexpr int KLASTPAGE = 1133;
inline constexpr int KDETAIL = 1280;
}  // namespace attcode

// The value history.
class OXATTVALS {
public:
    virtual ~OXATTVALS() = default;
    // False for an empty value; otherwise stores it as the latest of its code.
    virtual bool STOREATTRIB(const OXATTRIB& attribute);
    // Each attribute whose definition asks for it.
    void STOREATTRIBS(const OXATTRIBS& list);
    std::int16_t _XSIRC = 0;
};

// ---- symbol master data

class OXVSYMBOLDATA {
public:
    std::int16_t _XSISS = 0;
    std::int16_t _XSIPOLE = 1;
    int _XSIGEOMSIZE = 0;
    int _XSIGEOMDISTL1 = 0;
    std::vector<int> _XAATTCODES;
};
using OXVSYMBOLDATAPTR = std::shared_ptr<OXVSYMBOLDATA>;

class OXVDATA {
public:
    static constexpr std::int16_t KSSNONE = 0;
    static constexpr std::int16_t KSS1 = 1;
    static constexpr std::int16_t KSS1_2 = 2;
    static constexpr std::int16_t KSS1EINSP = 3;

    explicit OXVDATA(std::string mode) : mode_(std::move(mode)) {}
    virtual ~OXVDATA() = default;
    // The master data of symbol folder + symbol name, none when it has none.
    virtual OXVSYMBOLDATAPTR GETSYMBOLDATA(const std::string& symbolPath, bool lookupOnly = false);
    virtual void DESTROY() {}
    const std::string& mode() const { return mode_; }
    std::int16_t _XSIRC = 0;

private:
    std::string mode_;
};

// The parts of a symbol file name.
class OXVSYMBOLNAME {
public:
    // `path` with its extension; `folder` empty: the mode's symbol folder.
    OXVSYMBOLNAME(const std::string& mode, const std::string& path, const std::string& folder = {});
    // Relative to the mode's folder, beginning with a backslash, no extension.
    std::string _XCSYMBOLNAME;
};

// The symbol folder of a mode, from the defaults store.
std::string symbolFolder(const std::string& mode);


// ---- automatic attributes


// An object that drives the automatic attribute methods.
class AUTOATTCLIENT {
public:
    virtual ~AUTOATTCLIENT() = default;
    virtual OXATTRIBS* OATTRIBS() = 0;
    virtual OXATTVALS* OATTVALS() = 0;
    virtual OXVSETTINGS* OOXVSETTINGS() = 0;
    virtual std::string AUTOATTGETLEISTUNG() { return {}; }
    virtual std::string AUTOATTGETLEISTUNGINST() { return {}; }
    virtual std::string AUTOATTGETSTRKRNR() { return {}; }
    virtual std::string AUTOATTGETPHASE() { return {}; }
    virtual std::string AUTOATTGETLEITER() { return {}; }
    virtual std::string AUTOATTGETSS() { return {}; }
    virtual void AUTOATTERRMSG(const std::string&) {}
    virtual void AUTOATTCLEARERRMSG() {}
    // The cross-reference values.
    virtual std::string targetBusbar() { return {}; }
    virtual std::string pageFrom() { return {}; }
    virtual std::string pageTo() { return {}; }
    virtual std::string page() { return {}; }
    virtual std::string lastPage() { return {}; }
};

// A context that answers the call-backs with given values.
class OXAUTOATTSERVER : public AUTOATTCLIENT {
public:
    struct Values {
        std::string busbar, circuit, phase, power, installedPower;
        std::string targetBusbar, pageFrom, pageTo, page, lastPage;
    };
    OXAUTOATTSERVER(Values values, OXATTRIBS* attribs, OXVSETTINGS* settings, OXATTVALS* history)
        : v_(std::move(values)), attribs_(attribs), settings_(settings), history_(history) {}
    OXATTRIBS* OATTRIBS() override { return attribs_; }
    OXATTVALS* OATTVALS() override { return history_; }
    OXVSETTINGS* OOXVSETTINGS() override { return settings_; }
    std::string AUTOATTGETLEISTUNG() override { return v_.power; }
    std::string AUTOATTGETLEISTUNGINST() override { return v_.installedPower; }
    std::string AUTOATTGETSTRKRNR() override { return v_.circuit; }
    std::string AUTOATTGETPHASE() override { return v_.phase; }
    std::string AUTOATTGETSS() override { return v_.busbar; }
    std::string targetBusbar() override { return v_.targetBusbar; }
    std::string pageFrom() override { return v_.pageFrom; }
    std::string pageTo() override { return v_.pageTo; }
    std::string page() override { return v_.page; }
    std::string lastPage() override { return v_.lastPage; }

private:
    Values v_;
    OXATTRIBS* attribs_;
    OXVSETTINGS* settings_;
    OXATTVALS* history_;
};

class OXAUTOATTMETHOD {
public:
    virtual ~OXAUTOATTMETHOD() = default;
    virtual bool INVOKE() = 0;
    bool _XLINVOKE = false;
    std::int16_t _XSIRC = 0;
};

// The cross-reference method: 1079 target busbar, 1080/1081 busbar, 1082/1083
// the pages before and after with the page prefix, 1132 page, 1133 last page.
class OXAUTOATTMETHODLINKS : public OXAUTOATTMETHOD {
public:
    explicit OXAUTOATTMETHODLINKS(AUTOATTCLIENT& client);
    bool INVOKE() override;

private:
    AUTOATTCLIENT& client_;
};

// ---- dialogs

// The attribute tab page over its owner's attribute list.
class OXVATTEDITTABDIALOG {
public:
    virtual ~OXVATTEDITTABDIALOG() = default;
    virtual gui::Dialog& page() = 0;
    virtual void INITLV() = 0;
    virtual void REFRESHLV() = 0;
    virtual void EDITATTS() = 0;
    virtual void DISABLECONTROLS() = 0;
    virtual void ENABLECONTROLS() = 0;
};

struct SymbolChoice {
    std::int16_t status = -1;   // -1 could not open, 0 OK, else cancelled
    std::string symbol;         // _XCSYMBOL: path without extension
};

// ---- the door

class SCHEMATICDATALINKS {
public:
    virtual ~SCHEMATICDATALINKS() = default;
    virtual std::shared_ptr<OXVDATA> makeSymbolData(const std::string& mode);
    virtual std::shared_ptr<OXATTDEFS> makeAttDefs();
    virtual std::shared_ptr<OXATTVALS> makeAttVals();
    virtual std::shared_ptr<OXVMATKL> makeTerminalRules();
    // "Schaltbild einfügen".
    virtual SymbolChoice OXVINSDIALOG(QWidget* owner, bool calledByCad, const std::string& startPath,
                                      const std::string& mode);
    virtual std::unique_ptr<OXVATTEDITTABDIALOG> makeAttEditTab(QWidget* parent, AUTOATTCLIENT& owner,
                                                                bool calledByCad, bool showAll);
    // The other automatic methods by class name; none when not available.
    virtual std::unique_ptr<OXAUTOATTMETHOD> makeAutoAttMethod(const std::string& className, AUTOATTCLIENT& client);
};

SCHEMATICDATALINKS& schematicData();
// Not owned; null puts the built-in back.
void setSchematicData(SCHEMATICDATALINKS* links);

// The program's schematic data: attribute definitions read from "OXATTS.DBF"
// and terminal rules from "OXV.INI"; the rest as the built-in.
class SCHEMATICDATA : public SCHEMATICDATALINKS {
public:
    std::shared_ptr<OXATTDEFS> makeAttDefs() override;
    std::shared_ptr<OXVMATKL> makeTerminalRules() override;
};
// Start-up: installs SCHEMATICDATA behind the door.
void installSchematicData();

}  // namespace tamo::boards
