/*
 * Chooses how a finished print file reaches the outside text program and carries it out.
 * LAUNCHTEXTSYS checks the program, reads the configured kind and either starts the program with
 * the file or passes on to WPLOADTEXT or WORDLOADTEXT. Those start the program if its window is
 * not found, open a conversation and send commands. The settings readers go through readSetting,
 * so a missing file or key ends in the default that the reader names. Between calls the code keeps
 * one thing in memory: the path of the WordPerfect export copy, by which removeTextSysExport finds
 * it.
 */
#include "results/output/textsys.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/text/translator.h"
#include "app/ui/apphelpers.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "ox_c2.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "platform/profile/profile.h"

namespace tamo::results {

namespace {

// Passed as the default of a read, so a missing key and a key holding this text look the same. It
// has to fit the smallest buffer: its 8 characters pass within the 39 that kVersionBuffer leaves.
// A cut marker would no longer match and would count as a setting.
constexpr const char* kNil = "TAMO_NIL";
constexpr const char* kSection = "Textsystem";
constexpr const char* kWordSection = "WORD";
// Read buffers of the settings: the value comes back one character shorter.
constexpr std::size_t kTextSysBuffer = 80;
constexpr std::size_t kVersionBuffer = 40;
constexpr std::size_t kPathBuffer = 128;

// The setting's text, or nothing when it is missing or holds the marker.
bool readSetting(const std::string& file, const char* section, const char* key, std::size_t buffer,
                 std::string& value) {
    if (file.empty()) return false;
    // On a miss value now holds the marker, not its former content, so callers use it only when
    // the answer is true.
    value = profile::getString(file, section, key, kNil, buffer);
    return value != kNil;
}

// The leading number of a text (blanks, sign, digits); 0 without one.
int leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // One sign is taken, directly before the digits: "-12x4" gives -12, while "- 5" gives 0,
    // because the blank ends the number at once.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > 1000000000LL) break;
    }
    return static_cast<int>(negative ? -n : n);
}

// def stands in for a missing setting only; a key that is there but holds no number gives 0.
int readNumber(const std::string& file, const char* section, const char* key, std::size_t buffer, int def) {
    std::string v;
    return readSetting(file, section, key, buffer, v) ? leadingNumber(v) : def;
}

bool writeNumber(const std::string& file, const char* section, const char* key, int value) {
    return !file.empty() && profile::writeString(file, section, key, std::to_string(value));
}

app::WindowHandle owner() { return app::OYPARENTWINDOW(); }

void infoBox(const std::string& text) { app::MBOX(owner(), text, "Info", gui::MB_OK | gui::MB_ICONINFORMATION); }

// A path that goes between double quotes in a DDE command must not hold one:
// the command syntax cannot carry it and the rest would be read as commands.
bool pathFitsCommand(const std::string& path) {
    if (path.find('"') == std::string::npos) return true;
    app::MBOX(owner(), app::_T("Pfad für das Textsystem ungültig:", "MBOX") + "\r\n" + path, app::_T("Fehler", "MBOX"),
              gui::MB_OK | gui::MB_ICONERROR, true);
    return false;
}

// Adds the quotes and escapes nothing, so a path has to pass pathFitsCommand first.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Waits more than a second while the interface keeps answering.
void waitASecond() {
    // The steady clock keeps the length of the wait when the system time is changed meanwhile; the
    // short sleep in each round keeps the loop from using up a processor.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start <= std::chrono::seconds(1)) {
        app::YIELDMESSAGELOOP();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Starts the program on its own; it is not waited for.
void startProgram(const std::string& program, const std::vector<std::string>& args) {
    process::Process child;
    (void)child.start(program, args);
}

// The export copy last written and not yet removed; empty when there is none. WPLOADTEXT sets it
// and removeTextSysExport clears it.
std::string& pendingExport() {
    static std::string file;
    return file;
}

// The German WordBasic names and their English forms, longer names before
// the shorter ones they contain.
const std::pair<const char*, const char*> kWordTokens[] = {
    {"AnwAktivieren", "AppActivate"},
    {"DateiNeu", "FileNew"},
    {"DokVorlage", "Template"},
    {"AnsichtLayout", "ViewPage"},
    {"Grafik", "Picture"},
    {"AnsichtKopfzeile", "ViewHeader"},
    {"EinfügenSeitenzahlen", "InsertPageNumbers"},
    {"Art", "Type"},
    {"ErsteSeite", "FirstPage"},
    {"Einfügen", "Insert"},
    {"Absatz", "Para"},
    {"Datei", "File"},
    {"BearbeitenAllesMarkieren", "EditSelectAll"},
    {"Schriftart", "Font"},
    {"Fett", "Bold"},
    {"Kursiv", "Italic"},
    {"RahmenlinieUnten", "BorderBottom"},
    {"AnsichtKopfFußzeileSchließen", "CloseViewHeaderFooter"},
    {"FormatTabulator", "FormatTabs"},
};

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement is never searched again and
    // the loop ends even if it contained the name it replaces.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// ---- settings

std::string textSysSettingsFile() {
    // Without a settings object the empty name travels on: the readers then give their defaults
    // and the writers answer false.
    const auto* setup = app::appObject();
    return setup ? setup->CINIFILE() : std::string();
}

bool GETTEXTSYSCFG(int& topMargin, int& leftMargin, int& pageLength, std::string& program) {
    const std::string file = textSysSettingsFile();
    topMargin = GETTEXTSYSTOPMARGIN(file);
    leftMargin = GETTEXTSYSLEFTMARGIN(file);
    pageLength = GETTEXTSYSPAGELENGTH(file);
    program = GETTEXTSYSEXEC(file);
    return true;
}

int GETTEXTSYSTOPMARGIN(const std::string& settingsFile) {
    return std::max(0, readNumber(settingsFile, kSection, "TOPMARGIN", kTextSysBuffer, 0));
}

int GETTEXTSYSLEFTMARGIN(const std::string& settingsFile) {
    return std::max(0, readNumber(settingsFile, kSection, "LEFTMARGIN", kTextSysBuffer, 0));
}

int GETTEXTSYSPAGELENGTH(const std::string& settingsFile) {
    // A key holding "abc" gives 0 here, not the default, so the check below has to bring in 63 a
    // second time.
    const int n = readNumber(settingsFile, kSection, "PAGELENGTH", kTextSysBuffer, 63);
    return n > 0 ? n : 63;
}

std::string GETTEXTSYSEXEC(const std::string& settingsFile) {
    std::string v;
    return readSetting(settingsFile, kSection, "EXEC", kTextSysBuffer, v) ? v : std::string("NOTEPAD");
}

bool SETTEXTSYSTOPMARGIN(const std::string& settingsFile, int value) {
    return writeNumber(settingsFile, kSection, "TOPMARGIN", value);
}

bool SETTEXTSYSLEFTMARGIN(const std::string& settingsFile, int value) {
    return writeNumber(settingsFile, kSection, "LEFTMARGIN", value);
}

bool SETTEXTSYSPAGELENGTH(const std::string& settingsFile, int value) {
    return writeNumber(settingsFile, kSection, "PAGELENGTH", value);
}

bool SETTEXTSYSEXEC(const std::string& settingsFile, const std::string& program) {
    return !settingsFile.empty() && profile::writeString(settingsFile, kSection, "EXEC", program);
}

// Without the key the kind is 0, which is kTextSysOther: an unconfigured text system is started as
// a plain program.
int GETWINWORDVERSION() { return readNumber(textSysSettingsFile(), kWordSection, "VERSION", kVersionBuffer, 0); }

bool SETWINWORDVERSION(int kind) { return writeNumber(textSysSettingsFile(), kWordSection, "VERSION", kind); }

std::string GETWINWORDLOCATION() {
    std::string v;
    return readSetting(textSysSettingsFile(), kWordSection, "PATH", kPathBuffer, v) ? v : std::string();
}

bool SETWINWORDLOCATION(const std::string& path) {
    const std::string file = textSysSettingsFile();
    return !file.empty() && profile::writeString(file, kWordSection, "PATH", path);
}

std::string GETWINWORDDOTFILE() {
    const char* name = nullptr;
    switch (GETWINWORDVERSION()) {
    case kTextSysWord6: name = "ESW6"; break;
    case kTextSysWord7: name = "ESW7"; break;
    case kTextSysWord97: name = "ESW97"; break;
    default: return {};
    }
    return app::masterDataFile(name);
}

std::vector<std::pair<std::string, int>> OYGETTEXTSYS() {
    return {{"Winword 6", kTextSysWord6},
            {"Winword 7", kTextSysWord7},
            {"Word 97", kTextSysWord97},
            {"Wordperfect 6.x", kTextSysWordPerfect},
            {"Anderes", kTextSysOther}};
}

bool textSysProgramExists(const std::string& program) {
    if (program.empty()) return false;
    // A name with a folder is tested as it stands, without PATH; the backslash counts as a folder
    // sign too.
    if (program.find('/') != std::string::npos || program.find('\\') != std::string::npos)
        return common::FINDFILE(program) && !common::ISDIR(program);
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    // With "/usr/bin:/bin" the first round takes positions 0 to 7, the second starts at 9 and ends
    // at the length, 13. The next start, 14, lies past the length and ends the loop. Empty entries
    // are passed over.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + program;
            // Folders commonly carry the execute permission as well, so access alone would accept
            // a folder of that name.
            if (::access(candidate.c_str(), X_OK) == 0 && !common::ISDIR(candidate)) return true;
        }
        start = end + 1;
    }
    return false;
}

// ---- hand-over

bool LAUNCHTEXTSYS(const std::string& program, const std::string& file, bool alternativeMacro) {
    // Tested first because startProgram drops the result of the start: a missing program would
    // otherwise bring no message from here.
    if (!textSysProgramExists(program)) {
        app::MBOX(owner(),
                  app::_T("Fehler: Kann Textsystem", "MBOX") + " \r\n" + program + app::_T("nicht aufrufen.", "MBOX") +
                      "\r\n" + app::_T("-> 'Textsystem konfigurieren'", "MBOX"),
                  app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
        return false;
    }
    const int kind = GETWINWORDVERSION();
    if (kind == kTextSysOther) {
        // The file is the program's one argument, whatever blanks or shell
        // characters its path holds: no command line is put together.
        startProgram(program, {file});
        return true;
    }
    // Kinds other than 0 and 11 take the Word way, where alternativeMacro has no effect.
    if (kind == kTextSysWordPerfect)
        (void)WPLOADTEXT(program, file, alternativeMacro);
    else
        (void)WORDLOADTEXT(program, file);
    return true;
}

void removeTextSysExport() {
    if (pendingExport().empty()) return;
    (void)common::DELETE_IF_EXIST(pendingExport());
    // Forgotten whatever the deletion answers, so a copy is tried once and not again at each
    // hand-over.
    pendingExport().clear();
}

bool WPLOADTEXT(const std::string& program, const std::string& file, bool alternativeMacro) {
    const std::string exportFile = app::projectFile("WPEXP.TXT");
    const std::string macro = app::masterDataFile(alternativeMacro ? "oyWPQ.WCM" : "oyWP.WCM");
    // Only these two paths stand in the commands. The path of the text file does not, since its
    // content is copied, so it needs no check. A refusal here comes before anything is deleted or
    // started.
    if (!pathFitsCommand(exportFile) || !pathFitsCommand(macro)) return false;
    // Has to come before the new copy is written: the file name is fixed, so a later call could
    // delete the new copy under the old path.
    removeTextSysExport();
    if (app::GETWINDOWHANDLEVIATITEL("WordPerfect", true) == 0) startProgram(program, {":"});

    OXIPCCLIENT client("WPWIN60_Macros", "Commands");
    if (!client._XLINIT) {
        infoBox("Kann keine Verbindung zu Wordperfect aufnehmen.");
        return false;
    }
    // The copy in the DOS character set with CR LF; every line of the file goes over.
    std::string out;
    if (const auto bytes = fs::readFile(fs::resolvePath(fs::normalizeSeparators(file)))) {
        for (const auto& line : cp::splitLines(*bytes))
            out += cp::fromUtf8(cp::toUtf8(line, cp::CodePage::CP1252), cp::CodePage::CP850) + "\r\n";
    }
    if (!fs::writeFileAtomic(exportFile, out)) {
        // Ends the conversation before the message, so it is not held open while the user reads.
        client.DESTROY();
        app::NOTSAVED(owner(), exportFile);
        return false;
    }
    // Noted only after the write has succeeded; a failed one leaves nothing pending.
    pendingExport() = exportFile;
    waitASecond();
    // The new document comes first, so that the text does not land in one the user has open; the
    // macro is sent last, after the insertion.
    client.EXECUTE("Commands", "", "FileNew()");
    client.EXECUTE("Commands", "", "FileInsert(" + quoted(exportFile) + ";YES!;INSERT!)");
    client.EXECUTE("Commands", "", "MacroFilePlay(" + quoted(macro) + ")");
    return true;
}

bool WORDLOADTEXT(const std::string& program, const std::string& file) {
    const std::string templ = GETWINWORDDOTFILE() + ".DOT";
    // Unlike WPLOADTEXT, no copy is made: Word is told to insert the file itself, so its own path
    // must fit a command.
    if (!pathFitsCommand(templ) || !pathFitsCommand(file)) return false;
    if (app::GETWINDOWHANDLEVIATITEL("Microsoft Word", true) == 0) {
        startProgram(program, {});
        // Only a Word just started is given this time before the conversation is opened.
        waitASecond();
    }
    WORDIPCCLIENT client("WinWord", "System");
    if (!client.opened()) {
        infoBox("Kann keine Verbindung zu MS-Word aufnehmen.");
        return false;
    }
    const std::string activate = "[AnwAktivieren " + quoted("Microsoft Word") + ", 1]";
    client.EXECUTE("System", "", activate);
    // The commands use the German names and EXECUTE turns them into English for Word 97. A command
    // added here therefore needs its names in kWordTokens.
    client.EXECUTE("System", "", "[DateiNeu .DokVorlage = " + quoted(templ) + "]");
    client.EXECUTE("System", "", "[AnsichtLayout]");
    client.EXECUTE("System", "", "[EinfügenDatei " + quoted(file) + "]");
    client.EXECUTE("System", "", activate);
    return true;
}

std::string WORDTRANSLATETOKEN(const std::string& command, int kind) {
    if (kind != kTextSysWord97) return command;
    // The parts between double quotes are paths and texts: they stay as they are.
    std::vector<std::string> parts;
    // Cuts at each double quote, so even indexes lie outside quotes and odd ones inside. [DateiNeu
    // .DokVorlage = "a.DOT"] gives three parts; the first and last are translated and a.DOT is
    // left alone.
    for (std::size_t start = 0;;) {
        const std::size_t q = command.find('"', start);
        parts.push_back(command.substr(start, q == std::string::npos ? std::string::npos : q - start));
        if (q == std::string::npos) break;
        start = q + 1;
    }
    // The table is the outer loop, so its order holds in each part: "DateiNeu" becomes "FileNew"
    // before "Datei" is looked for. The other way round it would end as "FileNeu".
    for (const auto& [german, english] : kWordTokens)
        for (std::size_t i = 0; i < parts.size(); i += 2) replaceAll(parts[i], german, english);
    std::string out = parts.front();
    // Puts back the quote that was cut out before each further part.
    for (std::size_t i = 1; i < parts.size(); ++i) out += "\"" + parts[i];
    return out;
}

// ---- DDE clients

OXIPCCLIENT::OXIPCCLIENT(const std::string& service, const std::string& topic) : service_(service) {
    _XLINIT = true;
    open_ = oxDDENew(service.c_str(), topic.c_str()) != 0;
    if (!open_) _XLINIT = false;
}

OXIPCCLIENT::~OXIPCCLIENT() { DESTROY(); }

// Does not look at open_, so the caller tests _XLINIT first, as WPLOADTEXT does.
void OXIPCCLIENT::EXECUTE(const std::string&, const std::string&, const std::string& command) {
    ISUCCESS = 0;
    (void)oxDDE(command.c_str());
}

// The added 1 keeps an error of type 0 apart from the 0 that EXECUTE sets before sending.
void OXIPCCLIENT::CLIENTERROR(int errorType) { ISUCCESS = errorType + 1; }

void OXIPCCLIENT::DESTROY() {
    if (!open_) return;
    // Cleared first, so that the destructor after an explicit DESTROY does not end the library's
    // single conversation a second time.
    open_ = false;
    (void)oxDDEDelete();
}

WORDIPCCLIENT::WORDIPCCLIENT(const std::string& service, const std::string& topic) : service_(service) {
    kind_ = static_cast<std::int16_t>(GETWINWORDVERSION());
    open_ = oxDDENew(service.c_str(), topic.c_str()) != 0;
}

WORDIPCCLIENT::~WORDIPCCLIENT() { DESTROY(); }

void WORDIPCCLIENT::EXECUTE(const std::string&, const std::string&, const std::string& command) {
    // Without an open conversation commands are dropped silently; opened() tells the caller
    // beforehand.
    if (!open_) return;
    (void)oxDDE(WORDTRANSLATETOKEN(command, kind_).c_str());
}

void WORDIPCCLIENT::DESTROY() {
    if (!open_) return;
    open_ = false;
    (void)oxDDEDelete();
}

// Without a full stop the whole text is read, so "11" gives 11; an empty version gives 0.
int WORD97APPLICATION::IVERSION() const { return leadingNumber(Version.substr(0, Version.find('.'))); }

}  // namespace tamo::results
