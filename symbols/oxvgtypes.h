#pragma once
// The consumer classes of "OXV.INI" [UVGEN]/[Factors], the protective devices
// of the same section and the luminaire predicate. A class's id is its
// position in the file; saving renumbers by position.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamo::app {
class OYINIFILE;
}
namespace tamo::gui {
class ListBox;
}
namespace tamo::objects {
class OXIOBJECT;
struct ConsumerClasses;
}  // namespace tamo::objects

namespace tamo::symbols {

class OXVGTYPE {
public:
    void READFROMINIFILE(app::OYINIFILE& file, int n);
    void WRITE2INIFILE(app::OYINIFILE& file, int n);

    std::int16_t _XSIRC = 0;
    std::int16_t _XSIID = 0;
    std::string _XCDESCR;
    std::int16_t _XSIPRIO = 0;
    std::string _XCSYMBOL1P, _XCSYMBOL3P;
    std::int16_t _XSISCHUTZ = 0;
    bool _XLSWITCH = false, _XLLUM = false;
    std::int32_t _XICALCCODE = 0;
    std::string _XCCALCCODE, _XCBREAKER;
    bool _XLCM = true;
    std::int32_t _XIINDEX = 0;
    double _XFFACTOR1 = 1.0, _XFFACTOR2 = 1.0, _XFFACTOR3 = 1.0;
};
using OXVGTYPEPTR = std::shared_ptr<OXVGTYPE>;

class OXVGTYPES {
public:
    OXVGTYPES() { INIT(); }
    void INIT();
    OXVGTYPEPTR GETTYPEBYID(int id) const;
    bool ISTYPESWITCH(int id) const;
    bool ISTYPELUM(int id) const;
    bool ISTYPECM(int id) const;
    void TYPES2LB(gui::ListBox& list) const;
    // The item values are the positions (1-based) of the classes.
    bool TYPEDEFS2LB(gui::ListBox& list, int selection = 0);
    bool CHECKTYPENAME(const std::string& name, const OXVGTYPE& edited) const;
    void ADDTYPE(OXVGTYPEPTR type);
    void DELTYPE(const OXVGTYPE& type);
    void SAVE();

    const std::vector<OXVGTYPEPTR>& types() const { return types_; }

    std::int16_t _XSIRC = 0;
    std::string _XCDESCR;
    bool _XLFACTOR1 = false, _XLFACTOR1CALC = false;
    bool _XLFACTOR2 = false, _XLFACTOR2CALC = false;
    bool _XLFACTOR3 = false, _XLFACTOR3CALC = false;
    std::string _XCFACTOR1, _XCFACTOR2, _XCFACTOR3;

private:
    std::vector<OXVGTYPEPTR> types_;
};
using OXVGTYPESPTR = std::shared_ptr<OXVGTYPES>;

// The classes as the connected-load evaluation of placed devices takes them.
objects::ConsumerClasses consumerClassesOf(const OXVGTYPES& types);

class OXVGDEVICE {
public:
    bool READFROMINIFILE(app::OYINIFILE& file, int m);

    std::int16_t _XSIRC = 0;
    std::int16_t _XSIID = 0;
    std::string _XCDESCR;
    std::string _XCSYMBOL1P1P, _XCSYMBOL1P3P, _XCSYMBOL3P1P, _XCSYMBOL3P3P;
    std::vector<std::string> _XAKEYS1P, _XAVALS1P, _XAKEYS3P, _XAVALS3P;
};
using OXVGDEVICEPTR = std::shared_ptr<OXVGDEVICE>;

class OXVGDEVICES {
public:
    OXVGDEVICES() { INIT(); }
    void INIT();
    OXVGDEVICEPTR GETDEVICEBYID(int id) const;

    std::int16_t _XSIRC = 0;
    std::vector<OXVGDEVICEPTR> devices;
};

// Tells whether a drawing object is a luminaire by its consumer class.
class OXLUMS {
public:
    OXLUMS() { INIT(); }
    void INIT();
    bool CHECKSYM(const objects::OXIOBJECT& object) const;

    std::int16_t _XSIRC = 0;
    OXVGTYPES types;
};

}  // namespace tamo::symbols
