#include "tender/legacy/articlein.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/storage/tableset.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/import/importpipeline.h"
#include "tender/legacy/lvtables.h"

namespace tamo::tender::legacy {

namespace {

constexpr std::size_t kMaxLine = 2000;
const char* const kClearQuestion = "Der Inhalt der Importdatenbank wird gelöscht.\r\nFortfahren ?";

// `text` is shown as it is: callers translate the fixed parts.
void errorBox(app::WindowHandle owner, const std::string& text) {
    (void)app::MBOX(owner, text, app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
}

void cannotOpen(app::WindowHandle owner, const std::string& path) {
    (void)app::EXCHANGEFILENOTOPENED(owner, path, gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL);
}

// The lines of a source file as raw bytes, each cut at 2,000 characters; no
// value when the file cannot be read.
std::optional<std::vector<std::string>> rawLines(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto bytes = fs::readFile(path);
    if (!bytes) return std::nullopt;
    std::vector<std::string> lines = cp::splitLines(*bytes);
    for (std::string& l : lines)
        if (l.size() > kMaxLine) l.resize(kMaxLine);
    return lines;
}

// A line as UTF-8: an OEM file is read in the OEM set, any other in the
// Windows set.
std::string lineText(const std::string& raw, bool oem) {
    return cp::toUtf8(raw, oem ? cp::CodePage::CP850 : cp::CodePage::CP1252);
}

std::string withoutQuotes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

std::string removeAll(std::string text, const std::string& what) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

std::string twoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::string field(const common::StringArray& fields, std::size_t column) {
    return column >= 1 && column <= fields.size() ? fields[column - 1] : std::string();
}

// One run of an import: the frame every routine shares around its reader.
// The reader hands over the groups and items of the whole file first; only
// a file that yields an article asks, empties the database and writes them.
class ArticleImport {
public:
    ArticleImport(app::WindowHandle owner, std::string mainTitle, const char* readingText)
        : owner_(owner), mainTitle_(std::move(mainTitle)), readingText_(readingText) {}
    ~ArticleImport() { close(); }

    void mainGroup() { group("01", mainTitle_); }

    void group(const std::string& number, const std::string& title) {
        rows_.push_back({true, number, title, {}});
        lastGroup_ = number;
    }

    struct Item {
        std::string number, shortText, longText, unit;
        std::optional<double> price;
        std::string groupNumber;  // empty: the group appended last
    };

    // An article number too long for MATCODE is left out and named later.
    void item(Item it) {
        if (cp::utf8Length(it.number) > static_cast<std::size_t>(kMatcodeWidth)) {
            tooLong_.push_back(it.number);
            return;
        }
        if (it.groupNumber.empty()) it.groupNumber = lastGroup_;
        rows_.push_back({false, {}, {}, std::move(it)});
        ++count_;
    }

    int count() const { return count_; }

    // Asks, empties the database and writes what the file gave; false when
    // the file gave no article (nothing changed), on No, or when the tables
    // could not be opened or written.
    bool finish() {
        // The database is emptied and filled as one unit: a No, or a write
        // that fails (a full disk, an I/O error), puts both tables back.
        const LegacyTable di = diTable(), digr = digrTable();
        const IMPORTUNITFILES unit{app::masterDataDirectory(),
                                   {di.file, fs::fileNameOf(fs::withExtension(di.file, ".DBT")), di.index, digr.file,
                                    fs::fileNameOf(fs::withExtension(digr.file, ".DBT")), digr.index}};
        IMPORTSTEPS steps;
        steps.check = [&]() -> std::optional<IMPORTFAULT> {
            if (count_ > 0) return std::nullopt;
            errorBox(owner_, app::_T("Die Datei enthält keinen Artikel.", "MBOX") +
                                 (tooLong_.empty() ? std::string() : "\r\n" + tooLongList()));
            return IMPORTFAULT{};
        };
        steps.ask = [] {
            return app::MBOX(app::mainWindowHandle(), kClearQuestion, "Anfage",
                             gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION) == gui::IDYES
                       ? IMPORTOUTCOME::Done
                       : IMPORTOUTCOME::Cancelled;
        };
        steps.apply = [&] { return write() ? IMPORTOUTCOME::Done : IMPORTOUTCOME::NotSaved; };
        steps.notSavedText = "Die Datei konnte nicht geschrieben werden:";
        app::TableSetChange change;
        const IMPORTOUTCOME outcome = RUNIMPORT(owner_, {}, unit, change, steps);
        close();
        if (outcome != IMPORTOUTCOME::Done) return false;
        if (!tooLong_.empty()) errorBox(owner_, tooLongList());
        return true;
    }

private:
    struct Row {
        bool isGroup;
        std::string number, title;
        Item item;
    };

    // Empties the tables and writes the rows; the handles are closed on
    // every way out, before the unit ends.
    bool write() {
        prompt_ = std::make_unique<app::PROMPTDIALOG>(app::ownWidgetOf(app::mainWindowHandle()), "davuVEZ");
        prompt_->show();
        if (!IMPORTINOPENDBFS(items_, groups_, *prompt_)) {
            close();
            return false;
        }
        if (!items_->zap()) return writeFailed(*items_);
        if (!groups_->zap()) return writeFailed(*groups_);
        prompt_->DISPLAY(readingText_);
        for (const Row& r : rows_)
            if (!(r.isGroup ? writeGroup(r.number, r.title) : writeItem(r.item))) return false;
        if (!items_->flush()) return writeFailed(*items_);
        if (!groups_->flush()) return writeFailed(*groups_);
        close();
        return true;
    }

    bool writeGroup(const std::string& number, const std::string& title) {
        if (!groups_->appendBlank() || !groups_->putString("GROZ", number) || !groups_->putString("TITELZ1", title) ||
            !groups_->commit())
            return writeFailed(*groups_);
        return true;
    }

    bool writeItem(const Item& it) {
        if (!items_->appendBlank() || !items_->putString("GROZ", it.groupNumber) ||
            !items_->putString("MATCODE", it.number) || !items_->putMemo("KURZTEXT", it.shortText) ||
            !items_->putMemo("LANGTEXT", it.longText) || !items_->putString("EINHEIT", it.unit) ||
            (it.price && !items_->putNumber("EP", *it.price)) || !items_->commit())
            return writeFailed(*items_);
        return true;
    }

    std::string tooLongList() const {
        std::string list = app::_T("Artikelnummern mit mehr als 15 Zeichen wurden nicht übernommen:", "MBOX");
        for (std::size_t i = 0; i < tooLong_.size() && i < 20; ++i) list += "\r\n" + tooLong_[i];
        if (tooLong_.size() > 20) list += "\r\n...";
        return list;
    }

    // The text names the table before closing lets it go.
    bool writeFailed(const app::OXDBSERVER& table) { return writeFailed(table.path()); }
    bool writeFailed(const std::string& file) {
        const std::string text = app::_T("Die Datei konnte nicht geschrieben werden:", "MBOX") + "\r\n" +
                                 app::notSavedDetail(file);
        close();
        errorBox(owner_, text);
        return false;
    }
    void close() {
        if (items_) app::CLOSEDB(items_.get());
        if (groups_) app::CLOSEDB(groups_.get());
        items_.reset();
        groups_.reset();
        prompt_.reset();
    }

    app::WindowHandle owner_;
    std::string mainTitle_;
    const char* readingText_;
    std::unique_ptr<app::PROMPTDIALOG> prompt_;
    app::OXDBSERVERPTR items_, groups_;
    std::vector<Row> rows_;
    std::string lastGroup_;
    std::vector<std::string> tooLong_;
    int count_ = 0;
};

// Subgroups of 100 items: "0101" "Datensätze 1 - 100", and after every
// 100th item the next one.
class HundredGroups {
public:
    explicit HundredGroups(ArticleImport& run) : run_(run) {}
    void start() { next(); }
    void add(ArticleImport::Item it) {
        const int before = run_.count();
        run_.item(std::move(it));
        if (run_.count() != before && run_.count() % 100 == 0) next();
    }

private:
    void next() {
        ++n_;
        run_.group("01" + twoDigits(n_),
                   "Datensätze " + std::to_string((n_ - 1) * 100 + 1) + " - " + std::to_string(n_ * 100));
    }
    ArticleImport& run_;
    int n_ = 0;
};

std::string ansiBytes(const std::string& raw, bool oem) {
    return oem ? cp::fromUtf8(cp::toUtf8(raw, cp::CodePage::CP850), cp::CodePage::CP1252) : raw;
}

}  // namespace

int IMPORTINCONVERTBINARY(std::string_view two) {
    const auto code = [&](std::size_t i) { return i < two.size() ? static_cast<unsigned char>(two[i]) : 0; };
    return (code(1) - 32) * 224 + (code(0) - 32);
}

bool PROCESSINREC(std::string_view line, std::string& number, std::string& shortText, std::string& longText,
                  std::string& unit) {
    std::optional<std::string> k0, a1, a2, a0;
    std::vector<std::string> at;
    std::size_t pos = 0;
    while (pos + 6 <= line.size()) {
        const auto below32 = [&](std::size_t i) { return static_cast<unsigned char>(line[i]) < 32; };
        if (below32(pos) || below32(pos + 1)) break;
        const int length = IMPORTINCONVERTBINARY(line.substr(pos, 2));
        if (length < 6) break;
        const std::string tag(line.substr(pos + 2, 2));
        const std::string data = cp::toUtf8(line.substr(pos + 6, static_cast<std::size_t>(length) - 6),
                                            cp::CodePage::CP1252);
        if (tag == "K0" && !k0)
            k0 = data;
        else if (tag == "A1" && !a1)
            a1 = data;
        else if (tag == "A2" && !a2)
            a2 = data;
        else if (tag == "A0" && !a0)
            a0 = data;
        else if (tag == "AT")
            at.push_back(data);
        pos += static_cast<std::size_t>(length);
    }
    if (!k0 || !a0) return false;
    number = *k0;
    shortText = a1.value_or("");
    if (a2) shortText += "\r\n" + *a2;
    longText.clear();
    for (std::size_t i = 0; i < at.size(); ++i) longText += (i ? "\r\n" : "") + at[i];
    unit = *a0;
    return true;
}

bool IMPORTINOPENDBFS(app::OXDBSERVERPTR& items, app::OXDBSERVERPTR& groups, app::PROMPTDIALOG& prompt) {
    prompt.DISPLAY("Öffne Datenbanken ...");
    const std::filesystem::path dir = app::masterDataDirectory();
    const LegacyTable di = diTable(), digr = digrTable();
    if (!app::OOPEN_DBF((dir / di.file).string(), "", false, items)) return false;
    // An index that cannot be built is said: the import would end with no word.
    if (!items->createIndex((dir / di.index).string(), di.key)) {
        app::CLOSEDB(items.get());
        items.reset();
        return app::FILENOTCREATED(app::OYPARENTWINDOW(), (dir / di.index).string());
    }
    if (!app::OOPEN_DBF((dir / digr.file).string(), "", false, groups) ||
        !groups->createIndex((dir / digr.index).string(), digr.key)) {
        if (groups) (void)app::FILENOTCREATED(app::OYPARENTWINDOW(), (dir / digr.index).string());
        if (groups) app::CLOSEDB(groups.get());
        groups.reset();
        app::CLOSEDB(items.get());
        items.reset();
        return false;
    }
    return true;
}

bool IMPORTIN(app::WindowHandle owner, const std::string& path, bool oem) {
    const auto lines = rawLines(path);
    if (!lines) {
        cannotOpen(owner, path);
        return false;
    }
    ArticleImport run(owner, "Artikelstamm Quenta-Software", "Lese Artikelstamm ...");
    HundredGroups groups(run);
    run.mainGroup();
    groups.start();
    for (std::size_t i = 1; i < lines->size(); ++i) {
        ArticleImport::Item it;
        if (!PROCESSINREC(ansiBytes((*lines)[i], oem), it.number, it.shortText, it.longText, it.unit)) continue;
        groups.add(std::move(it));
    }
    return run.finish();
}

bool IMPORTKELVOR(app::WindowHandle owner, const std::string& path, bool oem) {
    const auto lines = rawLines(path);
    if (!lines) {
        cannotOpen(owner, path);
        return false;
    }
    ArticleImport run(owner, "Artikelstamm KELVOR GmbH", "Lese Artikelstamm ...");
    // The header is checked before anything is asked or written: an
    // incomplete one leaves the database as it was.
    std::map<std::string, std::size_t> column;
    if (!lines->empty()) {
        const common::StringArray names = common::GETSTRWORDSDELIMITERALLOWEMPTY(lineText(lines->front(), oem), ',');
        for (std::size_t i = 0; i < names.size(); ++i)
            column.emplace(common::trimSpaces(withoutQuotes(names[i])), i + 1);
    }
    for (const char* name : {"mn", "me", "b1", "b2"}) {
        if (!column.count(name)) {
            errorBox(
                app::mainWindowHandle(),
                app::_T("Unvollständiger Datensatz.\r\nEs müssen die Felder 'mn', 'me', 'b1' und 'b2' enthalten sein.",
                        "MBOX"));
            return false;
        }
    }
    HundredGroups groups(run);
    run.mainGroup();
    groups.start();
    for (std::size_t i = 1; i < lines->size(); ++i) {
        const std::string text = lineText((*lines)[i], oem);
        if (common::isEmptyText(text)) continue;
        const common::StringArray fields = common::GETSTRWORDSDELIMITERALLOWEMPTY(text, ',');
        const auto value = [&](const char* name) { return withoutQuotes(field(fields, column[name])); };
        ArticleImport::Item it;
        it.number = value("mn");
        it.shortText = value("b1");
        if (const std::string b2 = value("b2"); !b2.empty()) it.shortText += "\r\n" + b2;
        it.longText = it.shortText;
        it.unit = value("me");
        groups.add(std::move(it));
    }
    return run.finish();
}

bool IMPORTVT(app::WindowHandle owner, const std::string& path, bool oem) {
    const auto lines = rawLines(path);
    if (!lines) {
        cannotOpen(owner, path);
        return false;
    }
    ArticleImport run(owner, "Stammdaten VELSK-Telecom", "Lese Artikelstamm ...");
    run.mainGroup();
    std::string previous = "XXXX.XXXX";
    int subgroups = 0;
    for (std::size_t i = 1; i < lines->size(); ++i) {
        const std::string text = lineText((*lines)[i], oem);
        if (common::isEmptyText(text)) continue;
        common::StringArray fields = common::GETSTRWORDSDELIMITERALLOWEMPTY(text, '\t');
        for (std::string& f : fields) f = withoutQuotes(f);
        ArticleImport::Item it;
        it.number = field(fields, 1);
        const std::string six = cp::utf8Left(it.number, 6);
        if (six != cp::utf8Left(previous, 6)) {
            ++subgroups;
            run.group("01" + twoDigits(subgroups), "EPOS-Nr. " + six + "000 - " + six + "999");
        }
        previous = it.number;
        it.shortText = field(fields, 3);
        if (const std::string second = field(fields, 4); !second.empty()) it.shortText += "\r\n" + second;
        std::string longText = field(fields, 19);
        for (std::size_t c = 20; c <= fields.size(); ++c) longText += "\r\n" + fields[c - 1];
        it.longText = removeAll(longText, "\\f");
        it.price = num::val(field(fields, 10));
        it.unit = "Stk";
        run.item(std::move(it));
    }
    return run.finish();
}

bool IMPORTORX(app::WindowHandle owner, const std::string& path, bool oem) {
    const auto lines = rawLines(path);
    if (!lines) {
        cannotOpen(owner, path);
        return false;
    }
    ArticleImport run(owner, "Artikelstamm ORX", "Lese Artikelstamm ...");
    run.mainGroup();
    std::vector<common::StringArray> rows;
    for (std::size_t i = 1; i < lines->size(); ++i) {
        common::StringArray fields = common::GETSTRWORDSDELIMITERALLOWEMPTY(lineText((*lines)[i], oem), ';');
        if (fields.size() >= 4) rows.push_back(std::move(fields));
    }
    std::vector<std::string> classes;
    for (const common::StringArray& r : rows)
        if (const std::string c = common::trimSpaces(r[2]);
            std::find(classes.begin(), classes.end(), c) == classes.end())
            classes.push_back(c);
    std::sort(classes.begin(), classes.end());
    std::map<std::string, std::string> groupOf;
    for (std::size_t n = 0; n < classes.size(); ++n) {
        const std::string number = "01" + twoDigits(static_cast<int>(n + 1));
        run.group(number, "Klass.: " + classes[n]);
        groupOf[classes[n]] = number;
    }
    for (const common::StringArray& r : rows) {
        ArticleImport::Item it;
        it.groupNumber = groupOf[common::trimSpaces(r[2])];
        it.number = common::trimSpaces(r[0]);
        it.shortText = it.longText = r[1];
        it.unit = r[3];
        run.item(std::move(it));
    }
    return run.finish();
}

namespace {

// The catalogue's lines and those of its text file (the *.KTX beside it).
struct WendrikFiles {
    std::vector<std::string> entries, texts;
};

// The text file sits beside the catalogue under the same name; only the
// last extension decides (a folder named "x.kat" is no catalogue). nullopt,
// said, when either file is missing or cannot be read.
std::optional<WendrikFiles> readWendrikFiles(app::WindowHandle owner, const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::toupper);
    if (extension != ".KAT") {
        errorBox(owner, app::_T("Keine *.KAT-Datei gewählt.", "MBOX"));
        return std::nullopt;
    }
    const std::string textPath = std::filesystem::path(path).replace_extension(".KTX").string();
    if (!fs::fileExists(textPath)) {
        errorBox(owner, app::_T("Zugehörige *.KTX-Datei nicht gefunden.", "MBOX"));
        return std::nullopt;
    }
    auto entries = rawLines(path);
    if (!entries) {
        cannotOpen(owner, path);
        return std::nullopt;
    }
    auto texts = rawLines(textPath);
    if (!texts) {
        cannotOpen(owner, textPath);
        return std::nullopt;
    }
    return WendrikFiles{std::move(*entries), std::move(*texts)};
}

// The item of a catalogue line: its number and short text, and as its long
// text the block of the text file from line `t` on (lines beginning with a
// blank, or empty), ended by the first other line, which is not used.
ArticleImport::Item wendrikItem(const std::string& line, const std::vector<std::string>& texts, std::size_t& t,
                                bool oem) {
    ArticleImport::Item it;
    const std::size_t blank = line.find(' ');
    it.number = line.substr(0, blank);
    it.shortText = blank == std::string::npos ? std::string() : common::trimSpaces(line.substr(blank));
    it.longText = common::rtrimSpaces(it.shortText);
    for (; t < texts.size(); ++t) {
        const std::string textLine = lineText(texts[t], oem);
        if (!textLine.empty() && textLine[0] != ' ') {
            ++t;
            break;
        }
        it.longText += "\r\n" + common::trimSpaces(textLine);
    }
    return it;
}

std::string wendrikGroupTitle(int n) {
    return "Leistungstexte " + std::to_string((n - 1) * 200 + 1) + " - " + std::to_string(n * 200);
}

}  // namespace

bool IMPORTWENDRIK(app::WindowHandle owner, const std::string& path, bool oem) {
    const std::optional<WendrikFiles> files = readWendrikFiles(owner, path);
    if (!files) return false;
    ArticleImport run(owner, "Leistungstexte Wendrik", "Lese Leistungstexte ...");
    run.mainGroup();
    // The items in subgroups of 200.
    int subgroup = 1, inGroup = 0;
    run.group("0101", wendrikGroupTitle(1));
    std::size_t t = 4;
    for (std::size_t i = 3; i < files->entries.size(); ++i) {
        const std::string line = lineText(files->entries[i], oem);
        if (common::isEmptyText(line)) continue;
        if (++inGroup > 200) {
            ++subgroup;
            inGroup = 1;
            run.group("01" + twoDigits(subgroup), wendrikGroupTitle(subgroup));
        }
        run.item(wendrikItem(line, files->texts, t, oem));
    }
    return run.finish();
}

}  // namespace tamo::tender::legacy
