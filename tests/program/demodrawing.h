#pragma once
// Preparing the demo project's first installation drawing before the program
// starts: objects saved into its drawing database through the document
// manager, outside the program, as the CAD side would have left them.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/values/appvalues.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "tests/program/demolayout.h"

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

// Saves the objects into the demo project's drawing "in-0001".
inline bool saveIntoDemoDrawing(const demo::Layout& l, std::vector<objects::OXIOBJECT> objects) {
    return withDemoDrawing(l, [&objects](objects::OXIDOC& doc) {
        for (auto& o : objects)
            if (!doc.SAVEOBJECT(o)) return false;
        return true;
    });
}

// The demo project's drawing "in-0001" made anew, empty, as a drawing the CAD
// side has not set up yet: no settings record, no objects.
inline bool emptyDemoDrawing(const demo::Layout& l) {
    const std::string base = l.projects() + "/Demo/in-0001";
    for (const char* ext : {".TDB", ".DBT", ".EX1"}) std::remove((base + ext).c_str());
    return saveIntoDemoDrawing(l, {});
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
