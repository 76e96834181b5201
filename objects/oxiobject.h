#pragma once
// Drawing objects: a type word and an ordered list of numbered text properties.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/value.h"
#include "objects/oxi.h"

namespace tamo::classification {
class OYOBS;
}

namespace tamo::objects {

class OXIDOC;

class OXIPROP : public OXI {
public:
    short _XSIRC = 0;
    std::string _XCTAG;
    std::string _XCVALUE;
    Value _XUCARGO;

    OXIPROP() = default;
    // Number: tag from CVTAG, value as given.
    OXIPROP(long long id, std::string value = {});
    // Tag and value taken as given (a text tag is not cut).
    OXIPROP(std::string tag, std::string value);
    // One line of a record text or exchange file: characters 1-4 are the tag,
    // the value runs from character 6 with trailing blanks removed.
    static OXIPROP FROMLINE(std::string_view line);

    std::string ASSTRING() const;
};

using OXIPROPPTR = std::shared_ptr<OXIPROP>;

class OXIOBJECT : public OXI {
public:
    std::vector<OXIPROPPTR> _XAPROPS;
    std::string _XCTYPE{KOBJECTTYPENONE};
    short _XSIRC = 0;
    Value _XUCARGO;
    std::string _XCDWG;

    OXIOBJECT();
    ~OXIOBJECT() override = default;
    // Copies own their properties: a copy's change never reaches the original.
    OXIOBJECT(const OXIOBJECT& other);
    OXIOBJECT& operator=(const OXIOBJECT& other);
    OXIOBJECT(OXIOBJECT&&) = default;
    OXIOBJECT& operator=(OXIOBJECT&&) = default;

    OXIOBJECT& SETUPOBJECT(std::string_view type);
    virtual OXIOBJECT& SETUPPROPS();
    OXIOBJECT& ADDPROP(OXIPROPPTR prop);
    bool SETPROP(OXIPROPPTR prop);
    virtual bool SETPROPVALUE(const PropKey& id, std::string_view value);
    virtual std::string GETPROPVALUE(const PropKey& id) const;
    OXIPROPPTR GETPROP(const PropKey& id) const;
    virtual int SEEKPROP(std::string_view tag) const;
    OXIPROPPTR GETPROPBYINDEX(int pos) const;
    virtual bool GETPROPBYINDEX(int pos, OXIPROP& into) const;
    virtual bool DELPROP(const PropKey& id);
    std::string GETLASTPROPTAG() const;
    virtual int IHOWMANYPROPS() const;
    virtual std::string CPROPS() const;
    std::string GETUNIQUEHANDLE() const;
    int GETUVTYPE() const;
    virtual bool READFROMOBJECTDATA(std::string_view text, std::string_view drawing = {});
    // Reads the object from the current record of a drawing database.
    virtual bool READFROMDB(OXIDOC& db);
    // The object's block of an object exchange file, lines ended by CR LF.
    virtual std::string IPCBLOCK() const;
    static bool ISBASEPROP(int id);
    bool SWAPPROPS(const OXIOBJECT& other);

    // Tag texts of a symbol or external object from its symbol group's tags
    // (the user tags: ten texts, "TAMO_NIL" for unset; empty = all unset).
    bool UPDATEATTRIBUTES(const classification::OYOBS* buildingTree,
                          const classification::OYOBS* attributeTree = nullptr,
                          const std::vector<std::string>& userTags = {});
    // Stores the object in the current drawing's database.
    OXIOBJECT& SAVE2DB();
    // Takes the engineering data of another object under this object's symbol group.
    bool CLONEPROPS(const OXIOBJECT& other);

protected:
    virtual void POSTINIT() {}
    virtual void clearProperties() { _XAPROPS.clear(); }
};

// The object kept as its raw "tag|value" lines, for fast scans of many records.
class OXIOBJECTRAW : public OXIOBJECT {
public:
    // The raw lines; this hides the parsed list of the base class on purpose.
    std::vector<std::string> _XAPROPS;
    long _XIREC = 0;

    OXIOBJECTRAW() = default;

    bool SETPROPVALUE(const PropKey& id, std::string_view value) override;
    std::string GETPROPVALUE(const PropKey& id) const override;
    int SEEKPROP(std::string_view tag) const override;
    bool GETPROPBYINDEX(int pos, OXIPROP& into) const override;
    bool DELPROP(const PropKey& id) override;
    int IHOWMANYPROPS() const override;
    std::string CPROPS() const override;
    bool READFROMOBJECTDATA(std::string_view text, std::string_view drawing = {}) override;
    bool READFROMDB(OXIDOC& db) override;
    std::string IPCBLOCK() const override;

protected:
    void clearProperties() override { _XAPROPS.clear(); }
};

// The drawing settings object with its conversions between drawing units and metres.
class OXIOBJECTSETTINGS : public OXIOBJECT {
public:
    double _XFSCALE = 0.0;
    double _XFSCALEFACTOR = 0.0;

    OXIOBJECTSETTINGS& INITDATA();
    double GETSCALE() const;
    double SYSTEMTOMETRIC(double length) const;
    double METRICTOSYSTEM(double length) const;
    double SYSTEMTOMETRIC2(double area) const;
};

// Helpers shared by the object model.
namespace detail {
// Text before the first line feed split, CR before each LF dropped.
std::vector<std::string> splitRecordLines(std::string_view text);
// Characters 1-4 and character 6 onward of a property line (characters, not bytes).
std::string lineTag(std::string_view line);
std::string lineValue(std::string_view line);
bool isBlank(std::string_view s);
}  // namespace detail

}  // namespace tamo::objects
