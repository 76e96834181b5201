// The shared walk of the calculation exchanges over a cabling system.
#include "cables/exchange/cmexchangewalk.h"

#include <algorithm>

#include "cables/oxcmcable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "drawings/oxdwg.h"
#include "drawings/oxdwgs.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"

namespace tamo::cables {

// Takes a calculation exchange through the drawings of a cabling system and puts the drawing state
// back afterwards. The walk's constructor records the open drawing and the engine's current
// drawing and settings. With connecting on, lineCables then enters a drawing per cable, which
// changes both engine fields, and the destructor closes the documents and restores them. The load
// and class lookups work on the end symbols of the cables lineCables returned, so callers fetch
// the cables first.
CMEXCHANGEDRAWINGS::~CMEXCHANGEDRAWINGS() = default;

std::string CMEXCHANGEDRAWINGS::openDrawing() {
    const auto* manager = objects::docManager();
    return manager && manager->_XODOC ? manager->_XODOC->_XCFILENAME : std::string();
}

bool CMEXCHANGEDRAWINGS::enter(OXCM& engine, const std::shared_ptr<drawings::OXDWG>& dwg) {
    auto* manager = objects::docManager();
    // The engine is changed after every test has passed, so a FALSE leaves its drawing and
    // settings as they were.
    if (!manager || !dwg || !manager->SYNC(dwg->_XCFULLNAMEWITHOUTEXTENSION) || !manager->_XODOC) return false;
    engine._XOSETTINGS = manager->_XODOC->GETSETTINGSOBJECT();
    engine._XODWG = dwg;
    return true;
}

void CMEXCHANGEDRAWINGS::connect(OXCMCABLE& cable) { cable.CONNECT(); }

void CMEXCHANGEDRAWINGS::closeDocs() {
    if (auto* manager = objects::docManager()) manager->CLOSEDOCS();
}

void CMEXCHANGEDRAWINGS::reopen(OXCM& engine, const std::string& drawing) {
    auto* manager = objects::docManager();
    if (!manager || drawing.empty() || !manager->OPENDOC(drawing) || !manager->_XODOC) return;
    engine._XOSETTINGS = manager->_XODOC->GETSETTINGSOBJECT();
}

objects::SymbolLibrary* CMEXCHANGEDRAWINGS::library() {
    auto* manager = objects::docManager();
    return manager ? manager->GETSLOBJECT() : nullptr;
}

// The drawing, settings and library are read here, before lineCables can enter another drawing;
// later reads would remember the walk's own state.
CMEXCHANGEWALK::CMEXCHANGEWALK(OXCM& engine, CMEXCHANGEDRAWINGS& drawings)
    : engine_(engine),
      drawings_(drawings),
      openBefore_(drawings.openDrawing()),
      dwgBefore_(engine._XODWG),
      settingsBefore_(engine._XOSETTINGS),
      library_(drawings.library()) {}

CMEXCHANGEWALK::~CMEXCHANGEWALK() {
    drawings_.closeDocs();
    // Set before reopen, because reopen returns without touching the settings when the drawing
    // cannot be opened.
    engine_._XOSETTINGS = settingsBefore_;
    drawings_.reopen(engine_, openBefore_);
    // The reopened drawing's settings object stands for the remembered one;
    // without a drawing to reopen the engine keeps what it had.
    if (openBefore_.empty()) engine_._XOSETTINGS = settingsBefore_;
    engine_._XODWG = dwgBefore_;
}

std::vector<OXCMCABLEPTR> CMEXCHANGEWALK::lineCables(const classification::OYOB& line, bool& noChain, bool connect) {
    noChain = false;
    const auto loaded = engine_.CABLE2ARRAY(line._XCOSOZ, line._XCOZ, true);
    // Returns with noChain still FALSE, which lets the caller tell a line without cables from one
    // whose cables form no chain.
    if (loaded.empty()) return {};
    const auto& list = engine_._XODWGS;
    for (const auto& c : connect ? loaded : std::vector<OXCMCABLEPTR>()) {
        const auto dwg = list ? list->SEEKDWGLOGICAL(c->_XCDWG) : nullptr;
        // A drawing that cannot be opened leaves the cable as stored: its
        // ends stay open and the exchange reports the line.
        if (dwg && drawings_.enter(engine_, dwg)) drawings_.connect(*c);
    }
    auto chained = engine_.SORTCABLE(loaded, line._XCDESCR);
    // SORTCABLE was given at least one cable, so an empty result here means no chain.
    noChain = chained.empty();
    return chained;
}

std::string CMEXCHANGEWALK::objectName(const OXCMCABLE& cable, bool fromEnd) {
    // Blanks inside the joined text survive the cut and become underscores: drawing "E1  " with
    // handle "2F " gives "E1__2F".
    std::string name = common::rtrimSpaces(cable._XCDWG + (fromEnd ? cable._XCHFROM : cable._XCHTO));
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

double CMEXCHANGEWALK::load(const OXCMSYMBOL& end) {
    const auto* object = end._XOOBJECT.get();
    const auto prop = [object](int id) {
        return object ? common::trimSpaces(object->GETPROPVALUE(id)) : std::string();
    };
    // The test is on the text, not the number: an own load of "0" counts as 0 and ends the search.
    if (const std::string own = prop(objects::OXI::KPROPCONVAL); !own.empty()) return num::val(own);
    if (classification::OYOBS* types = library_ ? library_->types() : nullptr) {
        const auto type = types->SEEKOB(prop(objects::OXI::KPROPTYPE));
        if (type && !common::trimSpaces(type->_XCMACRO).empty()) return num::val(type->_XCMACRO);
    }
    return end._XOSYM ? end._XOSYM->_XFCONVAL : 0.0;
}

int CMEXCHANGEWALK::consumerClass(const OXCMSYMBOL& end) { return end._XOSYM ? end._XOSYM->_XSIVGTYPE : 0; }

}  // namespace tamo::cables
