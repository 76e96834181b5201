// Cable pulling cards (report id 45): OXCPC reads the card form's format
// file, builds the cards from the cable run list and writes the workbook.
#include "results/output/oxcpc.h"

#include <algorithm>
#include <cmath>

#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/text/termtable.h"
#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "cables/oxcabledrums.h"
#include "cables/oxkabelstamm.h"
#include "common/date.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/stationid.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "results/output/oxreportsdialog.h"
#include "results/output/reportwriters.h"
#include "results/resultlinks.h"
#include "tender/kxxl.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::results {

namespace {

// The rows of the card form that hold its labels of the cable's values.
constexpr long kCardHeadingRows = 16;

void addOnce(std::vector<std::string>& list, const std::string& entry) {
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

}  // namespace

OXCPC::OXCPC(const std::string& baseName) : template_(baseName + ".XLS") {
    app::OYINIFILE format(baseName + ".CPC");
    auto read = [&format](const std::string& key) { return format.GETSTRINGVALUE("FIELDS", key, ""); };
    _XCCELL_CABLENO = read("CABLE_NUMBER");
    _XCCELL_FROMADR = read("ADR_FROM");
    _XCCELL_FROMSWADR = read("SWADR_FROM");
    _XCCELL_FROMSYMBOL = read("SYMBOL_FROM");
    _XCCELL_CIRCUITNO = read("CIRCUIT_NUMBER");
    _XCCELL_TARGETSYMBOL = read("TARGET_SYMBOL");
    _XCCELL_AREAFROM = read("AREA_FROM");
    _XCCELL_AREATO = read("AREA_TO");
    _XCCELL_CADCABLELENGTH = read("CAD_CABLE_LENGTH");
    _XCCELL_CABLETYPE = read("CABLE_TYPE");
    _XCCELL_CABLETYPENAME = read("CABLE_TYPE_NAME");
    _XCCELL_CABLETYPEDIM = read("CABLE_TYPE_DIM");
    _XCCELL_CABLETYPEDIAMETER = read("CABLE_TYPE_DIAMETER");
    _XCCELL_TARGETADR = read("TARGET_ADR");
    _XCCELL_TARGETSWADR = read("TARGET_SWADR");
    _XCCELL_CREATIONDATE = read("CREATION_DATE");
    _XCCELL_NOTRAY = read("NO_TRAY");
    _XCNOTRAY = read("INFO_TEXT_NO_TRAY");
    _XCCELL_PROJECT = read("PROJECT_TITLE");
    for (std::size_t k = 1; k <= kMaxCardEntries; ++k) {
        _XACELL_RW[k - 1] = read("CT" + common::LEAD0(static_cast<long long>(k), 3));
        _XACELL_LINKS[k - 1] = read("TP" + common::LEAD0(static_cast<long long>(k), 3));
    }
}

OXCPC::~OXCPC() = default;

bool OXCPC::GEN() {
    cards_.clear();
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(app::projectFile("OXKL.DBF"), std::string(), true, db)) return false;
    objects::OXIOBJECTRAW endObject;
    masterData_.reset();
    if (!_XCCELL_CABLETYPEDIAMETER.empty()) {
        masterData_ = std::make_shared<cables::OXKABELSTAMM>();
        masterData_->INIT();
    }
    auto field = [&db](const char* name) { return db->getString(name, true); };
    // Deleted rows are not part of the list.
    auto skipDeleted = [&db] {
        while (!db->eof() && db->deleted()) (void)db->skip(1);
    };
    (void)db->goTop();
    skipDeleted();
    while (!db->eof()) {
        const std::string key = field("KID");
        auto card = std::make_shared<OXCPCCARD>();
        card->_XCCABLENO = field("KNR");
        card->_XCFROMADR = field("VONADR");
        card->_XCCIRCUITNO = field("LINENR");
        card->_XCAREAFROM = field("VONORT");
        card->_XCFROMSWADR = field("VONSWADR");
        card->_XCFROMSYMBOL = field("VONSYM");
        const std::string cable = db->getString("KABEL");
        card->_XCCABLETYPE = FORMATKABELSTRING(cable);
        card->_XCCABLETYPENAME = cables::GETKABELSTRINGNAME(cable);
        card->_XCCABLETYPEDIM = cables::GETKABELSTRINGDIM(cable);
        if (masterData_ && masterData_->_XSIRC != -1) {
            // An English project's cable type carries the data language's
            // mark for a name without its term: the master data has it plain.
            if (const auto dim = masterData_->SEEKKABEL(app::termtable::unmarked(card->_XCCABLETYPENAME),
                                                        card->_XCCABLETYPEDIM))
                // The US master data give it in inches, shown as the cable data
                // dialog shows them.
                card->_XCCABLETYPEDIAMETER = common::trimSpaces(
                    num::toText(dim->_XFMM, 10, app::isUsEdition() ? 3 : 1));
        }

        const double firstLength = db->getNumber("LAENGE");
        double summed = 0;
        long records = 0;
        while (!db->eof() && field("KID") == key) {
            card->_XCTARGETSYMBOL = field("NACHSYM");
            card->_XCAREATO = field("NACHORT");
            card->_XCTARGETADR = field("NACHADR");
            card->_XCTARGETSWADR = field("NACHSWADR");
            // The cumulated row of a cable of several sections carries its
            // length; a cable on several drawings has one after its pieces'.
            if (field("VA") == "*") summed = db->getNumber("LAENGE");
            for (const auto& raceway : common::MEMO2ARRAYCRLF(db->getMemo("TR")))
                if (!common::trimSpaces(raceway).empty()) addOnce(card->_XARW, raceway);
            // A piece starts or ends at a drawing transition: its address,
            // or the transition's own name where the chain gave it none.
            for (const auto& [data, adr] : {std::pair{"VONOBJ", "VONADR"}, std::pair{"NACHOBJ", "NACHADR"}}) {
                const std::string endData = db->getMemo(data);
                if (common::trimSpaces(endData).empty()) continue;
                (void)endObject.READFROMOBJECTDATA(endData);
                if (endObject.GETPROPVALUE(objects::OXI::KPROPCMLINK).empty()) continue;
                std::string name = field(adr);
                if (name.empty()) name = common::trimSpaces(endObject.GETPROPVALUE(objects::OXI::KPROPCADHANDLE));
                if (!name.empty()) addOnce(card->_XALINKS, name);
            }
            ++records;
            (void)db->skip(1);
            skipDeleted();
        }
        // Lengths are kept with two decimals: what lies beyond is noise of
        // the sum, not a further centimetre to round up.
        const double length = std::ceil(num::roundHalfAway(records > 1 ? summed : firstLength, 2));
        card->_XCCADCABLELENGTH = common::trimSpaces(num::str(length, 12, 0));
        cards_.push_back(card);
    }
    app::CLOSEDB(db.get());
    return true;
}

bool OXCPC::PRINT(const std::string& target) {
    // Naming the first sheet needs a first card: without cards there is no
    // workbook at all.
    if (cards_.empty()) return false;
    tender::KXPROJEKTANGABEN project;
    const std::string settings = app::projectFile(tender::GETKXSET());
    if (fs::fileExists(settings)) project = tender::KXPROJEKTANGABEN(settings);
    (void)common::DELETE_IF_EXIST(app::xlsxName(target));
    tender::KXXL xl(template_, target, data::OXGETTEMP());
    if (xl._XSIRC == -1) {
        (void)xl.DESTROY();
        return false;
    }
    const std::size_t count = std::min(cards_.size(), kMaxPullingCards);
    std::vector<int> sheets(count, 0);
    // The template holds the card form alone: it becomes the first card's
    // sheet, the others are copies of it made before anything is written.
    sheets[0] = xl.OLASTSHEET();
    (void)xl.RENAMESHEET(sheets[0], app::MAKEVALIDFILENAME("CPC1_" + cards_[0]->_XCCABLENO, true));
    for (std::size_t i = 1; i < count; ++i)
        sheets[i] = xl.COPYSHEET(sheets[0],
                                 app::MAKEVALIDFILENAME("CPC" + std::to_string(i + 1) + "_" + cards_[i]->_XCCABLENO));
    for (std::size_t j = 0; j < count; ++j) {
        if (sheets[j] == 0) continue;
        xl.SWITCH(sheets[j]);
        const OXCPCCARD& card = *cards_[j];
        auto put = [&xl](const std::string& address, const std::string& value) {
            if (!address.empty()) (void)xl.CELLNFSTRING(address, value);
        };
        // Addresses, software addresses and names stay the text they are
        // ("01001" keeps its zero); the form's own format of the cell is kept.
        auto putText = [&xl](const std::string& address, const std::string& value) {
            const std::string column = app::OXXL::GETCOL(address), digits = app::OXXL::GETROW(address);
            if (address.empty() || digits.empty() || digits.size() > 7 || common::trimSpaces(value).empty()) return;
            app::OXXLCELL cell(value, "@");
            (void)xl.CELL(column, std::stol(digits), cell, true);
        };
        putText(_XCCELL_PROJECT, project._XCPROJEKTBEZ);
        putText(_XCCELL_CABLENO, card._XCCABLENO);
        putText(_XCCELL_FROMADR, card._XCFROMADR);
        putText(_XCCELL_FROMSWADR, card._XCFROMSWADR);
        putText(_XCCELL_FROMSYMBOL, card._XCFROMSYMBOL);
        putText(_XCCELL_CIRCUITNO, card._XCCIRCUITNO);
        putText(_XCCELL_TARGETSYMBOL, card._XCTARGETSYMBOL);
        putText(_XCCELL_TARGETADR, card._XCTARGETADR);
        putText(_XCCELL_TARGETSWADR, card._XCTARGETSWADR);
        putText(_XCCELL_AREAFROM, card._XCAREAFROM);
        putText(_XCCELL_AREATO, card._XCAREATO);
        put(_XCCELL_CADCABLELENGTH, card._XCCADCABLELENGTH);
        putText(_XCCELL_CABLETYPE, card._XCCABLETYPE);
        putText(_XCCELL_CABLETYPENAME, card._XCCABLETYPENAME);
        putText(_XCCELL_CABLETYPEDIM, card._XCCABLETYPEDIM);
        put(_XCCELL_CABLETYPEDIAMETER, card._XCCABLETYPEDIAMETER);
        if (!card._XARW.empty()) {
            for (std::size_t k = 0; k < card._XARW.size() && k < kMaxCardEntries; ++k)
                put(_XACELL_RW[k], card._XARW[k]);
        } else {
            put(_XCCELL_NOTRAY, _XCNOTRAY);
        }
        for (std::size_t k = 0; k < card._XALINKS.size() && k < kMaxCardEntries; ++k)
            put(_XACELL_LINKS[k], card._XALINKS[k]);
        if (!_XCCELL_CREATIONDATE.empty()) {
            const std::string digits = app::OXXL::GETROW(_XCCELL_CREATIONDATE);
            app::OXXLCELL date = app::OXXLCELL::ofDate(Date::today());
            if (!digits.empty() && digits.size() <= 7)
                (void)xl.CELL(app::OXXL::GETCOL(_XCCELL_CREATIONDATE), std::stol(digits), date, true);
        }
        // The card form sets no widths of its own: the filled card is fitted
        // so that numbers, addresses and raceways stay readable.
        xl.AUTOFORM();
    }
    xl.SWITCH(1);
    // The length's unit as the lengths are shown (feet in a US edition).
    xl.LENGTHUNITHEADINGS(kCardHeadingRows);
    const bool written = xl.DESTROY();
    // Cards beyond the last sheet are not in the workbook: the user must not
    // take the set for complete.
    if (written && cards_.size() > kMaxPullingCards)
        app::MBOX(app::OYPARENTWINDOW(), app::_T("Es wurden nur die ersten 254 Kabelzugkarten ausgegeben."),
                  app::_T("Info"), gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
    return written;
}

bool OXREPORTSDIALOG::REPCPC() {
    app::OXMFCOPENDIALOG dlg(app::handleOf(window()), "*.CPC");
    dlg.CAPTION(app::_T("Formatdatei waehlen"));
    dlg.SETFILTER({"*.CPC"}, {app::_T("Kabelzugkarte")}, 1);
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir | app::kOfnShareAware);
    dlg.INITIALDIRECTORY(app::masterDataDirectory());
    if (!dlg.SHOW()) return false;
    const std::string chosen = dlg.FILENAME().textOr();
    if (chosen.empty()) return false;
    return writePullingCards(chosen, window());
}

bool writePullingCards(const std::string& formatFile, QWidget* window) {
    OXCPC cpc(common::FILENAMEWITHOUTEXTENSION(formatFile));
    if (!cpc.GEN()) return false;
    // An empty cable run list has no card to write: no workbook, and the
    // user hears why.
    if (cpc.cards().empty()) {
        app::MBOX(app::handleOf(window), app::_T("Keine Kabel in der Kabelzugliste."), app::_T("Info"),
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
        return false;
    }
    (void)cpc.PRINT(app::projectFile("CPC.XLS"));
    return true;
}

}  // namespace tamo::results
