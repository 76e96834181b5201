#include "tender/textsourcelinks.h"

#include <cstdlib>
#include <filesystem>

#include "app/oydefaults.h"
#include "app/oysetup.h"
#include "common/value.h"
#include "common/findfile.h"
#include "app/oopendbf.h"
#include "platform/codepage/codepage.h"

namespace tamo::tender {

namespace {

TextSourceLinks g_builtinTextSources;
TextSourceLinks* g_textSources = nullptr;
bool g_zvehAllowStammpos = true;

constexpr std::size_t kTeWidth = 60;

std::string tsPad(const std::string& line, std::size_t width) {
    std::string s = cp::utf8Left(line, width);
    const std::size_t n = cp::utf8Length(s);
    if (n < width) s.append(width - n, ' ');
    return s;
}

std::string tsKey(const std::string& key) { return tsPad(common::trimSpaces(key), 3); }

std::string tsDisplay(const TEXTSUPPLEMENT& t) {
    std::string d = t.key + "\t" + t.kind + "\t" + t.prefix;
    if (!t.lines.empty()) d += " '" + t.lines.front() + "'";
    return d;
}

// Characters from..to (1-based) of the field line read as whole + "." + hundredths.
double tsFeldNumber(const std::string& feld, std::size_t wholeFrom, std::size_t wholeLen, std::size_t centFrom) {
    auto part = [&](std::size_t from, std::size_t len) {
        return from - 1 < feld.size() ? common::trimSpaces(feld.substr(from - 1, len)) : std::string();
    };
    const std::string text = part(wholeFrom, wholeLen) + "." + part(centFrom, 2);
    return std::atof(text.c_str());
}

}  // namespace

TextSourceLinks& textSourceLinks() { return g_textSources ? *g_textSources : g_builtinTextSources; }
void setTextSourceLinks(TextSourceLinks* links) { g_textSources = links; }

bool ZVEHALLOWSTAMMPOS() { return g_zvehAllowStammpos; }
void setZvehAllowStammpos(bool on) { g_zvehAllowStammpos = on; }

// ---- text supplements

POSDATA TE2POSDATA(const POSDATA& data, const std::string& kind, const std::string& key, const std::string& prefix,
                   const common::StringArray& lines, bool check) {
    POSDATA out = data;
    const bool shortText = kind == "KT";
    common::StringArray& keys = shortText ? out.ktKeys : out.ltKeys;
    common::StringArray& text = shortText ? out.kt : out.lt;
    if (text.size() < keys.size()) text.resize(keys.size());
    std::size_t found = keys.size();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) {
            found = i;
            break;
        }
    if (found == keys.size()) return out;
    if (check) {
        if (lines.empty() && !common::trimSpaces(text[found]).empty()) return out;
        if (!lines.empty() && text[found].find(lines.front()) == std::string::npos) return out;
    }
    std::size_t have = 1;
    while (found + have < keys.size() && keys[found + have] == key) ++have;
    if (lines.size() > have) {
        const std::size_t extra = lines.size() - have;
        keys.insert(keys.begin() + static_cast<long>(found + 1), extra, key);
        text.insert(text.begin() + static_cast<long>(found + 1), extra, std::string());
    }
    if (!lines.empty()) {
        text[found] = prefix + (prefix.empty() ? "" : " ") + "'" + lines.front();
        for (std::size_t i = 1; i < lines.size(); ++i) text[found + i] = lines[i];
        std::string& last = text[found + lines.size() - 1];
        last = common::rtrimSpaces(last) + "'";
    } else {
        text[found] = prefix + "''";
    }
    return out;
}

std::string TE2MEMO(const TEXTSUPPLEMENTS& list) {
    std::string memo;
    auto line = [&memo](const std::string& s) { memo += tsPad(s, kTeWidth) + "\r\n"; };
    for (const TEXTSUPPLEMENT& t : list) {
        line("***BEGIN");
        line(t.key);
        line(t.kind);
        line(t.prefix);
        for (const std::string& l : t.lines) line(l);
        line("***END");
    }
    return memo;
}

bool TE2DBF(app::OXDBSERVER& db, const TEXTSUPPLEMENTS& list, const std::string& field) {
    return db.FIELDPUT(field, Value(TE2MEMO(list)));
}

TEXTSUPPLEMENTS DBF2TE(const std::string& memo) {
    TEXTSUPPLEMENTS out;
    if (common::trimSpaces(memo).empty()) return out;
    const common::StringArray lines = common::MEMO2ARRAY(memo, static_cast<int>(kTeWidth));
    std::size_t i = 0;
    while (i + 3 < lines.size()) {
        TEXTSUPPLEMENT t;
        ++i;  // the begin line
        t.key = tsKey(lines[i++]);
        t.kind = common::trimSpaces(lines[i++]);
        t.prefix = common::trimSpaces(lines[i++]);
        bool ended = false;
        while (i < lines.size()) {
            const std::string l = common::trimSpaces(lines[i++]);
            if (l == "***END") {
                ended = true;
                break;
            }
            t.lines.push_back(l);
        }
        t.display = tsDisplay(t);
        out.push_back(std::move(t));
        if (!ended) break;
    }
    return out;
}

// ---- ZVEH catalogue

bool ZVEHINSTALLED() {
    const std::string dir = app::masterDataDirectory();
    return !dir.empty() && common::FINDFILE((std::filesystem::path(dir) / "ZVEH2.DBF").string());
}

bool GETZVEHPOSDATA(app::OXDBSERVER* zveh, app::OXDBSERVER* material, const std::string& code, POSDATA& out) {
    out = POSDATA{};
    out.code = code;
    const std::string trimmed = common::trimSpaces(code);
    auto notFound = [&out] {
        out.kt = {"Nicht gefunden."};
        out.lt = {"Nicht gefunden."};
    };
    auto keysFor = [&out] {
        out.ktKeys.assign(out.kt.size(), "   ");
        out.ltKeys.assign(out.lt.size(), "   ");
    };
    if (zveh && ZVEHINSTALLED() && (trimmed.empty() || trimmed[0] != 'E')) {
        if (zveh->seek(trimmed)) {
            out.kt.push_back(common::rtrimSpaces(zveh->getString("KURZTEXT")));
            while (!zveh->eof() && common::trimSpaces(zveh->getString("CODE")) == trimmed) {
                const std::string feld = zveh->getString("FELD");
                if (!feld.empty() && feld[0] == 'T') out.lt.push_back(common::rtrimSpaces(feld.substr(1)));
                zveh->skip(1);
            }
        } else {
            notFound();
        }
        keysFor();
        return true;
    }
    std::string key = trimmed.size() > 5 ? trimmed.substr(1, 4) : std::string();
    if (trimmed.size() > 6) key += trimmed.substr(6);
    if (!material || key.empty() || !material->seek(key)) {
        notFound();
        keysFor();
        return false;
    }
    out.lt = common::MEMO2ARRAY(material->getMemo("LANGTEXT"), 55);
    out.unit = material->getString("EINHEIT", true);
    for (const char* f : {"KURZTEXT1", "KURZTEXT2"}) {
        const std::string s = common::rtrimSpaces(material->getString(f));
        if (!s.empty()) out.kt.push_back(s);
    }
    keysFor();
    return true;
}

bool GETZVEHPREISDATA(const std::string& code, app::OXDBSERVER& zveh, double& minutes, double& price) {
    if (!zveh.seek(code)) return false;
    const std::string feld = zveh.getString("FELD");
    minutes = tsFeldNumber(feld, 11, 5, 16);
    price = tsFeldNumber(feld, 18, 6, 24);
    return true;
}

void ZVEHOPTIONS::LOADFROMDEFAULTS() {
    app::OYSETUP* s = app::appObject();
    if (!s || !s->_XODEFAULTS) return;
    app::OYDEFAULTS& d = *s->_XODEFAULTS;
    _XCCUR = d.GETDEFAULT("ZVEH_CUR", Value("EUR")).textOr("EUR");
    _XFBASEVAL = d.GETDEFAULT("ZVEH_BASEVAL", Value(30.09)).numberOr(30.09);
    _XFFACTMAT = d.GETDEFAULT("ZVEH_FACTMAT", Value(1.0)).numberOr(1.0);
    _XFFACTTIME = d.GETDEFAULT("ZVEH_FACTTime", Value(1.0)).numberOr(1.0);
    _XLTEXTWITHDATA = d.GETDEFAULT("ZVEH_TEXTWITHDATA", Value(1.0)).numberOr(1) != 0;
}

void ZVEHOPTIONS::SAVE2DEFAULTS() const {
    app::OYSETUP* s = app::appObject();
    if (!s || !s->_XODEFAULTS) return;
    app::OYDEFAULTS& d = *s->_XODEFAULTS;
    d.SETDEFAULT("ZVEH_CUR", Value(_XCCUR));
    d.SETDEFAULT("ZVEH_BASEVAL", Value(_XFBASEVAL));
    d.SETDEFAULT("ZVEH_FACTMAT", Value(_XFFACTMAT));
    d.SETDEFAULT("ZVEH_FACTTime", Value(_XFFACTTIME));
    d.SETDEFAULT("ZVEH_TEXTWITHDATA", Value(_XLTEXTWITHDATA ? 1.0 : 0.0));
}

}  // namespace tamo::tender
