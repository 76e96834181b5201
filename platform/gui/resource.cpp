/*
 * Turns the text of dialog resources into DialogResource values and converts dialog units to
 * pixels. parseDialogResource() cuts each line into tokens, reads them by position and hands
 * trailing words to parseControlFlag(). Its helpers throw a LineError with the bare reason, which
 * the parser turns into a ResourceError with file and line. dialogResource() and
 * registerDialogResource() share one cache under g_mutex. The token splitter also serves menu
 * files through tokenizeResourceLine().
 */
#include "platform/gui/resource.h"

#include "platform/codepage/asciicase.h"
#include "platform/gui/application.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>

#include <cctype>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace tamo::gui {

namespace {

using Token = ResourceToken;

// Carries only the reason of a failure, because the helpers that throw it know neither file nor
// line. It does not derive from std::exception, so a handler for that type would miss it;
// parseDialogResource() and tokenizeResourceLine() convert it before it reaches their callers.
class LineError {
public:
    std::string msg;
};

// A quote may open in the middle of a word without ending it, so FONT="MS Sans Serif",8 gives the
// single token FONT=MS Sans Serif,8 with the quotes removed. A '#' starts a comment only where a
// token would begin; inside a word or quoted text it is kept. An empty "" still gives a token,
// with empty text and `quoted` set.
std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> out;
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= n || line[i] == '#') break;
        Token t;
        bool inQuote = false;
        bool startedQuoted = line[i] == '"';
        while (i < n) {
            char c = line[i];
            if (inQuote) {
                // \t and \n become a tab and a line break; any other escaped character stands for
                // itself. A backslash at the very end of the line has nothing to escape and is
                // kept, after which the missing closing quote is reported.
                if (c == '\\' && i + 1 < n) {
                    char e = line[i + 1];
                    t.text += e == 't' ? '\t' : e == 'n' ? '\n' : e;
                    i += 2;
                    continue;
                }
                if (c == '"') {
                    inQuote = false;
                    ++i;
                    continue;
                }
                t.text += c;
                ++i;
            } else {
                if (c == ' ' || c == '\t' || c == '\r') break;
                if (c == '"') {
                    inQuote = true;
                    ++i;
                    continue;
                }
                t.text += c;
                ++i;
            }
        }
        if (inQuote) throw LineError{"unterminated text"};
        t.quoted = startedQuoted;
        out.push_back(std::move(t));
    }
    return out;
}

// The whole token has to be a number: for 12x stoi stops at position 2 of 3, so it is refused. A
// value too large for int makes stoi throw, which leaves pos at 0 and ends in the same error.
// Empty text is turned away first, because pos 0 would equal its length and pass as the value 0.
int toInt(const Token& t, const char* what) {
    if (t.quoted || t.text.empty())
        throw LineError{std::string("expected a number for ") + what + ", got \"" + t.text + "\""};
    size_t pos = 0;
    int v = 0;
    try {
        v = std::stoi(t.text, &pos);
    } catch (...) {
        pos = 0;
    }
    if (pos != t.text.size())
        throw LineError{std::string("expected a number for ") + what + ", got \"" + t.text + "\""};
    return v;
}

// Empty parts are kept: "4,,8" gives three parts and an empty string gives one. A number left out
// of a list therefore reaches parseInt() and is reported.
std::vector<std::string> splitComma(const std::string& s) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == ',') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

int parseInt(const std::string& s, const char* what) { return toInt(Token{s, false}, what); }

// "MS Sans Serif,8,bold" gives that face, 8 points and bold. The style words may come in either
// order and in any case.
FontSpec parseFontValue(const std::string& v) {
    auto parts = splitComma(v);
    if (parts.size() < 2 || parts.size() > 4) throw LineError{"FONT= needs \"face\",points[,BOLD][,ITALIC]"};
    FontSpec f;
    f.face = parts[0];
    f.points = parseInt(parts[1], "font size");
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::string style = cp::upperAscii(parts[i]);
        if (style == "BOLD")
            f.bold = true;
        else if (style == "ITALIC")
            f.italic = true;
        else
            throw LineError{"unknown font style \"" + parts[i] + "\""};
    }
    return f;
}

// Built on first use and kept for the rest of the run. Keys are upper case to match the lookup
// through upperAscii(), and each Kind has one word, so kindName() can search backwards without
// ambiguity.
const std::unordered_map<std::string, Kind>& kindTable() {
    static const std::unordered_map<std::string, Kind> t = {
        {"FIXEDTEXT", Kind::FixedText},     {"BITMAP", Kind::Bitmap},         {"EDIT", Kind::Edit},
        {"MLEDIT", Kind::MultiLineEdit},    {"COMBOLIST", Kind::ComboList},   {"COMBOBOX", Kind::ComboBox},
        {"LISTBOX", Kind::ListBox},         {"CHECKBOX", Kind::CheckBox},     {"RADIOBUTTON", Kind::RadioButton},
        {"GROUPBOX", Kind::GroupBox},       {"PUSHBUTTON", Kind::PushButton}, {"DEFPUSHBUTTON", Kind::DefPushButton},
        {"LISTVIEW", Kind::ListView},       {"TREEVIEW", Kind::TreeView},     {"TABCONTROL", Kind::TabControl},
        {"PROGRESSBAR", Kind::ProgressBar}, {"CUSTOM", Kind::Custom},         {"DATEPICKER", Kind::DatePicker},
    };
    return t;
}

const std::set<std::string>& plainControlFlags() {
    static const std::set<std::string> s = {"HIDDEN",      "DISABLED",     "READONLY",   "PASSWORD",  "MULTISEL",
                                            "EXTENDEDSEL", "SORT",         "VSCROLL",    "HSCROLL",   "AUTOHSCROLL",
                                            "AUTOVSCROLL", "NOSORTHEADER", "WANTRETURN", "UPPERCASE", "NOTIFY",
                                            "SINGLESEL",   "RIGHT",        "CENTER",     "BORDER",    "NOBORDER",
                                            "GRIDLINES",   "LINES",        "BUTTONS",    "SHOWNONE",  "CHECKBOXES"};
    return s;
}

// Splits at the first '=' only, so a value may itself contain one. A word without '=' must be in
// plainControlFlags() and is stored in upper case, the form that ControlResource::has() must be
// asked for. A repeated FONT, BITMAP, GROUP or LIMIT replaces the earlier value, while repeated
// TABSTOPS add to the list.
void parseControlFlag(ControlResource& c, const Token& t) {
    auto eq = t.text.find('=');
    if (eq == std::string::npos) {
        std::string w = cp::upperAscii(t.text);
        if (!plainControlFlags().count(w)) throw LineError{"unknown flag \"" + t.text + "\""};
        c.flags.insert(w);
        return;
    }
    std::string key = cp::upperAscii(t.text.substr(0, eq));
    std::string val = t.text.substr(eq + 1);
    if (key == "FONT") {
        c.font = parseFontValue(val);
    } else if (key == "BITMAP") {
        if (val.empty()) throw LineError{"BITMAP= needs a name"};
        c.bitmap = val;
    } else if (key == "GROUP") {
        if (val.empty()) throw LineError{"GROUP= needs a name"};
        c.group = val;
    } else if (key == "TABSTOPS") {
        for (auto& p : splitComma(val)) c.tabStops.push_back(parseInt(p, "tab stop"));
    } else if (key == "LIMIT") {
        c.limit = parseInt(val, "LIMIT");
    } else {
        throw LineError{"unknown flag \"" + key + "\""};
    }
}

std::mutex g_mutex;
// Guarded by g_mutex. Entries are shared and const, so a caller's resource stays alive and
// unchanged after registerDialogResource() puts another under the same name. Names match exactly,
// including case.
std::unordered_map<std::string, std::shared_ptr<const DialogResource>> g_cache;

}  // namespace

// The pointer refers to a key of the static table, so the caller must not free it.
const char* kindName(Kind k) {
    for (auto& [name, kind] : kindTable())
        if (kind == k) return name.c_str();
    return "?";
}

// Blank and comment lines are counted too, so the number in an error is the one an editor shows.
// The first line with content must be DIALOG; FONT and control lines may then follow in any order,
// a later FONT line replacing an earlier one. The first bad line ends the parse, so no partial
// resource is returned.
DialogResource parseDialogResource(const std::string& text, const std::string& fileName) {
    DialogResource res;
    res.file = fileName;
    bool haveDialog = false;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::set<int> ids;
    std::set<std::string> names;
    while (std::getline(in, line)) {
        ++lineNo;
        // A UTF-8 byte order mark would otherwise stick to the first word, and DIALOG would not be
        // recognised.
        if (lineNo == 1 && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        try {
            auto tok = tokenize(line);
            if (tok.empty()) continue;
            std::string head = cp::upperAscii(tok[0].text);
            if (!tok[0].quoted && head == "DIALOG") {
                if (haveDialog) throw LineError{"second DIALOG line"};
                if (tok.size() < 7) throw LineError{"DIALOG needs name x y w h \"caption\""};
                res.name = tok[1].text;
                res.x = toInt(tok[2], "x");
                res.y = toInt(tok[3], "y");
                res.w = toInt(tok[4], "width");
                res.h = toInt(tok[5], "height");
                if (!tok[6].quoted) throw LineError{"caption must be in double quotes"};
                res.caption = tok[6].text;
                for (size_t i = 7; i < tok.size(); ++i) {
                    std::string f = cp::upperAscii(tok[i].text);
                    if (f != "MODELESS" && f != "CHILD") throw LineError{"unknown dialog flag \"" + tok[i].text + "\""};
                    res.flags.insert(f);
                }
                haveDialog = true;
                continue;
            }
            if (!haveDialog) throw LineError{"the first line must be DIALOG"};
            if (!tok[0].quoted && head == "FONT") {
                if (tok.size() < 3 || tok.size() > 4 || !tok[1].quoted)
                    throw LineError{"FONT needs \"face\" points [BOLD]"};
                res.font.face = tok[1].text;
                res.font.points = toInt(tok[2], "font size");
                res.font.bold = false;
                if (tok.size() == 4) {
                    if (cp::upperAscii(tok[3].text) != "BOLD")
                        throw LineError{"unknown font style \"" + tok[3].text + "\""};
                    res.font.bold = true;
                }
                continue;
            }
            // number kind name "text" x y w h [flags]
            if (tok.size() < 8) throw LineError{"control line needs: number kind name \"text\" x y w h"};
            ControlResource c;
            c.line = lineNo;
            c.id = toInt(tok[0], "control number");
            auto k = kindTable().find(cp::upperAscii(tok[1].text));
            if (k == kindTable().end()) throw LineError{"unknown control kind \"" + tok[1].text + "\""};
            c.kind = k->second;
            c.name = tok[2].text;
            if (c.name.empty() || tok[2].quoted) throw LineError{"control name missing"};
            if (!tok[3].quoted) throw LineError{"control text must be in double quotes"};
            c.text = tok[3].text;
            c.x = toInt(tok[4], "x");
            c.y = toInt(tok[5], "y");
            c.w = toInt(tok[6], "width");
            c.h = toInt(tok[7], "height");
            if (c.w < 0 || c.h < 0) throw LineError{"negative size"};
            for (size_t i = 8; i < tok.size(); ++i) parseControlFlag(c, tok[i]);
            // Several controls may share the number -1; any other number must be unique in the
            // dialog.
            if (!ids.insert(c.id).second && c.id != -1)
                throw LineError{"control number " + std::to_string(c.id) + " used twice"};
            // Names are compared in upper case, so Ok and OK clash, but the control keeps its
            // spelling from the file.
            if (!names.insert(cp::upperAscii(c.name)).second) throw LineError{"control name " + c.name + " used twice"};
            res.controls.push_back(std::move(c));
        } catch (const LineError& e) {
            throw ResourceError(fileName + ":" + std::to_string(lineNo) + ": " + e.msg);
        }
    }
    if (!haveDialog) throw ResourceError(fileName + ": no DIALOG line");
    return res;
}

// Reads in binary, so the bytes reach the parser unchanged; the tokenizer skips the '\r' of a
// Windows line end as a blank. Errors name the file without its folders. The result does not enter
// the cache.
DialogResource loadDialogResourceFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw ResourceError("Dialog resource file " + path + " cannot be read");
    std::stringstream ss;
    ss << f.rdbuf();
    auto slash = path.find_last_of('/');
    return parseDialogResource(ss.str(), slash == std::string::npos ? path : path.substr(slash + 1));
}

// The lock is released while the resource is read and parsed, so other lookups are not held up.
// Two threads may therefore parse the same name at once; each gets a complete resource. A missing
// or malformed file throws before anything is stored, so the next call tries again.
std::shared_ptr<const DialogResource> dialogResource(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_cache.find(name);
        if (it != g_cache.end()) return it->second;
    }
    ensureApplication();
    QFile f(QString::fromStdString(":/dialogs/" + name + ".dlg"));
    if (!f.open(QIODevice::ReadOnly)) throw ResourceError("Dialog resource " + name + " not found");
    QByteArray data = f.readAll();
    auto res = std::make_shared<const DialogResource>(parseDialogResource(data.toStdString(), name + ".dlg"));
    std::lock_guard<std::mutex> lock(g_mutex);
    g_cache[name] = res;
    return res;
}

void registerDialogResource(const DialogResource& res) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_cache[res.name] = std::make_shared<const DialogResource>(res);
}

BaseUnits baseUnits(const QFont& font) {
    QFontMetrics fm(font);
    static const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int width = fm.horizontalAdvance(sample);
    BaseUnits bu;
    // width / 26 is twice the average letter width, and adding 1 before halving rounds it: 340
    // gives 13, then 14 / 2 = 7, while 330 gives 12, then 13 / 2 = 6.
    bu.cx = (width / 26 + 1) / 2;  // Windows rounds the average of the 52 letters
    bu.cy = fm.height();
    // Without usable metrics every position and size would scale to zero, so the defaults of
    // BaseUnits step in.
    if (bu.cx <= 0) bu.cx = 6;
    if (bu.cy <= 0) bu.cy = 13;
    return bu;
}

// The product is formed in 64 bits so that it cannot overflow. Halves round away from zero: 5 * 6
// / 4 = 7.5 gives (30 + 2) / 4 = 8, and -5 gives -8. Negative products are negated first because
// integer division cuts towards zero. The divisor must be positive.
static int mulDiv(int a, int b, int c) {
    long long p = static_cast<long long>(a) * b;
    long long r = p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c);
    return static_cast<int>(r);
}

// Four horizontal units make one average character width, eight vertical units one character
// height. With cx 6 and cy 13, 50 units across are 75 pixels, and 14 units down are 22.75, rounded
// to 23.
int dluToPxX(int x, const BaseUnits& bu) { return mulDiv(x, bu.cx, 4); }
int dluToPxY(int y, const BaseUnits& bu) { return mulDiv(y, bu.cy, 8); }

// Callers cannot name LineError, so they get the reason as a std::runtime_error and add file and
// line themselves, as parseMenuResource() does.
std::vector<ResourceToken> tokenizeResourceLine(const std::string& line) {
    try {
        return tokenize(line);
    } catch (const LineError& e) {
        throw std::runtime_error(e.msg);
    }
}

}  // namespace tamo::gui
