#include "tools/mkmasterdata/builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "boards/oxattribs.h"
#include "boards/oxvdata.h"
#include "classification/oyob.h"
#include "classification/oyosystem.h"
#include "common/date.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "data/oxreports.h"
#include "data/pv.h"
#include "data/tablechecks.h"
#include "drawings/registers/oxzl.h"
#include "drawings/registers/zl.h"
#include "lighting/dlxmatchsym.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/office/docx.h"
#include "platform/office/xlsx.h"
#include "platform/profile/profile.h"
#include "raceways/oxtrdbdatagen.h"
#include "results/output/voltagedialog.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsyms.h"
#include "tender/kxreports.h"
#include "tender/legacy/lvtables.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/textsources/stlb.h"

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

// `optional` more fields may follow the required ones; missing ones read empty.
bool readRows(const stdfs::path& file, std::size_t columns, std::vector<Row>& rows, std::size_t optional = 0) {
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
        if (r.fields.size() < columns || r.fields.size() > columns + optional || !tamo::cp::isValidUtf8(line)) {
            std::fprintf(stderr, "mkmasterdata: %s:%d: expected %zu TAB-separated UTF-8 fields\n", file.c_str(), n,
                         columns);
            return false;
        }
        r.fields.resize(columns + optional);
        rows.push_back(std::move(r));
    }
    return true;
}

bool fail(const Table& t, const std::string& what) {
    std::fprintf(stderr, "mkmasterdata: %s: %s\n", what.c_str(), t.lastError().c_str());
    return false;
}

using Terms = std::map<std::string, std::string>;

// A key whose value the program shows as a description: "Descr" in any case
// and position (LEVEL1Descr, T1Descr, V1_DESCR, Color1Descr) and the types and
// sub-types of a raceway system list (Item1, Item1Subtype2), and the names
// of the circuit lines' styles (Style1, not Style1_Color).
bool describingKey(const std::string& key) {
    const std::string k = tamo::common::upperAscii(key);
    if (k.find("DESCR") != std::string::npos) return true;
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < k.size() && std::isdigit(static_cast<unsigned char>(k[i]))) ++i;
        return i > from;
    };
    if (k.starts_with("STYLE")) {
        i = 5;
        return digits() && i == k.size();
    }
    if (!k.starts_with("ITEM") || k.size() == 4) return false;
    i = 4;
    if (!digits()) return false;
    if (i == k.size()) return true;
    if (k.compare(i, 7, "SUBTYPE") != 0) return false;
    i += 7;
    return digits() && i == k.size();
}

// The English form of a text an English edition shows, in place: its term,
// or the text itself where it is a term's English side already (a code).
// Without a term the build stops, naming the file and line.
bool toEnglish(const Terms& english, std::string& text, const std::string& where, int line) {
    const auto term = english.find(text);
    if (term != english.end()) {
        text = term->second;
        return true;
    }
    if (std::any_of(english.begin(), english.end(), [&](const auto& t) { return t.second == text; })) return true;
    std::fprintf(stderr, "mkmasterdata: %s:%d: \"%s\" has no term in ENGLISH/oylang.tsv\n", where.c_str(), line,
                 text.c_str());
    return false;
}

// An INI file in the Windows form: cp1252, CR LF. With `english` every
// description is the English one; a description without its term stops the
// build (one that is a term's English side already, a code, stays).
// What an attribute file shows: an attribute's name (Att1DspName) and the
// items of a collection (Item1); its other keys name attributes by their
// stored names.
bool attributeShownKey(const std::string& key) {
    const std::string k = tamo::common::upperAscii(key);
    if (k.starts_with("ATT") && k.ends_with("DSPNAME")) return true;
    return k.starts_with("ITEM") && k.size() > 4 &&
           std::all_of(k.begin() + 4, k.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool copyIni(const stdfs::path& from, const stdfs::path& to, const Terms* english = nullptr,
             bool (*shownKey)(const std::string&) = describingKey) {
    auto text = tamo::fs::readFile(from);
    if (!text) {
        std::fprintf(stderr, "mkmasterdata: cannot read %s\n", from.c_str());
        return false;
    }
    std::string crlf;
    std::istringstream in(*text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t eq = line.find('=');
        if (english && !line.empty() && line[0] != ';' && eq != std::string::npos && eq + 1 < line.size() &&
            shownKey(line.substr(0, eq))) {
            std::string value = line.substr(eq + 1);
            if (!toEnglish(*english, value, from.filename().string(), n)) return false;
            line = line.substr(0, eq + 1) + value;
        }
        crlf += line + "\r\n";
    }
    if (!text->empty() && text->back() != '\n') crlf.resize(crlf.size() - 2);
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
        if (!t.appendBlank() || !t.putString("TNAT", r.fields[0]) || !t.putString("TFOR", r.fields[1]) || !t.commit())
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

// A symbol picture of `size` pixels: a luminaire, a socket or a bar.
QImage symbolPicture(const std::string& kind, int size) {
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, std::max(1, size / 16)));
    const int m = size / 6, w = size - 2 * m - 1;
    if (kind == "socket") {
        p.drawArc(m, m, w, w, 0, 180 * 16);
        p.drawLine(m, m + w / 2, m + w, m + w / 2);
        p.drawLine(size / 2, m + w / 2, size / 2, size - 1 - m);
    } else if (kind == "bar") {
        p.drawRect(m / 2, size / 2 - size / 8, size - m - 1, size / 4);
        p.drawLine(m / 2, size / 2, size - 1 - m / 2, size / 2);
    } else if (kind == "board") {
        // A board: its box, the lower half filled.
        p.drawRect(m / 2, size / 2 - size / 4, size - m - 1, size / 2);
        p.fillRect(m / 2, size / 2, size - m, size / 4, Qt::black);
    } else if (kind == "detector") {
        // A ceiling detector: its ring with the sensing head filled.
        p.drawEllipse(m, m, w, w);
        p.setBrush(Qt::black);
        p.drawEllipse(size / 2 - w / 6, size / 2 - w / 6, w / 3, w / 3);
    } else if (kind == "opening") {
        // An opening through a wall: the wall's two faces and the gap's cross.
        p.drawLine(m, m, m, size - 1 - m);
        p.drawLine(size - 1 - m, m, size - 1 - m, size - 1 - m);
        p.drawLine(m, m, size - 1 - m, size - 1 - m);
        p.drawLine(m, size - 1 - m, size - 1 - m, m);
    } else {
        p.drawEllipse(m, m, w, w);
        const int d = static_cast<int>(w * 0.35);
        p.drawLine(size / 2 - d, size / 2 - d, size / 2 + d, size / 2 + d);
        p.drawLine(size / 2 - d, size / 2 + d, size / 2 + d, size / 2 - d);
    }
    p.end();
    return img;
}

// The names a user reads in the trees: every item's description but the CAD
// layer names of the layers (system 002 below its group), which the CAD
// drawing holds as they are.
bool shownTreeName(const std::string& oz) { return !(oz.rfind("002", 0) == 0 && oz.size() > 6); }

// The trees of the symbol library in OXSLGR.DBF with its index. With
// `english` the names of libraries, groups, types, applications, tags and
// system layers are the English ones, and a name without its term is refused.
bool buildSymbolTrees(const stdfs::path& src, const stdfs::path& dst, const Terms* english) {
    std::vector<Row> rows;
    if (!readRows(src / "oxslgr.tsv", 5, rows)) return false;
    Table t;
    const std::string dbf = (dst / "OXSLGR.DBF").string();
    if (!t.create(dbf, tamo::data::layouts::itemTable(), tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252))
        return fail(t, dbf);
    for (const Row& r : rows) {
        if (r.fields[0].size() > 20) {
            std::fprintf(stderr, "mkmasterdata: oxslgr.tsv:%d: OZ longer than 20 characters\n", r.line);
            return false;
        }
        std::string descr = r.fields[1];
        if (english && !descr.empty() && shownTreeName(r.fields[0])) {
            const auto term = english->find(descr);
            if (term == english->end()) {
                std::fprintf(stderr, "mkmasterdata: oxslgr.tsv:%d: \"%s\" has no term in ENGLISH/oylang.tsv\n", r.line,
                             descr.c_str());
                return false;
            }
            descr = term->second;
        }
        if (!t.appendBlank() || !t.putString("OZ", r.fields[0]) || !t.putString("DESCR", descr) ||
            !t.putString("SHORTCUT", r.fields[2]) || !t.putString("MACRO", r.fields[3]) ||
            !t.putMemo("DATA", r.fields[4]) || !t.commit())
            return fail(t, dbf);
    }
    const std::string index = tamo::classification::itemIndexFile(dbf);
    std::error_code ec;
    stdfs::remove(index, ec);
    if (!t.createIndex(index, "OZ")) return fail(t, index);
    t.close();
    std::printf("%s: %zu items\n", dbf.c_str(), rows.size());
    return true;
}

bool readEnglishTerms(const stdfs::path& src, Terms& terms) {
    const auto read = tamo::masterdata::englishDataTerms(src.string());
    if (!read) return false;
    terms = *read;
    return true;
}

// The symbol table OXSL.DBF with its index, written the way the program writes
// a symbol, and the pictures of each cell in the symbol-file directory. With
// `english` the short texts are the English ones: the English editions' library
// speaks their language, and a symbol without its term is refused.
bool buildSymbolTable(const stdfs::path& src, const stdfs::path& dst, const stdfs::path& symbolDir,
                      const Terms* english) {
    std::vector<Row> rows;
    if (!readRows(src / "oxsl.tsv", 15, rows, 3)) return false;
    const std::string dbf = (dst / "OXSL.DBF").string();
    tamo::app::OXDBSERVER t;
    if (!t.create(dbf, tamo::symbols::OXSLSYMS::newTableStructure(), tamo::dbf::Share::Exclusive,
                  tamo::cp::CodePage::CP1252))
        return fail(t, dbf);
    // The group mask of the library tree: library 3, group 2, sub-group 2.
    auto mask = std::make_shared<tamo::classification::OYOSYSTEMOZMASK>("1112233");
    for (const Row& r : rows) {
        const auto& f = r.fields;
        tamo::symbols::OXSLSYM s(f[0], mask);
        s._XCDESCR = f[1];
        if (english) {
            const auto term = english->find(f[1]);
            if (term == english->end()) {
                std::fprintf(stderr, "mkmasterdata: oxsl.tsv:%d: \"%s\" has no term in ENGLISH/oylang.tsv\n", r.line,
                             f[1].c_str());
                return false;
            }
            s._XCDESCR = term->second;
        }
        s._XCDWG = f[2];
        s._XSIINSMODE = static_cast<std::int16_t>(std::atoi(f[3].c_str()));
        double* sizes[] = {&s._XFSX, &s._XFSY, &s._XFLX, &s._XFLY, &s._XFVX, &s._XFVY};
        for (int i = 0; i < 6; ++i) *sizes[i] = tamo::num::val(f[4 + i].c_str());
        s._XFCONVAL = tamo::num::val(f[10].c_str());
        s._XSIVGTYPE = static_cast<std::int16_t>(std::atoi(f[11].c_str()));
        s._XCVIS = f[12];
        s._XITAGSTYLE = std::atoi(f[13].c_str());
        s._XIIFCCLASS = 1;
        // The user codes, which the AFC list gives as the library's codes.
        s._XCUSER1 = f[15];
        s._XCUSER2 = f[16];
        s._XCUSER3 = f[17];
        if (!t.appendBlank() || !s.SAVE2DB(t) || !t.commit()) {
            std::fprintf(stderr, "mkmasterdata: oxsl.tsv:%d: the symbol does not fit its record\n", r.line);
            return false;
        }
        const stdfs::path folder = symbolDir / s._XCLIB;
        std::error_code ec;
        stdfs::create_directories(folder, ec);
        for (const auto& [ending, size] :
             {std::pair<const char*, int>{"_16.BMP", 16}, {"_32.BMP", 32}, {"_40.BMP", 40}}) {
            const stdfs::path file = folder / (s._XCDWG + ending);
            if (stdfs::exists(file)) continue;  // a shared cell keeps its first picture
            if (!symbolPicture(f[14], size).save(QString::fromStdString(file.string()), "BMP")) {
                std::fprintf(stderr, "mkmasterdata: cannot write %s\n", file.c_str());
                return false;
            }
        }
    }
    std::error_code ec;
    stdfs::remove(dst / "OXSL.IX1", ec);
    if (!t.createIndex((dst / "OXSL.IX1").string(), "OZ")) return fail(t, "OXSL.IX1");
    t.close();
    std::printf("%s: %zu symbols\n", dbf.c_str(), rows.size());
    return true;
}

// The report definitions of one language folder, when it ships any.
bool buildReportTable(const stdfs::path& src, const stdfs::path& dst) {
    if (!stdfs::exists(src / "oxreps.tsv")) return true;
    std::vector<Row> rows;
    // An eighth column, the autoform flags, a ninth, the columns of the
    // second sheet, and a tenth, those of the third, are optional.
    if (!readRows(src / "oxreps.tsv", 7, rows, 3)) return false;
    tamo::dbf::Structure s;
    for (const auto& f : tamo::data::reportTableLayout()) s.push_back({f.name, f.type, f.length, f.decimals});
    Table t;
    const std::string dbf = (dst / "OXREPS.DBF").string();
    if (!t.create(dbf, s, tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252)) return fail(t, dbf);
    for (const Row& r : rows) {
        if (!t.appendBlank() || !t.putNumber("RID", tamo::num::val(r.fields[0])) ||
            !t.putNumber("RGROUP", tamo::num::val(r.fields[1])) || !t.putString("RDESCR", r.fields[2]) ||
            !t.putString("FNAME", r.fields[3]) || !t.putString("GTYPES", r.fields[4]) ||
            !t.putNumber("STARTROW", tamo::num::val(r.fields[5])) || !t.putString("COLS", r.fields[6]) ||
            !t.putString("AUTOFORM", r.fields[7]) || !t.putString("SCOLS", r.fields[8]) ||
            !t.putString("NCOLS", r.fields[9]) || !t.commit())
            return fail(t, dbf);
    }
    t.close();
    std::printf("%s: %zu reports\n", dbf.c_str(), rows.size());
    return true;
}

// The tendering report tables of the master data (KXREPS.DBF of the editor,
// RVREPS.DBF of the navigator), from kxreps.tsv. Both lie in the master-data
// directory itself, not in a data-language folder, so the edition decides:
// the English editions take ENGLISH/kxreps.tsv, their reports' names and
// templates in English.
bool buildTenderReportTables(const stdfs::path& src, const stdfs::path& dst, const std::string& edition) {
    const bool english = edition == "US" || edition == "UK";
    const stdfs::path file = english ? src / "ENGLISH" / "kxreps.tsv" : src / "kxreps.tsv";
    if (!stdfs::exists(file)) {
        if (!english || !stdfs::exists(src / "kxreps.tsv")) return true;
        std::fprintf(stderr, "mkmasterdata: %s is missing: the %s edition would list German reports\n", file.c_str(),
                     edition.c_str());
        return false;
    }
    std::vector<Row> rows;
    if (!readRows(file, 9, rows, 1)) return false;
    tamo::dbf::Structure s;
    for (const auto& f : tamo::tender::reports::tenderReportTableLayout())
        s.push_back({f.name, f.type, f.length, f.decimals});
    for (const char* name : {"KXREPS.DBF", "RVREPS.DBF"}) {
        Table t;
        const std::string dbf = (dst / name).string();
        if (!t.create(dbf, s, tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252)) return fail(t, dbf);
        std::size_t count = 0;
        for (const Row& r : rows) {
            if (r.fields[0] != name) continue;
            if (!t.appendBlank() || !t.putNumber("RID", tamo::num::val(r.fields[1])) ||
                !t.putNumber("RGROUP", tamo::num::val(r.fields[2])) || !t.putString("RDESCR", r.fields[3]) ||
                !t.putString("FNAME", r.fields[4]) || !t.putString("GTYPES", r.fields[5]) ||
                !t.putNumber("STARTROW", tamo::num::val(r.fields[6])) || !t.putString("COLS", r.fields[7]) ||
                !t.putNumber("PAGESKIP", tamo::num::val(r.fields[8])) || !t.putString("SCOLS", r.fields[9]) ||
                !t.commit())
                return fail(t, dbf);
            ++count;
        }
        t.close();
        std::printf("%s: %zu reports\n", dbf.c_str(), count);
    }
    return true;
}

// The cable master data: types with their dimensions, one row per pair.
// The raceway device table, built by the device database generator from
// raceway/RACEWAY.CSV (one part a line) and the info-line files beside it
// (raceway/<cell>.TXT), on the catalogue already copied into the target.
bool buildRacewayDevices(const stdfs::path& src, const stdfs::path& dst) {
    const stdfs::path folder = src / "raceway";
    if (!stdfs::exists(folder / "RACEWAY.CSV")) return true;
    for (const char* f : {"RACEWAY.DBF", "RACEWAY.DBT", "RACEWAY.IX1", "RACEWAY.IX2", "RACEWAY.IX3"}) {
        std::error_code ec;
        stdfs::remove(dst / f, ec);
    }
    tamo::raceways::OXTRDBDATAGEN gen(tamo::raceways::RwEngineFolders{dst.string(), {}, {}, {}, false});
    if (gen.OSERVER()._XSIRC == -1 || !gen.IMPORTFROMCSV((folder / "RACEWAY.CSV").string())) {
        std::fprintf(stderr, "mkmasterdata: %s: the raceway device table could not be built\n", folder.c_str());
        return false;
    }
    if (!gen._XASKIPPEDLINES.empty() || !gen._XAREFUSEDLINES.empty()) {
        const bool few = !gen._XASKIPPEDLINES.empty();
        std::fprintf(stderr, "mkmasterdata: raceway/RACEWAY.CSV:%d: %s\n",
                     few ? gen._XASKIPPEDLINES.front() : gen._XAREFUSEDLINES.front(),
                     few ? "too few fields" : "a value too long for its field");
        return false;
    }
    std::vector<stdfs::path> lineFiles;
    for (const auto& e : stdfs::directory_iterator(folder))
        if (e.path().extension() == ".TXT") lineFiles.push_back(e.path());
    std::sort(lineFiles.begin(), lineFiles.end());
    for (const stdfs::path& f : lineFiles)
        if (!gen.IMPORTLINEDEF(f.string())) {
            std::fprintf(stderr, "mkmasterdata: %s: the info lines could not be stored\n", f.c_str());
            return false;
        }
    std::printf("%s: raceway devices\n", (dst / "RACEWAY.DBF").c_str());
    return true;
}

// The US edition's generator takes device sizes in inches (its scale factor
// turns them into feet, the drawing unit there): the catalogue, written in
// millimetres, is converted once it is built. Angles, slopes, types and
// models are no lengths and stay as written.
std::string inchText(double mm) {
    const double r = std::round(mm / 25.4 * 100.0) / 100.0;
    return tamo::num::str(r == 0.0 ? 0.0 : r, 0, 2);
}

// A side of a size: half the size in inches, so that two sides add up to
// the size exactly as the catalogue has it (100 mm: 3.935, twice 7.87).
std::string inchSideText(double mm) {
    const double r = std::round(2.0 * mm / 25.4 * 100.0) / 200.0;
    return tamo::num::str(r == 0.0 ? 0.0 : r, 0, 3);
}

std::string inchPoint(const std::string& point) {
    std::string out;
    for (const std::string& v : tamo::common::GETSTRWORDSDELIMITERALLOWEMPTY(point, ','))
        out += (out.empty() ? "" : ",") + inchText(tamo::num::val(v.c_str()));
    return out;
}

// Connector lines: width, height, length of a straight (group 2); angle,
// width, height, offset and a slope kept as read of any other part.
std::string inchProps(int group, const std::string& memo) {
    std::string props;
    for (const std::string& line : tamo::common::MEMO2ARRAYCRLF(memo)) {
        if (tamo::common::trimSpaces(line).empty()) continue;
        const auto parts = tamo::common::GETSTRWORDSDELIMITERALLOWEMPTY(line, ',');
        const std::size_t first = group == 2 ? 0 : 1;
        std::string out;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const bool length = k >= first && k < first + 3;
            out += (k == 0 ? "" : ",") + (length ? inchText(tamo::num::val(parts[k].c_str())) : parts[k]);
        }
        props += out + "\r\n";
    }
    return props;
}

// Info-line blocks of eight lines: [BEGIN], start, end, type, model, the two
// offsets, [END].
std::string inchLines(const std::string& memo) {
    tamo::common::StringArray lines = tamo::common::MEMO2ARRAYCRLF(memo);
    for (std::size_t i = 0; i + 7 < lines.size(); ++i) {
        if (tamo::common::trimSpaces(lines[i]) != "[BEGIN]") continue;
        lines[i + 1] = inchPoint(lines[i + 1]);
        lines[i + 2] = inchPoint(lines[i + 2]);
        lines[i + 5] = inchSideText(tamo::num::val(lines[i + 5].c_str()));
        lines[i + 6] = inchSideText(tamo::num::val(lines[i + 6].c_str()));
        i += 7;
    }
    return tamo::common::ARRAY2MEMO(lines);
}

bool racewayDevicesToInches(const stdfs::path& dst) {
    const std::string dbf = (dst / "RACEWAY.DBF").string();
    if (!stdfs::exists(dbf)) return true;
    Table t;
    if (!t.open(dbf, tamo::dbf::Share::Exclusive)) return fail(t, dbf);
    for (t.goTop(); !t.eof(); t.skip()) {
        const int group = static_cast<int>(t.getNumber("DEV_GROUP"));
        const std::string lines = t.getMemo("ILINES");
        if (!t.putMemo("PROPS", inchProps(group, t.getMemo("PROPS"))) ||
            (!lines.empty() && !t.putMemo("ILINES", inchLines(lines))) || !t.commit())
            return fail(t, dbf);
    }
    t.close();
    // The catalogue's variants name the same sizes.
    const stdfs::path ini = dst / "RACEWAY.INI";
    const auto text = tamo::fs::readFile(ini);
    if (!text) {
        std::fprintf(stderr, "mkmasterdata: cannot read %s\n", ini.c_str());
        return false;
    }
    std::istringstream in(*text);
    // The source's comment names millimetres.
    std::string out =
        "; Raceway catalogue of the demo installation. Widths and heights in\r\n"
        "; inches, the unit of the raceway device database in this edition.\r\n";
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == ';') continue;
        const std::size_t eq = line.find('=');
        const std::string key = eq == std::string::npos ? std::string() : line.substr(0, eq);
        if (key.size() > 2 && key[0] == 'V' && (key.ends_with("_W") || key.ends_with("_H")))
            line = key + "=" + inchText(tamo::num::val(line.c_str() + eq + 1));
        out += line + "\r\n";
    }
    if (!tamo::fs::writeFileAtomic(ini, out, false)) {
        std::fprintf(stderr, "mkmasterdata: cannot write %s\n", ini.c_str());
        return false;
    }
    std::printf("%s: raceway devices in inches\n", dbf.c_str());
    return true;
}

// The cable dimensions; cable.tsv gives them metric, the US edition keeps
// them in its own units: the diameter in inches, the weight in pounds per
// thousand feet.
bool buildCableTable(const stdfs::path& src, const stdfs::path& dst, const std::string& edition) {
    if (!stdfs::exists(src / "cable.tsv")) return true;
    const bool us = edition == "US";
    constexpr double kMmPerInch = 25.4;
    // One kilogram per kilometre: 1/0.45359237 lb per 1000/0.3048 ft.
    constexpr double kLbsPerMftPerKgPerKm = 0.3048 / 0.45359237;
    std::vector<Row> rows;
    if (!readRows(src / "cable.tsv", 11, rows)) return false;
    const tamo::dbf::Structure s = {{"KABEL_NR", 'N', 5, 0},  {"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0},
                                    {"MM", 'N', 6, 3},        {"KG", 'N', 8, 1},         {"KWHJEM", 'N', 8, 3},
                                    {"FILLFACT", 'N', 10, 2}, {"MATCHCODE", 'C', 20, 0}, {"SIZECOND", 'N', 5, 1},
                                    {"SIZEPROT", 'N', 5, 1},  {"DRUM_MAX", 'N', 4, 0}};
    Table t;
    const std::string dbf = (dst / "CABLE.DBF").string();
    if (!t.create(dbf, s, tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252)) return fail(t, dbf);
    const char* numeric[] = {"KABEL_NR", nullptr, nullptr,    "MM",       "KG",      "KWHJEM",
                             "FILLFACT", nullptr, "SIZECOND", "SIZEPROT", "DRUM_MAX"};
    for (const Row& r : rows) {
        if (!t.appendBlank()) return fail(t, dbf);
        for (std::size_t i = 0; i < s.size(); ++i) {
            double number = numeric[i] ? tamo::num::val(r.fields[i]) : 0;
            if (us && s[i].name == "MM") number = std::round(number / kMmPerInch * 1000) / 1000;
            if (us && s[i].name == "KG") number = std::round(number * kLbsPerMftPerKgPerKm * 10) / 10;
            const bool ok = numeric[i] ? t.putNumber(s[i].name, number) : t.putString(s[i].name, r.fields[i]);
            if (!ok) {
                std::fprintf(stderr, "mkmasterdata: cable.tsv:%d: %s does not fit\n", r.line, s[i].name.c_str());
                return false;
            }
        }
        if (!t.commit()) return fail(t, dbf);
    }
    t.close();
    std::printf("%s: %zu cable dimensions\n", dbf.c_str(), rows.size());
    return true;
}

// The Excel templates: each an empty workbook with its texts and page header;
// a SHEET row starts a further sheet (a copy of the first, emptied). The US
// edition prints on Letter, the others on A4.
bool buildWorkbookTemplates(const stdfs::path& src, const stdfs::path& dst, const std::string& edition) {
    std::vector<Row> rows;
    if (!readRows(src / "xlsxtemplates.tsv", 4, rows)) return false;
    std::vector<std::string> files;
    for (const Row& r : rows)
        if (std::find(files.begin(), files.end(), r.fields[0]) == files.end()) files.push_back(r.fields[0]);
    for (const auto& file : files) {
        if (!plainFolder(file) || file.find('/') != std::string::npos) {
            std::fprintf(stderr, "mkmasterdata: template \"%s\" is not a plain file name\n", file.c_str());
            return false;
        }
        tamo::office::Workbook wb;
        wb.open(tamo::office::emptyWorkbook("Tabelle1"));
        // Per sheet: whether it fits its page's width, and its last heading row.
        std::map<int, bool> fits;
        std::map<int, long> headingRows;
        // Per sheet: the key columns printed again on every page across.
        std::map<int, std::pair<int, int>> keyColumns;
        for (const Row& r : rows) {
            if (r.fields[0] != file) continue;
            if (r.fields[1] == "HEADER") {
                wb.setHeader(r.fields[2]);
                continue;
            }
            // The current sheet prints one page wide.
            if (r.fields[1] == "FIT") {
                if (!wb.setFitToPageWidth(wb.currentSheet())) {
                    std::fprintf(stderr, "mkmasterdata: xlsxtemplates.tsv:%d: cannot fit the sheet\n", r.line);
                    return false;
                }
                fits[wb.currentSheet()] = true;
                continue;
            }
            // The current sheet's key columns ("A" or "A:B"): a list that runs
            // on across repeats them at the left of each page.
            if (r.fields[1] == "KEYCOLS") {
                const std::string& columns = r.fields[2];
                const std::size_t colon = columns.find(':');
                const int first = tamo::office::columnNumber(columns.substr(0, colon));
                const int last = colon == std::string::npos ? first
                                                            : tamo::office::columnNumber(columns.substr(colon + 1));
                if (first == 0 || last < first) {
                    std::fprintf(stderr, "mkmasterdata: xlsxtemplates.tsv:%d: bad key columns \"%s\"\n", r.line,
                                 columns.c_str());
                    return false;
                }
                keyColumns[wb.currentSheet()] = {first, last};
                continue;
            }
            // The current sheet's own name (the first sheet is "Tabelle1" otherwise).
            if (r.fields[1] == "NAME") {
                if (wb.renameSheet(wb.currentSheet(), r.fields[2]) != r.fields[2]) {
                    std::fprintf(stderr, "mkmasterdata: xlsxtemplates.tsv:%d: cannot name the sheet \"%s\"\n", r.line,
                                 r.fields[2].c_str());
                    return false;
                }
                continue;
            }
            // A further sheet of that name; the cells after it go there.
            if (r.fields[1] == "SHEET") {
                const int sheet = wb.copySheet(1, r.fields[2]);
                if (sheet == 0 || !wb.selectSheet(sheet)) {
                    std::fprintf(stderr, "mkmasterdata: xlsxtemplates.tsv:%d: no sheet \"%s\"\n", r.line,
                                 r.fields[2].c_str());
                    return false;
                }
                wb.clearRange(1, "Z", 100);
                continue;
            }
            // "E9@US": a cell of the US template only, "E9@!US" of every other
            // edition's (a heading whose unit differs between them).
            std::string ref = r.fields[1];
            if (const auto at = ref.find('@'); at != std::string::npos) {
                std::string editions = ref.substr(at + 1);
                ref.erase(at);
                const bool except = !editions.empty() && editions[0] == '!';
                if (except) editions.erase(0, 1);
                const bool named = ("," + editions + ",").find("," + edition + ",") != std::string::npos;
                if (named == except) continue;
            }
            std::size_t i = 0;
            while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) ++i;
            tamo::office::CellFormat f;
            // "1" bold, "0" not; an "R" after it aligns the text right, the
            // heading of a column of numbers.
            f.bold = !r.fields[3].empty() && r.fields[3][0] == '1';
            f.right = r.fields[3].size() > 1 && r.fields[3][1] == 'R';
            int col = 0;
            long row = 0;
            // "\n" in a cell's text is a line of its own (a heading wrapped
            // over a narrow column); its row is as high as its lines.
            std::string text = r.fields[2];
            for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
            if (!tamo::office::splitCellRef(ref, col, row) || !wb.setCell(ref.substr(0, i), row, text, f)) {
                std::fprintf(stderr, "mkmasterdata: xlsxtemplates.tsv:%d: bad cell \"%s\"\n", r.line, ref.c_str());
                return false;
            }
            if (text.find('\n') != std::string::npos) wb.fitRowHeight(row, 0);
            headingRows[wb.currentSheet()] = std::max(headingRows[wb.currentSheet()], row);
        }
        // A list that runs on to further pages shows its heading on each, and
        // its key columns on each page across.
        for (int sheet = 1; sheet <= wb.sheetCount(); ++sheet) {
            const long heading = fits[sheet] ? headingRows[sheet] : 0;
            const auto [firstKey, lastKey] = keyColumns.count(sheet) ? keyColumns[sheet] : std::pair<int, int>{0, 0};
            if (heading == 0 && firstKey == 0) continue;
            if (!wb.setPrintTitles(sheet, heading > 0 ? 1 : 0, heading, firstKey, lastKey)) {
                std::fprintf(stderr, "mkmasterdata: %s: cannot repeat the heading of sheet %d\n", file.c_str(), sheet);
                return false;
            }
        }
        for (int sheet = 1; sheet <= wb.sheetCount(); ++sheet)
            if (!wb.setPaperSize(sheet, edition == "US" ? 1 : 9)) {
                std::fprintf(stderr, "mkmasterdata: %s: cannot set the paper of sheet %d\n", file.c_str(), sheet);
                return false;
            }
        if (!wb.save((dst / file).string())) {
            std::fprintf(stderr, "mkmasterdata: %s\n", wb.error().c_str());
            return false;
        }
    }
    std::printf("%s: %zu workbook templates\n", dst.c_str(), files.size());
    return true;
}

bool buildSymbolLibrary(const stdfs::path& src, const stdfs::path& dst, const stdfs::path& symbolDir,
                        const Terms* english) {
    for (const auto& entry : stdfs::directory_iterator(src)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.rfind("OXSL", 0) == 0 && name.substr(name.size() - 4) == ".INI")
            if (!copyIni(entry.path(), dst / name, english)) return false;
    }
    return buildSymbolTrees(src, dst, english) && buildSymbolTable(src, dst, symbolDir, english);
}

}  // namespace

namespace tamo::masterdata {

std::optional<std::map<std::string, std::string>> englishDataTerms(const std::string& source) {
    std::vector<Row> rows;
    if (!readRows(stdfs::path(source) / "ENGLISH" / "oylang.tsv", 2, rows)) return std::nullopt;
    std::map<std::string, std::string> terms;
    for (const Row& r : rows) terms[r.fields[0]] = r.fields[1];
    return terms;
}

// Characters of a UTF-8 text (field widths count characters).
std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The stored OZ masks the project settings offer (read only by the program).
// The English editions describe them in English (the masks stay).
bool buildStoredMasks(const stdfs::path& src, const stdfs::path& dst, const Terms* english) {
    std::vector<Row> rows;
    if (!readRows(src / "kxozm.tsv", 2, rows)) return false;
    if (english)
        for (Row& r : rows)
            if (!toEnglish(*english, r.fields[0], "kxozm.tsv", r.line)) return false;
    Table t;
    const std::string dbf = (dst / "KXOZM.DBF").string();
    if (!t.create(dbf, {{"DESCR", 'C', 40, 0}, {"OZMASKE", 'C', 20, 0}}, tamo::dbf::Share::Exclusive,
                  tamo::cp::CodePage::CP1252))
        return fail(t, dbf);
    for (const Row& r : rows) {
        // Texts too long for their field are refused, not cut.
        if (utf8Length(r.fields[0]) > 40 || utf8Length(r.fields[1]) > 20) {
            std::fprintf(stderr, "mkmasterdata: kxozm.tsv: text too long: %s\n", r.fields[0].c_str());
            return false;
        }
        if (!t.appendBlank() || !t.putString("DESCR", r.fields[0]) || !t.putString("OZMASKE", r.fields[1]) ||
            !t.commit())
            return fail(t, dbf);
    }
    t.close();
    return true;
}

// A value of a text file into a field of its table; a value too long for its
// field, or no number for a numeric field, is refused, not cut.
bool putChecked(Table& t, const FieldDef& f, const std::string& value) {
    if (f.type != 'N') return utf8Length(value) <= static_cast<std::size_t>(f.length) && t.putString(f.name, value);
    // Read and shown with a decimal point whatever the machine's locale:
    // strtod and printf would take a German desktop's comma.
    const std::optional<double> number = tamo::num::exactNumber(value);
    return number && tamo::num::str(*number, 0, f.decimals).size() <= static_cast<std::size_t>(f.length) &&
           t.putNumber(f.name, *number);
}

// The standard text books: stlb/lbNNN.tsv becomes the book LBNNN.DBF (in
// the DOS code page, row pointers set) with its T1 index T1NNN.NTX, and
// stlb/stlb_inh.tsv the contents table STLB_INH.DBF with its index.
bool buildStandardTextBooks(const stdfs::path& src, const stdfs::path& dst) {
    const stdfs::path dir = src / "stlb";
    if (!stdfs::is_directory(dir)) return true;
    std::error_code ec;
    for (const auto& entry : stdfs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != 9 || name.compare(0, 2, "lb") != 0 || name.compare(5, 4, ".tsv") != 0) continue;
        const std::string number = name.substr(2, 3);
        std::vector<Row> rows;
        if (!readRows(entry.path(), 9, rows)) return false;
        const std::string dbf = (dst / ("LB" + number + ".DBF")).string();
        stdfs::remove(dbf, ec);
        if (!tamo::tender::CHECK_LB(dbf)) {
            std::fprintf(stderr, "mkmasterdata: cannot create %s\n", dbf.c_str());
            return false;
        }
        tamo::app::OXDBSERVER t;
        if (!t.open(dbf, tamo::dbf::Share::Exclusive)) return fail(t, dbf);
        const char* fields[] = {"T1", "T2", "T3", "T4", "T5", "AE", "TEXT", "KNR", "KURZTEXT"};
        for (const Row& r : rows) {
            if (!t.appendBlank()) return fail(t, dbf);
            for (std::size_t i = 0; i < 9; ++i)
                if (!putChecked(t, t.field(t.fieldPos(fields[i])), r.fields[i])) {
                    std::fprintf(stderr, "mkmasterdata: stlb/%s:%d: %s does not fit\n", name.c_str(), r.line,
                                 fields[i]);
                    return false;
                }
            if (!t.commit()) return fail(t, dbf);
        }
        if (!tamo::tender::LBDOSPOINTERS(t)) return fail(t, dbf);
        if (!t.createIndex((dst / ("T1" + number + ".NTX")).string(), "T1")) return fail(t, dbf);
        t.close();
        std::printf("%s: %zu text rows\n", dbf.c_str(), rows.size());
    }
    if (!stdfs::exists(dir / "stlb_inh.tsv")) return true;
    std::vector<Row> rows;
    if (!readRows(dir / "stlb_inh.tsv", 9, rows)) return false;
    const tamo::dbf::Structure s = {{"LB", 'C', 5, 0},     {"LEVEL1", 'N', 5, 0}, {"LEVEL2", 'N', 5, 0},
                                    {"LEVEL3", 'N', 5, 0}, {"LEVEL4", 'N', 5, 0}, {"LEVEL5", 'N', 5, 0},
                                    {"DESCR", 'C', 80, 0}, {"T1VON", 'C', 3, 0},  {"T1BIS", 'C', 3, 0}};
    Table t;
    const std::string dbf = (dst / "STLB_INH.DBF").string();
    if (!t.create(dbf, s, tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP850)) return fail(t, dbf);
    for (const Row& r : rows) {
        if (!t.appendBlank()) return fail(t, dbf);
        for (std::size_t i = 0; i < s.size(); ++i)
            if (!putChecked(t, s[i], r.fields[i])) {
                std::fprintf(stderr, "mkmasterdata: stlb/stlb_inh.tsv:%d: %s does not fit\n", r.line,
                             s[i].name.c_str());
                return false;
            }
        if (!t.commit()) return fail(t, dbf);
    }
    if (!t.createIndex((dst / "STLB_INH.NTX").string(),
                       "LB + str(LEVEL1,5) + str(LEVEL2,5) + str(LEVEL3,5) + str(LEVEL4,5) + str(LEVEL5,5)"))
        return fail(t, dbf);
    t.close();
    return true;
}

// A table of the profile folder read only by the program, one record a line
// of its text file in the order of the fields; nothing when the file is absent.
// With `english` the fields numbered in `shown` (from 0) hold their English
// terms.
bool buildPlainTable(const stdfs::path& src, const stdfs::path& dst, const char* source, const char* table,
                     const tamo::dbf::Structure& fields, const Terms* english = nullptr,
                     std::initializer_list<std::size_t> shown = {}) {
    if (!stdfs::exists(src / source)) return true;
    std::vector<Row> rows;
    if (!readRows(src / source, fields.size(), rows)) return false;
    if (english)
        for (Row& r : rows)
            for (const std::size_t f : shown)
                if (!toEnglish(*english, r.fields[f], source, r.line)) return false;
    Table t;
    const std::string dbf = (dst / table).string();
    if (!t.create(dbf, fields, tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252)) return fail(t, dbf);
    for (const Row& r : rows) {
        if (!t.appendBlank()) return fail(t, dbf);
        // Texts too long for their field are refused, not cut.
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (!putChecked(t, fields[f], r.fields[f])) {
                std::fprintf(stderr, "mkmasterdata: %s:%d: bad value %s\n", source, r.line, r.fields[f].c_str());
                return false;
            }
        if (!t.commit()) return fail(t, dbf);
    }
    t.close();
    return true;
}

// The ZVEH catalogue and the material catalogue of the demo installation:
// zveh/zveh2.tsv (code, P or T, short text or long-text line, minutes and
// price of a P line) becomes ZVEH2.DBF, whose item record carries time and
// price in its field line; zveh/msp_zveh.tsv and zveh/oxmatgr.tsv (BLOCK_SERI,
// description, ZU_SERIE, first and last code) the two group tables;
// zveh/oxmat.tsv (code, unit, short texts 1 and 2, long text) the material
// table. Each with the index the program opens it on.
bool buildZvehCatalogue(const stdfs::path& src, const stdfs::path& dst) {
    const stdfs::path dir = src / "zveh";
    if (!stdfs::is_directory(dir)) return true;
    struct Def {
        const char* source;
        const char* table;
        const char* index;
        const char* key;
        tamo::dbf::Structure fields;
        std::size_t columns;
    };
    const tamo::dbf::Structure groups = {{"BLOCK_SERI", 'C', 4, 0},
                                         {"BEZEICHNG", 'C', 40, 0},
                                         {"ZU_SERIE", 'C', 4, 0},
                                         {"VON_CODE", 'C', 8, 0},
                                         {"BIS_CODE", 'C', 8, 0}};
    const Def defs[] = {
        {"zveh2.tsv",
         "ZVEH2.DBF",
         "ZVEH2.NTX",
         "CODE",
         {{"CODE", 'C', 8, 0}, {"FELD", 'C', 45, 0}, {"KURZTEXT", 'C', 40, 0}},
         5},
        {"msp_zveh.tsv", "MSP_ZVEH.DBF", "MSP_ZVEH.NTX", "BLOCK_SERI", groups, 5},
        {"oxmatgr.tsv", "OXMATGR.DBF", "OXMATGR.NTX", "BLOCK_SERI + ZU_SERIE", groups, 5},
        {"oxmat.tsv",
         "OXMAT.DBF",
         "OXMAT.NTX",
         "MATCODE",
         {{"MATCODE", 'C', 15, 0},
          {"EINHEIT", 'C', 4, 0},
          {"KURZTEXT1", 'C', 35, 0},
          {"KURZTEXT2", 'C', 35, 0},
          {"LANGTEXT", 'M', 10, 0}},
         5},
    };
    for (const Def& d : defs) {
        if (!stdfs::exists(dir / d.source)) continue;
        std::vector<Row> rows;
        if (!readRows(dir / d.source, d.columns, rows)) return false;
        Table t;
        const std::string dbf = (dst / d.table).string();
        if (!t.create(dbf, d.fields, tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252)) return fail(t, dbf);
        const bool catalogue = std::string(d.table) == "ZVEH2.DBF";
        for (const Row& r : rows) {
            std::vector<std::string> values = r.fields;
            if (catalogue) {
                // code, kind, text, minutes, price -> CODE, FELD, KURZTEXT
                const std::string& code = r.fields[0];
                std::string feld = r.fields[1] + r.fields[2], kurz;
                if (r.fields[1] == "P") {
                    char line[64];
                    const double minutes = tamo::num::leadingNumber(r.fields[3]);
                    const double price = tamo::num::leadingNumber(r.fields[4]);
                    const long m = std::lround(minutes * 100), p = std::lround(price * 100);
                    std::snprintf(line, sizeof line, "P%-8s %05ld%02ld%06ld%02ld", code.c_str(), m / 100, m % 100,
                                  p / 100, p % 100);
                    feld = line;
                    kurz = r.fields[2];
                }
                values = {code, feld, kurz};
            }
            if (!t.appendBlank()) return fail(t, dbf);
            for (std::size_t i = 0; i < d.fields.size(); ++i) {
                const bool ok = d.fields[i].type == 'M' ? t.putMemo(d.fields[i].name, values[i])
                                                        : putChecked(t, d.fields[i], values[i]);
                if (!ok) {
                    std::fprintf(stderr, "mkmasterdata: zveh/%s:%d: %s does not fit\n", d.source, r.line,
                                 d.fields[i].name.c_str());
                    return false;
                }
            }
            if (!t.commit()) return fail(t, dbf);
        }
        if (!t.createIndex((dst / d.index).string(), d.key)) return fail(t, dbf);
        t.close();
    }
    return true;
}

// The revision groups of the bill-of-quantities revisions: ID, description,
// group type and token, one group a line.
// The English editions name the groups in English (the tokens stay).
bool buildRevisionGroups(const stdfs::path& src, const stdfs::path& dst, const Terms* english) {
    return buildPlainTable(src, dst, "kxman.tsv", "KXMAN.DBF",
                           {{"ID", 'N', 3, 0}, {"DESCR", 'C', 30, 0}, {"GTYPE", 'N', 2, 0}, {"GTOKEN", 'C', 12, 0}},
                           english, {1});
}

// The configured company-interface filters: type (the dialog mode that lists
// the filter), description, filter id and extension of its file. The filter
// dialog lists the descriptions as they stand, so the English editions get
// them in English (the ids stay); a filter a user adds is listed as written.
bool buildFilterTable(const stdfs::path& src, const stdfs::path& dst, const Terms* english) {
    return buildPlainTable(src, dst, "kxfilter.tsv", "KXFILTER.DBF",
                           {{"FTYPE", 'N', 3, 0}, {"FDESCR", 'C', 60, 0}, {"FID", 'N', 4, 0}, {"FEXT", 'C', 5, 0}},
                           english, {1});
}

// The six tables of the LiTG lighting calculation, read only by the program:
// litg/l_*.tsv, one record a line in the order of the fields.
bool buildLitgTables(const stdfs::path& src, const stdfs::path& dst) {
    const stdfs::path folder = src / "litg";
    if (!stdfs::exists(folder)) return true;
    struct LitgDef {
        const char* source;
        const char* table;
        tamo::dbf::Structure fields;
    };
    const LitgDef defs[] = {
        {"l_ptr.tsv",
         "L_PTR.DBF",
         {{"L_KURZ", 'C', 10, 0},
          {"N_LAMP", 'N', 1, 0},
          {"WATT", 'N', 3, 0},
          {"L_TYP", 'C', 4, 0},
          {"D_P", 'C', 2, 0},
          {"ETA_LB", 'N', 4, 2}}},
        {"l_code.tsv", "L_CODE.DBF", {{"L_NR", 'N', 2, 0}, {"L_KURZ", 'C', 10, 0}}},
        {"l_lumen.tsv", "L_LUMEN.DBF", {{"FARBE", 'C', 2, 0}, {"WATT", 'N', 3, 0}, {"LUMEN", 'N', 6, 0}}},
        {"l_farb.tsv", "L_FARB.DBF", {{"NR_LAMP", 'C', 2, 0}}},
        {"l_refl.tsv", "L_REFL.DBF", {{"NR_REFL", 'N', 2, 0}}},
        {"l_eta.tsv", "L_ETA.DBF", {{"L_ART", 'C', 4, 0}, {"D_P", 'C', 2, 0}, {"ETA_R", 'C', 45, 0}}},
    };
    for (const LitgDef& def : defs) {
        std::vector<Row> rows;
        if (!readRows(folder / def.source, def.fields.size(), rows)) return false;
        const bool eta = std::string(def.table) == "L_ETA.DBF";
        std::map<std::string, int> perKey;
        Table t;
        const std::string dbf = (dst / def.table).string();
        std::error_code ec;
        stdfs::remove(dbf, ec);
        if (!t.create(dbf, def.fields, tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252)) return fail(t, dbf);
        for (const Row& r : rows) {
            // Fifteen factors of three digits, ten records per key: the calculation reads them by position.
            if (eta && (r.fields[2].size() != 45 || r.fields[2].find_first_not_of("0123456789") != std::string::npos)) {
                std::fprintf(stderr, "mkmasterdata: litg/%s:%d: ETA_R needs 45 digits\n", def.source, r.line);
                return false;
            }
            if (eta) ++perKey[r.fields[0] + "\t" + r.fields[1]];
            if (!t.appendBlank()) return fail(t, dbf);
            for (std::size_t i = 0; i < def.fields.size(); ++i)
                if (!putChecked(t, def.fields[i], r.fields[i])) {
                    std::fprintf(stderr, "mkmasterdata: litg/%s:%d: %s does not fit\n", def.source, r.line,
                                 def.fields[i].name.c_str());
                    return false;
                }
            if (!t.commit()) return fail(t, dbf);
        }
        t.close();
        for (const auto& [key, count] : perKey)
            if (count != 10) {
                std::fprintf(stderr, "mkmasterdata: litg/%s: %d records for one key, 10 wanted\n", def.source, count);
                return false;
            }
    }
    std::printf("%s: LiTG tables\n", dst.c_str());
    return true;
}

// The remembered luminaire assignments of the DIALux exchange
// (symbols/dlxsym.tsv), in the matching table of each symbol's library
// folder, written as the program writes a new one.
bool buildLuminaireAssignments(const stdfs::path& src, const stdfs::path& symbolDir) {
    const stdfs::path file = src / "symbols" / "dlxsym.tsv";
    if (!stdfs::exists(file)) return true;
    std::vector<Row> rows;
    if (!readRows(file, 5, rows)) return false;
    const auto& fields = tamo::lighting::DLXMATCHSYM::TABLESTRUCTURE();
    const char* names[] = {"MANUFACT", "ORDERNR", "LNAME", "SYMOZ", "TYPEOZ"};
    std::vector<std::string> made;
    for (const Row& r : rows) {
        if (r.fields[3].size() < 3) {
            std::fprintf(stderr, "mkmasterdata: symbols/dlxsym.tsv:%d: no symbol OZ\n", r.line);
            return false;
        }
        const stdfs::path folder = symbolDir / r.fields[3].substr(0, 3);
        const std::string dbf = (folder / "DLXSYM.DBF").string();
        if (std::find(made.begin(), made.end(), dbf) == made.end()) {
            std::error_code ec;
            stdfs::create_directories(folder, ec);
            for (const char* ext : {"DLXSYM.DBF", "DLXSYM.NTX"}) stdfs::remove(folder / ext, ec);
            tamo::dbf::setAnsi(false);
            tamo::data::CREATEDBF(dbf, fields);
            tamo::dbf::setAnsi(true);
            made.push_back(dbf);
        }
        Table t;
        if (!t.open(dbf, tamo::dbf::Share::Exclusive) || !t.appendBlank()) return fail(t, dbf);
        for (std::size_t i = 0; i < 5; ++i) {
            const auto def = std::find_if(fields.begin(), fields.end(),
                                          [&](const FieldDef& f) { return f.name == names[i]; });
            if (def == fields.end() || !putChecked(t, *def, r.fields[i])) {
                std::fprintf(stderr, "mkmasterdata: symbols/dlxsym.tsv:%d: %s does not fit\n", r.line, names[i]);
                return false;
            }
        }
        if (!t.commit()) return fail(t, dbf);
    }
    std::printf("%s: %zu luminaire assignments\n", file.c_str(), rows.size());
    return true;
}

// The attribute definitions of the board schematics, in display order.
bool buildAttributeDefinitions(const stdfs::path& src, const stdfs::path& dst, const Terms* english) {
    std::vector<Row> rows;
    if (!readRows(src / "oxatts.tsv", 12, rows)) return false;
    // The English editions show the attributes and their materials in English.
    if (english)
        for (Row& r : rows)
            for (const std::size_t f : {std::size_t{1}, std::size_t{6}})
                if (!r.fields[f].empty() && !toEnglish(*english, r.fields[f], "oxatts.tsv", r.line)) return false;
    Table t;
    const std::string dbf = (dst / "OXATTS.DBF").string();
    if (!t.create(dbf, tamo::boards::attDefsLayout(), tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252))
        return fail(t, dbf);
    const char* logical[] = {"VISIBLE", "INTERDSP", "GENDSP", "MATERIAL"};
    for (const Row& r : rows) {
        const auto& f = r.fields;
        // Texts too long for their field are refused, not cut.
        if (utf8Length(f[1]) > 40 || utf8Length(f[6]) > 60) {
            std::fprintf(stderr, "mkmasterdata: oxatts.tsv:%d: text too long\n", r.line);
            return false;
        }
        bool ok = t.appendBlank() && t.putNumber("ATTCODE", tamo::num::val(f[0].c_str())) &&
                  t.putString("ATTDESCR", f[1]);
        for (int i = 0; i < 4; ++i) ok = ok && t.putLogical(logical[i], f[2 + static_cast<std::size_t>(i)] == "1");
        ok = ok && t.putString("MATDESCR", f[6]) && t.putNumber("MATMETHOD", tamo::num::val(f[7].c_str())) &&
             t.putNumber("INPMETHOD", tamo::num::val(f[8].c_str())) && t.putLogical("INPDEF", f[9] == "1") &&
             t.putLogical("AUTOOVWR", f[10] == "1") && t.putLogical("LQINTDIM", f[11] == "1") && t.commit();
        if (!ok) return fail(t, dbf);
    }
    t.close();
    return true;
}

// The master data of the schematic symbols.
bool buildSymbolMasterData(const stdfs::path& src, const stdfs::path& dst) {
    std::vector<Row> rows;
    if (!readRows(src / "oxvdata.tsv", 9, rows)) return false;
    Table t;
    const std::string dbf = (dst / "OXVDATA.DBF").string();
    if (!t.create(dbf, tamo::boards::OXVDATA::layout(), tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP1252))
        return fail(t, dbf);
    for (const Row& r : rows) {
        const auto& f = r.fields;
        std::vector<std::string> codes;
        std::stringstream ss(f[8]);
        for (std::string c; ss >> c;) codes.push_back(c);
        // A name or a code list too long for the table is refused, not cut.
        if (f[0].size() != 2 || f[1].size() > 120 || codes.size() > 100) {
            std::fprintf(stderr, "mkmasterdata: oxvdata.tsv:%d: value too long\n", r.line);
            return false;
        }
        bool ok = t.appendBlank() && t.putString("LIB", f[0]) && t.putString("FNAME", f[1]);
        const char* numbers[] = {"SS", "POLE", "LEITER", "GEOMSIZE", "GEOMDISTL1"};
        for (int i = 0; i < 5; ++i)
            ok = ok && t.putNumber(numbers[i], tamo::num::val(f[2 + static_cast<std::size_t>(i)].c_str()));
        ok = ok && t.putLogical("CYCLE", f[7] == "1");
        for (std::size_t i = 0; i < codes.size(); ++i)
            ok = ok && t.putNumber("TEXT" + std::to_string(i + 1), tamo::num::val(codes[i].c_str()));
        if (!ok || !t.commit()) return fail(t, dbf);
    }
    if (!t.createIndex((dst / "OXVDATA.NTX").string(), "LIB + FNAME")) return fail(t, dbf);
    t.close();
    // The symbols' drawings and previews, empty, in the symbol folders beside
    // the master data (for either CAD host's folder names).
    const stdfs::path master = dst.has_filename() ? dst : dst.parent_path();
    for (const Row& r : rows) {
        std::string rel = r.fields[1];
        std::replace(rel.begin(), rel.end(), '\\', '/');
        while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
        for (const char* prefix : {"AC_", "F4_"}) {
            const stdfs::path base = master.parent_path() / (std::string(prefix) + "Schaltbilder_" + r.fields[0]) / rel;
            std::error_code ec;
            stdfs::create_directories(base.parent_path(), ec);
            for (const char* ext : {".DWG", ".SLD"}) {
                const stdfs::path file = base.string() + ext;
                if (stdfs::exists(file)) continue;
                std::ofstream out(file, std::ios::binary);
                if (!out) {
                    std::fprintf(stderr, "mkmasterdata: cannot write %s\n", file.c_str());
                    return false;
                }
            }
        }
    }
    return true;
}

// Makes the data language whose folder is `folder` (as "OYLANG.INI" lists
// it) the installation's default for projects that have not chosen one.
bool setProjectDataLanguage(const stdfs::path& languages, const std::string& folder) {
    int id = 0;
    const int n = tamo::profile::getInt(languages, "LANGUAGES", "HowMany", 0);
    for (int i = 1; i <= n && id == 0; ++i) {
        const std::string lang = "LANG" + std::to_string(i);
        if (tamo::profile::getString(languages, "LANGUAGES", lang + "DATAPATH", "") == folder)
            id = tamo::profile::getInt(languages, "LANGUAGES", lang + "ID", 0);
    }
    if (id == 0) {
        std::fprintf(stderr, "mkmasterdata: OYLANG.INI lists no data language in \"%s\"\n", folder.c_str());
        return false;
    }
    return tamo::profile::writeString(languages, "LANGUAGES", "PROJECTDEFAULT", std::to_string(id));
}

// The default of the rooms' height attribute ("Room_Height") in decimal
// feet, the unit of the US edition's lengths.
bool roomHeightInFeet(const stdfs::path& ini) {
    const int n = tamo::profile::getInt(ini, "UDA", "HowMany", 0);
    for (int i = 1; i <= n; ++i) {
        const std::string att = "Att" + std::to_string(i);
        if (tamo::profile::getString(ini, "UDA", att + "Name", "") != "Room_Height") continue;
        const std::string metres = tamo::profile::getString(ini, "UDA", att + "Default", "");
        if (metres.empty()) return true;
        return tamo::profile::writeString(ini, "UDA", att + "Default",
                                          tamo::num::toText(tamo::num::val(metres.c_str()) / 0.3048, 2));
    }
    return true;
}

bool build(const std::string& source, const std::string& target, const std::string& symbolFiles,
           const std::string& edition) {
    const stdfs::path src = source;
    const stdfs::path dst = target;
    std::error_code ec;
    stdfs::create_directories(dst, ec);
    Terms english;
    const bool inEnglish = edition == "US" || edition == "UK";
    if (inEnglish && !readEnglishTerms(src, english)) return false;
    // The settings whose descriptions the English editions show in English.
    const Terms* settingsTerms = inEnglish ? &english : nullptr;
    if (!copyIni(src / "OXLANG.INI", dst / "OXLANG.INI")) return false;
    if (!copyIni(src / "OYLANG.INI", dst / "OYLANG.INI")) return false;
    // The English editions' projects write their data and outputs in English
    // unless a project chooses another language.
    if (inEnglish && !setProjectDataLanguage(dst / "OYLANG.INI", "ENGLISH\\")) return false;
    if (!buildInterfaceTerms(src, dst)) return false;
    const auto ini = dst / "OYLANG.INI";
    const int n = tamo::profile::getInt(ini, "LANGUAGES", "HowMany", 0);
    for (int i = 1; i <= n; ++i) {
        const std::string folder = tamo::profile::getString(ini, "LANGUAGES", "LANG" + std::to_string(i) + "DATAPATH",
                                                            "");
        if (!plainFolder(folder)) {
            std::fprintf(stderr, "mkmasterdata: LANG%dDATAPATH \"%s\" is not a folder below the master data\n", i,
                         folder.c_str());
            return false;
        }
        const std::string rel = tamo::fs::normalizeSeparators(folder);
        if (!buildDataTerms(src / rel, dst / rel)) return false;
        if (!buildReportTable(src / rel, dst / rel)) return false;
        // A definition file names its template in the data language's folder.
        if (stdfs::exists(src / rel / "xlsxtemplates.tsv") && !buildWorkbookTemplates(src / rel, dst / rel, edition))
            return false;
    }
    // The report definitions of the native data language and the templates.
    if (!buildReportTable(src, dst) || !buildWorkbookTemplates(src, dst, edition)) return false;
    if (!buildStoredMasks(src, dst, settingsTerms)) return false;
    if (!buildRevisionGroups(src, dst, settingsTerms)) return false;
    if (!buildTenderReportTables(src, dst, edition)) return false;
    // The titles the tendering report dialog offers, in the edition's language.
    const stdfs::path titles = (edition == "US" || edition == "UK") && stdfs::exists(src / "ENGLISH" / "ZAZA.INI")
                                   ? src / "ENGLISH" / "ZAZA.INI"
                                   : src / "ZAZA.INI";
    if (stdfs::exists(titles) && !copyIni(titles, dst / "ZAZA.INI")) return false;
    if (!buildFilterTable(src, dst, settingsTerms)) return false;
    if (!buildAttributeDefinitions(src, dst, settingsTerms)) return false;
    if (!buildSymbolMasterData(src, dst)) return false;
    if (!buildCableTable(src, dst, edition)) return false;
    if (!buildStandardTextBooks(src, dst)) return false;
    if (!buildZvehCatalogue(src, dst)) return false;
    // The import database of the legacy bill of quantities, empty: the
    // program never creates it, the imports fill it.
    std::string problem;
    if (!tamo::tender::legacy::createImportDatabase(dst.string(), &problem)) {
        std::fprintf(stderr, "mkmasterdata: %s\n", problem.c_str());
        return false;
    }
    // The lighting calculation: LiTG tables and the settings of the exchange files.
    if (!buildLitgTables(src, dst)) return false;
    for (const char* name : {"LXI.INI", "OXRELUX.INI"})
        if (stdfs::exists(src / name) && !copyIni(src / name, dst / name)) return false;
    // The tendering module's ordering systems (the terms of each revision).
    if (stdfs::exists(src / "OYOS.INI") && !copyIni(src / "OYOS.INI", dst / "OYOS.INI")) return false;
    // The print layout of the bill of quantities typed into Word.
    if (stdfs::exists(src / "ARIAL11.OYW") && !copyIni(src / "ARIAL11.OYW", dst / "ARIAL11.OYW")) return false;
    // Its document template: a page header with the title, page number, date,
    // section, client, contractor, project and currency placeholders.
    if (stdfs::exists(src / "ARIAL11.OYW") &&
        !tamo::office::wordTemplate({"KXXAG\t{PAGE}\tKXXD", "KXXPN\tKXXPB\tKXXAN", "KXXT\tKXXS\tKXXC"})
             .save((dst / "LV_ARIAL11.dotx").string())) {
        std::fprintf(stderr, "mkmasterdata: LV_ARIAL11.dotx cannot be written\n");
        return false;
    }
    // Output-list definition files, the export templates of the ZEPT offer
    // file and the format files of the cable pulling cards' forms, whatever
    // the case of their extension.
    for (const auto& f : stdfs::directory_iterator(src, ec)) {
        const std::string ext = common::upperAscii(f.path().extension().string());
        if (f.is_regular_file() && (ext == ".REP" || ext == ".EXP" || ext == ".CPC") &&
            !copyIni(f.path(), dst / f.path().filename()))
            return false;
    }
    // The English editions list their definition files in English, under
    // English file names.
    if (edition == "US" || edition == "UK")
        for (const auto& f : stdfs::directory_iterator(src / "ENGLISH", ec))
            if (f.is_regular_file() && common::upperAscii(f.path().extension().string()) == ".REP" &&
                !copyIni(f.path(), dst / f.path().filename()))
                return false;
    // Attribute definitions (main list and rooms).
    // The English editions show them in English; the US edition gives a
    // room's default height in feet.
    for (const char* name : {"UDA.INI", "BM_UDA.INI"})
        if (!copyIni(src / name, dst / name, settingsTerms, attributeShownKey)) return false;
    if (edition == "US" && !roomHeightInFeet(dst / "BM_UDA.INI")) return false;
    // The panel schedules' settings.
    if (!copyIni(src / "UDAPANEL.INI", dst / "UDAPANEL.INI")) return false;
    // The format file of the US panel schedules in Excel; its form is made from
    // the templates' list.
    if (stdfs::exists(src / "US42.PSF") && !copyIni(src / "US42.PSF", dst / "US42.PSF")) return false;
    // The configuration manager's list of settings files and the table sets
    // of the reorganisation.
    if (!copyIni(src / "CFGMAN.INI", dst / "CFGMAN.INI")) return false;
    // Drawing groups and partners of the drawing manager; the settings class
    // reads the release's copy.
    for (const char* name : {"DWGMAN.INI", "DWGMAN.INI.R4.3"})
        if (!copyIni(src / "DWGMAN.INI", dst / name)) return false;
    // The building tree (storeys, rooms) of the document manager, likewise.
    for (const char* name : {"OXI.INI", "OXI.INI.R4.3"})
        if (!copyIni(src / "OXI.INI", dst / name, settingsTerms)) return false;
    // The raceway catalogue.
    if (!copyIni(src / "RACEWAY.INI", dst / "RACEWAY.INI", settingsTerms)) return false;
    if (!buildRacewayDevices(src, dst)) return false;
    if (edition == "US" && !racewayDevicesToInches(dst)) return false;
    // The hanger catalogue and the definition of the projects' standard heights.
    for (const char* name : {"OXHANGER.INI", "OXHEIGHT.INI"})
        if (!copyIni(src / name, dst / name, settingsTerms)) return false;
    // The layers of the contour recognition (their tree's name is shown) and the program's web addresses.
    if (!copyIni(src / "OXCA.INI", dst / "OXCA.INI", settingsTerms)) return false;
    if (!copyIni(src / "oyWeb.INI", dst / "oyWeb.INI")) return false;
    // The load map's colour classes.
    if (!copyIni(src / "oxEA.INI", dst / "oxEA.INI", settingsTerms)) return false;
    // Raceway system types (the settings class reads the release's copy),
    // trunking sizes and boxes, and the fitting generator's settings.
    for (const char* name : {"OXVS.INI", "OXVS.INI.R4.3"})
        if (!copyIni(src / "OXVS.INI", dst / name, settingsTerms)) return false;
    for (const char* name : {"OXTRUNKING.INI", "CSSGEN.INI"})
        if (!copyIni(src / name, dst / name, settingsTerms)) return false;
    // The line styles of the circuit lines.
    if (!copyIni(src / "CIRCUITING.INI", dst / "CIRCUITING.INI", settingsTerms)) return false;
    // The board structure and schematic settings of the distribution manager, likewise.
    for (const char* name : {"OXV.INI", "OXV.INI.R4.3"})
        if (!copyIni(src / "OXV.INI", dst / name)) return false;
    // The cabling systems of the cable manager, likewise.
    for (const char* name : {"OXCM.INI", "OXCM.INI.R4.3"})
        if (!copyIni(src / "OXCM.INI", dst / name, settingsTerms)) return false;
    // The address systems of the address manager, likewise.
    for (const char* name : {"OXADR.INI", "OXADR.INI.R4.3"})
        if (!copyIni(src / "OXADR.INI", dst / name, settingsTerms)) return false;
    // What the configuration manager's INI editor shows of the address systems.
    if (!copyIni(src / "OXADR.INI.MTD", dst / "OXADR.INI.MTD", settingsTerms)) return false;
    // An ordering system of the tendering module, listed by the configuration
    // manager, whose check names it by its description.
    if (!copyIni(src / "KXREB.INI", dst / "KXREB.INI", settingsTerms)) return false;
    // The plant and location code systems, the labelling rules of both and
    // the schematic generator's symbol lists: a project package carries them.
    for (const char* name : {"OXAOK.INI", "AUTOAOK.INI", "OXDIAG.INI"})
        if (!copyIni(src / name, dst / name)) return false;
    if (!copyIni(src / "AUTOADR.INI", dst / "AUTOADR.INI", settingsTerms)) return false;
    // The subsystems a project package carries; the English editions keep no
    // building-bus data, so their packages leave it out.
    if (!copyIni(src / "TPX.INI", dst / "TPX.INI")) return false;
    if (inEnglish && !tamo::profile::writeString(dst / "TPX.INI", "SUBSYSTEMS", "EIB", "0")) return false;
    // The IFC classes and the part families of the symbol manager's symbol
    // page; the English editions name their families and parts in English.
    if (!copyIni(src / "OXIFC.INI", dst / "OXIFC.INI")) return false;
    const stdfs::path parts = inEnglish && stdfs::exists(src / "ENGLISH" / "OXPARTS.INI")
                                  ? src / "ENGLISH" / "OXPARTS.INI"
                                  : src / "OXPARTS.INI";
    if (!copyIni(parts, dst / "OXPARTS.INI")) return false;
    const stdfs::path master = dst.has_filename() ? dst : dst.parent_path();
    // The plot format files of the batch plot, in the data folder's "DAT",
    // where the edition's menu offers the batch plot.
    if (edition == "ZUV" && stdfs::is_directory(src / "plot")) {
        const stdfs::path formats = master.parent_path() / "DAT";
        stdfs::create_directories(formats, ec);
        for (const auto& f : stdfs::directory_iterator(src / "plot", ec))
            if (f.is_regular_file() && !copyIni(f.path(), formats / f.path().filename())) return false;
    }
    // The slides of the dialogs ("IN_SLD" of either CAD host) beside the master data.
    if (stdfs::is_directory(src / "IN_SLD"))
        for (const char* prefix : {"AC_", "F4_"}) {
            const stdfs::path slides = master.parent_path() / (std::string(prefix) + "IN_SLD");
            std::error_code ec;
            stdfs::create_directories(slides, ec);
            for (const auto& f : stdfs::directory_iterator(src / "IN_SLD", ec)) {
                stdfs::copy_file(f.path(), slides / f.path().filename(), stdfs::copy_options::overwrite_existing, ec);
                if (ec) {
                    std::fprintf(stderr, "mkmasterdata: cannot write %s\n", (slides / f.path().filename()).c_str());
                    return false;
                }
            }
        }
    const stdfs::path symbolDir = symbolFiles.empty() ? master.parent_path() / "SYMLIBS" : stdfs::path(symbolFiles);
    return buildSymbolLibrary(src / "symbols", dst, symbolDir, inEnglish ? &english : nullptr) &&
           buildLuminaireAssignments(src, symbolDir);
}

namespace {

// A value into a field of its type (a field the table lacks is left out);
// false when it could not be written.
bool putTyped(Table& t, const std::string& field, const std::string& value) {
    const int pos = t.fieldPos(field);
    if (pos <= 0) return true;
    if (t.field(pos).type == 'N') return t.putNumber(pos, tamo::num::val(value.c_str()));
    return t.putString(pos, value);
}

bool openForAppend(Table& t, const stdfs::path& file) {
    if (t.open(file.string(), tamo::dbf::Share::Exclusive)) return true;
    return fail(t, file.string());
}

}  // namespace

namespace {

// The demo project's installation methods: an OEM-marked table as the
// program creates it.
// The US demo's supply, 120 V single-phase and 208 V three-phase, as the
// project's defaults for the outputs that turn loads into currents; values
// the project already has stay.
bool setDemoSupply(const stdfs::path& dir) {
    const stdfs::path defaults = dir / "OXDEFAULTS.INI";
    for (const auto& [tag, value] : tamo::results::kUsSupply) {
        const int stored = tamo::profile::getInt(defaults, "General", "HowMany", 0);
        bool present = false;
        for (int j = 1; j <= stored && !present; ++j)
            present = tamo::profile::getString(defaults, "Defaults", "DEFKEY" + std::to_string(j), "") == tag;
        if (present) continue;
        const std::string k = std::to_string(stored + 1);
        if (!tamo::profile::writeStrings(defaults, {{"Defaults", "DEFKEY" + k, tag},
                                                    {"Defaults", "DEFTYPE" + k, "STRING"},
                                                    {"Defaults", "DEFVAL" + k, value},
                                                    {"General", "HowMany", k}}))
            return false;
    }
    return true;
}

bool buildDemoInstallationMethods(const stdfs::path& source, const stdfs::path& dir) {
    std::vector<Row> rows;
    if (!readRows(source / "demo" / "itypes.tsv", 4, rows)) return false;
    Table t;
    const std::string dbf = (dir / "ITYPES.DBF").string();
    if (!t.create(dbf,
                  {{"VACODE", 'C', 3, 0}, {"VADESCR", 'C', 35, 0}, {"USEHEIGHT", 'L', 1, 0}, {"HEIGHT", 'N', 6, 2}},
                  tamo::dbf::Share::Exclusive, tamo::cp::CodePage::CP850))
        return fail(t, dbf);
    for (const Row& r : rows) {
        // Texts too long for their field are refused, not cut.
        if (utf8Length(r.fields[0]) > 3 || utf8Length(r.fields[1]) > 35) {
            std::fprintf(stderr, "mkmasterdata: demo/itypes.tsv:%d: text too long\n", r.line);
            return false;
        }
        if (!t.appendBlank() || !t.putString("VACODE", r.fields[0]) || !t.putString("VADESCR", r.fields[1]) ||
            !t.putLogical("USEHEIGHT", r.fields[2] == "T") ||
            !t.putNumber("HEIGHT", tamo::num::val(r.fields[3].c_str())) || !t.commit())
            return fail(t, dbf);
    }
    t.close();
    return true;
}

// The demo project's standard installation heights: the item table of the
// heights definition with its OZ index.
bool buildDemoHeights(const stdfs::path& source, const stdfs::path& dir, const std::string& edition) {
    std::vector<Row> rows;
    if (!readRows(source / "demo" / "heights.tsv", 4, rows)) return false;
    // The US project's lengths are decimal feet.
    const std::size_t height = edition == "US" ? 3 : 2;
    if (edition == "US" || edition == "UK") {
        Terms english;
        if (!readEnglishTerms(source, english)) return false;
        for (Row& r : rows)
            if (!toEnglish(english, r.fields[1], "demo/heights.tsv", r.line)) return false;
    }
    Table t;
    const std::string dbf = (dir / "OXHEIGHT.DBF").string();
    if (!t.create(dbf, tamo::data::layouts::itemTable(), tamo::dbf::Share::Exclusive)) return fail(t, dbf);
    for (const Row& r : rows) {
        if (!t.appendBlank() || !t.putString("OZ", "001" + r.fields[0]) || !t.putString("DESCR", r.fields[1]) ||
            !t.putString("SHORTCUT", r.fields[height]) || !t.commit())
            return fail(t, dbf);
    }
    if (!t.createIndex(tamo::classification::itemIndexFile(dbf), "OZ")) return fail(t, dbf);
    t.close();
    return true;
}

// Items of a demo project's item table (demo/<tsv> into <table>), when the
// project has none yet.
// A demo line named for some editions only is left out of the others; one
// that names editions with a "-" before them is left out of those only.
bool demoLineForEdition(const std::string& editions, const std::string& edition) {
    std::stringstream words(editions);
    bool named = false, excluded = false, any = false;
    for (std::string e; words >> e;) {
        if (e[0] == '-') {
            excluded = excluded || e.substr(1) == edition;
        } else {
            any = true;
            named = named || e == edition;
        }
    }
    return !excluded && (!any || named);
}

bool buildDemoItems(const stdfs::path& source, const stdfs::path& dir, const char* tsv, const char* table,
                    const std::string& edition) {
    const std::string dbf = (dir / table).string();
    {
        Table existing;
        if (stdfs::exists(dbf) && existing.open(dbf) && existing.lastRec() > 0) return true;
    }
    std::vector<Row> rows;
    // A fourth field, optional, names the editions a line is for.
    if (!readRows(source / "demo" / tsv, 3, rows, 1)) return false;
    if (!tamo::data::CHECKKXOBS(dbf)) return false;
    Table t;
    if (!openForAppend(t, dbf)) return false;
    for (const Row& r : rows) {
        if (!demoLineForEdition(r.fields[3], edition)) continue;
        if (utf8Length(r.fields[0]) > 20 || utf8Length(r.fields[1]) > 35 || utf8Length(r.fields[2]) > 35) {
            std::fprintf(stderr, "mkmasterdata: demo/%s:%d: text too long\n", tsv, r.line);
            return false;
        }
        if (!t.appendBlank() || !t.putString("OZ", r.fields[0]) || !t.putString("DESCR", r.fields[1]) ||
            !t.putString("SHORTCUT", r.fields[2]) || !t.commit())
            return fail(t, dbf);
    }
    t.close();
    return true;
}

// One register line's index data: the dates come as YYYYMMDD and go in as
// the program's date texts, as the input fields give them.
tamo::drawings::ZVDATA registerData(const std::vector<std::string>& f, std::size_t first) {
    auto date = [](const std::string& ymd) { return ymd.empty() ? std::string() : tamo::dtoc(tamo::Date::stod(ymd)); };
    tamo::drawings::ZVDATA d;
    d.created = tamo::Date::fromYmd(2024, 3, 1);
    d.number = f[0];
    d.docType = f[1];
    d.title = f[first];
    d.index = f[first + 1];
    d.indexDate = date(f[first + 2]);
    d.indexBy = f[first + 3];
    d.extNumber = f[first + 4];
    d.extIndex = f[first + 5];
    d.extIndexDate = date(f[first + 6]);
    return d;
}

bool registerLineFailed(const char* file, const Row& r) {
    std::fprintf(stderr, "mkmasterdata: demo/%s:%d: the register refused the number\n", file, r.line);
    return false;
}

}  // namespace

bool buildDemoRegisters(const std::string& source, const std::string& masterDir, const std::string& projectDir,
                        const std::string& edition) {
    const stdfs::path src = stdfs::path(source) / "demo";
    std::vector<Row> rows;
    if (!readRows(src / "oxzl.tsv", 14, rows)) return false;
    // The English demos' project register names project and drawings in English.
    if (edition == "US" || edition == "UK") {
        Terms english;
        if (!readEnglishTerms(source, english)) return false;
        for (Row& r : rows)
            for (const std::size_t i : {std::size_t{3}, std::size_t{5}})
                if (!toEnglish(english, r.fields[i], "demo/oxzl.tsv", r.line)) return false;
    }
    {
        tamo::drawings::OXZL reg(masterDir);
        if (reg._XSIRC == -1) {
            std::fprintf(stderr, "mkmasterdata: cannot open the register OXZL in %s\n", masterDir.c_str());
            return false;
        }
        std::vector<std::string> seen;
        for (const Row& r : rows) {
            const auto& f = r.fields;
            tamo::tender::KXPROJEKTANGABEN project;
            project._XCPROJEKTNUMMER = f[2];
            project._XCPROJEKTBEZ = f[3];
            tamo::drawings::ZVDATA d = registerData(f, 5);
            d.statusInt = f[12];
            d.statusExt = f[13];
            if (!f[4].empty()) d.fileRef = projectDir + "|" + f[4];
            const bool isNew = std::find(seen.begin(), seen.end(), f[0]) == seen.end();
            if (isNew) seen.push_back(f[0]);
            if (!reg.SAVEDATA(isNew, &project, d)) return registerLineFailed("oxzl.tsv", r);
        }
    }
    rows.clear();
    if (!readRows(src / "zl.tsv", 15, rows)) return false;
    // The customer register takes order, part and group from the project
    // register's entry; the entries live in a scratch register only.
    const stdfs::path scratch = stdfs::path(masterDir) / "DEMOPV.TMP";
    std::error_code ec;
    stdfs::remove_all(scratch, ec);
    stdfs::create_directories(scratch, ec);
    bool ok = true;
    // The customer register's tables come with the master data.
    for (const auto& [name, structure] : {std::pair{"ZL.DBF", tamo::drawings::ZL::registerStructure()},
                                          std::pair{"ZLHIS.DBF", tamo::drawings::ZL::historyStructure()}}) {
        const stdfs::path dbf = stdfs::path(masterDir) / name;
        if (stdfs::exists(dbf)) continue;
        Table t;
        if (!t.create(dbf.string(), structure, tamo::dbf::Share::Exclusive)) return fail(t, dbf.string());
        t.close();
    }
    {
        tamo::drawings::ZL reg(masterDir);
        tamo::data::PV entries(scratch.string());
        if (reg._XSIRC == -1 || entries._XSIRC == -1) {
            std::fprintf(stderr, "mkmasterdata: cannot open the register ZL in %s\n", masterDir.c_str());
            ok = false;
        }
        std::vector<std::string> seen;
        for (const Row& r : rows) {
            if (!ok) break;
            const auto& f = r.fields;
            if (!entries.NEWPROJECT(2, projectDir, f[2], f[3], f[6], f[4], f[5])) {
                std::fprintf(stderr, "mkmasterdata: demo/zl.tsv:%d: no project entry\n", r.line);
                ok = false;
                break;
            }
            tamo::drawings::ZVDATA d = registerData(f, 7);
            d.statusInt = f[14];
            const bool isNew = std::find(seen.begin(), seen.end(), f[0]) == seen.end();
            if (isNew) seen.push_back(f[0]);
            ok = reg.SAVEDATA(isNew, &entries, d) || registerLineFailed("zl.tsv", r);
        }
    }
    stdfs::remove_all(scratch, ec);
    // The customer edition's project register holds the demo project itself,
    // so that its drawing manager edits the register entries of the demo's
    // drawings (and shows their index history).
    if (ok && edition == "ZUV") {
        tamo::data::PV projects(masterDir);
        tamo::app::OXDBSERVER* db = projects._XSIRC == -1 ? nullptr : projects.ODB();
        ok = db && projects.NEWPROJECT(1, projectDir, "1001", "Bürohaus", "EL") && db->LOCKREC("", true) &&
             db->FIELDPUT("PPATH", tamo::Value(tamo::data::PV::NORMPATH(projectDir))) && db->commit();
        if (db) db->unlock();
        if (!ok)
            std::fprintf(stderr, "mkmasterdata: cannot enter the demo project in the project register of %s\n",
                         masterDir.c_str());
    }
    return ok;
}

bool buildDemoProject(const std::string& source, const std::string& projectDir, const std::string& edition) {
    if (edition == "US" && !setDemoSupply(projectDir)) return false;
    if (!buildDemoInstallationMethods(source, projectDir)) return false;
    if (!buildDemoHeights(source, projectDir, edition)) return false;
    // The address items, and the items the configuration manager checks.
    if (!buildDemoItems(source, projectDir, "adr.tsv", "ADR.DBF", edition)) return false;
    if (!buildDemoItems(source, projectDir, "kxreb.tsv", "KXREB.DBF", edition)) return false;
    // The legacy bill of quantities, empty, for its imports.
    std::string problem;
    if (!tender::legacy::createLegacyProjectTables(projectDir, &problem)) {
        std::fprintf(stderr, "mkmasterdata: %s\n", problem.c_str());
        return false;
    }
    std::vector<Row> rows;
    // A seventh field, optional, names the editions a revision, title or
    // position line is for: the English demos' bill in English.
    if (!readRows(stdfs::path(source) / "demo" / "lv.tsv", 6, rows, 1)) return false;
    const stdfs::path dir = projectDir;
    tender::KXCHECKDBS(projectDir);
    // The time recording's tables, without records yet: a project package
    // carries them with the rest of the tendering data.
    {
        Table times;
        const bool made = times.create((stdfs::path(projectDir) / "KXTDATA.DBF").string(), {{"KXTDATE", 'D', 8, 0},
                                                                                            {"KXTH", 'N', 5, 0},
                                                                                            {"KXTM", 'N', 5, 0},
                                                                                            {"KXTFACTOR", 'N', 5, 0},
                                                                                            {"KXTJOB", 'C', 80, 0},
                                                                                            {"KXTHR", 'M', 10, 0}});
        if (!made) return fail(times, "demo time records");
        times.close();
    }
    if (!tender::CHECKKXOBS((stdfs::path(projectDir) / "KXTSTRUCT.DBF").string())) {
        std::fprintf(stderr, "mkmasterdata: %s/KXTSTRUCT.DBF cannot be written\n", projectDir.c_str());
        return false;
    }
    // The English editions keep the project settings in a table of their own.
    const bool english = edition == "US" || edition == "UK";
    const char* settingsTable = english ? "PROJECT.DBF" : "KXSET.DBF";
    tender::CHECK_KXSET((dir / settingsTable).string());
    int revision = 0;
    std::string description;
    auto revisionFile = [&](const char* name) { return dir / tender::KXDBNAME(revision, name); };
    auto forEdition = [&](const std::string& editions) { return demoLineForEdition(editions, edition); };
    for (const Row& r : rows) {
        const auto& f = r.fields;
        Table t;
        bool ok = true;
        if (!forEdition(f[6])) continue;
        if (f[0] == "SETTING") {
            if (!forEdition(f[3])) continue;
            if (!openForAppend(t, dir / settingsTable)) return false;
            if (t.lastRec() == 0) ok = t.appendBlank();
            t.goTo(1);
            ok = ok && putTyped(t, f[1], f[2]);
        } else if (f[0] == "REVISION") {
            revision = std::atoi(f[1].c_str());
            description = f[2];
            if (!openForAppend(t, dir / "KXREVS.DBF")) return false;
            ok = t.appendBlank() && t.putNumber("GTYPE", 1) && t.putString("DESCR", description) &&
                 t.putNumber("REVID", revision) && t.putString("CRBY", "DEMO") && t.commit();
            if (!ok) return fail(t, "demo revisions");
            t.close();
            tender::CHECKKXLVTITEL(revisionFile("KXLVTITEL.DBF").string());
            tender::CHECKKXLVPOS(revisionFile("KXLVPOS.DBF").string());
            tender::CHECKKXNACHL(revisionFile("KXNACHL.DBF").string());
            tender::CHECKKXMA(revisionFile("KXMA.DBF").string());
            tender::CHECKKXOB1OB3(revisionFile("KXOB1OB3.DBF").string());
            tender::CHECKKXOBS(revisionFile("KXOBS.DBF").string());
            tender::CHECKOXRLDWG(revisionFile("OXRLDWG.DBF").string());
            tender::CHECKOXRLDATA(revisionFile("OXRLDATA.DBF").string());
        } else if (f[0] == "TITLE" && revision > 0) {
            if (!openForAppend(t, revisionFile("KXLVTITEL.DBF"))) return false;
            ok = t.appendBlank() && t.putString("OZ", f[1]) && t.putString("TITELZ1", f[2]) &&
                 t.putString("TITELZ2", f[3]);
        } else if (f[0] == "POSITION" && revision > 0) {
            if (!openForAppend(t, revisionFile("KXLVPOS.DBF"))) return false;
            ok = t.appendBlank() && t.putString("OZ", f[1]) && t.putString("POSART1", "N") &&
                 t.putString("POSART2", "N") && t.putString("PSTATUS", "A") && t.putString("UPOS", "000") &&
                 t.putMemo("KURZTEXT", f[2]) && t.putString("DSPSTRING", tender::BUILDDSPSTRING(f[2], "", 80)) &&
                 t.putString("EINHEIT", f[3]) && t.putNumber("MENGE", tamo::num::val(f[4].c_str())) &&
                 t.putNumber("EP", tamo::num::val(f[5].c_str()));
        } else if (f[0] == "TERM" && revision > 0) {
            // An ordering term of the revision, in the first ordering system.
            if (!openForAppend(t, revisionFile("KXOBS.DBF"))) return false;
            ok = t.appendBlank() && t.putString("OZ", f[1]) && t.putString("DESCR", f[2]);
        } else if (f[0] == "QUANTITY" && revision > 0) {
            // A take-off record of a position, filed as the Excel import of
            // quantities files one: a quantity entered as a number.
            // The ordering-term field, which the program adds when it first
            // opens the quantities.
            if (tamo::data::CHECKDBFSTRUCTURE(revisionFile("KXMA.DBF").string(), {{"OBOZ1", 'C', 20, 0}}) < 0) {
                std::fprintf(stderr, "mkmasterdata: demo/lv.tsv:%d: the quantity table cannot be extended\n", r.line);
                return false;
            }
            if (!openForAppend(t, revisionFile("KXMA.DBF"))) return false;
            ok = t.appendBlank() && t.putString("OZ", f[1]) && t.putString("LB_UB", "     ") &&
                 t.putString("UPOS", "000") && t.putNumber("MENGE", tamo::num::val(f[2].c_str())) &&
                 t.putString("OBOZ1", f[3]) && t.putString("CADDWG", f[4]) && t.putNumber("INPUTMODE", 2);
        } else if (f[0] == "MATCODE" && revision > 0) {
            // The code of a text source for the position written last.
            if (!openForAppend(t, revisionFile("KXLVPOS.DBF"))) return false;
            ok = t.goBottom() && !t.eof() && t.putString("MATCODE", f[1]);
        } else {
            std::fprintf(stderr, "mkmasterdata: demo/lv.tsv:%d: unknown line or no revision yet\n", r.line);
            return false;
        }
        if (t.isOpen() && !(ok && t.commit())) return fail(t, "demo bill of quantities");
    }
    if (revision == 0) return true;
    const stdfs::path ini = dir / "MVLT.INI";
    return tamo::profile::writeString(ini, "LVLINK", "BASE_LV", std::to_string(revision)) &&
           tamo::profile::writeString(ini, "LVLINK", "BASE_LV_DESCR", description);
}

}  // namespace tamo::masterdata
