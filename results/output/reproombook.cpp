// The room book over "OXRZ.DBF": device rows, energy rows per room with
// their TOTAL row and the lighting benchmark export, and the earlier form of
// the writer that knows the device's own room.
#include <memory>
#include <string>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "building/oxea.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/oxreportfields.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "objects/uda.h"
#include "platform/gui/filedialog.h"
#include "results/boardloads.h"
#include "results/output/oxreportsdialog.h"
#include "results/output/reportwriters.h"
#include "results/oxkltables.h"

namespace tamo::results {

namespace {

constexpr const char* kRoomBookQuantity = "?.??0,???";
// The application code of luminaire symbol groups.
constexpr const char* kLuminaireApplication = "005";

// An empty text is not written, so that a field sharing its column with an
// earlier one does not blank it.
void roomBookText(app::OXXL& xl, const std::string& column, long row, const std::string& text, bool bold = false) {
    if (text.empty()) return;
    reportCell(xl, column, row, app::OXXLCELL(text, "@", false, bold));
}

void roomBookNumber(app::OXXL& xl, const std::string& column, long row, double value, bool right = false,
                    bool bold = false) {
    reportCell(xl, column, row, app::OXXLCELL(value, kRoomBookQuantity, right, bold));
}

// A number as a cell of this number format shows it: rounded to the format's
// decimals (the placeholders after its decimal comma). A total adds the rows
// as they stand on the page, so that it matches what a reader adds up.
double roomBookShown(double value, const std::string& format) {
    const auto comma = format.rfind(',');
    int decimals = 0;
    if (comma != std::string::npos)
        for (std::size_t i = comma + 1; i < format.size() && (format[i] == '0' || format[i] == '?' || format[i] == '#');
             ++i)
            ++decimals;
    return common::OYROUND(value, decimals);
}

// An empty cell that shows only its fill colour.
void roomBookColour(app::OXXL& xl, const std::string& column, long row, int colour) {
    if (column.empty()) return;
    app::OXXLCELL cell("", kRoomBookQuantity);
    (void)xl.CELL(column, row, cell, false, colour, true);
}

// The status of a room (or of all) against its lighting power allowance:
// in words, and red above it, green within it; a room without an allowance
// is no failure of it and shows no colour.
void roomBookStatus(app::OXXL& xl, const std::string& column, long row, bool allowanceSet, double allowed,
                    double load) {
    if (column.empty()) return;
    const bool above = allowed < load;
    const std::string words = !allowanceSet ? app::_T("kein Grenzwert gesetzt")
                              : above       ? app::_T("über dem Grenzwert")
                                            : app::_T("im Grenzwert");
    app::OXXLCELL cell(words, "@");
    (void)xl.CELL(column, row, cell, false,
                  !allowanceSet ? -1
                  : above       ? app::OXXL::ICOLORRED()
                                : app::OXXL::ICOLORGREEN(),
                  true);
}

int balanceColour(const building::OXEA& balance, double loadPerArea) {
    const std::string code = common::trimSpaces(balance.GETCOLORCODEXLS(loadPerArea));
    return code.empty() ? -1 : static_cast<int>(num::val(code));
}

// A number as a room attribute stores it: 2 decimals, trimmed.
std::string roomAttributeNumber(double value) { return common::trimSpaces(num::toText(value, 10, 2)); }

// The connected load of a device: its own load (property 200) when set,
// else the number its type item carries, else the library symbol's.
double roomBookDeviceLoad(const objects::OXIOBJECT& device, const objects::SymbolRecordPtr& symbol,
                          classification::OYOBS* types) {
    const double own = num::val(device.GETPROPVALUE(objects::OXI::KPROPCONVAL));
    if (own != 0) return own;
    const std::string typeOz = device.GETPROPVALUE(objects::OXI::KPROPTYPE);
    if (types && !typeOz.empty())
        if (auto type = types->SEEKOB(typeOz); type && !type->_XCMACRO.empty()) return num::val(type->_XCMACRO);
    return symbol ? symbol->_XFCONVAL : 0.0;
}

// One run of the writer.
class RoomBookRun {
public:
    RoomBookRun(ReportContext& context, data::OXREPORT& report, const RoomBookOptions& options, bool older)
        : context_(context),
          attributes_(context.attributes ? *context.attributes : ownAttributes_),
          report_(report),
          cumulate_(options.cumulate),
          byCircuit_(options.byCircuit),
          energy_(options.energy),
          balance_(options.balance),
          older_(older),
          benchmark_(!older && report._XIRID == 52) {}

    bool run();

private:
    struct Sums {
        double quantity = 0, devices = 0, area = 0, load = 0, total = 0, allowance = 0, allowed = 0;
        long rows = 0;
    };
    // The values of one row.
    struct RowValues {
        double quantity = 0, load = 0, total = 0, devices = 0;
    };

    bool readListed(objects::OXIOBJECT& device, objects::UDAS& records, objects::UDAS& elements);
    objects::SymbolRecordPtr symbolOf(const std::string& symOz) const;
    std::string groupKey() const;
    void energyRow(const objects::OXIOBJECT& first, objects::OXIOBJECT& shown, objects::SymbolRecordPtr& shownSymbol,
                   RowValues& values);
    void deviceGroup(RowValues& values);
    std::string askBenchmarkFile() const;
    classification::OYOBS* buildingTree();
    std::string parentDescription(const std::string& room);
    void readRoomAttributes(const std::string& room, double area);
    void storeRoomAttributes();
    void setRoomAttribute(const std::string& name, double value);

    void exportText(long field, const std::string& text);
    void exportNumber(long field, double value, bool right = false);
    void writeRow(const objects::OXIOBJECT& shown, const objects::SymbolRecordPtr& symbol, const RowValues& values,
                  double area);
    void writeTotal();

    ReportContext& context_;
    // The context's attribute reader, else one of the run's own.
    ElementAttributes ownAttributes_;
    ElementAttributes& attributes_;
    data::OXREPORT& report_;
    const bool cumulate_, byCircuit_, energy_;
    const building::OXEA* balance_;
    const bool older_, benchmark_;
    // The rows become export records only when a benchmark file is to be
    // written from them: no other output reads them.
    bool exporting_ = false;
    bool roomFields_ = false;

    app::OXDBSERVERPTR db_;
    std::unique_ptr<app::OXXL> xl_;
    objects::SymbolLibrary* library_ = nullptr;
    classification::OYOBS* types_ = nullptr;
    // A board carries what its circuits carry, as in the device list.
    BoardLoads loads_{nullptr, nullptr};
    classification::OYOBS* tree_ = nullptr;
    bool treeAsked_ = false;
    std::unique_ptr<objects::ASHRAEUDAS> roomList_;
    classification::OYOBPTR roomItem_;
    objects::OXREGIONDATA region_;
    objects::OXIOBJECT roomObject_;
    bool roomsChanged_ = false;
    objects::UDAS scratchRecords_{"UDA"}, scratchElements_{"UDA"};
    long row_ = 0;
    bool pictures_ = false;
    Sums sums_;
};

bool RoomBookRun::readListed(objects::OXIOBJECT& device, objects::UDAS& records, objects::UDAS& elements) {
    if (db_->deleted() || !db_->getLogical("ACTIVE")) return false;
    device = objects::OXIOBJECT();
    (void)device.READFROMOBJECTDATA(db_->getMemo("DATA"));
    // Each record's attributes are read into an emptied list: a value of an
    // earlier record never stands for a missing one.
    objects::OXIOBJECT attributes;
    (void)attributes.READFROMOBJECTDATA(db_->getMemo("UDA"));
    (void)records.READFROMOBJECT(attributes, true);
    if (!report_.INFILTER(records.GETSETNAME())) return false;
    attributes_.read(device, elements);
    return report_.INFILTERELM(elements.GETSETNAME());
}

objects::SymbolRecordPtr RoomBookRun::symbolOf(const std::string& symOz) const {
    return library_ && num::val(symOz) != 0 ? library_->GETSYM(symOz) : nullptr;
}

std::string RoomBookRun::groupKey() const {
    if (energy_) return db_->getString("OBOZ");
    if (roomFields_)
        return db_->getString("OBOZ") + db_->getString("OB_R") + db_->getString("SYMOZ") + db_->getString("SUBTYPE");
    return db_->getString("OBOZ") + db_->getString("SYMOZ") + db_->getString("SUBTYPE");
}

// The records of one room that are listed themselves; the others are passed
// over. The row shows the device of the room's last listed record.
void RoomBookRun::energyRow(const objects::OXIOBJECT& first, objects::OXIOBJECT& shown,
                            objects::SymbolRecordPtr& shownSymbol, RowValues& values) {
    auto count = [&](const objects::OXIOBJECT& device) {
        const std::string symOz = common::trimSpaces(db_->getString("SYMOZ"));
        shown = device;
        shownSymbol = symbolOf(symOz);
        if (!shownSymbol) return;
        const objects::SymbolGroupPtr group = library_->GETSYMGROUPFROMSYMOZ(symOz);
        if (!group) return;
        // A board's load is what its circuits carry: their devices stand in
        // their own rooms, so the board adds nothing to its room.
        if (group->APPDEFINED(objects::OXI::KAPPUVBEZ)) return;
        const double load = roomBookDeviceLoad(device, shownSymbol, types_);
        if (load <= 0) return;
        ++values.devices;
        values.total += load;
        if (group->APPDEFINED(kLuminaireApplication)) {
            ++values.quantity;
            values.load += load;
        }
    };
    count(first);
    const std::string key = groupKey();
    objects::OXIOBJECT merged;
    while (true) {
        db_->skip(1);
        if (db_->eof() || groupKey() != key) break;
        if (readListed(merged, scratchRecords_, scratchElements_)) count(merged);
    }
    db_->skip(-1);
}

// Merged records count only when they are listed themselves; the row takes
// its table values from the group's last record.
void RoomBookRun::deviceGroup(RowValues& values) {
    values.quantity = 1;
    const std::string key = groupKey();
    objects::OXIOBJECT merged;
    while (true) {
        db_->skip(1);
        if (db_->eof() || groupKey() != key) break;
        if (readListed(merged, scratchRecords_, scratchElements_)) ++values.quantity;
    }
    db_->skip(-1);
}

std::string RoomBookRun::askBenchmarkFile() const {
    gui::FileDialogOptions opt;
    opt.caption = "Save Energy Analysis Benchmark File";
    opt.filters = {{"*.EAB", "*.EAB"}};
    opt.initialDir = app::currentProjectDirectory();
    opt.fileName = "Design1.EAB";
    opt.overwritePrompt = true;
    opt.createPrompt = true;
    opt.defaultExt = "EAB";
    return gui::saveFileDialog(context_.window, opt);
}

// The whole building tree: the room book covers the rooms of every drawing.
classification::OYOBS* RoomBookRun::buildingTree() {
    if (!treeAsked_) {
        treeAsked_ = true;
        if (objects::OXIDOCMANAGER* dm = objects::docManager()) tree_ = dm->GETESOBS(true);
    }
    return tree_;
}

std::string RoomBookRun::parentDescription(const std::string& room) {
    classification::OYOBS* tree = buildingTree();
    if (!tree || !tree->_XOOSYSTEM || !tree->_XOOSYSTEM->_XOOZMASK) return {};
    const std::string parent = tree->_XOOSYSTEM->_XOOZMASK->DECREASETITELLEVEL(common::trimSpaces(room));
    if (parent.empty()) return {};
    const classification::OYOBPTR item = tree->SEEKOB(parent);
    return item ? item->_XCDESCR : std::string();
}

void RoomBookRun::setRoomAttribute(const std::string& name, double value) {
    if (const objects::UDAPTR att = roomList_->SEEKATT(name)) att->_XCVALUE = roomAttributeNumber(value);
}

// The room's attributes from its item of the building tree; without an item
// the list stays empty for this row and nothing is stored back.
void RoomBookRun::readRoomAttributes(const std::string& room, double area) {
    (void)roomList_->RESETVALUES();
    roomObject_ = objects::OXIOBJECT();
    classification::OYOBS* tree = buildingTree();
    roomItem_ = tree ? tree->SEEKOB(common::trimSpaces(room)) : nullptr;
    if (roomItem_) {
        region_.INIT(roomItem_->_XUDATA.isText() ? roomItem_->_XUDATA.text() : std::string());
        (void)roomObject_.READFROMOBJECTDATA(region_.GETUDA());
        (void)roomList_->READFROMOBJECT(roomObject_, true);
    }
    setRoomAttribute(roomList_->_XCAREAUDA, area);
}

void RoomBookRun::storeRoomAttributes() {
    if (!roomItem_) return;
    (void)roomList_->SAVE2OBJECT(roomObject_);
    (void)region_.SETUDA(roomObject_.CPROPS());
    roomItem_->_XUDATA = Value(region_._XCDATA);
    roomsChanged_ = true;
}

void RoomBookRun::exportText(long field, const std::string& text) {
    const std::string col = report_.GETCOL(field);
    if (col.empty()) return;
    roomBookText(*xl_, col, row_, text);
    if (exporting_) report_.ADDEXPORTFIELD(field, text);
}

void RoomBookRun::exportNumber(long field, double value, bool right) {
    const std::string col = report_.GETCOL(field);
    if (col.empty()) return;
    roomBookNumber(*xl_, col, row_, value, right);
    if (exporting_) report_.ADDEXPORTNUMBER(field, value);
}

void RoomBookRun::writeRow(const objects::OXIOBJECT& shown, const objects::SymbolRecordPtr& symbol, const RowValues& v,
                           double area) {
    app::OXXL& xl = *xl_;
    auto col = [&](long field) { return report_.GETCOL(field); };
    auto text = [&](long field, const std::string& value) { roomBookText(xl, col(field), row_, value); };
    auto number = [&](long field, double value) { roomBookNumber(xl, col(field), row_, value); };

    if (!older_) {
        double allowance = 0, allowed = 0;
        if (!col(183).empty()) {
            exportText(183, benchmark_ ? roomList_->GETATTRIBVALUEBYNAME(roomList_->_XCSPACETYPEUDA) : std::string());
        }
        if (benchmark_ && !col(184).empty()) {
            allowance = num::val(roomList_->GETATTRIBVALUEBYNAME(roomList_->_XCLPDALLOWANCEUDA));
            exportNumber(184, allowance, true);
            sums_.allowance += allowance;
        }
        if (!col(186).empty()) {
            allowed = allowance * area;
            exportNumber(186, allowed, true);
            sums_.allowed += roomBookShown(allowed, xl.quantityFormat());
        }
        roomBookStatus(xl, col(188), row_, allowance > 0, allowed, v.load);
        if (const std::string c = col(189); !c.empty() && allowed > 0) {
            const double fraction = (1 - v.load / allowed) * 1;
            (void)xl.CELLNF(c, row_, app::OXXLCELL(fraction, std::string()));
            if (exporting_) report_.ADDEXPORTNUMBER(189, fraction);
        }
    }
    exportText(150, common::trimSpaces(db_->getString("OBDESCR1")));
    exportText(151, common::trimSpaces(db_->getString("OBDESCR2")));
    if (older_) {
        if (roomFields_) {
            text(180, common::trimSpaces(db_->getString("ROOMDESCR1")));
            text(181, common::trimSpaces(db_->getString("ROOMDESCR2")));
        }
    } else if (!col(30).empty()) {
        text(30, parentDescription(db_->getString("OBOZ")));
    }

    const std::string symOz = common::trimSpaces(db_->getString("SYMOZ"));
    const std::string typeWord = shown.GETPROPVALUE(objects::OXI::KPROPOBJECTTYPE);
    std::string symbolText;
    if (symbol || typeWord == objects::OXI::KOBJECTTYPEEXTOBJ) {
        symbolText = typeWord == objects::OXI::KOBJECTTYPESYM && symbol
                         ? symbol->_XCDESCR
                         : shown.GETPROPVALUE(objects::OXI::KPROPSYMTEXTSHORT);
    } else {
        symbolText = app::_T("Symbol") + " " + symOz;
    }
    text(152, common::trimSpaces(symbolText));
    if (symbol) {
        const std::string* users[] = {&symbol->_XCUSER1, &symbol->_XCUSER2, &symbol->_XCUSER3, &symbol->_XCUSER4,
                                      &symbol->_XCUSER5};
        for (long i = 0; i < 5; ++i) text(153 + i, common::trimSpaces(*users[i]));
        if (const std::string c = col(172); !c.empty() && !symbol->CBMP40FILE.empty()) {
            if (xl.INSERTPICTURE(c + std::to_string(row_), symbol->CBMP40FILE,
                                 static_cast<double>(report_._XIIMAGESIZE)))
                pictures_ = true;
        }
    }
    text(2, common::trimSpaces(db_->getString("CMLINE")));
    text(25, common::trimSpaces(db_->getString("SUBTYPE")));
    if (!col(26).empty()) {
        exportNumber(26, v.quantity);
        sums_.quantity += v.quantity;
    }
    if (!col(176).empty()) {
        number(176, v.devices);
        sums_.devices += v.devices;
    }
    if (!col(173).empty()) {
        exportNumber(173, area);
        sums_.area += roomBookShown(area, xl.quantityFormat());
    }
    bool loadCounted = false;
    if (!older_ && !col(187).empty()) {
        exportNumber(187, v.load);
        if (benchmark_) setRoomAttribute(roomList_->_XCLPUDA, v.load);
        loadCounted = true;
    }
    if (!col(44).empty()) {
        number(44, v.load);
        loadCounted = true;
    }
    // The load sum takes each row's load once, however many columns show it.
    if (loadCounted) sums_.load += roomBookShown(v.load, xl.quantityFormat());
    if (!col(177).empty()) {
        number(177, v.total);
        sums_.total += roomBookShown(v.total, xl.quantityFormat());
    }
    if (area > 0) {
        if (!col(174).empty()) exportNumber(174, v.load / area);
        if (!older_ && !col(185).empty()) {
            exportNumber(185, v.load / area);
            if (benchmark_) setRoomAttribute(roomList_->_XCLPDUDA, v.load / area);
        }
        number(178, v.total / area);
        if (balance_) {
            roomBookColour(xl, col(175), row_, balanceColour(*balance_, v.load / area));
            roomBookColour(xl, col(179), row_, balanceColour(*balance_, v.total / area));
        }
    }
    for (const auto& field : report_._XAPROPFIELDS)
        roomBookText(xl, field._XCCOL, row_, shown.GETPROPVALUE(static_cast<int>(field._XIFIELD)));
}

void RoomBookRun::writeTotal() {
    app::OXXL& xl = *xl_;
    auto col = [&](long field) { return report_.GETCOL(field); };
    auto bold = [&](long field, double value, bool right = false) {
        roomBookNumber(xl, col(field), row_, value, right, true);
    };
    roomBookText(xl, col(150), row_, "TOTAL", true);
    bold(26, sums_.quantity);
    bold(176, sums_.devices);
    bold(173, sums_.area);
    bold(44, sums_.load);
    if (!older_) bold(187, sums_.load);
    bold(177, sums_.total);
    if (sums_.area > 0) {
        bold(174, sums_.load / sums_.area);
        if (!older_) bold(185, sums_.load / sums_.area);
        bold(178, sums_.total / sums_.area);
        if (balance_) {
            roomBookColour(xl, col(175), row_, balanceColour(*balance_, sums_.load / sums_.area));
            roomBookColour(xl, col(179), row_, balanceColour(*balance_, sums_.total / sums_.area));
        }
    }
    if (older_) return;
    if (sums_.rows > 0) bold(184, sums_.allowance / static_cast<double>(sums_.rows), true);
    bold(186, sums_.allowed, true);
    roomBookStatus(xl, col(188), row_, sums_.allowance > 0, sums_.allowed, sums_.load);
    if (const std::string c = col(189); !c.empty() && sums_.allowed > 0)
        (void)xl.CELLNF(c, row_, app::OXXLCELL((1 - sums_.load / sums_.allowed) * 1, std::string()));
}

bool RoomBookRun::run() {
    if (!older_) report_.RESETEXPORT();
    std::vector<std::pair<std::string, std::string>> indexes = {{app::projectFile("OXRZ.IX1"), kOxrzKey1},
                                                                {app::projectFile("OXRZ.IX2"), kOxrzKey2}};
    if (older_) indexes.emplace_back(app::projectFile("OXRZ.IX3"), kOxrzKey3);
    if (!app::OPENDBSHARED(app::projectFile("OXRZ.DBF"), indexes, false, db_)) return false;
    const std::string benchmarkFile = benchmark_ ? askBenchmarkFile() : std::string();
    exporting_ = !benchmarkFile.empty();
    roomFields_ = older_ && (!report_.GETCOL(data::field::RoomDescr1).empty() ||
                             !report_.GETCOL(data::field::RoomDescr2).empty());
    int order = byCircuit_ ? 2 : 1;
    if (older_) order = cumulate_ ? (roomFields_ ? 3 : 1) : (byCircuit_ ? 2 : 3);
    (void)db_->setOrder(order);
    xl_ = openReportWorkbook(report_);
    if (!xl_) {
        app::CLOSEDB(db_.get());
        return false;
    }
    objects::OXIDOCMANAGER* dm = objects::docManager();
    library_ = dm ? dm->GETSLOBJECT() : nullptr;
    types_ = library_ ? library_->types() : nullptr;
    loads_ = BoardLoads(library_, types_);
    if (!energy_) {
        loads_.readSpares();
        loads_.readProjectRunList();
    }
    if (benchmark_) roomList_ = std::make_unique<objects::ASHRAEUDAS>();
    objects::UDAS recordList("UDA");
    objects::UDAS elementList("UDA");
    objects::OXIOBJECT first;

    row_ = report_._XISTARTROW;
    std::string lastRoom = "-1";
    for (db_->goTop(); !db_->eof(); db_->skip(1)) {
        if (!readListed(first, recordList, elementList)) continue;
        if (energy_) {
            const std::string room = common::trimSpaces(db_->getString("OBOZ"));
            if (room.empty() || room == "0") continue;
        }
        RowValues values;
        objects::OXIOBJECT shown = first;
        objects::SymbolRecordPtr symbol = symbolOf(common::trimSpaces(db_->getString("SYMOZ")));
        if (energy_) {
            energyRow(first, shown, symbol, values);
        } else if (cumulate_) {
            deviceGroup(values);
        }
        const bool deviceLoad = older_ ? (!energy_ || report_._XIRID != 44) : !energy_;
        if (deviceLoad)
            values.load = BoardLoads::isBoard(shown) ? loads_.load(shown) : roomBookDeviceLoad(shown, symbol, types_);

        const std::string room = db_->getString("OBOZ");
        if (room != lastRoom && lastRoom != "-1") ++row_;
        lastRoom = room;
        if (exporting_) {
            report_.ADDEXPORTREC();
            report_.ADDEXPORTFIELD("ZONE_ID", room);
        }
        const double area = db_->getNumber("AREA");
        if (benchmark_) readRoomAttributes(room, area);
        writeRow(shown, symbol, values, area);
        writeAttributeColumns(*xl_, row_, recordList, report_._XAUDAS);
        writeAttributeColumns(*xl_, row_, elementList, report_._XAUDASELM);
        if (benchmark_) storeRoomAttributes();
        ++sums_.rows;
        ++row_;
    }
    const app::WindowHandle owner = app::handleOf(context_.window);
    if (roomsChanged_ && !tree_->SAVE2DB()) (void)app::NOTSAVED(owner, tree_->_XCTABLEFILE);
    if (energy_) {
        ++row_;
        writeTotal();
    }
    app::CLOSEDB(db_.get());
    if (!benchmarkFile.empty() && !report_.SAVE2FILE(benchmarkFile)) (void)app::NOTSAVED(owner, benchmarkFile);
    xl_->STDHEADER(context_.projectName, reportDate());
    if (report_.autoForm()) xl_->AUTOFORM(pictures_);
    if (pictures_) xl_->ROWHEIGHT(report_._XISTARTROW, row_, report_._XFMINROWHEIGHT);
    const bool written = xl_->DESTROY();
    context_.lastRow = row_;
    return written;
}

}  // namespace

bool writeRoomBook(data::OXREPORT& report, const RoomBookOptions& options, ReportContext& context) {
    return RoomBookRun(context, report, options, false).run();
}

bool writeEarlierRoomBook(data::OXREPORT& report, const RoomBookOptions& options, ReportContext& context) {
    return RoomBookRun(context, report, options, true).run();
}

bool OXREPORTSDIALOG::REPRZ(data::OXREPORT& report, bool cumulate, bool byCircuit, bool energy,
                            const building::OXEA* balance) {
    return withContext([&](ReportContext& c) {
        return writeRoomBook(report, {cumulate, byCircuit, energy, balance}, c);
    });
}

bool OXREPORTSDIALOG::REPRZOLD(data::OXREPORT& report, bool cumulate, bool byCircuit, bool energy,
                               const building::OXEA* balance) {
    return withContext([&](ReportContext& c) {
        return writeEarlierRoomBook(report, {cumulate, byCircuit, energy, balance}, c);
    });
}

}  // namespace tamo::results
