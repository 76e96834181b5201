// Page layout of the field matrix: where new pages begin, the separator rows
// between them, cell references across pages and the page links of a line
// that wraps from one page onto the next.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/text/translator.h"
#include "boards/schematic/oxdiag.h"
#include "boards/schematic/oxdiagpages.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::boards::schematic {

namespace {

const char* const kPageTooSmall = "Gewählte Blattgrösse nicht ausreichend.";

}  // namespace

bool OXDIAG::pageBreakStep() {
    _XASKIPLINES.clear();
    if (_XLWIRING) {
        // A row is as high as its first entry in the row list says.
        const int rows = static_cast<int>(fieldMatrix.size());
        std::vector<int> heightOf(static_cast<std::size_t>(rows) + 1, -1);
        for (const auto& [row, height] : rowList)
            if (row >= 1 && row <= rows && heightOf[row] < 0) heightOf[row] = height;
        int used = 0;
        for (int u = 1; u <= rows; ++u) {
            const int h = std::max(heightOf[u], 0);
            if (used + h > _XIMAXROWS) {
                _XASKIPLINES.push_back(u);
                used = 0;
            }
            used += h;
        }
    } else if (_XIMAXROWS > 0) {
        // A page ends before the first entry of the row list that lies past
        // its last row; when an entry before that one ends exactly on the last
        // row, the page breaks after it as well (the duplicate goes below).
        // Every entry before the one found lies on this page or an earlier
        // one, and the next page's last row lies further on, so the search
        // for the next page goes on from the entry found.
        const int n = static_cast<int>(rowList.size());
        int last = _XIMAXROWS;
        int u = 0;
        while (true) {
            bool onLast = false;
            for (; u < n && rowList[u].first <= last; ++u)
                if (rowList[u].first == last) onLast = true;
            if (u == n) break;
            if (onLast) _XASKIPLINES.push_back(last + 1);
            if (u == 0 || rowList[u].first - rowList[u - 1].first > _XIMAXROWS - 1) {
                // The rows of one entry do not fit on a page: no breaks, no separator rows.
                _XASKIPLINES.clear();
                _XCERRMSG = kPageTooSmall;
                if (log) (void)log->WRITELOG(_XCERRMSG);
                return false;
            }
            _XASKIPLINES.push_back(rowList[u - 1].first + 1);
            last = _XASKIPLINES.back() - 1 + _XIMAXROWS;
        }
    }
    insertSeparatorRows();
    return true;
}

// Separator rows, from the last break to the first; a break equal to the one
// visited before is a duplicate and goes. Breaks that rise from the first to
// the last (the usual case) take one pass that moves every row once; any
// other order inserts them one by one.
void OXDIAG::insertSeparatorRows() {
    std::vector<int> breaks;
    breaks.reserve(_XASKIPLINES.size());
    bool rising = true;
    for (auto it = _XASKIPLINES.rbegin(); it != _XASKIPLINES.rend(); ++it) {
        if (!breaks.empty() && *it == breaks.back()) continue;
        if (!breaks.empty() && *it > breaks.back()) rising = false;
        breaks.push_back(*it);
    }
    std::reverse(breaks.begin(), breaks.end());
    _XASKIPLINES = breaks;
    if (breaks.empty()) return;
    using Row = std::vector<std::shared_ptr<OXDIAGFIELD>>;
    if (!rising || breaks.front() < 1) {
        for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) {
            const int s = *it;
            if (static_cast<int>(fieldMatrix.size()) < s - 1) fieldMatrix.resize(s - 1);
            fieldMatrix.insert(fieldMatrix.begin() + (s - 1), Row{});
        }
        return;
    }
    // Row r of the matrix moves down by the number of breaks at or before it;
    // the separator of the k-th break stands just above the row it names.
    const int rows = std::max(static_cast<int>(fieldMatrix.size()), breaks.back() - 1);
    fieldMatrix.resize(static_cast<std::size_t>(rows));
    std::vector<Row> moved;
    moved.reserve(static_cast<std::size_t>(rows) + breaks.size());
    std::size_t k = 0;
    for (int r = 1; r <= rows; ++r) {
        if (k < breaks.size() && breaks[k] == r) {
            moved.emplace_back();
            ++k;
        }
        moved.push_back(std::move(fieldMatrix[r - 1]));
    }
    for (; k < breaks.size(); ++k) moved.emplace_back();
    fieldMatrix = std::move(moved);
}

PageIndex::PageIndex(const std::vector<int>& breaks) {
    entries_.reserve(breaks.size());
    for (std::size_t j = 0; j < breaks.size(); ++j)
        entries_.push_back({breaks[j] + static_cast<int>(j), static_cast<int>(j)});
    const auto before = [](const Entry& a, const Entry& b) {
        return a.row != b.row ? a.row < b.row : a.order < b.order;
    };
    // A list in row order (the usual case) is in order already.
    if (!std::is_sorted(entries_.begin(), entries_.end(), before)) std::sort(entries_.begin(), entries_.end(), before);
    latestRow_.reserve(entries_.size());
    int latest = -1;
    for (const Entry& e : entries_) {
        if (e.order > latest) {
            latest = e.order;
            latestRow_.push_back(e.row);
        } else {
            latestRow_.push_back(latestRow_.back());
        }
    }
}

std::size_t PageIndex::above(int row) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), row,
                                     [](const Entry& e, int r) { return e.row < r; });
    return static_cast<std::size_t>(it - entries_.begin());
}

int PageIndex::page(int row) const { return static_cast<int>(above(row)) + 1; }

int PageIndex::rowOnPage(int row) const {
    const std::size_t k = above(row);
    return k == 0 ? row : row - latestRow_[k - 1];
}

int PageIndex::separator(int row) const {
    const std::size_t k = above(row);
    return k < entries_.size() && entries_[k].row == row ? entries_[k].order + 1 : 0;
}

std::vector<int> PageIndex::separatorRows() const {
    std::vector<int> rows;
    rows.reserve(entries_.size());
    for (const Entry& e : entries_)
        if (rows.empty() || rows.back() != e.row) rows.push_back(e.row);
    return rows;
}

// One look-up reads the break list once; a pass over the rows asks a PageIndex.
int OXDIAG::GETPAGE(int row, bool onPage) const {
    int page = 1;
    int base = 0;
    for (std::size_t j = 0; j < _XASKIPLINES.size(); ++j) {
        const int t = _XASKIPLINES[j] + static_cast<int>(j);
        if (row > t) {
            ++page;
            base = t;
        }
    }
    return onPage ? row - base : page;
}

std::string OXDIAG::GETQUADRANTPAGE(int row) const { return row == 0 ? "?" : std::to_string(GETPAGE(row)); }

// Beyond column 26 the letters run on through the following characters ("[" for 27).
std::string OXDIAG::GETQUADRANTX(int column) const {
    return column == 0 ? "?" : std::string(1, static_cast<char>(64 + column));
}

std::string OXDIAG::GETQUADRANTY(int row) const { return row == 0 ? "?" : std::to_string(GETPAGE(row, true)); }

int OXDIAG::SLGETSKIPLINE(int row) const {
    for (std::size_t j = 0; j < _XASKIPLINES.size(); ++j)
        if (_XASKIPLINES[j] + static_cast<int>(j) == row) return static_cast<int>(j) + 1;
    return 0;
}

std::shared_ptr<OXDIAGFIELD> OXDIAG::fieldAt(int row, int column) const {
    if (row < 1 || column < 1 || row > static_cast<int>(fieldMatrix.size())) return nullptr;
    const auto& cells = fieldMatrix[row - 1];
    return column > static_cast<int>(cells.size()) ? nullptr : cells[column - 1];
}

int OXDIAG::GETSTARTINDEXFROMDATAROW(int row) const {
    if (row < 1 || row > static_cast<int>(fieldMatrix.size())) return -1;
    const auto& cells = fieldMatrix[row - 1];
    for (int c = static_cast<int>(cells.size()); c >= 1; --c) {
        if (!cells[c - 1] || !cells[c - 1]->ISUV()) continue;
        return c + 1 <= static_cast<int>(cells.size()) && cells[c] ? c + 1 : -1;
    }
    return -1;
}

int OXDIAG::GETSTOPINDEXFROMDATAROW(int row) const {
    if (row < 1 || row > static_cast<int>(fieldMatrix.size())) return -1;
    const auto& cells = fieldMatrix[row - 1];
    for (int c = static_cast<int>(cells.size()); c >= 1; --c) {
        if (!cells[c - 1]) continue;
        return cells[c - 1]->ISUV() ? -1 : c;
    }
    return -1;
}

bool OXDIAG::SLCALCPAGES() {
    const PageIndex pages(_XASKIPLINES);
    const auto pageOf = [&](int row) { return row == 0 ? std::string("?") : std::to_string(pages.page(row)); };
    const auto rowOf = [&](int row) { return row == 0 ? std::string("?") : std::to_string(pages.rowOnPage(row)); };
    // The rows just above a separator, from the top down.
    const int rows = static_cast<int>(fieldMatrix.size());
    for (const int separator : pages.separatorRows()) {
        const int i = separator - 1;
        if (i < 1) continue;
        if (i + 2 > rows) break;
        const int start = GETSTARTINDEXFROMDATAROW(i);
        const int stop = GETSTOPINDEXFROMDATAROW(i);
        if (start == -1 || stop == -1) continue;
        int n = 0;
        int c = -1;
        for (int k = 2; i + k <= rows; ++k) {
            c = GETSTARTINDEXFROMDATAROW(i + k);
            if (c != -1) {
                n = i + k;
                break;
            }
        }
        if (n == 0 || GETSTOPINDEXFROMDATAROW(n) == -1) continue;
        // Both rows hold their cells (the start and stop indexes were found there).
        auto& cells = fieldMatrix[i - 1];
        OXDIAGFIELD* const last = cells[stop - 1].get();
        OXDIAGFIELD* const next = fieldMatrix[n - 1][c - 1].get();
        if (!last || !next || !next->_XLVERTGET) continue;
        last->_XLSTARTLOOP = false;
        last->_XLLOOP = false;
        last->_XLVERTLOOP = false;
        for (int col = start; col < stop; ++col)
            if (OXDIAGFIELD* const f = cells[col - 1].get()) f->_XLLOOP = false;
        // The link takes the cell after the stop, as a new cell of the store
        // in place of whatever stood there.
        if (static_cast<int>(cells.size()) <= stop) cells.resize(stop + 1);
        auto link = newField();
        link->_XIROW = i;
        link->_XICOL = stop + 1;
        link->_XOCABLE = next->_XOCABLE;
        link->_XLNOCABLETEXT = true;
        link->_XCPAGELINKTO = pageOf(n) + "/" + GETQUADRANTX(c - 1) + "-" + rowOf(n);
        cells[stop] = std::move(link);
        next->_XCPAGELINKFROM = pageOf(i) + "/" + GETQUADRANTX(stop + 1) + "-" + rowOf(i);
    }
    return true;
}

// Cells are made in blocks; a cell is given out as a share of the whole
// store. A placement after another takes the earlier cells again, each
// cleared as it is taken, so that the store is passed over once.
class OXDIAG::FieldStore {
public:
    static constexpr std::size_t kBlock = 256;

    OXDIAGFIELD* take() {
        const std::size_t block = used_ / kBlock;
        if (block == blocks_.size()) blocks_.push_back(std::make_unique<OXDIAGFIELD[]>(kBlock));
        OXDIAGFIELD* cell = &blocks_[block][used_ % kBlock];
        if (used_ < earlier_) *cell = OXDIAGFIELD();
        ++used_;
        return cell;
    }
    // As above, the cell showing the object and cable. What the cell taken
    // again held of them already stays where it is: moved aside and back,
    // not released and shared anew.
    OXDIAGFIELD* take(const OXDIAGOBJECTPTR& sym, const OXDIAGCABLEPTR& cable) {
        OXDIAGOBJECTPTR keptSym;
        OXDIAGCABLEPTR keptCable;
        if (used_ < earlier_) {
            OXDIAGFIELD& before = blocks_[used_ / kBlock][used_ % kBlock];
            if (before._XOSYM == sym) keptSym = std::move(before._XOSYM);
            if (before._XOCABLE == cable) keptCable = std::move(before._XOCABLE);
        }
        OXDIAGFIELD* cell = take();
        // Assigned apart: a ?: between the kept value and the given one copies.
        if (keptSym)
            cell->_XOSYM = std::move(keptSym);
        else
            cell->_XOSYM = sym;
        if (keptCable)
            cell->_XOCABLE = std::move(keptCable);
        else
            cell->_XOCABLE = cable;
        return cell;
    }
    // A new placement begins: the cells given out so far are to be taken again.
    void restart() {
        earlier_ = std::max(earlier_, used_);
        used_ = 0;
    }
    // The cells of an earlier placement that this one did not take again
    // back to their first state, so that they hold nothing of the model.
    void dropLeftovers() {
        for (std::size_t i = used_; i < earlier_; ++i) blocks_[i / kBlock][i % kBlock] = OXDIAGFIELD();
        earlier_ = 0;
    }
    std::size_t used() const { return used_ + earlier_; }

private:
    std::vector<std::unique_ptr<OXDIAGFIELD[]>> blocks_;
    std::size_t used_ = 0;
    std::size_t earlier_ = 0;
};

std::shared_ptr<OXDIAGFIELD> OXDIAG::newField() {
    if (!fieldStore_) fieldStore_ = std::make_shared<FieldStore>();
    return {fieldStore_, fieldStore_->take()};
}

std::shared_ptr<OXDIAGFIELD> OXDIAG::newField(const OXDIAGOBJECTPTR& sym, const OXDIAGCABLEPTR& cable) {
    if (!fieldStore_) fieldStore_ = std::make_shared<FieldStore>();
    return {fieldStore_, fieldStore_->take(sym, cable)};
}

void OXDIAG::restartFieldStore() {
    if (!fieldStore_ || fieldStore_->used() == 0) return;
    if (fieldStore_.use_count() == 1) {
        // No cell of the store is held any more, by the matrix or anyone else.
        fieldStore_->restart();
    } else {
        // Cells of an earlier matrix are still held elsewhere: they stay as
        // they are, and the new matrix takes a store of its own.
        fieldStore_.reset();
    }
}

void OXDIAG::finishFieldStore() {
    if (fieldStore_) fieldStore_->dropLeftovers();
}

void OXDIAG::clearFieldMatrix() {
    for (auto& row : fieldMatrix) {
        if (row.capacity() == 0) continue;
        row.clear();
        spareRows_.push_back(std::move(row));
    }
    fieldMatrix.clear();
    restartFieldStore();
}

std::shared_ptr<OXDIAGFIELD> OXDIAG::cellReference(const std::shared_ptr<OXDIAGFIELD>& cell) const {
    const bool inStore = cell && fieldStore_ && !cell.owner_before(fieldStore_) && !fieldStore_.owner_before(cell);
    return inStore ? std::shared_ptr<OXDIAGFIELD>(std::shared_ptr<void>(), cell.get()) : cell;
}

std::shared_ptr<OXDIAGFIELD>* OXDIAG::fieldSlot(int row, int column) {
    if (row < 1 || column < 1) return nullptr;
    while (static_cast<int>(fieldMatrix.size()) < row) {
        if (spareRows_.empty()) {
            fieldMatrix.emplace_back();
        } else {
            fieldMatrix.push_back(std::move(spareRows_.back()));
            spareRows_.pop_back();
        }
    }
    auto& cells = fieldMatrix[row - 1];
    if (static_cast<int>(cells.size()) < column) {
        // A row grows a few cells at a time: room for the usual width at once.
        if (cells.capacity() < static_cast<std::size_t>(column)) cells.reserve(std::max(column, 8));
        cells.resize(column);
    }
    return &cells[column - 1];
}

std::shared_ptr<OXDIAGFIELD> OXDIAG::INSERTFIELD(int row, int column) {
    auto* slot = fieldSlot(row, column);
    if (!slot) return nullptr;
    auto& cell = *slot;
    if (!cell) {
        cell = newField();
        cell->_XIROW = row;
        cell->_XICOL = column;
    }
    return cell;
}

std::shared_ptr<OXDIAGFIELD> OXDIAG::insertField(int row, int column, const OXDIAGOBJECTPTR& sym,
                                                 const OXDIAGCABLEPTR& cable, bool keepSym) {
    auto* slot = fieldSlot(row, column);
    if (!slot) return nullptr;
    auto& cell = *slot;
    if (!cell) {
        cell = newField(sym, cable);
        cell->_XIROW = row;
        cell->_XICOL = column;
    } else {
        if (!keepSym) cell->_XOSYM = sym;
        cell->_XOCABLE = cable;
    }
    return cell;
}

int OXDIAG::GETMINROWS() const { return static_cast<int>(fieldMatrix.size()); }

int OXDIAG::GETMINCOLS() const {
    int widest = 0;
    for (const auto& cells : fieldMatrix) {
        if (cells.empty() || !cells.back()) continue;
        const int width = static_cast<int>(cells.size()) - (cells.back()->_XLLOOP ? 1 : 0);
        widest = std::max(widest, width);
    }
    return widest;
}

bool OXDIAG::DIAGS2LB(gui::ListBox& list) {
    list.clear();
    rootChoices.clear();
    if (!uvs || uvs->IHOWMANY() == 0) return false;
    const OXDIAGUVPTR& first = uvs->_XAUVS.front();
    if (first->_XOOBJECT) {
        rootChoices.push_back(first->_XOOBJECT);
        list.addItem(first->_XOOBJECT->cargo(2) + " <Root>", first->_XOOBJECT->GETUNIQUEHANDLE());
    }
    for (const auto& line : first->_XALINES) {
        if (line->_XLUVCONNECTION) continue;
        for (const auto& o : line->_XAOBJECTS) {
            if (!o || o->cargo(2).empty() || !o->ISSUBDIAG()) continue;
            rootChoices.push_back(o);
            list.addItem(o->cargo(2), o->GETUNIQUEHANDLE());
        }
    }
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
    return true;
}

OXDIAGOBJECTPTR OXDIAG::rootChoice(const std::string& handle) const {
    for (const auto& o : rootChoices)
        if (o->GETUNIQUEHANDLE() == handle) return o;
    return nullptr;
}

namespace {

// The label attributes as both list kinds show them: values are their constants.
template <class List>
bool attributesInto(List& list) {
    list.clear();
    const std::pair<const char*, int> entries[] = {{"<ohne>", OXDIAG::KATTRIBNONE},
                                                   {"Raumbezeichnung", OXDIAG::KATTRIBOB},
                                                   {"Kurztext", OXDIAG::KATTRIBDESCR},
                                                   {"Kabelzug-Adresse", OXDIAG::KATTRIBADR},
                                                   {"Software-Adresse", OXDIAG::KATTRIBSWADR},
                                                   {"Verteiler-Bezeichnung", OXDIAG::KATTRIBUVNAME},
                                                   {"Anlagen- und Ortskennzeichnung", OXDIAG::KATTRIBAOK}};
    for (const auto& [text, constant] : entries) list.addItem(app::_T(text), std::to_string(constant));
    return true;
}

}  // namespace

bool OXDIAG::ATTRIBS2LB(gui::ListBox& list) const { return attributesInto(list); }

bool OXDIAG::ATTRIBS2LB(gui::ComboBox& list) const { return attributesInto(list); }

bool OXDIAG::ISDETAILOBJECT(const OXDIAGOBJECTPTR& object) const {
    return object && std::find(_XADETAILOBJECTS.begin(), _XADETAILOBJECTS.end(), object) != _XADETAILOBJECTS.end();
}

bool OXDIAG::ADDDETAILOBJECT(const OXDIAGOBJECTPTR& object) {
    if (!object || ISDETAILOBJECT(object)) return false;
    _XADETAILOBJECTS.push_back(object);
    return true;
}

bool OXDIAG::ISDIRECTLINIKTARGET(const std::string& symbolNumber) const {
    const std::string key = symbolKey(symbolNumber);
    return std::find(_XADIRECTLINKTARGETS.begin(), _XADIRECTLINKTARGETS.end(), key) != _XADIRECTLINKTARGETS.end();
}

int OXDIAG::TRANSFORMLINEVAL(int row) const {
    return row +
           static_cast<int>(std::count_if(_XASKIPLINES.begin(), _XASKIPLINES.end(), [&](int s) { return s <= row; }));
}

int OXDIAG::GETFIRSTPAGELINE(int page) const {
    return page >= 2 && page - 1 <= static_cast<int>(_XASKIPLINES.size()) ? _XASKIPLINES[page - 2] : 0;
}

int OXDIAG::GETPAGELINES(int page) const {
    int next = GETFIRSTPAGELINE(page + 1);
    if (next == 0) next = static_cast<int>(fieldMatrix.size());
    return next - GETFIRSTPAGELINE(page);
}

OXDIAG& OXDIAG::GETLINEMINMAX() {
    lineMinRow = 0;
    lineMaxRow = 0;
    bool first = true;
    if (uvs)
        for (const auto& uv : uvs->_XAUVS) {
            lineMinRow = first ? uv->_XIMINLINE : std::min(lineMinRow, uv->_XIMINLINE);
            lineMaxRow = first ? uv->_XIMAXLINE : std::max(lineMaxRow, uv->_XIMAXLINE);
            first = false;
        }
    return *this;
}

OXDIAGOBJECTPTR OXDIAG::SEEKOBJECT(const OXDIAGOBJECTPTR& object) {
    if (!object) return nullptr;
    const std::string handle = object->GETUNIQUEHANDLE();
    for (const auto& o : _XAOBJECTS)
        if (o && o->GETUNIQUEHANDLE() == handle) {
            if (o->GETPROPVALUE(objects::OXI::KPROPCMLINK).empty()) _XLOBJECTHIT = true;
            return o;
        }
    if (!object->GETPROPVALUE(objects::OXI::KPROPCMLINK).empty()) _XAOBJECTS.push_back(object);
    return object;
}

}  // namespace tamo::boards::schematic
