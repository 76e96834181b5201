/*
 * Converts text supplements between three forms: the TEXTSUPPLEMENT list, a memo text of
 * fixed-width lines, and the short and long texts of POSDATA. POSDATA2TE cuts them out of the
 * texts, TE2DBF stores the list, DBF2TE reads it back, and TE2POSDATA puts one into the texts
 * again. Text and key arrays run in parallel: line i belongs to key i, and neighbouring lines with
 * the same key form one block.
 */
#include "tender/supplements.h"

#include "app/tables/oopendbf.h"
#include "common/value.h"
#include "platform/codepage/codepage.h"

namespace tamo::tender {

namespace {

// TE2MEMO pads and cuts to this width and DBF2TE splits by it, so a change here would no longer
// match memos already stored.
constexpr std::size_t kTeWidth = 60;

// The width counts characters, not bytes: "Maß" has 4 bytes but 3 characters, so a width of 5 adds
// 2 blanks.
std::string tsPad(const std::string& line, std::size_t width) {
    std::string s = cp::utf8Left(line, width);
    const std::size_t n = cp::utf8Length(s);
    if (n < width) s.append(width - n, ' ');
    return s;
}

// TE2POSDATA compares keys with their blanks, so a key cut from a 60-wide memo line has to return
// to 3 characters: "12" becomes "12 ".
std::string tsKey(const std::string& key) { return tsPad(common::trimSpaces(key), 3); }

std::string tsDisplay(const TEXTSUPPLEMENT& t) {
    std::string d = t.key + "\t" + t.kind + "\t" + t.prefix;
    if (!t.lines.empty()) d += " '" + t.lines.front() + "'";
    return d;
}

}  // namespace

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
        // A supplement without lines goes only onto a blank line; that line
        // then reads prefix + "''".
        if (lines.empty() && !common::trimSpaces(text[found]).empty()) return out;
        // The first supplement line must already occur in the text; an empty one passes, because
        // the search for an empty string succeeds.
        if (!lines.empty() && text[found].find(lines.front()) == std::string::npos) return out;
    }
    std::size_t have = 1;
    while (found + have < keys.size() && keys[found + have] == key) ++have;
    // Both arrays grow by the same amount at the same place to stay parallel. With the block at 5,
    // 2 lines present and 4 needed, 2 go in at 6 and the block covers 5 to 8.
    if (lines.size() > have) {
        const std::size_t extra = lines.size() - have;
        keys.insert(keys.begin() + static_cast<long>(found + 1), extra, key);
        text.insert(text.begin() + static_cast<long>(found + 1), extra, std::string());
    }
    if (!lines.empty()) {
        // Prefix "Color" with the lines "red" and "blue" gives "Color 'red" and "blue'"; a single
        // line gets both quotes.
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
        // An entry whose end mark is missing is kept with the lines read so far; by then the memo
        // is used up.
        if (!ended) break;
    }
    return out;
}

bool POSDATA2TE(const POSDATA& data, int textElement, const std::string& kind, TEXTSUPPLEMENTS& list, int keyElement) {
    const common::StringArray& text = textElement == 4 ? data.kt : data.lt;
    const common::StringArray& keys = keyElement == 3 ? data.ktKeys : data.ltKeys;
    const std::string placeholder = kind == "KT" ? "&..." : "&$&";
    auto lineAt = [&text](std::size_t i) { return i < text.size() ? text[i] : std::string(); };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        if ((key.size() >= 3 && key[2] == '2') || common::trimSpaces(key).empty()) continue;
        const std::string line = lineAt(i);
        if (const std::size_t at = line.find(placeholder); at != std::string::npos) {
            TEXTSUPPLEMENT t{"", key, kind, common::trimSpaces(line.substr(0, at)), {""}};
            t.display = key + "\t" + kind + "\t" + t.prefix;
            list.push_back(std::move(t));
            continue;
        }
        const std::size_t quote = line.find('\'');
        if (quote == std::string::npos) continue;
        common::StringArray lines{line.substr(quote + 1)};
        std::size_t j = i + 1;
        for (; j < keys.size() && keys[j] == key; ++j) lines.push_back(lineAt(j));
        // The loop's own increment then lands on the first line after the block: keys equal at 4
        // to 6 give j = 7 and i = 6.
        i = j - 1;
        while (!lines.empty() && common::trimSpaces(lines.back()).empty()) lines.pop_back();
        if (lines.empty()) continue;
        std::string& last = lines.back();
        // The text "Color''", which TE2POSDATA writes for a supplement without lines, comes out
        // here as one empty line.
        if (const std::size_t end = last.find('\''); end != std::string::npos) last.erase(end);
        TEXTSUPPLEMENT t{"", key, kind, common::trimSpaces(line.substr(0, quote)), lines};
        t.display = key + "\t" + kind + "\t" + t.prefix + " '" + lines.front() + "'";
        list.push_back(std::move(t));
    }
    return true;
}

POSDATA DBF2POSDATA(app::OXDBSERVER& db) {
    POSDATA out;
    out.code = common::rtrimSpaces(db.FIELDGET("MATCODE").textOr());
    out.unit = common::rtrimSpaces(db.FIELDGET("EINHEIT").textOr());
    out.lt = common::MEMO2ARRAY(db.FIELDGET("LANGTEXT").textOr(), 55);
    out.kt = common::MEMO2ARRAY(db.FIELDGET("KURZTEXT").textOr(), 35);
    // With 4 text lines and 2 keys, 2 blank keys are added. Surplus keys stay, and lineAt and
    // TE2POSDATA allow for keys without text.
    out.ktKeys = ADJUSTARRAYLINECOUNT(common::MEMO2ARRAY(db.FIELDGET("KNRKT").textOr(), 3), out.kt.size(), "   ");
    out.ltKeys = ADJUSTARRAYLINECOUNT(common::MEMO2ARRAY(db.FIELDGET("KNRLT").textOr(), 3), out.lt.size(), "   ");
    return out;
}

common::StringArray ADJUSTARRAYLINECOUNT(common::StringArray lines, std::size_t count, const std::string& fill) {
    if (lines.size() < count) lines.resize(count, fill);
    return lines;
}

}  // namespace tamo::tender
