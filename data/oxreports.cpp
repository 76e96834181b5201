#include "data/oxreports.h"

#include <algorithm>
#include <cstdlib>

#include "app/translator.h"
#include "common/strings.h"
#include "app/oopendbf.h"
#include "platform/gui/controls.h"

namespace tamo::data {

namespace {

std::vector<long> parseTypes(const std::string& text) {
    std::vector<long> out;
    std::string token;
    for (char c : text + ",") {
        if (c == ',' || c == ';' || c == ' ') {
            if (!token.empty()) out.push_back(std::strtol(token.c_str(), nullptr, 10));
            token.clear();
        } else {
            token += c;
        }
    }
    return out;
}

// "1=A;2=B;12=AC"
std::vector<std::pair<long, std::string>> parseColumns(const std::string& text) {
    std::vector<std::pair<long, std::string>> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = common::trimSpaces(text.substr(start, end - start));
        const std::size_t eq = item.find('=');
        if (eq != std::string::npos && eq > 0)
            out.emplace_back(std::strtol(item.substr(0, eq).c_str(), nullptr, 10),
                             common::trimSpaces(item.substr(eq + 1)));
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string OYREPORT::GETCOL(long fieldId) const {
    for (const auto& [id, col] : columns)
        if (id == fieldId) return col;
    return {};
}

bool OYREPORT::hasType(long type) const {
    return std::find(_XAGTYPES.begin(), _XAGTYPES.end(), type) != _XAGTYPES.end();
}

std::string OXREPORT::XLSFILENAME() const {
    std::string name;
    switch (_XIRID) {
        case 20: name = "Zeichnungsliste"; break;
        case 21: name = "Zeichnungsliste-Historie"; break;
        case 22: name = "Zeichnungs-Ein-Ausgang"; break;
        default: return {};
    }
    return app::_L(app::_T(name)) + ".xlsx";
}

OXREPORTS::OXREPORTS(const std::string& tablePath) {
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(tablePath, "", true, db)) {
        _XSIRC = -1;
        return;
    }
    for (db->goTop(); !db->eof(); db->skip(1)) {
        if (db->deleted()) continue;
        auto r = std::make_shared<OXREPORT>();
        r->_XIRID = static_cast<long>(db->getNumber("RID"));
        r->_XIRGROUP = static_cast<long>(db->getNumber("RGROUP"));
        r->_XCRDESCR = db->getString("RDESCR", true);
        r->_XCFNAME = db->getString("FNAME", true);
        r->_XAGTYPES = parseTypes(db->getString("TYPES", true));
        r->_XISTARTROW = static_cast<long>(db->getNumber("STARTROW"));
        r->columns = parseColumns(db->getString("COLS", true));
        reports.push_back(std::move(r));
    }
    app::CLOSEDB(db.get());
}

std::vector<OXREPORTPTR> OXREPORTS::ofGroup(long group, long type) const {
    std::vector<OXREPORTPTR> out;
    for (const auto& r : reports)
        if (r->_XIRGROUP == group && r->hasType(type)) out.push_back(r);
    return out;
}

OXREPORTPTR OXREPORTS::byId(long id) const {
    for (const auto& r : reports)
        if (r->_XIRID == id) return r;
    return nullptr;
}

void OXREPORTS::REPS2LISTBOX(long group, long type, gui::ComboBox& list) const {
    list.clear();
    for (const auto& r : ofGroup(group, type)) list.addItem(r->_XCRDESCR, std::to_string(r->_XIRID));
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
}

OXREPORTPTR OXREPORTS::fromListValue(const std::string& value) const {
    if (value.empty()) return nullptr;
    return byId(std::strtol(value.c_str(), nullptr, 10));
}

const std::vector<ReportField>& reportTableLayout() {
    static const std::vector<ReportField> layout = {
        {"RID", 'N', 6, 0},      {"RGROUP", 'N', 6, 0}, {"RDESCR", 'C', 80, 0}, {"FNAME", 'C', 80, 0},
        {"TYPES", 'C', 40, 0},   {"STARTROW", 'N', 6, 0}, {"COLS", 'C', 254, 0},
    };
    return layout;
}

}  // namespace tamo::data
