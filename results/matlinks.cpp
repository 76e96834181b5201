#include "results/matlinks.h"

#include "app/tables/tablerebuild.h"
#include "app/text/translator.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/controls.h"
#include "tender/model/lv.h"

namespace tamo::results::matlink {

std::string pad(const std::string& s, int width) {
    const std::size_t n = cp::utf8Length(s);
    return n >= static_cast<std::size_t>(width) ? s : s + std::string(static_cast<std::size_t>(width) - n, ' ');
}

std::string padBytes(const std::string& s, int width) {
    return s.size() >= static_cast<std::size_t>(width) ? s : s + std::string(width - s.size(), ' ');
}

int widthOf(const dbf::Table& t, const char* field, int fallback) {
    for (const auto& f : t.structure())
        if (f.name == field) return f.length;
    return fallback;
}

void positionCells(const KABLINKOWNER* owner, const std::string& oz, const std::string& lbub, const std::string& upos,
                   std::string& ozCell, std::string& textCell) {
    ozCell.clear();
    textCell.clear();
    if (common::trimSpaces(oz).empty()) return;
    const auto* mask = owner && owner->_XOLVSERVER ? owner->_XOLVSERVER->OOZMASKE() : nullptr;
    auto* lv = owner && owner->_XOLVSERVER ? owner->_XOLVSERVER->OLV() : nullptr;
    ozCell = mask ? mask->OZINTERN2DSP(oz, lbub, upos) : common::trimSpaces(oz);
    if (lv && lv->SEEKPOS(oz, lbub, upos) && lv->ODB())
        textCell = common::trimSpaces(lv->ODB()->getString("DSPSTRING"));
    else
        textCell = app::_T("Pos nicht gefunden !");
}

bool readLinkRows(const std::string& path, const std::string& index,
                  const std::function<void(const dbf::Table&)>& read) {
    app::OXDBSERVERPTR t;
    if (!app::OOPEN_DBF(path, index, true, t)) return false;
    for (bool more = t->goTop(); more && !t->eof(); more = t->skip())
        if (!t->deleted()) read(*t);
    return true;
}

bool rewriteLinkTable(app::OXDBSERVERPTR& held, std::size_t rows,
                      const std::function<bool(std::size_t, dbf::Table&)>& write) {
    const dbf::Structure layout = held->structure();
    const bool ok = app::rebuildTableFromRows(*held, layout, rows,
                                              [&](std::size_t i, app::OXDBSERVER& to) { return write(i, to); });
    held.reset();
    return ok;
}

void setupColumns(gui::ListView& lv, std::initializer_list<Column> columns, int charWidth) {
    for (const Column& c : columns)
        lv.addColumn({c.name, app::_T(c.caption, "LISTVIEW_COLUMN"), c.chars * charWidth, c.align});
    gui::setIconRowHeight(lv);
}

void showFirstRow(gui::ListView& lv) {
    lv.deselectAll();
    if (lv.itemCount() < 1) return;
    lv.setCurrentItemNo(1);
    lv.setFocusedItem(1);
    lv.ensureVisible(1);
}

}  // namespace tamo::results::matlink
