#include "data/dbstruct.h"

#include <algorithm>
#include <fstream>

#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "common/fileutil.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::data {

bool CREATEDBF(const std::string& table, const dbf::Structure& structure) {
    // The engine writes the new table aside and puts it in place whole, and
    // only where nobody else has the old one open: removing it first would
    // lose it on a full disk and pull it from under another workstation.
    dbf::Table t;
    if (!t.create(fs::resolvePath(fs::normalizeSeparators(table)).string(), structure, dbf::Share::Exclusive))
        return false;
    t.close();
    return true;
}

dbf::Structure upgradedStructure(const dbf::Structure& current, const dbf::Structure& wanted, bool& changed) {
    dbf::Structure next = current;
    changed = false;
    for (const dbf::FieldDef& want : wanted) {
        auto it = std::find_if(next.begin(), next.end(), [&](const dbf::FieldDef& f) { return f.name == want.name; });
        if (it != next.end()) {
            // Only ever wider: a memo keeps any text, a narrower field would cut data.
            const bool toMemo = it->type == 'C' && want.type == 'M';
            const bool wider = it->type != 'M' && want.type != 'M' && want.length > it->length;
            if (toMemo || wider) {
                *it = want;
                changed = true;
            }
        } else if (want.name == "MATLINK") {
            next.insert(next.begin() + static_cast<long>(std::min<std::size_t>(24, next.size())), want);
        } else {
            next.push_back(want);
        }
    }
    if (next.size() != current.size()) changed = true;
    return next;
}

int CHECKDBFSTRUCTURE(const std::string& table, const dbf::Structure& wanted) {
    bool changed = false;
    {
        app::OXDBSERVERPTR db;
        if (!app::OOPEN_DBF(table, "", true, db)) return -1;
        upgradedStructure(db->structure(), wanted, changed);
    }
    if (!changed) return 0;
    // From here the table is held exclusively until the new one is in place;
    // while another workstation has it open it stays as it is.
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(table, "", false, db)) return -1;
    const dbf::Structure next = upgradedStructure(db->structure(), wanted, changed);
    if (!changed) return 0;  // upgraded meanwhile by another workstation
    return app::rebuildTable(*db, next, app::copyRowByName) ? 1 : -1;
}

RecordArray DBF2ARRAY(app::OXDBSERVER& table, int first, int last) {
    if (last == 0) last = table.fieldCount();
    RecordArray out;
    for (int pos = std::max(first, 1); pos <= last && pos <= table.fieldCount(); ++pos)
        out.emplace_back(table.FIELDGET(pos), table.field(pos).name);
    out.emplace_back(Value(static_cast<double>(table.recNo())), "__RECNO");
    return out;
}

bool ARRAY2DBF(app::OXDBSERVER& table, const RecordArray& record, int first, int last) {
    if (last == 0) last = std::min<int>(table.fieldCount(), static_cast<int>(record.size()));
    std::size_t j = 0;
    bool ok = true;
    for (int k = first; k <= last && j < record.size(); ++k, ++j) {
        const int pos = table.fieldPos(record[j].second);
        if (pos != 0) ok = table.FIELDPUT(pos, record[j].first) && ok;
    }
    return ok;
}

Value GETARRAYFIELDVAL(const RecordArray& record, const std::string& field) {
    for (const auto& [value, name] : record)
        if (name == field) return value;
    return Value();
}

bool SETARRAYFIELDVAL(RecordArray& record, const std::string& field, const Value& value) {
    for (auto& [v, name] : record) {
        if (name == field) {
            v = value;
            return true;
        }
    }
    return false;
}

bool APPENDSIMPLESDF(app::OXDBSERVER& table, const std::string& textFile, std::optional<cp::CodePage> page,
                     SdfLayout layout) {
    std::ifstream in(fs::resolvePath(fs::normalizeSeparators(textFile)), std::ios::binary);
    if (!in) return false;
    const bool wasAnsi = dbf::ansi();
    dbf::setAnsi(true);
    // Lines of a file read while the engine worked in OEM are OEM text.
    const cp::CodePage linePage = page ? *page : (wasAnsi ? cp::CodePage::CP1252 : cp::CodePage::CP850);
    // Columns count bytes of the file's code page, so a line is cut before
    // it is converted.
    auto putLine = [&](const std::string& line) {
        if (layout == SdfLayout::FirstField) return table.FIELDPUT(1, Value(cp::toUtf8(line, linePage)));
        std::size_t from = 0;
        for (int pos = 1; pos <= table.fieldCount() && from < line.size(); ++pos) {
            const auto width = static_cast<std::size_t>(table.field(pos).length);
            if (!table.FIELDPUT(pos, Value(cp::toUtf8(line.substr(from, width), linePage)))) return false;
            from += width;
        }
        return true;
    };
    std::string line;
    bool ok = true;
    try {
        while (ok && std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            ok = table.appendBlank() && putLine(line) && table.commit();
        }
    } catch (...) {
        dbf::setAnsi(wasAnsi);
        throw;
    }
    dbf::setAnsi(wasAnsi);
    return ok;
}

}  // namespace tamo::data
