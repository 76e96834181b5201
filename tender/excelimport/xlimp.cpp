#include "tender/excelimport/xlimp.h"

#include <QWidget>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "common/date.h"
#include "platform/fs/fs.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"

namespace tamo::tender {

namespace {

// The serial number of a spreadsheet date as our date. Serial 60 is the
// 29 February 1900 that spreadsheets count although it never was.
Date xlimpSerialDate(double serial) {
    const long day = static_cast<long>(std::floor(serial));
    if (day <= 0) return Date();
    return Date::fromJulian(day + (day < 60 ? 2415020L : 2415019L));
}

bool xlimpBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The done marks set while reading, saved into the workbook; FALSE, said,
// when it cannot be written.
bool xlimpSaveMarks(office::Workbook& wb, const std::string& path, bool marked) {
    if (!marked || wb.save(path)) return true;
    app::MBOX(app::OYPARENTWINDOW(), app::_T("Fehler beim Anlegen der Datei:", "MBOX") + "\r\n" + path,
              app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONSTOP, true);
    return false;
}

// Why a workbook cannot be read, as far as its bytes tell: `loaded` when
// the reader took the file but found no sheet in it.
std::string xlimpUnreadable(const std::string& path, bool loaded) {
    if (loaded) return "Die Excel-Arbeitsmappe enthält kein Tabellenblatt.";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "Die Datei ist nicht vorhanden.";
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "Die Datei kann nicht gelesen werden.";
    if (size == 0) return "Die Datei ist leer.";
    // Every workbook is a zip archive: it starts with "PK".
    const auto head = fs::readFile(path);
    if (!head) return "Die Datei kann nicht gelesen werden.";
    if (head->rfind("PK", 0) != 0) return "Die Datei ist keine Excel-Arbeitsmappe (.xlsx).";
    return "Die Excel-Arbeitsmappe ist beschädigt oder unvollständig.";
}

}  // namespace

std::string XLIMP::CVVALUE(const office::CellValue& value) const {
    using Kind = office::CellValue::Kind;
    switch (value.kind) {
    case Kind::Empty: return {};
    case Kind::Text: return xlimpBlank(value.text) ? std::string() : value.text;
    case Kind::Boolean: return value.number != 0 ? "1" : "";
    case Kind::Error: return value.text;
    case Kind::Uncomputed:
        // Never a number: the reader says why (GETDATA).
        return {};
    case Kind::Date: {
        const Date d = xlimpSerialDate(value.number);
        return d.isEmpty() ? std::string() : dtoc(d);
    }
    case Kind::Number: {
        if (value.number == 0 || !std::isfinite(value.number)) return {};
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, value.number, std::chars_format::fixed);
        return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
    }
    }
    return {};
}

bool XLIMP::POSTCHECK() { return true; }

bool XLIMP::GETDATA(gui::ListView& lv) {
    const std::string path = CHOOSEWORKBOOK(lv.widget() ? lv.widget()->window() : nullptr);
    if (path.empty()) return false;
    office::Workbook wb;
    const bool loaded = wb.load(path);
    if (!loaded || wb.sheetCount() == 0 || !wb.selectSheet(wb.activeSheet())) {
        // The file and why, so that the user knows which file to look at.
        app::MBOX(app::OYPARENTWINDOW(),
                  app::_T("Es ist keine Excel-Tabelle geöffnet.", "MBOX") + "\r\n" + path + "\r\n" +
                      app::_T(xlimpUnreadable(path, loaded), "MBOX"),
                  app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONINFORMATION, true);
        return false;
    }
    workbookPath_ = path;
    _XCWORKSHEET = std::filesystem::path(path).filename().string();
    lv.deleteAll();
    // A row listed without error is marked done as it is read, before any
    // import: the next reading drops it even when it was never imported.
    // The marks go into the workbook in memory, which is saved once at the
    // end (under a temporary name, then renamed).
    bool marked = false;
    const std::optional<std::string> badColumn = READROWS(wb, lv, marked);
    if (!badColumn && lv.itemCount() > 0) lv.setCurrentItemNo(1);
    // The done marks of the rows read are kept, also when the reading stops.
    const bool saved = xlimpSaveMarks(wb, path, marked);
    if (!badColumn) return saved;
    app::MBOX(app::OYPARENTWINDOW(), app::_T("Ungültiger Wert für Spalte:") + " " + *badColumn, app::_T("Fehler"),
              gui::MB_OK | gui::MB_ICONSTOP, true);
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
    return false;
}

std::string XLIMP::CHOOSEWORKBOOK(QWidget* owner) const {
    gui::FileDialogOptions opt;
    opt.caption = app::_T("Excel-Arbeitsmappe öffnen");
    opt.filters = {{app::_T("Excel-Arbeitsmappen"), "*.xlsx"}};
    if (!workbookPath_.empty()) {
        const std::filesystem::path last(workbookPath_);
        opt.initialDir = last.parent_path().string();
        opt.fileName = last.filename().string();
    }
    const auto chosen = gui::openFileDialog(owner, opt);
    return chosen.empty() ? std::string() : chosen.front();
}

std::optional<std::string> XLIMP::READROWS(office::Workbook& wb, gui::ListView& lv, bool& marked) {
    const auto doneField = _XOIMPFIELDS.GETFIELDBYINDEX(_SIDONEFIELD);
    for (long row = _XSISTARTROW; row <= _XSISTOPROW; ++row) {
        gui::ListViewItem item;
        item.texts[kRowColumn] = std::to_string(row);
        _XAROWCODES.clear();
        bool done = false, hasData = false;
        for (int i = 1; i <= _XOIMPFIELDS.IHOWMANYFIELDS(); ++i) {
            const auto field = _XOIMPFIELDS.GETFIELDBYINDEX(i);
            if (office::columnNumber(field->_XCCOL) == 0) return field->_XCCOL;
            const std::string text = READCELL(wb, *field, row, item, hasData);
            if (i == _SIDONEFIELD && !text.empty()) done = true;
            item.image = KIMPORTNONE;
        }
        if (!hasData || done) continue;
        if (!POSTCHECK()) (void)DISPLAYSTATUS(KSTATUSERROR, item, nullptr, app::_T("Unvollständige Daten."));
        lv.addItem(item);
        if (item.stateImage != KSTATUSERROR && doneField) {
            marked = wb.setCell(doneField->_XCCOL, row, dtoc(Date::today())) || marked;
        }
    }
    return std::nullopt;
}

std::string XLIMP::READCELL(office::Workbook& wb, const IMPFIELD& field, long row, gui::ListViewItem& item,
                            bool& hasData) {
    const std::string ref = field._XCCOL + std::to_string(row);
    const office::CellValue cell = wb.cellValue(ref);
    std::string text = CVVALUE(cell);
    // A formula saved without its value that the reader cannot compute: the
    // row is refused rather than read with an empty or zero value, and its
    // cell is not checked as one (no "Wert = 0.").
    const bool uncomputed = cell.kind == office::CellValue::Kind::Uncomputed;
    setNumberCell(cell.kind == office::CellValue::Kind::Number);
    if (!uncomputed) (void)VALIDATEFIELD(field, text, item);
    setNumberCell(false);
    if (uncomputed) {
        std::string formula = ref;
        if (cell.text.size() > 1) formula += " " + cell.text;
        (void)DISPLAYSTATUS(KSTATUSERROR, item, &field, app::_T("Formel ohne Wert:") + " " + formula);
    }
    hasData = hasData || uncomputed || !text.empty();
    item.texts[field._XSLVNAME] = text;
    return text;
}

}  // namespace tamo::tender
