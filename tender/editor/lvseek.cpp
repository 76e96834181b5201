#include "tender/editor/lvseek.h"

#include <QString>
#include <map>
#include <memory>
#include <utility>

#include "app/mbox.h"
#include "app/translator.h"
#include "common/strings.h"
#include "app/oopendbf.h"
#include "platform/gui/controls.h"
#include "tender/revisionlinks.h"

namespace tamo::tender {

std::string seekUpper(const std::string& text) { return QString::fromStdString(text).toUpper().toStdString(); }

OYSEEK::OYSEEK(app::OXDBSERVER& table, gui::ComboBox* combo, gui::Control* message)
    : db_(table), combo_(combo), message_(message) {
    CLEARMSG();
}

void OYSEEK::CLEARMSG() {
    if (message_) message_->hide();
}

bool OYSEEK::SEEK() {
    const std::string text = common::trimSpaces(combo_ ? combo_->currentText() : _XCSEEKTEXT);
    const app::WindowHandle owner = combo_ && combo_->owner() ? app::handleOf(combo_->widget()) : 0;
    if (text.empty()) {
        app::MBOX(owner, "Es wurde kein Suchtext angegeben.", "Info", gui::MB_ICONINFORMATION);
        if (combo_) combo_->setFocus();
        return false;
    }
    if (message_) {
        message_->setCaption(app::_T("Suche ..."));
        message_->show();
    }
    // The same text once more goes on after the current record, a new one
    // starts at the top; "the same" means equal after trimming, nothing looser.
    const bool continuation = text == last_;
    last_ = text;
    const std::uint32_t where = db_.eof() ? 0 : db_.recNo();
    if (continuation && where != 0) {
        db_.goTo(where);
        db_.skip();
    } else {
        db_.goTop();
    }
    const std::string upper = seekUpper(text);
    bool found = false;
    for (; !db_.eof(); db_.skip()) {
        if (SEEKINDB(upper)) {
            found = true;
            _XIREC = db_.recNo();
            break;
        }
    }
    if (where != 0) db_.goTo(where);
    else db_.goTop();
    if (found) {
        if (combo_) {
            bool known = false;
            for (int i = 1; i <= combo_->itemCount() && !known; ++i)
                known = seekUpper(combo_->itemText(i)) == upper;
            if (!known) combo_->addItem(text);
            combo_->setCaption(text);
        }
        return true;
    }
    app::MBOX(owner, "Ende des Suchbereiches.", "Info", gui::MB_ICONINFORMATION);
    if (continuation) last_.clear();
    if (combo_) combo_->setFocus();
    return false;
}

bool LVSEEK::SEEKINDB(const std::string& upperText) {
    if (_XLOZ) return !_XCOZ.empty() && db_.getString("OZ").compare(0, _XCOZ.size(), _XCOZ) == 0;
    for (const char* field : {"MATCODE", "KURZTEXT", "LANGTEXT"}) {
        if (db_.fieldPosOf(field) <= 0) continue;
        if (seekUpper(db_.FIELDGET(field).textOr()).find(upperText) != std::string::npos) return true;
    }
    return false;
}

namespace {

// The editor's search: one engine per seek field, so the field's previous
// text decides whether a search goes on or starts again.
class SeekRevisionLinks : public RevisionLinks {
public:
    bool LVSEEK(app::OXDBSERVER& table, gui::ComboBox* combo, const std::string& text, bool byOz,
                std::uint32_t& record) override {
        std::string& last = lastTexts_[Key{&table, combo}];
        tender::LVSEEK engine(table, combo, nullptr);
        engine.setLastText(last);
        engine._XLOZ = byOz;
        engine._XCOZ = byOz ? text : std::string();
        if (!combo) engine._XCSEEKTEXT = text;
        const bool found = engine.SEEK();
        last = engine.lastText();
        if (found) record = engine._XIREC;
        return found;
    }

private:
    using Key = std::pair<app::OXDBSERVER*, gui::ComboBox*>;
    std::map<Key, std::string> lastTexts_;
};

}  // namespace

RevisionLinks& seekEngineLinks() {
    static SeekRevisionLinks links;
    return links;
}

void installSeekEngine() { setRevisionLinks(&seekEngineLinks()); }

}  // namespace tamo::tender
