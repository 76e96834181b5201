// The CSV board and circuit exchange with the UK calculation program.
#include "cables/exchange/cmcsv.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <unordered_set>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "app/values/ukphase.h"
#include "building/buildutil.h"
#include "cables/exchange/cmexchangewalk.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "cables/oxkabelstamm.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/tablechecks.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

// The widths of cable type and size in the master data; an older cable
// table may hold less.
constexpr std::size_t kCsvTypeWidth = 50, kCsvDimWidth = 25;

std::size_t csvFieldWidth(const app::OXDBSERVER* db, const char* field, std::size_t master) {
    const int pos = db ? db->fieldPos(field) : 0;
    return pos > 0 ? std::min<std::size_t>(master, db->field(pos).length) : master;
}

// Lengths and loads as the comparison list and the export show them.
std::string csvNumber(double value) { return num::toText(value, 2); }

void csvList(gui::ListBox& lb, const std::vector<CMCSVBOARDPTR>& boards, int select) {
    lb.clear();
    lb.addItem(app::_T("<ohne>"));
    for (std::size_t i = 0; i < boards.size(); ++i)
        lb.addItem(boards[i]->_XOREC->GETVALUE(CMCSV::KTAGBOARDNAME), std::to_string(i + 1));
    lb.setCurrentItemNo(select);
}

CMCSVBOARDPTR csvBoardAt(const std::vector<CMCSVBOARDPTR>& boards, const std::string& value) {
    const double n = num::val(value);
    return n >= 1 && n <= static_cast<double>(boards.size()) ? boards[static_cast<std::size_t>(n) - 1] : nullptr;
}

// The seven values of a circuit in the comparison list's columns.
void csvRowTexts(gui::ListViewItem& item, const OYCSVREC& rec) {
    static const std::pair<const char*, const char*> columns[] = {{"CSV_WAY", CMCSV::KTAGWAY},
                                                                  {"CSV_PHASE", CMCSV::KTAGPHASE},
                                                                  {"CSV_CABLETYPE", CMCSV::KTAGCABLETYPE},
                                                                  {"CSV_CABLEDIM", CMCSV::KTAGCABLEDIM},
                                                                  {"CSV_LENGTH1", CMCSV::KTAGLENGTH1},
                                                                  {"CSV_LENGTH", CMCSV::KTAGLENGTH},
                                                                  {"CSV_LOAD", CMCSV::KTAGLOAD}};
    for (const auto& [column, tag] : columns) item.texts[column] = rec.GETVALUE(tag);
}

// The project defaults that turn a load into a current.
struct CsvSupply {
    double voltage1P, voltage3P, cosPhi;

    // Single-phase I = P / U; three-phase I = P / (sqrt(3) x U x cos phi).
    double amperes(const app::UKPHASE& phase, double watts) const {
        return phase.IS1P() ? watts / voltage1P : watts / (std::sqrt(3.0) * voltage3P * cosPhi);
    }
};

// The record of a board item of the project: its name and OZ.
CMCSVBOARDPTR csvBoard(const classification::OYOB& item) {
    auto board = std::make_shared<CMCSVBOARD>();
    board->_XOREC = std::make_shared<OYCSVREC>();
    board->_XOREC->_XCRECID = CMCSV::kBoardKind;
    board->_XOREC->SETVALUE(CMCSV::KTAGBOARDNAME, item._XCDESCR);
    board->_XOREC->SETVALUE(CMCSV::KTAGOZ, item._XCOZ);
    return board;
}

// The load of the objects at the ends of the cables, each object once.
double csvLoad(CMEXCHANGEWALK& walk, const std::vector<OXCMCABLEPTR>& cables) {
    double watts = 0.0;
    std::unordered_set<std::string> seen;
    for (const auto& c : cables)
        for (const bool from : {true, false}) {
            const auto& end = from ? c->_XOSYMBOLFROM : c->_XOSYMBOLTO;
            if (end && seen.insert(CMEXCHANGEWALK::objectName(*c, from)).second) watts += walk.load(*end);
        }
    return watts;
}

// The circuit record of a line under its board: way and phase and, when the
// line has cables, the first one's type, size and length, the whole length
// and the current. False when the line has no start cable.
bool csvCircuit(CMEXCHANGEWALK& walk, const CsvSupply& supply, const classification::OYOB& item, CMCSVBOARD& board) {
    app::UKPHASE phase;
    phase.INITDATA(item._XCDESCR);
    auto rec = std::make_shared<OYCSVREC>();
    rec->SETVALUE(CMCSV::KTAGOZ, item._XCOZ);
    rec->SETVALUE(CMCSV::KTAGWAY, phase._XCWAY);
    rec->SETVALUE(CMCSV::KTAGPHASE, phase._XCPHASE);
    board._XACIRCUITRECS.push_back(rec);
    bool noChain = false;
    const auto cables = walk.lineCables(item, noChain);
    if (noChain) return false;
    if (cables.empty()) return true;
    double length = 0.0;
    for (const auto& c : cables) length += c->_XFLENGTH;
    const double amperes = supply.amperes(phase, csvLoad(walk, cables));
    rec->SETVALUE(CMCSV::KTAGCABLETYPE, common::trimSpaces(cables.front()->_XCKABELART));
    rec->SETVALUE(CMCSV::KTAGCABLEDIM, common::trimSpaces(cables.front()->_XCKABELDIM));
    rec->SETVALUE(CMCSV::KTAGLENGTH1, csvNumber(cables.front()->_XFLENGTH));
    rec->SETVALUE(CMCSV::KTAGLENGTH, csvNumber(length));
    rec->SETVALUE(CMCSV::KTAGLOAD, csvNumber(amperes));
    return true;
}

// The master data's table as it was before a take-over, kept under a name
// beside it: a second link to the same file where the folder allows one (no
// room needed), else a copy. Put back by renaming, which needs no room
// either. One a take-over cut off left behind goes with the next.
class CsvMasterKept {
public:
    ~CsvMasterKept() { drop(); }
    bool keep(const std::string& table) {
        table_ = table;
        kept_ = table + ".csvkeep";
        ::unlink(kept_.c_str());
        if (!fs::fileExists(table)) {
            missing_ = true;
            return true;
        }
        if (::link(table.c_str(), kept_.c_str()) == 0) return true;
        fs::clearWriteFailure();
        if (common::COPYFILE32(table, kept_, false)) return true;
        kept_.clear();
        return false;
    }
    void putBack() {
        if (kept_.empty()) return;
        if (missing_)
            ::unlink(table_.c_str());
        else
            (void)::rename(kept_.c_str(), table_.c_str());
        kept_.clear();
    }
    void drop() {
        if (!kept_.empty()) ::unlink(kept_.c_str());
        kept_.clear();
    }

private:
    std::string table_, kept_;
    bool missing_ = false;
};

}  // namespace

OYCSVRECPTR CMCSVBOARD::GETCIRCUITREC(const std::string& way, const std::string& phase) const {
    const double wayNo = num::val(way);
    const std::string wanted = common::upperAscii(common::trimSpaces(phase));
    for (const auto& rec : _XACIRCUITRECS)
        if (num::val(rec->GETVALUE(CMCSV::KTAGWAY)) == wayNo &&
            common::upperAscii(common::trimSpaces(rec->GETVALUE(CMCSV::KTAGPHASE))) == wanted)
            return rec;
    return nullptr;
}

CMCSVCABLES::CMCSVCABLES() {
    app::OYINIFILE ini(fs::join(data::currentTableCheckDirs().cable, kFileName).string());
    const int count = ini.GETINTVALUE("CABLE", "HowMany", 0);
    for (int n = 1; n <= count; ++n) {
        const std::string key = "Cable" + std::to_string(n);
        _XACABLES.push_back(
            {ini.GETSTRINGVALUE("CABLE", key + "_TypeCSV"), ini.GETSTRINGVALUE("CABLE", key + "_TypeCAD"),
             ini.GETSTRINGVALUE("CABLE", key + "_DimCSV"), ini.GETSTRINGVALUE("CABLE", key + "_DimCAD")});
    }
}

CMCSV::CMCSV(OXCM& engine, OXKABELSTAMM& master, CMEXCHANGEDRAWINGS* drawings)
    : engine_(engine), master_(master), drawings_(drawings) {}

CMCSV::~CMCSV() = default;

bool CMCSV::READFILE(const std::string& fileName) {
    _XACSVBOARDS.clear();
    OYCSV reader;
    (void)reader.READFILE(fileName,
                          {{" DB NO,DIST BOARD", kBoardKind}, {" CABLE,CABLE REF", kCircuitKind}});  // always TRUE
    if (reader._XARECS.empty()) return false;
    for (const auto& rec : reader._XARECS) {
        if (rec->_XCRECID == kBoardKind) {
            auto board = std::make_shared<CMCSVBOARD>();
            board->_XOREC = rec;
            _XACSVBOARDS.push_back(std::move(board));
        } else if (rec->_XCRECID == kCircuitKind && !_XACSVBOARDS.empty()) {
            // A circuit before the first board belongs to none and is dropped.
            _XACSVBOARDS.back()->_XACIRCUITRECS.push_back(rec);
        }
    }
    return true;
}

void CMCSV::BOARDS2LB(gui::ListBox& lb) const { csvList(lb, _XACSVBOARDS, 1); }

void CMCSV::CADBOARDS2LB(gui::ListBox& lb, int select) const { csvList(lb, _XACADBOARDS, select); }

CMCSVBOARDPTR CMCSV::csvBoardOf(const std::string& value) const { return csvBoardAt(_XACSVBOARDS, value); }

CMCSVBOARDPTR CMCSV::cadBoardOf(const std::string& value) const { return csvBoardAt(_XACADBOARDS, value); }

bool CMCSV::INITCADBOARDS(QWidget* owner, const std::vector<std::string>& leaveOut) {
    const CsvSupply supply{app::OXVAL(building::util::defaultText("1PVoltage", "230")),
                           app::OXVAL(building::util::defaultText("3PVoltage", "400")),
                           app::OXVAL(building::util::defaultText("3PCosPhi", "0.85"))};
    _XACADBOARDS.clear();
    // Each value divides a load: one that is not above 0 would give no current.
    if (supply.voltage1P <= 0 || supply.voltage3P <= 0 || supply.cosPhi <= 0) {
        app::MBOX(app::handleOf(owner),
                  "Ungültige Spannung oder Leistungsfaktor in den Projektvorgaben (1PVoltage, 3PVoltage, 3PCosPhi).",
                  "Fehler", gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return false;
    }
    app::PROMPTDIALOG prompt(owner, "");
    prompt.show();
    prompt.DISPLAY("Lese Daten ...");

    const auto obs = engine_._XOOBS();
    const classification::OZMASKE* mask = obs && obs->_XOOSYSTEM ? obs->_XOOSYSTEM->_XOOZMASK.get() : nullptr;
    if (!mask) return true;
    const std::unordered_set<std::string> skipped(leaveOut.begin(), leaveOut.end());
    CMEXCHANGEDRAWINGS builtIn;
    CMEXCHANGEWALK walk(engine_, drawings_ ? *drawings_ : builtIn);
    CMCSVBOARD* board = nullptr;
    for (int i = 1; i <= obs->IHOWMANY(); ++i) {
        const auto item = obs->GETOBBYINDEX(i);
        if (!item || skipped.count(item->_XCOZ)) continue;
        if (mask->THISTITELSTUFIG(item->_XCOZ) == 1) {
            _XACADBOARDS.push_back(csvBoard(*item));
            board = _XACADBOARDS.back().get();
        } else if (classification::OBISLINE(item.get()) && board) {
            // A line without a start cable ends the building; what was built stays.
            if (!csvCircuit(walk, supply, *item, *board)) return false;
        }
    }
    return true;
}

void CMCSV::SETUPLV(gui::ListView& lv) {
    images_ = std::make_shared<gui::ImageList>(16, 16);
    for (const char* n : {"KXEMPTY", "KXOLMARK"}) images_->addBitmap(n);
    states_ = std::make_shared<gui::ImageList>(16, 16);
    for (const char* n : {"LEDNONE", "LEDOK", "LEDERROR"}) states_->addBitmap(n);
    lv.setSmallImageList(images_.get());
    lv.setStateImageList(states_.get());
    lv.setGridLines(true);
    struct Column {
        const char* key;
        int chars;
        int alignment;
        const char* caption;
    };
    // The widths are given in characters of the list's font.
    constexpr int kCharWidth = 7;
    for (const Column& c :
         {Column{"CSV_SYM", 4, 0, ""}, Column{"CSV_WAY", 5, 0, "Stromkreis"}, Column{"CSV_PHASE", 5, 0, "Phase"},
          Column{"CSV_CABLETYPE", 30, 0, "Kabeltyp"}, Column{"CSV_CABLEDIM", 15, 0, "Querschnitt"},
          Column{"CSV_LENGTH1", 15, 1, "1. Kabel [m]"}, Column{"CSV_LENGTH", 15, 1, "Länge [m]"},
          Column{"CSV_LOAD", 10, 1, "Leistung [A])"}, Column{"CSV_SOURCE", 7, 1, "Quelle)"}})
        app::addListColumn(lv, {c.key, c.caption, c.chars * kCharWidth + 8, c.alignment});
}

bool CMCSV::BOARD2LV(const CMCSVBOARD* csv, const CMCSVBOARD* cad, gui::ListView& lv, bool checkType, bool checkDim,
                     bool checkLength1, bool checkLength, bool checkLoad) const {
    lv.deleteAll();
    const CMCSVBOARD* listed = csv ? csv : cad;
    if (!listed) return true;
    const auto same = [](const OYCSVREC& a, const OYCSVREC& b, const char* tag, bool asNumber) {
        return asNumber ? app::OXVAL(a.GETVALUE(tag)) == app::OXVAL(b.GETVALUE(tag))
                        : a.GETVALUE(tag) == b.GETVALUE(tag);
    };
    for (const auto& rec : listed->_XACIRCUITRECS) {
        gui::ListViewItem row;
        row.stateImage = kOk;
        row.values["CSV_WAY"] = rec;
        csvRowTexts(row, *rec);
        if (!csv || !cad) {
            row.texts["CSV_SOURCE"] = csv ? "CSV" : "CAD";
            lv.addItem(row);
        } else {
            row.texts["CSV_SOURCE"] = "CSV";
            gui::ListViewItem partnerRow;
            partnerRow.texts["CSV_SOURCE"] = "CAD";
            const auto partner = cad->GETCIRCUITREC(rec->GETVALUE(KTAGWAY), rec->GETVALUE(KTAGPHASE));
            if (partner) {
                rec->_XUCARGO = partner;
                csvRowTexts(partnerRow, *partner);
                const bool agrees = (!checkType || same(*rec, *partner, KTAGCABLETYPE, false)) &&
                                    (!checkDim || same(*rec, *partner, KTAGCABLEDIM, false)) &&
                                    (!checkLength1 || same(*rec, *partner, KTAGLENGTH1, true)) &&
                                    (!checkLength || same(*rec, *partner, KTAGLENGTH, true)) &&
                                    (!checkLoad || same(*rec, *partner, KTAGLOAD, true));
                row.stateImage = agrees ? kOk : kError;
            } else {
                rec->_XUCARGO.reset();
                row.stateImage = kError;
            }
            lv.addItem(row);
            lv.addItem(partnerRow);
        }
        lv.addItem(gui::ListViewItem());
    }
    return true;
}

bool CMCSV::IMPORT(const CMCSVBOARD* csv, const CMCSVBOARD* cad, const std::vector<OYCSVRECPTR>& recs) {
    if (!csv || !cad) return true;
    auto* db = engine_._XODB.get();
    const auto obs = engine_._XOOBS();
    const std::string system = obs && obs->_XOOSYSTEM ? obs->_XOOSYSTEM->_XCOZ : std::string();
    bool written = true, refused = false;
    // The cables change as one unit that ends only once the master data is
    // saved too: a write that fails puts every cable back, and the master
    // data as well where it lies beside them.
    app::TableSetChange unit;
    CsvMasterKept masterKept;
    if (db) {
        fs::clearWriteFailure();
        const auto folder = std::filesystem::path(db->path()).parent_path();
        const auto masterFile = std::filesystem::path(master_.tablePath());
        std::vector<std::string> files;
        const bool masterBeside = !masterFile.empty() &&
                                  fs::equalPaths(masterFile.parent_path().string(), folder.string());
        if (masterBeside) files.push_back(masterFile.filename().string());
        // Elsewhere (the data folder) the old master data is kept aside
        // before anything is written, to come back with the cables.
        if (!masterBeside && !masterFile.empty() && !masterKept.keep(masterFile.string())) {
            (void)app::NOTSAVED(app::OYPARENTWINDOW(), masterFile.string());
            return false;
        }
        if (!unit.begin(folder.string(), files, {}, {db})) {
            masterKept.drop();
            (void)app::NOTSAVED(app::OYPARENTWINDOW(), db->path());
            return false;
        }
        db->setOrder(2);
    }
    for (const auto& rec : recs) {
        if (!written) break;
        const auto* partner = std::any_cast<OYCSVRECPTR>(&rec->_XUCARGO);
        if (!partner || !*partner) continue;
        const std::string type = rec->GETVALUE(KTAGCABLETYPE);
        const std::string dim = rec->GETVALUE(KTAGCABLEDIM);
        // A type or size longer than its field is refused, never cut, and
        // stays out of the master data so that it can still be saved.
        if (cp::utf8Length(type) > csvFieldWidth(db, "KABEL_ART", kCsvTypeWidth) ||
            cp::utf8Length(dim) > csvFieldWidth(db, "KABEL_DIM", kCsvDimWidth)) {
            app::MBOX(app::OYPARENTWINDOW(), app::_T("Kabeltyp oder Querschnitt ist zu lang:") + " " + type + " " + dim,
                      app::_T("Fehler", "MBOX"), gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
            refused = true;
            continue;
        }
        // An empty cell of the file names no cable: it neither enters the
        // master data nor replaces what the cables hold.
        if (!type.empty())
            if (const auto known = master_.SEEKKABELARTLITERAL(type, true); known && !dim.empty())
                (void)known->SEEKKABELDIM(dim, true);  // the position is not needed
        std::vector<std::pair<std::string, Value>> values;
        if (!type.empty()) values.emplace_back("KABEL_ART", Value(type));
        if (!dim.empty()) values.emplace_back("KABEL_DIM", Value(dim));
        if (!db || values.empty()) continue;
        std::string line = (*partner)->GETVALUE(KTAGOZ);
        line.resize(std::max<std::size_t>(line.size(), 20), ' ');
        const std::string key = system + line;
        for (bool found = db->seek(key); found && !db->eof(); db->skip()) {
            if (db->getString("SYSNR") + db->getString("LINENR") != key) break;
            if (db->deleted()) continue;
            // A record whose lock the user gives up keeps its values.
            if (!db->LOCKREC(common::trimSpaces(db->getString("LINENR")) + "/" + db->getString("KNR"))) continue;
            // A type or size longer than its field is refused, never cut.
            if (!db->PUTFITTING(values) || !db->commit()) {
                written = false;
                break;
            }
        }
        db->unlock();
    }
    if (db) db->setOrder(1);
    if (!written) {
        unit.rollback();
        masterKept.drop();
        (void)app::NOTSAVED(app::OYPARENTWINDOW(), db->path());
        return false;
    }
    // The master data reports its own failure; it is then as it was.
    if (!master_.SAVE2DB()) {
        if (unit.active()) unit.rollback();
        masterKept.drop();
        return false;
    }
    // A commit that fails has put the cables back: the master data goes back with them.
    if (unit.active() && !unit.commit()) {
        masterKept.putBack();
        (void)app::NOTSAVED(app::OYPARENTWINDOW(), db->path());
        return false;
    }
    masterKept.drop();
    return !refused;
}

bool CMCSV::EXPORTCSV(const CMCSVBOARD& cad, const std::string& fileName) const {
    std::string text = std::string(KTAGBOARDNAME) + ",\r\n" + cad._XOREC->GETVALUE(KTAGBOARDNAME) + ",\r\n\r\n";
    static const char* const tags[] = {KTAGWAY, KTAGPHASE, KTAGLENGTH1, KTAGLENGTH, KTAGLOAD};
    for (const char* tag : tags) text += std::string(tag) + ",";
    text += "\r\n";
    for (const auto& rec : cad._XACIRCUITRECS) {
        for (const char* tag : tags) text += rec->GETVALUE(tag) + ",";
        text += "\r\n";
    }
    return fs::writeFileAtomic(fileName, cp::fromUtf8(text, cp::CodePage::CP1252));
}

}  // namespace tamo::cables
