#pragma once
// A small installation for the readers that write into the master data or a
// project (the imports of catalogues, article masters, text books): the
// program's folders below the scratch folder's keep(), made once per process
// as the program's start leaves them. Each input starts from the same
// master-data tables: what the first call of `freshMasterData` found there
// is put back before every later input.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/tenderlink.h"
#include "fuzz/fuzzsupport.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"

namespace tamo::fuzz {

struct Installation {
    std::filesystem::path root, ini, temp, master, projects, project;
};

// The installation, made on first use with `prepare` run once on it (the
// master-data tables the reader needs); the current project is "P1".
inline const Installation& installation(const std::function<bool(const Installation&)>& prepare = {}) {
    static const Installation made = [&] {
        namespace stdfs = std::filesystem;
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
        app::setCurrentProjectDirectory(i.project.string());
        common::setCurrentRevisionNumber(1);
        if (prepare && !prepare(i)) std::abort();
        // What the input may change is kept as it is now.
        std::error_code ec;
        stdfs::copy(i.master, i.root / "pristine", stdfs::copy_options::recursive, ec);
        if (ec) std::abort();
        return i;
    }();
    return made;
}

// Puts the master-data folder back as it was when the installation was made.
inline void freshMasterData(const Installation& i) {
    namespace stdfs = std::filesystem;
    std::error_code ec;
    stdfs::remove_all(i.master, ec);
    stdfs::copy(i.root / "pristine", i.master, stdfs::copy_options::recursive, ec);
    for (const auto& e : stdfs::directory_iterator(i.temp, ec))
        if (e.path().filename() != "MVLT_STARTUP.INI") stdfs::remove_all(e.path(), ec);
}

}  // namespace tamo::fuzz
