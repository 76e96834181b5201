#include "tools/cadsim/cadsim.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::cadsim {

namespace {
std::string iniLine(const std::string& key, const std::string& value) { return key + "=" + value + "\r\n"; }

bool writeCp1252(const fs::Path& file, const std::string& utf8) {
    return fs::writeFileAtomic(file, cp::fromUtf8(utf8, cp::CodePage::CP1252));
}
// The start-up and request files are INI files: each line in cp1252 where
// cp1252 holds it, else in UTF-8, as the program's INI reader takes them.
bool writeIni(const fs::Path& file, const std::string& utf8) {
    return fs::writeFileAtomic(file, profile::textToDisk(utf8));
}
std::string fourDigits(int tag) {
    std::string digits = std::to_string(tag);
    while (digits.size() < 4) digits.insert(digits.begin(), '0');
    return digits;
}

fs::Path exchangeFile() { return fs::resolvePath(fs::exchangeFolder() / "OXIPC.DAT"); }
}  // namespace

bool fitsIniLine(std::string_view utf8) {
    return utf8.find_first_of("\r\n") == std::string_view::npos && cp::isValidUtf8(utf8);
}

bool fitsExchangeLine(std::string_view utf8) {
    if (utf8.find_first_of("\r\n") != std::string_view::npos || !cp::isValidUtf8(utf8)) return false;
    return cp::toUtf8(cp::fromUtf8(utf8, cp::CodePage::CP1252), cp::CodePage::CP1252) == utf8;
}

ObjectText parseObjectText(std::string_view utf8) {
    ObjectText out;
    auto refuse = [&out](std::size_t line, const std::string& why) {
        out.objects.clear();
        out.error = "line " + std::to_string(line) + ": " + why;
        return out;
    };
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);  // the mark some editors put first
    const std::vector<std::string> lines = cp::splitLines(utf8);
    std::optional<ObjectProperties> current;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t number = i + 1;
        if (!cp::isValidUtf8(line)) return refuse(number, "not UTF-8 text");
        if (line.find_first_not_of(" \t") == std::string::npos) {
            if (current) out.objects.push_back(std::move(*current));
            current.reset();
            continue;
        }
        if (line[0] == '#') continue;
        const bool digits = line.size() >= 5 && std::all_of(line.begin(), line.begin() + 4,
                                                            [](unsigned char c) { return std::isdigit(c) != 0; });
        if (!digits || line[4] != '=')
            return refuse(number, "expected TAG=value with a tag of four digits, found \"" + line + "\"");
        const int tag = std::atoi(line.substr(0, 4).c_str());
        const std::string value = line.substr(5);
        if (!fitsExchangeLine(value))
            return refuse(number, "tag " + fourDigits(tag) +
                                      ": the value has a character the exchange file cannot hold (code page 1252)");
        if (!current) {
            if (tag != 1)
                return refuse(number, "an object begins with its type, tag 0001 (found " + fourDigits(tag) + ")");
            current.emplace();
        } else if (std::any_of(current->begin(), current->end(), [tag](const auto& p) { return p.first == tag; })) {
            return refuse(number, "tag " + fourDigits(tag) + " is given twice in one object");
        }
        current->emplace_back(tag, value);
    }
    if (current) out.objects.push_back(std::move(*current));
    return out;
}

CadSim::CadSim(const automation::Bus& bus, std::uint32_t windowId, std::string title, std::string className)
    : bus_(bus),
      windowId_(windowId),
      window_(std::make_unique<automation::WindowPublisher>(bus, windowId, std::move(title), std::move(className))),
      client_(bus) {}

CadSim::~CadSim() = default;

bool CadSim::start() { return window_->publish(); }

bool CadSim::waitForWindowCall(const std::string& call, std::size_t from, int timeoutMs) {
    return automation::processEventsUntil(
        [&] {
            const auto& r = window_->record();
            for (std::size_t i = from; i < r.size(); ++i)
                if (r[i] == call) return true;
            return false;
        },
        timeoutMs);
}

bool CadSim::serveDde(const std::string& service, const std::string& topic) {
    auto e = std::make_unique<dde::Endpoint>(service, topic);
    if (!e->isRegistered()) return false;
    dde_.push_back(std::move(e));
    return true;
}

std::vector<std::string> CadSim::ddeCommands() const {
    // In arrival order per service, one service after the other.
    std::vector<std::string> out;
    for (const auto& e : dde_)
        for (const auto& x : e->received()) out.push_back(x.service + "|" + x.topic + "|" + x.text());
    return out;
}

std::string CadSim::exchangeFolder() { return fs::exchangeFolder().string(); }

bool CadSim::writeStartup(const Startup& s) {
    std::string t = "[LOCALIZATION]\r\n" + iniLine("MVLTVER", s.edition) + iniLine("REGION", s.region);
    t += "[CAD]\r\n" + iniLine("QT", s.qt ? "1" : "0") + iniLine("R5n", s.r5n ? "1" : "0");
    t += "[VAULTKEEPER]\r\n" + iniLine("DBDIR", s.dmsDatabase);
    if (!s.directorySection.empty()) {
        t += "[" + s.directorySection + "]\r\n";
        for (const auto& [k, v] : s.directories) t += iniLine(k, v);
    }
    return writeIni(fs::exchangeFolder() / "MVLT_STARTUP.INI", t);
}

bool CadSim::writeRequest(const std::string& status, const std::vector<std::string>& parameters,
                          const std::optional<ProjectSync>& sync) {
    // A line break would make a value into keys of its own.
    if (!fitsIniLine(status) ||
        !std::all_of(parameters.begin(), parameters.end(), [](const auto& p) { return fitsIniLine(p); }) ||
        (sync && !(fitsIniLine(sync->path) && fitsIniLine(sync->file) && fitsIniLine(sync->id))))
        return false;
    std::string t = "[IPC]\r\n" + iniLine("STATUS", status) + "[PARAMETERS]\r\n" +
                    iniLine("PARCOUNT", std::to_string(parameters.size()));
    for (std::size_t i = 0; i < parameters.size(); ++i) t += iniLine("PAR" + std::to_string(i + 1), parameters[i]);
    if (sync)
        t += "[PROJECT_SYNC]\r\n" + iniLine("PATH", sync->path) + iniLine("FILE", sync->file) + iniLine("ID", sync->id);
    const bool written = writeIni(fs::exchangeFolder() / "OXIPC.DAT", t);
    markExchange();
    return written;
}

bool CadSim::writeRawRequest(const std::string& bytes) {
    const bool written = fs::writeFileAtomic(fs::exchangeFolder() / "OXIPC.DAT", bytes);
    markExchange();
    return written;
}

void CadSim::markExchange() {
    // The file is always replaced whole through a new file: one still under
    // the same inode with the same bytes is the file remembered here.
    mark_ = {};
    struct stat st {};
    if (::stat(exchangeFile().c_str(), &st) != 0) return;
    const auto bytes = fs::readFile(exchangeFile());
    if (!bytes) return;
    mark_ = {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), *bytes};
}

bool CadSim::answered() const {
    struct stat st {};
    if (::stat(exchangeFile().c_str(), &st) != 0) return false;
    const auto bytes = fs::readFile(exchangeFile());
    if (!bytes) return false;
    const bool same = mark_.exists && mark_.device == static_cast<std::uint64_t>(st.st_dev) &&
                      mark_.inode == static_cast<std::uint64_t>(st.st_ino) && mark_.bytes == *bytes;
    return !same && readAnswer().present;
}

Exchange CadSim::readAnswer() const {
    const std::string file = (fs::exchangeFolder() / "OXIPC.DAT").string();
    Exchange e;
    e.status = profile::getString(file, "IPC", "STATUS", "oxCD_NIL");
    e.present = e.status != "oxCD_NIL";
    const int n = profile::getInt(file, "PARAMETERS", "PARCOUNT", 0);
    for (int i = 1; i <= n; ++i) {
        const std::string v = profile::getString(file, "PARAMETERS", "PAR" + std::to_string(i), "oxCD_NIL");
        if (v == "oxCD_NIL") break;
        e.parameters.push_back(v);
    }
    return e;
}

std::vector<std::string> CadSim::readSequentialAnswer() const {
    std::vector<std::string> lines;
    auto bytes = fs::readFile(fs::exchangeFolder() / "OXIPC.SEQ");
    if (!bytes) return lines;
    const std::string text = cp::toUtf8(*bytes, cp::CodePage::CP1252);
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto nl = text.find("\r\n", pos);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, nl - pos));
        pos = nl + 2;
    }
    return lines;
}

bool CadSim::writeObjects(const std::string& fileName, const std::vector<ObjectProperties>& objects) {
    for (const auto& o : objects)
        for (const auto& [tag, value] : o)
            if (tag < 0 || tag > 9999 || !fitsExchangeLine(value)) return false;
    std::string t;
    for (const auto& o : objects) {
        t += "[OBJECT]\r\n";
        for (const auto& [tag, value] : o) t += fourDigits(tag) + "|" + value + "\r\n";
        t += "[END]\r\n";
    }
    return writeCp1252(fs::exchangeFolder() / fileName, t);
}

std::optional<std::vector<ObjectProperties>> CadSim::readObjects(const std::string& fileName) {
    const auto bytes = fs::readFile(fs::resolvePath(fs::exchangeFolder() / fileName));
    if (!bytes) return std::nullopt;
    const std::string text = cp::toUtf8(*bytes, cp::CodePage::CP1252);
    std::vector<ObjectProperties> objects;
    std::optional<ObjectProperties> current;
    for (const std::string& line : cp::splitLines(text)) {
        if (line == "[OBJECT]") {
            current.emplace();
        } else if (line == "[END]") {
            if (current) objects.push_back(std::move(*current));
            current.reset();
        } else if (current) {
            const auto bar = line.find('|');
            const std::string tag = line.substr(0, bar);
            const int id = std::atoi(tag.c_str());
            current->emplace_back(id, bar == std::string::npos ? std::string() : line.substr(bar + 1));
        }
    }
    return objects;
}

automation::Call CadSim::service(std::int32_t number) {
    return client_.oxOLEService(static_cast<std::int32_t>(windowId_), number);
}

bool CadSim::serviceAndWait(std::int32_t number, int timeoutMs) {
    auto c = service(number);
    return c.wait(timeoutMs) && !c.isError();
}

automation::Call CadSim::answerJob(const std::vector<std::string>& answer, const std::string& status) {
    writeRequest(status, answer);
    return service(5555);
}

automation::Call CadSim::cancelJob() { return service(776); }

automation::Call CadSim::answerHeightPick(std::int32_t number, const std::string& height) {
    writeRequest("CALL_AGAIN", {height});
    return service(number);
}

automation::Call CadSim::windowMessage(std::uint32_t message, std::int32_t wParam, std::int32_t lParam) {
    return automation::callMethod(bus_, automation::mvltole::kService, "/TAMOCADWINDOW", "tamoCAD.TAMOCADWINDOW",
                                  "SendMessage", {message, wParam, lParam});
}

automation::Call CadSim::endProgram() { return windowMessage(1072, 790, 0); }

namespace {
automation::Call driverCall(const automation::Bus& bus, const std::string& method, const automation::Values& args) {
    return automation::callMethod(bus, automation::mvltole::kService, "/TestDriver", "tamoCAD.TestDriver", method,
                                  args);
}
}  // namespace

bool CadSim::command(const std::string& operation, int timeoutMs) {
    return runCommand(operation, timeoutMs).outcome == CommandOutcome::Done;
}

CadSim::CommandResult CadSim::runCommand(const std::string& operation, int timeoutMs) {
    auto c = driverCall(bus_, "Command", {operation});
    if (!c.wait(timeoutMs)) return {CommandOutcome::NoAnswer, "no answer within " + std::to_string(timeoutMs) + " ms"};
    if (!c.isError()) {
        // 1 (or true) done, 2 started with its dialogs for the user, 0 unknown.
        const auto answer = automation::toInt(c.result());
        return {answer == 2   ? CommandOutcome::Started
                : answer != 0 ? CommandOutcome::Done
                              : CommandOutcome::Unknown,
                {}};
    }
    const std::string name = c.errorName();
    const std::string detail = name + ": " + c.errorText();
    if (name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner")
        return {CommandOutcome::NoProgram, detail};
    if (name == "org.freedesktop.DBus.Error.UnknownObject" || name == "org.freedesktop.DBus.Error.UnknownMethod" ||
        name == "org.freedesktop.DBus.Error.UnknownInterface")
        return {CommandOutcome::NoDriver, detail};
    return {CommandOutcome::NoAnswer, detail};
}

std::string CadSim::caption(int timeoutMs) {
    auto c = driverCall(bus_, "Caption", {});
    if (!c.wait(timeoutMs) || c.isError()) return {};
    return automation::toText(c.result());
}

namespace {

// Lines "number<TAB>0|1<TAB>text" of a driver answer.
template <class Row>
std::vector<Row> driverRows(automation::Bus& bus, const char* method, int timeoutMs) {
    std::vector<Row> rows;
    auto c = driverCall(bus, method, {});
    if (!c.wait(timeoutMs) || c.isError()) return rows;
    const std::string text = automation::toText(c.result());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        const std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        const auto t1 = line.find('\t');
        const auto t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) continue;
        rows.push_back(
            {std::atoi(line.substr(0, t1).c_str()), line.substr(t1 + 1, t2 - t1 - 1) == "1", line.substr(t2 + 1)});
    }
    return rows;
}

}  // namespace

std::vector<CadSim::MenuItem> CadSim::menu(int timeoutMs) { return driverRows<MenuItem>(bus_, "Menu", timeoutMs); }

std::vector<CadSim::ToolbarButton> CadSim::toolbar(int timeoutMs) {
    return driverRows<ToolbarButton>(bus_, "Toolbar", timeoutMs);
}

bool CadSim::choose(int item, int timeoutMs) {
    auto c = driverCall(bus_, "Choose", {std::int32_t(item)});
    return c.wait(timeoutMs) && !c.isError() && automation::toInt(c.result()) != 0;
}

bool CadSim::key(const std::string& sequence, int timeoutMs) {
    auto c = driverCall(bus_, "Key", {sequence});
    return c.wait(timeoutMs) && !c.isError() && automation::toInt(c.result()) != 0;
}

}  // namespace tamo::cadsim
