#pragma once
// Reading a written workbook back with the tools a user has: openpyxl (run by
// the system python3) and LibreOffice Calc headless (CSV and PDF), with the
// first PDF page as a picture for the reviewer.
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include "testsupport/forklimit.h"

namespace readback {

struct Result {
    int status = -1;
    std::string out;
};

// Runs a program with its arguments (no shell), stdout captured and stderr
// with it (as "2>&1" does) unless `withErrors` is false: then stderr stays the
// test's own.
inline Result runTool(const std::vector<std::string>& args, bool withErrors = true) {
    Result r;
    int fds[2];
    if (args.empty() || ::pipe(fds) != 0) return r;
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        if (withErrors) ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = ::read(fds[0], buf.data(), buf.size())) > 0) r.out.append(buf.data(), static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    return r;
}

// What openpyxl reads of every sheet, one fact a line:
//   sheet <name>
//   merge <range>
//   header <left>|<centre>|<right>      footer <left>|<centre>|<right>
//   breaks <row ids joined by ,>        firstpage <n> <use>
//   printarea <text>                    name <name> <localSheetId> <text>
//   cell <ref>|<type>|<value>|<number format>|<fill>|<bold>|<vertical>|<horizontal>
//   picture <sheet part> <col> <row> <media>
constexpr const char* kReadScript = R"PY(
import sys, zipfile, re, openpyxl
path = sys.argv[1]
wb = openpyxl.load_workbook(path)
def part(h):
    return '|'.join((x.text or '') for x in (h.left, h.center, h.right))
for ws in wb.worksheets:
    print('sheet', ws.title)
    for m in sorted(str(r) for r in ws.merged_cells.ranges):
        print('merge', m)
    print('header', part(ws.oddHeader))
    print('footer', part(ws.oddFooter))
    print('breaks', ','.join(str(b.id) for b in ws.row_breaks.brk))
    print('firstpage', ws.page_setup.firstPageNumber, ws.page_setup.useFirstPageNumber)
    print('printarea', ws.print_area)
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and (c.fill is None or c.fill.fill_type is None) and c.alignment.vertical is None:
                continue
            fill = c.fill.fgColor.rgb if c.fill is not None and c.fill.fill_type == 'solid' else ''
            v = c.value
            if isinstance(v, float) and v.is_integer():
                v = int(v)
            print('cell', '|'.join([c.coordinate, c.data_type, '' if v is None else str(v).replace('\n', '\\n'),
                  c.number_format, str(fill), str(bool(c.font.b)), str(c.alignment.vertical),
                  str(c.alignment.horizontal)]))
for n in wb.defined_names.definedName:
    print('name', n.name, n.localSheetId, n.attr_text)
z = zipfile.ZipFile(path)
for name in z.namelist():
    if name.startswith('xl/drawings/') and name.endswith('.xml'):
        x = z.read(name).decode()
        for col, row, rid in re.findall(r'<xdr:col>(\d+)</xdr:col>.*?<xdr:row>(\d+)</xdr:row>.*?r:embed="(\w+)"', x, re.S):
            print('picture', name, col, row, rid)
    if name.startswith('xl/media/'):
        print('media', name, z.read(name)[:4] == b'\x89PNG')
)PY";

// A workbook's first sheet as openpyxl reads it against LibreOffice Calc's
// CSV of it (values, not as shown), cell by cell: "same", or the first
// difference and status 1. A formula cell's computed value is printed as
// "formula <ref> <value>" for the caller to check.
constexpr const char* kCompareCsv = R"PY(
import sys, csv, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = list(csv.reader(open(sys.argv[2], encoding='utf-8', errors='replace')))
def text(v):
    if v is None:
        return ''
    if isinstance(v, float) and v.is_integer():
        v = int(v)
    return str(v)
# A number Calc writes in another notation (0.0000557 for 5.57e-05).
def same_number(v, got):
    if not isinstance(v, (int, float)) or isinstance(v, bool):
        return False
    try:
        return abs(float(got) - v) <= 1e-12 * max(1.0, abs(v))
    except ValueError:
        return False
for row in ws.iter_rows():
    for c in row:
        r, k = c.row - 1, c.column - 1
        got = rows[r][k] if r < len(rows) and k < len(rows[r]) else ''
        if c.data_type == 'f':
            print('formula', c.coordinate, got)
        elif text(c.value) != got and not same_number(c.value, got):
            print('differs at', c.coordinate, repr(text(c.value)), repr(got))
            sys.exit(1)
print('same')
)PY";

// One python3 per test process runs the read-backs: starting python and
// importing openpyxl or dbfread costs more than reading a workbook or a
// table, and a test process reads many. A script runs there as "python3 -c
// <script> <arguments>" runs it, in the caller's current folder and
// environment (a test's own TMPDIR, say: the folder for temporary files is
// looked up again), its output
// (stdout, with stderr when the request says "merged", else stderr goes to
// the test's) and exit status sent back; what it left open (a zip archive
// being written) is closed before the answer, as at the end of a python3 of
// its own. A forked child of the test, which does not own the connection, and
// a server that went away run a python3 of their own.
constexpr const char* kServeScripts = R"PY(
import io, os, sys, traceback
channel = sys.stdin.buffer
answer = sys.stdout.buffer
def field():
    n = int(channel.readline())
    return channel.read(n).decode('utf-8', 'surrogateescape')
while True:
    line = channel.readline()
    if not line or int(line) == 0:
        break
    fields = [field() for _ in range(int(line))]
    buf = io.StringIO()
    err = buf if fields[0] == 'merged' else sys.__stderr__
    status = 0
    scope = {'__name__': '__main__', '__builtins__': __builtins__}
    saved = sys.stdout, sys.stderr, sys.argv
    sys.stdout, sys.stderr = buf, err
    sys.argv = ['-c'] + fields[4:]
    env = dict(e.split('=', 1) for e in fields[2].split('\0') if '=' in e)
    if env != os.environ:
        os.environ.clear()
        os.environ.update(env)
    if 'tempfile' in sys.modules:
        sys.modules['tempfile'].tempdir = None
    try:
        os.chdir(fields[1])
        exec(compile(fields[3], '<string>', 'exec'), scope)
    except SystemExit as e:
        if isinstance(e.code, int):
            status = e.code
        elif e.code is not None:
            print(e.code, file=err)
            status = 1
    except BaseException:
        kind, value, tb = sys.exc_info()
        traceback.print_exception(kind, value, tb.tb_next, file=err)
        status = 1
    finally:
        scope.clear()
        sys.stdout, sys.stderr, sys.argv = saved
        sys.__stderr__.flush()
    data = buf.getvalue().encode('utf-8', 'surrogateescape')
    answer.write(b'%d %d\n' % (status & 0xff, len(data)))
    answer.write(data)
    answer.flush()
)PY";

class ScriptServer {
public:
    static ScriptServer& instance() {
        static ScriptServer server;
        return server;
    }
    ~ScriptServer() {
        const std::lock_guard<std::mutex> hold(lock_);
        if (owner_ == ::getpid()) stop(true);
    }
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    Result run(const std::string& script, const std::vector<std::string>& args, bool withErrors = true) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            Result r;
            if (::getpid() == owner_ && (fd_ >= 0 || start()) && ask(script, args, withErrors, r)) return r;
            if (::getpid() == owner_) stop(false);
        }
        std::vector<std::string> command{"/usr/bin/python3", "-c", script};
        command.insert(command.end(), args.begin(), args.end());
        return runTool(command, withErrors);
    }

private:
    ScriptServer() : owner_(::getpid()) {}

    bool start() {
        if (failed_) return false;
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return failed_ = true, false;
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        if (pid == 0) {
            ::dup2(fds[1], 0);
            ::dup2(fds[1], 1);
            ::execl("/usr/bin/python3", "/usr/bin/python3", "-c", kServeScripts, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            return failed_ = true, false;
        }
        pid_ = pid;
        fd_ = fds[0];
        return true;
    }

    // Ends the server: asked to (it may have forked children holding its
    // connection) and waited for, so that its time counts as the test's.
    void stop(bool polite) {
        if (fd_ >= 0) {
            if (polite) (void)sendAll("0\n");
            ::close(fd_);
            fd_ = -1;
        }
        if (pid_ > 0) {
            if (!polite) ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        if (!polite) failed_ = true;
    }

    bool sendAll(const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    bool readSome() {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            in_.append(buf, static_cast<std::size_t>(n));
            return true;
        }
    }

    // The caller's environment, its entries joined by NULs.
    static std::string environment() {
        std::string env;
        for (char** e = environ; e && *e; ++e) {
            if (!env.empty()) env += '\0';
            env += *e;
        }
        return env;
    }

    bool ask(const std::string& script, const std::vector<std::string>& args, bool withErrors, Result& r) {
        std::error_code ec;
        const std::string cwd = std::filesystem::current_path(ec).string();
        if (ec) return false;
        const std::string mode = withErrors ? "merged" : "apart";
        const std::string env = environment();
        std::string request = std::to_string(4 + args.size()) + "\n";
        for (const std::string* f : {&mode, &cwd, &env, &script}) request += std::to_string(f->size()) + "\n" + *f;
        for (const auto& a : args) request += std::to_string(a.size()) + "\n" + a;
        if (!sendAll(request)) return false;
        in_.clear();
        std::size_t eol;
        while ((eol = in_.find('\n')) == std::string::npos)
            if (!readSome()) return false;
        int status = 0;
        std::size_t length = 0;
        if (std::sscanf(in_.c_str(), "%d %zu", &status, &length) != 2) return false;
        in_.erase(0, eol + 1);
        while (in_.size() < length)
            if (!readSome()) return false;
        if (in_.size() != length) return false;
        r.status = status;
        r.out = std::move(in_);
        in_.clear();
        return true;
    }

    std::mutex lock_;
    pid_t owner_;
    pid_t pid_ = -1;
    int fd_ = -1;
    bool failed_ = false;
    std::string in_;
};

// A python3 script with its arguments, as "/usr/bin/python3 -c <script>
// <arguments>" runs it: the exit status and stdout, with stderr among it
// (as "2>&1" puts it) unless `withErrors` is false.
inline Result python(const std::string& script, const std::vector<std::string>& args, bool withErrors = true) {
    return ScriptServer::instance().run(script, args, withErrors);
}

// The lines of that output as a shell command's are read line by line: each
// without its line end (CRs before it too), a last line without one kept.
inline std::vector<std::string> pythonLines(const std::string& script, const std::vector<std::string>& args,
                                            bool withErrors = true) {
    const std::string out = python(script, args, withErrors).out;
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        const std::size_t next = end == std::string::npos ? out.size() : end + 1;
        if (end == std::string::npos)
            end = out.size();
        else
            while (end > start && out[end - 1] == '\r') --end;
        found.push_back(out.substr(start, end - start));
        start = next;
    }
    return found;
}

inline Result openpyxl(const std::string& workbook) { return python(kReadScript, {workbook}); }

// A settings file (cp1252) as Python's configparser reads it: a "[section]"
// line for each section, then its "key=value" lines, in file order.
inline std::vector<std::string> configparserLines(const std::string& file) {
    return pythonLines(
        "import sys, configparser\n"
        "c = configparser.ConfigParser(interpolation=None)\n"
        "c.optionxform = str\n"
        "c.read(sys.argv[1], encoding='cp1252')\n"
        "for s in c.sections():\n"
        "  print('[' + s + ']')\n"
        "  for k, v in c.items(s): print(k + '=' + v)\n",
        {file});
}

// The lines of a read-back that start with the prefix.
inline std::vector<std::string> lines(const std::string& out, const std::string& prefix) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < out.size()) {
        auto end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
        start = end + 1;
    }
    return found;
}

// A folder as a file URL: every byte but the unreserved ones and "/" written
// as %XX (LibreOffice takes a blank, a quote or an umlaut in a bare URL for
// no folder and waits).
inline std::string fileUrl(const std::filesystem::path& folder) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : folder.string()) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

// LibreOffice Calc headless converts the workbooks into the folder ("csv" or
// "pdf"), all in one start (a start costs more than a conversion); its own
// profile in the folder keeps parallel runs apart. The converted files' paths
// in the workbooks' order, an empty one where a conversion failed.
inline std::vector<std::string> convertAllWithCalc(const std::vector<std::string>& workbooks, const std::string& format,
                                                   const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "profile");
    // CSV in UTF-8, whatever the locale.
    const std::string filter = format == "csv" ? "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false"
                                               : format;
    // Calc writes a CSV's numbers with the separator of its locale, which is the
    // desktop's: the read-back takes them in the neutral form whatever that is.
    std::vector<std::string> args{
        "env",        "LC_ALL=C.UTF-8", "LANG=C.UTF-8",
        "LANGUAGE=",  "soffice",        "-env:UserInstallation=" + fileUrl(folder / "profile"),
        "--headless", "--norestore",    "--convert-to",
        filter,       "--outdir",       folder.string()};
    for (const auto& w : workbooks)
        std::filesystem::remove(folder / (std::filesystem::path(w).stem().string() + "." + format));
    args.insert(args.end(), workbooks.begin(), workbooks.end());
    const Result r = runTool(args);
    std::vector<std::string> converted;
    for (const auto& w : workbooks) {
        const auto out = folder / (std::filesystem::path(w).stem().string() + "." + format);
        converted.push_back(r.status == 0 && std::filesystem::exists(out) ? out.string() : std::string());
    }
    return converted;
}

// The same for one workbook: its converted path, empty when it failed.
inline std::string convertWithCalc(const std::string& workbook, const std::string& format,
                                   const std::filesystem::path& folder) {
    return convertAllWithCalc({workbook}, format, folder).front();
}

// The first page of a PDF as a PNG at the given path (without ".png").
inline bool firstPagePicture(const std::string& pdf, const std::string& pngBase) {
    return runTool({"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, pngBase}).status == 0 &&
           std::filesystem::exists(pngBase + ".png");
}

}  // namespace readback
