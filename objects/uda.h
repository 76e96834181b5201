#pragma once
// User-defined attributes: definitions read from "UDA.INI"-style files,
// named lists of them with current values, the values stored on drawing
// objects as numbered name/value property pairs, the input checks, the
// export files and the attribute clipboard.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classification/obimages.h"

namespace tamo::app {
class OYINIFILE;
}
namespace tamo::app {
class _OXBASEDIALOG;
}
namespace tamo::gui {
class Control;
class Edit;
class ListBox;
class ListView;
}  // namespace tamo::gui

namespace tamo::objects {

class OXIOBJECT;
class OXIOBJECTRAW;

// One attribute definition with the value it carries while a program works with it.
class UDA : public tamo::Object {
public:
    std::int16_t _XSIRC = 0;
    std::string _XCNAME;
    std::string _XCTYPE;
    std::int16_t _XSILEN = 0;
    std::int16_t _XSIDEC = 0;
    double _XFMIN = 0.0;
    double _XFMAX = 0.0;
    std::string _XCCLASS;
    bool _XLALLOWEMPTY = false;
    bool _XLNODEFAULT = false;
    bool _XLREADONLY = false;
    bool _XLCOLLECTION = false;
    std::vector<std::string> _XACOLLECTION;     // entry 1 is always empty
    std::vector<std::string> _XACOLLECTIONVAL;  // paired values, same positions
    bool _XLCOLLECTIONSELECTTRIGGER = false;
    std::string _XCDEFAULT;
    std::string _XCVALUE;
    bool _XLINIT = false;
    bool _XLNOOUTPUT = false;
    bool _XLNOCOPY = false;
    bool _XLINTERNAL = false;
    std::string _XCSTRUCT;
    std::string _XCSTRUCTNAME;
    std::string _XCSTRUCTTYPE;
    std::string _XCGROUP;
    std::string _XCINPUTMETHOD;
    std::string _XCOLDNAME;
    bool _XLEXTERNAL = false;
    std::int32_t _XIMULTIPLE = 0;
    std::int32_t _XIMULTIPLEFOLLOW = 0;
    std::int32_t _XIGXFCLEAR = 0;
    std::string _XCDSPNAME;
    std::string _XCID;

    UDA() = default;
    // A bare definition: only a name and a value.
    UDA(std::string name, std::string value) : _XCNAME(std::move(name)), _XCVALUE(std::move(value)) {}

    // Reads the value list named by the type from the open definition file.
    bool GETCOLLECTION(app::OYINIFILE& file);
    // The value paired with the current entry, or the default.
    std::string GETCOLLECTIONVAL(const std::string& def = {}) const;
};
using UDAPTR = std::shared_ptr<UDA>;

class UDASCLIPBOARD;

// A named list of definitions read from one section of a definition file.
// It also serves the item trees' image rule as their attribute reader.
class UDAS : public classification::OBATTRIBUTEREADER {
public:
    // Unnamed: no definitions, no file read.
    UDAS();
    // The list of that section; an empty file means "UDA.INI" of the
    // master-data directory; an empty name gives an unnamed list.
    explicit UDAS(const std::string& listName, const std::string& iniFile = {});

    std::int16_t _XSIRC = 0;
    std::string _XCLISTNAME;
    std::vector<UDAPTR> _XAATTRIBS;
    std::vector<std::pair<std::string, int>> _XAGROUPPREFIX;
    std::vector<UDAPTR> _XAINTATTRIBS;
    std::string _XCINIFILE;
    std::string _XCLIGHTING_UDASET;
    std::string _XCLIGHTING_UDADESCR;
    std::string _XCLIGHTING_UDAPRODUCT;
    std::string _XCLIGHTING_UDAIES;
    std::string _XCLIGHTING_UDASCHEDULE;
    std::string _XCLIGHTING_UDASCHEDULE_INDEX;
    std::string _XCEQUIPMENT_UDASET;
    std::string _XCEQUIPMENT_UDACIRCUIT_ID;

    // Attribute classes.
    static const char* KCLASSVAL() { return "CLASS_VAL"; }
    static const char* KCLASSID() { return "CLASS_ID"; }
    static const char* KCLASSHYPERLINK() { return "CLASS_HYPERLINK"; }
    static const char* KCLASSPOINTFROM() { return "CLASS_POINT_FROM"; }
    static const char* KCLASSPOINTTO() { return "CLASS_POINT_TO"; }
    static const char* KCLASSAUTOORIENTATION() { return "CLASS_AUTO_ORIENTATION"; }
    static const char* KCLASSCOORDX() { return "CLASS_COORD_X"; }
    static const char* KCLASSCOORDY() { return "CLASS_COORD_Y"; }
    static const char* KCLASSCOORDFROM() { return "CLASS_FROM"; }
    static const char* KCLASSCOORDTO() { return "CLASS_TO"; }
    // One of the six classes the editors' list views show.
    static bool isShownClass(const std::string& cls);

    // Definitions and lookups.
    bool GETDATA();
    int IHOWMANY() const { return static_cast<int>(_XAATTRIBS.size()); }
    UDAPTR GETATTRIBBYINDEX(int n) const;
    int GETATTRIBPOSITIONBYNAME(const std::string& name) const;
    UDAPTR SEEKATT(const std::string& name, bool skipExternal = false) const;
    UDAPTR SEEKATTOLD(const std::string& name) const;
    std::string GETATTRIBVALUEBYNAME(const std::string& name) const;
    std::vector<UDAPTR> GETATTGROUP(const std::string& group) const;
    bool ADDATTRIB(UDAPTR definition, bool refuseKnown = false);
    bool ADDEXTERNALATTRIB(UDA& definition);
    bool DELETEATTS(int first, int last);

    // List views of attributes.
    bool SETUPLV(gui::ListView& listView, bool wideColumns = false) const;
    bool DATA2LV(gui::ListView& listView, int select = 1, bool all = false) const;

    // Values on drawing objects.
    // Lists longer than the pair range fit are refused: the object is left as it was.
    static constexpr int kMaxPairs = 749;
    bool SAVE2OBJECT(OXIOBJECT& object);
    bool READFROMOBJECT(const OXIOBJECT& object, bool reset = false) override;
    bool RESETVALUES();
    UDAPTR SEEKINTATT(const std::string& name) const;
    std::string GETINTATTRIBVALUEBYNAME(const std::string& name) const override;
    int IHOWMANYINT() const { return static_cast<int>(_XAINTATTRIBS.size()); }
    bool APPENDINTATTS();
    bool APPENDPROPTAGS(std::vector<int>& tags) const;
    bool COPYATTRIBVALUE(const UDA& definition, const std::string& search, const std::string& replacement, bool inside,
                         bool whole);
    std::string GETGROUPPREFIX(const UDA& definition);
    bool RESETGROUPPREFIX();
    // The set stored on the object last read ("INT_UDASET"), upper-cased.
    std::string GETSETNAME() const;

    // Input checks.
    bool CHECKINPUT(const std::string& value, const UDA& definition, app::_OXBASEDIALOG& dialog) const;
    static bool CHECKVALIDNODENAME(const std::string& text);
    bool INFILTER(const UDAS& filter, bool exact = false) const;

    // Export file, import and the clipboard.
    bool EXPORTDATA(const std::string& file, bool withoutValues = false) const;
    bool IMPORTDATA(const std::string& file, std::uintptr_t owner, bool all = false);
    bool COPYFROMCLIPBOARD(const UDASCLIPBOARD& clipboard);

protected:
    // The defaults step of a read: unread definitions get their default.
    void applyDefaults();
};
using UDASPTR = std::shared_ptr<UDAS>;

// The room attribute list "UDA" of "BM_UDA.INI".
class ASHRAEUDAS : public UDAS {
public:
    ASHRAEUDAS();
    std::string _XCSPACETYPEUDA = "Space_Type";
    std::string _XCLPDALLOWANCEUDA = "LPD_MAX";
    std::string _XCLPDUDA = "LPD_ACT";
    std::string _XCLPUDA = "LP_ACT";
    std::string _XCAREAUDA = "AREA";
    std::string _XCHEIGHTUDA = "Room_Height";
    std::string _XCSETROOM = "Room";
};

// Reads and writes objects kept as raw "tag|value" lines; definitions
// missing here may be taken over from a fallback list.
class UDASRAW : public UDAS {
public:
    using UDAS::UDAS;
    bool READFROMOBJECT(const OXIOBJECTRAW& object, bool reset = false, UDAS* fallback = nullptr,
                        bool noDefaults = false);
    bool SAVE2OBJECT(OXIOBJECTRAW& object);
    using UDAS::READFROMOBJECT;
    using UDAS::SAVE2OBJECT;
};

// Names and values taken from the marked rows of an attribute list view.
class UDASCLIPBOARD : public UDAS {
public:
    // Reads no definition file.
    explicit UDASCLIPBOARD(const std::string& name);
    bool FILLCLIPBOARD(const gui::ListView& listView);
    bool CLEAR();
    bool COPYTOLV() { return true; }
    const std::vector<UDAPTR>& AATTRIBS() const { return _XAATTRIBS; }
};

// The row image of a marked row in an attribute list view.
inline constexpr int kUdaRowImage = 2;
inline constexpr int kUdaRowMarked = 3;

// Attribute and set names compare without regard to case.
bool sameAttributeName(const std::string& a, const std::string& b);

// The integer check of the attribute input: limits included.
bool CHECK_INTEGER_INPUTPM(const std::string& value, std::int32_t lower, std::int32_t upper, bool emptyAllowed);
// The text of a multi-line edit in the one-line form memo values are stored in.
std::string UDA_CVMLE(const std::string& text);

// The attribute a row of an attribute list view (DATA2LV) stands for; nullptr where there is none.
UDAPTR udaOfRow(const gui::ListView& listView, int no);
// The value input of an attribute list: shows the control that fits the attribute (the list box
// for a collection, the multi-line edit for a memo, the one-line edit otherwise) filled with its
// value. Without an attribute all three are hidden, the prompt says so and save is disabled;
// false then.
bool showUdaInput(const UDA* attribute, gui::Control& prompt, gui::Edit& sle, gui::Edit& mle, gui::ListBox& lb,
                  gui::Control& save);
// The value in whichever of the three input controls shows (empty where none does).
std::string udaInputText(const gui::Edit& sle, const gui::Edit& mle, const gui::ListBox& lb);

}  // namespace tamo::objects
