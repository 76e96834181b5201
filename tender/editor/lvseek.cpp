/*
 * Searches a table row by row for a text and yields the record number of the first hit.
 * OYSEEK::SEEK drives the scan and asks the virtual SEEKINDB about the current row; the derived
 * engines supply that test. Whether a scan starts at the top hangs on last_, the text of the
 * search before. As the table is put back at the end, a caller must move it to the hit before
 * repeating the search, or the same row turns up again. The links class carries last text and
 * history from one short-lived engine to the next.
 */
#include "tender/editor/lvseek.h"

#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "tender/model/lv.h"
#include "tender/revisionlinks.h"

namespace tamo::tender {

// Works on UTF-16 units and maps them one to one, so the length stays the same. From 0xE0 to 0xFE
// the capital lies 0x20 lower (ä 0xE4 becomes Ä 0xC4); 0xF7 is the division sign and is left
// alone.
std::string seekUpper(const std::string& text) {
    QString out = QString::fromStdString(text);
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            c = QChar(static_cast<char16_t>(u - 0x20));
        else if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
            c = QChar(static_cast<char16_t>(u - 0x20));
        else if (u == 0xFF)
            c = QChar(char16_t(0x178));
        else if (u == 0x161 || u == 0x17E || u == 0x153)
            c = QChar(static_cast<char16_t>(u - 1));
    }
    return out.toStdString();
}

OYSEEK::OYSEEK(app::OXDBSERVER& table, gui::ComboBox* combo, gui::Control* message)
    : db_(table), combo_(combo), message_(message) {
    CLEARMSG();
}

void OYSEEK::CLEARMSG() {
    if (message_) message_->hide();
}

void OYSEEK::REINIT() {
    if (!combo_) return;
    const std::string text = combo_->currentText();
    combo_->clear();
    for (const std::string& h : history_) combo_->addItem(h);
    combo_->setCaption(text);
}

bool OYSEEK::SEEK() {
    const std::string text = common::trimSpaces(combo_ ? combo_->currentText() : _XCSEEKTEXT);
    const app::WindowHandle owner = combo_ && combo_->owner() ? app::handleOf(combo_->widget()) : 0;
    // The same text once more goes on after the current record, a new one
    // starts at the top; "the same" means equal after trimming, nothing looser.
    const bool continuation = text == last_;
    // Stored before the empty check, so an empty search forgets the old text: after "Beton" and
    // then nothing, "Beton" starts at the top again.
    last_ = text;
    if (text.empty()) {
        app::MBOX(owner, "Es wurde kein Suchtext angegeben.", "Info", gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        if (combo_) combo_->setFocus();
        return false;
    }
    if (message_) {
        message_->setCaption(app::_T("Suche ..."));
        message_->show();
    }
    const std::uint32_t where = db_.eof() ? 0 : db_.recNo();
    if (!continuation) {
        db_.goTop();
    } else if (where != 0) {
        db_.goTo(where);
        db_.skip();
    }
    // A continuation from the end of the table finds nothing.
    const std::string upper = seekUpper(text);
    bool found = false;
    for (; !db_.eof(); db_.skip()) {
        if (SEEKINDB(upper)) {
            found = true;
            _XIREC = db_.recNo();
            break;
        }
    }
    if (where != 0)
        db_.goTo(where);
    else
        db_.goTop();
    if (found) {
        const bool known = std::any_of(history_.begin(), history_.end(),
                                       [&](const std::string& h) { return seekUpper(h) == upper; });
        if (!known) {
            history_.push_back(text);
            REINIT();
        }
        if (combo_) combo_->setCaption(text);
        return true;
    }
    // Lets the same text wrap round: with hits in records 3 and 7, a third search reports the end
    // and a fourth finds 3 again.
    if (continuation) last_.clear();
    app::MBOX(owner, "Ende des Suchbereiches.", "Info", gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
    if (combo_) combo_->setFocus();
    return false;
}

namespace {

// A table without the field counts as no match. The text must arrive in upper case; only the
// stored value is converted here.
bool fieldHolds(app::OXDBSERVER& db, const char* field, const std::string& upperText) {
    return db.fieldPosOf(field) > 0 && seekUpper(db.FIELDGET(field).textOr()).find(upperText) != std::string::npos;
}

}  // namespace

bool LVSEEK::SEEKINDB(const std::string& upperText) {
    // OZ mode ignores the text passed in. An empty _XCOZ is refused because an empty prefix would
    // match every row; with "01.02" a row "01.02.03" matches and "01" does not.
    if (_XLOZ) return !_XCOZ.empty() && db_.getString("OZ").compare(0, _XCOZ.size(), _XCOZ) == 0;
    for (const char* field : {"MATCODE", "KURZTEXT", "LANGTEXT"})
        if (fieldHolds(db_, field, upperText)) return true;
    return false;
}

bool NOTESSEEK::SEEKINDB(const std::string& upperText) { return fieldHolds(db_, "NOTES", upperText); }

KXMASEEK::KXMASEEK(app::OXDBSERVER& table, gui::ComboBox* combo, gui::Control* message, LV& positions)
    : OYSEEK(table, combo, message), lv_(positions) {}

bool KXMASEEK::SEEKINDB(const std::string& upperText) {
    app::OXDBSERVER* pos = lv_.ODB();
    if (!pos) return false;
    // SEEKPOS moves the position table, so its row is noted first and restored whether or not the
    // position was found.
    const std::uint32_t kept = pos->recNo();
    bool match = false;
    if (lv_.SEEKPOS(db_.getString("OZ"), db_.getString("LB_UB"), db_.getString("UPOS")))
        match = fieldHolds(*pos, "KURZTEXT", upperText) || fieldHolds(*pos, "LANGTEXT", upperText);
    pos->goTo(kept);
    return match;
}

namespace {

// The editor's search: one engine per seek field, so the field's previous
// text decides whether a search goes on or starts again.
class SeekRevisionLinks : public RevisionLinks {
public:
    bool LVSEEK(app::OXDBSERVER& table, gui::ComboBox* combo, const std::string& text, bool byOz,
                std::uint32_t& record) override {
        // The first search for a pair of table and combo creates an empty state and so starts at
        // the top; a null combo is a key of its own.
        State& state = states_[Key{&table, combo}];
        tender::LVSEEK engine(table, combo, nullptr);
        engine.setLastText(state.last);
        engine.setHistory(state.history);
        engine._XLOZ = byOz;
        engine._XCOZ = byOz ? text : std::string();
        if (!combo) engine._XCSEEKTEXT = text;
        const bool found = engine.SEEK();
        state.last = engine.lastText();
        state.history = engine.history();
        if (found) record = engine._XIREC;
        return found;
    }

private:
    using Key = std::pair<app::OXDBSERVER*, gui::ComboBox*>;
    struct State {
        std::string last;
        std::vector<std::string> history;
    };
    std::map<Key, State> states_;
};

}  // namespace

RevisionLinks& seekEngineLinks() {
    static SeekRevisionLinks links;
    return links;
}

void installSeekEngine() { setRevisionLinks(&seekEngineLinks()); }

}  // namespace tamo::tender
