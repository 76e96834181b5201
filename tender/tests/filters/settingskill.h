#pragma once
// The two-workstation kill test of an import that also writes the project
// settings: workstation B keeps the settings open and writes them right after
// the import was killed; the undo must keep B's write (the settings are
// journaled, not put back from a copy), and nothing of the unit may be left.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/tables/oopendbf.h"
#include "platform/dbf/dbf.h"
#include "tender/model/kxprojektangaben.h"
#include "testsupport/killtest.h"
#include "testsupport/sharedkill.h"

namespace tamo::tender::testing {

inline testsupport::SharedKillTest settingsKillTest(std::function<void(const std::filesystem::path&)> prepare,
                                                    std::function<bool(const std::filesystem::path&)> import) {
    testsupport::SharedKillTest t;
    t.prepare = std::move(prepare);
    t.change = [import = std::move(import)](const std::filesystem::path& dir, const std::function<void()>& ready) {
        ready();
        return import(dir);
    };
    t.workstation = [](const std::filesystem::path& dir) -> std::unique_ptr<testsupport::SharedWorkstation> {
        auto w = std::make_unique<testsupport::OneRecordWorkstation>((dir / GETKXSET()).string(), "PBEZ");
        if (!w->ok()) return nullptr;
        return w;
    };
    t.open = [](const std::filesystem::path& dir) {
        app::OXDBSERVERPTR db;
        return app::OOPEN_DBF((dir / GETKXSET()).string(), "", true, db, true);
    };
    t.check = [](const std::filesystem::path& dir, int round, bool) {
        std::string wrong;
        dbf::Table settings;
        if (!settings.open((dir / GETKXSET()).string(), dbf::Share::Shared) || !settings.goTo(1) ||
            settings.getString("PBEZ", true) != testsupport::OneRecordWorkstation::text(round))
            wrong += "the other workstation's settings were lost; ";
        return wrong + testsupport::leftoverFiles(dir);
    };
    return t;
}

}  // namespace tamo::tender::testing
