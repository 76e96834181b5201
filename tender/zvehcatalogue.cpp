/*
 * Reads series, texts, times and prices out of catalogue tables that the caller has opened, and
 * keeps the catalogue's options in the defaults store. The lookups share one pattern: seek a key,
 * then read the row found or walk on while the key stays the same, so the caller's record pointer
 * ends up elsewhere. Position texts come from one of two tables, chosen by the first character of
 * the code and by whether the catalogue is present.
 */
#include "tender/zvehcatalogue.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "app/tables/oopendbf.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/value.h"

namespace tamo::tender {

namespace {

// Shared by the whole program and starts true; code that clears it has to set it again, as nothing
// here does.
bool g_zvehAllowStammpos = true;

// Characters from..to (1-based) of the field line read as whole + "." + hundredths.
double tsFeldNumber(const std::string& feld, std::size_t wholeFrom, std::size_t wholeLen, std::size_t centFrom) {
    // The bound check matters because substr throws when it starts beyond the end; a short line
    // yields an empty part instead.
    auto part = [&](std::size_t from, std::size_t len) {
        return from - 1 < feld.size() ? common::trimSpaces(feld.substr(from - 1, len)) : std::string();
    };
    const std::string text = part(wholeFrom, wholeLen) + "." + part(centFrom, 2);
    return num::leadingNumber(text);
}

}  // namespace

bool ZVEHALLOWSTAMMPOS() { return g_zvehAllowStammpos; }
void setZvehAllowStammpos(bool on) { g_zvehAllowStammpos = on; }

bool ZVEHINSTALLED() {
    const std::string dir = app::masterDataDirectory();
    // With an empty directory the path would shrink to the bare file name and be looked up in the
    // current directory.
    return !dir.empty() && common::FINDFILE((std::filesystem::path(dir) / "ZVEH2.DBF").string());
}

// Series rows carry "allg" in BLOCK_SERI and their series id in ZU_SERIE;
// the subgroup rows of a series carry that id in BLOCK_SERI. The walk goes
// back to the series row after each series, so series follow the index
// order of the "allg" rows and rows of equal key come in record order.
bool SCANMSP_ZVEH(ZVEHGROUPLIST& list, app::OXDBSERVER& groups) {
    list.clear();
    if (!groups.seek("allg")) return true;
    while (!groups.eof() && common::trimSpaces(groups.getString("BLOCK_SERI")) == "allg") {
        ZVEHSERIES series;
        series.description = common::rtrimSpaces(groups.getString("BEZEICHNG"));
        series.id = groups.getString("ZU_SERIE");
        const std::uint32_t seriesRow = groups.recNo();
        // Sought trimmed: the id's field may be wider than the key it is sought in.
        const std::string id = common::trimSpaces(series.id);
        // A series with a blank id is still listed, but without subgroups.
        if (!id.empty() && groups.seek(id)) {
            while (!groups.eof() && common::trimSpaces(groups.getString("BLOCK_SERI")) == id) {
                series.subgroups.push_back({common::rtrimSpaces(groups.getString("BEZEICHNG")),
                                            groups.getString("VON_CODE"), groups.getString("BIS_CODE")});
                groups.skip(1);
            }
        }
        list.push_back(std::move(series));
        groups.goTo(seriesRow);
        groups.skip(1);
    }
    return true;
}

bool GETZVEHPOSDATA(app::OXDBSERVER* zveh, app::OXDBSERVER* material, const std::string& code, POSDATA& out) {
    // Clears texts left from an earlier call; the code is kept untrimmed, while the searches use
    // the trimmed form.
    out = POSDATA{};
    out.code = code;
    const std::string trimmed = common::trimSpaces(code);
    auto notFound = [&out] {
        out.kt = {"Nicht gefunden."};
        out.lt = {"Nicht gefunden."};
    };
    // Gives each text line a key of three blanks, so it must run after kt and lt have their final
    // size.
    auto keysFor = [&out] {
        out.ktKeys.assign(out.kt.size(), "   ");
        out.ltKeys.assign(out.lt.size(), "   ");
    };
    // Codes starting with 'E' go to the material table, and so does every other code when the
    // catalogue is absent or not open.
    if (zveh && ZVEHINSTALLED() && (trimmed.empty() || trimmed[0] != 'E')) {
        if (zveh->seek(trimmed)) {
            out.kt.push_back(common::rtrimSpaces(zveh->getString("KURZTEXT")));
            // The short text was taken from the first row; further rows of the same code add a
            // long-text line only if FELD starts with 'T', which is cut off.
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
    // Drops the first and the sixth character: "E1234-567" gives "1234" and then "567", so
    // "1234567" is sought. Five characters or fewer leave the key empty, which counts as not
    // found.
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
    // Columns 11-15 hold the whole minutes and 16-17 the hundredths: "   12" and "50" become
    // "12.50", so 12.5. The price is read likewise from 18-23 and 24-25.
    minutes = tsFeldNumber(feld, 11, 5, 16);
    price = tsFeldNumber(feld, 18, 6, 24);
    return true;
}

void ZVEHOPTIONS::LOADFROMDEFAULTS() {
    app::OYSETUP* s = app::appObject();
    // Without a defaults store the members keep their present values, which during construction
    // are the initial ones.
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
    // Stored as 1 or 0 because loading treats any nonzero number as true.
    d.SETDEFAULT("ZVEH_TEXTWITHDATA", Value(_XLTEXTWITHDATA ? 1.0 : 0.0));
}

}  // namespace tamo::tender
