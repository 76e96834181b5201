#include "app/oxxl.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <fmt/format.h>

#include "app/mbox.h"
#include "app/translator.h"
#include "common/strings.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "platform/process/process.h"

namespace tamo::app {

namespace {

// The general token of the bills of quantities: such a value is never written.
constexpr std::string_view kGeneralToken = "<Allgemein>";

bool g_openWorkbooks = true;

bool displayPresent() {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa && std::string_view(qpa).rfind("offscreen", 0) == 0) return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

void setWorkbookOpening(bool on) { g_openWorkbooks = on; }

// ---- cell values --------------------------------------------------------------------------------

OXXLCELL::OXXLCELL(const std::string& value, std::string format, bool right, bool bold)
    : _XCVALUE(value), _XCFORMAT(std::move(format)), _XLRIGHT(right), _XLBOLD(bold) {
    FIXASCII();
}

OXXLCELL::OXXLCELL(double value, std::string format, bool right, bool bold)
    : _XCVALUE(fmt::format("{}", value)), _XCFORMAT(std::move(format)), _XLRIGHT(right), _XLBOLD(bold) {
    replaceAll(_XCVALUE, ",", ".");
}

void OXXLCELL::FIXASCII() { replaceAll(_XCVALUE, "\"", "''"); }

OXXLCELL& OXXLCELL::FORMATMEMO() {
    replaceAll(_XCVALUE, "\r\n", "\n");
    if (!_XCVALUE.empty() && _XCVALUE.back() == '\n') _XCVALUE.pop_back();
    return *this;
}

// ---- the writer ---------------------------------------------------------------------------------

OXXL::OXXL(const std::string& templatePath, const std::string& targetPath, const std::string&)
    : wb_(std::make_unique<office::Workbook>()), target_(targetPath) {
    std::error_code ec;
    std::filesystem::remove(targetPath, ec);
    if (!wb_->load(templatePath)) {
        // Two lines, each its own term.
        app::MBOX(app::OYPARENTWINDOW(),
                  app::_T("Excel-Export wurde durch den Anwender abgebrochen", "MBOX") + "\r\n" +
                      app::_T("oder die Datei ist bereits geöffnet (abweichender Pfadname).", "MBOX"),
                  app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONINFORMATION, true);
        _XSIRC = -1;
        return;
    }
    open_ = true;
}

OXXL::~OXXL() {
    if (open_) DESTROY();
}

bool OXXL::CELL(const std::string& column, long row, OXXLCELL& value, bool, int, bool force) {
    if (!open_) return false;
    if (!force && (common::trimSpaces(value._XCVALUE).empty() ||
                   value._XCVALUE.find(kGeneralToken) != std::string::npos))
        return false;
    std::string text = value._XCVALUE;
    replaceAll(text, ";", "|");
    lastRow_ = row;
    // A long text gets no number format, as Excel refuses one there.
    office::CellFormat f;
    f.numberFormat = value._XCVALUE.size() <= 250 || value._XCFORMAT == "STANDARD" ? value._XCFORMAT : "";
    if (f.numberFormat == "STANDARD") f.numberFormat = "General";
    f.bold = value._XLBOLD;
    f.right = value._XLRIGHT;
    return wb_->setCell(column, row, text, f);
}

OXXL& OXXL::AUTOFORM(bool noRowFit) {
    if (open_) wb_->autoFit(noRowFit);
    return *this;
}

bool OXXL::WRITEHEADERITEM(const std::string& placeholder, const std::string& value) {
    return open_ && wb_->replaceInHeaders(placeholder, value);
}

OXXL& OXXL::STDHEADER(const std::string& projectDescription, const std::string& dateText) {
    WRITEHEADERITEM("$PB$", projectDescription);
    WRITEHEADERITEM("$D$", dateText);
    return *this;
}

bool OXXL::DESTROY() {
    if (!open_) return false;
    open_ = false;
    if (!wb_->save(target_)) {
        app::MBOX(app::OYPARENTWINDOW(), "Die Excel-Datei kann nicht geschrieben werden.", "Fehler",
                  gui::MB_OK | gui::MB_ICONSTOP);
        return false;
    }
    if (g_openWorkbooks && displayPresent() && !gui::test::active()) {
        // The path goes to the opener as one argument; nothing is interpreted.
        process::Process opener;
        opener.start("xdg-open", {target_});
    }
    return true;
}

}  // namespace tamo::app
