#pragma once
// The search over a table that the pickers and the editor share: the seek
// text comes from a combo box, a search starts at the top for a new text and
// continues after the current record for the same one, and the table is put
// back where it stood; the caller moves to the hit (_XIREC).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::gui {
class ComboBox;
class Control;
}  // namespace tamo::gui

namespace tamo::tender {

class LV;

class OYSEEK {
public:
    // The message label is hidden at once; both controls may be null.
    OYSEEK(app::OXDBSERVER& table, gui::ComboBox* combo, gui::Control* message);
    virtual ~OYSEEK() = default;

    // One search; TRUE on a hit (record number in _XIREC).
    bool SEEK();
    void CLEARMSG();
    // Fills the combo box's list with the history again.
    void REINIT();
    // The current record matches the upper-cased seek text.
    virtual bool SEEKINDB(const std::string& upperText) = 0;

    std::uint32_t _XIREC = 0;
    // The seek text when there is no combo box.
    std::string _XCSEEKTEXT;
    // The text of the previous search (empty: the next one starts at the top).
    const std::string& lastText() const { return last_; }
    void setLastText(std::string text) { last_ = std::move(text); }
    // The texts that found a row, in the order of their first hit.
    const std::vector<std::string>& history() const { return history_; }
    void setHistory(std::vector<std::string> texts) { history_ = std::move(texts); }

protected:
    app::OXDBSERVER& db_;
    gui::ComboBox* combo_;
    gui::Control* message_;

private:
    std::string last_;
    std::vector<std::string> history_;
};

// Over a position table: by OZ (the record's OZ begins with _XCOZ) or by
// text (in MATCODE, KURZTEXT, LANGTEXT, in this order, ignoring case).
class LVSEEK : public OYSEEK {
public:
    using OYSEEK::OYSEEK;
    bool SEEKINDB(const std::string& upperText) override;

    bool _XLOZ = false;
    std::string _XCOZ;
};

// Over a table with the memo NOTES.
class NOTESSEEK : public OYSEEK {
public:
    using OYSEEK::OYSEEK;
    bool SEEKINDB(const std::string& upperText) override;
};

// Over quantity records: the record's position (found in the revision's
// position table) has the text in KURZTEXT or LANGTEXT. The position table
// stays on its row.
class KXMASEEK : public OYSEEK {
public:
    KXMASEEK(app::OXDBSERVER& table, gui::ComboBox* combo, gui::Control* message, LV& positions);
    bool SEEKINDB(const std::string& upperText) override;

private:
    LV& lv_;
};

// Upper case for the text search, one rule for all engines: the letters of
// the Windows and DOS code pages with their umlauts and accents; "ß" stays
// as it is (no "SS", which would shift every match behind it).
std::string seekUpper(const std::string& text);

// Installs the engine as the revision links' search for the editor window.
void installSeekEngine();
// The links holding that search, for revision links that pass their search on to it.
class RevisionLinks;
RevisionLinks& seekEngineLinks();

}  // namespace tamo::tender
