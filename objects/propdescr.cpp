/*
 * Turns property IDs into short German descriptions and fills the controls that show properties. A
 * tag is converted by CVTAG, read as a number by idOf and looked up in a table built on first use;
 * some ID ranges outside the table share one text. PROPS2LV fills its rows under the column names
 * that SETUPPROPSLV creates, so both must use the same names.
 */
#include "objects/propdescr.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include <QObject>
#include <QWidget>

#include "app/text/translator.h"
#include "app/ui/controlhelpers.h"
#include "app/ui/oxlv.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"

namespace tamo::objects {

namespace {

// Column widths are counts times this factor: 9, 20 and 35 give 54, 120 and 210.
constexpr int kCharWidth = 6;

// Single texts stand in the braces, numbered series are added after them. The series write through
// operator[], which silently replaces an entry with the same ID, so a new series has to keep clear
// of the IDs already used.
std::map<int, std::string> buildDescriptions() {
    std::map<int, std::string> d = {
        {1, "Objekt-Klasse"},
        {2, "CAD-Handle"},
        {3, "Symbol-Nr"},
        {4, "Ausführungsart"},
        {5, "CAD-Einfügepunkt"},
        {6, "CAD-Endpunkt"},
        {7, "CAD-Länge"},
        {8, "Raum-Nr"},
        {9, "3D-Koordinate Symbol"},
        {13, "CAD-Handle Sicherungskopie"},
        {50, "Verteilerbezeichnung"},
        {51, "EIB-Spezifikation"},
        {52, "Zeichnungs-Übergang"},
        {53, "Stromkreis Prefix"},
        {54, "Stromkreis Suffix"},
        {55, "Status Materialauswertung"},
        {80, "Sub-Linie/Stromkreis"},
        {81, "Produkt-Spezifikation"},
        {82, "Anlagen- und Ortskennzeichnung"},
        {87, "OZ Anlagen- und Ortskennzeichnung"},
        {90, "externer Verweis"},
        {91, "Individueller Anschlusswert 2"},
        {92, "Verteiler-Klasse"},
        {94, "Index Auto-Adresse"},
        {95, "Objekt-Visualisierung 3D"},
        {96, "Objekt-Visualisierung 2D"},
        {97, "Richtungsvektor Wandbezug"},
        {98, "Objekt-Cargo"},
        {100, "Trassen-Bezeichnung"},
        {101, "Verlegungsart"},
        {102, "Typ Verlegesystem"},
        {103, "Breite Verlegesystem links"},
        {104, "Breite Verlegesystem rechts"},
        {105, "Vertikale Länge Start"},
        {106, "Vertikale Länge Ende"},
        {107, "Vertikale Verlegeart"},
        {108, "Kurztext Verlegesystem"},
        {109, "Kantenhöhe Verlegesystem"},
        {110, "VS-Text Objektzeiger"},
        {111, "VS-Text Punktzeiger"},
        {112, "VS-Text fixieren"},
        {113, "Beschriftung erzwingen"},
        {114, "Beschreibung Formstück"},
        {200, "Individueller Anschlusswert 1"},
        {305, "BMA-Visualisierung X"},
        {306, "BMA-Visualisierung Y"},
        {320, "Info-Vektor Klasse"},
        {321, "Info-Vektor Basis-Höhe"},
        {322, "Info-Vektor Höhe"},
        {330, "Z Prefix"},
        {331, "Z Suffix"},
        {332, "Höhenangabe ein/aus"},
        {333, "Aktions-Handle"},
        {334, "OZ Prefix"},
        {335, "OZ Suffix"},
        {336, "OZ-Anzeige ein/aus"},
        {337, "Attribut-Ausrichtung"},
        {338, "Subtyp Verlegesystem"},
        {339, "Verlegesystem / Dose"},
        {340, "Objekt-Gruppe"},
        {341, "Objekt-Beschreibung"},
        {342, "Basis-Objekt"},
        {343, "Referenz CAD-Handle"},
        {350, "Dimensionen / Makro"},
        {351, "Dimensionen / Anzeigewert"},
        {352, "Dimensionen / Z"},
        {370, "Individueller Text"},
        {371, "Wartis Geräte-Zuordnung"},
        {372, "Leuchten-Typ"},
        {377, "Stromkreislinie Objekt 1"},
        {388, "Stromkreislinie Objekt 2"},
        {389, "Textverweis Textobjekt"},
        {390, "Textverweis Symbol"},
        {391, "Textverweis Zielkoordinate"},
        {392, "Stromkreislinie Fixierung"},
        {393, "Radius"},
        {400, "Individueller Kurztext"},
        {401, "Status Beschriftung"},
        {402, "Zeiger Beschriftung"},
        {403, "Externe Applikation"},
        {404, "Raum"},
        {405, "Gebäude"},
        {406, "Projekt Nr."},
        {407, "Externer Code"},
        {408, "Status Beschriftung / Kabel-Manager"},
        {409, "Typ Stromkreislinie"},
        {410, "IFC-Klasse"},
        {430, "Bauteil ID"},
        {431, "Individuelle Laenge"},
        {432, "Produkt"},
        {433, "Verteilung / Phasen"},
        {434, "Verteilung / ID"},
        {435, "Verteilung / Stromkreise"},
        {440, "Bauteil"},
        {441, "Kollisionsbereich 1"},
        {442, "Kollisionsbereich 2"},
        {443, "Generierungs-Winkel"},
        {2001, "Raumpolygon Raum Nr."},
        {2002, "Raumpolygon Raumbezeichnung"},
    };
    // Text n lands on ID first + (n - 1) * step, with n counted from 1.
    auto numbered = [&d](int first, int count, int step, const std::string& prefix, const std::string& suffix) {
        for (int n = 1; n <= count; ++n) d[first + (n - 1) * step] = prefix + std::to_string(n) + suffix;
    };
    // This series and the next interleave with step 2: 21, 23 to 39 and 22, 24 to 40. Number 3 of
    // each is therefore found at 25 and 26.
    numbered(21, 10, 2, "Linien/Stromkreis-Nummer ", "");
    numbered(22, 10, 2, "Kabelzug-Adresse ", "");
    // Runs parallel to the next series ten IDs higher: 61 is "Adresse 1 Ordnungszahl", 71 is
    // "Adresse 1".
    numbered(61, 9, 1, "Adresse ", " Ordnungszahl");
    numbered(71, 9, 1, "Adresse ", "");
    numbered(83, 4, 1, "Produkt-Attribut ", "");
    numbered(201, 10, 1, "Unteradresse ", "");
    d[301] = "Lokale Variable L1";
    d[302] = "Lokale Variable L2";
    d[303] = "Lokale Variable L3";
    numbered(311, 5, 1, "Klemmleisten ", "");
    numbered(344, 5, 1, "Zone ", "");
    d[361] = "Wartis Wartungs-ID 1";
    // Fills 373 to 376. A count of 5 would overwrite the separate text of 377.
    numbered(373, 4, 1, "Stromkreislinie ", "");
    numbered(411, 7, 1, "Befestigung ", "");
    return d;
}

// The table is built on the first call and lives until the program ends, so references into it
// stay valid.
const std::map<int, std::string>& descriptions() {
    static const std::map<int, std::string> d = buildDescriptions();
    return d;
}

// The ID of a tag or decimal text; 0 for anything that is not a number.
long long idOf(const std::string& text) {
    std::string t = text;
    // For a text of blanks only, find_first_not_of returns npos and this erase empties the string;
    // the next line then works out npos + 1 = 0 and has nothing left to remove.
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    // Twelve digits fit a long long, so std::stoll cannot throw below. "0021" gives 21, while "-5"
    // and "21a" give 0. The unsigned char is needed because std::isdigit is undefined for negative
    // values.
    if (t.empty() || t.size() > 12 || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::stoll(t);
}

// Ties an image list to the life of a widget: as a QObject child it is deleted together with its
// parent. It has no Q_OBJECT macro, so it has to be found by dynamic_cast, not qobject_cast.
class ImageListKeeper : public QObject {
public:
    explicit ImageListKeeper(QObject* parent) : QObject(parent) {}
    std::unique_ptr<app::OXIMAGELIST> images;
};

}  // namespace

// The table comes first, then the ranges: 1500 gets the material text, 3000 gets nothing and 5001
// the CAD attribute text.
std::string GETPROPDESCR(long long id, bool translate) {
    std::string text;
    const auto& d = descriptions();
    // The clamp keeps the cast to int within range: 5000000000 is looked up as 1073741824, which
    // is not in the table, and a negative ID as -1. The range tests below use the unclamped ID.
    if (auto it = d.find(static_cast<int>(std::clamp<long long>(id, -1, 1LL << 30))); it != d.end())
        text = it->second;
    else if (id > 1000 && id <= 2000)
        text = "Material-Spezifikation";
    else if (id > 5000)
        text = "tamoCAD-Attribute";
    // An empty text is not sent to the translator, so "no description" stays recognisable as
    // empty.
    if (translate && !text.empty()) text = app::_T(text);
    return text;
}

// A tag that is not a number becomes ID 0, which has neither a table entry nor a range, so the
// result is empty.
std::string GETPROPDESCR(const std::string& tag, bool translate) {
    return GETPROPDESCR(idOf(OXI::CVTAG(tag)), translate);
}

bool SETUPPROPSLV(gui::ListView& lv) {
    app::addListColumn(lv, {"PROP_TAG", "Eigenschaft", 9 * kCharWidth, 0});
    app::addListColumn(lv, {"PROP_DESCR", "Beschreibung", 20 * kCharWidth, 0});
    app::addListColumn(lv, {"PROP_VAL", "Wert", 35 * kCharWidth, 0});
    QWidget* w = lv.widget();
    if (w) {
        ImageListKeeper* keeper = nullptr;
        // A keeper from an earlier setup is reused. A failed cast sets keeper back to null, so
        // after the loop it is non-null only when one was found.
        for (QObject* child : w->children())
            if ((keeper = dynamic_cast<ImageListKeeper*>(child))) break;
        if (!keeper) keeper = new ImageListKeeper(w);
        keeper->images = std::make_unique<app::OXIMAGELIST>(0, 16, 16);
        // The view is handed a pointer, so the list has to stay in the keeper for as long as the
        // widget may draw from it.
        lv.setSmallImageList(&keeper->images->list());
    }
    return true;
}

bool PROPS2LV(const OXIOBJECT* object, gui::ListView& lv) {
    // Cleared first, so a second call replaces the rows instead of adding to them.
    lv.deleteAll();
    if (!object) {
        gui::ListViewItem row;
        row.texts["PROP_DESCR"] = app::_T("Objekt nicht in Datenbank.");
        lv.addItem(row);
        return true;
    }
    const int n = object->IHOWMANYPROPS();
    // Property indexes run from 1 to n inclusive.
    for (int i = 1; i <= n; ++i) {
        OXIPROP prop;
        // A property that cannot be fetched is left out, so there may be fewer rows than n. One
        // without a description still gets its row.
        if (!object->GETPROPBYINDEX(i, prop)) continue;
        gui::ListViewItem row;
        row.texts["PROP_TAG"] = prop._XCTAG;
        row.texts["PROP_DESCR"] = GETPROPDESCR(prop._XCTAG, true);
        row.texts["PROP_VAL"] = prop._XCVALUE;
        lv.addItem(row);
    }
    return true;
}

// The entries repeat in the combo box version below; a new class has to be added to both.
void SETUPUVTYPELB(gui::ListBox& lb) {
    lb.clear();
    lb.addItem(app::_T("<ohne>"), std::to_string(OXI::KUVTYPENONE));
    lb.addItem(app::_T("Zentrale / Haupt-Verteiler"), std::to_string(OXI::KUVTYPEUV));
    lb.addItem(app::_T("Unterverteiler"), std::to_string(OXI::KUVTYPESUB));
}

void SETUPUVTYPELB(gui::ComboBox& cb) {
    cb.clear();
    cb.addItem(app::_T("<ohne>"), std::to_string(OXI::KUVTYPENONE));
    cb.addItem(app::_T("Zentrale / Haupt-Verteiler"), std::to_string(OXI::KUVTYPEUV));
    cb.addItem(app::_T("Unterverteiler"), std::to_string(OXI::KUVTYPESUB));
    // Makes "<ohne>" the current entry; the list box version sets no selection.
    cb.setCurrentItemNo(1);
}

}  // namespace tamo::objects
