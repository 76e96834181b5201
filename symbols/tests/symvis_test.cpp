// The 3D body description as a whole: its text forms, its choice lists and
// the records the CAD side builds the 3D model from.
#include <memory>
#include <string>
#include <vector>

#include "app/text/translator.h"
#include "common/oxicon.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxsymvis.h"
#include "symbols/tests/libfixture.h"

namespace tamo::symbols::testing {
namespace {

using objects::OXI;
using SymVisList = std::vector<std::string>;

// The fixture library reached the way the program reaches it: through the
// document manager.
class SymVisBody : public LibraryTest {
protected:
    // documentLibrary() is asked last, once the library hook and the manager are both installed.
    // The ASSERT ends a test's setup early when no library comes back, before a body looks up a
    // symbol.
    void SetUp() override {
        LibraryTest::SetUp();
        docs_ = std::make_unique<objects::OXIDOCMANAGER>();
        installDocumentSymbolLibrary();
        objects::installDocManager(docs_.get());
        ASSERT_TRUE(documentLibrary());
    }
    // Undoes SetUp in reverse. The installed manager is a raw pointer into docs_, so it is taken
    // back before docs_ is destroyed; otherwise a dangling pointer would stay installed for the
    // next test. The fixture's own teardown comes last.
    void TearDown() override {
        objects::installDocManager(nullptr);
        objects::setSymbolLibraryFactory(nullptr);
        docs_.reset();
        LibraryTest::TearDown();
    }

    // Handle and coordinates come back unchanged as entries of the expected records. The wall
    // vector is an angle in degrees, written to the record less 90: "180" becomes "90.00". An
    // empty one yields FROMSYM in its place.
    static objects::OXIOBJECT placed(const std::string& wall = "") {
        objects::OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPESYM);
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, "1A2B");
        o.SETPROPVALUE(OXI::KPROPCADCOORD3D, "1.5,2,0");
        o.SETPROPVALUE(OXI::KPROPWALLVECTOR, wall);
        return o;
    }

    // The expected drawing path carries no file extension, as the records name these body drawings
    // without one.
    std::string vis(const std::string& cell) const { return visFolder() + "/" + cell; }

    // Owns the manager; installDocManager is handed only the plain pointer.
    std::unique_ptr<objects::OXIDOCMANAGER> docs_;
};

// Each case reads a text into a body prepared as "CU;9;8;7;5;0.1;0.2;1" with
// OZ "00201010002" and checks the text it builds again.
TEST_F(SymVisBody, BodyTextsReadAsTheRulesSay) {
    // Values are taken only from exactly eight non-empty fields: type, x, y, z, area, two numbers
    // and a flag. With four or nine fields a CU text still sets the type, but the prepared 9, 8, 7
    // stay. Empty fields are skipped, so ";;CU;;0.500..." counts as eight. A flag of 2 is written
    // back as 1. An unknown type gives NO, and so does a symbol number the library lacks.
    struct Case {
        const char* text;
        bool keepLibrary;
        const char* type;
        const char* rebuilt;  // with the same keep-library flag
    } cases[] = {
        {"", false, "NO", "NO"},
        {"LI", false, "NO", "NO"},
        {"LI", true, "LI", "LI"},
        {"NO", false, "NO", "NO"},
        {"RE;1;0;0;0", false, "NO", "NO"},
        {"XX;1", false, "NO", "NO"},
        {"CU;1.000;2.000;3.000", false, "CU", "CU;9.000;8.000;7.000;5;0.100;0.200;1"},
        {";;CU;;0.500;0.300;1.200;1;0;0;1", false, "CU", "CU;0.500;0.300;1.200;1;0.000;0.000;1"},
        {"CU;0.500;0.300;1.200;1;0;0;1", false, "CU", "CU;0.500;0.300;1.200;1;0.000;0.000;1"},
        {"CU;0.500;0.300;1.200;2;0.000;0.000;0", false, "CU", "CU;0.500;0.300;1.200;2;0.000;0.000;0"},
        {"CU;1;1;1;3;0;0;2", false, "CU", "CU;1.000;1.000;1.000;3;0.000;0.000;1"},
        {"CU;1;1;1;3;0;0;1;4", false, "CU", "CU;9.000;8.000;7.000;5;0.100;0.200;1"},
        {"CY;0.4;4;2;1;0;0;0", false, "CY", "CY;0.400;0;2.000;1;0.000;0.000;0"},
        {"TU;0.2;0;3;4;0;0;1", false, "TU", "TU;0.200;0;3.000;4;0.000;0.000;1"},
        {"SY;00201010001", false, "SY", "SY;00201010001"},
        {"SY;00299999999", false, "NO", "NO"},
        {"SY", false, "SY", "SY;00201010002"},
    };
    for (const auto& c : cases) {
        OXSYMVIS body;
        body.READFROMDATASTRING("CU;9;8;7;5;0.1;0.2;1");
        // Set directly because a CU text carries no symbol number. The row "SY" without a number
        // shows it surviving: the body is rebuilt as "SY;00201010002".
        body._XCSYMOZ = "00201010002";
        body.READFROMDATASTRING(c.text, c.keepLibrary);
        EXPECT_EQ(body._XCTYPE, c.type) << c.text;
        EXPECT_EQ(body.BUILDDATASTRING(c.keepLibrary), c.rebuilt) << c.text;
    }
}

TEST_F(SymVisBody, CylinderWritesAndReadsYAsZero) {
    OXSYMVIS body;
    body._XCTYPE = OXSYMVIS::KTYPECYLINDER;
    // The y of 4 must not reach the text. It is written as a bare "0", unlike the other sizes with
    // their three decimals.
    body._XFX = 0.4;
    body._XFY = 4;
    body._XFZ = 2;
    const std::string text = body.BUILDDATASTRING();
    EXPECT_EQ(text, "CY;0.400;0;2.000;0;0.000;0.000;0");
    OXSYMVIS back;
    // A nonzero start value proves that the 0 comes from reading and not from construction.
    back._XFY = 7;
    back.READFROMDATASTRING(text);
    EXPECT_EQ(back._XFY, 0);
}

TEST_F(SymVisBody, LibraryTypeIsWrittenOnlyWhenKept) {
    // The second constructor argument turns on library mode, in which a body starts as LI; a
    // default body starts as NO.
    OXSYMVIS body(true, true);
    EXPECT_TRUE(body.LLIBMODE());
    EXPECT_EQ(body._XCTYPE, "LI");
    // Without the keep flag an LI body gives an empty text, which matches ObjectReading, where an
    // empty property means the library's body.
    EXPECT_EQ(body.BUILDDATASTRING(), "");
    EXPECT_EQ(body.BUILDDATASTRING(true), "LI");
    OXSYMVIS object;
    EXPECT_FALSE(object.LLIBMODE());
    EXPECT_EQ(object._XCTYPE, "NO");
}

TEST_F(SymVisBody, ClearanceTexts) {
    // A text needs exactly seven non-empty fields: the flag, three offsets and three scales. Six
    // or eight fields switch the box off and zero its values. In "2;;1;1;1;1;1;1" the empty field
    // drops out, which leaves seven, and the flag 2 counts as on. A box that is off still keeps
    // its numbers, as the second row shows. Numbers are written back without padding, 0.100 as
    // 0.1.
    struct Case {
        const char* text;
        bool on;
        double values[6];
        const char* rebuilt;
    } cases[] = {
        {"1;0.5;-12.345;0;1;2.25;3", true, {0.5, -12.345, 0, 1, 2.25, 3}, "1;0.5;-12.345;0;1;2.25;3"},
        {"0;0.100;0.200;0.300;1.000;1.000;1.000", false, {0.1, 0.2, 0.3, 1, 1, 1}, "0;0.1;0.2;0.3;1;1;1"},
        {"2;;1;1;1;1;1;1", true, {1, 1, 1, 1, 1, 1}, "1;1;1;1;1;1;1"},
        {"1;1;1;1;1;1", false, {0, 0, 0, 0, 0, 0}, "0;0;0;0;0;0;0"},
        {"1;1;1;1;1;1;1;1", false, {0, 0, 0, 0, 0, 0}, "0;0;0;0;0;0;0"},
        {"1;2;2;2;2;2;2;", true, {2, 2, 2, 2, 2, 2}, "1;2;2;2;2;2;2"},
        {"", false, {0, 0, 0, 0, 0, 0}, "0;0;0;0;0;0;0"},
    };
    for (const auto& c : cases) {
        OXSYMVIS body;
        // Filling box 2 with fives first makes any value that a rejected text fails to reset show
        // up.
        body.READFROMCLEARANCESTRING("1;5;5;5;5;5;5", 2);
        // The result is true for rejected texts as well, so callers cannot use it to tell whether
        // the text was well formed.
        EXPECT_TRUE(body.READFROMCLEARANCESTRING(c.text, 2));
        // Boxes are numbered from 1 in the calls but from 0 in the array, so box 2 is element 1.
        const OXSYMVISCLEARANCE& box = body._XACLEARANCE[1];
        EXPECT_EQ(box.on, c.on) << c.text;
        const double got[6] = {box.dx, box.dy, box.dz, box.sx, box.sy, box.sz};
        for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(got[i], c.values[i]) << c.text << " " << i;
        EXPECT_EQ(body.BUILDCLEARANCESTRING(2), c.rebuilt) << c.text;
        // Reading box 2 must leave box 1 untouched.
        EXPECT_EQ(body.BUILDCLEARANCESTRING(1), "0;0;0;0;0;0;0") << c.text;
    }
    OXSYMVIS body;
    // Only boxes 1 and 2 exist. Reading into number 3 changes neither, and building 3 or 0 gives
    // an empty text, not an all-zero one.
    body.READFROMCLEARANCESTRING("1;1;1;1;1;1;1", 3);
    EXPECT_FALSE(body._XACLEARANCE[0].on);
    EXPECT_FALSE(body._XACLEARANCE[1].on);
    EXPECT_EQ(body.BUILDCLEARANCESTRING(3), "");
    EXPECT_EQ(body.BUILDCLEARANCESTRING(0), "");
}

TEST_F(SymVisBody, ObjectReading) {
    objects::OXIOBJECT o = placed();
    OXSYMVIS body;
    body.READFROMOBJECT(o);
    EXPECT_EQ(body._XCTYPE, "LI");  // empty property 95: the library's body
    EXPECT_FALSE(body._XLCLEARLOCAL);
    // The written word LI is not the same as an empty property: it reads as NO, just as
    // READFROMDATASTRING treats it without the keep flag.
    o.SETPROPVALUE(OXI::KPROP3DSYMVIS, "LI");
    body.READFROMOBJECT(o);
    EXPECT_EQ(body._XCTYPE, "NO");
    o.SETPROPVALUE(OXI::KPROP3DSYMVIS, "TU;0.2;0;3;4;0;0;0");
    o.SETPROPVALUE(OXI::KPROPCLEARANCE1, "1;0;0;0;1;1;1");
    o.SETPROPVALUE(OXI::KPROPCLEARANCE2, "1;0;0;0;2;2;2");
    body.READFROMOBJECT(o);
    EXPECT_EQ(body._XCTYPE, "TU");
    EXPECT_TRUE(body._XLCLEARLOCAL);
    EXPECT_TRUE(body._XACLEARANCE[0].on);
    EXPECT_DOUBLE_EQ(body._XACLEARANCE[1].sz, 2);
    OXSYMVIS skipping;
    // The second argument true leaves the clearances out, so this body keeps its boxes off
    // although the object has both set.
    skipping.READFROMOBJECT(o, true);
    EXPECT_FALSE(skipping._XLCLEARLOCAL);
    EXPECT_FALSE(skipping._XACLEARANCE[0].on);
    // Box 2 alone does not make the clearances local, but is read.
    o.SETPROPVALUE(OXI::KPROPCLEARANCE1, "");
    // The same body is read again on purpose: box 1 was on from the previous read and must now go
    // off, so each read replaces the old state.
    body.READFROMOBJECT(o);
    EXPECT_FALSE(body._XLCLEARLOCAL);
    EXPECT_FALSE(body._XACLEARANCE[0].on);
    EXPECT_TRUE(body._XACLEARANCE[1].on);
}

TEST_F(SymVisBody, TypeDescriptionsAndAreas) {
    const std::pair<const char*, const char*> names[] = {
        {"SY", "tamoCAD Symbol"},   {"CU", "Quader"},        {"CY", "Zylinder"}, {"TU", "Röhre"},
        {"RE", "Rechteck"},         {"CI", "Kreis"},         {"NO", "<ohne>"},   {"LI", "<Symbol-Manager>"},
        {"ZZ", "<Symbol-Manager>"}, {"", "<Symbol-Manager>"}};
    // Codes outside the known set, the empty one included, share the text of LI.
    for (const auto& [code, name] : names) EXPECT_EQ(OXSYMVIS::GETTYPEDESCR(code), app::_T(name)) << code;
    OXSYMVIS tube;
    tube._XCTYPE = "TU";
    EXPECT_EQ(tube.CTYPEDESCR(), app::_T("Röhre"));
    const char* areas[] = {"", "oben", "unten", "vorne", "hinten", "rechts", "links", "Mantelfläche", ""};
    // Valid areas run from 1 to 7; the values 0 and 8 on either side give an empty text.
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(OXSYMVIS::GETINSAREADESCR(i), areas[i]) << i;
}

// The lists of the single-property dialog's 3D page.
class SymVisLists : public SymVisBody {
protected:
    // The base fixture must be up first, as the document library is reached through it.
    void SetUp() override {
        SymVisBody::SetUp();
        window_ = std::make_unique<gui::Dialog>(nullptr, "OXPROPGLOBALTAB3DVISWIN");
        list_ = &window_->get<gui::ComboBox>("CBTYPE");
    }
    // Positions in the list box count from 1, so the loop includes itemCount().
    SymVisList values() const {
        SymVisList out;
        for (int i = 1; i <= list_->itemCount(); ++i) out.push_back(list_->itemValue(i));
        return out;
    }
    std::unique_ptr<gui::Dialog> window_;
    // Borrowed from window_, which owns the control, so it must not be used after the window is
    // gone.
    gui::ComboBox* list_ = nullptr;
};

TEST_F(SymVisLists, TypeListsPerMode) {
    // The two constructor arguments choose the list: use3d switches between the solid types and
    // the flat RE and CI, and library mode leaves out LI, since the library's own body cannot
    // refer back to itself.
    struct Case {
        bool use3d, library;
        const char* current;
        SymVisList codes;
    } cases[] = {
        {true, false, "CY", {"LI", "NO", "CU", "CY", "TU", "SY"}},
        {true, true, "LI", {"NO", "CU", "CY", "TU", "SY"}},
        {false, false, "RE", {"LI", "NO", "RE", "CI"}},
    };
    for (const auto& c : cases) {
        // The list box is shared by all cases; the stale entry shows that TYPES2LB empties it
        // before filling.
        list_->addItem("old", "OLD");
        OXSYMVIS body(c.use3d, c.library);
        body._XCTYPE = c.current;
        body.TYPES2LB(*list_);
        EXPECT_EQ(values(), c.codes) << c.current;
        // Item 2 of the list box is element 1 of codes, because the one counts from 1 and the
        // other from 0.
        EXPECT_EQ(list_->itemText(2), app::_T(OXSYMVIS::GETTYPEDESCR(c.codes[1])));
        // In library mode LI is not offered, so nothing is selected.
        EXPECT_EQ(list_->currentValue(), c.library ? "" : c.current);
    }
}

TEST_F(SymVisLists, AreaListsPerType) {
    // The values are area numbers and not positions: a tube offers 3 and 4, so its first item has
    // the value 3. Code that stores the choice has to take the value.
    struct Case {
        const char* code;
        SymVisList areas;
    } cases[] = {
        {"CU", {"1", "2", "3", "4", "5", "6"}},
        {"CY", {"1", "2"}},
        {"TU", {"3", "4"}},
        {"SY", {}},
        {"NO", {}},
        {"LI", {}},
    };
    for (const auto& c : cases) {
        list_->addItem("old", "OLD");
        OXSYMVIS::FILLINSMODELB(*list_, c.code);
        EXPECT_EQ(values(), c.areas) << c.code;
        // The first area is selected after filling; 0 means no selection, which is what the types
        // without areas give.
        EXPECT_EQ(list_->currentItemNo(), c.areas.empty() ? 0 : 1) << c.code;
    }
    OXSYMVIS::FILLINSMODELB(*list_, "TU");
    EXPECT_EQ(list_->itemText(1), app::_T("vorne"));
    EXPECT_EQ(list_->itemText(2), app::_T("hinten"));
}

// The summary on the symbol manager's symbol page.
TEST_F(SymVisBody, SummaryPerType) {
    gui::Dialog page(nullptr, "SymManTabSymPropWIN");
    auto& icon = page.adopt<common::OXICON>("ICON1");
    auto& type = page.get<gui::Edit>("SLETYPE");
    auto& size = page.get<gui::Edit>("SLESIZE");
    auto& area = page.get<gui::Edit>("SLEINSERT");
    // The fifth field picks the area text, 2 giving "unten". With the last flag at 1, x and y come
    // from the drawn symbol, so only z is shown as a number. Cylinder and tube show x and z, as
    // their y carries nothing.
    struct Case {
        const char* body;
        const char* type;
        std::string size, area;
    } cases[] = {
        {"CU;0.5;0.3;12.25;2;0;0;0", "Quader", "0.500 x 0.300 x 12.250", app::_T("unten")},
        {"CU;0.5;0.3;1.2;5;0;0;1", "Quader", app::_T("x,y: von Symbol, z:") + "1.200", app::_T("rechts")},
        {"CY;0.4;0;2;1;0;0;0", "Zylinder", "0.400 x 2.000", app::_T("oben")},
        {"TU;0.4;0;2;4;0;0;1", "Röhre", app::_T("x,y: von Symbol, z:") + "2.000", app::_T("hinten")},
        {"SY;00201010001", "tamoCAD Symbol", "", ""},
        {"NO", "<ohne>", "", ""},
    };
    for (const auto& c : cases) {
        // The old text makes it visible that SY and NO actively blank both fields.
        size.setText("alt");
        area.setText("alt");
        OXSYMVIS body;
        body.READFROMDATASTRING(c.body);
        body.DISPLAYDATA(icon, type, size, area);
        EXPECT_EQ(type.text(), app::_T(c.type)) << c.body;
        EXPECT_EQ(size.text(), c.size) << c.body;
        EXPECT_EQ(area.text(), c.area) << c.body;
    }
    // A two-dimensional type leaves size and area as they were.
    OXSYMVIS rect(false, false);
    rect._XCTYPE = "RE";
    size.setText("alt");
    area.setText("alt");
    rect.DISPLAYDATA(icon, type, size, area);
    EXPECT_EQ(type.text(), app::_T("Rechteck"));
    EXPECT_EQ(size.text(), "alt");
    EXPECT_EQ(area.text(), "alt");
}

TEST_F(SymVisBody, ObjectRecordsPerType) {
    // A full record has 15 entries: eight for the body, up to the angle, then the word CLEARANCE
    // and three for each of the two boxes. LI writes nothing and answers false, while NO still
    // writes a shorter record.
    struct Case {
        const char* body;
        bool written;
        std::size_t entries;
    } cases[] = {
        {"CU;0.5;0.3;1.2;2;0;0;0", true, 15},
        {"SY;00201010001", true, 15},
        {"NO", true, 11},
        {"", false, 0},
        {"RE", true, 9},
    };
    for (const auto& c : cases) {
        OXSYMVIS body;
        body.READFROMDATASTRING(c.body, true);
        // LI and RE are set after reading, because the text rules shown above turn both an empty
        // text and RE into NO.
        if (std::string(c.body) == "") body._XCTYPE = "LI";
        if (std::string(c.body) == "RE") body._XCTYPE = "RE";
        SymVisList list{"before"};
        EXPECT_EQ(body.WRITE2IPCDATANEW(placed("180"), list), c.written) << c.body;
        // The entry "before" is not counted: the record is appended, and what the list already
        // held stays in front.
        EXPECT_EQ(list.size() - 1, c.entries) << c.body;
        if (c.written) {
            EXPECT_EQ(list[1], "3DSYMBOL");
        }
    }
}

// A symbol body whose symbol the library no longer holds is written as NO.
TEST_F(SymVisBody, MissingBodySymbolIsWrittenAsNone) {
    OXSYMVIS body;
    // The fields are set directly because READFROMDATASTRING would already turn the unknown number
    // into NO, and the lookup during writing would go untested.
    body._XCTYPE = "SY";
    body._XCSYMOZ = "00299999999";
    SymVisList list;
    ASSERT_TRUE(body.WRITE2IPCDATANEW(placed("180"), list));
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[2], "NONE");
    list.clear();
    // The three writers treat the missing symbol differently: WRITE2IPCDATANEW and this one report
    // success with a NONE record, whereas WRITE2IPCDATA refuses and adds nothing.
    EXPECT_TRUE(body.APPENDIPCDATA(list));
    EXPECT_EQ(list, (SymVisList{"3DSYMBOL", "NONE", "", "", ""}));
    list.clear();
    EXPECT_FALSE(body.WRITE2IPCDATA(placed(), "a", "b", "c", list));
    EXPECT_TRUE(list.empty());
}

TEST_F(SymVisBody, CuboidRecordInFull) {
    OXSYMVIS body;
    body.READFROMDATASTRING("CU;0.500;0.300;1.200;2;0.000;0.000;0");
    body.READFROMCLEARANCESTRING("1;0.1;0;-0.25;1;1.5;2", 1);
    SymVisList list;
    ASSERT_TRUE(body.WRITE2IPCDATANEW(placed("180"), list));
    // The drawing name joins the body type and the area number, here RECT and 2. Sizes have three
    // decimals, and the wall angle 180 less 90 gives "90.00". Box 1 follows with its flag, offsets
    // and scales, unpadded; box 2 was never read, so it is written as off with zeros.
    EXPECT_EQ(list, (SymVisList{"3DSYMBOL", "1A2B", vis("OXVISRECT2"), "1.5,2,0", "0.500", "0.300", "1.200", "90.00",
                                "CLEARANCE", "1", "0.1,0,-0.25", "1,1.5,2", "0", "0,0,0", "0,0,0"}));
}

TEST_F(SymVisBody, SizeFactorAndAngleEntries) {
    OXSYMVIS cylinder;
    // The closing flag 1 takes x from the drawn symbol, and y follows x as FROMX because a
    // cylinder has a single width. Only z keeps its own 2.000. The last FROMSYM is the angle,
    // since placed() has no wall vector.
    cylinder.READFROMDATASTRING("CY;0.4;0;2;1;0;0;1");
    SymVisList list;
    ASSERT_TRUE(cylinder.WRITE2IPCDATANEW(placed(), list));
    EXPECT_EQ(SymVisList(list.begin() + 2, list.begin() + 8),
              (SymVisList{vis("OXVISCYL1"), "1.5,2,0", "FROMSYM", "FROMX", "2.000", "FROMSYM"}));
    OXSYMVIS symbol;
    symbol.READFROMDATASTRING("SY;00201010001");
    list.clear();
    // A symbol body is scaled and not sized, hence the factors of 1.0000 with four decimals. The
    // angle is 45.5 less 90, that is "-44.50"; it is not wrapped into a positive range.
    ASSERT_TRUE(symbol.WRITE2IPCDATANEW(placed("45.5"), list));
    OXSLSYMPTR sym = documentLibrary()->_XOSYMS->GETSYM("00201010001");
    ASSERT_TRUE(sym);
    const std::string dwg = sym->CDWGFILE();
    // Makes sure that the name ends in a four-character extension, which the substr below cuts
    // off.
    ASSERT_EQ(dwg.substr(dwg.size() - 10), "/LAMP1.DWG");
    EXPECT_EQ(SymVisList(list.begin() + 2, list.begin() + 8),
              (SymVisList{dwg.substr(0, dwg.size() - 4), "1.5,2,0", "1.0000", "1.0000", "1.0000", "-44.50"}));
    // The older form: caller values, unique handle, file with extension, no clearances.
    list.clear();
    // Kept in a variable because the expected record asks this same object for its unique handle.
    objects::OXIOBJECT o = placed("90");
    ASSERT_TRUE(symbol.WRITE2IPCDATA(o, "v1", "v2", "v3", list));
    EXPECT_EQ(list, (SymVisList{"3DSYMBOL", "1A2B", dwg, "1.5,2,0", "v1", "v2", "v3", o.GETUNIQUEHANDLE(), "1.0000",
                                "1.0000", "1.0000", "0.00"}));
}

TEST_F(SymVisBody, OlderRecordSkipsBodilessTypes) {
    for (const char* type : {"NO", "LI"}) {
        OXSYMVIS body;
        body._XCTYPE = type;
        SymVisList list;
        // Unlike WRITE2IPCDATANEW, the older form writes no record for NO.
        EXPECT_FALSE(body.WRITE2IPCDATA(placed(), "a", "b", "c", list)) << type;
        EXPECT_TRUE(list.empty()) << type;
    }
    OXSYMVIS tube;
    tube.READFROMDATASTRING("TU;0.2;0;3;4;0;0;0");
    SymVisList list;
    ASSERT_TRUE(tube.WRITE2IPCDATA(placed(), "a", "b", "c", list));
    EXPECT_EQ(list.size(), 12u);
    EXPECT_EQ(list[2], vis("OXVISTUBE4"));
    // The first eight entries are the general ones, ending with the unique handle; the last four
    // are sizes and angle. The tube's y is 0, so its x of 0.200 is written twice.
    EXPECT_EQ(SymVisList(list.begin() + 8, list.end()), (SymVisList{"0.200", "0.200", "3.000", "FROMSYM"}));
}

TEST_F(SymVisBody, InsertionRecords) {
    for (const char* type : {"NO", "LI"}) {
        OXSYMVIS body;
        body._XCTYPE = type;
        SymVisList list;
        // Bodiless types still give a record here: five entries with NONE and three empty sizes,
        // so the record length is the same as for a real body.
        EXPECT_TRUE(body.APPENDIPCDATA(list));
        EXPECT_EQ(list, (SymVisList{"3DSYMBOL", "NONE", "", "", ""})) << type;
    }
    OXSYMVIS cuboid;
    cuboid.READFROMDATASTRING("CU;0.5;0.3;1.2;1;0;0;1");
    SymVisList list;
    EXPECT_TRUE(cuboid.APPENDIPCDATA(list));
    // With the flag at 1 the cuboid's own 0.5 and 0.3 are dropped for FROMSYM and only z is
    // written. This record has no handle, coordinates or angle, as APPENDIPCDATA is given no
    // object to take them from.
    EXPECT_EQ(list, (SymVisList{"3DSYMBOL", vis("OXVISRECT1"), "FROMSYM", "FROMSYM", "1.200"}));
}

}  // namespace
}  // namespace tamo::symbols::testing
