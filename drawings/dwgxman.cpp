/*
 * Runs the drawing manager window, its drawing pickers and the check-in/check-out query. A group
 * chosen in the tree fills the list through DWGMAN, the list selection sets current_, and the base
 * page and buttons follow from that. The manager and its picker share these steps as templates,
 * which need group, list and current_ refreshed in that order. A record number in pending_ carries
 * a wanted drawing across a change of group. Opening a drawing passes its name through the
 * exchange file, which must be written before the CAD program is called.
 */
#include "drawings/dwgxman.h"

#include "drawings/dwgrename.h"

#include "classification/osystemlater.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include <QDialog>
#include <QImage>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/dialogs/pickcollection.h"
#include "app/text/datalang.h"
#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cadlink/acadlink.h"
#include "cadlink/dispatchtable.h"
#include "classification/obsviews.h"
#include "classification/oyosystem.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "data/oxreports.h"
#include "data/oyrltc.h"
#include "drawings/cadconfdlg.h"
#include "drawings/drawinglinks.h"
#include "drawings/drawutil.h"
#include "drawings/dwghistory.h"
#include "drawings/dwgprint.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::drawings {

namespace {

using util::handle;

using util::cadExtension;
using util::displayFile;

namespace sfs = std::filesystem;

constexpr unsigned kError = gui::MB_ICONSTOP | gui::MB_TASKMODAL;
constexpr unsigned kInfo = gui::MB_ICONINFORMATION | gui::MB_TASKMODAL;
// The second button, No, is the default here. Questions whose natural answer is Yes take
// MB_DEFBUTTON2 out again with a mask.
constexpr unsigned kQuestion = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL;
// The files beside a drawing that deleting it removes and that make a copy's name count as taken.
// Renaming works from a longer list of its own in dwgrename.cpp.
constexpr const char* kCompanions[] = {".TDB", ".DBT", ".EX1", ".MAS", ".KLM", ".KX1"};

// Raised while showDrawingPreview reports an unreadable file and lowered again after its message;
// other code sees it through previewFailed().
bool g_previewFailed = false;

// Null while there is no application object or it holds no defaults. getDefault then answers the
// caller's default and setDefault does nothing.
app::OYDEFAULTS* defaultsStore() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}
Value getDefault(const std::string& tag, const Value& def) {
    app::OYDEFAULTS* d = defaultsStore();
    return d ? d->GETDEFAULT(tag, def) : def;
}
void setDefault(const std::string& tag, const Value& v) {
    if (app::OYDEFAULTS* d = defaultsStore()) d->SETDEFAULT(tag, v);
}
// Numbers lose their fraction, so 2.7 becomes "2"; this gives stored settings one text form
// whether they come back as number or text.
std::string valueText(const Value& v) {
    if (v.isNumber()) return std::to_string(static_cast<long long>(v.number()));
    return v.textOr();
}

// The leading digits of a text; 0 without any.
int leadingNumber(const std::string& text) {
    const std::string t = common::trimSpaces(text);
    int n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // Stops as soon as the value passes 99999, which keeps it far from overflowing an int:
        // "1234567" gives 123456. "12a" gives 12 and "-3" gives 0, because the sign is no digit.
        if (n > 99999) break;
    }
    return n;
}

// Built on _XCDWGWITHOUTEXTENSION, the name of the CAD file; the companion files hang on
// _XCFULLNAMEWITHOUTEXTENSION instead.
std::string cadFileOf(const OXDWG& d) { return d._XCDWGWITHOUTEXTENSION + cadExtension(); }

// Reads back the record that OXDWG::BUILDLVITEM put into the number column. Null when the row has
// no value there or one of another type, so callers must test it.
OXDWGPTR recordOf(const gui::ListViewItem& item) {
    if (const std::any* v = item.columnValue("DWGS_DWGNR"))
        if (auto p = std::any_cast<OXDWGPTR>(v)) return *p;
    return nullptr;
}

// The AutoCAD start commands.
std::vector<std::string> acadStartCommands() {
    const app::OYSETUP* s = app::appObject();
    // Without an application object the lines are those for version 0 and no LLT.
    return cadlink::moduleLoadLines(s ? s->SIACADVER() : 0, s && s->LLT());
}

// Seek history: adds the text to the mode's list unless it holds it already
// (case ignored); TRUE when added.
bool addToHistory(std::vector<std::pair<int, std::vector<std::string>>>& history, int mode, const std::string& text,
                  std::vector<std::string>*& texts) {
    auto it = std::find_if(history.begin(), history.end(), [&](const auto& p) { return p.first == mode; });
    if (it == history.end()) it = history.insert(history.end(), {mode, {}});
    // Set even when the text turns out to be known, because the picker refills its box in that
    // case too. The pointer leads into `history` and holds until another mode is added.
    texts = &it->second;
    const std::string up = fs::foldCase(text);
    for (const auto& t : it->second)
        if (fs::foldCase(t) == up) return false;
    it->second.push_back(text);
    return true;
}

// Each entry's value is its mode constant as decimal text, which seekModeOf turns back into a
// number. `all` adds the two drawing-number modes, which the basic window leaves out.
void addSeekModes(gui::ComboBox& cb, bool all) {
    cb.clear();
    cb.addItem(app::_T("Name"), std::to_string(DWGMAN::KSEEKNAME));
    cb.addItem(app::_T("Titel"), std::to_string(DWGMAN::KSEEKTITLE));
    if (all) {
        cb.addItem(app::_T("Z-Nr. Intern"), std::to_string(DWGMAN::KSEEKZNRI));
        cb.addItem(app::_T("Z-Nr. Extern"), std::to_string(DWGMAN::KSEEKZNRE));
    }
    cb.addItem(app::_T("Plan-Nr."), std::to_string(DWGMAN::KSEEKID));
    cb.setCurrentItemNo(1);
}

void markSortColumn(gui::ListView& lv, const std::string& sortCol) {
    for (int i = 1; i <= lv.columnCount(); ++i) {
        const auto& col = lv.column(i);
        // The old star comes off before a new one is set, so repeated calls leave "*Titel" and not
        // "**Titel". Captions that end up unchanged are not set again.
        std::string cap = col.caption;
        if (!cap.empty() && cap[0] == '*') cap.erase(0, 1);
        if (col.name == sortCol) cap = "*" + cap;
        if (cap != col.caption) lv.setColumnCaption(col.name, cap);
    }
}

void sortList(gui::ListView& lv, const std::string& sortCol) {
    // A row without a record compares equal to its neighbours, and so does a sort column that
    // DWGSORT does not know.
    lv.sort([&](const gui::ListViewItem& a, const gui::ListViewItem& b) {
        OXDWGPTR ra = recordOf(a), rb = recordOf(b);
        if (!ra || !rb) return 0;
        return DWGSORT(sortCol, *ra, *rb);
    });
}

// Sheet number, sheet count and image are no sort keys; DWGSORT has no case for them.
bool ignoredSortColumn(const std::string& col) {
    return col == "DWGS_BLATT" || col == "DWGS_VON" || col == "DWGS_IMAGE";
}

}  // namespace

// Opens the tree of one of the systems described in DWGMAN.INI: 1 is the drawing groups, 2 the
// partners of the in/out history. Null when the file has no system of that number, so a window can
// come up without a tree.
std::unique_ptr<classification::OYOBS> drawingGroupTree(int system) {
    classification::OYOSYSTEMS systems(app::masterDataDirectory() + "/DWGMAN.INI");
    auto sys = systems.GETOSYSTEMBYINDEX(system);
    if (!sys) return nullptr;
    return std::make_unique<classification::OYOBS>(app::currentProjectDirectory() + "/DWGMAN.DBF", sys);
}

namespace {

std::unique_ptr<classification::OYOBS> groupTree(int system) { return drawingGroupTree(system); }

// File date and time for the version comparison; FALSE when missing.
bool fileStamp(const std::string& file, Date& date, std::string& time) {
    // The date is turned into a Date because it is compared as one; the time stays text.
    std::string d;
    if (!common::GETFILEDATETIME(fs::resolvePath(file).string(), d, time)) return false;
    date = ctod(d);
    return true;
}

// a newer than b: dates first, then the time texts.
int compareStamp(const Date& da, const std::string& ta, const Date& db, const std::string& tb) {
    // 1 means that a is newer, -1 that b is, 0 that both stamps are equal. Times compare character
    // by character, which orders them rightly as long as both have the same fixed-width form:
    // "09:30" sorts before "10:15".
    if (da < db) return -1;
    if (db < da) return 1;
    return ta < tb ? -1 : (tb < ta ? 1 : 0);
}

// A missing file counts as in use, and so does one that cannot be opened for writing, such as a
// write-protected file. The check-in/check-out query refuses to go on with either.
bool inUse(const std::string& file) {
    const sfs::path p = fs::resolvePath(file);
    if (!fs::fileExists(p.string())) return true;
    if (fs::isFileInUse(p)) return true;
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    return !f.is_open();
}

}  // namespace

// ---- preview ------------------------------------------------------------------------------------

bool previewFailed() { return g_previewFailed; }
void setPreviewFailed(bool on) { g_previewFailed = on; }

// Searches the file's preview block for the first picture that can be decoded. Failed means that
// the file is unreadable or no drawing, Empty that the drawing stores no usable picture. `png` may
// be null; it is filled only along with Image and then holds encoded bytes, which are a bitmap
// when the drawing stores one.
PreviewState readDrawingPreview(const std::string& file, std::vector<unsigned char>* png) {
    const std::optional<std::string> bytes = fs::readFile(file);
    if (!bytes) return PreviewState::Failed;
    std::vector<unsigned char> data(bytes->size());
    if (!bytes->empty()) std::memcpy(data.data(), bytes->data(), bytes->size());
    // A drawing starts with its version mark "AC10nn".
    if (data.size() < 0x15 || data[0] != 'A' || data[1] != 'C' || data[2] != '1' || data[3] != '0')
        return PreviewState::Failed;
    // Reads four bytes, lowest first. Past the end it answers 0, which the checks below take as no
    // address or no size, so a cut-off file ends as Empty rather than in a read beyond the data.
    auto u32 = [&](std::size_t at) -> std::uint32_t {
        if (at + 4 > data.size()) return 0;
        return data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (static_cast<std::uint32_t>(data[at + 3]) << 24);
    };
    // The preview block: sentinel (16), overall size (4), count (1), then
    // per image code (1), start (4), size (4); code 6 is a PNG, 2 a device-independent bitmap.
    const std::size_t at = u32(0x0D);
    // The 21 bytes are sentinel, overall size and count, 16 + 4 + 1; the picture count can be read
    // only if they lie within the file.
    if (at == 0 || at + 21 > data.size()) return PreviewState::Empty;
    const int count = data[at + 20];
    for (int i = 0; i < count; ++i) {
        // Entries are 9 bytes long, so the third one (i = 2) starts 21 + 18 = 39 bytes into the
        // block.
        const std::size_t e = at + 21 + static_cast<std::size_t>(i) * 9;
        if (e + 9 > data.size()) break;
        const int code = data[e];
        const std::uint32_t start = u32(e + 1), size = u32(e + 5);
        // The size is widened before the addition, so that on a 64-bit build a large start and
        // size cannot wrap round and pass the test.
        if (size == 0 || start + static_cast<std::size_t>(size) > data.size()) continue;
        // A bitmap is read from its header: one shorter than that is no picture.
        if (code == 2 && size < 40) continue;
        if (code == 6 || code == 2) {
            std::vector<unsigned char> img(data.begin() + start, data.begin() + start + size);
            if (code == 2) {
                // A bitmap without its file header: put one in front.
                std::vector<unsigned char> bmp = {'B', 'M'};
                // The pixels follow the 14-byte file header, the bitmap header and, up to 8 bits
                // per pixel, a table of 4-byte colours. With a 40-byte header, 8 bits give 14 + 40
                // + 4 * 256 = 1078 and 24 bits give 54. The bit depth stands at byte 14 of the
                // bitmap header, which the minimum size of 40 guarantees to be there.
                const std::uint32_t total = size + 14,
                                    off = 14 + u32(start) + (data[start + 14] <= 8 ? 4u << data[start + 14] : 0u);
                for (int k = 0; k < 4; ++k) bmp.push_back(static_cast<unsigned char>(total >> (8 * k)));
                // The two reserved fields of the file header.
                for (int k = 0; k < 4; ++k) bmp.push_back(0);
                for (int k = 0; k < 4; ++k) bmp.push_back(static_cast<unsigned char>(off >> (8 * k)));
                bmp.insert(bmp.end(), img.begin(), img.end());
                img.swap(bmp);
            }
            QImage q;
            // A picture that Qt cannot decode is passed over, and a later entry may still serve.
            if (!q.loadFromData(img.data(), static_cast<int>(img.size()))) continue;
            if (png) *png = std::move(img);
            return PreviewState::Image;
        }
    }
    return PreviewState::Empty;
}

// ---- names and files ----------------------------------------------------------------------------

bool isSafeDrawingName(const std::string& name) {
    // Decides whether a typed name can become a file name. PBSAVE asks before it locks or renames
    // anything.
    if (name.empty() || common::trimSpaces(name).empty()) return false;
    // Two dots in a row are refused anywhere, so "Plan..2" fails while "Plan.2" passes.
    if (name.find("..") != std::string::npos) return false;
    // Taken as unsigned, because umlauts and other bytes above 127 would be negative in a signed
    // char and count as control characters.
    for (unsigned char c : name)
        if (c < 32 || c == 127 || c == '=' ||
            std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
            return false;
    return true;
}

// ---- sort ---------------------------------------------------------------------------------------

int DWGSORT(const std::string& col, const OXDWG& a, const OXDWG& b) {
    // Text columns compare by their bytes: capitals come before small letters, and "Plan 10" comes
    // before "Plan 2".
    auto cmp = [](const std::string& x, const std::string& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (col == "DWGS_DWGNR") return cmp(a._XCLOGICALNAME, b._XCLOGICALNAME);
    if (col == "DWGS_NAME") return cmp(a._XCPHYSICALNAME, b._XCPHYSICALNAME);
    if (col == "DWGS_TITEL")
        return cmp(a._XCZVDESCR + a._XCZVDESCR2 + a._XCZVDESCR3, b._XCZVDESCR + b._XCZVDESCR2 + b._XCZVDESCR3);
    if (col == "DWGS_DATE") {
        // Compared as dates, because the order of the date texts need not be that of the calendar.
        const Date x = ctod(a._XCDATE), y = ctod(b._XCDATE);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // An unknown column makes the two drawings equal.
    return 0;
}

// The drawing list with its sort column attached. The dialogs keep a copy in sortCol_, and both
// change together in sortByColumn.
class OXLVDWGXMAN : public app::OXLV {
public:
    using OXLV::OXLV;
    std::string _XSSORTCOL = "DWGS_DWGNR";
};

// ---- what the manager and its picker share: the group tree over the drawing list

namespace {

// The box value is the mode number written by addSeekModes; an empty value reads as 0.
int seekModeOf(const gui::Dialog& d) { return std::atoi(d.get<gui::ComboBox>("CBSEEKWHAT").currentValue().c_str()); }
std::string seekTextOf(const gui::Dialog& d) {
    return common::trimSpaces(d.get<gui::ComboBox>("CBSEEK").currentText());
}
bool filterOnOf(const gui::Dialog& d) { return d.get<gui::Button>("CBFILTER").isChecked(); }
std::string selectedGroupOf(const gui::Dialog& d) { return d.get<app::OYTREEVIEW>("TVSTRUCT").selectedItem(); }

// The drawing of a single-item selection, else none.
OXDWGPTR singleSelection(const gui::ListView& lv, const std::vector<int>& sel) {
    // None or several selected rows give no current drawing, which is what empties the base page
    // and disables its fields.
    if (sel.size() != 1) return nullptr;
    const auto* it = lv.itemRef(sel.front());
    return it ? recordOf(*it) : nullptr;
}

template <class Dlg>
void showSelection(Dlg& d) {
    // SETSELECTED comes first: the other two work from the current_ it sets.
    d.SETSELECTED();
    d.DISPLAYDWG();
    d.MODECONTROLS();
}

template <class Dlg>
void showGroup(Dlg& d) {
    // The group has to be taken from the tree before the listing, because DISPLAYDWGS lists the
    // stored group.
    d.SETCURRENTGROUP();
    d.DISPLAYDWGS(1, true);
    d.MODECONTROLS();
}

// Lists the group's drawings; a record number left pending by a sync wins
// over the caller's selector.
template <class Dlg>
void listGroupDrawings(Dlg& d, DWGMAN& engine, const std::string& group, const std::string& sortCol, int& pending,
                       int selector, bool byIndex) {
    // Used up by a single listing. It turns a request for row 1, as showGroup makes it, into one
    // for the pending record.
    if (pending) {
        selector = pending;
        byIndex = false;
        pending = 0;
    }
    auto& lv = d.template get<OXLVDWGXMAN>("LVDWGS");
    // A wanted row number is held back by passing 0, because sorting moves the rows afterwards. A
    // record is looked up right away; its selection is then scrolled into view once the list is
    // sorted.
    engine.DWGS2LV(lv, group, byIndex ? 0 : selector, false, filterOnOf(d), seekModeOf(d), seekTextOf(d));
    sortList(lv, sortCol);
    // Kept within the list: row 5 of a list with 3 rows becomes 3, and in an empty list it becomes
    // 0.
    if (byIndex)
        lv.setCurrentItemNo(std::min(std::max(selector, 0), lv.itemCount()));
    else if (int sel = lv.currentItemNo())
        lv.ensureVisible(sel);
    showSelection(d);
}

// Sorts the list by a clicked column; FALSE for a column that does not sort.
bool sortByColumn(OXLVDWGXMAN& lv, std::string& sortCol, const std::string& column) {
    // Leaves both the old order and the old sort mark alone.
    if (ignoredSortColumn(column)) return false;
    sortCol = column;
    lv._XSSORTCOL = column;
    sortList(lv, sortCol);
    return true;
}

// Brings a drawing into the list: selects its group, or lists the group
// again when it is the selected one already. FALSE when its group is not in
// the tree.
template <class Dlg>
bool syncToDrawing(Dlg& d, int& pending, const OXDWG& dwg) {
    // Set before the tree is touched, because the change of group ends in a listing that asks for
    // row 1 and must land on this drawing instead.
    pending = dwg._XIRECNO;
    auto& tv = d.template get<app::OYTREEVIEW>("TVSTRUCT");
    const std::string oz = common::trimSpaces(dwg._XCOZ);
    if (oz.empty() || !tv.hasItem(oz)) return false;
    // Selecting the group that is selected already would be no change, so the list is filled
    // directly.
    if (tv.selectedItem() == oz) {
        d.DISPLAYDWGS(dwg._XIRECNO);
    } else {
        tv.selectItem(oz);
        tv.ensureVisible(oz);
        d.TREEVIEWSELECTIONCHANGED();
    }
    return true;
}

// Seeks onwards from the current drawing; a new text joins the mode's
// history in the seek box. The window refills the box only for a new text,
// the picker after every find.
template <class Dlg>
void seekDrawing(Dlg& d, DWGMAN& engine, const OXDWG* from,
                 std::vector<std::pair<int, std::vector<std::string>>>& history, bool refillAlways) {
    const std::string text = seekTextOf(d);
    if (text.empty()) return;
    const int mode = seekModeOf(d);
    OXDWGPTR found = engine.SEEK(text, mode, from);
    // A record without a number is no row of the drawing list and counts as not found, as does
    // null.
    if (!found || found->_XIRECNO <= 0) {
        app::MBOX(handle(d), "Suchbegriff nicht gefunden.", "Info", kInfo);
        return;
    }
    std::vector<std::string>* texts = nullptr;
    // addToHistory has to stay on the left: it sets `texts`, which is read below even when the
    // text is not new.
    if (addToHistory(history, mode, text, texts) || refillAlways) {
        auto& cb = d.template get<gui::ComboBox>("CBSEEK");
        cb.clear();
        for (const auto& t : *texts) cb.addItem(t);
        // Clearing the box also drops what the user typed, so the text is put back.
        cb.setCaption(text);
    }
    d.SYNC(*found);
}

}  // namespace

// ---- the window ---------------------------------------------------------------------------------

DWGXMANWIN::DWGXMANWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "DWGXMANWIN", calledByCad) {
    // Turns the two controls into their derived kinds first; the dialog below asks for them by
    // these types.
    adopt<app::OYTREEVIEW>("TVSTRUCT");
    adopt<OXLVDWGXMAN>("LVDWGS");
}

DWGXMANDIALOG::DWGXMANDIALOG(QWidget* owner, bool calledByCad, bool basicMode)
    : DWGXMANWIN(owner, calledByCad), basic_(basicMode) {
    setClassName("DWGXMANDIALOG");
    // The answer sent to the caller unless PBLAUNCH replaces it with the job status.
    setStatusToSend(app::kStatusTerminate);
    auto& tabs = get<gui::TabControl>("TABINPUT");
    const char* pageRes = basic_ ? "DWGXMANTABBASEBASICWIN" : "DWGXMANTABBASEWIN";
    base_ = std::make_unique<app::_OXBASEDIALOG>(window(), pageRes);
    base_->setClassName(basic_ ? "DWGXMANTABBASEBASICDIALOG" : "DWGXMANTABBASEDIALOG");
    base_->TRANSLATE();
    tabs.addPage("BASE", app::_T("Basisdaten"));
    if (!basic_) {
        // The revision index and in/out pages come with their own subsystem.
        tabs.addPage("INDEX", app::_T("Indexverwaltung"));
        tabs.addPage("INOUT", app::_T("Ein-/Ausgang"));
    }
    tabs.attachPage("BASE", *base_);
    tabs.selectPage("BASE");
    base_->on("PBSAVE", gui::Event::Clicked, [this] { PBSAVE(); });
    if (!basic_) {
        base_->on("PBBASELINK", gui::Event::Clicked, [this] { PBBASELINK(); });
        base_->on("PBBASELINKDEL", gui::Event::Clicked, [this] { PBBASELINKDEL(); });
    }

    tree_ = groupTree(1);
    // Cleared just before the engine opens the drawing list, so that a failure found afterwards
    // stems from that opening. The list counts as not opened only when the engine reports an error
    // and a write failure is noted as well.
    fs::clearWriteFailure();
    engine_ = std::make_shared<DWGMAN>(tree_.get());
    listNotOpened_ = engine_->_XSIRC != 0 && fs::lastWriteFailure().has_value();
    auto& lv = get<OXLVDWGXMAN>("LVDWGS");
    lv.setGridLines(true);
    engine_->SETUPLV(lv, basic_);
    // Room for the logical name with the sort mark.
    lv.setColumnWidth("DWGS_DWGNR", 12 * baseUnits().cx);
    if (gui::ComboBox* cb = dynamic_cast<gui::ComboBox*>(base_->control("CBTYPE"))) engine_->SETUPTYPELB(*cb);
    if (tree_) tree_->ADDNOTIFICATIONCLIENT(engine_);
    if (!basic_) {
        partner_ = groupTree(2);
        DWGHISTORYPAGES::Hooks hooks;
        hooks.save = [this] { PBSAVE(); };
        hooks.openLink = [this](const std::string& link) { LAUNCHDWG(link); };
        // The pages are handed the engine, current_ and the partner tree, so these members must be
        // set up before them.
        history_ = std::make_unique<DWGHISTORYPAGES>(*this, *engine_, current_, partner_, std::move(hooks));
    }

    sortCol_ = valueText(getDefault("DWGXMAN_SORTMODE", Value("DWGS_DWGNR")));
    lv._XSSORTCOL = sortCol_;
    DISPLAYSORTMODE();

    auto& tv = get<app::OYTREEVIEW>("TVSTRUCT");
    const std::string savedGroup = common::trimSpaces(valueText(getDefault("DWGXMAN_GROUP", Value("0"))));
    // The drawing selected when the window was last closed. It must be in place before
    // groupTreeToView, whose first listing uses it up; the sort column above must be known by then
    // as well.
    pending_ = static_cast<int>(getDefault("DWGXMAN_REC", Value(0)).numberOr(0));
    if (tree_) classification::SETUPTV(*tree_, tv);
    groupTreeToView(savedGroup);

    addSeekModes(get<gui::ComboBox>("CBSEEKWHAT"), !basic_);
    seekHistory_.clear();

    const app::OYSETUP* s = app::appObject();
    if ((s && s->_XLUK) || app::dbServerEdition()) get<gui::Button>("PBCV41").hide();
    if (!engine_->_XLENABLECHECKINCHECKOUT) {
        get<gui::Button>("PBCHECKIN").hide();
        get<gui::Button>("PBCHECKOUT").hide();
    }
    if (basic_)
        for (const char* b : {"PBMARK", "PBUNMARK", "PBPLOT", "PBPRINT", "PBNEW"}) get<gui::Button>(b).hide();

    // Connected only after tree and list are filled, so that the filling above does not run these
    // handlers.
    on("TVSTRUCT", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(); });
    on("LVDWGS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVDWGS"); });
    on("LVDWGS", gui::Event::DoubleClicked, [this] { PBLAUNCH(); });
    on("LVDWGS", gui::Event::ColumnClicked, [this] {
        auto& l = get<OXLVDWGXMAN>("LVDWGS");
        const int c = l.eventColumn();
        // Columns count from 1; a click that belongs to no column is ignored.
        if (c >= 1 && c <= l.columnCount()) LISTVIEWCOLUMNCLICK(l.column(c).name);
    });
    on("CBFILTER", gui::Event::Clicked, [this] { DISPLAYDWGS(); });
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBREG", gui::Event::Clicked, [this] { PBREG(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBLAUNCH", gui::Event::Clicked, [this] { PBLAUNCH(); });
    on("PBPASTE", gui::Event::Clicked, [this] { PBPASTE(); });
    on("PBCUT", gui::Event::Clicked, [this] { PBCUT(); });
    on("PBCOPY", gui::Event::Clicked, [this] { PBCOPY(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    on("PBSEEK", gui::Event::Clicked, [this] { PBSEEK(); });
    on("PBMARK", gui::Event::Clicked, [this] { MARK(true); });
    on("PBUNMARK", gui::Event::Clicked, [this] { MARK(false); });
    on("PBPRINT", gui::Event::Clicked, [this] { PBPRINT(); });
    on("PBPLOT", gui::Event::Clicked, [this] { PBPLOT(); });
    on("PBCV41", gui::Event::Clicked, [this] { PBCV41(); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    on("PBCHECKIN", gui::Event::Clicked, [this] { PBCHECKIN(); });
    on("PBCHECKOUT", gui::Event::Clicked, [this] { PBCHECKOUT(); });
    MODECONTROLS();
    // An empty list would look like a project without drawings.
    if (listNotOpened_) {
        app::FILENOTCREATED(handle(*this), app::currentProjectDirectory() + "/PLAN_LIS.NTX");
        ENDDIALOG(2);
    }
}

DWGXMANDIALOG::~DWGXMANDIALOG() {
    // The pages go before the window they sit in.
    history_.reset();
    base_.reset();
}

// Fills the tree, selects a group and lists its drawings. Without a tree both views are emptied
// and the group becomes whatever the empty tree reports.
void DWGXMANDIALOG::groupTreeToView(const std::string& selectOz) {
    auto& tv = get<app::OYTREEVIEW>("TVSTRUCT");
    if (!tree_) {
        tv.deleteAll();
        SETCURRENTGROUP();
        DISPLAYDWGS(1, true);
        return;
    }
    classification::TvSelection sel = 0;
    // An unknown group leaves the selector at 0, which names no group in particular.
    if (auto ob = tree_->SEEKOB(selectOz)) sel = ob;
    classification::OBS2TV(*tree_, tv, sel);
    // Called directly, because during construction the tree's selection event is not connected
    // yet.
    TREEVIEWSELECTIONCHANGED();
}

QWidget* DWGXMANDIALOG::printOwnerWindow() const { return window(); }
int DWGXMANDIALOG::ISEEKMODE() const { return seekModeOf(*this); }
std::string DWGXMANDIALOG::CSEEK() const { return seekTextOf(*this); }
bool DWGXMANDIALOG::LFILTER() const { return filterOnOf(*this); }

void DWGXMANDIALOG::SETCURRENTGROUP() { group_ = selectedGroupOf(*this); }

void DWGXMANDIALOG::TREEVIEWSELECTIONCHANGED() { showGroup(*this); }

void DWGXMANDIALOG::DISPLAYDWGS(int selector, bool byIndex) {
    listGroupDrawings(*this, *engine_, group_, sortCol_, pending_, selector, byIndex);
}

void DWGXMANDIALOG::SETSELECTED() {
    auto& lv = get<OXLVDWGXMAN>("LVDWGS");
    selection_ = lv.selectedItems();
    // Stays null with several rows selected, although selection_ then holds them: the base page
    // shows one drawing, while buttons such as delete and copy work on the whole selection.
    current_ = singleSelection(lv, selection_);
}

void DWGXMANDIALOG::DISPATCHLVS(const std::string&) { showSelection(*this); }

// Reads the selection from the list itself and leaves out rows that carry no record, so the result
// can be shorter than the selection.
std::vector<OXDWGPTR> DWGXMANDIALOG::selectedDrawings() const {
    std::vector<OXDWGPTR> out;
    const auto& lv = get<OXLVDWGXMAN>("LVDWGS");
    for (int no : lv.selectedItems())
        if (const auto* it = lv.itemRef(no))
            if (auto r = recordOf(*it)) out.push_back(r);
    return out;
}

int DWGXMANDIALOG::firstSelectedNo() const {
    const auto sel = get<OXLVDWGXMAN>("LVDWGS").selectedItems();
    // Without a selection row 1 is named, which gives the callers a usable place to return to.
    return sel.empty() ? 1 : sel.front();
}

// Two conditions drive the controls: the base page needs one current drawing, the file buttons
// need at least one selected row. Pasting depends on the clipboard alone.
void DWGXMANDIALOG::MODECONTROLS() {
    const int n = static_cast<int>(get<OXLVDWGXMAN>("LVDWGS").selectedItems().size());
    const bool cur = current_ != nullptr;
    for (const char* c : {"SLENAME", "SLEBLATT", "SLEVON", "SLEDESCR", "SLEDESCR2", "SLEDESCR3", "PBSAVE", "CBTYPE"})
        if (gui::Control* ctl = base_->control(c)) ctl->setEnabled(cur);
    if (!basic_) {
        for (const char* c : {"SLESIZE", "SLESCALE", "SLEZNRI", "PBBASELINK", "PBBASELINKDEL"})
            if (gui::Control* ctl = base_->control(c)) ctl->setEnabled(cur);
        // While a base link is set, number and index come from the linked drawing and cannot be
        // typed.
        const bool ext = cur && common::trimSpaces(current_->_XCZVLINK).empty();
        for (const char* c : {"SLEZNRE", "SLEZNREIND"})
            if (gui::Control* ctl = base_->control(c)) ctl->setEnabled(ext);
    }
    get<gui::Button>("PBLAUNCH").setEnabled(n == 1);
    for (const char* c : {"PBDEL", "PBCUT", "PBCOPY", "PBMARK", "PBUNMARK", "PBPLOT"})
        get<gui::Button>(c).setEnabled(n >= 1);
    get<gui::Button>("PBPASTE").setEnabled(!clipboard_.empty());
    if (engine_->_XLENABLECHECKINCHECKOUT) {
        // One linked drawing in the selection is enough; checkInOut leaves out those without an
        // external file.
        bool ext = false;
        for (const auto& d : selectedDrawings()) ext = ext || !common::trimSpaces(d->_XCEXTDWG).empty();
        get<gui::Button>("PBCHECKIN").setEnabled(ext);
        get<gui::Button>("PBCHECKOUT").setEnabled(ext);
    }
}

bool DWGXMANDIALOG::SYNC(const OXDWG& dwg) { return syncToDrawing(*this, pending_, dwg); }

bool DWGXMANDIALOG::DISPLAYSORTMODE() {
    markSortColumn(get<OXLVDWGXMAN>("LVDWGS"), sortCol_);
    return true;
}

void DWGXMANDIALOG::LISTVIEWCOLUMNCLICK(const std::string& column) {
    if (sortByColumn(get<OXLVDWGXMAN>("LVDWGS"), sortCol_, column)) DISPLAYSORTMODE();
}

bool DWGXMANDIALOG::MARK(bool flag) {
    auto& lv = get<OXLVDWGXMAN>("LVDWGS");
    for (int no : lv.selectedItems()) {
        // A copy of the row: the changed state image shows only once setItem puts the copy back.
        auto item = lv.item(no);
        if (!item) continue;
        item->stateImage = flag ? 1 : 0;
        lv.setItem(no, *item);
        // The mark is stored with the drawing at once, so it is still there when the group is
        // listed again.
        if (auto r = recordOf(*item)) {
            r->_XLZVMARK = flag;
            engine_->SAVEDWG(*r);
        }
    }
    return true;
}

// Creates the CAD file of a new row by copying a prototype. For the two types with a collection in
// DWGMAN.INI the user picks the prototype; an empty collection, or another type, goes on with the
// preset seed. FALSE tells PBNEW to delete the row again.
bool DWGXMANDIALOG::CREATEDWG(OXDWG& dwg) {
    std::string collection, tag, seed = "PROTAMO";
    if (dwg._XCID == DWGMAN::KIN) {
        collection = "PROTO_IN";
        tag = "DWGMAN_PROTO";
        seed = "PROTAMOI";
    } else if (dwg._XCID == DWGMAN::KSO) {
        collection = "PROTO_SO";
        tag = "DWGMAN_PROTO_SO";
    }
    if (!collection.empty()) {
        app::OYINIFILE ini(app::masterDataDirectory() + "/DWGMAN.INI");
        std::vector<std::string> entries;
        for (const auto& v : ini.GETCOLLECTION(collection)) entries.push_back(valueText(v));
        if (!entries.empty()) {
            app::PICKCOLLECTIONDIALOG pick(window(), false, entries, tag);
            pick.CAPTION(app::_T("Prototyp wählen"));
            pick.SHOW();
            // A cancelled choice creates no drawing.
            if (pick._XSIRC != 0) return false;
            seed = pick._XCITEM;
        }
    }
    const app::OYSETUP* s = app::appObject();
    const std::string seedFile = (s ? s->CPROTO() : std::string()) + "/" + seed + cadExtension();
    const std::string target = cadFileOf(dwg);
    // A drawing without its CAD file is no drawing: a missing or failed seed
    // removes the new row again.
    if (!fs::fileExists(seedFile) || !common::COPYFILE32(fs::resolvePath(seedFile).string(), target, false) ||
        !fs::fileExists(target)) {
        app::MBOX(handle(*this), app::_T("Prototyp-Zeichnung kann nicht kopiert werden:") + "\n" + seedFile,
                  app::_T("Fehler", "MBOX"), kError, true);
        return false;
    }
    return true;
}

void DWGXMANDIALOG::PBNEW() {
    std::string type;
    if (auto* cb = dynamic_cast<gui::ComboBox*>(base_->control("CBTYPE"))) type = cb->currentValue();
    if (type.empty()) type = DWGMAN::KIN;
    // The row comes first because its names say where the CAD file goes. DELETEDWG below takes it
    // back if no file could be made.
    OXDWGPTR d = engine_->APPENDDWG(type, group_);
    if (!d) {
        app::MBOX(handle(*this), engine_->_XCERRMSG, "Fehler", kError);
        return;
    }
    if (CREATEDWG(*d)) {
        DISPLAYDWGS(d->_XIRECNO);
    } else {
        engine_->DELETEDWG(*d);
        DISPLAYDWGS(1, true);
    }
}

void DWGXMANDIALOG::PBDEL() {
    if (app::MBOX(handle(*this), "Wollen Sie die markierten Zeichnungen wirklich löschen ?", "Anfrage", kQuestion) !=
        gui::IDYES)
        return;
    if (app::MBOX(handle(*this), "Sind Sie sicher ?", "Anfrage", kQuestion) != gui::IDYES) return;
    // Remembered before the rows go, because the list is filled again afterwards.
    const int first = firstSelectedNo();
    for (const auto& d : selectedDrawings()) {
        const std::string cad = cadFileOf(*d);
        // Companions and row go only after the CAD file is really gone. If the CAD program still
        // holds the file, the drawing stays complete and the user is told to close it.
        if (fs::fileExists(cad) && common::DELETE_IF_EXIST(cad) && !fs::fileExists(cad)) {
            for (const char* x : kCompanions) common::DELETE_IF_EXIST(d->_XCFULLNAMEWITHOUTEXTENSION + x);
            // The row stays without its file: the user is told which one.
            if (!engine_->DELETEDWG(*d)) app::NOTSAVED(handle(*this), d->_XCLOGICALNAME);
        } else {
            app::MBOX(handle(*this),
                      app::_T("Kann Datei", "DWGXMAN") + " " + d->_XCFULLNAMEWITHOUTEXTENSION + " " +
                          app::_T("nicht löschen.", "DWGXMAN") + "\n" + app::_T("Schließen Sie ggf. die Datei."),
                      app::_T("Fehler", "MBOX"), kError, true);
        }
    }
    // Lands on the row above the deleted ones: deleting rows 4 and 5 selects row 3, deleting row 1
    // selects the new row 1.
    DISPLAYDWGS(std::max(first - 1, 1), true);
}

void DWGXMANDIALOG::PBCUT() {
    const int first = firstSelectedNo();
    clipboard_.clear();
    for (const auto& d : selectedDrawings()) {
        // Saved without a group, the drawing leaves this list at once and belongs to no group
        // until PBPASTE gives it the one selected then. Its files are not moved.
        d->_XCOZ.clear();
        engine_->SAVEDWG(*d);
        clipboard_.push_back(d);
    }
    cut_ = true;
    DISPLAYDWGS(std::max(first - 1, 1), true);
}

void DWGXMANDIALOG::PBCOPY() {
    clipboard_.clear();
    for (const auto& d : selectedDrawings()) {
        engine_->SAVEDWG(*d);
        // Holds the record itself and copies no file yet; number, name and files of the copy are
        // made in PBPASTE, once for each paste.
        clipboard_.push_back(d);
    }
    cut_ = false;
    MODECONTROLS();
}

// The first copy name beside the drawing that neither a file nor a row uses,
// so that a copy never shares files, even when the drawing has none.
std::string DWGXMANDIALOG::copyName(const OXDWG& d) {
    std::string drive, dir, name, ext;
    // The appended ".X" gives the splitter an extension to cut off, so a dot within the drawing's
    // own name stays part of the name.
    common::OXSPLITPATH(d._XCFULLNAMEWITHOUTEXTENSION + ".X", drive, dir, name, ext);
    for (int i = 1;; ++i) {
        // For "Plan" the first try is "Kopie (1) von Plan", the next "Kopie (2) von Plan", until
        // one is free.
        std::string candidate = app::_T("Kopie (") + std::to_string(i) + app::_T(") von") + " " + name;
        const std::string base = drive + dir + candidate;
        bool used = fs::fileExists(displayFile(base) + cadExtension());
        for (const char* x : kCompanions) used = used || fs::fileExists(base + x);
        if (!used) {
            OXDWGPTR row = engine_->SEEKDWGPHYSICAL(candidate);
            used = row && row->_XIRECNO > 0;
        }
        if (!used) return candidate;
    }
}

// Puts the clipboard into the current group. Cut drawings are the same records with a new group,
// copied ones become new rows with a number and files of their own.
void DWGXMANDIALOG::PBPASTE() {
    if (clipboard_.empty()) return;
    int firstRec = 0;
    for (auto& orig : clipboard_) {
        OXDWGPTR rec = orig;
        if (!cut_) {
            // A separate record, so that the changes below leave the original alone; it also lets
            // go of the original's _XODOC.
            rec = std::make_shared<OXDWG>(*orig);
            rec->_XODOC = nullptr;
        }
        rec->_XCOZ = group_;
        if (!cut_) {
            const int nr = engine_->GETNEXTDWGNO(rec->_XCID);
            // A negative number is the engine's error answer. The loop ends here, and what was
            // pasted before stays and is listed below.
            if (nr < 0) {
                app::MBOX(handle(*this), engine_->_XCERRMSG, "Fehler", kError);
                break;
            }
            rec->_XINR = nr;
            std::string drive, dir, name, ext;
            common::OXSPLITPATH(orig->_XCFULLNAMEWITHOUTEXTENSION + ".X", drive, dir, name, ext);
            const std::string target = copyName(*orig);
            // The copied files decide the name; an empty answer means that the copying failed, and
            // no row is written.
            rec->_XCPHYSICALNAME = engine_->COPYDWG(orig->_XCFULLNAMEWITHOUTEXTENSION, drive + dir + target);
            if (rec->_XCPHYSICALNAME.empty()) {
                (void)app::NOTSAVED(handle(*this), drive + dir + target);
                break;
            }
            // Needs the new number and file name, so it comes after both and before the row is
            // saved.
            rec->deriveNames();
        }
        // A copy is written as a new row, a cut drawing goes back into the row it has.
        engine_->SAVEDWG(*rec, !cut_);
        if (!firstRec) firstRec = rec->_XIRECNO;
    }
    // Cut drawings can be pasted once. Copied ones stay in the clipboard and can be pasted again
    // into another group.
    if (cut_) clipboard_.clear();
    DISPLAYDWGS(firstRec);
}

void DWGXMANDIALOG::PBSEEK() { seekDrawing(*this, *engine_, current_.get(), seekHistory_, false); }

void DWGXMANDIALOG::PBSTRUCT() {
    if (!tree_) return;
    // Notifications gathered earlier are dropped, so that PROCESSNOTIFICATIONS below passes on
    // just what this dialog changed in the groups.
    tree_->CLEARNOTIFICATIONS();
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    request->tree = tree_.get();
    request->start = tree_->SEEKOB(group_);
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", handle(*this), {Value(request)});
    if (!outcome) return;
    if (outcome->status != 0) {
        tree_ = groupTree(1);
        if (tree_) tree_->ADDNOTIFICATIONCLIENT(engine_);
        groupTreeToView(group_);
        return;
    }
    tree_->PROCESSNOTIFICATIONS();
    // The group selected before stays the choice unless the dialog names another one in its "OZ"
    // result.
    std::string last = group_;
    if (auto it = outcome->results.find("OZ"); it != outcome->results.end()) last = valueText(it->second);
    groupTreeToView(last);
    MODECONTROLS();
}

void DWGXMANDIALOG::PBPLOT() {
    plotList_ = selectedDrawings();
    app::showLaterDialog("SERIENPLOTDIALOG", handle(*this));
}

void DWGXMANDIALOG::PBCV41() {
    // The drawing-number register of the older release comes with the
    // customer drawing manager; without it there is nothing to take over.
    DISPLAYDWGS();
}

void DWGXMANDIALOG::PBPRINT() {
    // The print dialog reads engine, search, filter and sort settings from this window through
    // DWGXMANPRINTOWNER.
    DWGXMANPRINTDIALOG dlg(*this);
    dlg.SHOW();
}

OXREPORTS& DWGXMANDIALOG::OREPORTS() {
    // Opened on first use and then kept for the life of the window.
    if (!reports_) {
        std::string dataPath;
        if (app::OYDEFAULTS* d = defaultsStore())
            if (auto* m = dynamic_cast<app::OYLANGMANAGER*>(d->_XOLANGMAN.get())) dataPath = m->CDATAPATH();
        // The language path is put directly in front of the file name, so it has to bring its own
        // separator. Without a language manager the file is looked for in the master data
        // directory itself.
        reports_ = std::make_unique<OXREPORTS>(fs::join(app::masterDataDirectory(), dataPath + "OXREPS.DBF").string());
    }
    return *reports_;
}
void DWGXMANDIALOG::PBCLOSE() { ENDDIALOG(2); }

// "Import ...": copies a CAD file with its companions into the project under
// a free name and registers it as a new drawing of the current group.
void DWGXMANDIALOG::PBREG() {
    const std::string ext = [] {
        const app::OYSETUP* s = app::appObject();
        return s ? s->CCADEXTENSION() : std::string(".DWG");
    }();
    const bool dgn = app::dbServerEdition();
    // Starts in the folder of the last import, or in the exchange folder when none is remembered.
    const std::string start = valueText(getDefault("DWGXMAN_REGPATH", Value(fs::exchangeFolder().string())));
    app::OXMFCOPENDIALOG open(handle(*this), "*" + ext);
    open.CAPTION(app::_T(dgn ? "DGN registrieren" : "DWG registrieren"));
    open.INITIALDIRECTORY(start);
    open.SETFILTER({dgn ? ".DGN" : ".DWG"}, {dgn ? "DGNs" : "DWGs"}, 1);
    open.SETSTYLE(4 | 8);
    if (!open.SHOW()) return;
    const std::string chosen = open.FILENAME().textOr();
    if (common::trimSpaces(chosen).empty()) return;
    std::string drive, dir, name, e;
    common::OXSPLITPATH(chosen, drive, dir, name, e);
    setDefault("DWGXMAN_REGPATH", Value(drive + dir));
    // The file dialog lets any name be typed, so the extension is checked here, without regard to
    // case.
    if (fs::foldCase(e) != fs::foldCase(ext)) {
        app::MBOX(handle(*this), app::_T("Falscher Dateityp: *") + e, app::_T("Fehler", "MBOX"), kError, true);
        return;
    }
    std::string type;
    if (auto* cb = dynamic_cast<gui::ComboBox*>(base_->control("CBTYPE")))
        type = common::trimSpaces(cb->currentValue());
    if (type.empty()) type = DWGMAN::KIN;
    // Fetched before the files are copied, so a refused number leaves nothing behind in the
    // project.
    const int nr = engine_->GETNEXTDWGNO(type);
    if (nr < 0) {
        app::MBOX(handle(*this), engine_->_XCERRMSG, "Fehler", kError);
        return;
    }
    OXDWG d;
    d._XCID = type;
    d._XINR = nr;
    d._XCOZ = group_;
    // The engine answers the name that the copy received, which need not be the original's; an
    // empty one means failure.
    d._XCPHYSICALNAME = engine_->COPYDWG(drive + dir + name, app::currentProjectDirectory() + "/" + name);
    if (d._XCPHYSICALNAME.empty()) {
        (void)app::NOTSAVED(handle(*this), app::currentProjectDirectory() + "/" + name + e);
        return;
    }
    // With MB_DEFBUTTON2 masked out, Yes is the default. The link keeps the network path of the
    // original, which check-in and check-out work with later.
    if (engine_->_XLENABLECHECKINCHECKOUT && app::MBOX(handle(*this), "Check-In / Check-Out link erstellen ?",
                                                       "Anfrage", kQuestion & ~gui::MB_DEFBUTTON2) == gui::IDYES)
        d._XCEXTDWG = common::GETUNCPATH(chosen);
    d._XCLOGICALNAME = logicalDwgName(type, nr);
    d._XCPATH = app::currentProjectDirectory();
    // Follows the assignments above, since the full names are derived from them, and comes before
    // the row is written.
    d.deriveNames();
    if (!engine_->SAVEDWG(d, true)) {
        app::MBOX(handle(*this), engine_->_XCERRMSG, "Fehler", kError);
        return;
    }
    // Lists the new row and selects it, which makes it current_. The index entry below goes to
    // current_ and not to the local `d`, which ends with this method.
    DISPLAYDWGS(d._XIRECNO);
    if (basic_ || !current_) return;
    if (app::MBOX(handle(*this), "Index erstellen ?", "Anfrage", kQuestion & ~gui::MB_DEFBUTTON2) != gui::IDYES) return;
    auto entry = std::make_shared<OXDWGINDEX>();
    entry->_XCLINK = chosen;
    entry->_XDBYDATE = entry->_XDCHKDATE = entry->_XDDRAWNDATE = Date::today();
    DWGXMANINDEXDIALOG dlg(window(), false, entry);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    // Added first and then sorted into place; the history pages are told afterwards, when the
    // entry's position is settled.
    current_->ADDINDEX(entry);
    current_->SORTINDEX();
    history_->indexAdded(*entry);
}

void DWGXMANDIALOG::SAVESETTINGS() {
    setDefault("DWGXMAN_SORTMODE", Value(sortCol_));
    setDefault("DWGXMAN_GROUP", Value(group_));
    // Without a single selected drawing 0 is stored, and the next window starts on the first row.
    setDefault("DWGXMAN_REC", Value(current_ ? current_->_XIRECNO : 0));
}

void DWGXMANDIALOG::CLEANUP() {
    if (engine_) engine_->DESTROY();
    // A window whose list did not open knows neither group nor drawing, and saving would overwrite
    // the settings of the last good session.
    if (!listNotOpened_) SAVESETTINGS();
}

// ---- base data ----------------------------------------------------------------------------------

void showBaseFields(app::_OXBASEDIALOG& page, const OXDWG& d, bool full) {
    // A control that the page lacks is skipped without a message, so one function serves both page
    // layouts.
    auto setText = [&](const char* name, const std::string& text) {
        if (auto* e = dynamic_cast<gui::Edit*>(page.control(name))) e->setText(text);
    };
    setText("SLENAME", d._XCPHYSICALNAME);
    setText("SLEBLATT", std::to_string(d._XIBLATT));
    setText("SLEVON", std::to_string(d._XIVON));
    setText("SLEDESCR", d._XCZVDESCR);
    setText("SLEDESCR2", d._XCZVDESCR2);
    setText("SLEDESCR3", d._XCZVDESCR3);
    // The remaining fields belong to the full page and not to the basic one.
    if (!full) return;
    setText("SLEZNRI", d._XCZVNRI);
    setText("SLEZNRE", d._XCZVNRE);
    setText("SLEZNREIND", d._XCZVNREIND);
    setText("SLESIZE", d._XCZVSIZE);
    setText("SLESCALE", d._XCZVSCALE);
}

// Leaves out name, type and sheet numbers, which the callers check or convert themselves.
void readBaseFields(app::_OXBASEDIALOG& page, OXDWG& d, bool full) {
    auto text = [&](const char* name) {
        auto* e = dynamic_cast<gui::Edit*>(page.control(name));
        return e ? common::trimSpaces(e->text()) : std::string();
    };
    d._XCZVDESCR = text("SLEDESCR");
    d._XCZVDESCR2 = text("SLEDESCR2");
    d._XCZVDESCR3 = text("SLEDESCR3");
    // Must return before the fields below: a missing control reads as empty text, and saving from
    // the basic page would wipe the drawing numbers, size and scale.
    if (!full) return;
    d._XCZVNRI = text("SLEZNRI");
    d._XCZVNRE = text("SLEZNRE");
    d._XCZVNREIND = text("SLEZNREIND");
    d._XCZVSIZE = text("SLESIZE");
    d._XCZVSCALE = text("SLESCALE");
}

bool DWGXMANDIALOG::DISPLAYDWG(bool noReload) {
    auto setText = [&](const char* name, const std::string& text) {
        if (auto* e = dynamic_cast<gui::Edit*>(base_->control(name))) e->setText(text);
    };
    auto* cb = dynamic_cast<gui::ComboBox*>(base_->control("CBTYPE"));
    if (!current_) {
        // Names the fields of both layouts; setText passes over those that the basic page does not
        // have.
        for (const char* c : {"SLENAME", "SLEBLATT", "SLEVON", "SLEDESCR", "SLEDESCR2", "SLEDESCR3", "SLEZNRI",
                              "SLEZNRE", "SLEZNREIND", "SLESIZE", "SLESCALE"})
            setText(c, "");
        if (gui::Control* b = base_->control("PBSAVE")) b->disable();
        historiesToView();
        return false;
    }
    OXDWG& d = *current_;
    // Fetches the row as stored, which replaces unsaved changes in the record. Callers that want
    // to keep those pass noReload.
    if (!noReload) engine_->RELOADDWG(d);
    if (gui::Control* b = base_->control("PBSAVE")) b->enable();
    if (cb) {
        // A type the box does not offer (board drawings) shows no entry.
        if (!cb->selectValue(d._XCID)) cb->setCurrentItemNo(0);
    }
    showBaseFields(*base_, d, !basic_);
    historiesToView();
    return true;
}

// Saves the base page in a fixed order: type and name are checked, the row is locked, the files
// are renamed, and then the record is written. A failure undoes the steps already taken, so that
// file names and row agree again. noRefresh leaves the list as it is.
void DWGXMANDIALOG::PBSAVE(bool noRefresh) {
    if (!current_) return;
    OXDWG& d = *current_;
    auto text = [&](const char* name) {
        auto* e = dynamic_cast<gui::Edit*>(base_->control(name));
        return e ? common::trimSpaces(e->text()) : std::string();
    };
    auto* cb = dynamic_cast<gui::ComboBox*>(base_->control("CBTYPE"));
    // 1. Type: an empty box (a type it does not offer) keeps type and number.
    std::string newType = cb ? cb->currentValue() : std::string();
    int newNr = d._XINR;
    if (!newType.empty() && newType != d._XCID) {
        // A change of type needs a number from the new type's range; a negative answer is an
        // error, and nothing has been changed by then.
        newNr = engine_->GETNEXTDWGNO(newType);
        if (newNr < 0) {
            app::MBOX(handle(*this), engine_->_XCERRMSG, "Fehler", kError);
            return;
        }
    } else {
        newType = d._XCID;
    }
    // 2. Name: checked before anything changes.
    const std::string newName = text("SLENAME");
    const std::string oldPhysical = d._XCPHYSICALNAME;
    // Compared without case: "plan a" to "Plan A" moves no files, and just the stored name takes
    // the new spelling.
    const bool rename = fs::foldCase(newName) != fs::foldCase(oldPhysical);
    if (!isSafeDrawingName(newName)) {
        app::MBOX(handle(*this), "Ungültiger Dateiname oder Zeichnung z.Z. geöffnet.", "Fehler", kError);
        return;
    }
    // The row is locked first and stays locked through the renames and the
    // write, so that a refused lock renames nothing (the lock prompt has
    // told the user); the row then shows as stored.
    app::OXDBSERVER* db = engine_->ODB();
    if (!db || d._XIRECNO <= 0 || !db->goTo(static_cast<std::uint32_t>(d._XIRECNO)) || !db->LOCKREC()) {
        if (db) db->unlock();
        engine_->WRITECADFILE();
        if (!noRefresh) DISPLAYDWGS(d._XIRECNO);
        return;
    }
    // The complete record as it was, taken before the first field changes; the failure branch
    // below restores it.
    const OXDWG before = d;
    const std::string oldBase = d._XCFULLNAMEWITHOUTEXTENSION;
    std::string newBase;
    if (rename) {
        std::string drive, dir, name, ext;
        // As in copyName, the added ".X" keeps a dot within the drawing's name out of the
        // extension.
        common::OXSPLITPATH(oldBase + ".X", drive, dir, name, ext);
        newBase = drive + dir + newName;
        // Moves all companion files or none, so on failure just the lock has to be given back.
        if (!RENAMEDWG(oldBase, newBase)) {
            db->unlock();
            app::MBOX(handle(*this), "Ungültiger Dateiname oder Zeichnung z.Z. geöffnet.", "Fehler", kError);
            return;
        }
    }
    // 3. Fields.
    d._XCID = newType;
    d._XINR = newNr;
    d._XCPHYSICALNAME = newName;
    readBaseFields(*base_, d, !basic_);
    // Text without leading digits gives 0, and "12a" gives 12.
    d._XIBLATT = leadingNumber(text("SLEBLATT"));
    d._XIVON = leadingNumber(text("SLEVON"));
    // Type, number and name must be set by now, because the derived names follow from them.
    d.deriveNames();
    // 5. Saved; a failed save gives the files their old names back.
    fs::clearWriteFailure();
    if (!engine_->SAVEDWG(d)) {
        // The list's file that failed and why, as the file layer noted it.
        const std::string detail = app::notSavedDetail(db->path());
        db->unlock();
        // Called with the names swapped, which brings back the files moved above.
        if (rename) RENAMEDWG(newBase, oldBase);
        d = before;
        app::MBOX(handle(*this),
                  (engine_->_XCERRMSG.empty() ? app::_T("Die Zeichnung konnte nicht gespeichert werden.")
                                              : engine_->_XCERRMSG) +
                      "\r\n" + detail,
                  app::_T("Fehler", "MBOX"), kError, true);
        if (!noRefresh) DISPLAYDWGS(d._XIRECNO);
        return;
    }
    // The drawing is saved; the CAD side's names of it are not.
    fs::clearWriteFailure();
    if (!engine_->WRITECADFILE()) app::FILENOTCREATED(handle(*this), DWGMAN::drawingNameFile());
    if (!noRefresh) DISPLAYDWGS(d._XIRECNO);
}

// Lets the user pick the drawing that this one takes its external number from. It changes the
// record in memory and leaves saving to the caller. FALSE when the picker was cancelled.
bool pickBaseLink(QWidget* owner, DWGMAN& engine, OXDWG& dwg) {
    // Stays blank without a link, or when the linked drawing is gone; the picker then keeps its
    // own first selection because a blank group leads nowhere.
    OXDWG first;
    if (!common::trimSpaces(dwg._XCZVLINK).empty())
        if (auto l = engine.SEEKDWGLOGICAL(common::trimSpaces(dwg._XCZVLINK))) first = *l;
    DWGXMANPICKDIALOG pick(owner, false, first);
    pick.SHOW();
    if (pick._XSIRC != 0 || !pick._XODWG) return false;
    const OXDWG& p = *pick._XODWG;
    dwg._XCZVLINK = p._XCLOGICALNAME;
    // The internal number of the picked drawing becomes the external number here, together with
    // its current revision index, or a blank one when it has no current revision.
    dwg._XCZVNRE = p._XCZVNRI;
    auto idx = p.INDEXGETCURRENT();
    dwg._XCZVNREIND = idx ? idx->_XCINDEX : std::string();
    return true;
}

void DWGXMANDIALOG::PBBASELINK() {
    if (!current_ || !pickBaseLink(window(), *engine_, *current_)) return;
    // The two fields are set directly, because DISPLAYDWG can reload the stored row and would then
    // lose the link, which is not saved yet.
    if (auto* e = dynamic_cast<gui::Edit*>(base_->control("SLEZNRE"))) e->setText(current_->_XCZVNRE);
    if (auto* e = dynamic_cast<gui::Edit*>(base_->control("SLEZNREIND"))) e->setText(current_->_XCZVNREIND);
    MODECONTROLS();
}

void DWGXMANDIALOG::PBBASELINKDEL() {
    if (!current_) return;
    // The record keeps its external number for now; PBSAVE reads the emptied fields and clears it
    // with the link.
    current_->_XCZVLINK.clear();
    if (auto* e = dynamic_cast<gui::Edit*>(base_->control("SLEZNRE"))) e->setText("");
    if (auto* e = dynamic_cast<gui::Edit*>(base_->control("SLEZNREIND"))) e->setText("");
    MODECONTROLS();
}

// Opens the file behind a link of the history pages. Unlike PBLAUNCH it leaves the window open and
// registers no lock.
void DWGXMANDIALOG::LAUNCHDWG(const std::string& file) {
    const std::string link = common::trimSpaces(file);
    if (link.empty()) return;
    // The drawing list for the CAD side; nothing is locked, no title block written.
    engine_->WRITECADFILE();
    auto commands = acadStartCommands();
    commands.push_back("oxMDIOpenM");
    const std::vector<std::string> pars = {"_OXOPEN", "1", displayFile(link)};
    // The CAD side opens what the exchange file names: not written, nothing is started.
    if (!app::OXCDPUTPARAMETERS(app::kStatusCallInitial, pars)) {
        app::NOTSAVED(handle(*this), app::exchangeFilePath());
        return;
    }
    const std::string title = caption();
    setCaption(app::_T("Lade ..."));
    auto cad = cadlink::cadHostLink();
    // Started with the start script, or the running AutoCAD asked to open it.
    fs::clearWriteFailure();
    bool reached = cad.LAUNCHAUTOCAD(nullptr, commands, false);
    // Two kinds of failure are told apart: a start script that could not be written ends the
    // attempt, anything else is tried again below through a running AutoCAD.
    if (!reached && cad.startScriptFailed()) {
        setCaption(title);
        app::FILENOTCREATED(handle(*this), cad.startScript());
        return;
    }
    if (!reached) {
        (void)cad.LOAD_ADS_APP(nullptr);
        // Written a second time, so that the exchange file holds this request when the command
        // runs, whatever loading the application left in it.
        if (!app::OXCDPUTPARAMETERS(app::kStatusCallInitial, pars)) {
            app::NOTSAVED(handle(*this), app::exchangeFilePath());
            setCaption(title);
            return;
        }
        reached = cad.CALL_ACAD("[^3^3oxMDIOpenM^13]", nullptr);
    }
    setCaption(title);
    // Neither running nor startable (no CAD program set up, or its start
    // failed): said in a box, the window stays as it was.
    if (!reached) app::MBOX(handle(*this), "Das CAD-Programm konnte nicht gestartet werden.", "Fehler", kError);
}

// ---- opening drawings in the CAD host -----------------------------------------------------------

void DWGXMANDIALOG::PBLAUNCH() {
    // Opens the selected drawings in the CAD program. The order matters: locks first, then the
    // version query, then the files that the CAD side reads, and the start of the program last.
    // Each step can end the method with the window still open.
    const auto selected = selectedDrawings();
    if (selected.empty()) return;
    std::vector<OXDWGPTR> dwgs;
    // Locks are registered only if the program has a lock service; without one the whole selection
    // is opened.
    data::OYRLTC* rltc = data::programRltc();
    if (rltc) {
        data::OYRLTCTRANS trans(rltc);
        // A partly denied request is accepted, and the loop below collects the drawings that were
        // granted.
        trans._XLDENYIFNOTCOMPLETE = false;
        trans._XLLOCK = true;
        for (const auto& d : selected)
            trans.ADDRES(rltc->BUILDRESFROMDWGOBJECT(RLTCDWGOF(d), data::OYRLTC::KFILELOCKNONPERSISTENT, true,
                                                     "Zeichnungs-Manager"));
        rltc->REGISTERTRANSACTION(trans, window());
        if (trans._XLDENIED) return;
        for (int i = 1; i <= trans.IHOWMANY(); ++i) {
            const data::OYRLTCRES* r = trans.GETRESBYINDEX(i);
            if (!r || r->_XLDENIED) continue;
            // The cargo leads back from the resource to its drawing; one of another type is passed
            // over.
            if (auto p = std::any_cast<OXDWGPTR>(&r->_XUCARGO)) dwgs.push_back(*p);
        }
    } else {
        dwgs = selected;
    }
    // Every drawing denied and the user went on: nothing to open.
    if (dwgs.empty()) return;
    if (!CHECKEXTVERSION(dwgs)) return;
    // The CAD side opens the drawings with the title-block data and the
    // drawing names of these files: one the disk does not take stops here,
    // nothing is handed over and the window stays open.
    std::vector<const OXDWG*> written = {dwgs.front().get()};
    if (!app::dbServerEdition())
        for (const auto& d : dwgs)
            if (d != dwgs.front()) written.push_back(d.get());
    fs::clearWriteFailure();
    if (!engine_->WRITEDWGINFOFILE(written)) {
        app::FILENOTCREATED(handle(*this), DWGMAN::dwgInfoFile());
        return;
    }
    fs::clearWriteFailure();
    if (!engine_->WRITECADFILE()) {
        app::FILENOTCREATED(handle(*this), DWGMAN::drawingNameFile());
        return;
    }
    if (app::dbServerEdition()) {
        // Kept so that a failed hand-over can restore the answer the window would otherwise send.
        const std::string status = statusToSend();
        const std::vector<std::string> results = resultsToSend();
        setStatusToSend(app::kStatusJob);
        setResultsToSend({displayFile(dwgs.front()->_XCFULLNAMEWITHOUTEXTENSION)});
        if (!PUTPARAMETERS()) {
            // Not handed over: the window answers later as it would have.
            setStatusToSend(status);
            setResultsToSend(results);
            app::NOTSAVED(handle(*this), app::exchangeFilePath());
            return;
        }
        ENDDIALOG(0);
        return;
    }
    const auto commands = [&] {
        auto c = acadStartCommands();
        c.push_back("oxMDIOpenM");
        return c;
    }();
    // The count covers the files that follow, with the last drawing named twice: for A and B the
    // list is "_OXOPEN", "3", A, B, B.
    std::vector<std::string> pars = {"_OXOPEN", std::to_string(dwgs.size() + 1)};
    for (const auto& d : dwgs) pars.push_back(d->_XCDWGWITHOUTEXTENSION + cadExtension());
    pars.push_back(dwgs.back()->_XCDWGWITHOUTEXTENSION + cadExtension());
    // The CAD side opens what the exchange file names: not written, nothing
    // is started and the dialog stays open.
    if (!app::OXCDPUTPARAMETERS(app::kStatusCallInitial, pars)) {
        app::NOTSAVED(handle(*this), app::exchangeFilePath());
        return;
    }
    const std::string title = caption();
    setCaption(app::_T("Lade ..."));
    auto link = cadlink::cadHostLink();
    fs::clearWriteFailure();
    if (!link.LAUNCHAUTOCAD(nullptr, commands, false)) {
        // Without its start script the CAD program would not get the open command, so this is
        // reported and the window stays.
        if (link.startScriptFailed()) {
            setCaption(title);
            app::FILENOTCREATED(handle(*this), link.startScript());
            return;
        }
        link.LOAD_ADS_APP(nullptr);
        // Written again for the same reason as in LAUNCHDWG: the request has to stand in the
        // exchange file when the command runs.
        if (!app::OXCDPUTPARAMETERS(app::kStatusCallInitial, pars)) {
            app::NOTSAVED(handle(*this), app::exchangeFilePath());
            setCaption(title);
            return;
        }
        link.CALL_ACAD("[^3^3oxMDIOpenM^13]", nullptr);
    }
    ENDDIALOG(0);
}

// ---- check-in and check-out ---------------------------------------------------------------------

bool DWGXMANDIALOG::CHECKEXTVERSION(const std::vector<OXDWGPTR>& dwgs) {
    // With check-in and check-out switched off no external files are compared, and opening goes
    // on.
    if (!engine_->_XLENABLECHECKINCHECKOUT) return true;
    std::vector<DWGMANCHECKINCHECKOUTINFO> infos;
    std::vector<std::string> used;
    for (const auto& d : dwgs) {
        const std::string ext = common::trimSpaces(d->_XCEXTDWG);
        if (ext.empty()) continue;
        if (inUse(ext)) used.push_back(ext);
        DWGMANCHECKINCHECKOUTINFO i;
        const std::string local = d->_XCFULLNAMEWITHOUTEXTENSION + cadExtension();
        const bool hasLocal = fileStamp(local, i._XDDATE1, i._XCTIME1);
        // Listed when the external file is newer, or when there is no local file to compare: local
        // 09:15 and external 10:30 on the same day is a hit, equal stamps are not. A missing
        // external file is never listed here.
        if (fileStamp(ext, i._XDDATE2, i._XCTIME2) &&
            (!hasLocal || compareStamp(i._XDDATE2, i._XCTIME2, i._XDDATE1, i._XCTIME1) > 0)) {
            i._XCSCOPE = "Server";
            i._XCFILENAME = ext;
            infos.push_back(i);
        }
    }
    // A blocked external file alone raises no query; it matters only once a newer version is to be
    // reported.
    if (infos.empty()) return true;
    DWGXMANCHECKINCHECKOUTDIALOG dlg(window(), false, infos, used);
    dlg.SHOW();
    return dlg._XSIRC == 0;
}

void DWGXMANDIALOG::PBCHECKIN() { checkInOut(true); }
void DWGXMANDIALOG::PBCHECKOUT() { checkInOut(false); }

// Runs check-in or check-out for the selected drawings that have an external file. It asks about
// newer versions, refuses names that would break the script, copies the external files in for a
// check-in, writes one script for the run and has the CAD program execute it.
void DWGXMANDIALOG::checkInOut(bool in) {
    std::vector<OXDWGPTR> dwgs;
    for (const auto& d : selectedDrawings())
        if (!common::trimSpaces(d->_XCEXTDWG).empty()) dwgs.push_back(d);
    if (dwgs.empty()) return;
    std::vector<DWGMANCHECKINCHECKOUTINFO> infos;
    std::vector<std::string> used;
    for (const auto& d : dwgs) {
        const std::string local = d->_XCFULLNAMEWITHOUTEXTENSION + cadExtension();
        const std::string ext = common::trimSpaces(d->_XCEXTDWG);
        // Both files are tested, and a missing one counts as in use; that is how drawings skipped
        // below for want of a stamp still reach the query.
        if (inUse(local)) used.push_back(local);
        if (inUse(ext)) used.push_back(ext);
        DWGMANCHECKINCHECKOUTINFO i;
        const bool l = fileStamp(local, i._XDDATE1, i._XCTIME1);
        const bool e = fileStamp(ext, i._XDDATE2, i._XCTIME2);
        if (!l || !e) continue;
        const int c = compareStamp(i._XDDATE1, i._XCTIME1, i._XDDATE2, i._XCTIME2);
        // Check-in warns about a newer local file, because that is the one replaced below;
        // check-out warns about a newer external file. Equal stamps pass without a question.
        if (in && c > 0) {
            i._XCSCOPE = "Local";
            i._XCFILENAME = local;
            infos.push_back(i);
        } else if (!in && c < 0) {
            i._XCSCOPE = "Server";
            i._XCFILENAME = ext;
            infos.push_back(i);
        }
    }
    if (!infos.empty() || !used.empty()) {
        // A blocked file switches the OK button off, so with an entry in `used` the query can only
        // end in cancelling the run.
        DWGXMANCHECKINCHECKOUTDIALOG dlg(window(), false, infos, used);
        dlg.SHOW();
        if (dlg._XSIRC != 0) return;
    }
    // The CAD side runs the script line by line: a name with a double quote
    // or a control character could end the _open command and add lines of
    // its own, so such a drawing refuses the whole run before anything is copied.
    const auto unfit = [](const std::string& path) {
        return std::any_of(path.begin(), path.end(),
                           [](char c) { return c == '"' || static_cast<unsigned char>(c) < 32 || c == 127; });
    };
    for (const auto& d : dwgs) {
        const std::string& name = d->_XCFULLNAMEWITHOUTEXTENSION;
        if (unfit(name)) {
            app::MBOX(handle(*this), app::_T("Zeichnungspfad mit unzulässigem Zeichen:", "MBOX") + " " + name,
                      app::_T("Fehler", "MBOX"), kError, true);
            return;
        }
    }
    const std::string folder = fs::exchangeFolder().string();
    const std::string base = folder + (in ? "/oxCheckIn" : "/oxCheckOut");
    // The script's name stands quoted on the start script's line (the
    // exchange folder may hold blanks); a quote in it would end it early.
    if (unfit(base)) {
        app::MBOX(handle(*this), app::_T("Zeichnungspfad mit unzulässigem Zeichen:", "MBOX") + " " + base,
                  app::_T("Fehler", "MBOX"), kError, true);
        return;
    }
    std::string script;
    std::vector<std::string> failed;
    for (const auto& d : dwgs) {
        const std::string local = d->_XCFULLNAMEWITHOUTEXTENSION + cadExtension();
        if (in) {
            // The server copy goes beside the drawing first; the drawing is
            // replaced only by a complete copy.
            const std::string temp = local + ".oxcopy";
            // Clears away a remnant of an earlier run before the new copy is made.
            common::DELETE_IF_EXIST(temp);
            std::error_code ec;
            // The copy counts only with the same size as its source. Two failing size queries
            // would answer the same value, so the error code is tested as well.
            const bool copied = common::COPYFILE32(fs::resolvePath(common::trimSpaces(d->_XCEXTDWG)).string(), temp,
                                                   false) &&
                                fs::fileExists(temp) &&
                                sfs::file_size(fs::resolvePath(temp), ec) ==
                                    sfs::file_size(fs::resolvePath(common::trimSpaces(d->_XCEXTDWG)), ec) &&
                                !ec;
            // The rename takes the place of the old drawing in one step; until then the old file
            // is untouched.
            if (copied) sfs::rename(fs::resolvePath(temp), fs::resolvePath(local), ec);
            if (!copied || ec) {
                common::DELETE_IF_EXIST(temp);
                failed.push_back(common::trimSpaces(d->_XCEXTDWG));
                // The failed drawing is left out of the script, and the others still go through.
                continue;
            }
        }
        // One block per drawing. With FILEDIA at 0 the _open command takes the name from the
        // script and shows no file dialog; both settings are put back at the end of the block, so
        // the blocks do not depend on each other.
        script += "_filedia 0\r\n_expert 4\r\n_open \"" + d->_XCFULLNAMEWITHOUTEXTENSION + "\"\r\n";
        script += in ? "oxJ8CheckIN\r\n_save \r\n" : "oxJ8CheckOut\r\n";
        script += "_filedia 1\r\n_expert 0\r\n";
    }
    // After a check-out the CAD program is closed by the script; after a check-in it stays open.
    if (!in) script += "_quit\r\n";
    // No copy made: no script and no CAD program; the dialog stays open.
    const bool nothingCopied = in && failed.size() == dwgs.size();
    if (!nothingCopied) {
        // The exchange folder may be one that others can write: the script is
        // written new beside and renamed into place, never through a link
        // planted under its name, and a script that cannot be written starts
        // no CAD program.
        fs::clearWriteFailure();
        if (!fs::writeFileAtomic(base + ".SCR", script, false)) {
            app::MBOX(handle(*this),
                      app::withFailureReason(app::_T("Datei kann nicht geschrieben werden:") + " " + base + ".SCR"),
                      app::_T("Fehler", "MBOX"), kError, true);
            return;
        }
    }
    // Reported after the script is written, so the user learns which drawings are missing while
    // the rest go on.
    if (!failed.empty()) {
        std::string list;
        for (const auto& f : failed) list += "\n" + f;
        app::MBOX(handle(*this), app::_T("Diese Zeichnungen konnten nicht kopiert werden:") + list,
                  app::_T("Fehler", "MBOX"), kError, true);
    }
    if (nothingCopied) return;
    const std::string title = caption();
    setCaption(app::_T("Lade ..."));
    auto commands = acadStartCommands();
    // Check-in ends with its script; check-out turns the file dialogs back on after it.
    commands.push_back("filedia 0 script \"" + base + "\"" + (in ? "" : " filedia 1"));
    auto link = cadlink::cadHostLink();
    fs::clearWriteFailure();
    if (!link.LAUNCHAUTOCAD(nullptr, commands, !in)) {
        // A CAD program started without its start script would not run ours.
        if (link.startScriptFailed()) {
            setCaption(title);
            app::FILENOTCREATED(handle(*this), link.startScript());
            return;
        }
        link.LOAD_ADS_APP(nullptr);
        link.CALL_ACAD("[^3^3filedia 0 script " + base + "^13]", nullptr);
    }
    ENDDIALOG(0);
}

DWGXMANCHECKINCHECKOUTWIN::DWGXMANCHECKINCHECKOUTWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "DWGXMANCHECKINCHECKOUTWIN", calledByCad) {
    adopt<app::OXLV>("LVDATE");
}

DWGXMANCHECKINCHECKOUTDIALOG::DWGXMANCHECKINCHECKOUTDIALOG(QWidget* owner, bool calledByCad,
                                                           const std::vector<DWGMANCHECKINCHECKOUTINFO>& infos,
                                                           const std::vector<std::string>& inUse)
    : DWGXMANCHECKINCHECKOUTWIN(owner, calledByCad) {
    setClassName("DWGXMANCHECKINCHECKOUTDIALOG");
    // A file in use blocks the run: the dialog can then be read and cancelled, but not confirmed.
    if (!inUse.empty()) get<gui::Button>("PBOK").disable();
    auto& lv = get<app::OXLV>("LVDATE");
    lv.setGridLines(true);
    // Widths in characters, with room for the cell margins.
    const int cw = baseUnits().cx;
    // Adds three characters for the margins, so a column for 7 characters gets the width of 10.
    auto chars = [cw](int n) { return (n + 3) * cw; };
    lv.ADDCOLUMN({"CICO_SCOPE", "Bereich", chars(7)});
    lv.ADDCOLUMN({"CICO_FILE", "Datei", chars(55)});
    lv.ADDCOLUMN({"CICO_DATE2", "Datum <S>", chars(10)});
    lv.ADDCOLUMN({"CICO_TIME2", "Zeit <S>", chars(10)});
    lv.ADDCOLUMN({"CICO_DATE1", "Datum <oX>", chars(8)});
    lv.ADDCOLUMN({"CICO_TIME1", "Zeit <oX>", chars(8)});
    for (const auto& i : infos) {
        gui::ListViewItem it;
        // The columns ending in 2, headed <S>, show the external file; those ending in 1, headed
        // <oX>, show the local one.
        it.texts = {{"CICO_SCOPE", i._XCSCOPE}, {"CICO_FILE", i._XCFILENAME},     {"CICO_DATE2", dtoc(i._XDDATE2)},
                    {"CICO_TIME2", i._XCTIME2}, {"CICO_DATE1", dtoc(i._XDDATE1)}, {"CICO_TIME1", i._XCTIME1}};
        lv.addItem(it);
    }
    auto& lb = get<gui::ListBox>("LBFILESLOCKED");
    for (const auto& f : inUse) lb.addItem(f);
    on("PBOK", gui::Event::Clicked, [this] {
        // Asked again at the click, so that an event arriving at the disabled button confirms
        // nothing.
        if (get<gui::Button>("PBOK").isEnabled()) {
            // Zero tells the callers that the user agreed; they take another value as a cancel.
            _XSIRC = 0;
            ENDDIALOG(0);
        }
    });
}

// ---- the drawing picker of the drawing manager --------------------------------------------------

DWGXMANPICKWIN::DWGXMANPICKWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "DWGXManPickWIN", calledByCad) {
    adopt<app::OYTREEVIEW>("TVSTRUCT");
    adopt<OXLVDWGXMAN>("LVDWGS");
}

// Builds the same group tree and drawing list as the manager, but just for choosing. `first` is
// the drawing selected at the start; a blank record leaves the first row selected.
DWGXMANPICKDIALOG::DWGXMANPICKDIALOG(QWidget* owner, bool calledByCad, const OXDWG& first)
    : DWGXMANPICKWIN(owner, calledByCad) {
    setClassName("DWGXMANPICKDIALOG");
    tree_ = groupTree(1);
    engine_ = std::make_shared<DWGMAN>(tree_.get());
    auto& lv = get<OXLVDWGXMAN>("LVDWGS");
    lv.setGridLines(true);
    engine_->SETUPLV(lv);
    lv.setColumnWidth("DWGS_DWGNR", 12 * baseUnits().cx);
    // Takes over the manager's saved sort column; a column clicked here is not stored.
    sortCol_ = valueText(getDefault("DWGXMAN_SORTMODE", Value("DWGS_DWGNR")));
    lv._XSSORTCOL = sortCol_;
    DISPLAYSORTMODE();
    addSeekModes(get<gui::ComboBox>("CBSEEKWHAT"), true);
    auto& tv = get<app::OYTREEVIEW>("TVSTRUCT");
    if (tree_) {
        classification::SETUPTV(*tree_, tv);
        classification::OBS2TV(*tree_, tv, 0);
    }
    // As in the manager, the events are connected after the tree is filled, and the first listing
    // is called by hand below.
    on("TVSTRUCT", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(); });
    on("LVDWGS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVDWGS"); });
    on("LVDWGS", gui::Event::DoubleClicked, [this] { LISTVIEWMOUSEBUTTONDOUBLECLICK(); });
    on("LVDWGS", gui::Event::ColumnClicked, [this] {
        auto& l = get<OXLVDWGXMAN>("LVDWGS");
        const int c = l.eventColumn();
        if (c >= 1 && c <= l.columnCount() && sortByColumn(l, sortCol_, l.column(c).name)) DISPLAYSORTMODE();
    });
    on("CBFILTER", gui::Event::Clicked, [this] { DISPLAYDWGS(); });
    on("PBSEEK", gui::Event::Clicked, [this] { PBSEEK(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    SETCURRENTGROUP();
    DISPLAYDWGS(1, true);
    // Comes last, because it may switch from the group just listed to that of the wanted drawing.
    SYNC(first);
}

DWGXMANPICKDIALOG::~DWGXMANPICKDIALOG() = default;

void DWGXMANPICKDIALOG::SETCURRENTGROUP() { group_ = selectedGroupOf(*this); }

void DWGXMANPICKDIALOG::TREEVIEWSELECTIONCHANGED() { showGroup(*this); }

void DWGXMANPICKDIALOG::DISPLAYDWGS(int selector, bool byIndex) {
    listGroupDrawings(*this, *engine_, group_, sortCol_, pending_, selector, byIndex);
}

void DWGXMANPICKDIALOG::SETSELECTED() {
    auto& lv = get<OXLVDWGXMAN>("LVDWGS");
    const auto sel = lv.selectedItems();
    // Kept beside current_ so that a double click can tell a single drawing from a larger
    // selection.
    selectedCount_ = static_cast<int>(sel.size());
    current_ = singleSelection(lv, sel);
}

void DWGXMANPICKDIALOG::DISPATCHLVS(const std::string&) { showSelection(*this); }

void DWGXMANPICKDIALOG::DISPLAYDWG() {
    auto& pv = get<gui::BitmapControl>("PREVIEW");
    if (!current_) {
        // No single drawing is selected, so the picture of the previous one is taken away.
        pv.setImage(QImage());
        previewState_ = PreviewState::Empty;
        return;
    }
    if (app::dbServerEdition()) return;
    previewState_ = showDrawingPreview(*this, pv, current_->_XCFULLNAMEWITHOUTEXTENSION + ".DWG");
}

// Shows a drawing's stored picture in the control and answers how the reading went. An unreadable
// file clears the control and raises a warning; a drawing without a picture gets a white field
// with a black frame.
PreviewState showDrawingPreview(app::_OXBASEDIALOG& owner, gui::BitmapControl& pv, const std::string& file) {
    setPreviewFailed(false);
    std::vector<unsigned char> png;
    const PreviewState state = readDrawingPreview(file, &png);
    if (state == PreviewState::Failed) setPreviewFailed(true);
    QImage img;
    // The format is recognised from the bytes, so this serves bitmaps as well as PNGs.
    if (state == PreviewState::Image) img.loadFromData(png.data(), static_cast<int>(png.size()));
    if (state == PreviewState::Empty) {
        // A readable drawing without a stored picture shows an empty frame.
        img = QImage(pv.geometry().w, pv.geometry().h, QImage::Format_RGB32);
        img.fill(Qt::white);
        // Colour value 0 is black: the first loop draws the top and bottom edge, the second the
        // left and right one.
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, 0, 0), img.setPixel(x, img.height() - 1, 0);
        for (int y = 0; y < img.height(); ++y) img.setPixel(0, y, 0), img.setPixel(img.width() - 1, y, 0);
    }
    // Scaled to fit inside the control with its proportions kept; a null image clears the control.
    pv.setImage(img.isNull() ? QImage() : img.scaled(pv.geometry().w, pv.geometry().h, Qt::KeepAspectRatio));
    // The message comes after the control is updated, so no older picture stands behind the box.
    if (previewFailed()) {
        app::MBOX(handle(owner), "Keine Voransicht möglich. DWG-Datei ggf. wiederherstellen.", "Warnung",
                  gui::MB_ICONWARNING | gui::MB_TASKMODAL);
        setPreviewFailed(false);
    }
    return state;
}

bool DWGXMANPICKDIALOG::DISPLAYSORTMODE() {
    markSortColumn(get<OXLVDWGXMAN>("LVDWGS"), sortCol_);
    return true;
}

bool DWGXMANPICKDIALOG::SYNC(const OXDWG& dwg) { return syncToDrawing(*this, pending_, dwg); }

// Unlike the window, the picker refills its seek box after each find, even for a text it already
// holds.
void DWGXMANPICKDIALOG::PBSEEK() { seekDrawing(*this, *engine_, current_.get(), seekHistory_, true); }

void DWGXMANPICKDIALOG::PBCLOSE() { ENDDIALOG(2); }

void DWGXMANPICKDIALOG::LISTVIEWMOUSEBUTTONDOUBLECLICK() {
    // Only a single drawing is a pick.
    if (!current_ || selectedCount_ != 1) return;
    // _XODWG and the zero in _XSIRC together are what pickBaseLink takes as a pick; closing the
    // dialog sets neither.
    _XODWG = current_;
    _XSIRC = 0;
    ENDDIALOG(0);
}

// ---- the simple drawing picker ------------------------------------------------------------------

OXPICKDWGWIN::OXPICKDWGWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxPickDWGWin", calledByCad) {}

OXPICKDWGDIALOG::OXPICKDWGDIALOG(QWidget* owner, bool calledByCad, OXDWGS& dwgs, const OXDWG& current)
    : OXPICKDWGWIN(owner, calledByCad), dwgs_(dwgs) {
    setClassName("OXPICKDWGDIALOG");
    dwgs_.DWGS2LB(get<gui::ListBox>("LBDWGS"), current);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("LBDWGS", gui::Event::DoubleClicked, [this] { PBOK(); });
}

void OXPICKDWGDIALOG::PBOK() {
    const auto& lb = get<gui::ListBox>("LBDWGS");
    const int no = lb.currentItemNo();
    if (no <= 0) return;
    // The item's value is the drawing's position counted from 1, as DWGS2LB stored it.
    _XODWG = dwgs_.GETDWGBYINDEX(std::atoi(lb.itemValue(no).c_str()));
    // Without a drawing for the chosen entry the dialog stays open.
    if (!_XODWG) return;
    _XSIRC = 0;
    ENDDIALOG(0);
}

// ---- registration -------------------------------------------------------------------------------

void installDrawingManager() {
    installCadConfDialog();
    // Called by the CAD side, the window opens without an owner and in basic mode.
    cadlink::registerDialogClass("DWGXMANDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<DWGXMANDIALOG>(nullptr, true, true));
    });
    app::registerLaterDialog("DWGXMANDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // (called by CAD, basic mode) as the main window passes them.
        const bool basic = args.size() >= 2 ? args[1].logicalOr(false)
                           : args.empty()   ? app::dbServerEdition()
                                            : args.front().logicalOr(app::dbServerEdition());
        // With two arguments the second decides the basic mode, a single argument is itself taken
        // as the mode, and with none the edition decides.
        DWGXMANDIALOG dlg(app::ownWidgetOf(owner), false, basic);
        dlg.SHOW();
        app::DialogOutcome out;
        // Reduces the window's end code to two answers: 0 after drawings were opened, 2 for
        // another ending such as closing.
        out.status = dlg.endCode() == 0 ? 0 : 2;
        return out;
    });
}

}  // namespace tamo::drawings
