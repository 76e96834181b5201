#include "tender/filters/pdapalm.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/appvalues.h"
#include "app/fms.h"
#include "app/mbox.h"
#include "app/oopendbf.h"
#include "app/translator.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/messagebox.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"

namespace tamo::tender::filters {

namespace {

constexpr std::size_t kPdaKeyWidth = 20;  // OBOZ1 and OZ of a quantity record

std::string pdaPad(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string pdaNoBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The tables both directions work on, opened in this order; `ok` FALSE when
// one of them could not be opened (the table layer has prompted).
struct PdaRevision {
    std::shared_ptr<KXPROJEKTANGABEN> pa;
    std::unique_ptr<OZMASKE> mask;
    std::unique_ptr<LVTITEL> titles;
    std::unique_ptr<LV> lv;
    std::unique_ptr<MASSEN> massen;
    std::unique_ptr<classification::OYOBS> terms;
    bool ok = false;

    explicit PdaRevision(app::WindowHandle owner) {
        const std::string dir = app::currentProjectDirectory();
        const int revision = common::currentRevisionNumber();
        const auto file = [&](const char* name) {
            return (std::filesystem::path(dir) / KXDBNAME(revision, name)).string();
        };
        pa = KXGETPA(app::ownWidgetOf(owner), (std::filesystem::path(dir) / GETKXSET()).string());
        if (!pa) return;
        mask = std::make_unique<OZMASKE>(pa->_XCOZMASKE);
        if (mask->_XSIRC != 0) return;
        titles = std::make_unique<LVTITEL>(file("KXLVTITEL.DBF"), *mask);
        if (titles->_XSIRC != 0) return;
        lv = std::make_unique<LV>(file("KXLVPOS.DBF"), file("KXLVPOS.NTX"), *mask, *pa, false);
        if (lv->_XSIRC != 0 || !lv->ODB()) return;
        // The quantity records and the ordering terms are needed as much as
        // the positions: a table that cannot be opened ends the run the same
        // way.
        massen = std::make_unique<MASSEN>(file("KXMA.DBF"), dir, revision);
        if (massen->_XSIRC != 0 || !massen->ODB() || !massen->setOrderByName(KXDBNAME(revision, "KXMAOB1"))) return;
        const classification::OYOSYSTEMS systems;
        terms = std::make_unique<classification::OYOBS>(file("KXOBS.DBF"), systems.GETOSYSTEMBYINDEX(1));
        ok = true;
    }
    ~PdaRevision() {
        if (lv) lv->DESTROY();
        if (massen) massen->DESTROY();
    }
    const OZMASKE* termMask() const {
        const auto system = terms ? terms->_XOOSYSTEM : nullptr;
        return system && system->_XOOZMASK ? system->_XOOZMASK.get() : nullptr;
    }
};

void pdaCannotCreate(app::WindowHandle owner, const std::string& file) {
    (void)app::MBOX(owner, app::_T("Fehler beim Anlegen der Datei:", "MBOX") + "\r\n" + file,
                    app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR);
}

// The planned quantity always with "." as decimal point: under a ","
// separator the column would otherwise hold the field separator.
std::string pdaPlanned(double quantity) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%9.2f", quantity);
    return common::trimSpaces(buf);
}

}  // namespace

std::string CSVFORMATSTR(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"') continue;
        out.push_back(c == ',' ? '.' : c);
    }
    return out;
}

std::int16_t EXPORTPDAPALM(app::WindowHandle owner, const std::string& file) {
    PdaRevision rev(owner);
    if (!rev.ok) return 1;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        pdaCannotCreate(owner, file);
        return 1;
    }
    app::OXDBSERVER& ma = *rev.massen->ODB();
    const OZMASKE* termMask = rev.termMask();
    (void)ma.goTop();
    while (!ma.eof()) {
        const std::string term = common::trimSpaces(ma.getString("OBOZ1"));
        if (term.empty() || ma.deleted()) {
            if (!ma.skip(1)) break;
            continue;
        }
        // A term missing from the tree gets an empty description; its header
        // is written all the same.
        const auto item = rev.terms->SEEKOB(term);
        out << CSVFORMATSTR(item ? item->_XCDESCR : std::string()) << "\r\n";
        out << "KURZTEXT,IST,SOLL,OZ," << pdaNoBlanks(termMask ? termMask->TITELOZINTERN2EXTERN(term) : term)
            << "\r\n";
        while (!ma.eof() && common::trimSpaces(ma.getString("OBOZ1")) == term) {
            if (!ma.deleted()) {
                const std::string oz = ma.getString("OZ");
                std::string text;
                if (rev.lv->SEEKPOS(oz, ma.getString("LB_UB"), ma.getString("UPOS")))
                    text = common::trimSpaces(cp::utf8Left(rev.lv->ODB()->getString("DSPSTRING"), 20));
                out << CSVFORMATSTR(text) << ",," << pdaPlanned(ma.getNumber("MENGE")) << ","
                    << pdaNoBlanks(rev.mask->OZINTERN2EXTERN(oz)) << "\r\n";
            }
            if (!ma.skip(1)) break;
        }
        out << "---\r\n";
    }
    out.flush();
    out.close();
    if (!out) {
        pdaCannotCreate(owner, file);
        return 1;
    }
    return 0;
}

std::int16_t IMPORTPDAPALM(app::WindowHandle owner, const std::string&) {
    (void)owner;
    return 1;
}

void installPdaPalmFilters() {
    installFilterRoutine(20, [](FILTERCALL& call) { return EXPORTPDAPALM(call.dialog, call.file); });
    installFilterRoutine(21, [](FILTERCALL& call) { return IMPORTPDAPALM(call.dialog, call.file); });
}

}  // namespace tamo::tender::filters
