/*
 * Runs the editor window of a bill of quantities: a title tree, the positions of the selected
 * title and a set of input pages. The tables come from a table owner or are opened here; bidder
 * mode opens them itself and attaches one bidder's fields. A tree selection refills the list
 * through DISPLAYTITEL, a list selection loads the front page through DISPATCHLVS, and
 * MODECONTROLS sets the buttons. Commands work on the selected rows, a shared table cursor and a
 * clipboard of keys and records. CLEANUP stores the state that the next start reads.
 */
#include "tender/editor/lvdialog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include <QDialog>

#include "app/ui/controlhelpers.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oxbasedialog.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/gui/messagebox.h"
#include "tender/lvlink.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/oytreeview.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/tenderlink.h"
#include "common/winhelpers.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/profile/profile.h"
#include "tender/editor/editordefaults.h"
#include "tender/editor/lvpick.h"
#include "tender/editor/lvserver.h"
#include "tender/editor/lvsortdlg.h"
#include "tender/editor/lvstrukt.h"
#include "tender/kxreportowner.h"
#include "tender/kxreports.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lvnachl.h"
#include "tender/model/massen.h"
#include "tender/model/revisiontables.h"
#include "tender/printlinks.h"
#include "tender/revisionlinks.h"
#include "tender/textsourcelinks.h"

namespace tamo::tender {

namespace {

EditorLinks g_builtinEditorLinks;
EditorLinks* g_editorLinks = nullptr;

std::string lvdlgFile(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

// A missing column and a value that is not a string both give an empty text.
std::string lvdlgValue(const gui::ListViewItem& item, const char* column) {
    auto it = item.values.find(column);
    if (it == item.values.end()) return {};
    if (const auto* s = std::any_cast<std::string>(&it->second)) return *s;
    return {};
}

// The record number an item's LV_IMAGE value carries.
std::uint32_t lvdlgRecord(const std::any& v) {
    // any_cast wants the exact type, so each integer type a list may store is tried in turn. Any
    // other type gives 0, which stands for "no record".
    if (const auto* l = std::any_cast<long>(&v)) return static_cast<std::uint32_t>(*l);
    if (const auto* u = std::any_cast<std::uint32_t>(&v)) return *u;
    if (const auto* n = std::any_cast<int>(&v)) return static_cast<std::uint32_t>(*n);
    return 0;
}

// Average character width of the dialog font, for column widths in characters.
constexpr int kLvdlgCharPx = 7;

}  // namespace

EditorLinks& editorLinks() { return g_editorLinks ? *g_editorLinks : g_builtinEditorLinks; }
// The pointer is not owned: the caller keeps the object alive while it is set. Null brings back
// the built-in links.
void setEditorLinks(EditorLinks* links) { g_editorLinks = links; }

namespace {
// 0 means that no width has been set and the real screen decides.
int g_lvwinScreenWidth = 0;
}

LVWIN::LVWIN(QWidget* owner, const std::string& resource) : _OXBASEDIALOG(owner, resource) {
    auto& list = get<gui::ListView>("LVPOS");
    list.setGridLines(true);
    // The error line and the search message stand out from the dialog face.
    control("ERRMSG")->setColours(0xFF0000);
    control("SEEKMSG")->setColours(0x000080, 0xFFFFE0);
}

std::string LVWIN::RESOURCEFOR(int screenWidth) { return app::isLargeScreenWidth(screenWidth) ? "LVWIN_1" : "LVWIN"; }
void LVWIN::setLayoutScreenWidth(int width) { g_lvwinScreenWidth = width; }
// This must work without an object, because the constructor calls it to choose the resource for
// its own base class.
std::string LVWIN::CHOOSERESOURCE() {
    return g_lvwinScreenWidth > 0 ? RESOURCEFOR(g_lvwinScreenWidth) : (app::OYLARGESCREEN() ? "LVWIN_1" : "LVWIN");
}

// Number, code and sub-position are joined and compared as one text. A position thus comes before
// its own sub-positions as long as the shorter or blank UPOS sorts first.
int LVLV::POSSORT(const gui::ListViewItem& a, const gui::ListViewItem& b) {
    const std::string ka = lvdlgValue(a, "LV_OZ") + lvdlgValue(a, "LV_LBUB") + lvdlgValue(a, "LV_UPOS");
    const std::string kb = lvdlgValue(b, "LV_OZ") + lvdlgValue(b, "LV_LBUB") + lvdlgValue(b, "LV_UPOS");
    return ka > kb ? 1 : ka < kb ? -1 : 0;
}

// Success is told through _XSIRC: it is -1 until the data is there, then 2, and -1 again when
// POSTINIT refuses. Callers must test it before showing the window, since the handlers are
// connected only at the very end.
LVDIALOG::LVDIALOG(QWidget* owner, LVTABLEOWNER* tableOwner, bool newPosition, bool takeSelection,
                   const LVBIDDER* bidder)
    : LVWIN(owner, CHOOSERESOURCE()), tableOwner_(tableOwner) {
    // Bidder mode opens the tables itself.
    if (bidder) {
        // A table owner is ignored in bidder mode. The bidder's fields have to exist before
        // openStandalone, which attaches them to the positions and takes the bidder's number from
        // them.
        tableOwner_ = nullptr;
        bidder_ = *bidder;
        bieterFields_ = std::make_shared<KXBIETERFIELDS>(bidder->number);
    }
    setClassName("LVDIALOG");
    _XSIRC = -1;
    revision_ = common::currentRevisionNumber();
    projectDir_ = app::currentProjectDirectory();
    _XCLASTSTLBCODE = editordefaults::get("LVNAV_LASTSTLBCODE", Value("")).textOr();
    _XCLASTZVEHCODE = editordefaults::get("LVNAV_LASTZVEHCODE", Value("")).textOr();
    if (tableOwner_) {
        revs_ = tableOwner_->OREVS();
        pa_ = tableOwner_->OPA();
        mask_ = tableOwner_->OOZMASKE();
        titel_ = tableOwner_->OTITEL();
        lv_ = tableOwner_->OLV();
        nachl_ = tableOwner_->ONACHL();
        massen_ = tableOwner_->OMASSEN();
        reports_ = tableOwner_->OREPORTS();
        // Settings, mask, titles, positions and discounts are required. Revisions, quantities and
        // reports may be missing, and later code tests for them or hands them on as they are.
        if (!pa_ || !mask_ || !titel_ || !lv_ || !nachl_) return;
        if (massen_) lv_->MASSEN(massen_);
    } else if (!openStandalone()) {
        return;
    }
    // Sets an order on the quantities that CLEANUP takes back with MASSENRESTOREORDER.
    lv_->MASSENSETORDER();
    if (!bidderMode()) openCatalogues();
    // The tree and the list get their own classes before POSTINIT adds columns, images and rows to
    // them.
    adopt<app::OYTREEVIEW>("TVTITEL");
    adopt<LVLV>("LVPOS");
    _XSIRC = 2;
    POSTINIT();
    if (_XSIRC == -1) return;

    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    common::SETTOOLTIP(*control("PBCOPYPROJECT"), app::_T("Kopieren aus Projekten in die Zwischenablage ..."));
    common::SETTOOLTIP(*control("PBCOPY"), app::_T("Kopieren in die Zwischenablage [Ctrl-C]"));
    common::SETTOOLTIP(*control("PBCUT"), app::_T("Ausschneiden in die Zwischenablage [Ctrl-X]"));
    common::SETTOOLTIP(*control("PBPASTE"), app::_T("Einfügen aus der Zwischenablage [Ctrl-V]"));
    common::SETTOOLTIP(*control("PBEND"), app::_T("Ende"));
    common::SETTOOLTIP(*control("PBDEL"), app::_T("Löschen [Del]"));
    common::SETTOOLTIP(*control("PBPRINT"), app::_T("Ausgabe nach MS-Excel ..."));
    common::SETTOOLTIP(*control("PBPRINTW"), app::_T("Ausgabe nach MS-Word ..."));
    common::SETTOOLTIP(*control("PBSTRUCT"), app::_T("LV-Gliederung eingeben, ändern, kopieren ..."));
    common::SETTOOLTIP(*control("PBSORTLV"), app::_T("LV sortieren ..."));
    common::SETTOOLTIP(*control("PBOZPLUS"), app::_T("Ordnungszahl erhöhen"));
    common::SETTOOLTIP(*control("PBOZMINUS"), app::_T("Ordnungszahl vermindern"));
    common::SETTOOLTIP(*control("PBSORT"), app::_T("Positionen sortieren"));
    common::SETTOOLTIP(*control("CBSEEK"),
                       app::_T("Geben Sie hier einen Suchbegriff oder eine Ordnungszahl ein, zum Finden [Alt-F]"));
    common::SETTOOLTIP(*control("PBSEEK"), app::_T("Finden [Alt-F]"));

    if (bidderMode())
        setCaption(app::_T("Angebotspreise") + " <" + revisionDescription() + "> <" + app::_T("Bieter:") + " " +
                   bidder_->description + ">");
    else
        setCaption(translateText(caption(), "DIALOG_CAPTION") + " <" + revisionDescription() + ">");
    // The revision's name is data: the caption is translated here, not whole when it shows.
    setOwnCaption(true);

    auto& list = get<gui::ListView>("LVPOS");
    // Without title levels there is no tree to choose from. All positions belong to the empty
    // title and are loaded here at once.
    if (mask_->STUFIG() == 0) {
        control("PBSTRUCT")->disable();
        control("TVTITEL")->disable();
        lv_->TITEL2LV("", list);
        list.sort(LVLV::POSSORT);
        DISPLAYDATA();
        MODECONTROLS();
    }
    if (tableOwner_) {
        control("PBSTRUCT")->disable();
        control("PBSORTLV")->disable();
    } else {
        // The last position is remembered per revision, for revision 3 under "LVNAV_3_LASTREC".
        // CLEANUP writes it on the same condition, without a table owner; 0 means there is none to
        // return to.
        const int rec = static_cast<int>(
            editordefaults::get("LVNAV_" + std::to_string(revision_) + "_LASTREC", Value(0)).numberOr(0));
        if (rec > 0) SYNC2DB(static_cast<std::uint32_t>(rec));
    }
    if (tableOwner_ && takeSelection) {
        auto& tv = get<gui::TreeView>("TVTITEL");
        if (newPosition) {
            // For a new position the last title and its last row are selected, so the new entry
            // continues from the end of the bill. The entry page then comes to the front with the
            // position field ready.
            if (mask_->STUFIG() != 0 && !titel_->ATITEL().empty()) tv.selectItem(titel_->ATITEL().back().OZ);
            DISPLAYTITEL();
            list.deselectAll();
            if (list.itemCount() > 0) list.selectItem(list.itemCount());
            get<gui::TabControl>("TABINPUT").selectPage("TABNEW");
            get<gui::TabControl>("TABINPUT").syncPages();
            new_->setStatus("O");
            new_->focusPositionField();
        } else {
            // Otherwise the window takes over the title and the rows selected in the owner's
            // window.
            const std::string t = tableOwner_->OTVTITEL();
            if (mask_->STUFIG() != 0 && !t.empty()) tv.selectItem(t);
            DISPLAYTITEL();
            list.deselectAll();
            for (int no : tableOwner_->OLVPOS()) list.selectItem(no);
            DISPLAYDATA();
        }
    }
    if (bidderMode()) {
        // A bidder's prices are entered on a fixed bill, so the commands that change positions are
        // hidden. The two output buttons move into the places that this leaves free.
        change_->CALCTITEL();
        for (const char* c : {"PBSTRUCT", "PBSORTLV", "PBCOPYPROJECT", "PBCOPY", "PBCUT", "PBPASTE", "CBINSERTBEFORE",
                              "PBOZPLUS", "PBOZMINUS", "PBSORT", "PBDEL"})
            control(c)->hide();
        control("PBPRINT")->setGeometry(control("PBCOPYPROJECT")->geometry());
        control("PBPRINTW")->setGeometry(control("PBCOPY")->geometry());
    }
    app::OYSETUP* app = app::appObject();
    // The buttons are hidden and not disabled, because MODECONTROLS enables them again whenever
    // there are positions. The commands stay closed all the same, since usable also asks for
    // visibility.
    if (app && app->_XLOLEINPROCESS) {
        control("PBPRINT")->hide();
        control("PBPRINTW")->hide();
    }
    GETCOPYGROUPS();
    // The search shows its message over the combo box only while it searches.
    control("SEEKMSG")->hide();
    _XCMERGEOZMASKE = mask_->COZMASKE();
    _XSTABPAGE = editordefaults::get("LV_COPYPROJECT_TAB", Value("")).textOr();
    _XIITEM = static_cast<int>(editordefaults::get("LV_COPYPROJECT_ITEM", Value(1)).numberOr(1));
    if (app && app->_XLUK) control("PBPRINTW")->hide();

    // Connecting the handlers last keeps the selections made above from running them; the
    // constructor has called the display methods itself where they were needed.
    on("PBEND", gui::Event::Clicked, [this] { PBEND(); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    on("PBSORTLV", gui::Event::Clicked, [this] { PBSORTLV(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBCOPY", gui::Event::Clicked, [this] { PBCOPY(); });
    on("PBCUT", gui::Event::Clicked, [this] { PBCUT(); });
    on("PBPASTE", gui::Event::Clicked, [this] { PBPASTE(); });
    on("PBSORT", gui::Event::Clicked, [this] { PBSORT(); });
    on("PBSEEK", gui::Event::Clicked, [this] { PBSEEK(); });
    on("PBPRINT", gui::Event::Clicked, [this] { PBPRINT(); });
    on("PBPRINTW", gui::Event::Clicked, [this] { PBPRINTW(); });
    on("PBOZPLUS", gui::Event::Clicked, [this] { PBOZPLUS(); });
    on("PBOZMINUS", gui::Event::Clicked, [this] { PBOZMINUS(); });
    on("PBCOPYPROJECT", gui::Event::Clicked, [this] { PBCOPYPROJECT(); });
    on("TVTITEL", gui::Event::SelectionChanged, [this] {
        // fillTree and SYNC2DB select in the tree while filling_ is set and refresh the list
        // themselves afterwards. Without the test the list would be loaded twice.
        if (!filling_) DISPLAYTITEL();
    });
    on("LVPOS", gui::Event::DoubleClicked, [this] { DOUBLECLICK(); });
    // The press of a click arrives before the list has moved its selection:
    // the pages follow the selection itself (click, keyboard or program).
    on("LVPOS", gui::Event::SelectionChanged, [this] {
        if (!filling_) DISPATCHLVS("LVPOS");
    });
    on("TABINPUT", gui::Event::SelectionChanged, [this] { TABSELECT(); });
}

LVDIALOG::~LVDIALOG() = default;

// The description chosen in this run comes first. Otherwise the row of the revision list with this
// number gives its second column; without a match the result is empty.
std::string LVDIALOG::revisionDescription() const {
    if (!common::currentRevisionDescription().empty() || !revs_) return common::currentRevisionDescription();
    // Opened without a choice in this run: the revision list knows it.
    for (std::size_t i = 0; i < revs_->AREVS.size(); ++i)
        if (revs_->revisionAt(i) == revision_ && revs_->AREVS[i].size() > 1) return revs_->AREVS[i][1].textOr();
    return {};
}

QWidget* LVDIALOG::ownerWindow() { return window(); }

// Each step needs the one before: the settings name the number mask, and the tables need both. A
// false result leaves _XSIRC at -1.
bool LVDIALOG::openStandalone() {
    const std::string dir = projectDir_;
    if (revision_ <= 0 || dir.empty()) return false;
    revs_ = revisionLinks().makeRevs(nullptr, lvdlgFile(dir, "KXREVS.DBF"), dir);
    if (!revs_ || revs_->_XSIRC != 0) return false;
    // The settings live in the table the settings dialog writes.
    pa_ = KXGETPA(nullptr, lvdlgFile(dir, GETKXSET()));
    if (!pa_) return false;
    mask_ = std::make_shared<classification::OZMASKE>(pa_->_XCOZMASKE);
    if (mask_->_XSIRC != 0) return false;
    // This helper ends with the method. The editor keeps the table objects that it hands out.
    RevisionTables tables(dir, revision_, *mask_, *pa_);
    if (!tables.open({RevisionTable::Titles, RevisionTable::Discounts, RevisionTable::Positions})) return false;
    titel_ = tables.titles();
    nachl_ = tables.discounts();
    lv_ = tables.positions();
    // The bidder has to be set on positions and discounts before POSTINIT fills the tree and the
    // discount list from them. CLEANUP writes the stated title sums loaded here back to the table.
    if (bidderMode()) {
        lv_->_XOBIETERFIELDS = bieterFields_;
        lv_->LOADBIETERTITELSUMMENFROMDB();
        lv_->LFORCESKIPUBUPOS = true;
        nachl_->_XIBIETER = static_cast<std::int32_t>(bieterFields_->_XIBIETERNR);
    }
    if (!tables.open({RevisionTable::Quantities})) return false;
    massen_ = tables.quantities();
    lv_->MASSEN(massen_);
    return true;
}

// The catalogue tables are master data, opened shared for reading; a missing
// one leaves its source without data.
DBD& LVDIALOG::ODBD() {
    // Created on first use and then kept, so an editor that never asks for these texts does not
    // open their source.
    if (!dbd_) dbd_ = textSourceLinks().makeDbd(app::handleOf(gui::Dialog::window()));
    return *dbd_;
}

void LVDIALOG::openCatalogues() {
    app::OYSETUP* s = app::appObject();
    if (!s) return;
    const std::string dir = s->CSOFT2();
    // The sources are independent: one that is missing or cannot be opened leaves its member empty
    // and the next one is tried all the same.
    app::OXDBSERVERPTR db;
    if (std::filesystem::exists(lvdlgFile(dir, "STLB_INH.DBF")) &&
        app::OPENDBSHARED(lvdlgFile(dir, "STLB_INH.DBF"),
                          {{lvdlgFile(dir, "STLB_INH.NTX"),
                            "LB + str(LEVEL1,5) + str(LEVEL2,5) + str(LEVEL3,5) + str(LEVEL4,5) + str(LEVEL5,5)"}},
                          false, db))
        stlbInhDb_ = std::move(db);
    if (std::filesystem::exists(lvdlgFile(dir, "MSP_ZVEH.DBF")) &&
        app::OPENDBSHARED(lvdlgFile(dir, "MSP_ZVEH.DBF"), {{lvdlgFile(dir, "MSP_ZVEH.NTX"), "BLOCK_SERI"}}, false, db))
        mspZvehDb_ = std::move(db);
    // The table of contents for this catalogue is read from the table opened just before, so that
    // one must come first.
    if (ZVEHINSTALLED() &&
        app::OPENDBSHARED(lvdlgFile(dir, "ZVEH2.DBF"), {{lvdlgFile(dir, "ZVEH2.NTX"), "CODE"}}, false, db)) {
        zvehDb_ = std::move(db);
        if (mspZvehDb_) (void)SCANMSP_ZVEH(ainhaltZveh_, *mspZvehDb_);
    }
    // The material catalogue and its groups belong to the profile directory.
    const std::string prof = s->CPROF();
    if (std::filesystem::exists(lvdlgFile(prof, "OXMAT.DBF")) &&
        app::OPENDBSHARED(lvdlgFile(prof, "OXMAT.DBF"), {{lvdlgFile(prof, "OXMAT.NTX"), "MATCODE"}}, false, db))
        matDb_ = std::move(db);
    // The groups are read into ainhaltOxmat_ once; unlike the other tables, this one is not kept.
    app::OXDBSERVERPTR groups;
    if (std::filesystem::exists(lvdlgFile(prof, "OXMATGR.DBF")) &&
        app::OPENDBSHARED(lvdlgFile(prof, "OXMATGR.DBF"), {{lvdlgFile(prof, "OXMATGR.NTX"), "BLOCK_SERI + ZU_SERIE"}},
                          false, groups))
        (void)SCANMSP_ZVEH(ainhaltOxmat_, *groups);
}

// Builds the list columns, the pages and the tree. The order counts: the pages must exist before
// they are attached and before the tree is filled, because filling it already talks to them.
void LVDIALOG::POSTINIT() {
    auto& list = get<gui::ListView>("LVPOS");
    // The list gets a plain pointer, so the member holds the images for the life of the window.
    posImages_ = std::make_unique<gui::ImageList>(16, 16);
    for (const char* b : {"LVPOS", "LVUPOS", "LVUB", "LVUBUPOS", "LVNACHTRAG", "KXLVOFFEN", "KXCANCEL"})
        posImages_->addBitmap(b);
    list.setSmallImageList(posImages_.get());
    list.setGridLines(true);
    const std::string ep = "EP [" + pa_->_XCCURBASE + "]";
    const struct {
        const char* name;
        int chars;
        std::string caption;
        int align;
    } cols[] = {{"LV_IMAGE", 2, "", 0},      {"LV_POSART", 4, "", 0},  {"LV_OZ", 6, "Position", 1},
                {"LV_INDEX", 3, "I", 0},     {"LV_LBUB", 5, "L/U", 0}, {"LV_UPOS", 5, "UPos", 0},
                {"LV_MENGE", 7, "Menge", 1}, {"LV_EP", 8, ep, 1},      {"LV_KURZTEXT", 45, "Leistungstext", 0}};
    for (const auto& c : cols) {
        // Widths are given in characters and turned into pixels: the 45 characters of the text
        // column make 315 pixels.
        gui::ListViewColumn col{c.name, c.caption.empty() ? std::string() : app::_T(c.caption), c.chars * kLvdlgCharPx,
                                c.align};
        // Only "EP" goes through the translator. With the currency in it, the text would be a
        // different phrase for each project.
        if (std::string(c.name) == "LV_EP") col.caption = app::_T("EP") + " [" + pa_->_XCCURBASE + "]";
        list.addColumn(col);
    }

    // Bidder mode has one input page and leaves new_ empty, which is why new_ is tested wherever
    // both modes come by.
    EditorLinks& links = editorLinks();
    if (bidderMode()) {
        change_ = links.makeBidderPage(*this);
    } else {
        change_ = links.makePositionPage(*this, false);
        change_->ADD(false);
        new_ = links.makePositionPage(*this, true);
        new_->ADD(true);
    }
    // A discount page with status -1 makes the whole window fail: _XSIRC goes back to -1 and the
    // constructor stops after this call.
    nachlPage_ = links.makeDiscountPage(*this);
    if (nachlPage_->status() == -1) {
        _XSIRC = -1;
        return;
    }
    // Settling open positions changes the bill, so this page exists only when the editor has
    // opened the tables itself and does not show a bidder.
    if (!tableOwner_ && !bidderMode()) ntPage_ = links.makeSupplementPage(*this);

    auto& tabs = get<gui::TabControl>("TABINPUT");
    if (bidderMode()) {
        tabs.addPage("TABEDIT", app::_T("Angebotspreise"));
    } else {
        tabs.addPage("TABEDIT", app::_T("Ändern"));
        tabs.addPage("TABNEW", app::_T("Erfassen"));
    }
    tabs.addPage("TABNACHL", app::_T("Nachlässe, Zuschläge"));
    if (ntPage_) tabs.addPage("TABNT", app::_T("Offene Positionen, Nachträge"));
    // The pages are dialogs of their own: they speak the editor's language.
    for (gui::Dialog* w : {change_->window(), new_ ? new_->window() : nullptr, nachlPage_->window(),
                           ntPage_ ? ntPage_->window() : nullptr})
        if (auto* page = dynamic_cast<app::_OXBASEDIALOG*>(w)) (void)page->TRANSLATE();
    if (auto* w = change_->window()) tabs.attachPage("TABEDIT", *w);
    if (new_)
        if (auto* w = new_->window()) tabs.attachPage("TABNEW", *w);
    if (auto* w = nachlPage_->window()) tabs.attachPage("TABNACHL", *w);
    if (ntPage_)
        if (auto* w = ntPage_->window()) tabs.attachPage("TABNT", *w);
    tabs.selectPage("TABEDIT");
    tabs.syncPages();
    change_->SETUPCONTROLS();
    if (new_) new_->SETUPCONTROLS();

    auto& tv = get<gui::TreeView>("TVTITEL");
    treeImages_ = std::make_unique<gui::ImageList>(16, 16);
    for (const char* b : {"NAV1", "NAV2", "BMPKXVR", "KXCANCEL"}) treeImages_->addBitmap(b);
    tv.setImageList(treeImages_.get());
    // The title table calls MODETITELTVITEM of this object for the images of its entries, so it
    // must know the object before the tree is filled.
    if (bidderMode()) titel_->_XOMODESERVER = this;
    fillTree();
    if (!tableOwner_)
        if (gui::ListView* nl = nachlPage_->ODCLVNACHL()) nachl_->NACHL2LV(*nl);
    MODECONTROLS();
    MODETABS();
}

// filling_ holds back the selection handler while the tree is rebuilt. One DISPLAYTITEL at the end
// then loads the list for the entry that is finally selected.
void LVDIALOG::fillTree(const LVTITEL::Selection& select) {
    app::OYSETUP* app = app::appObject();
    const bool uk = app && app->_XLUK;
    filling_ = true;
    titel_->TITEL2TV(get<gui::TreeView>("TVTITEL"), select, bidderMode(), !uk && !bidderMode());
    filling_ = false;
    DISPLAYTITEL();
}

// ---- accessors

std::vector<int> LVDIALOG::selected() const { return get<gui::ListView>("LVPOS").selectedItems(); }

std::optional<gui::ListViewItem> LVDIALOG::OLVITEM() const {
    // With several rows selected the first one counts, and so it does for COZ, CLBUB, CUPOS and
    // ILVREC, which build on this.
    const auto sel = selected();
    if (sel.empty()) return std::nullopt;
    return get<gui::ListView>("LVPOS").item(sel.front());
}
std::string LVDIALOG::COZ() const {
    auto i = OLVITEM();
    return i ? lvdlgValue(*i, "LV_OZ") : std::string();
}
std::string LVDIALOG::CLBUB() const {
    auto i = OLVITEM();
    return i ? lvdlgValue(*i, "LV_LBUB") : std::string();
}
std::string LVDIALOG::CUPOS() const {
    auto i = OLVITEM();
    return i ? lvdlgValue(*i, "LV_UPOS") : std::string();
}
// 0 means that nothing is selected or that the row has no record number. CLEANUP stores the value
// in this form, and the next start skips it.
std::uint32_t LVDIALOG::ILVREC() const {
    auto i = OLVITEM();
    if (!i) return 0;
    auto it = i->values.find("LV_IMAGE");
    if (it == i->values.end()) return 0;
    return lvdlgRecord(it->second);
}
std::string LVDIALOG::CTITEL() const { return get<gui::TreeView>("TVTITEL").selectedItem(); }
// True for the two tree entries V1 and V2. Rows pasted there are written with POSART1 "V", and a
// double click opens the other kind of long text.
bool LVDIALOG::LVR() const {
    const std::string t = CTITEL();
    return t == "V1" || t == "V2";
}

bool LVDIALOG::CLIPBOARDCONTAINSLPOS() const {
    // One record that is neither "H" nor "V" is enough. MODECONTROLS uses this to refuse a paste
    // into a title that cannot hold positions.
    for (const POSRECORD& r : clipboardRecords) {
        const std::string kind = common::trimSpaces(data::GETARRAYFIELDVAL(r, "POSART1").textOr());
        if (kind != "H" && kind != "V") return true;
    }
    return false;
}
bool LVDIALOG::CLIPBOARDCONTAINSVR() const {
    for (const POSRECORD& r : clipboardRecords)
        if (common::trimSpaces(data::GETARRAYFIELDVAL(r, "POSART1").textOr()) == "V") return true;
    return false;
}

// ---- modes

void LVDIALOG::MODECONTROLS() {
    // This goes first because it refreshes titleHoldsPositions and the state of the position
    // field, which the paste rule below reads.
    MODETABS();
    const auto& list = get<gui::ListView>("LVPOS");
    const std::vector<int> sel = selected();
    const int n = static_cast<int>(sel.size());
    // Pasting needs a clear place: exactly one selected row or an empty list. Ordinary positions
    // also need a title that can hold them, and "V" rows may go only into V1 or V2.
    const bool paste = !bidderMode() && !clipboardKeys.empty() && new_ && new_->positionFieldEnabled() &&
                       (n == 1 || list.itemCount() == 0) && (titleHoldsPositions || !CLIPBOARDCONTAINSLPOS()) &&
                       (LVR() || !CLIPBOARDCONTAINSVR());
    control("PBPASTE")->setEnabled(paste);
    // Renumbering needs at least two rows without a gap: rows 3, 4, 5 qualify, rows 3 and 5 do
    // not. The test relies on the selected numbers coming in ascending order.
    bool block = n >= 2;
    for (int i = 1; i < n && block; ++i)
        if (sel[i] != sel[i - 1] + 1) block = false;
    control("PBSORT")->setEnabled(block);
    // PBCOPY stands for all three buttons, which are switched together. They are touched only when
    // the state really changes.
    if (n >= 1 && !control("PBCOPY")->isEnabled())
        for (const char* c : {"PBCOPY", "PBCUT", "PBDEL"}) control(c)->enable();
    else if (n == 0 && control("PBCOPY")->isEnabled())
        for (const char* c : {"PBCOPY", "PBCUT", "PBDEL"}) control(c)->disable();
    MODEPLUSMINUS(sel);
    if (lv_->IPOSCOUNT() > 0) {
        for (const char* c : {"PBPRINT", "PBPRINTW"}) control(c)->enable();
        // The owner's tables are renumbered by their owner only.
        if (!tableOwner_) control("PBSORTLV")->enable();
    } else {
        control("PBSORTLV")->disable();
        control("PBPRINT")->enable();
    }
}

void LVDIALOG::MODEPLUSMINUS(const std::vector<int>& sel) {
    const auto& list = get<gui::ListView>("LVPOS");
    // The same step, with its sign, is later applied by plusMinus, so the buttons offer exactly
    // the move that would be made.
    const int step = pa_->_XSILVSTEPSIZE;
    if (sel.empty()) {
        control("PBOZPLUS")->disable();
        control("PBOZMINUS")->disable();
        return;
    }
    control("PBOZMINUS")->setEnabled(lv_->OZSINCREASABLE(list, sel, -step, titleHoldsPositions ? 1 : 0));
    control("PBOZPLUS")->setEnabled(lv_->OZSINCREASABLE(list, sel, step));
}

void LVDIALOG::MODETABS() {
    // The answer is kept in a member because MODECONTROLS and MODEPLUSMINUS need it too. It goes
    // stale when the tree selection changes, so DISPLAYTITEL calls this method.
    titleHoldsPositions = titel_->TVITEMCANHAVEPOS(get<gui::TreeView>("TVTITEL"));
    if (new_) new_->LLPOS(titleHoldsPositions);
    if (change_) change_->LLPOS(titleHoldsPositions);
    MODEEDIT();
}

void LVDIALOG::MODEEDIT() {
    if (!change_) return;
    // With no row or several rows there is no single position to change, so that page is closed
    // and emptied. The page for new positions is emptied but not closed, since entering needs no
    // selected row.
    if (selected().size() == 1) {
        change_->ENABLECONTROLS();
        if (new_) new_->ENABLECONTROLS();
    } else {
        change_->DISABLECONTROLS();
        change_->BLANKDATA();
        if (new_) new_->BLANKDATA();
    }
}

void LVDIALOG::DISPLAYDATA() {
    // Only the page in front is loaded. A page behind it keeps its old data until TABSELECT brings
    // it forward and loads it.
    if (selected().size() != 1) return;
    const std::string tab = get<gui::TabControl>("TABINPUT").currentPage();
    if (tab == "TABEDIT")
        change_->DISPLAYDATA();
    else if (tab == "TABNEW" && new_)
        new_->DISPLAYDATA();
}

// Loads the positions of the selected title and brings everything that depends on them up to date.
// The calls follow the data: first the rows, then what the title permits, then the bidder's sums,
// the page and the buttons.
void LVDIALOG::DISPLAYTITEL() {
    auto& list = get<gui::ListView>("LVPOS");
    lv_->TITEL2LV(CTITEL(), list);
    list.sort(LVLV::POSSORT);
    MODETABS();
    if (bidderMode()) {
        change_->CALCTITEL();
        change_->DISPLAYMSG();
    }
    DISPLAYDATA();
    // No selection has this size, so the next change of the selection runs the full MODECONTROLS
    // and not the short way in DISPATCHLVS.
    rememberedSelCount = -1;
    MODECONTROLS();
}

void LVDIALOG::DISPATCHLVS(const std::string& listName) {
    if (listName != "LVPOS") return;
    DISPLAYDATA();
    const std::vector<int> sel = selected();
    // As long as the number of selected rows stays the same, only the plus and minus buttons can
    // depend on which rows they are. This keeps moving through the list with the arrow keys quick.
    if (static_cast<int>(sel.size()) == rememberedSelCount) {
        MODEPLUSMINUS(sel);
    } else {
        MODECONTROLS();
        rememberedSelCount = static_cast<int>(sel.size());
    }
}

void LVDIALOG::DOUBLECLICK() {
    if (selected().size() != 1) return;
    auto& tabs = get<gui::TabControl>("TABINPUT");
    // The page must be in front and loaded before its long text opens, because the text belongs to
    // the position shown there.
    if (tabs.currentPage() != "TABEDIT") {
        tabs.selectPage("TABEDIT");
        tabs.syncPages();
        DISPLAYDATA();
    }
    if (bidderMode()) return;
    if (LVR())
        change_->PBLANGTEXTVR();
    else
        change_->PBLANGTEXT();
}

void LVDIALOG::TABSELECT() {
    auto& tabs = get<gui::TabControl>("TABINPUT");
    // The pages follow the new tab before any of them is filled.
    tabs.syncPages();
    const std::string tab = tabs.currentPage();
    // Quantities and positions may have changed on other pages, so the open positions are read
    // again whenever their page comes forward.
    if (tab == "TABNT" && ntPage_) ntPage_->REINIT();
    if (!selected().empty()) {
        if (tab == "TABEDIT")
            change_->DISPLAYDATA();
        else if (tab == "TABNEW" && new_)
            new_->DISPLAYDATA();
    }
}

// Moves the selection by step rows so that values can be typed down the list. The result is true
// even when nothing moves: from row 5 of 5 a step of 1 aims at row 6, and the selection stays.
bool LVDIALOG::SKIP(int step, gui::Control* edit) {
    auto& list = get<gui::ListView>("LVPOS");
    const std::vector<int> sel = selected();
    if (sel.empty()) return true;
    const int target = sel.front() + step;
    if (target < 1 || target > list.itemCount()) return true;
    list.setCurrentItemNo(target);
    DISPLAYDATA();
    MODEPLUSMINUS(selected());
    MODECONTROLS();
    // Selecting the text lets the next key replace the value of the new row.
    if (auto* e = dynamic_cast<gui::Edit*>(edit)) e->selectAll();
    return true;
}

void LVDIALOG::REFRESHLV() {
    auto& list = get<gui::ListView>("LVPOS");
    // The row number is kept, not the record: after a refill with a changed order another position
    // may stand in that row.
    const int no = list.currentItemNo();
    lv_->TITEL2LV(CTITEL(), list);
    list.sort(LVLV::POSSORT);
    if (no > 0) list.setCurrentItemNo(no);
}

// Rows count from 1, so 0 can say that the record is not in the list shown. The search looks only
// at the rows of the current title.
int LVDIALOG::SEEKPOSINLVBYREC(std::uint32_t record) const {
    const auto& list = get<gui::ListView>("LVPOS");
    for (int i = 1; i <= list.itemCount(); ++i) {
        const gui::ListViewItem* item = list.itemRef(i);
        if (!item) continue;
        auto it = item->values.find("LV_IMAGE");
        if (it == item->values.end()) continue;
        if (lvdlgRecord(it->second) == record) return i;
    }
    return 0;
}

// Brings tree, list and page to a given record, as after a search or at the start. Numbers outside
// the table and deleted records are refused.
bool LVDIALOG::SYNC2DB(std::uint32_t record) {
    app::OXDBSERVER& db = *lv_->ODB();
    const std::uint32_t old = db.recNo();
    if (record >= 1 && record <= db.lastRec() && db.goTo(record) && !db.deleted()) {
        auto& tv = get<gui::TreeView>("TVTITEL");
        std::string title = mask_->STUFIG() == 0 ? std::string() : mask_->EXTRACTTITELFROMOZ(db.getString("OZ"));
        while (!title.empty() && title.back() == ' ') title.pop_back();
        bool inTree = true;
        if (mask_->STUFIG() != 0) {
            // The handler is held back here because DISPLAYTITEL is called below, and only if the
            // title is in the tree at all.
            filling_ = true;
            inTree = tv.selectItem(title);
            filling_ = false;
            if (inTree) {
                tv.ensureVisible(title);
                DISPLAYTITEL();
            }
        }
        if (inTree) {
            // Loading the title has read through the same table, so the cursor has to be set on
            // the record again.
            db.goTo(record);
            const int no = SEEKPOSINLVBYREC(record);
            if (no == 0) return false;
            get<gui::ListView>("LVPOS").setCurrentItemNo(no);
            DISPLAYDATA();
            MODECONTROLS();
            return true;
        }
    }
    // When the record is refused or its title is not in the tree, the cursor returns to where the
    // caller had it.
    db.goTo(old);
    return false;
}

// Writes what the constructor reads at the next start, saves a bidder's stated title sums and
// gives the quantities their old order back. The positions must still be open when this runs.
void LVDIALOG::CLEANUP() {
    editordefaults::set("LVNAV_LASTSTLBCODE", Value(_XCLASTSTLBCODE));
    editordefaults::set("LVNAV_LASTZVEHCODE", Value(_XCLASTZVEHCODE));
    editordefaults::set("LV_COPYPROJECT_TAB", Value(_XSTABPAGE));
    editordefaults::set("LV_COPYPROJECT_ITEM", Value(_XIITEM));
    if (!tableOwner_)
        editordefaults::set("LVNAV_" + std::to_string(revision_) + "_LASTREC", Value(static_cast<double>(ILVREC())));
    editordefaults::set("KXAP_TYPE_CALC", Value(bidderMode() && change_ && change_->calcOptionPressed() ? 1 : 0));
    if (bidderMode() && lv_) lv_->SAVEBIETERTITELSUMMEN2DB();
    if (lv_) lv_->MASSENRESTOREORDER();
}

// ---- commands

bool LVDIALOG::usable(const char* name) {
    // Commands ask this for themselves, since they are not reached by clicks alone: PBCUT calls
    // PBDEL, for example. A command hidden in bidder mode is thereby closed on every way that
    // passes here.
    gui::Control* c = control(name);
    return c && c->isEnabled() && c->isVisible();
}

void LVDIALOG::ADDPOS() {
    lv_->ADDPOS2LV(get<gui::ListView>("LVPOS"), true);
    MODECONTROLS();
}

void LVDIALOG::CHANGEPOS(bool sort) {
    auto& list = get<gui::ListView>("LVPOS");
    const int no = list.currentItemNo();
    // Without a current row there is nothing to change, but the buttons are still set.
    if (no > 0) lv_->CHANGEPOSINLV(list, no, sort, true);
    RESELECTLVPOS();
    MODECONTROLS();
}

void LVDIALOG::RESELECTLVPOS() {
    auto& list = get<gui::ListView>("LVPOS");
    if (const int no = list.currentItemNo(); no > 0) list.ensureVisible(no);
}

void LVDIALOG::PBDEL(bool noQuestion) {
    if (!usable("PBDEL")) return;
    auto& list = get<gui::ListView>("LVPOS");
    // PBCUT passes noQuestion, because a cut can be undone by pasting. Otherwise "No" is the
    // preset answer.
    if (!noQuestion &&
        app::MBOX(app::handleOf(window()), "Wollen Sie diese Positionen wirklich löschen ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL) != gui::IDYES) {
        list.setFocus();
        return;
    }
    list.setFocus();
    // Row numbers and rows are both taken before anything is deleted: the table needs the keys in
    // the rows, the list needs the numbers as they are now.
    const std::vector<int> sel = selected();
    std::vector<gui::ListViewItem> items;
    for (int no : sel)
        if (auto i = list.item(no)) items.push_back(*i);
    if (!lv_->DELPOS(items)) app::NOTSAVED(app::handleOf(window()), lv_->ODB()->path());
    lv_->DELPOSINLV(sel, list);
    MODECONTROLS();
    DISPLAYDATA();
}

void LVDIALOG::LVITEMS2CLIPBOARD() {
    // Keys and records are parallel lists: entry i of one belongs to entry i of the other. A key
    // that is not found gets an empty record, so the two keep the same length.
    clipboardKeys.clear();
    clipboardRecords.clear();
    auto& list = get<gui::ListView>("LVPOS");
    for (int no : selected()) {
        const auto item = list.item(no);
        if (!item) continue;
        POSKEY key = LV::GETPOSFROMLVITEM(&*item);
        clipboardKeys.push_back(key);
        if (lv_->SEEKPOS(key[0], key[1], key[2]))
            clipboardRecords.push_back(data::DBF2ARRAY(*lv_->ODB()));
        else
            clipboardRecords.emplace_back();
    }
}

void LVDIALOG::PBCOPY() {
    if (!usable("PBCOPY")) return;
    // A copy leaves the quantities with the original positions, so groups left from an earlier cut
    // are dropped.
    cutFlag = false;
    cutGroups.clear();
    LVITEMS2CLIPBOARD();
    MODECONTROLS();
}

void LVDIALOG::PBCUT() {
    if (!usable("PBCUT")) return;
    cutFlag = true;
    // The records must be in the clipboard before PBDEL removes them from the table. The groups of
    // quantities are fetched right after it, while lv_ still holds those of this deletion.
    LVITEMS2CLIPBOARD();
    PBDEL(true);
    cutGroups = lv_->deletedMassen();
    MODECONTROLS();
}

void LVDIALOG::PBPASTE() {
    if (!usable("PBPASTE")) return;
    auto& list = get<gui::ListView>("LVPOS");
    const int first = list.currentItemNo();
    const bool before = get<gui::CheckBox>("CBINSERTBEFORE").isChecked();
    POSKEY anchor{"", "", ""};
    // The anchor is the row after which the block goes in. With row 4 selected that is row 4, or
    // row 3 with CBINSERTBEFORE checked. In front of row 1 there is none, and the blank key stands
    // for the start.
    const int anchorNo = before ? first - 1 : first;
    if (anchorNo >= 1)
        if (auto i = list.item(anchorNo)) anchor = LV::GETPOSFROMLVITEM(&*i);
    const std::vector<POSKEY> keys = lv_->REARRANGEPOS(anchor, clipboardKeys, CTITEL(), clipboardRecords);
    // There must be one new key per record; otherwise nothing has been written yet and the reason
    // goes to the error line.
    if (keys.size() != clipboardRecords.size() || keys.empty()) {
        ERRMSG(lv_->CERRMSG());
        return;
    }
    if (first > 0) {
        // Rows behind the new block make room first, from row 5 on when pasting after row 4 and
        // from row 4 on when pasting before it. Only then are the new records written, so their
        // numbers are free.
        const int move = before ? first : first + 1;
        if (move <= list.itemCount()) lv_->INCREASEPOSINDBANDARRAY(move, keys.back(), list);
    }
    app::OXDBSERVER& db = *lv_->ODB();
    // A position that is not written ends the paste, with the position named.
    for (std::size_t i = 0; i < clipboardRecords.size(); ++i) {
        const std::string position = mask_->OZINTERN2EXTERN(keys[i][0]);
        if (!db.appendBlank()) {
            app::NOTSAVED(app::handleOf(window()), position);
            break;
        }
        // The record brings its old key along, so the three key fields are written after it. The
        // call stands before "&& ok" each time, which lets the remaining fields be written even
        // when one has failed.
        bool ok = data::ARRAY2DBF(db, clipboardRecords[i]);
        ok = db.putString("OZ", keys[i][0]) && ok;
        ok = db.putString("LB_UB", keys[i][1]) && ok;
        ok = db.putString("UPOS", keys[i][2]) && ok;
        if (LVR()) ok = db.putString("POSART1", "V") && ok;
        ok = db.commit() && ok;
        lv_->ADDPOS2LV(list, false);
        if (!ok) {
            app::NOTSAVED(app::handleOf(window()), position);
            break;
        }
    }
    // Only cut positions bring their quantities with them; these are attached to the new keys
    // after the positions have been written.
    if (cutFlag) lv_->PASTEMASSEN(keys, cutGroups);
    list.sort(LVLV::POSSORT);
    RESELECTLVPOS();
    MODECONTROLS();
    DISPLAYDATA();
}

// Renumbers a block of neighbouring rows in the order shown. It works in three passes: compute all
// new numbers, check them all, then write, so a refusal in the first two leaves the table
// unchanged.
void LVDIALOG::PBSORT() {
    if (!usable("PBSORT")) return;
    auto& list = get<gui::ListView>("LVPOS");
    const std::vector<int> sel = selected();
    if (sel.size() < 2) return;
    app::OXDBSERVER& db = *lv_->ODB();
    std::vector<std::uint32_t> recs;
    for (int no : sel) {
        const gui::ListViewItem* item = list.itemRef(no);
        auto it = item ? item->values.find("LV_IMAGE") : decltype(item->values.end()){};
        if (!item || it == item->values.end()) return;
        recs.push_back(lvdlgRecord(it->second));
    }
    if (!db.goTo(recs.front())) return;
    const std::string firstOz = db.getString("OZ");
    // The first row keeps its number and sets the start. With the first row at 30 and a step of
    // 10, the next plain positions get 40 and 50.
    long long n = std::atoll(mask_->EXTRACTPOSFROMOZ(firstOz).c_str());
    // Rows of kind "H" and "V" are counted in the sub-position instead, from 500 on. If the block
    // starts with such a row at 510, the next one gets 511.
    long long s = std::max<long long>(std::atoll(common::trimSpaces(db.getString("UPOS")).c_str()) + 1, 500);
    const int step = pa_->_XSILVSTEPSIZE;
    struct Change {
        std::uint32_t rec;
        std::string oldKey, oz, code, upos;
    };
    std::vector<Change> changes;
    // Every new number is checked before anything is written.
    for (std::size_t i = 1; i < recs.size(); ++i) {
        if (!db.goTo(recs[i])) return;
        const std::string kind = common::trimSpaces(db.getString("POSART1"));
        const std::string code = db.getString("LB_UB");
        const std::string oz = db.getString("OZ");
        std::string upos = db.getString("UPOS");
        const bool line = kind != "H" && kind != "V";
        // Only a plain position moves the number on. A row with a "UB" code or with a sub-position
        // above 0 belongs to the position before it and shares its number.
        if (line && common::trimSpaces(code).rfind("UB", 0) != 0 && std::atoll(common::trimSpaces(upos).c_str()) <= 0)
            n += step;
        if (line) s = 500;
        // The second limit keeps the counter within the three digits that LEAD0 writes below.
        if (n > mask_->GETMAXPOSVAL() || (!line && s > 999)) {
            ERRMSG(app::_T("Maximale Positions-Nr. überschritten."), true);
            return;
        }
        if (!line) upos = common::LEAD0(s++, 3);
        // The old key is built from the record under the cursor, so it has to be taken now, before
        // the loop moves on.
        changes.push_back({recs[i], lv_->BUILDPOSSEEKSTRING(),
                           mask_->BUILDOZ(mask_->EXTRACTTITELFROMOZ(oz), n, mask_->EXTRACTINDEXFROMOZ(oz)), code,
                           upos});
    }
    // Two clashes are possible: two rows of the block getting the same key, or a key that a record
    // outside the block already has. A key held inside the block is no clash, since its holder
    // gets a new number too.
    std::set<std::string> newKeys;
    for (const Change& c : changes) {
        const bool twice = !newKeys.insert(c.oz + "|" + c.code + "|" + c.upos).second;
        const bool taken = lv_->SEEKPOS(c.oz, c.code, c.upos) &&
                           std::find(recs.begin(), recs.end(), db.recNo()) == recs.end();
        if (twice || taken) {
            ERRMSG(app::_T("Positions-Nr. bereits vergeben."), true);
            return;
        }
    }
    // All old keys are announced before the first change, because the new key of one row can be
    // the old key of another: with 35 and 40 behind 30, the first becomes 40 and the second 50.
    std::vector<std::string> oldKeys;
    oldKeys.reserve(changes.size());
    for (const Change& c : changes) oldKeys.push_back(c.oldKey);
    lv_->beginRekeyRun(oldKeys);
    for (const Change& c : changes) {
        lv_->rekeyInRun(c.oldKey, c.oz, c.code, c.upos);
        // The cursor is set again, since moving the dependent records may have used the table.
        db.goTo(c.rec);
        db.FIELDPUT("OZ", Value(c.oz));
        db.FIELDPUT("UPOS", Value(c.upos));
    }
    lv_->endRekeyRun();
    CLEARERRMSG();
    DISPLAYTITEL();
    // The refill has rebuilt the rows, so the block is selected again by its row numbers.
    list.deselectAll();
    for (int no : sel) list.selectItem(no);
    DISPLAYDATA();
    MODECONTROLS();
}

void LVDIALOG::PBSEEK() {
    if (!usable("PBSEEK")) return;
    auto& combo = get<gui::ComboBox>("CBSEEK");
    const std::string text = combo.currentText();
    // The text is tried as a position number, then as a title number. If neither gives anything,
    // it is searched for as a word.
    std::string oz = mask_->OZEXTERN2INTERN(text);
    if (common::trimSpaces(oz).empty()) oz = mask_->TITELOZEXTERN2INTERN(text);
    oz = common::rtrimSpaces(oz);
    const bool byOz = !common::trimSpaces(oz).empty();
    std::uint32_t rec = 0;
    if (revisionLinks().LVSEEK(*lv_->ODB(), &combo, byOz ? oz : text, byOz, rec) && rec > 0) SYNC2DB(rec);
    // The message goes away whether or not something was found.
    control("SEEKMSG")->hide();
}

// A bidder's offer is output in the base currency: the settings carry it as
// the current currency while the output runs and get the old one back on
// every way out, also when the output fails.
void LVDIALOG::withBaseCurrency(const std::function<void()>& output) {
    const std::string file = lvdlgFile(projectDir_, GETKXSET());
    // This has to be a copy, since the next statements overwrite the field it comes from.
    const std::string current = pa_->_XCCURCUR;
    const app::WindowHandle owner = app::handleOf(window());
    pa_->_XCCURCUR = pa_->_XCCURBASE;
    // The destructor does the restoring, so it also happens on the early return and when output
    // throws. The object refers to the local file name and currency, which are declared before it
    // and thus outlive it.
    struct Restore {
        KXPROJEKTANGABEN& pa;
        const std::string& file;
        const std::string& current;
        app::WindowHandle owner;
        ~Restore() {
            pa._XCCURCUR = current;
            if (!pa.SAVE2DB(file)) app::NOTSAVED(owner, file);
        }
    } restore{*pa_, file, current, owner};
    // Without the base currency in the settings the output would show the
    // wrong one: it does not run.
    if (!pa_->SAVE2DB(file)) {
        app::NOTSAVED(owner, file);
        return;
    }
    output();
}

namespace {

// The editor's objects as the report dialog and its writers reach them.
class EditorReportOwner : public reports::KXREPORTOWNER {
public:
    // Shares the ownership of the objects, so a report that keeps this owner also keeps the
    // tables. The window is a plain pointer and must outlive it.
    EditorReportOwner(QWidget* window, std::shared_ptr<reports::KXREPORTS> reports,
                      std::shared_ptr<ProjectRevisions> revs, std::shared_ptr<KXPROJEKTANGABEN> pa,
                      std::shared_ptr<classification::OZMASKE> mask, std::shared_ptr<LVNACHL> nachl,
                      std::shared_ptr<LV> lv, std::shared_ptr<LVTITEL> titel, std::shared_ptr<MASSEN> massen)
        : window_(window),
          reports_(std::move(reports)),
          revs_(std::move(revs)),
          pa_(std::move(pa)),
          mask_(std::move(mask)),
          nachl_(std::move(nachl)),
          lv_(std::move(lv)),
          titel_(std::move(titel)),
          massen_(std::move(massen)) {}
    QWidget* reportOwnerWindow() override { return window_; }
    reports::KXREPORTS* OREPORTS() override { return reports_.get(); }
    std::shared_ptr<ProjectRevisions> OREVS() override { return revs_; }
    std::shared_ptr<KXPROJEKTANGABEN> OPA() override { return pa_; }
    std::shared_ptr<classification::OZMASKE> OOZMASKE() override { return mask_; }
    std::shared_ptr<LVNACHL> ONACHL() override { return nachl_; }
    std::shared_ptr<LV> OLV() override { return lv_; }
    std::shared_ptr<LVTITEL> OTITEL() override { return titel_; }
    std::shared_ptr<MASSEN> OMASSEN() override { return massen_; }

private:
    QWidget* window_;
    std::shared_ptr<reports::KXREPORTS> reports_;
    std::shared_ptr<ProjectRevisions> revs_;
    std::shared_ptr<KXPROJEKTANGABEN> pa_;
    std::shared_ptr<classification::OZMASKE> mask_;
    std::shared_ptr<LVNACHL> nachl_;
    std::shared_ptr<LV> lv_;
    std::shared_ptr<LVTITEL> titel_;
    std::shared_ptr<MASSEN> massen_;
};

}  // namespace

// The report definitions are read once, when the first report is asked for.
std::shared_ptr<reports::KXREPORTOWNER> LVDIALOG::reportOwner() {
    if (!reports_) {
        auto loaded = std::make_shared<reports::KXREPORTS>(fs::join(app::masterDataDirectory(), "KXREPS.DBF").string());
        // The failed object is dropped and reports_ stays empty, so the next request tries to read
        // the file again.
        if (loaded->_XSIRC == -1) return nullptr;
        reports_ = std::move(loaded);
    }
    return std::make_shared<EditorReportOwner>(window(), reports_, revs_, pa_, mask_, nachl_, lv_, titel_, massen_);
}

// Output reads the table files: what the editor holds goes to disk first.
void LVDIALOG::PBPRINT() {
    if (!usable("PBPRINT")) return;
    app::COMMITALLTABLES();
    const auto owner = reportOwner();
    if (!owner) return;
    // The dialog is opened by name and takes its arguments as Values, so the owner travels as a
    // shared pointer to the common base class.
    const Value ownerValue(std::static_pointer_cast<tamo::Object>(owner));
    if (!bidderMode()) {
        app::showLaterDialog("KXREPORTDIALOG", app::handleOf(window()), {ownerValue, Value(2)});
        return;
    }
    // The title with the bidder's name is passed along, and the report runs while the base
    // currency is set. ownerValue can be captured by reference because the function is called
    // before withBaseCurrency returns.
    withBaseCurrency([this, &ownerValue] {
        app::showLaterDialog(
            "KXREPORTDIALOG", app::handleOf(window()),
            {ownerValue, Value(2), Value(app::_T("Angebot Bieter ") + bidder_->description), Value(true)});
    });
}

void LVDIALOG::PBPRINTW() {
    if (!usable("PBPRINTW")) return;
    app::COMMITALLTABLES();
    if (!bidderMode()) {
        printWord();
        return;
    }
    // Word output goes through the same change of currency as the report dialog; without a bidder
    // the current currency stays.
    withBaseCurrency([this] { printWord(); });
}

namespace {

// The print job's view of the editor: its error line and revision list.
class EditorPrintOwner : public LVPOWNER {
public:
    EditorPrintOwner(LVDIALOG& editor, std::shared_ptr<ProjectRevisions> revs)
        : editor_(editor), revs_(std::move(revs)) {}
    void ERRMSG(const std::string& text) override { editor_.ERRMSG(text); }
    const ProjectRevisions* OREVS() override { return revs_.get(); }

private:
    LVDIALOG& editor_;
    std::shared_ptr<ProjectRevisions> revs_;
};

}  // namespace

// The print part, which sits above the editor, runs the options dialog, the
// choice of the fixed-amount discounts and the document. A layout that
// cannot print leaves its reason in the error line.
void LVDIALOG::printWord() {
    // This object lives on the stack, so the print has to be finished with it when PRINTWORD
    // returns.
    EditorPrintOwner printOwner(*this, revs_);
    LVPRINTREQUEST request{.owner = printOwner,
                           .window = window(),
                           .pa = *pa_,
                           .titles = *titel_,
                           .positions = *lv_,
                           .discounts = *nachl_,
                           .bidderMode = bidderMode(),
                           .title = std::nullopt,
                           .discountSource = std::make_shared<EditorReportOwner>(window(), reports_, revs_, pa_, mask_,
                                                                                 nachl_, lv_, titel_, massen_)};
    if (bidderMode()) request.title = app::_T("Angebot Bieter ") + bidder_->description;
    // The error line is cleared only after success; otherwise it would wipe out the reason just
    // shown there.
    if (printLinks().PRINTWORD(request)) CLEARERRMSG();
}

int LVDIALOG::IHOWMANYPOS() const { return get<gui::ListView>("LVPOS").itemCount(); }

// Marks a title whose computed sum differs from the sum the bidder has stated. With 100.00 against
// 100.01 the difference is one cent and the entry gets image 4, KXCANCEL in the order of POSTINIT;
// equal sums get images 1 and 2.
void LVDIALOG::MODETITELTVITEM(const std::string& oz, gui::TreeViewItem& item) {
    const double d = KXROUNDPREIS(lv_->GETTITELSUMME(oz)) - KXROUNDPREIS(lv_->GETBIETERTITELSUMME(oz));
    // Both sides hold whole cents: half a cent tells a real cent apart from
    // the binary rest of a subtraction.
    const bool deviates = std::abs(d) >= 0.005;
    item.image = deviates ? 4 : 1;
    item.selectedImage = deviates ? 4 : 2;
}

// Fills the clipboard with positions picked from a project; PBPASTE puts them into the bill later.
// Until all numbers are checked the old clipboard stays, so a cancelled or refused copy loses
// nothing.
void LVDIALOG::PBCOPYPROJECT() {
    if (!usable("PBCOPYPROJECT")) return;
    _XCMERGEOZMASKE.clear();
    const std::string dir = editordefaults::get("LV_COPYPROJECT", Value(projectDir_)).textOr();
    app::OYSETUP* s = app::appObject();
    const std::string root = (s ? s->CVARIVO() : std::string()) + "/";
    std::string chosenDir;
    std::vector<int> chosen;
    if (revisionLinks().PNCOPYREVDIALOG(window(), root, dir, 3, {"KXREVS.DBF"}, chosenDir, chosen) != 0 ||
        chosen.empty())
        return;
    std::vector<POSRECORD> records;
    {
        // The editor holds its own revision's tables exclusively: a copy from
        // that revision reads them through the editor instead of being
        // refused a second opening.
        std::error_code ec;
        // equivalent compares the directories themselves, so two spellings of one path count as
        // the same. With the error code it does not throw, and a failed comparison counts as a
        // foreign project.
        const bool own = chosen.front() == revision_ && std::filesystem::equivalent(chosenDir, projectDir_, ec);
        const std::unique_ptr<LVSERVER> opened = own ? std::make_unique<LVSERVER>(*lv_, *titel_)
                                                     : std::make_unique<LVSERVER>(chosenDir, chosen.front());
        LVSERVER& source = *opened;
        if (source._XSIRC != 0) return;
        editordefaults::set("LV_COPYPROJECT", Value(chosenDir));
        // The picker takes its source from the browser objects; they do not own it.
        auto& b = tender::browserObjects();
        const tender::BrowserObjects kept = b;
        auto noDelete = [](auto*) {};
        b.OPA = std::shared_ptr<KXPROJEKTANGABEN>(source.OPA(), noDelete);
        b.OOZMASKE = std::shared_ptr<classification::OZMASKE>(source.OOZMASKE(), noDelete);
        b.OTITEL = std::shared_ptr<LVTITEL>(source.OTITEL(), noDelete);
        b.OLV = std::shared_ptr<LV>(source.OLV(), noDelete);
        const auto outcome = app::showLaterDialog(
            "KXLVPICKMULTIDIALOG", app::handleOf(window()),
            {Value(""), Value(""), Value(""), Value(false), Value(Value::Array{})});
        // The shared objects are put back before any return below. The pointers set above lead
        // into the source, which is gone at the end of this block.
        b = kept;
        if (!outcome || outcome->status != 0) return;
        const auto it = outcome->results.find("_XACLIPBOARD");
        if (it != outcome->results.end()) records = PICKEDRECORDS(it->second);
    }
    // Every number is checked before the clipboard changes.
    std::vector<POSKEY> keys;
    // Provisional numbers without a title part: with a step of 10, a position, an "H" row and
    // another position get 10, 10 and 20. REARRANGEPOS gets the title and the final place when the
    // rows are pasted.
    long long n = 0;
    for (const POSRECORD& r : records) {
        if (common::trimSpaces(data::GETARRAYFIELDVAL(r, "POSART1").textOr()) != "H") n += pa_->_XSILVSTEPSIZE;
        if (n > mask_->GETMAXPOSVAL()) {
            ERRMSG(app::_T("Maximale Positions-Nr. überschritten."), true);
            return;
        }
        keys.push_back({mask_->BUILDOZ("", n, ""), data::GETARRAYFIELDVAL(r, "LB_UB").textOr(),
                        data::GETARRAYFIELDVAL(r, "UPOS").textOr()});
    }
    clipboardRecords = std::move(records);
    clipboardKeys = std::move(keys);
    // These positions were not cut, so a paste must not attach quantities left from an earlier
    // cut.
    cutFlag = false;
    cutGroups.clear();
    LVCOPYOPTIONSDIALOG options(window());
    options.SHOW();
    LVSERVER server(*lv_, *titel_);
    // The options are read from the dialog however it was closed and then applied to the records
    // already in the clipboard.
    server._XLCOPYMENGE = options._XLCOPYMENGE;
    server._XLCOPYPREISE = options._XLCOPYPREISE;
    server._XLCOPYKOSTEN = options._XLCOPYKOSTEN;
    server.SAVECOPYOPTIONS(clipboardRecords);
    MODECONTROLS();
}

void LVDIALOG::GETCOPYGROUPS() {
    std::vector<std::vector<Value>> groups;
    // The old groups stay when the new ones cannot be read.
    if (revisionLinks().KXMANGETGROUPS(groups)) copyGroups_ = std::move(groups);
}

void LVDIALOG::plusMinus(int sign) {
    if (!usable(sign > 0 ? "PBOZPLUS" : "PBOZMINUS")) return;
    // The step is signed: with a step size of 10 the plus button moves the selected rows by 10 and
    // the minus button by -10.
    lv_->INCREASEPOSDATA(get<gui::ListView>("LVPOS"), selected(), sign * pa_->_XSILVSTEPSIZE);
    MODECONTROLS();
}

void LVDIALOG::PBSTRUCT() {
    if (!control("PBSTRUCT")->isEnabled()) return;
    LVSTRUKTDIALOG dlg(*this, *titel_, CTITEL());
    dlg.SHOW();
    if (dlg.endCode() == 0) {
        // The structure may have changed titles, so the tree is built anew, on the title the
        // dialog names or on the first entry if it names none. The discounts can refer to titles
        // and are listed again too.
        fillTree(dlg._XCOZ.empty() ? LVTITEL::Selection(1) : LVTITEL::Selection(dlg._XCOZ));
        nachlPage_->REINIT();
        MODECONTROLS();
    } else {
        // Drop what the dialog changed in memory; the discounts keep their
        // reference to this title table, so it is reloaded in place.
        titel_->ATITEL() = LVTITEL(titel_->tableFile(), *mask_).ATITEL();
    }
}

void LVDIALOG::PBSORTLV() {
    if (!control("PBSORTLV")->isEnabled() || !control("PBSORTLV")->isVisible()) return;
    LVSORTDIALOG dlg(*this, *pa_);
    dlg.SHOW();
    // A cancelled dialog needs no refresh. After sorting, the position numbers may differ
    // throughout, so tree, positions and discounts are all loaded again.
    if (dlg.endCode() != 0) return;
    fillTree(LVTITEL::Selection(1));
    nachlPage_->REINIT();
    MODECONTROLS();
}

// ---- start-up registration

void installEditorDialog() {
    app::registerLaterDialog("LVDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        // The main window's command opens the project's base bill of quantities.
        if (const int base = tender::LVLINKGETBASELV(); base > 0 && base != common::currentRevisionNumber()) {
            // The revision has to be set before the window is built, because its constructor reads
            // the current number to open the tables.
            common::setCurrentRevisionNumber(base);
            common::setCurrentRevisionDescription(profile::getString(
                lvdlgFile(app::currentProjectDirectory(), "MVLT.INI"), "LVLINK", "BASE_LV_DESCR", ""));
        }
        LVDIALOG dlg(app::ownWidgetOf(owner));
        // Showing is skipped when the data could not be opened; the status -1 tells this apart
        // from a cancelled window.
        if (dlg._XSIRC == -1) {
            out.status = -1;
            return out;
        }
        // A caption given by the caller replaces the usual one, with the revision's name added in
        // the same form.
        if (!args.empty() && args[0].isText()) dlg.setCaption(args[0].text() + " <" + dlg.revisionDescription() + ">");
        dlg.SHOW();
        // Callers see only two results of a window that was shown: 0 stays 0 and any other end
        // code becomes 2.
        out.status = dlg.endCode() == 0 ? 0 : 2;
        return out;
    });
}

}  // namespace tamo::tender
