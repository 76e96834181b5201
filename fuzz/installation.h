#pragma once
// A small installation for the readers that write into the master data or a
// project (the imports of catalogues, article masters, text books): the
// program's folders below the scratch folder's keep(), made once per process
// as the program's start leaves them. Each input starts from the same
// master data, project and profiles: what they held when the installation was made is
// put back by `freshInstallation` before every input.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/tenderlink.h"
#include "fuzz/fuzzsupport.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"

namespace tamo::fuzz {

struct Installation {
    std::filesystem::path root, ini, temp, master, projects, project, profiles;
};

// The installation, made on first use with `prepare` run once on it (the
// master-data tables the reader needs); the current project is "P1".
inline const Installation& installation(const std::function<bool(const Installation&)>& prepare = {}) {
    static const Installation made = [&] {
        namespace stdfs = std::filesystem;
        // Without a runtime folder the toolkit makes one below the temporary folder.
        ::setenv("XDG_RUNTIME_DIR", scratch().c_str(), 0);
        (void)gui::ensureApplication();
        Installation i;
        i.root = keep() / "inst";
        i.ini = i.root / "ini";
        i.temp = i.root / "temp";
        i.master = i.root / "data" / "METADATA";
        i.projects = i.root / "PROJEKTE";
        i.project = i.projects / "P1";
        for (const auto& d : {i.ini, i.temp, i.master, i.project}) stdfs::create_directories(d);
        ::setenv("TEMP", i.temp.c_str(), 1);
        std::ofstream(i.temp / "MVLT_STARTUP.INI", std::ios::binary)
            << "[TYSOFT_DIRECTORY_NET]\r\nBIN=" << (i.root / "bin").string()
            << "\r\nDATA=" << (i.root / "data").string() << "\r\n";
        dbf::setDeletedHidden(true);
        dbf::setAnsi(true);
        app::setIniDirectory(i.ini.string());
        static std::unique_ptr<app::OYSETUP> setup = std::make_unique<app::OYSETUP>("MVLT.INI", "NET");
        setup->SETUP();
        app::setAppObject(setup.get());
        i.profiles = setup->CPROF();
        stdfs::create_directories(i.profiles);
        app::setCurrentProjectDirectory(i.project.string());
        common::setCurrentRevisionNumber(1);
        if (prepare && !prepare(i)) std::abort();
        // What the input may change is kept as it is now.
        std::error_code ec;
        stdfs::create_directories(i.root / "pristine", ec);
        stdfs::copy(i.master, i.root / "pristine" / "master", stdfs::copy_options::recursive, ec);
        if (ec) std::abort();
        stdfs::copy(i.project, i.root / "pristine" / "project", stdfs::copy_options::recursive, ec);
        if (ec) std::abort();
        stdfs::copy(i.profiles, i.root / "pristine" / "profiles", stdfs::copy_options::recursive, ec);
        if (ec) std::abort();
        return i;
    }();
    return made;
}

// Puts the master data and the project back as they were when the
// installation was made, and empties its temporary folder.
inline void freshInstallation(const Installation& i) {
    namespace stdfs = std::filesystem;
    std::error_code ec;
    for (const auto& [folder, kept] :
         {std::pair{i.master, "master"}, std::pair{i.project, "project"}, std::pair{i.profiles, "profiles"}}) {
        stdfs::remove_all(folder, ec);
        stdfs::copy(i.root / "pristine" / kept, folder, stdfs::copy_options::recursive, ec);
    }
    for (const auto& e : stdfs::directory_iterator(i.temp, ec))
        if (e.path().filename() != "MVLT_STARTUP.INI") stdfs::remove_all(e.path(), ec);
}

// The project's settings with the mask and the empty tables of revision 1.
inline bool makeRevision(const Installation& i, const std::string& mask = "1122PPPPI") {
    using namespace tamo::tender;
    const auto file = [&](const std::string& name) { return (i.project / KXDBNAME(1, name)).string(); };
    const std::string settings = (i.project / GETKXSET()).string();
    if (!CHECK_KXSET(settings)) return false;
    KXPROJEKTANGABEN pa(settings);
    pa._XCOZMASKE = mask;
    return pa.SAVE2DB(settings) && CHECKKXLVTITEL(file("KXLVTITEL.DBF")) && CHECKKXLVPOS(file("KXLVPOS.DBF")) &&
           CHECKKXNACHL(file("KXNACHL.DBF")) && CHECKKXMA(file("KXMA.DBF")) && CHECKKXOBS(file("KXOBS.DBF"));
}

}  // namespace tamo::fuzz
