#include "editions/zuv/igl.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "editions/zuv/iglsettings.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/process/process.h"

namespace tamo::editions::zuv {

namespace {

namespace sfs = std::filesystem;

std::string g_converterFolder;

constexpr unsigned kIglInfo = gui::MB_ICONINFORMATION | gui::MB_TASKMODAL;

// How often the wait looks whether the converter has ended or the user cancelled.
constexpr int kIglWaitTickMs = 50;

bool iglExists(const std::string& file) {
    std::error_code ec;
    return sfs::exists(file, ec);
}

// Characters from..from+len-1 (1-based) of a raw record, counted in the
// table's single-byte columns (the table is OEM).
std::string iglColumns(const std::string& record, std::size_t from, std::size_t len) {
    const std::string bytes = cp::fromUtf8(record, cp::CodePage::CP850);
    if (from - 1 >= bytes.size()) return {};
    return cp::toUtf8(bytes.substr(from - 1, len), cp::CodePage::CP850);
}

// Creates an empty table flagged for the OEM character set; the engine's
// ANSI switch is put back right after.
bool iglCreateOem(const std::string& table, const dbf::Structure& structure) {
    const bool wasAnsi = dbf::ansi();
    dbf::setAnsi(false);
    const bool created = data::CREATEDBF(table, structure);
    dbf::setAnsi(wasAnsi);
    return created;
}

// Whether the file can be opened for reading and writing; the IGL file in
// use by another program is told by its write lock.
bool iglWritable(const std::string& file) {
    if (fs::isFileInUse(file)) return false;
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace

void setIglConverterFolder(std::string folder) { g_converterFolder = std::move(folder); }

std::string iglConverterFolder() { return g_converterFolder.empty() ? app::programDirectory() : g_converterFolder; }

std::string findIglConverter(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : sfs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if ((fs::equalNoCase(name, "RARAZI32") || fs::equalNoCase(name, "RARAZI32.EXE")) && entry.is_regular_file(ec))
            return entry.path().string();
    }
    return {};
}

ZUVIGL::ZUVIGL(ZUVSETTINGS& settings, QWidget* owner) : settings_(settings), owner_(owner) {
    if (!settings_._XCIGLFILE.empty()) GETDATA();
}

std::string ZUVIGL::textFile() const { return settings_._XCIGLCADFILE + ".TXT"; }
std::string ZUVIGL::rawTable() const { return settings_._XCIGLCADFILE + ".TMP"; }
std::string ZUVIGL::codeTable() const { return settings_._XCIGLCADFILE + ".DBF"; }
std::string ZUVIGL::codeIndex() const { return settings_._XCIGLCADFILE + ".NTX"; }

void ZUVIGL::GETDATA() {
    if (!iglExists(textFile())) (void)CONVERTIGL();
    if (!iglExists(codeTable())) (void)CREATEDBF();
}

void ZUVIGL::UPDATEIGLDATA() {
    (void)CONVERTIGL();
    (void)CREATEDBF();
}

bool ZUVIGL::CONVERTIGL() {
    const std::string igl = settings_._XCIGLFILE;
    if (igl.empty() || settings_._XCIGLCADFILE.empty()) return false;
    const app::WindowHandle owner = app::handleOf(owner_);
    if (!iglWritable(igl)) {
        (void)app::MBOX(owner, app::_T("IGL-Datei ", "MBOX") + igl + app::_T(" wird zur Zeit bearbeitet.", "MBOX"),
                        app::_T("Info", "MBOX"), kIglInfo, true);
        return false;
    }
    const std::string converter = findIglConverter(iglConverterFolder());
    if (converter.empty()) {
        (void)app::MBOX(owner,
                        app::_T("Das Konvertierungsprogramm RARAZI32 fehlt im Programmverzeichnis:", "MBOX") + "\r\n" +
                            iglConverterFolder(),
                        app::_T("Info", "MBOX"), kIglInfo, true);
        return false;
    }
    // The converter writes its output into its working folder, the IGL
    // file's; an old output would otherwise be taken for the new one.
    std::error_code ec;
    sfs::remove(textFile(), ec);
    if (ec) return false;

    process::Process run;
    const std::vector<std::string> args{fs::fileNameOf(igl), fs::fileNameOf(settings_._XCIGLCADFILE) + ".TXT[U:100]"};
    if (run.start(converter, args, fs::folderOf(igl)) != 0) {
        (void)app::MBOX(owner,
                        app::_T("Das Konvertierungsprogramm kann nicht gestartet werden:", "MBOX") + "\r\n" + converter,
                        app::_T("Info", "MBOX"), kIglInfo, true);
        return false;
    }

    // On Linux a file still being written cannot be told by an exclusive
    // open, so the output is complete once the converter has ended. The
    // prompt window's cancel ends a converter that does not.
    app::PROMPTDIALOG prompt(owner_, std::string());
    prompt.ENABLECANCEL();
    prompt.show();
    prompt.DISPLAY("Konvertiere IGL-Datei ...");
    prompt_ = &prompt;
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (!run.running() || prompt.LCANCELLED()) loop.quit();
    });
    tick.start(kIglWaitTickMs);
    if (run.running() && !prompt.LCANCELLED()) loop.exec();
    tick.stop();
    prompt_ = nullptr;
    prompt.hide();
    if (run.running()) {
        (void)run.kill();
        (void)run.wait();
        return false;
    }
    return iglExists(textFile());
}

bool ZUVIGL::CREATEDBF() {
    if (settings_._XCIGLCADFILE.empty()) return false;
    if (!iglExists(rawTable()) && !iglCreateOem(rawTable(), {{"SATZ", 'C', 100, 0}})) return false;
    app::OXDBSERVERPTR source;
    if (!app::OOPEN_DBF(rawTable(), "", false, source)) return false;
    // The converter writes DOS text.
    if (!source->zap() || (iglExists(textFile()) && !data::APPENDSIMPLESDF(*source, textFile(), cp::CodePage::CP850))) {
        app::CLOSEDB(source.get());
        return false;
    }
    (void)source->goTop();

    app::OXDBSERVERPTR target;
    if (!iglCreateOem(codeTable(), {{"CADSYM", 'C', 18, 0}, {"IGLCODE", 'C', 11, 0}}) ||
        !app::OOPEN_DBF(codeTable(), "", false, target)) {
        app::CLOSEDB(source.get());
        return false;
    }
    bool ok = true;
    for (const char* group : {"ZG", "ZK", "ZL", "ZV"}) ok = ok && SCANIGLGROUP(*source, *target, group);
    const bool indexed = ok && target->createIndex(codeIndex(), "CADSYM + IGLCODE");
    if (!indexed) {
        // Said, and gone: a code table without its codes or its index would
        // answer "no IGL data" for every symbol; the next start builds it anew.
        app::CLOSEDB(target.get());
        app::CLOSEDB(source.get());
        const app::WindowHandle owner = app::handleOf(owner_);
        (void)(ok ? app::FILENOTCREATED(owner, codeIndex()) : app::NOTSAVED(owner, codeTable()));
        std::error_code ec;
        for (const std::string& file : {codeIndex(), codeTable()}) sfs::remove(file, ec);
    }
    return indexed;
}

bool ZUVIGL::SCANIGLGROUP(app::OXDBSERVER& source, app::OXDBSERVER& target, const std::string& group) {
    using C = IglRecordColumns;
    auto column = [&](std::size_t from, std::size_t len) { return iglColumns(source.getString(1), from, len); };
    (void)source.goTop();
    while (!source.eof() && column(C::kGroup, C::kGroupLen) != group) (void)source.skip();
    while (!source.eof() && column(C::kList, C::kListLen) == "001" && column(C::kEnd, C::kEndLen) != "99") {
        const std::string skip = column(C::kSkip, 1);
        if (skip != "X" && skip != "x") {
            const bool written = target.appendBlank() &&
                                 target.putString("CADSYM", column(C::kSymbol, C::kSymbolLen)) &&
                                 target.putString("IGLCODE", column(C::kCode, C::kCodeLen)) && target.commit();
            if (!written) return false;
        }
        (void)source.skip();
    }
    return true;
}

bool ZUVIGL::CODES2LB(const std::string& symbol, gui::ListBox& list, const std::string& current) {
    list.clear();
    int selection = 1;
    app::OXDBSERVERPTR codes;
    if (!app::OOPEN_DBF(codeTable(), codeIndex(), true, codes)) return false;
    const std::string wanted = common::rtrimSpaces(current);
    if (codes->seek(symbol)) {
        for (; !codes->eof() && common::rtrimSpaces(codes->getString("CADSYM")) == symbol; (void)codes->skip()) {
            const std::string code = common::rtrimSpaces(codes->getString("IGLCODE"));
            const int no = list.addItem(code);
            if (!wanted.empty() && code == wanted) selection = no;
        }
    }
    if (list.itemCount() > 0) list.setCurrentItemNo(selection);
    return true;
}

}  // namespace tamo::editions::zuv
