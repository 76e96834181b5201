#pragma once
// The exchange list: drawing objects that travel between the CAD side and the
// program through the object exchange files of the exchange folder.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "objects/oxiobject.h"

namespace tamo::gui {
class ListView;
}

namespace tamo::objects {

struct SymbolRecord;
class SymbolLibrary;
class OXIDOC;

using OXIOBJECTPTR = std::shared_ptr<OXIOBJECT>;

// How the last read of an object exchange file went.
enum class IpcReadState {
    Ok,          // read completely (an empty file is a drawing without objects)
    Missing,     // no file
    Unreadable,  // the file exists but could not be read
    CutOff,      // a block ended without "[END]"
    BadHeader,   // a block header other than exactly "[OBJECT]" ("[OBJECT] ", "[object]")
};

// What the exchange list needs of the document manager until it can call it directly.
class IDocumentLink {
public:
    virtual ~IDocumentLink() = default;
    virtual void dropRoutingModel() {}
    // Starts one write-back to the CAD side (before the first refreshForCad).
    virtual void beginRefresh() {}
    // Refreshes board designation and tag texts before an object goes to the CAD side.
    virtual void refreshForCad(OXIOBJECT& object, const std::vector<std::string>& userTags) {}
    // Stores one object in the current drawing's database.
    virtual bool saveObject(OXIOBJECT& object) { return false; }
    // Marks every symbol and route of the current drawing inactive (the clear flag of SAVE2DB).
    virtual bool clearDrawing() { return false; }
};
IDocumentLink& documentLink();
void setDocumentLink(IDocumentLink* link);  // nullptr restores the default (does nothing)

class OXIDATAIPC : public OXI {
public:
    static constexpr int KRECLENGTH = 100;
    static constexpr const char* FILE_DB = "OXIDB.IPC";
    static constexpr const char* FILE_JOB = "OXIJOB.IPC";
    static constexpr const char* FILE_CAD = "OXICAD.IPC";

    std::vector<OXIOBJECTPTR> _XAOBJECTS;

    OXIDATAIPC() = default;

    // Appends the objects of "OXIDB.IPC" ("OXIJOB.IPC" with the job flag).
    // Answers false when the file was missing, unreadable, ended inside a
    // block or holds a block header that is not exactly "[OBJECT]", so that
    // callers can refuse to save or clear; the objects read before the fault
    // are kept either way.
    bool GETDATA(bool keepRouting = false, bool job = false);
    IpcReadState LASTREADSTATE() const { return _readState; }
    // The message for a read that was cut off or met a damaged header; empty otherwise.
    const std::string& LASTREADERROR() const { return _readError; }

    // Writes every object to "OXICAD.IPC", refreshed first unless asIs.
    [[nodiscard]] bool PUTDATA(bool asIs = false, const std::vector<std::string>& userTags = {});

    // Stores every object in the current drawing's database; with the clear
    // flag the drawing's symbols and routes are first marked inactive. Refused
    // after a failed read of the exchange file: clearing then would lose data.
    // Kinds the database keeps no record of are passed over; FALSE means a
    // refused read or a failed write.
    [[nodiscard]] bool SAVE2DB(bool clear = false);
    // Reads "OXIDB.IPC" and stores every object without keeping it.
    bool GETDATAANDSAVE(bool keepRouting = false);

    // The summary per symbol and type (entries numbered from 1 by creation).
    std::vector<std::shared_ptr<SymbolRecord>> _XASYMS;
    const std::vector<std::shared_ptr<SymbolRecord>>& ASYMS() const { return _XASYMS; }
    // Without a database the current drawing's is used.
    bool GETSYMS(SymbolLibrary& library, bool mspecMode = false, OXIDOC* db = nullptr);
    // The selection list: its columns, then one row per entry with the symbol bitmaps.
    bool SETUPPROPLV(gui::ListView& listView, bool legendMode = false);
    bool SYMS2PROPLV(gui::ListView& listView, SymbolLibrary& library, bool symbolTextMode = false);
    bool STORESYMPROPS(const std::vector<int>& ids, bool withAttributes = false);
    [[nodiscard]] bool STORESYMCARGO();
    bool GETSYMMSPECSFROMDOC(OXIDOC& db);
    std::vector<std::vector<std::string>> DGUPDATE();

    OXIDATAIPC& ADDOBJECT(OXIOBJECTPTR object);
    int IHOWMANY() const { return static_cast<int>(_XAOBJECTS.size()); }
    OXIOBJECTPTR GETOBJECTBYINDEX(int pos) const;
    bool DELETEOBJECT(int pos);
    int SEEKOBJECT(const OXIOBJECT& object) const;
    OXIOBJECTPTR GETOBJECTBYPROP(const PropKey& id, std::string_view value) const;
    std::string GETDEFAULT(const PropKey& id) const;
    bool SETPROPVALUE(const PropKey& id, std::string_view value, std::string_view type = {});
    bool DELPROPS(const std::vector<PropKey>& ids);

    // Parses exchange-file text (UTF-8) into objects; the read state is
    // returned. A block that runs into the next "[OBJECT]" or into the end of
    // the text without its "[END]" cuts the read off there (CutOff).
    static IpcReadState PARSE(std::string_view text, std::vector<OXIOBJECTPTR>& into);
    static std::filesystem::path exchangeFile(const char* name);

private:
    IpcReadState _readState = IpcReadState::Ok;
    std::string _readError;
};

}  // namespace tamo::objects
