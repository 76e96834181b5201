/*
 * Fills two cost-group tables with built-in rows, reads the one the project has chosen and lets
 * the user pick a row from it in a dialog. The choice of edition is not kept in memory: each load
 * reads it from the project's INI file, so a click on a radio button first writes the file and
 * then loads the list again. The rows loaded stay in entries_ in the order of the list box lines,
 * and whatever is shown or handed over is found through the list's position, which counts from 1.
 * The caller takes the outcome from the dialog's public members.
 */
#include "tender/legacy/din276.h"

#include <QDialog>

#include <utility>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/profile/profile.h"

namespace tamo::tender::legacy {

namespace {

// No pointer may be null: checkTable looks at the first character of titelz2 and descr to see
// whether there is a text, so a missing one is written as "".
struct DefaultRow {
    const char* kgr;
    const char* titelz1;
    const char* titelz2;
    const char* descr;
};

// The new edition: the groups of the electrical and communications
// installations, three-digit codes.
constexpr DefaultRow kNewRows[] = {
    {"220", "ÖFFENTLICHE ERSCHLIESSUNG", "", ""},
    {"225", "Stromversorgung", "", ""},
    {"226", "Telekomunikation", "", ""},
    {"440", "STARKSTROMANLAGEN", "", ""},
    {"441", "Hoch- und Mittelspannungsanlagen", "", "Schaltanlagen, Transformatoren"},
    {"442", "Eigenstromversorgungsanlagen", "",
     "Stromerzeugungsagregate einschließlich Kühlung, Abgasanlagen\r\nund Brennstoffversorgung, zentrale Batterie- "
     "und unterbrech-\r\nungsfreie Stromversorgunganlagen, photovoltaische Anlagen"},
    {"443", "Niederspannungsschaltanlagen", "",
     "Niederspannungshauptverteiler, Blindstromkompensationsanlagen,\r\nMaximumüberwachungsanlagen"},
    {"444", "Niederspannungsinstallationsanlagen", "",
     "Kabel, Leitungen, Unterverteiler, Verlegesysteme, Installations-\r\ngeräte"},
    {"445", "Beleuchtungsanlagen", "", "Ortsfeste Leuchten, einschl. Leuchtmittel"},
    {"446", "Blitzschutz- und Erdungsanlagen", "", "Auffangeinrichtungen, Ableitungen, Erdungen"},
    {"449", "Starkstromanlagen, sonstiges", "", "Frequenzumformer"},
    {"450", "FM-/INFORMATIONSTECHNISCHE ANLAGEN", "",
     "Die einzelnen Anlagen enthalten die zugehörigen Verteiler, Kabel\r\nLeitungen"},
    {"451", "Telekommunikationsanlagen", "", ""},
    {"452", "Such- und Signalanlagen", "",
     "Personenrufanlagen, Lichtruf- und Klingelanlagen, Türsprech- und\r\nTüröffneranlagen"},
    {"453", "Zeitdienstanlagen", "", "Uhren- und Zeiterfassungsanlagen"},
    {"454", "Elektroakustische Anlagen", "",
     "Beschallungsanlagen, Konferenz- und Dolmetscheranlagen, Gegen-\r\nWechselsprechanlagen"},
    {"455", "Fernseh- und Antennenanlagen", "",
     "Fernsehanlagen soweit nicht in den Such-, Melde-, Signal- und\r\nGefahrenmeldeanlagen erfaßt, einschl. Sende- "
     "und Empfangs-\r\nantennenanlagen, Umsetzer"},
    {"456", "Gefahrenmelde- und Alarmanlagen", "",
     "Brand-, Überfall-, Einbruchmeldeanlagen, Wächterkontrollanlagen\r\nZugangskontroll- und "
     "Raumbeobachtungsanlagen"},
    {"457", "Übertragungsnetze", "",
     "Kabelnetze zur Übertragung von Daten, Sprache, Text und Bild,\r\nsoweit nicht in anderen Kostengruppen erfaßt"},
    {"459", "Fernmelde- und informationstechnische", "Anlagen, sonstiges",
     "Verlegesysteme, soweit nicht in Kostengruppe 444 erfaßt,\r\nFernwirkanlagen, Parkleitsysteme"},
    {"540", "TECHNISCHE ANLAGEN IN AUSSENANLAGEN", "", ""},
    {"546", "Starkstromanlagen", "",
     "Stromversorgungsnetze, Freilufttrafostationen, Eigenstromer-\r\nzeugungsanlagen, Außenbeleuchtungs- und "
     "Flutlichtanlagen\r\neinschl. Maste und Befestigung"},
    {"547", "Fernmelde- und informationstechnische", "Anlagen",
     "Leitungsnetze, Beschallungs-, Zeitdienst-, und Verkehrssignal-\r\nanlagen, elektronische Anzeigetafeln, "
     "Objektsicherungsanlagen,\r\nParkleitsysteme"},
    {"548", "Nutzungsspezifische Anlagen", "",
     "Medienversorgungsanlagen, Tankstellenanlagen, badtechnische\r\nAnlagen"},
    {"549", "Technische Anlagen in Außenanlagen", "", ""},
    {"730", "Architekten- und Ingenieurleistungen", "", ""},
    {"736", "Technische Ausrüstung - Honorar", "", ""},
};

// The old edition: dotted codes.
constexpr DefaultRow kOldRows[] = {
    {"2.1", "Öffentliche Erschließung", "", ""},
    {"2.1.5", "Elektrische Stromversorgung", "", ""},
    {"2.1.6", "Fernmeldetechnik", "", ""},
    {"3.2", "Installationen", "", ""},
    {"3.2.5", "Elektrischer Strom", "(außer für Heizzwecke) und Blitzschutz", ""},
    {"3.2.6", "Fernmeldetechnik", "", "- Fernsprech- und Kommunikationstechnik\r\n- Sonstige Fernmeldetechnik"},
    {"4.5", "Beleuchtung", "", ""},
    {"4.5.1", "Allgemeine Beleuchtung", "", ""},
    {"4.5.2", "Besondere Beleuchtung", "", ""},
    {"4.5.3", "Sicherheitsbeleuchtung", "", ""},
    {"5", "Aussenanlagen", "", ""},
    {"5.1.3", "Schrankenanlage", "", ""},
    {"5.3.5", "Elektrischer Strom", "", ""},
    {"5.3.6", "Fernmeldetechnik", "", ""},
    {"5.7", "Verkehrsanlagen", "", ""},
    {"5.7.5", "Beleuchtung", "", ""},
};

// Put together on each call, so it follows a change of the current project directory.
std::string lvIni() { return fs::join(app::currentProjectDirectory(), "LV.INI").string(); }

using common::rtrimSpaces;
using common::trimSpaces;

// N is taken from the array itself, so a row can be added without a count to keep in step. The
// rows are appended in array order, which is the order GETDIN276 lists them in.
template <std::size_t N>
bool checkTable(const char* name, const DefaultRow (&rows)[N]) {
    const std::string table = app::masterDataFile(name);
    if (common::FINDFILE(table)) return true;
    // Created OEM, so that the engine converts the texts on reading and writing.
    const bool wasAnsi = dbf::ansi();
    // The flag is set apart from any one table, so it is put back straight after the creation and
    // before the result is looked at; a failed creation then leaves the caller's setting as it was
    // too.
    dbf::setAnsi(false);
    const bool created = data::CREATEDBF(table, kg276Fields());
    dbf::setAnsi(wasAnsi);
    if (!created) return false;
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(table, "", false, db)) return false;
    bool ok = true;
    for (const DefaultRow& row : rows) {
        std::vector<std::pair<std::string, Value>> values = {{"KGR", Value(std::string(row.kgr))},
                                                             {"TITELZ1", Value(std::string(row.titelz1))}};
        // Empty texts are left out of the record: "225" writes KGR and TITELZ1 alone, "459" writes
        // all four fields.
        if (*row.titelz2) values.emplace_back("TITELZ2", Value(std::string(row.titelz2)));
        if (*row.descr) values.emplace_back("DESCR", Value(std::string(row.descr)));
        // The new record must exist before its fields are set, and the commit comes last. The
        // first step that fails ends the filling.
        if (!db->appendBlank() || !db->PUTFITTING(values) || !db->commit()) {
            ok = false;
            break;
        }
    }
    // Reached after a failed row as well; a failed flush alone is enough to turn the result to
    // false.
    if (!db->flush()) ok = false;
    return ok;
}

}  // namespace

// Built on the first call and kept, so the reference stays valid. checkTable and GETDIN276 address
// the fields by these names, which have to change together.
const dbf::Structure& kg276Fields() {
    static const dbf::Structure fields = {
        {"KGR", 'C', 10, 0}, {"TITELZ1", 'C', 40, 0}, {"TITELZ2", 'C', 40, 0}, {"DESCR", 'M', 10, 0}};
    return fields;
}

bool GETDIN276NEW() {
    const std::string value = profile::getString(lvIni(), "DIN276", "NEU", "TAMO_NIL", 40);
    // The default marks a missing key, which is settled here before any text is converted to a
    // number.
    if (value == "TAMO_NIL") return false;
    return app::textToNumber(value) != 0;
}

bool SETDIN276NEW(bool lNew) { return profile::writeString(lvIni(), "DIN276", "NEU", lNew ? "1" : "0"); }

bool CHECK_KG276() { return checkTable(kKg276New, kNewRows); }

bool CHECK_KG276A() { return checkTable(kKg276Old, kOldRows); }

bool GETDIN276(std::vector<CostGroupEntry>& aData) {
    // The edition is read once, here, so the whole load works on one table.
    const std::string table = app::masterDataFile(GETDIN276NEW() ? kKg276New : kKg276Old);
    aData.clear();
    (void)CHECK_KG276();
    (void)CHECK_KG276A();
    // The results of the two checks are not used: only opening the chosen table decides, so
    // trouble with the other edition does not stop this one.
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(table, "", true, db)) return false;
    for (db->goTop(); !db->eof(); db->skip()) {
        CostGroupEntry e;
        // The positions are relied on elsewhere: 0 is the code, 1 and 2 the title lines, 3 the
        // description. DISPLAYDATA and PBOK index by them.
        e.values = {db->getString("KGR"), db->getString("TITELZ1"), db->getString("TITELZ2"), db->getMemo("DESCR")};
        // For the code "441" this gives "441", a tab and "Hoch- und Mittelspannungsanlagen". Only
        // the display text is trimmed; PBOK trims the values it hands over.
        e.display = trimSpaces(e.values[0]) + "\t" + rtrimSpaces(e.values[1]);
        aData.push_back(std::move(e));
    }
    return true;
}

DIN276WIN::DIN276WIN(QWidget* owner) : _OXLDIALOG(owner, "Din276Win") {}

// The radio button is preset before the handlers are attached, so presetting it cannot reach
// BUTTONCLICK and write the INI file. The load comes last and reports failure through IRC, as a
// constructor returns nothing.
DIN276DIALOG::DIN276DIALOG(QWidget* owner) : DIN276WIN(owner) {
    setClassName("DIN276DIALOG");
    (void)radioGroup("THERADIOBUTTONGROUP1")->check(GETDIN276NEW() ? "RBNEW" : "RBOLD");
    on("LBKGR", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("RBNEW", gui::Event::Clicked, [this] { BUTTONCLICK("RBNEW"); });
    on("RBOLD", gui::Event::Clicked, [this] { BUTTONCLICK("RBOLD"); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    INITDATA();
}

// Loads into a local list first: when a reload fails, entries_ and the list box both keep their
// former rows and still match.
void DIN276DIALOG::INITDATA() {
    std::vector<CostGroupEntry> data;
    if (!GETDIN276(data)) {
        IRC = -1;
        return;
    }
    entries_ = std::move(data);
    auto& list = get<gui::ListBox>("LBKGR");
    list.clear();
    for (const CostGroupEntry& e : entries_) list.addItem(e.display);
    // Items count from 1, so this selects entries_[0]. An empty table selects nothing.
    if (!entries_.empty()) list.setCurrentItemNo(1);
    // Called directly, so the text fields are filled without relying on a selection event.
    DISPLAYDATA();
}

// List position 2 shows entries_[1]. With no valid position the three fields are set to empty
// text, which also clears what the other edition had left there.
void DIN276DIALOG::DISPLAYDATA() {
    const int no = get<gui::ListBox>("LBKGR").currentItemNo();
    const bool any = no >= 1 && no <= static_cast<int>(entries_.size());
    const auto text = [&](std::size_t field) {
        return any ? entries_[static_cast<std::size_t>(no - 1)].values[field] : std::string();
    };
    get<gui::Edit>("SLEZ1").setText(text(1));
    get<gui::Edit>("SLEZ2").setText(text(2));
    get<gui::Edit>("MLEDESCR").setText(text(3));
}

void DIN276DIALOG::LISTBOXSELECT() { DISPLAYDATA(); }

// The choice is saved before the reload because GETDIN276 reads it back from the file. After a
// failed write the user is told, and the list follows what the file then holds. Any name but
// "RBNEW" selects the old edition.
void DIN276DIALOG::BUTTONCLICK(const std::string& button) {
    const bool lNew = button == "RBNEW";
    if (!SETDIN276NEW(lNew)) (void)app::NOTSAVED(app::handleOf(window()), lvIni());
    INITDATA();
}

// The three result strings are set before the dialog ends; without a selection they are left
// untouched.
void DIN276DIALOG::PBOK() {
    const int no = get<gui::ListBox>("LBKGR").currentItemNo();
    if (no < 1 || no > static_cast<int>(entries_.size())) {
        ENDDIALOG(2);
        return;
    }
    const auto& values = entries_[static_cast<std::size_t>(no - 1)].values;
    CKGR = rtrimSpaces(values[0]);
    CZEILE1 = rtrimSpaces(values[1]);
    CZEILE2 = rtrimSpaces(values[2]);
    ENDDIALOG(0);
}

void DIN276DIALOG::PBCANCEL() { ENDDIALOG(2); }

// IRC is set before the dialog is ended, so the result is in place when the caller regains
// control.
void DIN276DIALOG::ENDDIALOG(int nResult) {
    IRC = nResult;
    (void)endDialog(nResult);
}

}  // namespace tamo::tender::legacy
