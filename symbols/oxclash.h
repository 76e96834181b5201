#pragma once
// The clash list: the text report of an outside clash-detection run, in
// which each clashing element carries the class, group, description and
// base-object reference (drawing name and CAD handle of its library symbol)
// of a tamoCAD object. The go-to hands one object to the CAD visualisation.
#include <memory>
#include <string>
#include <vector>

#include "common/value.h"

class QWidget;

namespace tamo::common {
class OYIMAGELIST;
}
namespace tamo::gui {
class ListView;
}

namespace tamo::symbols {

class SymbolVisData;

class OXCLASH {
public:
    // The display block of the first object for 1, of the second otherwise:
    // "[HANDLE]", drawing (the reference's first 7 characters), "oxISym",
    // CAD handle (the rest), "[ENDOBJECT]", each line ended by CR LF.
    std::string BUILDVISDATA(int object) const;
    // An object counts when its base-object reference is not empty.
    bool object1Present() const { return !_XCOBJECT1_OWNERHANDLE.empty(); }
    bool object2Present() const { return !_XCOBJECT2_OWNERHANDLE.empty(); }

    std::string _XCDWG;
    std::string _XCDESCR;
    std::string _XCDATETIME;
    std::string _XCOBJECT1_CLASS;
    std::string _XCOBJECT1_GROUP;
    std::string _XCOBJECT1_DESCR;
    std::string _XCOBJECT1_3DHANDLE;
    std::string _XCOBJECT1_OWNERHANDLE;
    std::string _XCOBJECT2_CLASS;
    std::string _XCOBJECT2_GROUP;
    std::string _XCOBJECT2_DESCR;
    std::string _XCOBJECT2_3DHANDLE;
    std::string _XCOBJECT2_OWNERHANDLE;
};
using OXCLASHPTR = std::shared_ptr<OXCLASH>;

// The keywords of one report language.
struct OXCLASHKEYWORDS {
    std::string total, separator, name, found, item1, item2, entityHandle, objectClass, objectGroup, objectDescr,
        objectOwner;
};

// The clash result; travels to its dialog as the dialog's argument.
class OXCLASHES : public tamo::Object {
public:
    OXCLASHES();
    ~OXCLASHES() override;
    std::string className() const override { return "OXCLASHES"; }
    OXCLASHES(const OXCLASHES&) = delete;
    OXCLASHES& operator=(const OXCLASHES&) = delete;

    OXCLASHES& INIT();
    OXCLASHES& GETSETTINGS(bool german = false);
    // Reads the report; a report that cannot be read gives an empty list.
    OXCLASHES& READFROMFILE(const std::string& path);
    void SETUPLV(gui::ListView& lv);
    void CLASHES2LV(gui::ListView& lv) const;
    // Opens the visualisation on the chosen object (1 or 2) of the clash.
    void VIS(QWidget* owner, const OXCLASH& clash, int object);

    std::vector<OXCLASHPTR> _XACLASHES;
    OXCLASHKEYWORDS _XOKEYWORDS;
    // Created at the first go-to, kept and emptied for the next ones.
    std::shared_ptr<SymbolVisData> _XOVIS;

private:
    std::unique_ptr<common::OYIMAGELIST> images_;
};

}  // namespace tamo::symbols
