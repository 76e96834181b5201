#include "tools/mkmasterdata/builder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/translator.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace stdfs = std::filesystem;
using tamo::dbf::FieldDef;
using tamo::dbf::Table;

namespace {

struct Row {
    std::vector<std::string> fields;
    int line = 0;
};

std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool readRows(const stdfs::path& file, std::size_t columns, std::vector<Row>& rows) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mkmasterdata: cannot read %s\n", file.c_str());
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        Row r;
        r.line = n;
        std::stringstream ss(line);
        std::string f;
        while (std::getline(ss, f, '\t')) r.fields.push_back(unescape(f));
        if (!line.empty() && line.back() == '\t') r.fields.emplace_back();
        if (r.fields.size() != columns || !tamo::cp::isValidUtf8(line)) {
            std::fprintf(stderr, "mkmasterdata: %s:%d: expected %zu TAB-separated UTF-8 fields\n", file.c_str(), n,
                         columns);
            return false;
        }
        rows.push_back(std::move(r));
    }
    return true;
}

bool fail(const Table& t, const std::string& what) {
    std::fprintf(stderr, "mkmasterdata: %s: %s\n", what.c_str(), t.lastError().c_str());
    return false;
}

// An INI file in the Windows form: cp1252, CR LF.
bool copyIni(const stdfs::path& from, const stdfs::path& to) {
    auto text = tamo::fs::readFile(from);
    if (!text) {
        std::fprintf(stderr, "mkmasterdata: cannot read %s\n", from.c_str());
        return false;
    }
    std::string crlf;
    for (char c : *text) {
        if (c == '\r') continue;
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return tamo::fs::writeFileAtomic(to, tamo::cp::fromUtf8(crlf, tamo::cp::CodePage::CP1252), false);
}

bool buildInterfaceTerms(const stdfs::path& src, const stdfs::path& dst) {
    std::vector<Row> rows;
    if (!readRows(src / "oxlang.tsv", 3, rows)) return false;
    Table t;
    const std::string dbf = (dst / "OXLANG.DBF").string();
    if (!t.create(dbf, {{"TTAG", 'C', 40, 0}, {"TNAT", 'C', 200, 0}, {"TFOR", 'C', 200, 0}, {"TCODE", 'C', 254, 0}},
                  tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252))
        return fail(t, dbf);
    for (const Row& r : rows) {
        // Stored the way the translator looks terms up.
        std::string tag = tamo::app::T::FIXASIAEAST(r.fields[0]);
        if (tag.size() < 40) tag.append(40 - tag.size(), ' ');
        if (!t.appendBlank() || !t.putString("TTAG", tag) ||
            !t.putString("TNAT", tamo::app::T::FIXASIAEAST(r.fields[1])) || !t.putString("TFOR", r.fields[2]) ||
            !t.commit())
            return fail(t, dbf);
    }
    std::error_code ec;
    stdfs::remove(dst / "OXLANG.IX1", ec);
    if (!t.createIndex((dst / "OXLANG.IX1").string(), "TTAG + TNAT")) return fail(t, "OXLANG.IX1");
    t.close();
    std::printf("%s: %zu terms\n", dbf.c_str(), rows.size());
    return true;
}

bool buildDataTerms(const stdfs::path& src, const stdfs::path& dst) {
    std::vector<Row> rows;
    if (!readRows(src / "oylang.tsv", 2, rows)) return false;
    stdfs::create_directories(dst);
    Table t;
    const std::string dbf = (dst / "OYLANG.DBF").string();
    if (!t.create(dbf, {{"TNAT", 'C', 80, 0}, {"TFOR", 'C', 80, 0}}, tamo::dbf::Share::Exclusive,
                  tamo::cp::CodePage::CP1252))
        return fail(t, dbf);
    for (const Row& r : rows) {
        if (!t.appendBlank() || !t.putString("TNAT", r.fields[0]) || !t.putString("TFOR", r.fields[1]) ||
            !t.commit())
            return fail(t, dbf);
    }
    std::error_code ec;
    stdfs::remove(dst / "OYLANG.IX1", ec);
    stdfs::remove(dst / "OYLANG.IX2", ec);
    if (!t.createIndex((dst / "OYLANG.IX1").string(), "TNAT")) return fail(t, "OYLANG.IX1");
    if (!t.createIndex((dst / "OYLANG.IX2").string(), "TFOR")) return fail(t, "OYLANG.IX2");
    t.close();
    std::printf("%s: %zu terms\n", dbf.c_str(), rows.size());
    return true;
}

// A language folder as OYLANG.INI writes it ("ENGLISH\"), kept inside the tree.
bool plainFolder(const std::string& path) {
    const std::string p = tamo::fs::normalizeSeparators(path);
    if (p.empty() || p[0] == '/') return false;
    for (const auto& part : stdfs::path(p))
        if (part == "..") return false;
    return true;
}

}  // namespace

namespace tamo::masterdata {

bool build(const std::string& source, const std::string& target) {
    const stdfs::path src = source;
    const stdfs::path dst = target;
    std::error_code ec;
    stdfs::create_directories(dst, ec);
    if (!copyIni(src / "OXLANG.INI", dst / "OXLANG.INI")) return false;
    if (!copyIni(src / "OYLANG.INI", dst / "OYLANG.INI")) return false;
    if (!buildInterfaceTerms(src, dst)) return false;
    const auto ini = dst / "OYLANG.INI";
    const int n = tamo::profile::getInt(ini, "LANGUAGES", "HowMany", 0);
    for (int i = 1; i <= n; ++i) {
        const std::string folder =
            tamo::profile::getString(ini, "LANGUAGES", "LANG" + std::to_string(i) + "DATAPATH", "");
        if (!plainFolder(folder)) {
            std::fprintf(stderr, "mkmasterdata: LANG%dDATAPATH \"%s\" is not a folder below the master data\n", i,
                         folder.c_str());
            return false;
        }
        const std::string rel = tamo::fs::normalizeSeparators(folder);
        if (!buildDataTerms(src / rel, dst / rel)) return false;
    }
    // Attribute definitions (main list and rooms).
    for (const char* name : {"UDA.INI", "BM_UDA.INI"})
        if (!copyIni(src / name, dst / name)) return false;
    return true;
}

}  // namespace tamo::masterdata

