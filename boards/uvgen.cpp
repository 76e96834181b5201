// Schematic output of the distribution manager: the page layout of a board
// ("CAD vorbereiten ..."), the job file GENJOB.TQX, the drawing-list entries
// of the page drawings and the start of the generation in the CAD host
// ("> CAD").
#include "boards/uvman.h"

#include <QDialog>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "app/text/translator.h"
#include "app/ui/apphelpers.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cadlink/acadlink.h"
#include "classification/obsviews.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/date.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/oyrltc.h"
#include "drawings/drawinglinks.h"
#include "drawings/dwgman.h"
#include "drawings/dwgsetindex.h"
#include "drawings/oxdwg.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::boards {

namespace {

std::string genCadExt() {
    const app::OYSETUP* s = app::appObject();
    return s ? s->CCADEXTENSION() : std::string(".DWG");
}

std::string digits(long long value, int width) {
    std::string t = std::to_string(value);
    if (static_cast<int>(t.size()) < width) t.insert(0, static_cast<std::size_t>(width) - t.size(), '0');
    return t;
}

// Symbol folder + name: names begin with a backslash.
std::string genInFolder(const std::string& folder, const std::string& name) {
    if (!name.empty() && (name.front() == '\\' || name.front() == '/')) return folder + name;
    return folder + "\\" + name;
}

// The block name of a symbol for look-ups: after its last backslash, upper case.
std::string blockName(const std::string& symbol) {
    const auto at = symbol.find_last_of("\\/");
    return common::upperAscii(at == std::string::npos ? symbol : symbol.substr(at + 1));
}

// The page drawings of a board: base + "_" + four digits + the drawing extension.
bool isPageFile(const std::string& file, const std::string& base, const std::string& ext) {
    if (file.size() != base.size() + 5 + ext.size()) return false;
    if (common::upperAscii(file.substr(0, base.size())) != common::upperAscii(base) || file[base.size()] != '_')
        return false;
    for (std::size_t i = base.size() + 1; i < base.size() + 5; ++i)
        if (!std::isdigit(static_cast<unsigned char>(file[i]))) return false;
    return common::upperAscii(file.substr(base.size() + 5)) == common::upperAscii(ext);
}

bool isPageName(const std::string& name, const std::string& base) {
    if (name.size() != base.size() + 5 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '_')
        return false;
    return std::all_of(name.begin() + static_cast<long>(base.size()) + 1, name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Runs an automatic attribute method when it can run.
void runMethod(const std::string& className, AUTOATTCLIENT& context) {
    auto m = schematicData().makeAutoAttMethod(className, context);
    if (m && m->_XSIRC == 0) m->INVOKE();
}

}  // namespace

// ---- page base name -----------------------------------------------------------------------------

std::string UVMANDIALOG::PAGEBASENAME() const {
    const auto* mask = system_ ? system_->_XOOZMASK.get() : nullptr;
    const std::string b = mask ? mask->GETTITELOZPARTS(structOz_, 1, 1) : structOz_;
    const auto board = obs_ ? obs_->SEEKOB(b) : nullptr;
    std::string name = board ? common::trimSpaces(board->_XCDESCR) : std::string();
    if (name.empty()) name = common::trimSpaces(b);
    return app::MAKEVALIDFILENAME(name + "_" + mode_);
}

// ---- preparation and page layout ----------------------------------------------------------------

// One preparation's state, shared by its steps: the board's records, the
// page and slot the next circuit goes to and the detail pages made so far.
struct UVMANDIALOG::PagePrep {
    // How a circuit spaces what follows it: a page break after it, a gap beside it.
    struct Spacing {
        bool pageBreak = false;
        int gap = 0;
    };

    explicit PagePrep(UVMANDIALOG& dialog)
        : dlg(dialog),
          list(dialog.attdefs_),
          db(dialog.uvdata_->_XODB()),
          mask(dialog.system_->_XOOZMASK.get()),
          set(*dialog.settings_),
          b(mask ? mask->GETTITELOZPARTS(dialog.structOz_, 1, 1) : dialog.structOz_),
          detailOz(common::trimSpaces(set._XCDETAILOZ)),
          d(detailOz.empty() ? std::string() : dialog.uvdata_->FORMATSTRUCTOZ(b + detailOz)),
          minX(set._XSIMINX),
          maxX(set._XSIMAXX),
          detailFolder(set._XCSYMDETAILS),
          frontPage(!set._XCFRONTPAGESYM.empty()),
          levels(mask ? mask->STUFIG() : 1),
          page(frontPage ? 2 : 1) {}

    UVMANDIALOG& dlg;
    OXATTRIBS list;
    app::OXDBSERVER* db;
    const classification::OYOSYSTEMOZMASK* mask;
    const OXVSETTINGS& set;
    const std::string b;
    const std::string detailOz;
    const std::string d;
    const int minX;
    const int maxX;
    const std::string detailFolder;
    const bool frontPage;
    const int levels;
    std::vector<std::string> details;
    bool treeChanged = false;
    int terminal = 1;
    std::string prevPhase;
    int page;
    // The level being placed: the slot and position of the next circuit on its page.
    int slot = 1;
    int x = 0;
    std::string prevStruct;
    bool placed = false;

    bool beginsWith(const std::string& prefix) const {
        if (db->eof() || prefix.empty()) return false;
        return db->getString("OBOZ1").compare(0, prefix.size(), prefix) == 0;
    }

    // The board's records in circuit OZ order.
    std::vector<std::uint32_t> boardRecords() const {
        std::vector<std::uint32_t> recs;
        db->setOrder(1);
        if (!b.empty() && db->seek(b))
            for (; beginsWith(b); db->skip(1)) recs.push_back(db->recNo());
        return recs;
    }

    // A write that fails stops the preparation: the box names the circuit.
    bool notSaved(const std::string& oz) const {
        dlg.CLEARERRMSG();
        return app::NOTSAVED(app::handleOf(dlg.window()), circuitRecordText(*db, oz));
    }

    // A circuit another workstation holds (the user gave up waiting for it)
    // stops the preparation: a board one circuit short is not prepared.
    bool heldElsewhere(const std::string& s, const std::string& oz) {
        // Selected, not shown: showing it would ask for its lock again.
        dlg.GOTOREC(s, oz, false);
        dlg.CLEARERRMSG();
        return app::RECORDLOCKED(app::handleOf(dlg.window()), circuitRecordText(*db, oz));
    }

    std::string structOf() const {
        return common::trimSpaces(dlg.uvdata_->EXTRACTSTRUCTFROMOZ(db->getString("OBOZ1")));
    }

    int levelOf(const std::string& s) const { return mask ? mask->THISTITELSTUFIG(s) : 1; }

    // Selects the circuit that stops the preparation and says why.
    bool fail(const std::string& s, const std::string& oboz1, const char* message, const char* focus) {
        dlg.GOTOREC(s, oboz1);
        dlg.ERRMSG(message);
        if (focus)
            if (gui::Control* c = dlg.control(focus)) c->setFocus();
        return false;
    }

    // A key longer than its four page digits is refused, never cut.
    bool pageFits() const {
        if (page <= 9999) return true;
        dlg.ERRMSG("Fehler: Mehr als 9999 Seiten.");
        return false;
    }

    void newPage(int startX) {
        ++page;
        slot = 1;
        x = startX;
    }

    // Deletes the detail records of an earlier preparation; FALSE when one cannot be deleted.
    bool dropDetailRecords() {
        if (d.empty()) return true;
        std::vector<std::uint32_t> old;
        db->setOrder(1);
        if (db->seek(common::trimSpaces(d)))
            for (; beginsWith(d); db->skip(1)) old.push_back(db->recNo());
        for (auto r : old) {
            db->goTo(r);
            const std::string oz = db->getString("OBOZ1");
            const bool failed = db->DELETEWITHLOCK() && !db->commit();
            db->unlock();
            if (failed) return notSaved(oz);
        }
        return true;
    }

    // Lays out the circuits of one structure level on their pages; FALSE stops the preparation.
    bool placeLevel(int level) {
        const auto recs = boardRecords();
        slot = 1;
        x = minX;
        prevStruct.clear();
        prevPhase.clear();
        placed = false;
        for (std::size_t i = 0; i < recs.size(); ++i) {
            db->goTo(recs[i]);
            const std::string s = structOf();
            if (levelOf(s) != level) continue;
            if (!placeRecord(recs, i, level, s)) return false;
        }
        if (placed) ++page;
        return true;
    }

    // One record of the level: an inserted page or a circuit; FALSE stops the preparation.
    bool placeRecord(const std::vector<std::uint32_t>& recs, std::size_t i, int level, const std::string& s) {
        const std::string oboz1 = db->getString("OBOZ1");
        const std::string fname = common::trimSpaces(db->getString("FNAME"));
        if (fname.empty()) return fail(s, oboz1, "Fehler: Kein Schaltbild.", nullptr);
        if (db->getLogical("PAGEINSERT")) return placeInsertedPage(recs, i, s, oboz1);
        return placeCircuit(recs[i], level, s, oboz1, fname);
    }

    // An inserted page takes a page of its own; FALSE when its key cannot be written.
    bool placeInsertedPage(const std::vector<std::uint32_t>& recs, std::size_t i, const std::string& s,
                           const std::string& oboz1) {
        if (placed) ++page;
        slot = 1;
        x = minX;
        if (!pageFits()) return false;
        if (!db->LOCKREC(common::trimSpaces(oboz1))) return heldElsewhere(s, oboz1);
        const bool ok = db->putString("OBOZ2", b + digits(page, 4) + digits(slot, 2)) && db->commit();
        db->unlock();
        if (!ok) return notSaved(oboz1);
        // The circuits that follow on the inserted page's structure go
        // to the page after it, also when the insertion opens its level.
        if (i + 1 < recs.size()) {
            db->goTo(recs[i + 1]);
            if (!db->getLogical("PAGEINSERT") && structOf() == s) ++page;
        }
        placed = true;
        prevStruct = s;
        return true;
    }

    // A circuit on the next slot of its page with its key, position, labels and detail pages.
    bool placeCircuit(std::uint32_t rec, int level, const std::string& s, const std::string& oboz1,
                      const std::string& fname) {
        const auto sym = dlg.oxvdata_->GETSYMBOLDATA(genInFolder(dlg.libPath_, fname));
        const int size = sym ? sym->_XSIGEOMSIZE : 0;
        const int poles = sym ? sym->_XSIPOLE : 1;
        if (sym && sym->_XSISS == OXVDATA::KSS1_2 && level < levels &&
            common::trimSpaces(db->getString("OBOZ3")).empty())
            return fail(s, oboz1, "Fehler: Fehlender Querverweis.", "SLESS1SS2");
        startSlot(s, size);
        if (!pageFits()) return false;
        dlg.DYNAMICLINK();
        db->goTo(rec);
        if (!db->LOCKREC(common::trimSpaces(oboz1))) return heldElsewhere(s, oboz1);
        Spacing spacing;
        if (!writeCircuit(sym, poles, level, s, oboz1, spacing)) return false;
        if (!d.empty() && !addDetailRecords()) return false;
        db->goTo(rec);
        placed = true;
        advance(size, spacing);
        return true;
    }

    // A new page when the circuit does not fit the row, opens another structure or the slots are used up.
    void startSlot(const std::string& s, int size) {
        if (x + size > maxX || (s != prevStruct && !prevStruct.empty()) || slot > 99) newPage(minX);
        if (s != prevStruct) {
            prevPhase.clear();
            if (set._XSISTEUERKLEMMENBEZ == OXVSETTINGS::KSTEUERKLEMMENBEZ_TELVO) terminal = 1;
        }
        prevStruct = s;
    }

    // Writes the locked circuit's phase, key, position and labels; FALSE when the record cannot be saved.
    bool writeCircuit(const OXVSYMBOLDATAPTR& sym, int poles, int level, const std::string& s, const std::string& oboz1,
                      Spacing& spacing) {
        bool ok = !set._XLADJUSTPHASE || db->putString("PHASE", OXVPHASEN::SWITCHPHASE(prevPhase, poles));
        ok = ok && db->putString("OBOZ2", b + digits(page, 4) + digits(slot, 2)) && db->putNumber("X", x);
        const auto item = busbarItem(s);
        const std::string label = circuitLabel(item, level);
        list.READFROMUVDB(sym ? sym->_XAATTCODES : std::vector<int>{}, db->getMemo("ATTVALS"));
        runLabelMethods(item, label);
        ok = ok && db->putMemo("ATTVALS", list.ATTS2UVDBSTRING());
        spacing.pageBreak = db->getLogical("FF");
        spacing.gap = static_cast<int>(db->getNumber("GAP"));
        prevPhase = common::trimSpaces(db->getString("PHASE"));
        ok = ok && db->commit();
        db->unlock();
        if (!ok) return notSaved(oboz1);
        return true;
    }

    // The structure item of a circuit; the details structure is made in the tree when it is missing.
    classification::OYOBPTR busbarItem(const std::string& s) {
        auto item = dlg.obs_->SEEKOB(s);
        if (item || d.empty() || s != common::trimSpaces(d)) return item;
        const std::string top = mask ? mask->GETTITELOZPARTS(d, 1, 2) : d;
        auto group = std::make_shared<classification::OYOB>(dlg.system_, dlg.system_->_XCOZ + common::trimSpaces(top),
                                                            "Details");
        item = std::make_shared<classification::OYOB>(dlg.system_, dlg.system_->_XCOZ + s);
        dlg.obs_->INSERTOB(group);
        dlg.obs_->INSERTOB(item);
        treeChanged = true;
        return item;
    }

    // The circuit's terminal label: its number, or with the simple labelling the busbar's name before it.
    std::string circuitLabel(const classification::OYOBPTR& item, int level) const {
        std::string number = std::to_string(static_cast<long long>(db->getNumber("STRKRNR")));
        if (set._XSIKLEMMENBEZ != OXVSETTINGS::KKLEMMENBEZ_SIMPLE) return number;
        const std::string name = item ? (level == 1 ? item->_XCSHORTCUT : item->_XCDESCR) : std::string();
        return common::trimSpaces(name) + set._XCGROUPSEP + number;
    }

    // The automatic attributes of the circuit: power, terminals, equipment code, internal cross section
    // and the numbered control terminals.
    void runLabelMethods(const classification::OYOBPTR& item, const std::string& label) {
        const double kw = db->getNumber("KW");
        OXAUTOATTSERVER::Values values;
        values.busbar = item ? common::trimSpaces(item->_XCSHORTCUT) : std::string();
        values.circuit = label;
        values.phase = common::trimSpaces(db->getString("PHASE"));
        values.power = common::trimSpaces(num::toText(kw, 7, 2));
        values.installedPower = common::trimSpaces(num::toText(kw * db->getNumber("GLF"), 7, 2));
        OXAUTOATTSERVER context(values, &list, dlg.settings_.get(), dlg.attvals_.get());
        runMethod("OXAUTOATTMETHODLEISTUNG", context);
        runMethod("OXAUTOATTMETHODKLEMMEN", context);
        if (set._XLADJUSTBMKZ) runMethod("OXAUTOATTMETHODBMKZ", context);
        runMethod("OXAUTOATTMETHODLQINTERN", context);
        if (set._XLADJUSTSKLEMMEN)
            for (auto& a : list.SEEKATTRIBS(attcode::KCONTROLTERMINAL))
                a->_XCVALUE = set._XCSTEUERKLEMMENPREFIX + std::to_string(terminal++);
    }

    // A detail record for each detail the circuit names for the first time; FALSE when one cannot be saved.
    bool addDetailRecords() {
        for (const auto& a : list.SEEKATTRIBS(attcode::KDETAIL)) {
            const std::string v = common::trimSpaces(a->_XCVALUE);
            if (v.empty() || std::find(details.begin(), details.end(), v) != details.end()) continue;
            details.push_back(v);
            if (db->appendBlank()) {
                const std::string oz = d + digits(static_cast<long long>(details.size()), 4);
                const bool written = db->putString("FNAME", detailFolder + "\\" + v) && db->putString("OBOZ1", oz) &&
                                     db->commit();
                db->unlock();
                if (!written) return notSaved(oz);
            }
        }
        return true;
    }

    // The next slot after a circuit: its width, a manual page break and the gap.
    void advance(int size, const Spacing& spacing) {
        ++slot;
        x += size;
        if (spacing.pageBreak) newPage(minX);
        x += spacing.gap;
        if (x > maxX) newPage(minX + spacing.gap);
    }

    // Saves the structure tree the details were added to and shows it again; FALSE when it cannot be saved.
    bool saveTree() {
        if (!dlg.obs_->SAVE2DB()) {
            dlg.CLEARERRMSG();
            return app::NOTSAVED(app::handleOf(dlg.window()), dlg.obs_->_XCTABLEFILE);
        }
        dlg.treeRefill = true;
        auto& tv = dlg.get<app::OYTREEVIEW>("TVSTRUCT");
        classification::OBS2TV(*dlg.obs_, tv,
                               dlg.structItem_ ? classification::TvSelection(dlg.structItem_)
                                               : classification::TvSelection());
        dlg.treeRefill = false;
        return true;
    }
};

bool UVMANDIALOG::PBGEN() {
    // A window whose tables did not open (its opening said why) prepares nothing.
    if (_XSIRC == -1 || !uvdata_ || !uvdata_->_XODB() || !uvdata_->_XODB()->isOpen() || !system_ || !settings_ ||
        !oxvdata_ || !obs_)
        return false;
    if (!SAVEREC()) return false;
    ERRMSG("Bereite Verteilung zur Ausgabe vor ...");
    PagePrep prep(*this);
    if (!prep.dropDetailRecords()) return false;
    if (prep.boardRecords().empty()) {
        ERRMSG("Aktuelle Verteilung enthält keine Abgänge.");
        return false;
    }
    for (int level = 1; level <= 5; ++level)
        if (!prep.placeLevel(level)) return false;
    if (prep.treeChanged && !prep.saveTree()) return false;
    prep.db->setOrder(1);
    if (!GENLINKS()) return false;
    uvdata_->DATA2LV(structOz_, get<app::OXLVHK>("LVDATA"));
    structOz_ = common::trimSpaces(structOz_);
    SETCURRENTDATAOZ();
    DISPLAYDATA();
    MODECONTROLS();
    ERRMSG("Verteilung zur Ausgabe vorbereitet.");
    return true;
}

// ---- the job file -------------------------------------------------------------------------------

// One job file's state, shared by its steps: the text written so far, the
// board's blocks, layers and insertion points, and the page drawings named.
struct UVMANDIALOG::JobFile {
    JobFile(UVMANDIALOG& dialog, std::vector<std::string>& paths)
        : dlg(dialog),
          set(*dialog.settings_),
          frame(set._XCSYMRAHMEN),
          titleBlock(set._XCSYMSCHRIFTFELD),
          frameBlock(blockName(frame)),
          titleBlockName(blockName(titleBlock)),
          layerFrame(set._XCLAYERRAHMEN),
          layerSym(set._XCLAYERSYM),
          layerComp(set._XCLAYERCOMPONENT),
          layerTitle(set._XCLAYERSCHRIFTFELD),
          insY(std::to_string(set._XSIINSY)),
          offset(set._XSIVSYMOFFSET),
          front(set._XCFRONTPAGESYM),
          frontText(set._XCFRONTPAGETEXTSYM),
          list(dialog.attdefs_),
          pagePaths(paths) {}

    UVMANDIALOG& dlg;
    const OXVSETTINGS& set;
    const std::string frame, titleBlock;
    const std::string frameBlock, titleBlockName;
    const std::string layerFrame, layerSym, layerComp, layerTitle;
    const std::string insY;
    const int offset;
    const std::string front, frontText;
    OXATTRIBS list;
    std::vector<std::string>& pagePaths;
    std::string out;
    app::OXDBSERVER* db = nullptr;
    std::string b;
    std::string d;
    std::string boardData;
    std::string base;
    std::string docDir;

    void line(const std::string& t) { out += t + "\r\n"; }

    void insert(const std::string& block, long long x, const std::string& y, const std::string& key,
                const std::string& layer) {
        line("**BLOCK");
        line(block);
        line("**INSERT");
        line(std::to_string(x));
        line(y);
        line(key);
        line(layer);
    }

    // The values of an attribute text (every second line of it) as a text block; FALSE and
    // nothing written for an empty text.
    bool writeAttribs(const std::string& text) {
        if (text.empty()) return false;
        line("**TEXT");
        std::vector<std::string> parts;
        for (std::size_t at = 0;;) {
            const auto e = text.find("\r\n", at);
            parts.push_back(text.substr(at, e == std::string::npos ? std::string::npos : e - at));
            if (e == std::string::npos) break;
            at = e + 2;
        }
        if (!parts.empty() && parts.back().empty() && text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
            parts.pop_back();
        for (std::size_t k = 1; k < parts.size(); k += 2) line(parts[k]);
        line("**ENDTEXT");
        return true;
    }

    // The board's circuit table in page order, its OZ, its detail structure and its stored values.
    void openBoard() {
        db = dlg.uvdata_->_XODB();
        db->setOrder(2);
        const auto* mask = dlg.system_->_XOOZMASK.get();
        b = mask ? mask->GETTITELOZPARTS(dlg.structOz_, 1, 1) : dlg.structOz_;
        const std::string detailOz = common::trimSpaces(set._XCDETAILOZ);
        d = detailOz.empty() ? std::string() : common::trimSpaces(dlg.uvdata_->FORMATSTRUCTOZ(b + detailOz));
        const auto board = dlg.obs_->SEEKOB(b);
        boardData = board ? board->_XUDATA.textOr() : std::string();
    }

    void removeOldPages() const {
        // Only this board's page drawings: another board's name may begin alike.
        std::error_code ec;
        const std::string ext = genCadExt();
        for (const auto& e : std::filesystem::directory_iterator(fs::resolvePath(docDir), ec)) {
            const std::string name = e.path().filename().string();
            if (isPageFile(name, base, ext)) std::filesystem::remove(e.path(), ec);
        }
    }

    // Frame, title block and front page values of one page.
    std::string pageValues(const std::string& symbol, const std::string& busbar, const std::string& from,
                           const std::string& to, const std::string& pageNo) {
        const auto sym = symbol.empty() ? nullptr : dlg.oxvdata_->GETSYMBOLDATA(genInFolder(dlg.libPath_, symbol));
        list.READFROMUVDB(sym ? sym->_XAATTCODES : std::vector<int>{}, boardData, false, true);
        OXAUTOATTSERVER::Values v;
        v.busbar = busbar;
        v.pageFrom = from;
        v.pageTo = to;
        v.page = pageNo;
        v.lastPage = dlg.lastPage_;
        OXAUTOATTSERVER context(v, &list, dlg.settings_.get(), dlg.attvals_.get());
        OXAUTOATTMETHODLINKS links(context);
        if (links._XSIRC == 0) links.INVOKE();
        return list.ATTS2UVDBSTRING();
    }

    // The front page drawing with its symbol, values and text symbol.
    void writeFrontPage() {
        const std::string name = base + "_0001";
        line("**DRAWING");
        line(name);
        pagePaths.push_back(docDir + "/" + name);
        insert(front, set._XSIINSFRONTPAGEX, std::to_string(set._XSIINSFRONTPAGEY), "", layerFrame);
        line("**ZOOM");
        writeAttribs(pageValues(front, "", "", "", "1"));
        if (!frontText.empty())
            insert(frontText, set._XSIINSFRONTPAGETEXTX, std::to_string(set._XSIINSFRONTPAGETEXTY), "", layerFrame);
    }

    // Every page of the board with its circuits, in page order.
    void writePages() {
        std::string previousPage;
        bool first = true;
        if (b.empty() || !db->seek(b)) return;
        for (; !db->eof() && db->getString("OBOZ2").compare(0, b.size(), b) == 0; db->skip(1)) {
            const std::string key = db->getString("OBOZ2");
            const bool inserted = db->getLogical("PAGEINSERT");
            if (first || key.substr(0, 7) != previousPage) {
                first = false;
                previousPage = key.substr(0, 7);
                writePageHead(key, inserted);
            }
            if (inserted) continue;
            writeCircuit();
        }
    }

    // A page's drawing with its frame, busbar values and title block.
    void writePageHead(const std::string& key, bool inserted) {
        const std::string pageNo = UVDATA::EXTRACTPAGEFROMOBOZ3(key);
        const std::string s = common::trimSpaces(dlg.uvdata_->EXTRACTSTRUCTFROMOZ(db->getString("OBOZ1")));
        const std::string name = base + "_" + key.substr(3, 4);
        line("**DRAWING");
        line(name);
        pagePaths.push_back(docDir + "/" + name);
        writePageFrame(inserted, s);
        line("**ZOOM");
        const std::string busbar = storeBusbar(s);
        const std::string from = common::trimSpaces(db->getString("PLINKFROM")),
                          to = common::trimSpaces(db->getString("PLINKTO"));
        writeAttribs(pageValues(frame, busbar, from, to, pageNo));
        if (titleBlock.empty()) return;
        if (inserted) {
            line("**SEEKBLOCK");
            line(titleBlockName);
        } else {
            insert(titleBlock, set._XSIINSSCHRIFTFELDX, std::to_string(set._XSIINSSCHRIFTFELDY), "", layerTitle);
        }
        writeAttribs(pageValues(titleBlock, busbar, from, to, pageNo));
    }

    // An inserted page's drawing with its frame sought, else the detail frame or the frame.
    void writePageFrame(bool inserted, const std::string& s) {
        if (inserted) {
            line("**PAGEINSERT");
            line(app::currentProjectDirectory() + "/" + common::trimSpaces(db->getString("FNAME")));
            line("**SEEKBLOCK");
            line(frameBlock);
        } else if (!d.empty() && s == d) {
            insert(set._XCRAHMENDETAILSYM, set._XSIINSRAHMENDETAILX, std::to_string(set._XSIINSRAHMENDETAILY), "",
                   layerFrame);
        } else {
            insert(frame, set._XSIINSRAHMENX, std::to_string(set._XSIINSRAHMENY), "", layerFrame);
        }
    }

    // The page's busbar as the value of both busbar attributes; the busbar comes back.
    std::string storeBusbar(const std::string& s) {
        const auto item = dlg.obs_->SEEKOB(s);
        std::string busbar = item ? item->_XCSHORTCUT : std::string();
        for (int code : {attcode::KBUSBAR1, attcode::KBUSBAR2}) {
            OXATTRIB a(std::to_string(code), busbar);
            a._XSIATTCODE = code;
            dlg.attdefs_->SETATTDEF(a);
            dlg.attvals_->STOREATTRIB(a);
        }
        return busbar;
    }

    // A circuit's symbol with its tag and attributes, its phase symbol and its component symbols.
    void writeCircuit() {
        const long long x = static_cast<long long>(db->getNumber("X"));
        const std::string fname = common::trimSpaces(db->getString("FNAME"));
        const std::string s = common::trimSpaces(dlg.uvdata_->EXTRACTSTRUCTFROMOZ(db->getString("OBOZ1")));
        const auto item = dlg.obs_->SEEKOB(s);
        OXVEED eed;
        eed._XCPHASE = common::trimSpaces(db->getString("PHASE"));
        eed._XISTRKRNR = static_cast<int>(db->getNumber("STRKRNR"));
        eed._XCSS = item ? item->_XCSHORTCUT : std::string();
        insert(fname, x, insY, eed.CTAG(), layerSym);
        writeAttribs(db->getMemo("ATTVALS"));
        const std::string phaseSym = set.GETPHASENSYM(eed._XCPHASE);
        if (!phaseSym.empty()) {
            const auto sym = dlg.oxvdata_->GETSYMBOLDATA(genInFolder(dlg.libPath_, fname));
            insert(phaseSym, x + (sym ? sym->_XSIGEOMDISTL1 : 0), insY, "", layerSym);
        }
        const std::string sym1 = common::trimSpaces(db->getString("SYM1")),
                          sym2 = common::trimSpaces(db->getString("SYM2"));
        if (!sym1.empty()) insert(sym1, x, insY, "", layerComp);
        if (!sym2.empty()) insert(sym2, x + offset, insY, "", layerComp);
        writeFurtherSymbols(x);
    }

    // The further component symbols of a circuit, one line each, at their offsets; a blank line keeps its place.
    void writeFurtherSymbols(long long x) {
        const std::string further = db->getMemo("AVSYM");
        int k = 0;
        for (std::size_t at = 0; at < further.size();) {
            auto e = further.find("\r\n", at);
            const std::string one = further.substr(at, e == std::string::npos ? std::string::npos : e - at);
            ++k;
            if (!common::trimSpaces(one).empty())
                insert(common::trimSpaces(one), x + static_cast<long long>(offset) * (k + 1), insY, "", layerComp);
            if (e == std::string::npos) break;
            at = e + 2;
        }
    }

    // Writes GENJOB.TQX into the project; FALSE (and said) when it cannot be written.
    bool save() {
        db->setOrder(1);
        const std::string file = app::currentProjectDirectory() + "/GENJOB.TQX";
        if (!fs::writeFileAtomic(file, cp::fromUtf8(out, cp::CodePage::CP1252))) {
            dlg.ERRMSG(app::_T("Datei kann nicht geschrieben werden:") + " GENJOB.TQX");
            return false;
        }
        return true;
    }
};

bool UVMANDIALOG::WRITEJOBFILE(std::vector<std::string>& pagePaths, std::string& base) {
    ERRMSG("Übergebe Verteilerpläne an CAD ...");
    JobFile job(*this, pagePaths);
    job.line("**REQUEST");
    job.line(mode_);
    job.openBoard();
    base = PAGEBASENAME();
    job.base = base;
    job.docDir = app::GCDOC();
    pagePaths.clear();
    if (!job.front.empty()) job.writeFrontPage();
    job.writePages();
    if (!job.save()) return false;
    // The earlier page drawings go once the new job is written: a job that
    // cannot be written leaves them as they were.
    job.removeOldPages();
    return true;
}

// ---- drawing-list entries -----------------------------------------------------------------------

bool UVMANDIALOG::WRITEPLANLIS(const std::string& base) {
    kept_.reset();
    auto tree = drawings::openDrawingGroupTree();
    drawings::DWGMAN engine(tree.get());
    app::OXDBSERVER* db = engine.ODB();
    const int n = std::max(1, static_cast<int>(app::OXVAL(lastPage_)));
    // Existing entries of this board by page: FNAME is exactly base + "_" + four digits.
    std::vector<drawings::OXDWGPTR> existing(static_cast<std::size_t>(n) + 1);
    if (db) {
        db->setOrder(1);
        for (db->goTop(); !db->eof(); db->skip(1)) {
            const std::string name = common::trimSpaces(db->getString("FNAME"));
            if (!isPageName(name, base)) continue;
            const int page = std::atoi(name.substr(base.size() + 1).c_str());
            if (page >= 1 && page <= n && !existing[static_cast<std::size_t>(page)])
                existing[static_cast<std::size_t>(page)] = std::make_shared<drawings::OXDWG>(db);
        }
    }
    // Enough free numbers for the new pages, checked before anything is written.
    const int missing = static_cast<int>(std::count(existing.begin() + 1, existing.end(), nullptr));
    if (missing > 0) {
        const int next = engine.GETNEXTDWGNO(mode_);
        if (next == -1 || next + missing - 1 > drawings::DWGMAN::KMAXDWG) {
            ERRMSG(engine._XCERRMSG.empty() ? std::string("Maximale Anzahl Zeichungen pro Gruppe überschritten")
                                            : engine._XCERRMSG);
            return false;
        }
    }
    const std::string group = mode_ == drawings::DWGMAN::K1P ? engine._XC1PGROUP : engine._XC3PGROUP;
    std::string sub = group;
    if (tree) {
        const auto* mask = tree->_XOOSYSTEM ? tree->_XOOSYSTEM->_XOOZMASK.get() : nullptr;
        const int level = (mask && !group.empty() ? mask->THISTITELSTUFIG(group) : 0) + 1;
        const auto cut = base.find_last_of('_');
        const std::string made = tree->INSERTLITERAL(group, base.substr(0, cut), level, "");
        if (!made.empty()) sub = made;
        if (!tree->SAVE2DB()) {
            ERRMSG("Fehler: Zeichnungsliste nicht geschrieben.");
            return false;
        }
    }
    const std::string today = dtoc(Date::today());
    auto prepare = [&](int page, drawings::OXDWG& e, bool isNew) {
        e._XCID = mode_;
        if (isNew) e._XINR = engine.GETNEXTDWGNO(mode_);
        e._XCPHYSICALNAME = base + "_" + digits(page, 4);
        e._XCOZ = sub;
        e._XCPATH = app::currentProjectDirectory();
    };
    auto saved = [&](drawings::OXDWG& e, bool isNew) {
        if (!engine.SAVEDWG(e, isNew)) return false;
        e._XCLOGICALNAME = drawings::logicalDwgName(e._XCID, e._XINR);
        e.deriveNames();
        e._XCDATE = today;
        return true;
    };

    const app::OYSETUP* s = app::appObject();
    const std::string zv = (s ? s->CTEMP() : fs::exchangeFolder().string()) + "/ZV.CAD";
    const bool firstNew = !existing[1];
    auto first = firstNew ? std::make_shared<drawings::OXDWG>() : existing[1];
    prepare(1, *first, firstNew);
    first->_XIBLATT = 1;
    first->_XIVON = n;
    first->_XCDATE = today;
    common::DELETE_IF_EXIST(zv);
    if (!saved(*first, firstNew)) {
        // A name too long for the list, or a locked row: nothing is written.
        if (!engine._XCERRMSG.empty())
            ERRMSG(engine._XCERRMSG, true);
        else
            ERRMSG("Fehler: Zeichnungsliste nicht geschrieben.");
        return false;
    }
    fs::clearWriteFailure();
    if (!engine.WRITEDWGINFOFILE(*first)) return app::FILENOTCREATED(app::handleOf(window()), zv);
    {
        drawings::DWGXMANSETINDEXDIALOG dlg(window(), false, first);
        dlg.SHOW();
    }
    engine.RELOADDWG(*first);
    if (db && first->_XIRECNO > 0 && db->goTo(static_cast<std::uint32_t>(first->_XIRECNO))) {
        first->_XIBLATT = static_cast<int>(db->getNumber("IST"));
        first->_XIVON = static_cast<int>(db->getNumber("VON"));
    }
    // The dialog rewrote ZV.CAD with its own drawing: the file is built anew,
    // in one piece after the list.
    std::vector<std::pair<const drawings::OXDWG*, bool>> titleBlocks = {{first.get(), false}};
    std::vector<drawings::OXDWGPTR> sheets = {first};
    kept_ = first;
    bool failed = false;
    for (int j = 2; j <= n; ++j) {
        const bool isNew = !existing[static_cast<std::size_t>(j)];
        auto e = isNew ? std::make_shared<drawings::OXDWG>() : existing[static_cast<std::size_t>(j)];
        prepare(j, *e, isNew);
        e->_XIBLATT = first->_XIBLATT + (j - 1);
        e->_XIVON = first->_XIVON;
        e->_XCDATE = today;
        e->_XCZVDESCR = first->_XCZVDESCR;
        e->_XCZVDESCR2 = first->_XCZVDESCR2;
        e->_XCZVDESCR3 = first->_XCZVDESCR3;
        e->_XCZVNRI = first->_XCZVNRI;
        e->_XCZVNRE = first->_XCZVNRE;
        e->_XCZVNREIND = first->_XCZVNREIND;
        e->_XCZVSIZE = first->_XCZVSIZE;
        e->_XCZVSCALE = first->_XCZVSCALE;
        e->_XAINDEX = first->_XAINDEX;
        e->_XAINOUT = first->_XAINOUT;
        if (!saved(*e, isNew)) {
            failed = true;
            continue;
        }
        titleBlocks.emplace_back(e.get(), true);
        sheets.push_back(e);
        kept_ = e;
    }
    // The CAD side fills the pages from both files: one the disk does not take
    // stops the generation.
    fs::clearWriteFailure();
    const bool titlesWritten = engine.WRITEDWGINFOFILE(titleBlocks);
    if (titlesWritten) fs::clearWriteFailure();
    const bool namesWritten = titlesWritten && engine.WRITECADFILE();
    engine.DESTROY();
    if (kept_) kept_->_XCPATH = app::currentProjectDirectory();
    if (!titlesWritten) return app::FILENOTCREATED(app::handleOf(window()), zv);
    if (!namesWritten) return app::FILENOTCREATED(app::handleOf(window()), drawings::DWGMAN::drawingNameFile());
    if (failed) {
        ERRMSG("Fehler: Zeichnungsliste nicht geschrieben.");
        return false;
    }
    return true;
}

// ---- "> CAD" ------------------------------------------------------------------------------------

void UVMANDIALOG::PBCAD() {
    if (!PBGEN()) return;
    std::vector<std::string> pages;
    std::string base;
    if (!WRITEJOBFILE(pages, base)) return;
    if (app::MBOX(app::handleOf(window()), "CAD-Generierung starten ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
        return;
    if (!WRITEPLANLIS(base)) return;
    if (kept_) {
        if (data::OYRLTC* rltc = data::programRltc()) {
            data::OYRLTCTRANS trans(rltc);
            trans._XLDENYIFNOTCOMPLETE = true;
            trans._XLLOCK = true;
            trans.ADDRES(rltc->BUILDRESFROMDWGOBJECT(drawings::RLTCDWGOF(kept_), data::OYRLTC::KFILELOCKNONPERSISTENT,
                                                     false, "Verteiler-Manager", true));
            rltc->REGISTERTRANSACTION(trans, window());
            if (trans._XLDENIED) return;
        }
    }
    const app::OYSETUP* s = app::appObject();
    if (s && s->SICADSYSTEM() == app::OYSETUP::KRUNNINGONACAD &&
        !startSchematicGeneration(mode_, pages, app::handleOf(window())))
        return;
    CLEARERRMSG();
}

// ---- the start in the CAD host ------------------------------------------------------------------

std::vector<std::string> schematicStartLines(int acadVersion, bool lightEdition) {
    std::vector<std::string> lines = cadlink::moduleLoadLines(acadVersion, lightEdition);
    lines.push_back("oxMDIGen");
    return lines;
}

std::string vgenAcadCommand(int acadVersion) {
    return acadVersion == app::OYSETUP::KAUTOCADR2K || acadVersion == 16 ? "[^3^3oxMDIGen^13]" : "[^3^3oxGen^13]";
}

bool startSchematicGeneration(const std::string& mode, const std::vector<std::string>& pagePaths,
                              std::uintptr_t owner) {
    const app::OYSETUP* s = app::appObject();
    const std::string ext = genCadExt();
    const std::string gen = app::GCDOC() + "/VGEN" + ext;
    common::DELETE_IF_EXIST(gen);
    // A missing prototype leaves the generation drawing missing; the start goes on.
    if (s) common::COPYFILE32(s->CPROTO() + "/PROTAMO" + ext, gen, false);
    std::vector<std::string> pars = {"OXGEN", gen};
    pars.insert(pars.end(), pagePaths.begin(), pagePaths.end());
    // Without its parameters the CAD side would start on an old request.
    if (!app::OXCDPUTPARAMETERS(app::kStatusCallInitial, pars)) return app::NOTSAVED(owner, app::exchangeFilePath());
    const auto lines = schematicStartLines(s ? s->SIACADVER() : 0, s && s->LLT());
    auto link = cadlink::cadHostLink();
    fs::clearWriteFailure();
    if (link.LAUNCHAUTOCAD(nullptr, lines, false)) return true;
    // Started without its start script the CAD program would not generate.
    if (link.startScriptFailed()) {
        app::FILENOTCREATED(owner, link.startScript());
        return false;
    }
    if (!link.LOAD_ADS_APP(nullptr)) return false;
    return START_VGEN(nullptr, mode);
}

bool START_VGEN(cadlink::CadNotice* notice, const std::string& name) {
    const app::OYSETUP* s = app::appObject();
    const int system = s ? s->SICADSYSTEM() : 0;
    auto link = cadlink::cadHostLink();
    if (system == app::OYSETUP::KRUNNINGONACAD) {
        link.CALL_ACAD(vgenAcadCommand(s->SIACADVER()), notice);
        link.FOCUSACAD();
        return true;
    }
    if (system == app::OYSETUP::KRUNNINGONFCAD) {
        if (!link.CALL_FCAD("AUTO_" + name, notice, true)) return false;
        link.FOCUSFCAD();
        return true;
    }
    return true;
}

// ---- registration -------------------------------------------------------------------------------

void installSchematicOutput() {
    UVMANDIALOG::setCommand("PBCADPREP", [](UVMANDIALOG& w) { w.PBGEN(); });
    UVMANDIALOG::setCommand("PBCAD", [](UVMANDIALOG& w) { w.PBCAD(); });
    UVMANDIALOG::setCommand("PBINSDWG", [](UVMANDIALOG& w) { w.PBPAGEINSERT(); });
    UVMANDIALOG::setCommand("PBFRAME", [](UVMANDIALOG& w) { w.PBPAGESETUP(); });
}

}  // namespace tamo::boards
