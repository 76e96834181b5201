/*
 * Rebuilds the AFL table of the current project when the CAD side asks for it and reports the
 * number of records in a small dialog. OXZUVAFLMASS works in a fixed order: check the received
 * values, create and open the table, append the text file, stamp the drawing data on the records,
 * build the index, show the dialog. The routine keeps the table; the dialog only borrows it and
 * passes itself on as the data source of the report output. Once the table is open, every way out
 * closes it first.
 */
#include "editions/zuv/afl.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include <QDialog>
#include <QWidget>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "common/date.h"
#include "common/winhelpers.h"
#include "data/dbstruct.h"
#include "data/oxreports.h"
#include "data/pv.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::editions::zuv {

namespace {

constexpr unsigned kAflError = gui::MB_ICONERROR | gui::MB_TASKMODAL;

void aflCannotWrite(const std::string& file) {
    (void)app::MBOX(
        0, app::withFailureReason(app::_T("Die Datei konnte nicht geschrieben werden:", "MBOX") + "\r\n" + file),
        app::_T("Fehler", "MBOX"), kAflError, true);
}

// The parameter n (1-based); empty when the CAD side did not send it.
std::string aflParameter(const std::vector<std::string>& p, std::size_t n) {
    // n must be at least 1. With three parameters received, n = 3 gives the last one and n = 4 an
    // empty string.
    return n <= p.size() ? p[n - 1] : std::string();
}

}  // namespace

const dbf::Structure& aflTableLayout() {
    // The order counts as much as the widths, since both decide how a text line is cut: PITNR
    // takes columns 1 to 10, X 11 to 30 and Y 31 to 50.
    static const dbf::Structure s = {
        {"PITNR", 'C', 10, 0},    {"X", 'N', 20, 2},       {"Y", 'N', 20, 2},      {"CODIERUNG", 'C', 10, 0},
        {"SYSTEM", 'C', 10, 0},   {"GEB_RW1", 'C', 10, 0}, {"STRKR1", 'C', 10, 0}, {"GER1", 'C', 10, 0},
        {"ZAEHLNR1", 'C', 10, 0}, {"GEB_RW2", 'C', 10, 0}, {"STRKR2", 'C', 10, 0}, {"GER2", 'C', 10, 0},
        {"ZAEHLNR2", 'C', 10, 0}, {"BLOCK", 'C', 8, 0},    {"DWGINT", 'C', 30, 0}, {"INDINT", 'C', 2, 0},
        {"DATINT", 'D', 8, 0},    {"DWGEXT", 'C', 30, 0},  {"INDEXT", 'C', 2, 0},  {"DATEXT", 'D', 8, 0},
    };
    return s;
}

bool OXZUVAFLMASS() {
    std::string status;
    std::vector<std::string> p;
    if (!app::OXCDGETPARAMETERS(status, p)) return false;
    // The drawing data every record receives; a number or index too long for
    // its field is refused before anything is replaced.
    const std::vector<std::pair<std::string, Value>> drawing = {
        {"DWGINT", Value(aflParameter(p, 1))},       {"INDINT", Value(aflParameter(p, 2))},
        {"DATINT", Value(ctod(aflParameter(p, 3)))}, {"DWGEXT", Value(aflParameter(p, 4))},
        {"INDEXT", Value(aflParameter(p, 5))},       {"DATEXT", Value(ctod(aflParameter(p, 6)))},
    };
    for (const auto& [field, value] : drawing) {
        const std::string& name = field;  // clang 14 cannot capture a structured binding
        // The result is used without a test for end(), so a name added to the list above must also
        // exist in the layout.
        const auto it = std::find_if(aflTableLayout().begin(), aflTableLayout().end(),
                                     [&](const dbf::FieldDef& f) { return f.name == name; });
        // Counted in characters, not bytes: "Ä1" is three bytes in UTF-8 but fits INDINT with its
        // width of 2, while "12A" is refused. The type test comes first so that text() is not
        // asked of a date.
        if (it->type == 'C' && cp::utf8Length(value.text()) > static_cast<std::size_t>(it->length)) {
            (void)app::MBOX(0, app::_T("Wert zu lang für Feld ", "MBOX") + name + ": " + value.text(),
                            app::_T("Fehler", "MBOX"), kAflError, true);
            return false;
        }
    }

    const std::string table = app::projectFile("AFLMASS.DBF");
    const std::string text = app::projectFile("AFLMASS.TXT");
    if (!data::CREATEDBF(table, aflTableLayout())) {
        aflCannotWrite(table);
        return false;
    }
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(table, "", false, db)) return false;
    // No text file: no AFL symbols in the drawing.
    std::error_code ec;
    if (std::filesystem::exists(text, ec) &&
        !data::APPENDSIMPLESDF(*db, text, std::nullopt, data::SdfLayout::FixedWidth)) {
        app::CLOSEDB(db.get());
        aflCannotWrite(table);
        return false;
    }
    bool written = true;
    // A table without records leaves written true. The first record that cannot be filled or
    // committed ends the loop and keeps the later ones from being touched.
    for (db->goTop(); written && !db->eof(); db->skip()) written = db->PUTFITTING(drawing) && db->commit();
    if (!written) {
        app::CLOSEDB(db.get());
        aflCannotWrite(table);
        return false;
    }
    if (!db->createIndex(app::projectFile("AFLMASS.NTX"), "str(X) + str(Y)")) {
        app::CLOSEDB(db.get());
        return app::FILENOTCREATED(0, app::projectFile("AFLMASS.NTX"), kAflError);
    }
    {
        // The inner block destroys the dialog before the table is closed, because the dialog holds
        // a reference to it. If the report definitions did not load, the dialog is skipped and the
        // routine still returns true.
        ZUVAFLDIALOG dlg(nullptr, *db);
        if (dlg._XSIRC != -1) {
            common::LTVBALWAYSONTOP(1, dlg.window());
            dlg.SHOW();
        }
    }
    app::CLOSEDB(db.get());
    return true;
}

ZUVAFLWIN::ZUVAFLWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZUVAFLWIN", false) {}

ZUVAFLDIALOG::ZUVAFLDIALOG(QWidget* owner, app::OXDBSERVER& table) : ZUVAFLWIN(owner), table_(table) {
    setClassName("ZUVAFLDIALOG");
    reports_ = std::make_unique<data::OXREPORTS>(data::masterReportTablePath());
    // Leaves before any button is connected; the caller must test _XSIRC before showing the
    // dialog.
    if (reports_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    if (app::zuvEditionSwitch()) {
        data::PV pv;
        // A project not found in the register leaves both texts empty, which is no error.
        if (pv.SEEKPATH(app::currentProjectDirectory())) {
            cpb_ = pv.CPDESCR();
            cpn_ = pv.CPNR();
        }
    }
    // Translated here, with its count: the dialog's own translation leaves it.
    ADDNOTRANSLATECONTROL(get<gui::FixedText>("FTPROMPT"));
    get<gui::FixedText>("FTPROMPT").setCaption(std::to_string(table_.lastRec()) + app::_T(" AFL-Symbole ermittelt."));
    on("PBEXCEL", gui::Event::Clicked, [this] { PBEXCEL(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
}

// Defined here, where OXREPORTS is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
ZUVAFLDIALOG::~ZUVAFLDIALOG() = default;

// The output dialog gets this object as its owner and reads the table, reports and project texts
// through it. Its result is ignored: this dialog ends with 0 either way.
void ZUVAFLDIALOG::PBEXCEL() {
    (void)app::showLaterDialog("OXREPORTSDIALOG", app::handleOf(window()),
                               {Value(5.0), Value(std::make_shared<results::OXREPORTSARGS>(this))});
    ENDDIALOG(0);
}

void ZUVAFLDIALOG::PBCANCEL() { ENDDIALOG(2); }

void installZuvAfl() {
    cadlink::registerRoutine("OXZUVAFLMASS", [](cadlink::TAMOCADCOM&) { (void)OXZUVAFLMASS(); });
}

}  // namespace tamo::editions::zuv
