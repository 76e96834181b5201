// A stand-in for the outside catalogue text library, for the tests and the
// program runs. It answers as its script says and records every call.
//
// The script is set by FakeDbdScript(text) or, when the library is loaded,
// read from the file named by TAMO_FAKEDBD_SCRIPT, else from the file beside
// the library with ".script" in place of ".so" (as a program run sets it
// up). One "key=value" per line:
//   login=0            result of DBDTLogin
//   sync=0,0,1         results of DBDTSync in turn (the last one repeats)
//   ktxt=...           short text
//   idents=T,M,I,A;M,I,A;...  identifiers (TLG only with the first)
//   einheit=... rtf=... kennung=... katalog=...
//   ltxt=line|line     long-text lines
//   txterg=M:text      supplement text of characteristic M (repeatable;
//                      "\n" in the text stands for a line feed)
// FakeDbdCalls() gives the calls made so far, one line each; they are also
// appended to the file TAMO_FAKEDBD_LOG names, else to the ".calls" file
// beside the library when its ".script" file was read.
#include <dlfcn.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tender/textsources/dbdlibrary.h"

namespace {

struct FakeIdent {
    std::int16_t tlg = 0, merkmal = 0, index = 0, wert = 0;
};

struct FakeState {
    std::int16_t login = 0;
    std::vector<std::int16_t> sync{1};
    std::size_t syncAt = 0;
    std::string ktxt, einheit, rtf, kennung, katalog;
    std::vector<FakeIdent> idents;
    std::size_t identAt = 0;
    std::vector<std::string> ltxt;
    std::size_t ltxtAt = 0;
    std::map<int, std::string> txterg;
    std::string calls;
    std::string logFile;
};

FakeState& fake() {
    static FakeState state;
    return state;
}

std::vector<std::string> fakeSplit(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string cur;
    std::istringstream in(text);
    while (std::getline(in, cur, by)) parts.push_back(cur);
    return parts;
}

void fakeRecord(const std::string& call) {
    fake().calls += call + "\n";
    const char* log = std::getenv("TAMO_FAKEDBD_LOG");
    const std::string file = log ? std::string(log) : fake().logFile;
    if (!file.empty()) {
        std::ofstream out(file, std::ios::app);
        out << call << "\n";
    }
}

// Writes a text into a buffer of `size` characters (and its zero).
void fakeFill(char* buffer, std::size_t size, const std::string& text) {
    const std::size_t n = text.size() < size ? text.size() : size;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

std::string fakeUnescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void fakeScript(const std::string& script) {
    FakeState& s = fake();
    const std::string calls = s.calls, logFile = s.logFile;
    s = FakeState{};
    s.calls = calls;
    s.logFile = logFile;
    for (std::string line : fakeSplit(script, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "login")
            s.login = static_cast<std::int16_t>(std::atoi(value.c_str()));
        else if (key == "sync") {
            s.sync.clear();
            for (const auto& v : fakeSplit(value, ','))
                s.sync.push_back(static_cast<std::int16_t>(std::atoi(v.c_str())));
        } else if (key == "ktxt")
            s.ktxt = value;
        else if (key == "einheit")
            s.einheit = value;
        else if (key == "rtf")
            s.rtf = value;
        else if (key == "kennung")
            s.kennung = value;
        else if (key == "katalog")
            s.katalog = value;
        else if (key == "ltxt")
            s.ltxt = fakeSplit(value, '|');
        else if (key == "idents") {
            bool first = true;
            for (const auto& group : fakeSplit(value, ';')) {
                const auto n = fakeSplit(group, ',');
                FakeIdent id;
                std::size_t k = 0;
                if (first && n.size() == 4) id.tlg = static_cast<std::int16_t>(std::atoi(n[k++].c_str()));
                if (n.size() < k + 3) continue;
                id.merkmal = static_cast<std::int16_t>(std::atoi(n[k].c_str()));
                id.index = static_cast<std::int16_t>(std::atoi(n[k + 1].c_str()));
                id.wert = static_cast<std::int16_t>(std::atoi(n[k + 2].c_str()));
                s.idents.push_back(id);
                first = false;
            }
        } else if (key == "txterg") {
            const auto colon = value.find(':');
            if (colon != std::string::npos)
                s.txterg[std::atoi(value.substr(0, colon).c_str())] = fakeUnescape(value.substr(colon + 1));
        }
    }
}

__attribute__((constructor)) void fakeLoadScript() {
    std::string file;
    if (const char* named = std::getenv("TAMO_FAKEDBD_SCRIPT")) {
        file = named;
    } else {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&fakeLoadScript), &info) || !info.dli_fname) return;
        std::string base = info.dli_fname;
        if (base.size() > 3 && base.compare(base.size() - 3, 3, ".so") == 0) base.resize(base.size() - 3);
        file = base + ".script";
        if (!std::ifstream(file)) return;
        fake().logFile = base + ".calls";
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    fakeScript(text.str());
}

std::string fakeNum(long v) { return std::to_string(v); }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void FakeDbdScript(const char* script) { fakeScript(script ? script : ""); }
__attribute__((visibility("default"))) const char* FakeDbdCalls() { return fake().calls.c_str(); }
__attribute__((visibility("default"))) void FakeDbdClearCalls() { fake().calls.clear(); }

#define FAKE_EXPORT __attribute__((visibility("default")))

FAKE_EXPORT std::int16_t DBDTLogin(DBDWINDOW w, std::uint16_t a, std::uint16_t b, std::int32_t c) {
    fakeRecord("Login " + fakeNum(static_cast<long>(w)) + " " + fakeNum(a) + " " + fakeNum(b) + " " + fakeNum(c));
    return fake().login;
}
FAKE_EXPORT std::int16_t DBDTLogout(DBDWINDOW) {
    fakeRecord("Logout");
    return 0;
}
FAKE_EXPORT std::int16_t DBDTEnableEx(DBDWINDOW, std::uint16_t mode, std::uint16_t a, const char* t1, std::uint16_t b,
                                      std::uint16_t c, std::uint16_t d, std::uint16_t e, std::uint16_t f,
                                      const char* t2) {
    fakeRecord("EnableEx " + fakeNum(mode) + " " + fakeNum(a) + " [" + t1 + "] " + fakeNum(b) + " " + fakeNum(c) + " " +
               fakeNum(d) + " " + fakeNum(e) + " " + fakeNum(f) + " [" + t2 + "]");
    FakeState& s = fake();
    s.syncAt = 0;
    return 0;
}
FAKE_EXPORT std::int16_t DBDTSync(DBDWINDOW) {
    FakeState& s = fake();
    const std::int16_t r = s.sync.empty() ? 1 : s.sync[s.syncAt < s.sync.size() ? s.syncAt : s.sync.size() - 1];
    ++s.syncAt;
    fakeRecord("Sync " + fakeNum(r));
    return r;
}
FAKE_EXPORT std::int16_t DBDTGetLenKtxt(DBDWINDOW) {
    fakeRecord("GetLenKtxt");
    return static_cast<std::int16_t>(fake().ktxt.size());
}
FAKE_EXPORT std::int16_t DBDTGetKtxt(DBDWINDOW, std::uint16_t n, char* buffer) {
    fakeRecord("GetKtxt " + fakeNum(n));
    fakeFill(buffer, n, fake().ktxt);
    return 0;
}
FAKE_EXPORT std::int16_t DBDTGetFirstIdent(DBDWINDOW, std::int16_t* tlg, std::int16_t* m, std::int16_t* i,
                                           std::int16_t* a) {
    fakeRecord("GetFirstIdent");
    FakeState& s = fake();
    s.identAt = 1;
    const FakeIdent id = s.idents.empty() ? FakeIdent{} : s.idents.front();
    *tlg = id.tlg;
    *m = id.merkmal;
    *i = id.index;
    *a = id.wert;
    return 0;
}
FAKE_EXPORT std::int16_t DBDTGetNextIdent(DBDWINDOW, std::int16_t* m, std::int16_t* i, std::int16_t* a) {
    fakeRecord("GetNextIdent");
    FakeState& s = fake();
    if (s.identAt >= s.idents.size()) return 1;
    const FakeIdent id = s.idents[s.identAt++];
    *m = id.merkmal;
    *i = id.index;
    *a = id.wert;
    return 0;
}
FAKE_EXPORT std::int16_t DBDTGetEinheit(DBDWINDOW, char* buffer) {
    fakeRecord("GetEinheit");
    fakeFill(buffer, DBDEINHEITSIZE, fake().einheit);
    return 0;
}
FAKE_EXPORT std::int16_t DBDTGetLenRTFLtxt(DBDWINDOW, std::int32_t* n) {
    fakeRecord("GetLenRTFLtxt");
    *n = static_cast<std::int32_t>(fake().rtf.size());
    return 0;
}
FAKE_EXPORT std::int16_t DBDTGetRTFLtxt(DBDWINDOW, std::int32_t n, char* buffer) {
    fakeRecord("GetRTFLtxt " + fakeNum(n));
    fakeFill(buffer, static_cast<std::size_t>(n), fake().rtf);
    return 0;
}
FAKE_EXPORT std::int16_t DBDTGetFirstLtxt(DBDWINDOW, char* buffer) {
    fakeRecord("GetFirstLtxt");
    FakeState& s = fake();
    s.ltxtAt = 1;
    fakeFill(buffer, DBDLTXTSIZE, s.ltxt.empty() ? std::string() : s.ltxt.front());
    return 0;
}
FAKE_EXPORT std::int16_t DBDTGetNextLtxt(DBDWINDOW, char* buffer) {
    fakeRecord("GetNextLtxt");
    FakeState& s = fake();
    if (s.ltxtAt >= s.ltxt.size()) return 1;
    fakeFill(buffer, DBDLTXTSIZE, s.ltxt[s.ltxtAt++]);
    return 0;
}
FAKE_EXPORT std::int16_t DBDTGetKennung(DBDWINDOW, char* buffer) {
    fakeRecord("GetKennung");
    fakeFill(buffer, DBDKENNUNGSIZE, fake().kennung);
    return 0;
}
FAKE_EXPORT std::int16_t DBDTGetKatalogName(DBDWINDOW, char* buffer) {
    fakeRecord("GetKatalogName");
    fakeFill(buffer, DBDKATALOGSIZE, fake().katalog);
    return 0;
}
FAKE_EXPORT std::int16_t DBDTGetTxtErg(DBDWINDOW, std::int16_t m, char* buffer) {
    fakeRecord("GetTxtErg " + fakeNum(m));
    const auto& t = fake().txterg;
    const auto it = t.find(m);
    fakeFill(buffer, DBDTXTERGSIZE, it == t.end() ? std::string() : it->second);
    return 0;
}
FAKE_EXPORT std::int16_t DBDTSetFirstIdent(DBDWINDOW, std::int16_t tlg, std::int16_t m, std::int16_t i,
                                           std::int16_t a) {
    fakeRecord("SetFirstIdent " + fakeNum(tlg) + " " + fakeNum(m) + " " + fakeNum(i) + " " + fakeNum(a));
    return 0;
}
FAKE_EXPORT std::int16_t DBDTSetNextIdent(DBDWINDOW, std::int16_t m, std::int16_t i, std::int16_t a) {
    fakeRecord("SetNextIdent " + fakeNum(m) + " " + fakeNum(i) + " " + fakeNum(a));
    return 0;
}
FAKE_EXPORT std::int16_t DBDTSetFirstLtxt(DBDWINDOW, const char* line) {
    fakeRecord(std::string("SetFirstLtxt ") + line);
    return 0;
}
FAKE_EXPORT std::int16_t DBDTSetNextLtxt(DBDWINDOW, const char* line) {
    fakeRecord(std::string("SetNextLtxt ") + line);
    return 0;
}
FAKE_EXPORT std::int16_t DBDTSetTxtErg(DBDWINDOW, std::int16_t m, const char* text) {
    fakeRecord("SetTxtErg " + fakeNum(m) + " " + text);
    return 0;
}
#ifndef FAKEDBD_WITHOUT_SETKAT
FAKE_EXPORT std::int16_t DBDTSetKat(DBDWINDOW, const char* katalog) {
    fakeRecord(std::string("SetKat ") + katalog);
    return 0;
}
#endif

}  // extern "C"
