#pragma once
// The per-project store of dialog defaults: dialogs ask for the value
// remembered under their tag and store the user's choice under it. The
// store also answers for the project's database version and for the
// master-data directories an imported project package substitutes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/values/settingslinks.h"
#include "common/value.h"

namespace tamo::app {

// What the store reads of the settings object it belongs to (OYSETUP, which
// holds the program's store).
class DefaultsOwner {
public:
    virtual const std::string& CAPPLICATIONNAME() const = 0;
    virtual const std::string& CDATA() const = 0;
    virtual std::string CSOFT2() const = 0;
    virtual std::string CILIB() const = 0;
    virtual std::string C1P() const = 0;
    virtual std::string C3P() const = 0;

protected:
    ~DefaultsOwner() = default;
};

class OYDEFAULT {
public:
    OYDEFAULT(std::string tag, Value value) : _XCTAG(std::move(tag)), _XUVALUE(std::move(value)) {}
    std::int16_t _XSIRC = 0;
    std::string _XCTAG;
    Value _XUVALUE;
};

class OYDEFAULTS {
public:
    // The settings object whose directories and application name the store
    // uses (null: none, no directories and no name).
    explicit OYDEFAULTS(const DefaultsOwner* owner);

    int SEEKDEFAULT(std::string_view tag) const;
    Value GETDEFAULT(std::string_view tag, const Value& def);
    bool SETDEFAULT(std::string_view tag, const Value& value);
    // Writes the defaults file; the real result of the writes.
    [[nodiscard]] bool MAKEPERSISTENT();
    bool LOADFROMFILE(DocManagerLink* docManager = nullptr);
    // Empty project directory: the current project directory.
    bool TPXSET(const std::string& projectDir = {}, DocManagerLink* docManager = nullptr);

    const std::string& TPXGETILIB_DB() const { return ilibDb_; }
    const std::string& TPXGETILIB_ILIB() const { return ilib_; }
    const std::string& TPXGETV_DB() const { return vDb_; }
    const std::string& TPXGETV_1P() const { return v1p_; }
    const std::string& TPXGETV_3P() const { return v3p_; }
    const std::string& TPXGET_EIB() const { return eib_; }
    const std::string& TPXGET_CABLE() const { return cable_; }

    // The project's database version ("4.3" when it has none, which is then
    // written to the project's MVLT.INI). Empty: the current project directory.
    static std::string GETVERSIONSTRING(const std::string& projectDir = {});
    static bool SETVERSION(const std::string& projectDir, std::string_view version);

    // The defaults file of the current project.
    std::string defaultsFile() const;
    const std::vector<OYDEFAULT>& entries() const { return entries_; }

    std::int16_t _XSIRC = 0;
    std::unique_ptr<LangManagerLink> _XOLANGMAN;

private:
    const DefaultsOwner* owner_;
    std::vector<OYDEFAULT> entries_;
    std::string ilibDb_, ilib_, vDb_, v1p_, v3p_, eib_, cable_;
};

// A package-set name from TPX.INI, accepted only as a plain folder name.
bool isPlainPackageName(std::string_view name);

}  // namespace tamo::app
