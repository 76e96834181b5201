#pragma once
// The hanger catalogue of "OXHANGER.INI" (hangers of symbols and raceways,
// the brackets a raceway hanger carries and the groups that say which
// brackets fit which hangers), the hanger reference one object slot holds
// with its text form, height and CAD records, and the hanger styles of the
// same file. Each user builds its own catalogue; it is never written.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "raceways/oxhangergroup.h"

namespace tamo::app {
class OYINIFILE;
}
namespace tamo::gui {
class ComboBox;
class Edit;
}  // namespace tamo::gui
namespace tamo::classification {
class OYOBS;
}
namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::raceways {

class OXHANGER {
public:
    std::string _XCDESCR;
    int _XIID = 0;
    short _XSITYPE = 0;
    short _XSISHAPE = 0;
    double _XFDIMENSION1 = 0.0;
    std::string _XCSYM;
    int _XICONNECTIONS = 0;
    double _XFCONOFFSET1 = 0.0;
    double _XFCONOFFSET2 = 0.0;
    double _XFOFFSETZ = 0.0;
    bool _XLNOLOWER = false;
    int _XIGROUP = 0;
    double _XFOFFSETX = 0.0;
    bool _XLNEEDSBRACKET = false;
    double _XFMOUNTINGOFFSET = 0.0;
    double _XFBRACKETOFFSET = 0.0;

    // Entry n of [HANGERS]; the running number is the id.
    bool READFROMINIFILE(app::OYINIFILE& ini, int n);
};
using OXHANGERPTR = std::shared_ptr<OXHANGER>;
using OXHANGERGROUPPTR = std::shared_ptr<OXHANGERGROUP>;

class OXHANGERS {
public:
    static constexpr int KHANGERTYPESYM = 1;
    static constexpr int KHANGERTYPECSSHANGER = 2;
    static constexpr int KHANGERTYPECSSBRACKET = 3;
    static constexpr int KHANGERSHAPECYLINDER = 1;
    static constexpr int KHANGERSHAPESYM = 2;
    static constexpr int KHANGERSHAPEDYNAMICCYLINDER = 4;
    static constexpr int KALIGNMENTSTART = 1;
    static constexpr int KALIGNMENTCENTER = 2;
    static constexpr int KALIGNMENTEND = 3;
    static constexpr int KROTATIONLEFT = 1;
    static constexpr int KROTATIONRIGHT = 2;

    // "OXHANGER.INI" of the master-data folder.
    OXHANGERS();
    // The catalogue of that file (a missing file gives an empty one).
    explicit OXHANGERS(const std::string& file);

    OXHANGERPTR GETHANGERBYID(int id) const;
    OXHANGERGROUPPTR GETGROUPBYID(int id) const;

    // "<ohne>" (no value, selected) and the entries of one kind in file
    // order; with the filter only those whose group exists and lists `group`.
    // The value of an entry is its id as text.
    void HANGERS2LB(gui::ComboBox& list, int type, int group = 0, bool groupFilter = false) const;
    static void ALIGNMENT2LB(gui::ComboBox& list);
    static void ROTATION2LB(gui::ComboBox& list);
    // The entry of a list filled by HANGERS2LB (1-based); none for "<ohne>".
    OXHANGERPTR hangerOf(const gui::ComboBox& list, int no) const;

    static std::string catalogueFile();

    std::vector<OXHANGERPTR> _XAHANGERLIST;
    std::vector<OXHANGERGROUPPTR> _XAGROUPLIST;
    std::string file_;
};
using OXHANGERSPTR = std::shared_ptr<OXHANGERS>;

class OXHANGERREF {
public:
    static constexpr short KANCHORTYPEABSOLUTEZ = 1;
    static constexpr short KANCHORTYPELINKEDHEIGHT = 2;

    short _XSIANCHORTYPE = 0;
    std::string _XCANCHOR;
    OXHANGERPTR _XOHANGER;
    short _XSIALIGNMENT = 0;
    double _XFOFFSETX = 0.0;
    double _XFOFFSETY = 0.0;

    // "id;alignment;offsetX;offsetY;anchorType;anchor"; needs an entry.
    std::string ASSTRING() const;
    // False for a text of other than six words (nothing changed) or an id
    // the catalogue lacks (then without an entry).
    bool READFROMSTRING(const std::string& text, const OXHANGERS& hangers, bool keepAnchor = false);
    bool READFROMINIFILE(app::OYINIFILE& ini, const std::string& prefix, const OXHANGERS& hangers);
    // The height text in metres; none when a linked height or the ceiling
    // cannot be found.
    std::optional<std::string> GETHEIGHT(const classification::OYOBS* heights, bool bracket = false) const;
    // The long record (12 values). A height that cannot be found appends
    // nothing and answers false: a record without its height would place
    // the body at a height the CAD side cannot read.
    bool WRITE2IPCDATA(const objects::OXIOBJECT& object, const std::string& category, const std::string& ifcType,
                       const classification::OYOBS* heights, std::vector<std::string>& values, bool bracket = false,
                       const std::optional<std::string>& seventh = std::nullopt,
                       const std::optional<std::string>& eighth = std::nullopt) const;
    // The short record (8 values), likewise.
    bool WRITE2IPCDATANEW(const objects::OXIOBJECT& object, const classification::OYOBS* heights,
                          std::vector<std::string>& values, bool bracket = false,
                          const std::optional<std::string>& fifth = std::nullopt,
                          const std::optional<std::string>& sixth = std::nullopt) const;
    bool WRITETOUI(gui::ComboBox& hangers, gui::ComboBox* alignment = nullptr, gui::Edit* offsetX = nullptr,
                   gui::Edit* offsetY = nullptr, gui::Edit* anchor = nullptr) const;

private:
    std::vector<std::string> recordHead(const objects::OXIOBJECT& object) const;
};

class OXHANGERSTYLE {
public:
    std::string _XCDESCR;
    std::vector<OXHANGERREF> _XAHANGERS;
};

class OXHANGERSTYLES {
public:
    // The styles of [STYLES] in the catalogue's file.
    explicit OXHANGERSTYLES(OXHANGERSPTR hangers);
    // One entry per style (value: its position), entry 1 selected.
    void STYLES2LB(gui::ComboBox& list) const;

    std::vector<OXHANGERSTYLE> _XASTYLES;
    OXHANGERSPTR _XOHANGERS;
};

// A decimal as the CAD records carry it: the shortest text that reads back
// to the value, "." as separator.
std::string hangerDecimalText(double value);
// An offset of the text form: three decimals, never cut.
std::string hangerOffsetText(double value);

}  // namespace tamo::raceways
