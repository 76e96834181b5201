#pragma once
// The demo project's installation drawings in program cases: objects put into
// a drawing as the CAD side hands them over when the user saves it, and the
// drawing database opened with the program's document manager to read it.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/values/appvalues.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxirectypes.h"
#include "platform/dbf/dbf.h"
#include "tests/program/demolayout.h"
#include "tests/program/harness.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::harness {

class DemoLayoutLinks : public objects::DocManLinks {
public:
    DemoLayoutLinks(std::string master, std::string program)
        : master_(std::move(master)), program_(std::move(program)) {}
    std::string masterDataDirectory() override { return master_; }
    std::string mainSettingsFile() override { return program_ + "/MVLT.INI"; }
    std::string projectSettingsFile() override { return app::currentProjectDirectory() + "/MVLT.INI"; }
    bool localSettingsFolderActive() override { return false; }
    void trace(const std::string&) override {}

private:
    std::string master_, program_;
};

// The demo drawings' settings record (demo::drawingSettings) of the edition
// with further properties, for a case that needs a drawing set up otherwise.
inline objects::OXIOBJECT demoDrawingSettings(const std::vector<std::pair<int, std::string>>& extra,
                                              const std::string& edition = "DE") {
    objects::OXIOBJECT settings;
    settings.SETUPOBJECT(objects::OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
    for (const auto& [id, value] : demo::drawingSettings(edition)) settings.SETPROPVALUE(id, value);
    for (const auto& [id, value] : extra) settings.SETPROPVALUE(id, value);
    return settings;
}

// Opens the demo project's drawing "in-0001" (or the one named) with the
// program's document manager and hands it to `work` (bool(objects::OXIDOC&));
// false where the drawing does not open or `work` fails.
template <class Work>
bool withDemoDrawing(const demo::Layout& l, Work work, const std::string& drawing = "in-0001") {
    const std::string dir = l.projects() + "/Demo";
    DemoLayoutLinks links(l.data() + "/METADATA", l.program());
    objects::OXIDOCMANAGER manager;
    // A copy, to go back to.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::string before = app::currentProjectDirectory();
    app::setCurrentProjectDirectory(dir);
    objects::setDocManLinks(&links);
    objects::installDocManager(&manager);
    bool ok = manager.OPENDOC(dir + "/" + drawing) && manager._XODOC;
    if (ok) ok = work(*manager._XODOC);
    manager.CLOSEDOCS();
    objects::installDocManager(nullptr);
    objects::setDocManLinks(nullptr);
    app::setCurrentProjectDirectory(before);
    return ok;
}

// The objects as the CAD side writes them into its object file: the object
// type (tag 0001) first, then the properties in their order.
inline std::vector<cadsim::ObjectProperties> cadObjectsOf(const std::vector<objects::OXIOBJECT>& list) {
    std::vector<cadsim::ObjectProperties> out;
    for (const auto& o : list) {
        cadsim::ObjectProperties props;
        if (o._XAPROPS.empty() || o._XAPROPS.front()->_XCTAG != "0001")
            props.emplace_back(objects::OXI::KPROPOBJECTTYPE, o._XCTYPE);
        for (const auto& prop : o._XAPROPS) props.emplace_back(std::stoi(prop->_XCTAG), prop->_XCVALUE);
        out.push_back(std::move(props));
    }
    return out;
}

// The user saves the drawing (in-0001 of the demo project unless named) in
// the running program's CAD side: the add-in hands its objects over in
// OXIDB.IPC with the drawing in the request's project sync block (service
// 995). Empty when the program took the request, else what went wrong. The
// CAD side takes no answer, and the program holds the drawing's database for
// itself while the drawing is open: what the save stored shows in what the
// case's services then do with the objects.
inline std::string saveThroughCad(Program& p, const std::vector<objects::OXIOBJECT>& list,
                                  const std::string& drawing = "in-0001") {
    const std::string demo = p.layout().projects() + "/Demo";
    if (!cadsim::CadSim::writeObjects("OXIDB.IPC", cadObjectsOf(list))) return "the objects do not fit the object file";
    if (!p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, drawing, "IN"}))
        return "cannot write the request";
    const bool returned = p.service(995);
    // The CAD side's object file is its own: gone once the save is over.
    std::filesystem::remove(std::filesystem::path(p.layout().temp()) / "OXIDB.IPC");
    return returned ? std::string() : "service 995 did not return";
}

// The objects of a drawing of the demo project as its database holds them,
// for a case that has the CAD side save some of them changed.
inline std::vector<objects::OXIOBJECT> demoDrawingObjects(const demo::Layout& l, const std::string& drawing) {
    std::vector<objects::OXIOBJECT> out;
    dbf::Table t;
    if (!t.open(l.projects() + "/Demo/" + drawing + ".TDB", dbf::Share::Shared, std::nullopt, true)) return out;
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        t.goTo(r);
        if (t.deleted() || !t.getLogical("ACTIVE")) continue;
        const std::string type = objects::rectype::objectTypeOf(t.getString("RECID", true));
        if (type.empty()) continue;
        objects::OXIOBJECT o;
        o.SETUPOBJECT(type);
        o.READFROMOBJECTDATA(t.getMemo("DATA"));
        out.push_back(std::move(o));
    }
    return out;
}

// The data text of an item of a building table as the table holds it.
inline std::string itemDataOf(const std::string& table, const std::string& oz) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared, std::nullopt, true)) return {};
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        t.goTo(r);
        if (t.getString("OZ", true) == oz) return t.getMemo("DATA");
    }
    return {};
}

}  // namespace tamo::harness
