#pragma once
// The object database of one drawing: one table (".TDB" with memo ".DBT" and
// the index ".EX1") holding one record per engineering object of the drawing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "objects/oxirectypes.h"

class QWidget;

namespace tamo::objects {

// What the object database needs of the drawing list until it can call it:
// the logical name of the drawing (kind "IN") whose object-database file is `dbFile`.
class IDrawingListLink {
public:
    virtual ~IDrawingListLink() = default;
    virtual std::string logicalNameForDb(const std::string& dbFile) { return {}; }
};
void setDrawingListLink(IDrawingListLink* link);  // nullptr: none

class OXIDOC : public OXI {
public:
    static constexpr std::string_view KRECIDSYM = rectype::KRECIDSYM;
    static constexpr std::string_view KRECIDTR = rectype::KRECIDTR;
    static constexpr std::string_view KRECIDSETTINGS = rectype::KRECIDSETTINGS;
    static constexpr std::string_view KRECIDMSPEC = rectype::KRECIDMSPEC;
    static constexpr std::string_view KRECIDVS2DCON = rectype::KRECIDVS2DCON;
    static constexpr std::string_view KRECIDVS2DJUMP = rectype::KRECIDVS2DJUMP;
    static constexpr std::string_view KRECIDEXTOBJ = rectype::KRECIDEXTOBJ;
    static constexpr std::string_view KRECIDHANGER = rectype::KRECIDHANGER;
    static constexpr std::string_view KRECIDTR3D = rectype::KRECIDTR3D;
    static constexpr const char* KEYEXPR = "RECID + SEEK1 + SEEK2 + SEEK3 + SEEK4 + SEEK5";

    short _XSIRC = 0;
    std::string _XCFILENAME;
    std::string _XCDBNAME;
    app::OXDBSERVERPTR _XODB;
    std::vector<PropKey> _XADELPROPS;
    std::string _XCLOGICALNAME;

    // The drawing is named by its path without extension.
    explicit OXIDOC(const std::string& drawing);
    ~OXIDOC() override;

    bool CHECKDB();
    // True once a save into the drawing's files was refused because another
    // program changed them under the open handle (the user was told): it
    // refuses every write until opened again.
    bool HANDLEFAILED() const;
    OXIDOC& OPENDB();
    OXIDOC& DESTROY();
    bool DELETEFILES();
    OXIDOC& REINDEX();
    bool REORG();
    bool RECREATE();

    static std::string GETRECTYPEBYOBJECT(const OXIOBJECT& object);
    static std::string GETOBJECTTYPEFROMRECTYPE(std::string_view letter);
    static std::string BUILDSEEKSTRING(const OXIOBJECT& object);
    OXIDOC& SETORDER(const OXIOBJECT& object);
    bool SEEKOBJECT(const OXIOBJECT& object);
    std::string GETDBSEEKVALUE(const OXIOBJECT& object);
    std::vector<std::uint32_t> GETOBJECTRECS(const OXIOBJECT& object);

    [[nodiscard]] bool SAVEOBJECT(OXIOBJECT& object, bool append = false, bool inPlace = false);
    [[nodiscard]] bool SAVEOBJECTFAST(OXIOBJECT& object);
    bool DELETEALLSYMRECS();
    bool DELETENONACTIVE();

    // A callback answers true when it changed the object.
    using Callback = std::function<bool(OXIOBJECT&)>;
    bool ITERATEDB(const Callback& method, bool noSave = false, bool noCad = false);
    OXIDATAIPC ITERATEDB2DATA(const Callback& method);
    bool ITERATEDB2DB(const Callback& method);
    bool ITERATESAVESYMSONLY(OXIOBJECT& object);
    bool ITERATEDELPROPS(OXIOBJECT& object);
    bool ITERATEDELPROPSNTFYONCHANGE(OXIOBJECT& object);

    // The drawing settings object, or nullptr; when called for an owner a
    // missing settings record is reported in a message box over its window.
    std::shared_ptr<OXIOBJECTSETTINGS> GETSETTINGSOBJECT(bool hasOwner = false, QWidget* ownerWindow = nullptr);
    std::vector<OXIOBJECTPTR> GETCMLINKOBJECTS();
    std::vector<OXIOBJECTPTR> GETCMUVOBJECTS(bool noSubBoards = false);
    std::string GETNEXTTRNAME();

    std::string tablePath() const { return _XCFILENAME + ".TDB"; }
    std::string memoPath() const { return _XCFILENAME + ".DBT"; }
    std::string indexPath(int n = 1) const { return _XCFILENAME + ".EX" + std::to_string(n); }

private:
    // Active symbol objects in the current order that `keep` accepts.
    std::vector<OXIOBJECTPTR> activeSymbols(const std::function<bool(const OXIOBJECT&)>& keep);
    bool writeRecord(const OXIOBJECT& object, const std::string& letter, bool keys);
    void recoverInterruptedReorg();
    template <class Collect>
    // FALSE when an object could not be stored.
    [[nodiscard]] bool iterate(const Callback& method, bool save, bool reuseObject, Collect collect);
};

}  // namespace tamo::objects
