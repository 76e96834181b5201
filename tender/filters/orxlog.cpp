/*
 * Collects the log of an import in memory and writes it in one go when it is closed. The
 * constructor tests whether the log can be created and starts the buffer with a header; the check
 * methods take the line number from the record and report through LOGERROR and LOGWARNING, which
 * count and append. DESTROY adds the totals and writes the file, and the destructor calls it when
 * nobody else has. If the log cannot be created, text is dropped, yet the counts and the error
 * list still grow.
 */
#include "tender/filters/orxlog.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "classification/ozmaske.h"
#include "common/date.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/textpage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"

namespace tamo::tender::filters {

namespace {

std::string orxPadLeft(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string orxPadRight(std::string_view s, std::size_t width) {
    std::string out(s);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

std::string orxClock() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &local);
    return buf;
}

// The log is written whole when it closes; a place where it cannot go at
// all (a folder in its way, a folder or log that takes no writes) is known
// before the run.
bool orxLogCreatable(const std::string& file) {
    const std::filesystem::path path = fs::normalizeSeparators(file);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    // A bare file name has an empty parent path, on which access would fail, so the current folder
    // is tested instead.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
    return !std::filesystem::exists(path, ec) || ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

// Only what follows the last dot is replaced: "lv.1.dbf" gives "lv.1.ERR".
std::string filterLogFileName(std::string_view importFile) {
    const auto dot = importFile.rfind('.');
    if (dot == std::string_view::npos) return "ERR";
    return std::string(importFile.substr(0, dot + 1)) + "ERR";
}

ORXLOGFILE::ORXLOGFILE(const std::string& importFile) : ORXLOGFILE(importFile, "ORX/GTE-Import") {}

ORXLOGFILE::ORXLOGFILE(const std::string& importFile, std::string_view title) : file_(filterLogFileName(importFile)) {
    // No file is opened here: open_ means that the test passed and that lines are being accepted.
    open_ = orxLogCreatable(file_);
    if (!open_) {
        // Saying nothing here would let the run end in "done with a log" and an
        // empty viewer, as if no record had failed.
        _XSIRC = -1;
        app::MBOX(0, app::_T("Fehler beim Anlegen der Datei:", "MBOX") + "\r\n" + file_, app::_T("Fehler", "MBOX"),
                  gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return;
    }
    writeLine("Kalkumax");
    writeLine(title);
    writeLine("File:    " + importFile);
    writeLine("Datum:   " + dtoc(Date::today()));
    writeLine("Zeit:    " + orxClock());
    writeLine("");
    writeLine("");
}

// The result is lost here, so a caller that must know whether the log was saved has to call
// DESTROY itself.
ORXLOGFILE::~ORXLOGFILE() {
    if (!closed_) (void)DESTROY();
}

void ORXLOGFILE::writeLine(std::string_view text) {
    if (!open_) return;
    // The log is read as Windows text (the viewer converts only OEM logs).
    text_ += cp::fromUtf8(text, cp::CodePage::CP1252);
    text_ += "\r\n";
}

// The message starts at column 32: 7 characters for the label, 7 for the number, 5 blanks and 12
// for the kind. Longer values are not cut, they push the message to the right.
void ORXLOGFILE::LOG(std::string_view kind, std::string_view message) {
    writeLine("Zeile: " + orxPadLeft(std::to_string(line_), 7) + "     " + orxPadRight(kind, 12) +
              std::string(message));
}

void ORXLOGFILE::LOGERROR(std::string_view message, std::string shown) {
    ++errors_;
    // The line number is stored with the error because line_ moves on with the next record
    // checked.
    errorLines_.push_back({line_, std::string(message), std::move(shown)});
    LOG(kErrorKind, message);
}

std::vector<std::pair<long, std::string>> ORXLOGFILE::errors() const {
    std::vector<std::pair<long, std::string>> out;
    out.reserve(errorLines_.size());
    for (const Logged& e : errorLines_)
        out.emplace_back(e.line, e.shown.empty() ? app::_T(e.message, "MBOX") : e.shown);
    return out;
}

void ORXLOGFILE::LOGWARNING(std::string_view message) {
    ++warnings_;
    LOG(kWarningKind, message);
}

void ORXLOGFILE::LOGCODEPAGE(const dbf::PageChoice& choice) {
    const char* why = nullptr;
    switch (choice.evidence) {
    // A table that names its own code page needs no remark in the log.
    case dbf::PageEvidence::Marked: return;
    case dbf::PageEvidence::Ansi: why = "ihre Umlaute sind ANSI-Zeichen."; break;
    case dbf::PageEvidence::Oem: why = "ihre Umlaute sind OEM-Zeichen."; break;
    case dbf::PageEvidence::Mixed: why = "ihre Umlaute sind teils ANSI-, teils OEM-Zeichen (unklar)."; break;
    case dbf::PageEvidence::NoUmlauts: why = "ihre Texte enthalten keine Umlaute (unklar)."; break;
    case dbf::PageEvidence::Unreadable: why = "ihre Texte konnten nicht gelesen werden (unklar)."; break;
    }
    const std::string page = choice.page == cp::CodePage::CP1252  ? "ANSI (Windows-1252)"
                             : choice.page == cp::CodePage::CP437 ? "OEM (437)"
                                                                  : "OEM (850)";
    writeLine("Zeichensatz: " + page + ", die Tabelle nennt keinen; " + why);
}

// Sets line_ for the whole record, so the check methods call it before they log anything
// themselves.
bool ORXLOGFILE::checkTitle(const dbf::Table& record, const classification::OZMASKE& mask) {
    bool ok = true;
    line_ = static_cast<long>(record.recNo());
    const std::string raw = record.getString("ABSCHNITT");
    std::string title = common::trimSpaces(raw);
    if (title.empty() && mask.STUFIG() != 0) {
        LOGERROR("Ungültiger LV-Titel (leer).");
        ok = false;
    }
    // Blanks inside the title are allowed: "01. 02" is checked as "01.02".
    std::string compact;
    for (char c : title) {
        if (c != ' ') compact += c;
    }
    for (std::size_t pos = 0; pos < compact.size();) {
        const std::size_t start = pos;
        // Steps by whole characters, so that an umlaut appears complete in the message and not as
        // half of its bytes.
        const char32_t c = cp::utf8Next(compact, pos);
        if ((c >= U'0' && c <= U'9') || c == U'.') continue;
        const std::string character = compact.substr(start, pos - start);
        // The character varies, so the display text is put together from a translated fixed part;
        // the whole sentence would be no usable translation key. The loop then ends, which limits
        // a title to one such error.
        LOGERROR("Ungültiger LV-Titel (unerlaubtes Zeichen '" + character + "').",
                 app::_T("Ungültiger LV-Titel, unerlaubtes Zeichen:", "MBOX") + " '" + character + "'");
        ok = false;
        break;
    }
    return ok;
}

bool ORXLOGFILE::CHECKLINE(const dbf::Table& record, const classification::OZMASKE& mask, bool positionIsText) {
    bool ok = checkTitle(record, mask);
    const double position = positionIsText ? num::val(common::trimSpaces(record.getString("POSITION")))
                                           : record.getNumber("POSITION");
    if (position == 0) {
        LOGERROR("Pos == 0");
        ok = false;
    }
    // A missing unit is only a warning and leaves the result as it is.
    if (common::trimSpaces(record.getString("EINHEIT")).empty()) LOGWARNING("Einheit fehlt");
    return ok;
}

// No check ends the method early, so one record can log up to three errors: title, quantity and
// position.
bool ORXLOGFILE::CHECKTUKALINE(const dbf::Table& record, const classification::OZMASKE& mask) {
    bool ok = checkTitle(record, mask);
    if (record.getNumber("MENGE") == 0) {
        LOGERROR("Menge == 0");
        ok = false;
    }
    if (num::val(common::trimSpaces(record.getString("POS"))) == 0) {
        LOGERROR("Pos == 0");
        ok = false;
    }
    return ok;
}

bool ORXLOGFILE::DESTROY() {
    // A repeated call writes nothing and gives the earlier outcome: _XSIRC is -1 after a failed
    // creation test or a failed write.
    if (closed_) return _XSIRC == 0;
    // Set before the write, so that after a failure the destructor does not try again.
    closed_ = true;
    if (!open_) return false;
    writeLine("");
    writeLine("");
    writeLine("Warnungen: " + std::to_string(warnings_));
    writeLine("Fehler: " + std::to_string(errors_));
    // From here on writeLine drops its text, so nothing can follow the totals.
    open_ = false;
    // Beside the old log and renamed over it: a full disk leaves the old
    // log, never half of the new one.
    fs::clearWriteFailure();
    errno = 0;
    if (!fs::writeFileAtomic(fs::normalizeSeparators(file_), text_, false)) {
        // A failure already recorded by the write is kept; otherwise errno, zeroed just before, is
        // noted under the log's name before NOTSAVED is called.
        if (!fs::lastWriteFailure()) fs::noteWriteFailure(file_, errno);
        _XSIRC = -1;
        text_.clear();
        return app::NOTSAVED(0, file_);
    }
    text_.clear();
    return true;
}

}  // namespace tamo::tender::filters
