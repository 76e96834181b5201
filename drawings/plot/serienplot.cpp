#include "drawings/plot/serienplot.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/apphelpers.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "cadlink/acadlink.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "drawings/drawutil.h"
#include "platform/codepage/asciicase.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"

namespace tamo::drawings {

namespace {

namespace sfs = std::filesystem;

constexpr int kFormatLineWidth = 60;

std::string projectFolder() { return app::currentProjectDirectory(); }

std::string workTablePath() { return (fs::Path(projectFolder()) / "PLOTFMT.TMP").string(); }

// "WINPLOT?.FMT": exactly one character in place of the question mark.
bool isFormatFileName(const std::string& name) {
    const std::string upper = cp::upperAscii(name);
    return upper.size() == 12 && upper.rfind("WINPLOT", 0) == 0 && upper.substr(8) == ".FMT";
}

std::vector<std::string> listFormatFiles(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    sfs::directory_iterator it(fs::resolvePath(fs::normalizeSeparators(folder)), ec);
    if (ec) return out;
    for (const sfs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && isFormatFileName(it->path().filename().string()))
            out.push_back((fs::Path(folder) / it->path().filename().string()).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The lines of a format file, each as the work table's field keeps it (its
// first 60 characters); the table is made anew for each file. FALSE when the
// table cannot be made or opened or the file not read.
bool readFormatLines(const std::string& formatPath, std::vector<std::string>& lines) {
    const std::string table = workTablePath();
    // The format files are Windows text: the table is made in the OEM mode
    // of the engine and read back as it was written.
    dbf::setAnsi(false);
    const bool created = data::CREATEDBF(table, {{"FELD", 'C', kFormatLineWidth, 0}});
    dbf::setAnsi(true);
    if (!created) return false;
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(table, "", false, db)) return false;
    const bool read = data::APPENDSIMPLESDF(*db, formatPath, cp::CodePage::CP1252);
    lines.clear();
    if (read)
        for (db->goTop(); !db->eof(); db->skip(1)) lines.push_back(db->getString("FELD"));
    app::CLOSEDB(db.get());
    return read;
}

bool safeInScript(const std::string& path) {
    return std::none_of(path.begin(), path.end(),
                        [](char c) { return c == '"' || static_cast<unsigned char>(c) < 32 || c == 127; });
}

}  // namespace

bool GET_FMT_FILES_ACAD(std::vector<PlotFormat>& formats) {
    formats.clear();
    const app::OYSETUP* s = app::appObject();
    const std::vector<std::string> files = s ? listFormatFiles(s->CDAT()) : std::vector<std::string>{};
    if (files.empty()) {
        app::MBOX(0, "Es sind keine *.FMT-Dateien für Serienplots eingerichtet", "Fehler",
                  gui::MB_OK | gui::MB_ICONEXCLAMATION);
        return false;
    }
    fs::clearWriteFailure();
    for (const std::string& file : files) {
        std::vector<std::string> lines;
        if (!readFormatLines(file, lines)) {
            if (fs::lastWriteFailure()) (void)app::FILENOTCREATED(0, workTablePath());
            formats.clear();
            return false;
        }
        formats.push_back({lines.empty() ? std::string() : lines.front(), file});
    }
    return true;
}

bool CREATE_SPLOT_SCRIPT_ACAD(app::WindowHandle owner, const std::vector<std::string>& physicalNames,
                              const std::string& formatPath) {
    const std::string docFolder = app::GCDOC();
    std::vector<std::string> paths;
    for (const std::string& name : physicalNames) {
        const std::string path = (fs::Path(docFolder) / name).string();
        if (!safeInScript(path)) {
            app::MBOX(owner, app::_T("Zeichnungspfad mit unzulässigem Zeichen:", "MBOX") + " " + path,
                      app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONHAND, true);
            return false;
        }
        paths.push_back(path);
    }
    std::vector<std::string> lines;
    fs::clearWriteFailure();
    if (!readFormatLines(formatPath, lines)) {
        // The work table the disk could not take is named; a format file
        // that cannot be read is said by the caller.
        if (fs::lastWriteFailure()) (void)app::FILENOTCREATED(owner, workTablePath());
        return false;
    }

    const std::string script = (fs::Path(projectFolder()) / "PLOTJOB.SCR").string();
    std::vector<std::string> parameters = {"_SPLOT", script};
    std::string text;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) text += "_OPEN\r\n\"" + paths[i] + "\"\r\n";
        text += "_PLOT\r\n";
        parameters.push_back(cp::upperAscii(paths[i] + ".DWG"));
        for (std::size_t l = 1; l < lines.size(); ++l) text += common::trimSpaces(lines[l]) + "\r\n";
    }
    text += "_FILEDIA 1\r\n";
    const app::OYSETUP* s = app::appObject();
    if (s && s->CLICENSE() == app::OYSETUP::KPARTNER) text += "._QUIT _Y\r\n";
    // The CAD host would plot from a cut script: the old one stays until a
    // whole new one takes its place, and so do the old plot files.
    fs::clearWriteFailure();
    if (!fs::writeFileAtomic(script, text)) return app::FILENOTCREATED(owner, script);
    for (const std::string& path : paths) (void)common::DELETE_IF_EXIST(path + ".PLT");
    fs::clearWriteFailure();
    if (!app::OXCDPUTPARAMETERS("CALL_INITIAL", parameters)) return app::NOTSAVED(owner, app::exchangeFilePath());
    return true;
}

}  // namespace tamo::drawings

namespace tamo::drawings {

SERIENPLOTDIALOG::SERIENPLOTDIALOG(QWidget* ownerWindow, const SerienPlotOwner& owner)
    : SERIENPLOTWIN(ownerWindow), owner_(owner) {
    setClassName("SERIENPLOTDIALOG");
    on("PBSTART", gui::Event::Clicked, [this] { PBSTART(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    auto& list = get<gui::ListBox>("LBSCRIPTS");
    std::vector<PlotFormat> formats;
    if (!GET_FMT_FILES_ACAD(formats)) {
        list.disable();
        control("PBSTART")->disable();
        return;
    }
    for (const PlotFormat& f : formats) (void)list.addItem(f.description, f.path);
    list.setCurrentItemNo(1);
}

void SERIENPLOTDIALOG::PBSTART() {
    auto& list = get<gui::ListBox>("LBSCRIPTS");
    const int no = list.currentItemNo();
    if (no < 1) return;
    std::vector<std::string> names;
    for (const OXDWGPTR& d : owner_.ADWGS())
        if (d) names.push_back(d->_XCPHYSICALNAME);
    // Without a fresh script the CAD side would plot an old one: nothing is
    // sent, the dialog stays open.
    if (!CREATE_SPLOT_SCRIPT_ACAD(util::handle(*this), names, list.itemValue(no))) {
        app::MBOX(util::handle(*this), "Der Serienplot konnte nicht vorbereitet werden.", "Fehler",
                  gui::MB_OK | gui::MB_ICONHAND);
        return;
    }
    const app::OYSETUP* s = app::appObject();
    const int cad = s ? s->SICADSYSTEM() : 0;
    if (cad == app::OYSETUP::KRUNNINGONACAD) {
        cadlink::CadHostLink link = cadlink::cadHostLink();
        std::vector<std::string> commands = cadlink::moduleLoadLines(s->SIACADVER(), s->LLT());
        commands.push_back("oxMDISPlot");
        fs::clearWriteFailure();
        if (!link.LAUNCHAUTOCAD(nullptr, commands, false)) {
            // Started without its start script the CAD host would not plot.
            if (link.startScriptFailed()) {
                app::FILENOTCREATED(util::handle(*this), link.startScript());
                return;
            }
            if (!link.LOAD_ADS_APP(nullptr)) return;
            (void)link.CALL_ACAD("[^3^3oxMDISPlot^13]", nullptr);
        }
    } else if (cad == app::OYSETUP::KRUNNINGONFCAD) {
        cadlink::CadHostLink link = cadlink::cadHostLink();
        if (!link.CALL_FCAD("SPLOT", nullptr, true)) return;
        (void)link.FOCUSFCAD();
    }
    ENDDIALOG(0);
}

void SERIENPLOTDIALOG::PBCANCEL() { ENDDIALOG(1); }

void installSerienPlot() {
    app::registerLaterDialog("SERIENPLOTDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        QWidget* window = app::ownWidgetOf(owner);
        const auto* plotOwner = dynamic_cast<const SerienPlotOwner*>(gui::Dialog::fromWindow(window));
        if (!plotOwner) return app::DialogOutcome{-1, {}};
        SERIENPLOTDIALOG dlg(window, *plotOwner);
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::drawings
