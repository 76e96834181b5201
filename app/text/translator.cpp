#include "app/text/translator.h"

#include <algorithm>
#include <cstring>

#include "app/text/termtable.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "common/trace.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::app {

namespace {

constexpr int kTagWidth = 40;

T* g_translator = nullptr;

std::string& lastDialogClass() {
    static std::string name;
    return name;
}

std::string padTag(const std::string& category) {
    std::string tag = cp::utf8Left(category, kTagWidth);
    const std::size_t len = cp::utf8Length(tag);
    if (len < kTagWidth) tag.append(kTagWidth - len, ' ');
    return tag;
}

// Counts nested translations: a prompt shown while the term table is being
// opened is itself translated and must not open the table again.
struct Depth {
    explicit Depth(int& d) : d_(d) { ++d_; }
    ~Depth() { --d_; }
    int& d_;
};

// A message is often put together from terms and values: "Tabelle " + name +
// " kann nicht geöffnet werden.". A term keeps its leading blank in the
// table (" cannot be opened."), but a table field cannot keep a trailing
// one, so the one blank that joins a term to the value after it is given
// back where the request ends in it. A text padded by a table field comes
// with a run of blanks and is shown trimmed.
std::string withTrailingBlankOf(const std::string& request, std::string term) {
    const std::size_t n = request.size();
    if (!term.empty() && n >= 2 && request[n - 1] == ' ' && request[n - 2] != ' ' && term.back() != ' ')
        term.push_back(' ');
    return term;
}

}  // namespace

std::string _T(const std::string& text, const std::string& category) {
    const OYSETUP* app = appObject();
    if (!app || !app->_XLTRANSLATE) return text;
    if (common::isEmptyText(text)) return text;
    const std::string cat = category.empty() ? std::string("APP_PROMPT") : category;
    if (text.find("\r\n") != std::string::npos) {
        std::string out;
        const auto lines = common::MEMO2ARRAYCRLF(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i) out += "\r\n";
            out += _T(lines[i], cat);
        }
        return out;
    }
    T* t = translator();
    if (!t) return text;
    return t->TRANSLATE(cat, text);
}

T* translator() { return g_translator; }
void setTranslator(T* t) { g_translator = t; }

void setLastShownDialogClass(std::string className) { lastDialogClass() = std::move(className); }
const std::string& lastShownDialogClass() { return lastDialogClass(); }

T::T(std::string masterDataDir) : dir_(std::move(masterDataDir)) {
    const OYSETUP* app = appObject();
    if (dir_.empty() && app) dir_ = app->CSOFT2();
    {
        OYINIFILE ini(fs::join(dir_, "OXLANG.INI").string());
        online_ = ini.GETBOOLVALUE("GENERAL", "GUI-TRANSLATOR", false);
        // Written back so that the switch shows in the file; best effort.
        (void)ini.SETBOOLVALUE("GENERAL", "GUI-TRANSLATOR", online_);
    }
    if (!app || !app->_XLTRANSLATE) {
        sirc_ = -1;
        return;
    }
    if (INITDATA()) {
        loaded_ = true;
        RESETCACHE();
    } else {
        sirc_ = -1;
    }
}

T::~T() {
    if (g_translator == this) g_translator = nullptr;
}

std::string T::tablePath() const { return fs::join(dir_, "OXLANG.DBF").string(); }
std::string T::indexPath() const { return fs::join(dir_, "OXLANG.IX1").string(); }
std::string T::logPath() const { return fs::join(dir_, "OXLANG.LOG").string(); }
std::string T::cadFilePath() const { return fs::join(dir_, "OXLANG.CAD").string(); }

bool T::OPENDB() {
    if (odb_ && odb_->isOpen()) return true;
    odb_.reset();
    return app::OPENDBSHARED(tablePath(), {{indexPath(), "TTAG + TNAT"}}, false, odb_, true);
}

void T::CLOSEDB() {
    if (odb_) app::CLOSEDB(odb_.get());
    odb_.reset();
}

std::string T::TRANSLATE(const std::string& category, const std::string& textIn) {
    if (IS_THIS_STRING_NUMERIC(textIn)) return textIn;
    std::string text = FIXASIAEAST(termtable::unmarked(textIn));
    if (common::isEmptyText(text)) return text;  // a bare marker

    const std::string key = common::trimSpaces(category) + common::trimSpaces(text);
    std::string result;
    std::uint32_t recNo = 0;
    bool cached = false;
    for (const auto& e : cache_) {
        if (e.key == key) {
            result = e.foreign;
            recNo = e.recNo;
            cached = true;
            break;
        }
    }
    if (!cached && given_.count(common::trimSpaces(text)) != 0) return textIn;
    if (!cached) {
        // Nested: the open routine's own prompt; show it as written.
        if (depth_ > 0) return textIn;
        Depth guard(depth_);
        // While a translation dialog holds the table open, use it and leave it open.
        const bool wasOpen = odb_ && odb_->isOpen();
        if (wasOpen || OPENDB()) {
            if (SEEKTERM(category, text)) result = common::rtrimSpaces(odb_->getString("TFOR"));
            recNo = odb_->eof() ? 0 : odb_->recNo();
            if (!wasOpen) CLOSEDB();
        }
    }
    if (online_ && recNo != 0) noteHit(recNo, !result.empty());
    if (result.empty()) return online_ ? "!L!" + text : std::string("<<untranslated>>");
    if (termtable::isBlankMarker(result)) return {};
    if (result != text) given_.insert(common::trimSpaces(result));
    return withTrailingBlankOf(text, result);
}

void T::noteHit(std::uint32_t recNo, bool hit) {
    for (const auto& h : hits_)
        if (h.recNo == recNo) return;
    hits_.push_back({recNo, hit});
}

bool T::INITDATA() {
    if (!OPENDB()) return false;
    cache_.clear();
    for (odb_->goTop(); !odb_->eof(); odb_->skip()) {
        const std::string tag = common::trimSpaces(odb_->getString("TTAG"));
        const std::string foreign = common::rtrimSpaces(odb_->getString("TFOR"));
        if (tag == "_ARX" || foreign.empty()) continue;
        cache_.push_back({tag + common::trimSpaces(odb_->getString("TNAT")), foreign, odb_->recNo()});
    }
    CLOSEDB();
    return true;
}

void T::RESETCACHE(bool all) {
    if (all) {
        hits_.clear();
        std::error_code ec;
        std::filesystem::remove(fs::resolvePath(logPath()), ec);
        return;
    }
    hits_.erase(std::remove_if(hits_.begin(), hits_.end(), [](const Hit& h) { return h.hit; }), hits_.end());
}

bool T::SEEKTERM(const std::string& category, const std::string& nativeIn) {
    if (!odb_ || !odb_->isOpen()) return false;
    const std::string tag = padTag(category);
    std::string native = common::trimSpaces(nativeIn);
    // A text wider than the field is stored cut; look for it the same way,
    // so it is not appended again at every request.
    const int natPos = odb_->fieldPos("TNAT");
    if (natPos > 0) native = common::trimSpaces(cp::utf8Left(native, odb_->field(natPos).length));
    if (native.empty()) return false;  // never a term of its own

    odb_->seek(tag + native, true);
    while (!odb_->eof()) {
        const std::string recTag = odb_->getString("TTAG");
        const std::string recNat = odb_->getString("TNAT");
        if (common::rtrimSpaces(recTag) != common::rtrimSpaces(tag) || recNat.rfind(native, 0) != 0) break;
        if (common::trimSpaces(recNat) == native) {
            if (common::trimSpaces(odb_->getString("TFOR")).empty() && odb_->LOCKREC("Unresolved Term: " + native)) {
                // Where the term was asked for is noted for the translators
                // when it can be; the search's answer does not depend on it.
                odb_->FIELDPUT(std::string("TCODE"), Value(BUILDCALLSTACKSTRING()));
                (void)odb_->commit();
                odb_->unlock();
            }
            return true;
        }
        odb_->skip();
    }
    if (odb_->appendBlank() && odb_->LOCKREC("New Term: " + native)) {
        // The new term is noted for the translators when it can be; the
        // search answers "not found" either way.
        odb_->FIELDPUT(std::string("TTAG"), Value(FIXASIAEAST(tag)));
        odb_->FIELDPUT(std::string("TNAT"), Value(native));
        odb_->FIELDPUT(std::string("TCODE"), Value(BUILDCALLSTACKSTRING()));
        (void)odb_->commit();
        odb_->unlock();
    }
    return false;
}

bool T::SAVETERM(std::uint32_t recNo, const std::string& foreign) {
    return odb_ && odb_->isOpen() && termtable::saveForeign(*odb_, recNo, foreign);
}

std::string T::FIXASIAEAST(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = cp::utf8Next(text, pos);
        switch (c) {
        case U'\u00E4': out += "ae"; break;
        case U'\u00C4': out += "AE"; break;
        case U'\u00FC': out += "ue"; break;
        case U'\u00DC': out += "UE"; break;
        case U'\u00F6': out += "oe"; break;
        case U'\u00D6': out += "OE"; break;
        case U'\u00DF': out += "ss"; break;
        case U'\u00B0':
        case U'\u00B2': out += "_"; break;
        default: out.append(text.substr(start, pos - start)); break;
        }
        if (pos == start) ++pos;  // never stall on a broken byte
    }
    return out;
}

std::string T::BUILDCALLSTACKSTRING() {
    std::string out = lastDialogClass() + " >>";
    for (const auto& f : trace::stack()) {
        const std::string name = f.routine ? f.routine : "";
        if (name.find("OXBASEDIALOG") != std::string::npos) continue;
        out += name + "(" + std::to_string(f.line) + ")|";
    }
    return out;
}

bool T::GETLOGFILEDATA() {
    if (!odb_ || !odb_->isOpen()) return false;
    if (!fs::fileExists(logPath())) return true;
    OYINIFILE log(logPath());
    for (const auto& [section, hit] : {std::pair<const char*, bool>{"HITS", true}, {"NONHITS", false}}) {
        const std::string name = section;
        const int n = COUNTEDENTRIES(log, section, "HowMany", [&name](int i) {
            return COUNTEDENTRY{name, "REC" + std::to_string(i)};
        });
        for (int i = 1; i <= n; ++i) {
            const std::string text = log.GETSTRINGVALUE(section, "REC" + std::to_string(i));
            SEEKTERM("_ARX", text);
            const std::uint32_t rec = odb_->eof() ? 0 : odb_->recNo();
            if (rec != 0) noteHit(rec, hit);
        }
    }
    return true;
}

bool T::WRITECADFILE() {
    if (!odb_ || !odb_->isOpen()) return false;
    auto oneLine = [](std::string s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;  // CR LF counts as one break
            if (s[i] == '\n')
                out += "\\n";
            else
                out += s[i];
        }
        return out;
    };
    std::string text;
    const std::uint32_t keep = odb_->recNo();
    for (odb_->goTop(); !odb_->eof(); odb_->skip()) {
        if (common::trimSpaces(odb_->getString("TTAG")) != "_ARX") continue;
        const std::string foreign = common::rtrimSpaces(odb_->getString("TFOR"));
        if (common::trimSpaces(foreign).empty()) continue;
        text += oneLine(common::rtrimSpaces(odb_->getString("TNAT"))) + "\r\n";
        text += oneLine(foreign) + "\r\n";
    }
    if (keep) odb_->goTo(keep);
    return fs::writeFileAtomic(cadFilePath(), cp::fromUtf8(text, cp::CodePage::CP1252), false);
}

bool T::DESTROY() {
    if (!loaded_) return false;
    CLOSEDB();
    return true;
}

}  // namespace tamo::app
