/*
 * Connects the editor to a catalogue text library loaded at run time, by copying a DBDPOS into the
 * library's state, letting the library's window change it and reading the result back. Loading,
 * resolving the functions and logging in happen together on construction, and loggedIn_ guards the
 * later calls into the library. DBDREFRESH makes the same round trip without the window for the
 * catalogue-linked records and writes unit and short text to the table. Installing the link puts
 * this binding in front of the links present at that moment, which keep answering for
 * standard-text codes.
 */
#include "tender/textsources/dbd.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/apphelpers.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "classification/ozmaske.h"
#include "common/tenderlink.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/plugin/plugin.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/textsourcelinks.h"
#include "tender/textsources/dbdlibrary.h"

namespace tamo::tender {

// ---- the library

std::string DBDLIBRARYPATH(const std::string& dll32) {
    if (dll32.empty()) return {};
    if (dll32.front() == '/') return dll32;
    // With "text.so" the result ends in plugins/text.so and "/opt/text.so" stays as it is, while
    // "sub/text.so" gives an empty path, which SETUPINTERFACE takes as no library.
    if (dll32.find('/') != std::string::npos || dll32.find('\\') != std::string::npos) return {};
    // These two hold no separator and so pass the test above, but joined they would name the
    // plugins folder itself or its parent.
    if (dll32 == "." || dll32 == "..") return {};
    return fs::join(fs::join(app::programDirectory(), "plugins").string(), dll32).string();
}

namespace {

// Callers use c_str() on the returned temporary directly inside the library call; it lives until
// that full call expression ends, so the pointer must not be kept beyond it.
std::string dbdToLibrary(const std::string& text) { return cp::fromUtf8(text, cp::CodePage::CP1252); }

// A buffer as the library expects it: `size` blanks and the closing zero.
std::string dbdBuffer(std::size_t size) {
    std::string buffer(size, ' ');
    buffer.push_back('\0');
    return buffer;
}

// The text the library wrote into a buffer, up to the first zero byte.
std::string dbdFromBuffer(const std::string& buffer) {
    // The blanks before the zero are kept: a 7-character buffer the library left untouched comes
    // back as seven blanks, not as an empty text.
    const auto end = buffer.find('\0');
    return cp::toUtf8(std::string_view(buffer).substr(0, end), cp::CodePage::CP1252);
}

// The function pointers are called only after SETUPINTERFACE found every one of them and the login
// returned 0; loggedIn_ stands for both conditions.
class LIBRARYDBD : public DBD {
public:
    // A failed login does not throw. The object exists all the same, with LOGGEDIN() false and
    // _XSIRC at -1.
    explicit LIBRARYDBD(app::WindowHandle owner) { INIT(owner); }
    ~LIBRARYDBD() override { DESTROY(); }

    bool LOGGEDIN() const override { return loggedIn_; }

    // Makes no new login attempt; after a failed construction it shows the message on every call.
    bool CHECKINIT(app::WindowHandle window) override {
        if (loggedIn_) return true;
        (void)app::MBOX(window, "Kann keine Verbindung zu StLB-Bau aufbauen.", "Fehler",
                        gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return false;
    }

    bool NEWPOS(app::WindowHandle window) override {
        if (!CHECKINIT(window)) return false;
        std::uint16_t mode = 0;
        // An existing position is handed over first and the window opens in mode 1; without one it
        // opens in mode 0.
        if (_XOPOS) {
            (void)POS2DBD();
            mode = 1;
        }
        if (!runLibrary(mode)) return false;
        // A fresh object takes the result, so other holders of the previous shared position keep
        // their old data. It is made only after the library reported success; otherwise _XOPOS
        // stays as it was.
        _XOPOS = std::make_shared<DBDPOS>();
        return DBD2POS();
    }

    bool EDITPOS(app::WindowHandle window) override {
        if (!CHECKINIT(window)) return false;
        // Unlike NEWPOS, the result goes into the same object, so everyone sharing the pointer
        // sees the change. A position created here has nothing to send yet, and the window still
        // opens in mode 1.
        if (!_XOPOS) _XOPOS = std::make_shared<DBDPOS>();
        (void)POS2DBD();
        if (!runLibrary(1)) return false;
        return DBD2POS();
    }

    bool POS2DBD() override {
        // Without identifiers nothing is sent, not even the catalogue; this also makes front()
        // below valid.
        if (!loggedIn_ || !_XOPOS || _XOPOS->_XAIDENTS.empty()) return false;
        const DBDPOS& pos = *_XOPOS;
        (void)setKat_(owner_, dbdToLibrary(pos._XCKATALOG).c_str());
        // Only the first identifier passes _XSITLG. The calls for the following ones have no such
        // argument, so the first call has to come before them.
        const DBDIDENT& first = pos._XAIDENTS.front();
        (void)setFirstIdent_(owner_, first._XSITLG, first._XSIMERKMAL, first._XSIINDEXMERKMAL, first._XSIAUSPRAEGUNG);
        for (std::size_t i = 1; i < pos._XAIDENTS.size(); ++i) {
            const DBDIDENT& id = pos._XAIDENTS[i];
            (void)setNextIdent_(owner_, id._XSIMERKMAL, id._XSIINDEXMERKMAL, id._XSIAUSPRAEGUNG);
        }
        // A position without long text sends no long-text call at all.
        for (std::size_t i = 0; i < pos._XALANGTEXT.size(); ++i) {
            const std::string line = dbdToLibrary(pos._XALANGTEXT[i]);
            if (i == 0)
                (void)setFirstLtxt_(owner_, line.c_str());
            else
                (void)setNextLtxt_(owner_, line.c_str());
        }
        for (const auto& erg : pos._XATEXTERG)
            (void)setTxtErg_(owner_, erg._XSIMERKMAL, dbdToLibrary(erg._XCTEXT).c_str());
        return true;
    }

    bool DBD2POS() override {
        if (!loggedIn_) return false;
        if (!_XOPOS) _XOPOS = std::make_shared<DBDPOS>();
        DBDPOS& pos = *_XOPOS;
        pos._XSILENKURZTEXT = getLenKtxt_(owner_);
        // A negative or zero length becomes 0, which leaves a buffer holding just the closing zero
        // and gives an empty short text.
        const std::size_t shortLength = pos._XSILENKURZTEXT > 0 ? static_cast<std::size_t>(pos._XSILENKURZTEXT) : 0;
        std::string buffer = dbdBuffer(shortLength);
        (void)getKtxt_(owner_, static_cast<std::uint16_t>(shortLength), buffer.data());
        pos._XCKURZTEXT = dbdFromBuffer(buffer);

        (void)pos.RESETIDENTS();
        DBDIDENT first;
        (void)getFirstIdent_(owner_, &first._XSITLG, &first._XSIMERKMAL, &first._XSIINDEXMERKMAL,
                             &first._XSIAUSPRAEGUNG);
        (void)pos.ADDIDENT(first);
        for (;;) {
            DBDIDENT next;
            // The library does not repeat this value for later identifiers, so it is copied from
            // the first: if that has 23, all of them get 23. POS2DBD relies on the same sharing.
            next._XSITLG = first._XSITLG;
            // A result other than 0 ends the list, and the entry being filled at that moment is
            // dropped.
            if (getNextIdent_(owner_, &next._XSIMERKMAL, &next._XSIINDEXMERKMAL, &next._XSIAUSPRAEGUNG) != 0) break;
            (void)pos.ADDIDENT(next);
        }

        buffer = dbdBuffer(DBDEINHEITSIZE);
        (void)getEinheit_(owner_, buffer.data());
        pos._XCEINHEIT = dbdFromBuffer(buffer);

        // Starts at 0 so that a call which leaves it untouched leads to an empty text.
        std::int32_t rtfLength = 0;
        (void)getLenRtf_(owner_, &rtfLength);
        pos._XILENRTF = rtfLength;
        buffer = dbdBuffer(rtfLength > 0 ? static_cast<std::size_t>(rtfLength) : 0);
        (void)getRtf_(owner_, rtfLength, buffer.data());
        pos._XCRTF = dbdFromBuffer(buffer);

        // The old lines go first because the same object may be read into again. The first line is
        // added whatever the call returns, so the list ends up with at least one entry, possibly
        // blank.
        pos._XALANGTEXT.clear();
        buffer = dbdBuffer(DBDLTXTSIZE);
        (void)getFirstLtxt_(owner_, buffer.data());
        pos._XALANGTEXT.push_back(dbdFromBuffer(buffer));
        for (;;) {
            buffer = dbdBuffer(DBDLTXTSIZE);
            if (getNextLtxt_(owner_, buffer.data()) != 0) break;
            pos._XALANGTEXT.push_back(dbdFromBuffer(buffer));
        }

        buffer = dbdBuffer(DBDKENNUNGSIZE);
        (void)getKennung_(owner_, buffer.data());
        pos._XCKENNUNG = dbdFromBuffer(buffer);
        buffer = dbdBuffer(DBDKATALOGSIZE);
        (void)getKatalogName_(owner_, buffer.data());
        pos._XCKATALOG = dbdFromBuffer(buffer);

        (void)pos.RESETTEXTERG();
        // Only negative _XSIMERKMAL values have a text result to fetch: with 12, -3 and 7 there is
        // one call, for -3. The identifiers must therefore have been read before this loop.
        for (const auto& id : pos._XAIDENTS) {
            if (id._XSIMERKMAL >= 0) continue;
            buffer = dbdBuffer(DBDTXTERGSIZE);
            (void)getTxtErg_(owner_, id._XSIMERKMAL, buffer.data());
            (void)pos.ADDTEXTERG({id._XSIMERKMAL, dbdFromBuffer(buffer)});
        }
        return true;
    }

    void DESTROY() override {
        // Makes a second call harmless, such as an explicit DESTROY followed by the destructor.
        if (!loggedIn_) return;
        (void)logout_(owner_);
        // Logging out has to come first, since logout_ points into the code that is unloaded here.
        library_.unload();
        loggedIn_ = false;
    }

private:
    void INIT(app::WindowHandle owner) {
        loggedIn_ = false;
        owner_ = owner;
        // The order matters: login_ is null until SETUPINTERFACE has filled it. A failure in
        // either half ends in the same unload below.
        if (SETUPINTERFACE() && login_(owner_, 2, 0, 0) == 0) {
            loggedIn_ = true;
            return;
        }
        library_.unload();
        _XSIRC = -1;
    }

    template <typename Fn>
    bool resolve(Fn& slot, const char* name) {
        slot = library_.function<Fn>(name);
        return slot != nullptr;
    }

    bool SETUPINTERFACE() {
        // Only the installation's own settings file names the library; a
        // project never brings its own.
        app::OYINIFILE ini(app::_INIFILE("ITSCLASS.INI"));
        const std::string dll32 = ini.GETSTRINGVALUE("SYSTEM", "DLL32", "TAMO_NIL");
        if (dll32 == "TAMO_NIL") return false;
        const std::string path = DBDLIBRARYPATH(dll32);
        if (path.empty()) return false;
        if (!library_.load(path)) return false;
        // The chain stops at the first name not found and leaves the later slots null. INIT then
        // unloads the library, so a partly filled set is never used.
        return resolve(login_, "DBDTLogin") && resolve(logout_, "DBDTLogout") && resolve(enableEx_, "DBDTEnableEx") &&
               resolve(sync_, "DBDTSync") && resolve(getLenKtxt_, "DBDTGetLenKtxt") &&
               resolve(getKtxt_, "DBDTGetKtxt") && resolve(getFirstIdent_, "DBDTGetFirstIdent") &&
               resolve(getNextIdent_, "DBDTGetNextIdent") && resolve(getEinheit_, "DBDTGetEinheit") &&
               resolve(getLenRtf_, "DBDTGetLenRTFLtxt") && resolve(getRtf_, "DBDTGetRTFLtxt") &&
               resolve(getFirstLtxt_, "DBDTGetFirstLtxt") && resolve(getNextLtxt_, "DBDTGetNextLtxt") &&
               resolve(getKennung_, "DBDTGetKennung") && resolve(getKatalogName_, "DBDTGetKatalogName") &&
               resolve(getTxtErg_, "DBDTGetTxtErg") && resolve(setFirstIdent_, "DBDTSetFirstIdent") &&
               resolve(setNextIdent_, "DBDTSetNextIdent") && resolve(setFirstLtxt_, "DBDTSetFirstLtxt") &&
               resolve(setNextLtxt_, "DBDTSetNextLtxt") && resolve(setTxtErg_, "DBDTSetTxtErg") &&
               resolve(setKat_, "DBDTSetKat");
    }

    // Opens the library's own window and waits until it is done with it.
    bool runLibrary(std::uint16_t mode) {
        (void)enableEx_(owner_, mode, 0, "", 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, "");
        // The outcome of the window comes from polling, not from the opening call.
        return SYNC();
    }

    // Between two polls the program's windows are served for up to 50 ms,
    // so they stay responsive without holding a processor busy.
    bool SYNC() {
        // There is no time limit: the loop runs as long as the library answers 0. State 1 is
        // success, 2 ends quietly with false, and another value, say 5, shows "Fehler: 5" before
        // returning false.
        for (;;) {
            app::YIELDMESSAGELOOP();
            const std::int16_t state = sync_(owner_);
            if (state == 1) return true;
            if (state == 2) return false;
            if (state != 0) {
                (void)app::MBOX(app::OYPARENTWINDOW(), app::_T("Fehler: ", "MBOX") + std::to_string(state),
                                app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONINFORMATION, true);
                return false;
            }
            waitForMessages(50);
        }
    }

    static void waitForMessages(int milliseconds) {
        // Without an application object no event loop can run; the wait is skipped and polling
        // goes on without a pause.
        if (!QApplication::instance()) return;
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Set only by a complete INIT and cleared by DESTROY.
    bool loggedIn_ = false;
    app::WindowHandle owner_ = 0;
    plugin::Library library_;
    // These slots point into library_ and are valid only while it is loaded; DESTROY does not
    // reset them.
    DBDTLOGIN login_ = nullptr;
    DBDTLOGOUT logout_ = nullptr;
    DBDTENABLEEX enableEx_ = nullptr;
    DBDTSYNC sync_ = nullptr;
    DBDTGETLENKTXT getLenKtxt_ = nullptr;
    DBDTGETKTXT getKtxt_ = nullptr;
    DBDTGETFIRSTIDENT getFirstIdent_ = nullptr;
    DBDTGETNEXTIDENT getNextIdent_ = nullptr;
    DBDTGETEINHEIT getEinheit_ = nullptr;
    DBDTGETLENRTFLTXT getLenRtf_ = nullptr;
    DBDTGETRTFLTXT getRtf_ = nullptr;
    DBDTGETFIRSTLTXT getFirstLtxt_ = nullptr;
    DBDTGETNEXTLTXT getNextLtxt_ = nullptr;
    DBDTGETKENNUNG getKennung_ = nullptr;
    DBDTGETKATALOGNAME getKatalogName_ = nullptr;
    DBDTGETTXTERG getTxtErg_ = nullptr;
    DBDTSETFIRSTIDENT setFirstIdent_ = nullptr;
    DBDTSETNEXTIDENT setNextIdent_ = nullptr;
    DBDTSETFIRSTLTXT setFirstLtxt_ = nullptr;
    DBDTSETNEXTLTXT setNextLtxt_ = nullptr;
    DBDTSETTXTERG setTxtErg_ = nullptr;
    DBDTSETKAT setKat_ = nullptr;
};

}  // namespace

// Never returns null; ask LOGGEDIN() or CHECKINIT() whether the library can be used.
std::unique_ptr<DBD> makeLibraryDbd(app::WindowHandle owner) { return std::make_unique<LIBRARYDBD>(owner); }

// ---- the refresh

std::int16_t DBDREFRESH(app::WindowHandle owner) {
    const auto pa = KXGETPA(app::ownWidgetOf(owner), app::projectFile(GETKXSET()));
    if (!pa) return 1;
    classification::OZMASKE mask(pa->_XCOZMASKE);
    const int revision = common::currentRevisionNumber();
    LV lv(app::projectFile(KXDBNAME(revision, "KXLVPOS.DBF")), app::projectFile(KXDBNAME(revision, "KXLVPOS.NTX")),
          mask, *pa, false);
    if (lv._XSIRC != 0 || !lv.ODB()) return 1;
    app::OXDBSERVER& db = *lv.ODB();
    // One login serves the whole run; each return below logs out through the destructor.
    const auto dbd = makeLibraryDbd(owner);
    const int unitWidth = db.field(db.fieldPosOf("EINHEIT")).length;
    // The login is tested at the first catalogue-linked record only, so a revision without such
    // records returns 0 and shows no message even where no library is installed.
    bool tested = false;
    for (db.goTop(); !db.eof(); db.skip(1)) {
        if (GETLBTYPE(db.getString("MATCODE")) != 5) continue;
        if (!tested) {
            if (!dbd->CHECKINIT(owner)) return 1;
            tested = true;
        }
        auto pos = std::make_shared<DBDPOS>();
        (void)pos->TAG2DATA(db.getMemo("KNRKT"));
        pos->_XALANGTEXT = common::MEMO2ARRAYCRLF(db.getMemo("LANGTEXT"));
        // The binding shares this object, so what DBD2POS reads back appears in pos below.
        dbd->_XOPOS = pos;
        // The login is already proven here, so false means the record's KNRKT yielded no
        // identifiers; such a record stays unchanged.
        if (!dbd->POS2DBD()) continue;
        (void)dbd->DBD2POS();
        // With a field width of 4, "Stck" is stored, while for a five-character unit only KURZTEXT
        // is written.
        std::vector<std::pair<app::FieldRef, Value>> values;
        // A unit wider than the field is never cut: the stored one stays.
        if (static_cast<int>(cp::utf8Length(pos->_XCEINHEIT)) <= unitWidth)
            values.push_back({"EINHEIT", Value(pos->_XCEINHEIT)});
        values.push_back({"KURZTEXT", Value(pos->_XCKURZTEXT)});
        // The first refused write ends the run. Records handled before it are not rolled back
        // here.
        if (!db.PUTDATA(values, false)) {
            (void)app::NOTSAVED(owner, db.getString("OZ", true));
            return 1;
        }
    }
    return 0;
}

// ---- the editor's link

namespace {

// Takes the library binding for the editor and hands everything else to the
// links installed before.
class CatalogueLibraryLinks : public TextSourceLinks {
public:
    // Holds a reference only, so the earlier links must outlive this object.
    explicit CatalogueLibraryLinks(TextSourceLinks& before) : before_(before) {}
    bool GETSTLBPOSDATA(app::OXDBSERVER& book, const std::string& code, POSDATA& out) override {
        return before_.GETSTLBPOSDATA(book, code, out);
    }
    std::unique_ptr<DBD> makeDbd(app::WindowHandle owner) override { return makeLibraryDbd(owner); }

private:
    TextSourceLinks& before_;
};

}  // namespace

void installCatalogueTextLibrary() {
    // Built on the first call only, before it is installed, so before_ refers to the earlier
    // links. A second call installs the same object again and cannot wrap it in itself, which
    // would make GETSTLBPOSDATA recurse without end.
    static CatalogueLibraryLinks links(textSourceLinks());
    setTextSourceLinks(&links);
}

}  // namespace tamo::tender
