/*
 * Keeps the circuits of the distribution boards in a dBASE table and shows them in a list view. A
 * circuit's key, OBOZ1, is the board or busbar OZ padded to the title width plus a four-digit
 * position, so the circuits of one board form an unbroken run in the OBOZ1 index. Methods share
 * the table's current record: a seek or a walk sets it, and the helpers that read fields or build
 * a row work on it. Edits lock a record, write, commit and unlock, and refer to the row's OZ,
 * which the list carries as a hidden value. When the structure changes, its notices are carried
 * over to the keys and links of the circuits.
 */
#include "boards/uvdata.h"

#include <algorithm>
#include <any>
#include <cstdlib>

#include <QPixmap>
#include <QWidget>

#include "app/text/translator.h"
#include "app/ui/controlhelpers.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "boards/schematicdata.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/resources.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

namespace tamo::boards {

namespace {

// Fills with zeros from the left: 7 at width 4 gives 0007. A number that is already wider is not
// cut, so callers have to keep to the range.
std::string lead0(int n, int width) {
    std::string s = std::to_string(n);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width - static_cast<int>(s.size())), '0');
    return s;
}

// The product as the list shows it: width 7, 2 decimals, trimmed.
std::string powerText(double v) { return common::trimSpaces(num::toText(v, 7, 2)); }

QPixmap listImage(const common::RESOURCEIMAGE& r) { return r.pixmap().scaled(16, 16); }

}  // namespace

std::string circuitRecordText(const app::OXDBSERVER& table, const std::string& circuitOz) {
    return table.path() + ": " + common::trimSpaces(circuitOz);
}

UVDATA::UVDATA(const classification::OZMASKE* mask, OXVDATA* symbolData, std::string mode, std::string symbolFolder,
               const std::string& folder)
    : mask_(mask), symbols_(symbolData), mode_(std::move(mode)), folder_(std::move(symbolFolder)) {
    // An empty folder means the current project. On failure _XSIRC is -1 and db_ stays null, a
    // state the editing methods test for before they touch the table.
    if (!OPENDBS(folder.empty() ? app::currentProjectDirectory() : folder)) _XSIRC = -1;
}

// DESTROY may already have been called by the owner; with db_ reset the second call does nothing.
UVDATA::~UVDATA() { DESTROY(); }

bool UVDATA::OPENDBS(const std::string& folder) {
    const std::string base = fs::join(folder, "UVDATA" + mode_).string();
    app::OXDBSERVERPTR db;
    if (!app::OPENDBSHARED(base + ".DBF", {{base + ".IX1", "OBOZ1"}, {base + ".IX2", "OBOZ2"}}, true, db)) return false;
    db_ = std::move(db);
    // Order 1 is the OBOZ1 index. The seeks by OZ and the walks with belongsTo depend on it, so
    // code that changes the order has to put it back.
    db_->setOrder(1);
    return true;
}

void UVDATA::DESTROY() {
    if (db_) app::CLOSEDB(db_.get());
    db_.reset();
}

// ---- OZs ----------------------------------------------------------------------------------------

int UVDATA::titleWidth() const { return mask_ ? mask_->SITITELSIZE() : 20; }

// Pads with blanks to the title width and leaves a longer OZ as it is. Padding twice changes
// nothing.
std::string UVDATA::FORMATSTRUCTOZ(const std::string& structOz) const {
    std::string s = structOz;
    if (static_cast<int>(s.size()) < titleWidth()) s.resize(static_cast<std::size_t>(titleWidth()), ' ');
    return s;
}

// With a title width of 20, board 01 and position 7 give 01, 18 blanks and 0007, 24 characters in
// all. Fixed widths and leading zeros make the text order of the index the order of the positions.
std::string UVDATA::BUILDOZ(const std::string& structOz, int position) const {
    return FORMATSTRUCTOZ(structOz) + lead0(position, 4);
}

// The counterpart of BUILDOZ: takes the title part and drops the padding and the position. A text
// shorter than the title width is used whole.
std::string UVDATA::EXTRACTSTRUCTFROMOZ(const std::string& circuitOz) const {
    return common::trimSpaces(
        circuitOz.substr(0, std::min<std::size_t>(circuitOz.size(), static_cast<std::size_t>(titleWidth()))));
}

// Takes up to four characters from the fourth on and drops leading zeros: ABC0012 gives 12. A text
// under four characters, or blanks in that place, gives the empty string; a part that does not
// start with a number gives 0.
std::string UVDATA::EXTRACTPAGEFROMOBOZ3(const std::string& pageOz) {
    if (pageOz.size() < 4) return {};
    const std::string part = common::trimSpaces(pageOz.substr(3, 4));
    if (part.empty()) return {};
    return std::to_string(std::atoi(part.c_str()));
}

// On success the circuit is the current record, which is what callers go on to read, lock or show.
bool UVDATA::SEEKOZ(const std::string& oz) { return db_ && db_->seek(oz); }

std::string UVDATA::field(const char* name) const { return db_->getString(name); }

// Compares the start of the current record's OBOZ1. The argument has to be padded: a bare 01 would
// also match a board 0102, while the blanks behind a padded 01 rule that out.
bool UVDATA::belongsTo(const std::string& padded) const {
    if (db_->eof()) return false;
    const std::string v = field("OBOZ1");
    return v.size() >= padded.size() && v.compare(0, padded.size(), padded) == 0;
}

// ---- editing ------------------------------------------------------------------------------------

std::vector<std::string> UVDATA::INSERTRECORDS(const std::string& currentOz, std::string& structOz, int count,
                                               bool insertBefore) {
    // Makes room and answers the OZs for count new circuits, but appends none; that is left to
    // INSREC and PASTERECORDS. The caller's structOz is padded in place. An empty answer means
    // refused or failed.
    structOz = FORMATSTRUCTOZ(structOz);
    // The position has four digits.
    auto tooMany = [&](int last) {
        if (last <= 9999) return false;
        app::MBOX(app::OYPARENTWINDOW(), "Eine Verteilung oder Sammelschiene hat höchstens 9999 Abgänge.", "Info",
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return true;
    };
    std::vector<std::string> result;
    // A board without circuits needs no renumbering: the new ones get positions 1 to count.
    if (!db_ || !db_->seek(structOz) || !belongsTo(structOz)) {
        if (tooMany(count)) return {};
        for (int i = 1; i <= count; ++i) result.push_back(BUILDOZ(structOz, i));
        return result;
    }

    const std::string current = common::trimSpaces(currentOz);
    // The first walk only plans, by record number. Writing OBOZ1 during the walk would move
    // records within the index that the walk follows.
    std::vector<std::pair<std::uint32_t, std::string>> renumber;
    int n = 0;
    // Numbers the circuits before the current one from 1 again, which also closes gaps left by
    // deletions. If the current OZ is empty or not on this board, the walk reaches the end and the
    // new circuits go there.
    while (belongsTo(structOz) && common::trimSpaces(field("OBOZ1")) != current) {
        renumber.push_back({db_->recNo(), BUILDOZ(structOz, ++n)});
        db_->skip(1);
    }
    // Behind the current circuit means that it takes its number before the new ones do.
    if (!insertBefore && belongsTo(structOz)) {
        renumber.push_back({db_->recNo(), BUILDOZ(structOz, ++n)});
        db_->skip(1);
    }
    result.clear();
    // With positions 1, 2, 3, the current circuit 2 and one new circuit behind it, 1 and 2 keep
    // their numbers, the new one gets 3 and the old 3 becomes 4.
    for (int i = 0; i < count; ++i) result.push_back(BUILDOZ(structOz, ++n));
    while (belongsTo(structOz)) {
        renumber.push_back({db_->recNo(), BUILDOZ(structOz, ++n)});
        db_->skip(1);
    }
    // n now counts old and new circuits together, and nothing has been written yet.
    if (tooMany(n)) return {};
    // Every lock first: a board half renumbered would hold two circuits
    // under one OZ.
    for (const auto& [recno, oz] : renumber) {
        db_->goTo(recno);
        if (!db_->LOCKREC(common::trimSpaces(field("OBOZ1")))) {
            db_->unlock();
            return {};
        }
    }
    // A write that fails puts the circuits already renumbered back.
    struct Before {
        std::uint32_t recno;
        std::string oboz1, oboz2;
    };
    std::vector<Before> done;
    for (const auto& [recno, oz] : renumber) {
        db_->goTo(recno);
        // The old keys are noted before the write so that a later failure can restore them. OBOZ2
        // is emptied along with each new OBOZ1.
        const Before before{recno, field("OBOZ1"), field("OBOZ2")};
        if (db_->putString("OBOZ2", "") && db_->putString("OBOZ1", oz) && db_->commit()) {
            done.push_back(before);
            continue;
        }
        for (const auto& b : done) {
            // Best effort: the box below names the circuit that failed.
            (void)(db_->goTo(b.recno) && db_->putString("OBOZ1", b.oboz1) && db_->putString("OBOZ2", b.oboz2) &&
                   db_->commit());
        }
        db_->unlock();
        app::NOTSAVED(app::OYPARENTWINDOW(), circuitRecordText(*db_, before.oboz1));
        return {};
    }
    db_->unlock();
    return result;
}

std::string UVDATA::INSREC(std::string& structOz, const std::string& currentOz, bool insertBefore) {
    if (!db_) return {};
    std::optional<data::RecordArray> templ;
    // The current circuit serves as the pattern. It has to be read before INSERTRECORDS, which
    // moves the current record and may give that circuit another OZ.
    if (!common::trimSpaces(currentOz).empty() && db_->seek(currentOz)) templ = data::DBF2ARRAY(*db_);
    const auto ozs = INSERTRECORDS(currentOz, structOz, 1, insertBefore);
    if (ozs.empty()) return {};
    if (!db_->appendBlank() || !db_->LOCKREC(app::_T("Neuer Datensatz"))) {
        db_->unlock();
        return {};
    }
    int number = 1;
    bool ok = true;
    if (templ) {
        data::ARRAY2DBF(*db_, *templ);
        // The new circuit counts on from its pattern: 7 gives 8. Without a pattern it starts at 1
        // with the factor GLF set to 1, since a factor of 0 would make the power in the list 0.
        number = static_cast<int>(data::GETARRAYFIELDVAL(*templ, "STRKRNR").numberOr(0)) + 1;
    } else {
        ok = db_->putNumber("GLF", 1);
    }
    // These fields come after the pattern's image because they replace what it brought: the OZ,
    // the number and the link to the cable manager.
    ok = ok && db_->putString("OBOZ1", ozs.front()) && db_->putNumber("STRKRNR", number) &&
         db_->putNumber("STRKRNRI", 0) && db_->putString("OZI", "");
    ok = ok && db_->commit();
    db_->unlock();
    if (!ok) {
        app::NOTSAVED(app::OYPARENTWINDOW(), circuitRecordText(*db_, ozs.front()));
        return {};
    }
    return ozs.front();
}

// False means that the circuit is not there, its lock was refused or a write failed. The chain
// stops at the first field that cannot be written, and the lock is released either way.
bool UVDATA::SAVEREC(const std::string& circuitOz, const CircuitValues& v) {
    if (!db_ || !db_->seek(circuitOz) || !db_->found()) return false;
    if (!db_->LOCKREC(common::trimSpaces(circuitOz))) return false;
    // The first further symbol goes to SYM2 and the rest to the memo, each closed by a line break:
    // A, B, C gives SYM2 = A and AVSYM = B, break, C, break.
    std::string avsym;
    for (std::size_t i = 1; i < v.furtherSymbols.size(); ++i) avsym += v.furtherSymbols[i] + "\r\n";
    const bool ok = db_->putString("OBOZ3", v.busbarLink) && db_->putNumber("STRKRNR", v.number) &&
                    db_->putString("FNAME", v.symbol) && db_->putString("PHASE", v.phase) &&
                    db_->putLogical("FF", v.pageBreak) && db_->putNumber("GAP", v.gap) &&
                    db_->putMemo("ATTVALS", v.attributes) && db_->putNumber("KW", v.power) &&
                    db_->putNumber("GLF", v.factor) && db_->putString("SYM1", v.symbol1) &&
                    db_->putString("SYM2", v.furtherSymbols.empty() ? std::string() : v.furtherSymbols.front()) &&
                    db_->putMemo("AVSYM", avsym) && db_->putLogical("PAGEINSERT", v.pageInsert) && db_->commit();
    db_->unlock();
    return ok;
}

std::vector<data::RecordArray> UVDATA::GETCLIPBOARDDATA(const std::vector<std::string>& ozs, bool copy) {
    std::vector<data::RecordArray> out;
    if (!db_) return out;
    for (const auto& oz : ozs) {
        // An OZ that is no longer in the table is passed over, so there can be fewer images than
        // OZs.
        if (!db_->seek(oz) || !db_->found()) continue;
        data::RecordArray image = data::DBF2ARRAY(*db_);
        if (copy) {
            // A copy is not linked to a line of the cable manager.
            data::SETARRAYFIELDVAL(image, "STRKRNRI", Value(0));
            data::SETARRAYFIELDVAL(image, "OZI", Value(std::string()));
        }
        out.push_back(std::move(image));
    }
    return out;
}

bool UVDATA::PASTERECORDS(const std::vector<std::string>& newOzs, const std::vector<data::RecordArray>& images) {
    if (!db_) return false;
    // OZs and images are paired by index, and the shorter list ends the loop. The first failure
    // ends it too; records pasted before it stay.
    for (std::size_t i = 0; i < newOzs.size() && i < images.size(); ++i) {
        if (!db_->appendBlank() || !db_->LOCKREC(app::_T("Neuer Datensatz"))) {
            // A refused lock has said so; a record the table cannot take is said here.
            const bool told = db_->status() == dbf::Status::Locked;
            db_->unlock();
            if (!told) (void)app::NOTSAVED(app::OYPARENTWINDOW(), circuitRecordText(*db_, newOzs[i]));
            return false;
        }
        data::ARRAY2DBF(*db_, images[i]);
        // The image brought the OZ of its source along, so the new OZ has to be written after it.
        const bool ok = db_->putString("OBOZ1", newOzs[i]) && db_->commit();
        db_->unlock();
        if (!ok) return app::NOTSAVED(app::OYPARENTWINDOW(), circuitRecordText(*db_, newOzs[i]));
    }
    return true;
}

// Stops at the first circuit that is missing, locked or not deletable; those deleted before it
// stay deleted. The remaining circuits keep their positions, and the gaps close when INSERTRECORDS
// next renumbers the board.
bool UVDATA::DELETERECORDS(const std::vector<std::string>& ozs) {
    if (!db_) return false;
    for (const auto& oz : ozs) {
        if (!db_->seek(oz) || !db_->found()) return false;
        if (!db_->LOCKREC(common::trimSpaces(oz))) return false;
        const bool ok = db_->deleteRecord() && db_->commit();
        db_->unlock();
        if (!ok) return app::NOTSAVED(app::OYPARENTWINDOW(), circuitRecordText(*db_, oz));
    }
    return true;
}

// Works on the current record and derives the phase from the previous one and the number of poles.
// True is also the answer at the end of the table or when the lock is refused; false means a
// failed write.
bool UVDATA::ADJUSTPHASE(const std::string& lastPhase, int poles) {
    if (db_ && !db_->eof() && db_->LOCKREC(common::trimSpaces(field("OBOZ1")))) {
        const bool ok = db_->putString("PHASE", OXVPHASEN::SWITCHPHASE(lastPhase, poles)) && db_->commit();
        db_->unlock();
        return ok;
    }
    return true;
}

// Answers the page held in OBOZ2 of the first circuit found for the board, and notes pageToNote in
// that circuit when one is given. The result is empty when the board has no circuit or no page
// yet.
std::string UVDATA::SEEKBLATT(std::string& structOz, const std::string& pageToNote) {
    structOz = FORMATSTRUCTOZ(structOz);
    if (!db_) return {};
    // Callers may be in the middle of a walk, so the current record is put back at the end.
    const std::uint32_t back = db_->recNo();
    std::string page;
    if (db_->seek(structOz) && db_->found()) {
        page = EXTRACTPAGEFROMOBOZ3(field("OBOZ2"));
        if (!pageToNote.empty() && db_->LOCKREC(common::trimSpaces(field("OBOZ1")))) {
            // The page links are written anew by every run of the cross references.
            (void)(db_->putString("PLINKFROM", pageToNote) && db_->commit());
            db_->unlock();
        }
    }
    db_->goTo(back);
    return page;
}

// ---- the circuit list ---------------------------------------------------------------------------

bool UVDATA::SETUPLV(gui::ListView& lv) {
    const int cx = lv.owner() ? lv.owner()->baseUnits().cx : 6;
    // Widths follow the dialog's base unit, with three units added for the margin: 5 characters at
    // 6 pixels give 48. Without an owner 6 is assumed.
    auto width = [&](int chars) { return chars * cx + 3 * cx; };
    lv.addColumn({"UVDATA_SYM", "", width(2) - cx, 0});
    lv.addColumn({"UVDATA_STRKRNR", app::_T("Strkr."), width(5), 1});
    lv.addColumn({"UVDATA_PHASE", app::_T("Phase"), width(7), 0});
    lv.addColumn({"UVDATA_SYMBOL", app::_T("Symbol"), width(25), 0});
    lv.addColumn({"UVDATA_LEISTUNGINST", app::_T("Inst. Leistung"), width(10), 1});
    if (!images_) {
        // The order of adding fixes the index of each image, and the KIMAGE constants used in
        // BUILDLVITEM have to match it. The list is made once and kept for further calls.
        images_ = std::make_unique<gui::ImageList>(16, 16);
        images_->add(listImage(common::ICONUVMANSS1EINSP()));
        images_->add(listImage(common::ICONUVMANSS1()));
        images_->add(listImage(common::ICONUVMANSS1SS2()));
        images_->add(listImage(common::ICONUVMANSSERROR()));
        images_->add(listImage(common::FOLDER()));
    }
    lv.setSmallImageList(images_.get());
    return true;
}

// Builds the row from the current record, so the caller has to position the table first. A given
// item is the base, and what is not set here is kept from it.
gui::ListViewItem UVDATA::BUILDLVITEM(const gui::ListViewItem* given) {
    gui::ListViewItem item = given ? *given : gui::ListViewItem{};
    // The error image stands until something better is found. It stays for a circuit without a
    // symbol name, without symbol data, or with a symbol whose kind is none of the three below.
    item.image = KIMAGEERROR;
    const bool page = db_->getLogical("PAGEINSERT");
    if (page) {
        item.texts["UVDATA_STRKRNR"] = "";
    } else {
        std::string number = std::to_string(static_cast<long long>(db_->getNumber("STRKRNR")));
        const app::OYSETUP* s = app::appObject();
        // With debug messages on, the record number follows: 7 in record 12 shows as 7<12>.
        if (s && s->LDEBUGMSG()) number += "<" + std::to_string(db_->recNo()) + ">";
        item.texts["UVDATA_STRKRNR"] = number;
    }
    const std::string fname = common::trimSpaces(field("FNAME"));
    if (fname.empty()) {
        item.texts["UVDATA_SYMBOL"] = "<undefiniert>";
    } else {
        const std::size_t sep = fname.find_last_of('\\');
        // Shows the name without its folder, so that LIB\MOTOR appears as MOTOR; the lookup below
        // uses the full FNAME.
        item.texts["UVDATA_SYMBOL"] = sep == std::string::npos ? fname : fname.substr(sep + 1);
        if (page) {
            item.image = KIMAGEPAGE;
        } else if (symbols_) {
            if (auto sym = symbols_->GETSYMBOLDATA(folder_ + fname)) {
                if (sym->_XSISS == OXVDATA::KSS1EINSP)
                    item.image = KIMAGEEINSP;
                else if (sym->_XSISS == OXVDATA::KSS1)
                    item.image = KIMAGESS1;
                else if (sym->_XSISS == OXVDATA::KSS1_2)
                    item.image = KIMAGESS1SS2;
            }
        }
    }
    // The hidden value of the symbol column is the circuit's OZ, not the symbol. GETOZSFROMLVITEMS
    // reads it back, and copy, delete and renumbering depend on it.
    item.values["UVDATA_SYMBOL"] = common::trimSpaces(field("OBOZ1"));
    item.texts["UVDATA_PHASE"] = page ? std::string() : OXVPHASEN::GETPHASENPROMPT(common::trimSpaces(field("PHASE")));
    if (page) {
        item.texts["UVDATA_LEISTUNGINST"] = "0";
        // Has to be a double like the product below, because the sum over the rows reads exactly
        // that type. A page row thus adds nothing.
        item.values["UVDATA_LEISTUNGINST"] = 0.0;
    } else {
        const double inst = db_->getNumber("KW") * db_->getNumber("GLF");
        item.texts["UVDATA_LEISTUNGINST"] = powerText(inst);
        item.values["UVDATA_LEISTUNGINST"] = inst;
    }
    return item;
}

// Refills the list with the circuits of one board in OZ order and sets the selection. structOz is
// padded in place, so callers who need it unpadded pass a copy. A board without circuits leaves
// the list empty and gives false.
bool UVDATA::DATA2LV(std::string& structOz, gui::ListView& lv, const CircuitSelection& selection) {
    structOz = FORMATSTRUCTOZ(structOz);
    lv.deleteAll();
    if (!db_ || !db_->seek(structOz) || !db_->found() || !belongsTo(structOz)) return false;
    if (lv.widget()) lv.widget()->setUpdatesEnabled(false);
    int k = 1, remembered = 0;
    const std::string* wanted = std::get_if<std::string>(&selection);
    while (belongsTo(structOz)) {
        if (wanted && common::trimSpaces(*wanted) == common::trimSpaces(field("OBOZ1"))) remembered = k;
        // The rule may change the current record, so it runs before the row is built. It has to
        // leave the table on this record, because the row and the skip below rely on it.
        if (dynamicLink_) dynamicLink_();
        lv.addItem(BUILDLVITEM());
        ++k;
        db_->skip(1);
    }
    if (const int count = lv.itemCount(); count > 0) {
        // No selection given means the last row. An OZ selects its own row, or none if it was not
        // met; a number is brought into the range of the rows, so 9 in a list of 4 selects row 4.
        if (std::holds_alternative<std::monostate>(selection))
            lv.setCurrentItemNo(count);
        else if (wanted) {
            if (remembered) lv.setCurrentItemNo(remembered);
        } else {
            lv.setCurrentItemNo(std::clamp(std::get<int>(selection), 1, count));
        }
    }
    if (lv.widget()) lv.widget()->setUpdatesEnabled(true);
    return true;
}

// The new content comes from the current record, not from itemNo: the caller has to have sought
// the circuit that belongs to this row. A row that does not exist counts as done.
bool UVDATA::REFRESHLVITEM(gui::ListView& lv, int itemNo) {
    const gui::ListViewItem* old = lv.itemRef(itemNo);
    if (!old) return true;
    gui::ListViewItem fresh = BUILDLVITEM(old);
    // The row is replaced as a whole, so its present selection state is carried over from the
    // list.
    fresh.selected = lv.isSelected(itemNo);
    lv.setItem(itemNo, fresh);
    return true;
}

// The OZs come in the order of the items. An item whose value is missing or of another type is
// left out, so the result can be shorter than the input.
std::vector<std::string> UVDATA::GETOZSFROMLVITEMS(const std::vector<gui::ListViewItem>& items) const {
    std::vector<std::string> out;
    for (const auto& it : items)
        if (const std::any* v = it.columnValue("UVDATA_SYMBOL"))
            if (const auto* s = std::any_cast<std::string>(v)) out.push_back(*s);
    return out;
}

// Sums the unrounded products kept in the rows, not the two-decimal texts on show.
double UVDATA::BUILDLEISTUNGSUMMEFROMLVITEMS(const std::vector<gui::ListViewItem>& items) const {
    double sum = 0.0;
    for (const auto& it : items)
        if (const std::any* v = it.columnValue("UVDATA_LEISTUNGINST"))
            if (const auto* d = std::any_cast<double>(v)) sum += *d;
    return sum;
}

// ---- structure notices --------------------------------------------------------------------------

void UVDATA::PROCESSOBNOTIFICATIONS(const std::vector<classification::OYOBNOTIFICATIONPTR>& notices, const Value&) {
    using classification::OYOBNOTIFICATION;
    // The notices are worked off in three walks: first the fields they name, then the links in
    // OBOZ3, then the page OZs in OBOZ2. Messages are collected on the way and shown after the
    // last write.
    unchanged_.clear();
    if (!db_) return;
    const int order = db_->order();
    const std::uint32_t back = db_->recNo();
    // The walks go by record number, so a changed key cannot move a record out of or back into
    // their path.
    db_->setOrder(0);
    // Copies appended on the way are not walked again.
    const std::uint32_t last = db_->lastRec();
    auto leftOld = [&] { unchanged_.push_back(common::trimSpaces(field("OBOZ1"))); };
    // Circuits whose write failed (they keep what they held).
    std::string notSaved;
    auto failed = [&](bool ok, const std::string& oz) {
        if (!ok) notSaved += "\r\n" + common::trimSpaces(oz);
    };

    for (std::uint32_t r = 1; r <= last; ++r) {
        if (!db_->goTo(r) || db_->eof() || db_->deleted()) continue;
        for (const auto& n : notices) {
            if (!n || n->_XCOZOLD.empty()) continue;
            // A notice without a field name concerns the circuit's own OZ; a field the table lacks
            // is passed over.
            const std::string name = n->_XCDBFIELD.empty() ? "OBOZ1" : n->_XCDBFIELD;
            if (db_->fieldPos(name) <= 0) continue;
            // Read anew for each notice, so a later notice sees what an earlier one has written to
            // this record.
            const std::string value = db_->getString(name);
            if (value.compare(0, n->_XCOZOLD.size(), n->_XCOZOLD) != 0 || value.size() < n->_XCOZOLD.size()) continue;
            // What follows the old OZ, such as the padding and position, is kept: a change from 01
            // to 02 turns 01 0007 into 02 0007.
            const std::string rest = value.substr(n->_XCOZOLD.size());
            // KDUPLICATED copies whatever starts with the old OZ, while KDATADUPLICATED copies a
            // record only if its value is that OZ exactly.
            const bool copies = n->_XSITYPE == OYOBNOTIFICATION::KDUPLICATED ||
                                (n->_XSITYPE == OYOBNOTIFICATION::KDATADUPLICATED &&
                                 common::trimSpaces(value) == n->_XCOZOLD);
            if (n->_XSITYPE != OYOBNOTIFICATION::KOZCHANGED && n->_XSITYPE != OYOBNOTIFICATION::KDELETED && !copies)
                continue;
            if (!db_->LOCKREC(common::trimSpaces(field("OBOZ1")))) {
                // A circuit that could not be copied still has its right OZ, so it is not listed
                // among those that kept an old one.
                if (!copies) leftOld();
                continue;
            }
            bool gone = false;
            const std::string oz = field("OBOZ1");
            if (n->_XSITYPE == OYOBNOTIFICATION::KOZCHANGED) {
                failed(db_->putString(name, n->_XCOZNEW + rest) && db_->commit(), oz);
            } else if (n->_XSITYPE == OYOBNOTIFICATION::KDELETED) {
                gone = db_->deleteRecord() && db_->commit();
                failed(gone, oz);
            } else {
                // The image is taken before appendBlank makes the new record current. The original
                // stays as it was, and goTo(r) returns to it for the remaining notices.
                const data::RecordArray image = data::DBF2ARRAY(*db_);
                db_->unlock();
                if (db_->appendBlank()) {
                    data::ARRAY2DBF(*db_, image);
                    failed(db_->putString(name, n->_XCOZNEW + rest) && db_->commit(), n->_XCOZNEW + rest);
                }
                db_->goTo(r);
            }
            db_->unlock();
            // A deleted record has nothing left for further notices.
            if (gone) break;
        }
    }
    // lastRec is read again here, so the copies appended above are included. This walk corrects
    // links from any circuit to a busbar that was renamed or deleted: the first get the new OZ,
    // the second are emptied.
    for (std::uint32_t r = 1; r <= db_->lastRec(); ++r) {
        if (!db_->goTo(r) || db_->eof() || db_->deleted()) continue;
        for (const auto& n : notices) {
            if (!n || n->_XCOZOLD.empty()) continue;
            if (n->_XSITYPE != OYOBNOTIFICATION::KOZCHANGED && n->_XSITYPE != OYOBNOTIFICATION::KDELETED) continue;
            const std::string link = field("OBOZ3");
            if (link.size() < n->_XCOZOLD.size() || link.compare(0, n->_XCOZOLD.size(), n->_XCOZOLD) != 0) continue;
            if (!db_->LOCKREC(common::trimSpaces(field("OBOZ1")))) {
                leftOld();
                continue;
            }
            failed(db_->putString("OBOZ3", n->_XSITYPE == OYOBNOTIFICATION::KOZCHANGED
                                               ? n->_XCOZNEW + link.substr(n->_XCOZOLD.size())
                                               : std::string()) &&
                       db_->commit(),
                   field("OBOZ1"));
            db_->unlock();
        }
    }
    // Every notice run invalidates the page OZs.
    for (std::uint32_t r = 1; r <= db_->lastRec(); ++r) {
        if (!db_->goTo(r) || db_->eof() || db_->deleted()) continue;
        if (common::trimSpaces(field("OBOZ2")).empty()) continue;
        if (!db_->LOCKREC(common::trimSpaces(field("OBOZ1")))) continue;
        failed(db_->putString("OBOZ2", "") && db_->commit(), field("OBOZ1"));
        db_->unlock();
    }
    // The order and current record from before the run are restored first, ahead of the messages.
    // A record number of 0 is not gone to.
    db_->setOrder(order);
    if (back) db_->goTo(back);
    if (!unchanged_.empty()) {
        std::string list;
        for (const auto& oz : unchanged_) list += "\r\n" + oz;
        app::MBOX(app::OYPARENTWINDOW(),
                  app::_T("Abgänge, die ihre alte Ordnungszahl behalten haben (Datensatz gesperrt):") + list,
                  app::_T("Info"), gui::MB_ICONWARNING | gui::MB_TASKMODAL, true);
    }
    if (!notSaved.empty()) app::NOTSAVED(app::OYPARENTWINDOW(), db_->path() + notSaved);
}

}  // namespace tamo::boards
