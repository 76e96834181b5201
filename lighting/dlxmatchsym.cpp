/*
 * Assigns library symbols to luminaires and turns the assignments into a result list. The
 * constructor opens the assignment table and reduces the luminaires to one per manufacturer and
 * order number in _XALUMS, filling in the symbols stored earlier. LEUCHTEN2LV shows that list,
 * GETLAYER collects layer and colour for its symbols, and SAVE2DB writes the assignments back.
 * WRITERESULTS then walks the full list of placed luminaires and looks up the distinct one for
 * each. GETLAYER has to come before it, or layer and colour stay empty.
 */
#include "lighting/dlxmatchsym.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <QDialog>
#include <QPixmap>

#include <fmt/format.h>
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/resources.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "objects/oxidocmanager.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsyms.h"
#include "symbols/symlinks.h"
#include "symbols/symutil.h"

namespace tamo::lighting {

namespace {

using common::trimSpaces;

// Three decimals with a point whatever the locale: 0.6 becomes "0.600".
std::string visNumber(double v) { return fmt::format("{:.3f}", v); }

// The result has exactly the given width in characters: longer texts are cut, shorter ones filled
// with blanks.
std::string padCut(const std::string& text, std::size_t width) {
    std::string out = cp::utf8Left(text, width);
    const std::size_t len = cp::utf8Length(out);
    if (len < width) out.append(width - len, ' ');
    return out;
}

// The first characters of a text, counted as characters.
std::string leftChars(const std::string& text, std::size_t count) { return cp::utf8Left(text, count); }

// Name, size and load are not compared. The first luminaire with a given manufacturer and order
// number therefore supplies these for the others in WRITERESULTS.
bool sameLuminaire(const DIALUXSYM& a, const DIALUXSYM& b) {
    return a._XCMAN == b._XCMAN && a._XCORDERNR == b._XCORDERNR;
}

std::string currentLibraryOz() {
    auto* dm = objects::docManager();
    return dm ? trimSpaces(dm->GETCURRENTSYMLIBOZ()) : std::string();
}

}  // namespace

// --- DIALUXSYM ---------------------------------------------------------------

std::string DIALUXSYM::BUILDVISSTRING() const { return BUILDVISSTRING(app::isUsEdition()); }

// A depth of 0 or less is replaced by a default, 0.25 with US conventions and 0.1 without. Shape 0
// with length 1.2, width 0.3 and no depth gives "CU;1.200;0.300;0.100;1;0.00;0.00;0" without them.
// Shape 1 uses the length but not the width, and any other shape gives an empty text.
std::string DIALUXSYM::BUILDVISSTRING(bool usConventions) const {
    const double depth = _XFDEPTH > 0 ? _XFDEPTH : (usConventions ? 0.25 : 0.1);
    switch (_XISHAPE) {
    case 0:
        return "CU;" + visNumber(_XFLENGTH) + ";" + visNumber(_XFWIDTH) + ";" + visNumber(depth) +
               (usConventions ? ";2;0.00;0.00;0" : ";1;0.00;0.00;0");
    case 1: return "CY;" + visNumber(_XFLENGTH) + ";0.00;" + visNumber(depth) + ";1;0.00;0.00;0";
    default: return {};
    }
}

// --- DLXMATCHSYM -------------------------------------------------------------

const dbf::Structure& DLXMATCHSYM::TABLESTRUCTURE() {
    // Both key fields take their width from KKEYPART, as KEY does; a width changed in one place
    // alone would make the searches miss.
    static const dbf::Structure s = {
        {"ORDERNR", 'C', KKEYPART, 0}, {"MANUFACT", 'C', KKEYPART, 0}, {"LNAME", 'C', 60, 0},
        {"SYMOZ", 'C', 20, 0},         {"TYPEOZ", 'C', 20, 0},
    };
    return s;
}

// Returns the path without an extension; the callers append ".DBF" and ".NTX". For a library "L1"
// the name is "DLXSYM_L1" in the master data when the library folder is read-only, "DLXSYM" in the
// project folder for a managed workspace, and otherwise "DLXSYM" in the library's own folder.
std::string DLXMATCHSYM::BASENAME(bool relux) {
    const std::string name = relux ? "RLXSYM" : "DLXSYM";
    auto& settings = symbols::symbolSettings();
    const std::string libraryDir = settings.symbolFileDirectory();
    const std::string libraryOz = currentLibraryOz();
    // A library folder the user may not write to gets one table per library
    // in the master data.
    if (app::CHECK_DIR_READONLY(libraryDir, true))
        return symbols::util::joinFolder(settings.masterDataDirectory(), name + "_" + libraryOz);
    if (app::CHECK_MANAGED_WORKSPACE(true)) return symbols::util::joinFolder(app::currentProjectDirectory(), name);
    return symbols::util::joinFolder(symbols::util::joinFolder(libraryDir, libraryOz), name);
}

// Must follow the index expression, manufacturer before order number. The padding keeps the parts
// apart: without it "AB" with "C" and "A" with "BC" would give the same key.
std::string DLXMATCHSYM::KEY(const std::string& manufacturer, const std::string& orderNumber) {
    return padCut(manufacturer, KKEYPART) + padCut(orderNumber, KKEYPART);
}

DLXMATCHSYM::DLXMATCHSYM(const std::vector<DIALUXSYMPTR>& luminaires, bool relux) : _XLRELUX(relux) {
    _XOSL = symbols::documentLibrary();
    _XOSYMS = _XOSL ? _XOSL->_XOSYMS.get() : nullptr;
    if (!_XOSL || !_XOSYMS) {
        // A caller has to check this code: after a failure _XALUMS is empty, and the library
        // pointers may be null.
        _XSIRC = -1;
        return;
    }
    _XCBASENAME = BASENAME(relux);
    // Runs before the open, since it creates a missing table and deletes an index that no longer
    // fits.
    CHECKDB();
    if (!app::OPENDBSHARED(_XCBASENAME + ".DBF", {{_XCBASENAME + ".NTX", "MANUFACT + ORDERNR"}}, true, _XODB)) {
        // Emptied so that SEEKSYM and SAVE2DB see there is no table and answer false.
        _XODB.reset();
        _XSIRC = -1;
        return;
    }
    for (const auto& lum : luminaires) {
        // Keeps the first luminaire of its kind. _XALUMS shares the objects with the caller's
        // list, so a symbol assigned here shows there as well.
        if (!lum || distinctOf(*lum)) continue;
        if (SEEKSYM(*lum)) {
            // A symbol the library no longer holds leaves the luminaire unassigned.
            lum->_XOSYM = _XOSYMS->GETSYM(trimSpaces(_XODB->getString("SYMOZ")));
            if (lum->_XOSYM) {
                lum->_XOSYM->_XCTYPEOZ = trimSpaces(_XODB->getString("TYPEOZ"));
                lum->_XOSYM->SETTYPEATTTRIBS(_XOSL);
            }
        }
        _XALUMS.push_back(lum);
    }
}

DLXMATCHSYM::~DLXMATCHSYM() { DESTROY(); }

bool DLXMATCHSYM::CHECKDB() {
    const std::string table = _XCBASENAME + ".DBF";
    if (!common::FINDFILE(table)) {
        // The switch is not tied to this one table, so it is set to true again directly after the
        // creation.
        dbf::setAnsi(false);
        data::CREATEDBF(table, TABLESTRUCTURE());
        dbf::setAnsi(true);
    }
    // Tables of older versions lack the sub-type; their index is rebuilt on the open.
    if (data::CHECKDBFSTRUCTURE(table, {{"TYPEOZ", 'C', 20, 0}}) == 1) common::DELETE_IF_EXIST(_XCBASENAME + ".NTX");
    // Does not report whether the creation worked; a table that cannot be used shows up when the
    // constructor opens it.
    return true;
}

// A hit leaves the table on the row found. The constructor reads from that position and SAVE2DB
// writes to it.
bool DLXMATCHSYM::SEEKSYM(const DIALUXSYM& luminaire) {
    if (!_XODB) return false;
    return _XODB->seek(KEY(luminaire._XCMAN, luminaire._XCORDERNR)) && _XODB->found();
}

bool DLXMATCHSYM::SAVE2DB() {
    if (!_XODB) return false;
    bool all = true;
    for (const auto& lum : _XALUMS) {
        // Uses the row found or a newly appended one; if neither is available, the luminaire is
        // skipped and the others are still stored.
        if (!SEEKSYM(*lum) && !_XODB->appendBlank()) {
            all = false;
            continue;
        }
        // A declined retry leaves this luminaire's row as it was; the others
        // are stored, and the answer says that not all were.
        if (!_XODB->LOCKREC(lum->_XCDESCR)) {
            all = false;
            continue;
        }
        const symbols::OXSLSYMPTR& sym = lum->_XOSYM;
        // Cut to the same length as in KEY, so that the next search finds this row again.
        _XODB->FIELDPUT("MANUFACT", Value(leftChars(lum->_XCMAN, KKEYPART)));
        _XODB->FIELDPUT("ORDERNR", Value(leftChars(lum->_XCORDERNR, KKEYPART)));
        _XODB->FIELDPUT("LNAME", Value(lum->_XCDESCR));
        // An unassigned luminaire stores empty texts, which also clears an assignment saved
        // earlier.
        _XODB->FIELDPUT("SYMOZ", Value(sym ? trimSpaces(sym->_XCOZ) : std::string()));
        _XODB->FIELDPUT("TYPEOZ", Value(sym ? trimSpaces(sym->_XCTYPEOZ) : std::string()));
        if (!_XODB->commit()) all = false;
    }
    _XODB->unlock();
    return all;
}

bool DLXMATCHSYM::GETLAYER(gui::ListView& listView) {
    QWidget* owner = listView.owner() ? listView.owner()->window() : nullptr;
    for (std::size_t i = 0; i < _XALUMS.size(); ++i) {
        const auto& lum = _XALUMS[i];
        if (!lum->_XOSYM) continue;
        // Shows the user which luminaire the layer question is about. This needs the rows in the
        // order of _XALUMS, as LEUCHTEN2LV fills them.
        listView.setCurrentItemNo(static_cast<int>(i) + 1);
        auto group = _XOSL->GETSYMGROUPFROMSYMOZ(lum->_XOSYM->_XCOZ);
        // A symbol outside every group has no layer to ask for.
        if (!group) {
            // The empty pair replaces any answer kept from an earlier call.
            layers_[lum.get()] = {};
            continue;
        }
        // A declined question ends the whole round; answers given before it stay in layers_.
        if (!group->GETINSLAYER(owner)) return false;
        // The key is the address of the object in _XALUMS, so layerOf finds an answer only for a
        // luminaire that came from distinctOf.
        layers_[lum.get()] = {group->_XCINSLAYER, group->_XCINSCOLOR};
    }
    return true;
}

void DLXMATCHSYM::SETUPLV(gui::ListView& listView, bool relux) const {
    using symbols::util::kCharWidth;
    const auto* setup = app::appObject();
    const bool uk = setup && setup->_XLUK;
    while (listView.columnCount() > 0) listView.removeColumn(listView.column(1).name);
    // The old columns are gone by now, so the method can be called again without doubling them.
    listView.addColumn({"SYM_SLD", app::_T("Symbol"), 6 * kCharWidth, 0});
    listView.addColumn({"SYM_MAN", app::_T("Hersteller"), 10 * kCharWidth, 0});
    listView.addColumn({"SYM_ORDERNR", app::_T("Artikel-Nr"), 10 * kCharWidth, 0});
    listView.addColumn(
        {"SYM_DESCRDLX", relux && !uk ? app::_T("Kurztext RELUX") : app::_T("Kurztext DIALux"), 43 * kCharWidth, 0});
    listView.addColumn({"SYM_DESCR", app::_T("Kurztext MVLT"), 20 * kCharWidth, 0});
    listView.addColumn({"SYM_NR", app::_T("Symbol-Nr"), 10 * kCharWidth, 0});
    listView.setSmallImageList(symbols::util::keepImageList(listView, std::make_unique<gui::ImageList>(25, 25)));
}

void DLXMATCHSYM::LEUCHTEN2LV(gui::ListView& listView, int row) {
    listView.deleteAll();
    auto images = std::make_unique<gui::ImageList>(40, 40);
    // Becomes image 1, the placeholder to which items without a usable bitmap refer.
    images->add(common::BMPOXSLNOSLD().pixmap());
    for (const auto& lum : _XALUMS) {
        gui::ListViewItem item;
        item.value = lum;
        item.texts["SYM_MAN"] = lum->_XCMAN;
        item.texts["SYM_ORDERNR"] = lum->_XCORDERNR;
        item.texts["SYM_DESCRDLX"] = lum->_XCDESCR;
        item.image = 1;
        if (const auto& sym = lum->_XOSYM) {
            const std::string bitmap = sym->CBMP40FILE();
            // The bitmap file decides whether the symbol counts as present in the library; without
            // it the row says so and shows no symbol number.
            if (common::FINDFILE(bitmap)) {
                // A bitmap the image list refuses shows the placeholder.
                const int image = images->addFile(bitmap);
                item.image = image > 0 ? image : 1;
                std::string descr = sym->_XCDESCR;
                if (!trimSpaces(sym->_XC5001).empty()) descr += " | " + sym->_XC5001;
                item.texts["SYM_DESCR"] = descr;
                item.texts["SYM_NR"] = sym->_XCOZ;
            } else {
                item.texts["SYM_DESCR"] = app::_T("Symbol nicht in Bibliothek!");
            }
        } else {
            item.texts["SYM_DESCR"] = app::_T("Nicht zugeordnet.");
        }
        listView.addItem(item);
    }
    // Handed over after the loop because the move leaves the local pointer empty.
    listView.setSmallImageList(symbols::util::keepImageList(listView, std::move(images)));
    // With 4 rows a wanted row 9 becomes 4 and row 0 becomes 1. The check for an empty list is
    // needed since clamp requires an upper limit not below 1.
    if (listView.itemCount() > 0) listView.setCurrentItemNo(std::clamp(row, 1, listView.itemCount()));
}

// Returns the object held in _XALUMS, not the one passed in; symbol and layer hang on that object.
DIALUXSYMPTR DLXMATCHSYM::distinctOf(const DIALUXSYM& luminaire) const {
    for (const auto& d : _XALUMS)
        if (sameLuminaire(*d, luminaire)) return d;
    return nullptr;
}

std::pair<std::string, std::string> DLXMATCHSYM::layerOf(const DIALUXSYM& distinct) const {
    auto it = layers_.find(&distinct);
    return it == layers_.end() ? std::pair<std::string, std::string>() : it->second;
}

bool DLXMATCHSYM::WRITERESULTS(QWidget* dialog, const std::vector<DIALUXSYMPTR>& luminaires, bool take2d, bool take3d,
                               bool takeLoad, const std::string& isolines, bool takeLightSources, bool luxoma) {
    // The list starts with these settings, four of them or five with luxoma, and the luminaire
    // entries follow.
    std::vector<std::string> list = {app::OXCDLOGIC2STR(take2d), app::OXCDLOGIC2STR(take3d),
                                     app::OXCDLOGIC2STR(takeLoad), isolines};
    if (luxoma) list.push_back(app::OXCDLOGIC2STR(takeLightSources));
    int written = 0;
    for (const auto& lum : luminaires) {
        if (!lum) continue;
        // Symbol, sizes, load and texts come from the distinct luminaire, position and rotation
        // from the placed one. Luminaires without a symbol are left out.
        const DIALUXSYMPTR d = distinctOf(*lum);
        if (!d || !d->_XOSYM) continue;
        const auto& sym = d->_XOSYM;
        const auto [layer, colour] = layerOf(*d);
        // One luminaire's entries go in whole or not at all: a size question
        // cancelled for it must not leave half an entry in the list.
        std::vector<std::string> entry;
        if (sym->SAVE2RESULTS(dialog, layer, colour, &entry, lum->_XOPOINT._XFZ, false, false, 1, 1, _XOSL).empty())
            continue;
        const std::string body = d->BUILDVISSTRING();
        sym->SAVEVIS2RESULTS(entry, take3d ? std::optional<std::string>(body) : std::nullopt, _XOSL);
        // From here on a value's place in the list is its only label, so the order of these
        // additions must not change.
        entry.push_back(lum->_XOPOINT.ASSTRING());
        entry.push_back(symbols::sizeText(lum->_XFROTATION));
        entry.push_back(symbols::sizeText(d->_XFLOAD));
        // Added as an empty text when 3D is not wanted, so that the values after it keep their
        // places.
        entry.push_back(take3d ? body : std::string());
        entry.push_back(symbols::sizeText(d->_XFLENGTH));
        entry.push_back(symbols::sizeText(d->_XFWIDTH));
        entry.push_back(trimSpaces(luxoma ? d->_XCIES : d->_XCLUM));
        const std::string descr = _XLRELUX ? trimSpaces(d->_XCDESCR) : trimSpaces(d->_XCMAN + ": " + d->_XCDESCR);
        entry.push_back(leftChars(descr, 90));
        entry.push_back(leftChars(trimSpaces(d->_XCNAME), 90));
        sym->SAVEUDAS2RESULTS(entry, {}, _XOSL);
        list.insert(list.end(), entry.begin(), entry.end());
        ++written;
    }
    // With nothing written, _XARESULTS keeps its earlier content.
    if (written == 0) return false;
    _XARESULTS = std::move(list);
    return true;
}

// May be called before the destructor does so again: after the reset there is no table left to
// close.
void DLXMATCHSYM::DESTROY() {
    if (_XODB) app::CLOSEDB(_XODB.get());
    _XODB.reset();
}

}  // namespace tamo::lighting
