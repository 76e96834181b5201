// Every interface text of the program has its English term: the texts of the
// dialog resources, the literal texts the code hands to the translator or the
// message box (found by a scan of the sources), the message-box buttons and
// the texts listed in fixtures/indirect_texts.tsv (those that reach the
// translator through a variable). A text without a term shows up in the
// English editions as "<<untranslated>>".
#include "tools/mkmasterdata/builder.h"

#include "app/ui/oxbasedialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "testsupport/testsupport.h"
#include "tools/mkmasterdata/tests/shippedterms_env.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace tamo::app;
using namespace lang_test;

namespace {

const stdfs::path kSource = TAMO_SOURCE_DIR;

struct Text {
    std::string category, text, where;
};

std::string fileText(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The source with comments blanked out; string and character literals kept.
std::string withoutComments(const std::string& src) {
    std::string out = src;
    for (std::size_t i = 0; i < out.size();) {
        const char c = out[i];
        if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            const std::size_t end = out.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n') out[i] = ' ';
        } else if (c == 'R' && i + 1 < out.size() && out[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(out[i - 1])) || out[i - 1] == '_'))) {
            const std::size_t open = out.find('(', i);
            const std::string delim = ")" + out.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = out.find(delim, open);
            i = end == std::string::npos ? out.size() : end + delim.size();
        } else if (c == '"' || c == '\'') {
            for (++i; i < out.size() && out[i] != c; ++i)
                if (out[i] == '\\') ++i;
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

// The arguments of the call whose "(" is at `open`, split at top-level commas.
std::vector<std::string> callArguments(const std::string& src, std::size_t open) {
    std::vector<std::string> args;
    std::string cur;
    int depth = 0;
    for (std::size_t i = open + 1; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '"' || c == '\'') {
            const std::size_t start = i;
            for (++i; i < src.size() && src[i] != c; ++i)
                if (src[i] == '\\') ++i;
            cur += src.substr(start, i - start + 1);
            continue;
        }
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') {
            if (depth == 0) {
                args.push_back(cur);
                return args;
            }
            --depth;
        }
        if (c == ',' && depth == 0) {
            args.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    return {};
}

// The text of an argument made only of string literals ("a" "b"), unescaped;
// false for anything else.
bool literalText(const std::string& arg, std::string& text) {
    text.clear();
    bool any = false;
    std::size_t i = 0;
    while (true) {
        while (i < arg.size() && std::isspace(static_cast<unsigned char>(arg[i]))) ++i;
        if (i == arg.size()) return any;
        if (arg[i] != '"') return false;
        for (++i; i < arg.size() && arg[i] != '"'; ++i) {
            if (arg[i] != '\\') {
                text += arg[i];
                continue;
            }
            const char e = arg[++i];
            text += e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
        ++i;
        any = true;
    }
}

std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Entry points of the translator and how their arguments are read.
struct EntryPoint {
    const char* name;
    std::vector<std::size_t> textArgs;
    int categoryArg;  // -1: always `category`
    const char* category;
    int untranslatedArg;  // argument that, when `true`, switches translation off; -1 none
    bool methodOnly;      // only as obj.name( / obj->name(
};

const EntryPoint kEntries[] = {
    {"_T", {0}, 1, "APP_PROMPT", -1, false},
    {"MBOX", {1, 2}, -1, "MBOX", 4, false},
    {"translate", {0}, 1, "APP_PROMPT", -1, false},
    {"T", {0}, -1, "APP_PROMPT", -1, false},
    {"ERRMSG", {0}, -1, "DIALOG_ERROR_PROMPT", 1, false},
    {"messageBox", {0, 1}, -1, "MBOX", -1, true},     // the settings links' MBOX
    {"translateIn", {0}, 1, "APP_PROMPT", -1, true},  // the settings links' _T with a category
    {"showMessage", {0, 1}, -1, "MBOX", 3, true},     // the settings links' MBOX with its switch
    {"DISPLAY", {0}, -1, "APP_PROMPT", 1, false},     // the prompt window's line
    {"MESSAGE", {0}, -1, "GAUGE", -1, false},         // the progress window's line
    {"setMessage", {0}, -1, "GAUGE", -1, true},
};

void scanSource(const stdfs::path& file, std::vector<Text>& out) {
    const std::string src = withoutComments(fileText(file));
    const std::string where = stdfs::relative(file, kSource).string();
    for (const auto& e : kEntries) {
        const std::string name = e.name;
        for (std::size_t pos = src.find(name + "("); pos != std::string::npos; pos = src.find(name + "(", pos + 1)) {
            const char before = pos ? src[pos - 1] : ' ';
            if (std::isalnum(static_cast<unsigned char>(before)) || before == '_') continue;
            const bool method = before == '.' || (before == '>' && pos > 1 && src[pos - 2] == '-');
            if (e.methodOnly && !method) continue;
            const auto args = callArguments(src, pos + name.size());
            std::string category = e.category, text;
            if (e.categoryArg >= 0 && static_cast<std::size_t>(e.categoryArg) < args.size() &&
                !literalText(args[e.categoryArg], category))
                continue;  // a category given by a variable: the list beside covers it
            if (e.untranslatedArg >= 0 && static_cast<std::size_t>(e.untranslatedArg) < args.size() &&
                trimmed(args[e.untranslatedArg]) == "true")
                continue;
            const auto line = std::count(src.begin(), src.begin() + static_cast<std::ptrdiff_t>(pos), '\n') + 1;
            for (std::size_t a : e.textArgs)
                if (a < args.size() && literalText(args[a], text))
                    out.push_back({category, text, where + ":" + std::to_string(line)});
        }
    }
}

// The program's sources: everything but tests, tools, benchmarks and the
// build tree.
std::vector<stdfs::path> programSources() {
    const std::set<std::string> skipDirs = {"build",     "tests", "tools",   "bench", "testsupport",
                                            "resources", "cmake", "scripts", ".git"};
    std::vector<stdfs::path> files;
    for (auto it = stdfs::recursive_directory_iterator(kSource); it != stdfs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            if (skipDirs.count(name) || name.rfind("build", 0) == 0) it.disable_recursion_pending();
            continue;
        }
        const auto ext = it->path().extension();
        if (ext == ".cpp" || ext == ".h") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The GUI layer's own test dialog is no part of the program.
const std::set<std::string> kNotProgramDialogs = {"GUITESTWIN"};

std::vector<Text> resourceTexts() {
    std::vector<Text> out;
    std::vector<stdfs::path> files;
    for (const auto& f : stdfs::directory_iterator(kSource / "resources/dialogs"))
        if (f.path().extension() == ".dlg") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        const auto res = tamo::gui::loadDialogResourceFile(f.string());
        if (kNotProgramDialogs.count(res.name)) continue;
        const std::string where = "resources/dialogs/" + f.filename().string();
        out.push_back({"DIALOG_CAPTION", res.caption, where});
        for (const auto& c : res.controls)
            if (const char* cat = tamo::app::controlTextCategory(c.kind))
                out.push_back({cat, c.text, where + ":" + std::to_string(c.line)});
    }
    return out;
}

// category <TAB> text, '#' comments; "\n" stands for a line break.
std::vector<Text> listedTexts() {
    std::vector<Text> out;
    const stdfs::path list = kSource / "tools/mkmasterdata/tests/fixtures/indirect_texts.tsv";
    std::istringstream in(fileText(list));
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string text = line.substr(tab + 1);
        for (std::size_t p; (p = text.find("\\n")) != std::string::npos;) text.replace(p, 2, "\r\n");
        out.push_back({line.substr(0, tab), text, "indirect_texts.tsv:" + std::to_string(n)});
    }
    return out;
}

class TermCoverage : public ShippedTermsEnv {
protected:
    // Names every text without an English term, once each.
    void expectTranslated(const std::vector<Text>& texts) {
        std::set<std::pair<std::string, std::string>> seen;
        std::string missing;
        for (const auto& t : texts) {
            if (!seen.insert({t.category, t.text}).second) continue;
            const std::string english = _T(t.text, t.category);
            if (english.find("<<untranslated>>") == std::string::npos) continue;
            std::string shown = t.text;
            for (std::size_t p; (p = shown.find("\r\n")) != std::string::npos;) shown.replace(p, 2, "\\n");
            missing += "  " + t.category + "\t" + shown + "\t(" + t.where + ")\n";
        }
        EXPECT_TRUE(missing.empty()) << "texts without an English term in resources/masterdata/oxlang.tsv:\n"
                                     << missing;
    }
};

}  // namespace

TEST_F(TermCoverage, DialogResourceTextsHaveEnglishTerms) { expectTranslated(resourceTexts()); }

TEST_F(TermCoverage, CodeTextsHaveEnglishTerms) {
    std::vector<Text> texts;
    for (const auto& f : programSources()) scanSource(f, texts);
    // The scan must keep finding the texts it is there for.
    ASSERT_GT(texts.size(), 30u);
    for (const auto& t : listedTexts()) texts.push_back(t);
    for (const auto& [category, text] : tamo::gui::ownTexts()) texts.push_back({category, text, "platform/gui"});
    expectTranslated(texts);
}

TEST(TermScan, ReadsLiteralArgumentsOnly) {
    const tamo::testsupport::TempFolder folder("termscan");
    const stdfs::path file = folder.path() / "x.cpp";
    writeAll(file,
             "// _T(\"im Kommentar\")\n"
             "auto a = app::_T(\"Größe\", \"LISTVIEW_COLUMN\") + _T(name);\n"
             "MBOX(owner, \"Zeile eins\\r\\n\" \"Zeile zwei\", \"Info\", style);\n"
             "MBOX(owner, \"unübersetzt\", \"MVLT\", style, true);\n"
             "ERRMSG(\"Fehlt (a, b).\");\n"
             "gui::messageBox(nullptr, \"roh\", \"Info\");\n"
             "links.messageBox(\"Bericht\", \"Test\", 0);\n"
             "x = myT(\"nein\"); y = T(\"ja\");\n");
    std::vector<Text> found;
    scanSource(file, found);
    std::vector<std::string> got;
    for (const auto& t : found) got.push_back(t.category + "|" + t.text);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got,
              (std::vector<std::string>{"APP_PROMPT|ja", "DIALOG_ERROR_PROMPT|Fehlt (a, b).", "LISTVIEW_COLUMN|Größe",
                                        "MBOX|Bericht", "MBOX|Info", "MBOX|Test", "MBOX|Zeile eins\r\nZeile zwei"}));
}
