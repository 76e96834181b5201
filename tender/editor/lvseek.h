#pragma once
// The search over a table that the pickers and the editor share: the seek
// text comes from a combo box, a search starts at the top for a new text and
// continues after the current record for the same one, and the table is put
// back where it stood; the caller moves to the hit (_XIREC).
#include <cstdint>
#include <string>
#include <utility>

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::gui {
class ComboBox;
class Control;
}

namespace tamo::tender {

class OYSEEK {
public:
    // The message label is hidden at once; both controls may be null.
    OYSEEK(app::OXDBSERVER& table, gui::ComboBox* combo, gui::Control* message);
    virtual ~OYSEEK() = default;

    // One search; TRUE on a hit (record number in _XIREC).
    bool SEEK();
    void CLEARMSG();
    // The current record matches the upper-cased seek text.
    virtual bool SEEKINDB(const std::string& upperText) = 0;

    std::uint32_t _XIREC = 0;
    // The seek text when there is no combo box.
    std::string _XCSEEKTEXT;
    // The text of the previous search (empty: the next one starts at the top).
    const std::string& lastText() const { return last_; }
    void setLastText(std::string text) { last_ = std::move(text); }

protected:
    app::OXDBSERVER& db_;
    gui::ComboBox* combo_;
    gui::Control* message_;

private:
    std::string last_;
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

// Upper case for the text search (umlauts included).
std::string seekUpper(const std::string& text);

// Installs the engine as the revision links' search for the editor window.
void installSeekEngine();
// The links holding that search, for revision links that pass their search on to it.
class RevisionLinks;
RevisionLinks& seekEngineLinks();

}  // namespace tamo::tender
