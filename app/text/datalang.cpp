/*
 * Translates data texts through the term table of one current language. LOADLANG builds the
 * language list, LOADFROMCP or SETLANG picks an entry and opens its table, and TRANSLATE and
 * TRANSLATEREVERSE search it through SEEKTERM. Language 1 has no table, so its texts pass through
 * unchanged. Index order 1 is the resting state these methods share: SEEKTERM reads the order to
 * decide which field to search and whether an unknown term is added.
 */
#include "app/text/datalang.h"

#include "app/text/termtable.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/inputcheck.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"

namespace tamo::app {

std::string _L(const std::string& text) {
    if (common::isEmptyText(text)) return text;
    OYLANGMANAGER* m = _LGETOBJECT();
    return m ? m->TRANSLATE(text) : text;
}

OYLANGMANAGER* _LGETOBJECT() {
    OYSETUP* app = appObject();
    if (!app || !app->_XODEFAULTS) return nullptr;
    return dynamic_cast<OYLANGMANAGER*>(app->_XODEFAULTS->_XOLANGMAN.get());
}

OYLANGMANAGER::OYLANGMANAGER(OYDEFAULTS* owner, std::string masterDataDir)
    : owner_(owner), dir_(std::move(masterDataDir)) {}

OYLANGMANAGER::~OYLANGMANAGER() { DETROY(); }

std::string OYLANGMANAGER::masterDataDir() const {
    if (!dir_.empty()) return dir_;
    return app::masterDataDirectory();
}

std::string OYLANGMANAGER::tablePath(const OYLANG& language) const {
    // The data path is joined to the file name as it stands, so "EN\" gives EN\OYLANG.DBF but "EN"
    // would give ENOYLANG.DBF.
    return fs::join(masterDataDir(), language._XCDATAPATH + "OYLANG.DBF").string();
}

OYDEFAULTS* OYLANGMANAGER::defaults() const {
    if (owner_) return owner_;
    OYSETUP* app = appObject();
    return app ? app->_XODEFAULTS.get() : nullptr;
}

// Rebuilding the list destroys the old OYLANG objects, so pointers obtained earlier from SEEKLANG
// or current() must not be used afterwards.
bool OYLANGMANAGER::LOADLANG() {
    OYINIFILE ini(fs::join(masterDataDir(), "OYLANG.INI").string());
    projectDefault_ = ini.GETINTVALUE("LANGUAGES", "PROJECTDEFAULT", 1);
    DETROY();
    languages_.clear();
    // Language 1 goes in first, so current_ has a target even when the INI lists nothing, and
    // SEEKLANG finds this entry before a listed one with ID 1.
    languages_.push_back(std::make_unique<OYLANG>(1, _T("Deutsch", "LANGMAN"), ""));
    current_ = languages_.front().get();
    const int n = COUNTEDENTRIES(ini, "LANGUAGES", "HowMany", [](int i) {
        return COUNTEDENTRY{"LANGUAGES", "LANG" + std::to_string(i) + "ID"};
    });
    for (int i = 1; i <= n; ++i) {
        const std::string lang = "LANG" + std::to_string(i);
        languages_.push_back(std::make_unique<OYLANG>(ini.GETINTVALUE("LANGUAGES", lang + "ID", 0),
                                                      ini.GETSTRINGVALUE("LANGUAGES", lang + "DESCR"),
                                                      ini.GETSTRINGVALUE("LANGUAGES", lang + "DATAPATH")));
    }
    return true;
}

bool OYLANGMANAGER::LOADFROMCP() {
    OYDEFAULTS* store = defaults();
    if (!store) return false;
    const Value v = store->GETDEFAULT("OYLANG", Value(projectDefault_));
    // The setting may be held as text or as a number. A number that is not in the list leaves the
    // current language as it was.
    const int number = v.isText() ? static_cast<int>(num::val(v.text())) : static_cast<int>(v.numberOr(0));
    const OYLANG* lang = SEEKLANG(number);
    if (!lang) return false;
    SETLANG(lang);
    return true;
}

void OYLANGMANAGER::STORETOCP(const OYLANG* language) {
    SETLANG(language);
    // current_ is read after SETLANG, so a null language or a table that failed to open stores 1,
    // not the requested number.
    if (OYDEFAULTS* store = defaults()) store->SETDEFAULT("OYLANG", Value(current_ ? current_->_XIID : 1));
}

bool OYLANGMANAGER::SETLANG(const OYLANG* language) {
    current_ = language;
    DETROY();
    if (!language || language->_XIID == 1) return true;
    app::OXDBSERVERPTR db;
    const std::string dbf = tablePath(*language);
    const std::string folder = fs::folderOf(dbf);
    // The list order fixes the index numbers: TNAT is order 1 and TFOR order 2, as setOrder and
    // SEEKTERM expect.
    if (app::OPENDBSHARED(
            dbf, {{fs::join(folder, "OYLANG.IX1").string(), "TNAT"}, {fs::join(folder, "OYLANG.IX2").string(), "TFOR"}},
            false, db)) {
        table_ = std::move(db);
        return true;
    }
    current_ = SEEKLANG(1);
    return false;
}

const OYLANG* OYLANGMANAGER::SEEKLANG(int number) const {
    for (const auto& l : languages_)
        if (l->_XIID == number) return l.get();
    return nullptr;
}

std::string OYLANGMANAGER::TRANSLATE(const std::string& textIn) {
    if (!current_ || NATIVE() || !table_ || IS_THIS_STRING_NUMERIC(textIn)) return textIn;
    // A text that already carries the marker is looked up under its plain form.
    const std::string text = termtable::unmarked(textIn);
    std::string result;
    if (SEEKTERM(text)) result = common::rtrimSpaces(table_->getString("TFOR"));
    if (result.empty()) return "!L!" + text;
    // An empty TFOR means not yet translated, while the blank marker is a deliberately empty
    // translation, hence two separate tests.
    if (termtable::isBlankMarker(result)) return {};
    return result;
}

std::string OYLANGMANAGER::TRANSLATEREVERSE(const std::string& text) {
    if (!current_ || NATIVE() || !table_ || IS_THIS_STRING_NUMERIC(text)) return text;
    table_->setOrder(2);
    std::string result;
    if (SEEKTERM(text)) result = common::rtrimSpaces(table_->getString("TNAT"));
    // Back to native order, or the next TRANSLATE would search TFOR.
    table_->setOrder(1);
    if (result.empty()) return "!LR!" + text;
    if (termtable::isBlankMarker(result)) return {};
    return result;
}

bool OYLANGMANAGER::SEEKTERM(const std::string& textIn) {
    if (!table_) return false;
    const bool nativeOrder = table_->order() == 1;
    const char* field = nativeOrder ? "TNAT" : "TFOR";
    std::string text = common::trimSpaces(textIn);
    const int pos = table_->fieldPos(field);
    // A field holds only its own width, so a longer text is cut alike; uncut it would never match
    // and would be appended on each request.
    if (pos > 0) text = common::trimSpaces(cp::utf8Left(text, table_->field(pos).length));
    if (text.empty()) return false;  // never a term of its own
    table_->seek(text, true);
    while (!table_->eof()) {
        const std::string value = table_->getString(field);
        // Entries that merely begin with the text are stepped over: for "Rohr", "Rohrbogen" passes
        // this test but fails the equality below.
        if (value.rfind(text, 0) != 0) break;
        if (common::trimSpaces(value) == text) return true;
        table_->skip();
    }
    // Only a native text is a new term; an unknown foreign text is not one.
    if (!nativeOrder) return false;
    if (table_->appendBlank() && table_->LOCKREC("Neues Sprachelement: " + text)) {
        // The new term is noted for the translators when it can be; the
        // search answers "not found" either way.
        table_->FIELDPUT(std::string("TNAT"), Value(text));
        (void)table_->commit();
        table_->unlock();
    }
    return false;
}

bool OYLANGMANAGER::SAVETERM(std::uint32_t recNo, const std::string& foreign) {
    return table_ && termtable::saveForeign(*table_, recNo, foreign);
}

void OYLANGMANAGER::DETROY() {
    if (table_) app::CLOSEDB(table_.get());
    table_.reset();
}

}  // namespace tamo::app
