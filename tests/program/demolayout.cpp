#include "tests/program/demolayout.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/dbf/dbf.h"
#include "tools/mkmasterdata/builder.h"

namespace tamo::demo {

namespace stdfs = std::filesystem;

namespace {

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

bool addProject(const Layout& layout, const std::string& name) {
    std::error_code ec;
    const std::string dir = layout.projects() + "/" + name;
    stdfs::create_directories(dir, ec);
    return !ec && writeText(dir + "/MVLT.INI", "[Version]\r\nVersion=4.3\r\n");
}

bool layOut(const std::string& root, const std::string& programFile, const std::string& masterDataSource,
            std::string& error, const std::string& edition) {
    const std::string section = "[" + edition + "_DIRECTORY_NET]\r\n";
    Layout l{root};
    std::error_code ec;
    stdfs::remove_all(root, ec);
    for (const std::string& d : {l.program() + "/SERVERAPP/BIN", l.program() + "/SERVERAPP/RES",
                                 l.data() + "/METADATA", l.data() + "/SEED", l.projects(), l.temp(), l.home(),
                                 l.runtime()}) {
        stdfs::create_directories(d, ec);
        if (ec) {
            error = "cannot create " + d + ": " + ec.message();
            return false;
        }
    }
    ::chmod(l.temp().c_str(), 0700);
    ::chmod(l.runtime().c_str(), 0700);

    // Program folder: the program file and, beside it, the main settings file.
    stdfs::copy_file(programFile, l.programFile(), stdfs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + programFile + ": " + ec.message();
        return false;
    }
    if (!writeText(l.program() + "/MVLT.INI", section + "PROJECTS=" + l.projects() +
                                                  "\r\n[MVLT Settings]\r\nDBSep=0\r\n[Login]\r\nSTATIONID=DEMO\r\n")) {
        error = "cannot write the main settings file";
        return false;
    }

    // Master data from its readable text, and the master tables start-up checks
    // (it adds the fields they lack).
    if (!masterdata::build(masterDataSource, l.data() + "/METADATA")) {
        error = "cannot build the master data from " + masterDataSource;
        return false;
    }
    for (const char* name : {"CABLE"}) {
        dbf::Table t;
        if (!t.create(l.data() + "/METADATA/" + name + ".DBF", {{"NAME", 'C', 20, 0}})) {
            error = std::string("cannot create ") + name + ".DBF";
            return false;
        }
        t.close();
    }

    if (!addProject(l, "Demo")) {
        error = "cannot create the sample project";
        return false;
    }

    // The start-up file the CAD side writes into the exchange folder.
    if (!writeText(l.temp() + "/MVLT_STARTUP.INI",
                   "[LOCALIZATION]\r\nMVLTVER=" + edition + "\r\nREGION=\r\n[CAD]\r\nQT=1\r\nR5n=0\r\n" + section + "BIN=" +
                       l.program() + "\r\nDATA=" + l.data() + "\r\nHOMEPREFS=" + l.home() + "\r\n")) {
        error = "cannot write the start-up file";
        return false;
    }
    return true;
}

}  // namespace tamo::demo
