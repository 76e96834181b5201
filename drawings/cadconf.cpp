#include "drawings/cadconf.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/text/translator.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::drawings {

DWGMANCADCONF& DWGMANCADCONF::INIT() {
    static const char* const kFixed[][2] = {
        {"PBEZ", "Projektbezeichnung"},
        {"PNR", "Projektnummer"},
        {"ZNRI", "Zeichnungsnummer intern"},
        {"ZNRE", "Zeichnungsnummer extern"},
        {"TITEL", "Titel 1"},
        {"TITEL2", "Titel 2"},
        {"TITEL3", "Titel 3"},
        {"BLATT", "Blattgrösse"},
        {"MASS", "Maßstab"},
        {"DWG", "Dateiname"},
        {"PATH", "Dateipfad"},
        {"DATE", "Datum Datei"},
        {"PATHDWG", "Pfad + Dateiname"},
        {"DWGDATE", "Dateiname + Datum"},
        {"PATHDWGDATE", "Pfad + Dateiname + Datum"},
        {"IST", "Blatt Nr"},
        {"VON", "Von Blatt"},
        {"INDEX-ERST", "Index (Erstellung)"},
        {"STATUS-ERST", "Status (Erstellung)"},
        {"BEARB-ERST", "Bearbeiter (Erstellung)"},
        {"BEARB_DATUM-ERST", "Datum der Bearbeitung (Erstellung)"},
        {"GEZ-ERST", "Gezeichnet (Erstellung)"},
        {"GEZ_DATUM-ERST", "Datum der Zeichnung (Erstellung)"},
        {"GEPR-ERST", "Geprüft (Erstellung)"},
        {"GEPR_DATUM-ERST", "Geprüft Datum (Erstellung)"},
        {"BEM-ERST", "Bemerkung (Erstellung)"},
    };
    static const char* const kRevision[][2] = {
        {"INDEX", "Index"},      {"STATUS", "Status"},
        {"BEARB", "Bearbeiter"}, {"BEARB_DATUM", "Datum der Bearbeitung"},
        {"GEZ", "Gezeichnet"},   {"GEZ_DATUM", "Datum der Zeichnung"},
        {"GEPR", "Geprüft"},     {"GEPR_DATUM", "Geprüft Datum"},
        {"BEM", "Bemerkung"},
    };
    tags_.clear();
    for (const auto& f : kFixed) tags_.emplace_back(f[0], app::_T(f[1]));
    const std::string current = app::_T("Aktuell", "DWGMAN");
    for (int g = 1; g <= 20; ++g)
        for (const auto& r : kRevision) {
            if (g == 1) {
                tags_.emplace_back(r[0], app::_T(r[1]));
            } else {
                const std::string n = std::to_string(g - 1);
                tags_.emplace_back(std::string(r[0]) + "-" + n, app::_T(r[1]) + " (" + current + " -" + n + ")");
            }
        }
    _XAATTS.clear();
    return *this;
}

void DWGMANCADCONF::ADDATT(DWGMANCADCONFATTPTR att) {
    _XAATTS.push_back(std::move(att));
    SORTATTS();
}

DWGMANCADCONF& DWGMANCADCONF::SORTATTS() {
    std::stable_sort(_XAATTS.begin(), _XAATTS.end(),
                     [](const DWGMANCADCONFATTPTR& a, const DWGMANCADCONFATTPTR& b) { return a->_XCATT < b->_XCATT; });
    for (std::size_t i = 0; i < _XAATTS.size(); ++i) _XAATTS[i]->_XIINDEX = static_cast<int>(i) + 1;
    return *this;
}

void DWGMANCADCONF::DELETEATT(const DWGMANCADCONFATT& att) {
    const int i = att._XIINDEX;
    if (i >= 1 && i <= static_cast<int>(_XAATTS.size())) _XAATTS.erase(_XAATTS.begin() + (i - 1));
}

std::vector<std::pair<std::string, std::string>> DWGMANCADCONF::ATAGS() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(tags_.size());
    for (const auto& [tag, descr] : tags_) out.emplace_back(descr, tag);
    return out;
}

std::string DWGMANCADCONF::GETDESCR(const std::string& tag) const {
    for (const auto& [t, descr] : tags_)
        if (t == tag) return descr;
    return app::_T("<UNDEFINIERT>", "DWGMAN");
}

bool DWGMANCADCONF::LOADFROMFILE(const std::string& path) {
    app::OYINIFILE ini(path);
    _XCBLOCK = ini.GETSTRINGVALUE("Block", "Name");
    if (!common::ISVALIDFILENAME(_XCBLOCK + ".CLD", false)) return false;
    _XLACTIVE = ini.GETBOOLVALUE("Block", "Active", true);
    const int n = app::COUNTEDENTRIES(ini, "Attribs", "HowMany", [](int i) {
        return app::COUNTEDENTRY{"Attribs", "Att" + std::to_string(i) + "Name"};
    });
    std::vector<DWGMANCADCONFATTPTR> atts;
    for (int i = 1; i <= n; ++i) {
        auto a = std::make_shared<DWGMANCADCONFATT>();
        const std::string key = "Att" + std::to_string(i);
        a->_XCATT = ini.GETSTRINGVALUE("Attribs", key + "Name");
        a->_XCTAG = ini.GETSTRINGVALUE("Attribs", key + "Val");
        a->_XCDESCR = GETDESCR(a->_XCTAG);
        a->_XIINDEX = i;
        atts.push_back(std::move(a));
    }
    _XAATTS = std::move(atts);
    return true;
}

bool DWGMANCADCONF::WRITE2FILE(const std::string& path, const std::string& block, bool inactive) const {
    std::vector<profile::Entry> entries = {
        {"Block", "Name", block},
        {"Block", "Active", inactive ? "0" : "1"},
        {"Attribs", "HowMany", app::OYINIFILE::numberText(static_cast<double>(_XAATTS.size()))}};
    for (std::size_t i = 0; i < _XAATTS.size(); ++i) {
        const std::string key = "Att" + std::to_string(i + 1);
        entries.push_back({"Attribs", key + "Name", _XAATTS[i]->_XCATT});
        entries.push_back({"Attribs", key + "Val", _XAATTS[i]->_XCTAG});
        entries.push_back({"Attribs", key + "Descr", _XAATTS[i]->_XCDESCR});
    }
    // The old file is replaced only by a complete new one.
    return profile::replaceStrings(path, entries);
}

}  // namespace tamo::drawings
