#pragma once
// The data under the board schematics: the settings of "OXV.INI", phases,
// the symbol key, terminal material, the attribute definitions of
// "OXATTS.DBF" and attribute lists with their text forms (the mass file of a
// schematic drawing, the circuit text form, the CAD parameters, the bill of
// materials and the list views of the dialogs).
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/dbf.h"

namespace tamo::gui {
class ComboBox;
class ListBox;
class ListView;
struct ListViewItem;
}  // namespace tamo::gui
namespace tamo::app {
class OXLV;
}
namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::boards {

// ---- phases

class OXVPHASEN {
public:
    static constexpr const char* KL1VALUE = "L1";
    static constexpr const char* KL2VALUE = "L2";
    static constexpr const char* KL3VALUE = "L3";
    static constexpr const char* KL1L2L3VALUE = "L1L2L3";
    static constexpr const char* KL1PROMPT = "L1";
    static constexpr const char* KL2PROMPT = "L2";
    static constexpr const char* KL3PROMPT = "L3";
    static constexpr const char* KL1L2L3PROMPT = "L1,L2,L3";

    // The display text of a phase value; empty for any other text.
    static std::string GETPHASENPROMPT(const std::string& phase);
    // "L1L2L3" for more than one pole; else the phase after the previous one.
    static std::string SWITCHPHASE(const std::string& previous, int poles);
    // By poles: "L1,L2,L3" alone, or the three phases with the preset selected
    // (entry 1 for "L1L2L3" or none).
    static void FILLLB(int poles, gui::ComboBox& list, const std::string& preset);
    // By phase: "L1L2L3" alone, else the three phases; the phase selected.
    static void FILLLB(const std::string& phase, gui::ComboBox& list);

    std::int16_t _XSIRC = 0;
};

// ---- schematic settings ("OXV.INI", the project's copy first)

// Not cached: every object reads the file anew, so one made after
// MAKEPERSISTENT sees the flags written.
class OXVSETTINGS {
public:
    static constexpr std::int16_t KKLEMMENBEZ_TAMOCAD = 1;
    static constexpr std::int16_t KKLEMMENBEZ_TELVO = 2;
    static constexpr std::int16_t KKLEMMENBEZ_SIMPLE = 3;
    static constexpr std::int16_t KKLEMMENBEZ_PHASE = 4;
    static constexpr std::int16_t KSTEUERKLEMMENBEZ_TAMOCAD = 1;
    static constexpr std::int16_t KSTEUERKLEMMENBEZ_TELVO = 2;

    // Reads the file now and writes the four adjustment flags back. Without a
    // path, "OXV.INI" of the master data.
    explicit OXVSETTINGS(const std::string& file = {});

    // "L1", "L2", "L3": their symbols; anything else empty.
    std::string GETPHASENSYM(const std::string& phase) const;
    // The internal cross-section of a device size, from the master data's own
    // file even where the project has a copy; empty when missing.
    std::string GETLQINTERN(const std::string& size) const;
    // Writes AdjustPhase, AdjustKlemmen, AdjustSKlemmen and AdjustBMKZ as 1 or 0.
    [[nodiscard]] bool MAKEPERSISTENT();
    // The file read (the project's copy when there is one).
    const std::string& file() const { return file_; }

    std::int16_t _XSISTRKRDEFAULT = 0, _XSIDINZAEHLNR = 0, _XSIKLEMMENBEZ = 0, _XSISTEUERKLEMMENBEZ = 0;
    std::string _XCSTEUERKLEMMENPREFIX, _XCGROUPSEP;
    bool _XLADJUSTPHASE = true, _XLADJUSTKLEMMEN = true, _XLADJUSTSKLEMMEN = true, _XLADJUSTBMKZ = true;

    int _XSIMINX = 0, _XSIMAXX = 0, _XSIINSY = 0, _XSIL1Y = 0;
    std::string _XCSYML1, _XCSYML2, _XCSYML3;
    std::string _XCSYMRAHMEN, _XCINSRAHMEN, _XCLAYERRAHMEN;
    std::int16_t _XSIINSRAHMENX = 0, _XSIINSRAHMENY = 0;
    std::string _XCSYMSCHRIFTFELD, _XCINSSCHRIFTFELD, _XCLAYERSCHRIFTFELD;
    std::int16_t _XSIINSSCHRIFTFELDX = 0, _XSIINSSCHRIFTFELDY = 0;
    std::string _XCDETAILOZ, _XCLAYERSYM, _XCSYMCOMPONENTS, _XCLAYERCOMPONENT, _XCSYMDETAILS;
    std::string _XCRAHMENDETAILSYM;
    std::int16_t _XSIINSRAHMENDETAILX = 0, _XSIINSRAHMENDETAILY = 0;
    std::string _XCRESERVESYM, _XCRESERVEDESCR;
    std::int16_t _XSIVSYMOFFSET = 0;

    std::string _XCPAGEPREFIX;
    bool _XLDYNAMICLINKS = false;
    std::string _XCSTDLINKSYM;

    double _XFSLIDEFACTOR = 1.0;
    int _XISLIDEOFFSET = 0;

    std::string _XCFRONTPAGESYM;
    std::int16_t _XSIINSFRONTPAGEX = 0, _XSIINSFRONTPAGEY = 0;
    std::string _XCFRONTPAGETEXTSYM;
    std::int16_t _XSIINSFRONTPAGETEXTX = 0, _XSIINSFRONTPAGETEXTY = 0;

private:
    std::string file_;    // read and written
    std::string master_;  // the master data's own file
};

// ---- the symbol key

// "|phase|circuit|busbar|". Read by position between the bars with empty
// fields kept, so "|L2|7|" has no busbar and "||-1||" no phase; an empty
// text is an invalid key.
class OXVEED {
public:
    static constexpr const char* KSEP = "|";
    // Without a text: phase and busbar empty, circuit 0.
    OXVEED() = default;
    explicit OXVEED(const std::string& key);
    // The text form; empty for an invalid key.
    std::string CTAG() const;

    std::int16_t _XSIRC = 0;
    std::string _XCPHASE;
    int _XISTRKRNR = 0;
    std::string _XCSS;
};

// ---- attribute definitions ("OXATTS.DBF" of the board database folder)

// "OXATTS.DBF" as the master data deliver it: ATTCODE N 4, ATTDESCR C 40,
// MATDESCR C 60, MATMETHOD and INPMETHOD N 1, the flags logical.
const dbf::Structure& attDefsLayout();

class OXATTDEF {
public:
    OXATTDEF() = default;
    // From the record the table stands on.
    explicit OXATTDEF(app::OXDBSERVER& table);

    std::int16_t _XSIRC = 0;
    int _XSIATTCODE = 0;
    std::string _XCATTDESCR;  // trimmed
    bool _XLVISIBLE = false, _XLINTERDSP = false, _XLGENDSP = false, _XLMATERIAL = false;
    std::string _XCMATDESCR;  // as stored
    std::int16_t _XSIMATMETHOD = 0, _XSIINPMETHOD = 0;
    bool _XLINPDEF = false, _XLAUTOOVWR = false, _XLLQINTDIM = false;
};
using OXATTDEFPTR = std::shared_ptr<const OXATTDEF>;

class OXATTRIB;

class OXATTDEFS {
public:
    // Reads "OXATTS.DBF"; _XSIRC -1 when it could not be opened.
    OXATTDEFS();
    // The given definitions, in their order (none: every code a placeholder).
    explicit OXATTDEFS(const std::vector<OXATTDEF>& definitions);

    // Every record in record order, the table opened shared without index;
    // false when the user gives up on a missing or locked table.
    bool READATTDEFS();
    // The first definition of the code, none when the table lacks it.
    OXATTDEFPTR SEEKATTDEF(int code) const;
    OXATTDEFPTR GETATTDEFBYINDEX(int position) const;  // 1-based
    int IHOWMANY() const { return static_cast<int>(defs_.size()); }
    // Binds the definition of the attribute's code; a code the table lacks
    // gets a placeholder of its own (shown, generated, material; nothing else).
    void SETATTDEF(OXATTRIB& attribute) const;
    // One item per definition (value: its position); with the filter only
    // those whose VISIBLE equals `visible`.
    bool ATTDEFS2LB(gui::ListBox& list, bool filter = false, bool visible = false) const;
    const std::vector<OXATTDEFPTR>& definitions() const { return defs_; }

    std::int16_t _XSIRC = 0;

private:
    std::vector<OXATTDEFPTR> defs_;
};

// ---- terminal material ([KLEMMEN] of "OXV.INI")

class OXVMATKLDIM {
public:
    std::int16_t _XSIRC = 0;
    double _XFVAL = 0;          // the largest cross-section the row covers
    std::int16_t _XSITYPE = 0;  // KTYPESTANDARD or KTYPESPECIAL
    std::string _XCDIM;         // terminal size, or a special row's whole material
};
using OXVMATKLDIMPTR = std::shared_ptr<const OXVMATKLDIM>;

class OXVMATKL {
public:
    static constexpr std::int16_t KTYPESTANDARD = 1;
    static constexpr std::int16_t KTYPESPECIAL = 2;

    // Reads [KLEMMEN] of "OXV.INI" (the project's copy first).
    OXVMATKL();
    // Given rows and attribute codes (the built-in of the door: none).
    OXVMATKL(std::vector<OXVMATKLDIM> rows, std::int16_t cableAtt, std::int16_t controlCableAtt,
             std::int16_t controlTerminalAtt);

    // The conductor cross-section of a cable text ("NYM-J 5x2,5": 2.5); -1 when
    // there is none. Decimal comma and point both read.
    static double GETDIMFROMCABLESTRING(const std::string& cable);
    // The first row covering the cross-section, none when no row does.
    OXVMATKLDIMPTR GETDIMOBJECT(double size) const;
    // Sets the attribute's material pair from the cable; true when a material results.
    bool SETMATDESCR(OXATTRIB& attribute, const std::string& cable) const;
    const std::vector<OXVMATKLDIMPTR>& rows() const { return rows_; }

    std::int16_t _XSIRC = 0;
    std::int16_t _XSICABLEATT = 0, _XSISCABLEATT = 0, _XSISKLATT = 0;

private:
    std::vector<OXVMATKLDIMPTR> rows_;
};

// ---- attributes

class OXATTRIB {
public:
    OXATTRIB(std::string tag, std::string value);
    // Column ATTDESCR: the definition's description, carrying the attribute;
    // column ATTVAL: the value.
    gui::ListViewItem BUILDLVITEM(gui::ListView& list, std::shared_ptr<OXATTRIB> self) const;

    std::int16_t _XSIRC = 0;
    std::string _XCTAG;
    int _XSIATTCODE = 0;
    std::string _XCVALUE;
    OXATTDEFPTR _XOATTDEF;
    int _XSIITEMINDEX = 0;
    // The terminal material and design set by OXVMATKL::SETMATDESCR.
    std::pair<std::string, std::string> _XUCARGO;
};
using OXATTRIBPTR = std::shared_ptr<OXATTRIB>;

// A bill-of-materials table as the material writers fill it: rows found by
// the key of sort number, material, product code and design, quantities in MENGE.
class STKLTABLE {
public:
    virtual ~STKLTABLE() = default;
    virtual std::string KEY(const std::string& sortNr, const std::string& material, const std::string& pcode,
                            const std::string& design) const = 0;
    virtual bool SEEK(const std::string& key) = 0;
    virtual bool FOUND() const = 0;
    virtual bool APPEND() = 0;
    virtual std::string GETTEXT(const std::string& field) = 0;
    virtual bool PUTTEXT(const std::string& field, const std::string& value) = 0;
    // A file path, kept exactly or not at all (a table refuses a path its
    // code page or field cannot hold).
    virtual bool PUTPATH(const std::string& field, const std::string& value) { return PUTTEXT(field, value); }
    virtual double GETNUM(const std::string& field) = 0;
    virtual bool PUTNUM(const std::string& field, double value) = 0;
};

class OXATTRIBS {
public:
    static constexpr int MASFILERECLENGTH = 120;

    explicit OXATTRIBS(std::shared_ptr<const OXATTDEFS> definitions);
    void RESET() { list_.clear(); }
    int IHOWMANY() const { return static_cast<int>(list_.size()); }
    int count() const { return IHOWMANY(); }
    const std::vector<OXATTRIBPTR>& AATTS() const { return list_; }
    const std::vector<OXATTRIBPTR>& list() const { return list_; }
    const OXATTDEFS* definitions() const { return defs_.get(); }

    int SEEKATTRIB(int code) const;  // 1-based, 0 = none
    std::vector<OXATTRIBPTR> SEEKATTRIBS(int code) const;
    OXATTRIBPTR GETATTRIB(int code) const;
    OXATTRIBPTR GETATTRIBBYINDEX(int position) const;

    // The next block of a schematic drawing's mass file; false at its end.
    // Lines longer than 120 characters lose the rest.
    bool READFROMMASFILE(std::istream& file, const OXVSETTINGS& settings);
    const std::string& CSYMBOL() const { return symbol_; }
    const std::string& CCOORD() const { return coord_; }
    const std::string& CEED() const { return eed_; }
    // The circuit number of the last block holding the settings' circuit attribute.
    const std::string& CSTRKRNR() const { return circuit_; }

    // Per attribute: tag, CR LF, value, CR LF.
    std::string ATTS2UVDBSTRING() const;
    // One attribute per code, in code order, values from the stored text.
    void READFROMUVDB(const std::vector<int>& codes, const std::string& stored, bool append = false,
                      bool skipExisting = false);
    // Symbol name, key text, then tag and value pairs (1-based as the CAD side
    // counts them); appends.
    void READFROMPARAMETERS(const std::vector<std::string>& parameters);
    // The key text, then tag and value of every attribute.
    std::vector<std::string> BUILDPARAMETERS() const;

    // Adds the materials and terminals under sort number "0004".
    bool WRITE2STKL(STKLTABLE& table, const OXVMATKL& terminals, int materialWidth) const;
    // One quantity record per material attribute counted by the piece; FALSE
    // when one could not be written.
    bool WRITEMASSDB(app::OXDBSERVER& table, const std::string& drawing) const;

    // Columns "Attribut" and "Wert"; rows 16 pixels high.
    OXATTRIBS& SETUPLV(app::OXLV& list);
    // The attributes shown interactively (with the flag only generated ones).
    bool ATTS2LV(app::OXLV& list, bool selectFirst = true, bool generatedOnly = false);

    std::int16_t _XSIRC = 0;
    OXVEED _XOEED;
    double _XFX = 0;

private:
    OXATTRIBPTR bound(std::string tag, std::string value) const;

    std::shared_ptr<const OXATTDEFS> defs_;
    std::vector<OXATTRIBPTR> list_;
    std::string symbol_, coord_, eed_, circuit_;
};

}  // namespace tamo::boards
