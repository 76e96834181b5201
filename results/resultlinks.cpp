/*
 * Moves building-bus product data between device lists, an item tree and a flat table, and holds
 * replaceable functions for other subsystems. An import reads a tab-separated list line by line,
 * files each device under four tree levels and saves the tree once at the end. The flat-table code
 * works on the caller's open table and its current row. The rest keeps installed functions in
 * static slots: a call looks into its slot and runs what it finds, or gives a built-in answer. The
 * slots are shared by the whole process, so an installation takes effect for every later call.
 */
#include "results/resultlinks.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cables/oxcabledrums.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/profile/profile.h"

#include <QDialog>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace tamo::results {

namespace {

// A key field as the table holds it: cut to the width and filled with
// blanks, on the right or (aligned right) on the left.
std::string eibPad(const std::string& text, std::size_t width, bool alignRight = false) {
    // Cutting comes first because the widths are unsigned and the subtraction below must not drop
    // under zero. "42" in width 6, aligned right, becomes four blanks and "42".
    const std::string cut = cp::utf8Left(text, width);
    const std::string fill(width - cp::utf8Length(cut), ' ');
    return alignRight ? fill + cut : cut + fill;
}

std::string inFolder(const std::string& dir, const std::string& name) {
    // Without a folder the bare name is returned, which makes it relative to the working
    // directory.
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

OXEIBSPECS::OXEIBSPECS() { INIT(); }

OXEIBSPECS::OXEIBSPECS(std::shared_ptr<classification::OYOBS> tree) : _XOEIBOBS(std::move(tree)) {
    // A null tree and a tree whose own loading failed both give status -1.
    if (!_XOEIBOBS || _XOEIBOBS->_XSIRC == -1) _XSIRC = -1;
}

void OXEIBSPECS::INIT() {
    _XSIRC = 0;
    const app::OYSETUP* setup = app::appObject();
    const std::string master = setup ? setup->CSOFT2() : std::string();
    std::string dir = setup && setup->_XODEFAULTS ? setup->_XODEFAULTS->TPXGET_EIB() : std::string();
    // The table may lie in its own data folder; without one it is looked for beside "OXI.INI",
    // which is read from the master folder in either case.
    if (dir.empty()) dir = master;
    const std::string table = inFolder(dir, "OXETS2.DBF");
    // A missing table is a refusal, not a retry prompt.
    if (!fs::fileExists(table)) {
        _XSIRC = -1;
        return;
    }
    classification::OYOSYSTEMS systems(inFolder(master, "OXI.INI"));
    auto system = systems.GETOSYSTEMBYINDEX(3);
    if (!system) {
        _XSIRC = -1;
        return;
    }
    _XOEIBOBS = std::make_shared<classification::OYOBS>(table, system);
    if (_XOEIBOBS->_XSIRC == -1) _XSIRC = -1;
}

OXEIBSPECS::~OXEIBSPECS() = default;

namespace {

std::string eibProgramSettings() {
    const app::OYSETUP* setup = app::appObject();
    return setup ? setup->CINIFILE() : std::string();
}

}  // namespace

std::string OXEIBSPECS::GETIMPORTPATH() {
    const std::string ini = eibProgramSettings();
    std::string folder = ini.empty() ? std::string() : profile::getString(ini, "tamoCAD path", "ETSIMPORT", "");
    if (!common::isEmptyText(folder)) return folder;
    // An unset or empty HOME leads on to the exchange folder.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    return fs::exchangeFolder().string();
}

void OXEIBSPECS::SETIMPORTPATH(const std::string& folder) {
    const std::string ini = eibProgramSettings();
    // Only remembers the folder the next import starts in.
    if (!ini.empty()) (void)profile::writeString(ini, "tamoCAD path", "ETSIMPORT", folder);
}

bool OXEIBSPECS::ADDEIBSPEC(const OXEIBSPEC& busDevice) {
    if (!_XOEIBOBS) return false;
    classification::OYOBS& tree = *_XOEIBOBS;
    const std::string number = common::trimSpaces(busDevice._XCMAN);
    long value = 0;
    bool digits = !number.empty();
    // The value stops growing once it reaches 100000, so a long run of digits cannot overflow and
    // still ends above 9999: "1234567" stops at 123456 and is refused. Leading zeros do no harm,
    // "00042" counts as 42.
    for (char c : number) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            digits = false;
        else if (value < 100000)
            value = value * 10 + (c - '0');
    }
    // A manufacturer number that does not fit four digits names no item.
    if (!digits || value > 9999) return false;
    const std::string makerOz = common::LEAD0(value, 4);
    if (!tree.SEEKOB(makerOz)) {
        // The search above takes the four digits alone, while the new item carries the number of
        // the ordering system in front of them.
        const std::string systemOz = tree._XOOSYSTEM ? tree._XOOSYSTEM->_XCOZ : std::string();
        // The number serves as the name when none is given. That is the case for devices from
        // IMPORTEDL, which does not fill in a manufacturer name.
        const std::string name = common::isEmptyText(busDevice._XCMANNAME) ? number
                                                                           : common::trimSpaces(busDevice._XCMANNAME);
        auto maker = std::make_shared<classification::OYOB>(tree._XOOSYSTEM, systemOz + makerOz, name);
        if (!tree.INSERTOB(maker)) return false;
    }
    // Each insertion returns the number of the item found or added, and that is the parent for the
    // next level. An empty number ends the chain; levels added before it stay in the tree.
    const std::string productOz = tree.INSERTLITERAL(makerOz, common::trimSpaces(busDevice._XCPROD), 2);
    if (productOz.empty()) return false;
    const std::string descrOz = tree.INSERTLITERAL(productOz, common::trimSpaces(busDevice._XCDESCR), 3);
    if (descrOz.empty()) return false;
    return !tree.INSERTLITERAL(descrOz, common::trimSpaces(busDevice._XCAPP), 4).empty();
}

bool OXEIBSPECS::IMPORTEDL(app::_OXBASEDIALOG& dialog, const std::string& fileName) {
    if (!_XOEIBOBS) return false;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        dialog.ERRMSG(app::_T("Kann Datei") + " " + fileName + " " + app::_T("nicht öffnen."), true);
        return false;
    }
    dialog.ERRMSG(app::_T("Importiere") + " " + fileName + " ...", true);
    std::string raw;
    // Whole lines: a long line stays one line.
    while (std::getline(in, raw)) {
        // getline removes only the line feed, so the carriage return of a CR LF line would stay at
        // the end of the last field.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Empty fields are kept, because the fields below are picked by position and a dropped one
        // would shift those after it.
        const auto fields = common::GETSTRWORDSDELIMITERALLOWEMPTY(cp::toUtf8(raw, cp::CodePage::CP1252), '\t');
        // A device line is known by exactly two dots in its first field: "1.1.5" passes, while
        // "1.1" and a heading without dots are passed over.
        if (fields.empty() || std::count(fields[0].begin(), fields[0].end(), '.') != 2) continue;
        // A device line without product, manufacturer and application is skipped.
        if (fields.size() < 4) continue;
        OXEIBSPEC busDevice;
        busDevice._XCMAN = common::trimSpaces(fields[2]);
        busDevice._XCPROD = common::trimSpaces(fields[1]);
        busDevice._XCAPP = common::trimSpaces(fields[3]);
        // The description is the last field, wherever that is. In a line of just four fields it is
        // the same text as the application.
        busDevice._XCDESCR = common::trimSpaces(fields.back());
        // A device that names no manufacturer item is left out; the list goes on.
        (void)ADDEIBSPEC(busDevice);
    }
    dialog.CLEARERRMSG();
    // Until here the devices are only in the tree in memory. When saving fails, the result of the
    // message call is returned.
    if (!_XOEIBOBS->SAVE2DB()) return app::NOTSAVED(app::handleOf(dialog.window()), _XOEIBOBS->_XCTABLEFILE);
    return true;
}

const dbf::Structure& OXEIBSPECS::flatLayout() {
    // These widths are repeated in CDBSEEKSTRING and have to change together with it.
    static const dbf::Structure layout = {
        {"MAN", 'C', 3, 0}, {"MANNAME", 'C', 30, 0}, {"PROD", 'C', 40, 0}, {"APP", 'C', 30, 0}, {"DESCR", 'C', 30, 0}};
    return layout;
}

bool OXEIBSPECS::CHECKDB(const std::string& file) {
    if (fs::fileExists(file)) return true;
    // The flat table is an OEM table: created with the ANSI switch off.
    const bool ansiBefore = dbf::ansi();
    // The switch applies to the whole program, so its former value is put back whether or not the
    // table could be created.
    dbf::setAnsi(false);
    const bool made = data::CREATEDBF(file, flatLayout());
    dbf::setAnsi(ansiBefore);
    return made;
}

void OXEIBSPECS::SETUPLV(gui::ListView& list) {
    constexpr int kEibCharWidth = 6;
    const struct {
        const char* name;
        const char* caption;
        int chars;
    } columns[] = {{"EIB_MAN", " ", 3},
                   {"EIB_MANNAME", "Hersteller", 15},
                   {"EIB_DESCR", "Beschreibung", 15},
                   {"EIB_PROD", "Produkt", 25},
                   {"EIB_APP", "Applikation", 15}};
    // Widths are characters times 6, so the product column gets 25 * 6 = 150. The column names
    // must match those in BUILDLVITEM, or the texts find no column.
    for (const auto& c : columns) app::addListColumn(list, {c.name, c.caption, c.chars * kEibCharWidth, 0});
}

void OXEIBSPECS::DATA2LV(gui::ListView& list) const { list.deleteAll(); }

bool OXEIBSPEC::SAVE2DB(app::OXDBSERVER& table) const {
    std::vector<std::pair<std::string, Value>> values{{"MAN", Value(_XCMAN)}};
    // An empty name is left out of the write, so a name already in the row is kept.
    if (!_XCMANNAME.empty()) values.emplace_back("MANNAME", Value(_XCMANNAME));
    values.emplace_back("PROD", Value(_XCPROD));
    values.emplace_back("APP", Value(_XCAPP));
    values.emplace_back("DESCR", Value(_XCDESCR));
    return table.PUTFITTING(values);
}

namespace {

// A text field without the blanks that fill it.
std::string eibField(app::OXDBSERVER& table, const char* field) {
    // Only the right side is trimmed; blanks at the front of a text are kept.
    return common::rtrimSpaces(table.FIELDGET(field).textOr());
}

}  // namespace

void OXEIBSPEC::INITFROMDB(app::OXDBSERVER& table) {
    _XCMAN = eibField(table, "MAN");
    _XCMANNAME = eibField(table, "MANNAME");
    _XCPROD = eibField(table, "PROD");
    _XCAPP = eibField(table, "APP");
    _XCDESCR = eibField(table, "DESCR");
}

bool OXEIBSPEC::INITFROMREFDB(app::OXDBSERVER& table, const std::string& symbol, long reference) {
    const std::string number = std::to_string(reference);
    // Symbol "ABC" with reference 42 gives "ABC", five blanks, four blanks and "42", 14 characters
    // in all.
    const std::string key = eibPad(symbol, 8) + eibPad(number, 6, true);
    if (!table.seek(key) || !table.found()) return false;
    // Rows of one key follow each other in key order, so the walk ends at the first row with
    // another symbol or reference. The row's symbol is trimmed before the comparison; the one
    // passed in has to come without blanks around it.
    while (!table.eof() && common::trimSpaces(table.FIELDGET("CADSYM").textOr()) == symbol &&
           static_cast<long>(table.FIELDGET("REFERENZ").numberOr(0)) == reference) {
        if (common::trimSpaces(table.FIELDGET("ID").textOr()) == "OXDAT") {
            INITFROMDB(table);
            return true;
        }
        if (!table.skip()) break;
    }
    return true;
}

std::string OXEIBSPEC::CDBSEEKSTRING() const {
    // The name leads here, unlike in the table layout, where the number does. The parts add up to
    // 30 + 3 + 30 + 40 + 30 = 133 characters.
    return eibPad(_XCMANNAME, 30) + eibPad(_XCMAN, 3) + eibPad(_XCDESCR, 30) + eibPad(_XCPROD, 40) + eibPad(_XCAPP, 30);
}

gui::ListViewItem OXEIBSPEC::BUILDLVITEM(const std::shared_ptr<OXEIBSPEC>& self) const {
    gui::ListViewItem item;
    item.texts = {{"EIB_MAN", _XCMAN},
                  {"EIB_MANNAME", _XCMANNAME},
                  {"EIB_PROD", _XCPROD},
                  {"EIB_APP", _XCAPP},
                  {"EIB_DESCR", _XCDESCR}};
    // The texts come from this object and the row's value from the pointer, so the caller passes
    // the pointer to this same record.
    item.value = self;
    return item;
}

void OXEIBMANNAMES::ADDMANNAME(const OXEIBMANNAME& name) {
    for (auto& n : _XANAMES)
        if (n._XCMAN == name._XCMAN) {
            n._XCMANNAME = name._XCMANNAME;
            return;
        }
    _XANAMES.push_back(name);
}

void OXEIBMANNAMES::INITFROMDB(app::OXDBSERVER& table) {
    // An empty table or a failed move ends the walk. When rows disagree on the name of a number,
    // the later row wins, because ADDMANNAME overwrites.
    for (bool at = table.goTop(); at && !table.eof(); at = table.skip()) {
        const std::string name = eibField(table, "MANNAME");
        // Without this a row lacking a name would blank out one collected earlier.
        if (common::isEmptyText(name)) continue;
        ADDMANNAME({eibField(table, "MAN"), name});
    }
}

bool OXEIBMANNAMES::MANNAMES2DB(app::OXDBSERVER& table) const {
    for (bool at = table.goTop(); at && !table.eof(); at = table.skip()) {
        const std::string man = eibField(table, "MAN");
        // Both numbers are trimmed the same way when the list was filled by INITFROMDB, so they
        // compare equal. A failed write stops the walk, and rows written before it keep their new
        // names.
        for (const auto& n : _XANAMES)
            if (n._XCMAN == man && !table.PUTFITTING({{"MANNAME", Value(n._XCMANNAME)}})) return false;
    }
    return true;
}

namespace {

CableStringFormatter& cableFormatterSlot() {
    // Created on first use, so a formatter can be installed even while other static objects are
    // still being set up. The other slots below work the same way.
    static CableStringFormatter f;
    return f;
}

}  // namespace

std::string FORMATKABELSTRING(const std::string& text) {
    if (const auto& f = cableFormatterSlot()) return f(text);
    // Type and dimension as the cable drums take a cable string apart.
    return cables::GETKABELSTRINGNAME(text) + " " + cables::GETKABELSTRINGDIM(text);
}

void setCableStringFormatter(CableStringFormatter formatter) { cableFormatterSlot() = std::move(formatter); }

namespace {

ProductCodeReader& productCodeSlot() {
    static ProductCodeReader f;
    return f;
}

}  // namespace

std::string QYGETPCODEFROMOBJECT(const objects::OXIOBJECT& object, bool print) {
    if (const auto& f = productCodeSlot()) return f(object, print);
    return std::string();
}

void setProductCodeReader(ProductCodeReader reader) { productCodeSlot() = std::move(reader); }

namespace {

LINEDESCRIPTIONS& lineDescriptionSlot() {
    static LINEDESCRIPTIONS l;
    return l;
}

}  // namespace

bool QYISZKLINEDESCR(const std::string& description) {
    // Each of the three functions is tested by itself, so a set with only a translation still gets
    // the built-in answer here.
    if (const auto& f = lineDescriptionSlot().isZk) return f(description);
    return false;
}

bool QYISTBLINEDESCR(const std::string& description) {
    if (const auto& f = lineDescriptionSlot().isTb) return f(description);
    return false;
}

std::string QYTRANSLATELINEDESCR(const std::string& designation) {
    if (const auto& f = lineDescriptionSlot().translate) return f(designation);
    return designation;
}

// Replaces the whole set: a member left empty returns to its built-in even if an earlier set had
// filled it.
void setLineDescriptions(LINEDESCRIPTIONS descriptions) { lineDescriptionSlot() = std::move(descriptions); }

// ---- generators and exchanges

namespace {

SchematicDoorLinks& schematicSlot() {
    static SchematicDoorLinks l;
    return l;
}
PanelScheduleWriter& panelWriterSlot() {
    static PanelScheduleWriter w;
    return w;
}
EPLANLINKS& eplanSlot() {
    static EPLANLINKS l;
    return l;
}

}  // namespace

void setSchematicLinks(SchematicDoorLinks links) { schematicSlot() = std::move(links); }

bool SchematicGeneratorDoor::INITDATA() {
    // The function receives this object, so it can read the grouping setting and leave its
    // generator here.
    const bool ok = schematicSlot().initData ? schematicSlot().initData(*this) : false;
    // The status follows the latest call, so a success clears an earlier -1.
    _XSIRC = ok ? 0 : -1;
    return ok;
}

void SchematicLogDoor::LAUNCHDIALOG(std::uintptr_t owner, bool calledByCad) {
    if (schematicSlot().launchLog)
        schematicSlot().launchLog(owner, calledByCad);
    else
        app::NOTIMPLEMENTED(owner);
}

void setPanelScheduleWriter(PanelScheduleWriter writer) { panelWriterSlot() = std::move(writer); }

bool PanelScheduleDoor::GENPSF(const Value& structure, const Value& panels, const std::string& revision,
                               const Value& date) {
    // Calling an empty std::function throws, so the missing writer is caught here and reported as
    // false.
    if (!panelWriterSlot()) return false;
    return panelWriterSlot()(*this, structure, panels, revision, date);
}

void setEplanLinks(EPLANLINKS links) { eplanSlot() = std::move(links); }

EplanDoor::EplanDoor(std::string file) : file_(std::move(file)) {
    // Asked once, at construction. Links installed later do not change the status of an existing
    // object, so they have to be in place before it is made.
    if (!eplanSlot().available || !eplanSlot().available(file_)) _XSIRC = -1;
}

bool EplanDoor::GEN(const std::vector<std::shared_ptr<drawings::OXDWG>>& drawings) {
    // The export function is tested separately, since a set may answer for availability and still
    // bring no export.
    if (_XSIRC == -1 || !eplanSlot().gen) return false;
    return eplanSlot().gen(*this, drawings);
}

}  // namespace tamo::results
