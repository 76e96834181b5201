// The print layout file, the print options and the quantity split.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "tender/print/lvp.h"
#include "tender/print/oywp.h"
#include "tender/tests/lvprint_testenv.h"

using namespace tamo::tender;

namespace {

// Adds a way to write a layout file to the print environment. Tests that only read the file skip
// open(); those that build an LVP call it first, because they dereference titel, lv and nachl.
class LvPrintLayout : public lvprint_test::LvPrintEnv {
protected:
    std::string write(const std::string& text) {
        const std::string file = in("T.OYW");
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // its name is returned. Each call replaces the same T.OYW.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};

// Holds the gaps as well as the values: Font2 has no Size and a Bold that is no number, Font3 no
// Underline, Tab2 no Alignment, EMPTY no items, and TWICE two items of one type. The literals are
// joined, so each entry needs its own \n.
const char* const kLvpLayoutText =
    "[Fonts]\nHowMany=3\n"
    "[Font1]\nFont=Arial\nSize=11\nBold=1\nUnderline=3\n"
    "[Font2]\nFont=Arial\nBold=x\nUnderline=2\n"
    "[Font3]\nDescr=third\nFont=Courier\nSize=9.5\nBold=0\nItalic=1\n"
    "[Tabs]\nHowMany=2\n"
    "[Tab1]\nPosition=2.5\nAlignment=2\n"
    "[Tab2]\nPosition=0\n"
    "[EMPTY]\nDescr=none\nItems=0\n"
    "[TWICE]\nDescr=two of a kind\nItems=3\n"
    "Item1Type=OZ\nItem1Font=1\nItem1Tab=1\n"
    "Item2Type=OZ\nItem2Font=2\nItem2Tab=0\n"
    "Item3Type=LANGTEXT\nItem3Font=3\nItem3Tab=2\n";

}  // namespace

TEST_F(LvPrintLayout, FontsTabsAndLinesAsTheFileSays) {
    const std::string file = write(kLvpLayoutText);
    open();
    auto j = job(file);
    // Fills both lists from the HowMany counts, 3 fonts and 2 tabs. The lookups below depend on
    // it.
    j->GETTABLES();
    ASSERT_EQ(j->_XAFONTS.size(), 3u);
    ASSERT_EQ(j->_XATABS.size(), 2u);
    ASSERT_NE(j->GETFONT(3), nullptr);
    EXPECT_EQ(j->GETFONT(3)->_XCFONT, "Courier");
    EXPECT_EQ(j->GETFONT(3)->_XSIID, 3);
    EXPECT_DOUBLE_EQ(j->GETFONT(3)->_XFSIZE, 9.5);
    EXPECT_TRUE(j->GETFONT(3)->_XLITALIC);
    // Fonts and tabs are numbered from 1 as in the file, so 0 and the number after the last both
    // give null.
    EXPECT_EQ(j->GETFONT(4), nullptr);
    EXPECT_EQ(j->GETFONT(0), nullptr);
    EXPECT_EQ(j->GETTAB(3), nullptr);
    // Underline 3 is double; any other kind is handed on as it is.
    EXPECT_EQ(j->GETFONT(1)->_XSIUNDERLINE, OYWPFONT::KUNDERLINEDOUBLE);
    EXPECT_EQ(j->GETFONT(2)->_XSIUNDERLINE, 2);
    // Font3 has no Underline entry, which reads as no underline.
    EXPECT_EQ(j->GETFONT(3)->_XSIUNDERLINE, OYWPFONT::KUNDERLINENONE);
    EXPECT_FLOAT_EQ(j->GETTAB(1)->_XFPOSITION, 2.5f);
    EXPECT_EQ(j->GETTAB(1)->_XSIALIGNMENT, OYWPTAB::KALINGNMENTRIGHT);
    // Tab2 has no Alignment entry and falls back to left.
    EXPECT_EQ(j->GETTAB(2)->_XSIALIGNMENT, OYWPTAB::KALINGNMENTLEFT);

    tamo::app::OYINIFILE ini(file);
    EXPECT_TRUE(OYWPLINE(ini, "EMPTY")._XAITEMS.empty());
    // A section that is not in the file gives a line without items that still carries the id it
    // was asked for.
    const OYWPLINE missing(ini, "NOSUCH");
    EXPECT_TRUE(missing._XAITEMS.empty());
    EXPECT_EQ(missing._XCID, "NOSUCH");

    OYWPLINE twice(ini, "TWICE");
    EXPECT_EQ(twice._XCDESCR, "two of a kind");
    ASSERT_EQ(twice._XAITEMS.size(), 3u);
    EXPECT_TRUE(twice.ADDDATA("OZ", "first"));
    // The second call finds the first OZ item again and overwrites it. The other OZ item is not
    // used as a next free place, so it stays empty below.
    EXPECT_TRUE(twice.ADDDATA("OZ", "again"));
    // FALSE means that no item has this type; the comparison is exact, so "oz" does not match
    // "OZ".
    EXPECT_FALSE(twice.ADDDATA("oz", "case counts"));
    EXPECT_EQ(twice._XAITEMS[0]._XCTEXT, "again");
    EXPECT_EQ(twice._XAITEMS[1]._XCTEXT, "");
    EXPECT_EQ(twice.GETDATA("OZ"), "again");
    EXPECT_EQ(twice.GETDATA("EP"), "");

    // A copy keeps types, fonts and tabs, not the texts or the page break.
    twice.ADDDATA("LANGTEXT", "text");
    twice._XLPAGEBREAK = true;
    const OYWPLINEPTR copy = copyLine(twice);
    EXPECT_EQ(copy->_XCID, "TWICE");
    EXPECT_FALSE(copy->_XLPAGEBREAK);
    ASSERT_EQ(copy->_XAITEMS.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->_XAITEMS[i]._XCTYPE, twice._XAITEMS[i]._XCTYPE);
        EXPECT_EQ(copy->_XAITEMS[i]._XIFONT, twice._XAITEMS[i]._XIFONT);
        EXPECT_EQ(copy->_XAITEMS[i]._XITAB, twice._XAITEMS[i]._XITAB);
        EXPECT_EQ(copy->_XAITEMS[i]._XCTEXT, "");
    }
    // The loop would also pass if both lines held only zeros. These two numbers come from the
    // file, Item3Font=3 and Item1Tab=1, and show that it was read.
    EXPECT_EQ(copy->_XAITEMS[2]._XIFONT, 3);
    EXPECT_EQ(copy->_XAITEMS[0]._XITAB, 1);
}

// Only the value 1 switches bold on. Text, an empty entry and even 2 count as off, so the entry is
// not read as "anything but zero".
TEST_F(LvPrintLayout, BoldOnlyForOne) {
    struct Case {
        const char* value;
        bool bold;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"x", false}, Case{"", false}, Case{"2", false}}) {
        const std::string file = write(std::string("[Font1]\nBold=") + c.value + "\n");
        tamo::app::OYINIFILE ini(file);
        EXPECT_EQ(OYWPFONT(ini, 1)._XLBOLD, c.bold) << "Bold=" << c.value;
    }
}

TEST_F(LvPrintLayout, FirstPrintDefaultsAndTheirKeys) {
    open();
    LVP j(&owner, pa, *titel, *lv, *nachl);
    // The job gets the objects that open() has set up, so the two calls cannot change places.
    j.LOADOPTIONS();
    EXPECT_EQ(j._XSIOPTIONLANG, LVP::KLANG);
    EXPECT_FALSE(j._XLOPTIONPREISE);
    EXPECT_FALSE(j._XLOPTIONNACHL);
    EXPECT_TRUE(j._XLOPTIONPRINTSTLB);
    EXPECT_FALSE(j._XLOPTIONPRINTSTLBUSER);
    EXPECT_FALSE(j._XLOPTIONPRINTZVEH);
    EXPECT_FALSE(j._XLOPTIONPRINTOXMAT);
    EXPECT_TRUE(j._XLOPTIONPRINTDBD);
    EXPECT_TRUE(j._XLOPTIONPRINTFREECODE);
    EXPECT_FALSE(j._XLOPTIONPOSDATAATEND);
    EXPECT_FALSE(j._XLOPTIONFROMOZ);
    EXPECT_FALSE(j._XLOPTIONTOOZ);
    EXPECT_EQ(j._XCOPTIONFROMOZ, "");
    EXPECT_EQ(j._XCOPTIONTOOZ, "");
    EXPECT_EQ(j._XIOPTIONSTARTPAGE, 1);
    EXPECT_EQ(j._XCOPTIONTITLE, "");
    EXPECT_TRUE(j._XLOPTIONPRINTVR1);
    EXPECT_TRUE(j._XLOPTIONPRINTVR2);
    EXPECT_TRUE(j._XLOPTIONPRINTSUM);
    EXPECT_TRUE(j._XLOPTIONUST);
    EXPECT_EQ(j._XCOPTIONCOVERFILE, "");
    EXPECT_EQ(j._XCOPTIONDOTFILE, tamo::app::masterDataFile("LV_ARIAL11.dotx"));
    EXPECT_EQ(j._XCOPTIONOYWFILE, tamo::app::masterDataFile("ARIAL11.OYW"));
    EXPECT_EQ(j._XCOPTIONOUTFILE, (project / "LV.docx").string());
    // Follows from the defaults above: of the five code switches only PRINTSTLB and PRINTDBD are
    // on, and LOADOPTIONS has already built the list from them.
    EXPECT_EQ(j._XAMATCODES, (std::vector<int>{1, 5}));

    tamo::app::OYDEFAULTS& store = *setup->_XODEFAULTS;
    // SAVEOPTIONS has not been called here, so LOADOPTIONS itself must have entered each key with
    // its default.
    for (const char* key :
         {"LVP_OPTION_LANG",          "LVP_OPTION_PREISE",       "LVP_OPTION_NACHL",      "LVP_OPTION_PRINTSTLB",
          "LVP_OPTION_PRINTSTLBUSER", "LVP_OPTION_PRINTZVEH",    "LVP_OPTION_PRINTOXMAT", "LVP_OPTION_PRINTDBD",
          "LVP_OPTION_PRINTFREECODE", "LVP_OPTION_POSDATAATEND", "LVP_OPTION_USEFROMOZ",  "LVP_OPTION_FROMOZ",
          "LVP_OPTION_USETOOZ",       "LVP_OPTION_TOOZ",         "LVP_OPTION_STARTPAGE",  "LVP_OPTION_TITLE",
          "LVP_OPTION_PRINTVR1",      "LVP_OPTION_PRINTVR2",     "LVP_OPTION_PRINTSUM",   "LVP_OPTION_UST",
          "LVP_OPTION_COVERFILE",     "LVP_OPTION_DOTFILE",      "LVP_OPTION_OYWFILE",    "LVP_OPTION_OUTFILE"})
        EXPECT_GT(store.SEEKDEFAULT(key), 0) << key;
    // The fallback is 0 and a value that is no number gives -1, so 1 can only come from the store.
    // Switches are kept as the numbers 0 and 1.
    EXPECT_EQ(store.GETDEFAULT("LVP_OPTION_PRINTSTLB", tamo::Value(0.0)).numberOr(-1), 1);
    EXPECT_EQ(store.GETDEFAULT("LVP_OPTION_LANG", tamo::Value(0.0)).numberOr(-1), 1);
}

TEST_F(LvPrintLayout, OptionsSurviveTheNextPrintOfTheProject) {
    open();
    {
        // The block ends the first job before the second one loads, so nothing can pass between
        // them except the store.
        LVP j(&owner, pa, *titel, *lv, *nachl);
        j.LOADOPTIONS();
        // The two neighbours get opposite values, so a mix-up of their keys would show.
        j._XLOPTIONPRINTVR1 = false;
        j._XLOPTIONPRINTVR2 = true;
        j._XSIOPTIONLANG = LVP::KKURZLANG;
        j._XIOPTIONSTARTPAGE = 7;
        j._XCOPTIONTITLE = "Rohbau";
        j._XLOPTIONTOOZ = true;
        j._XCOPTIONTOOZ = "02";
        j.SAVEOPTIONS();
    }
    // Must come before the store is replaced: the new object knows only what was written to the
    // file.
    ASSERT_TRUE(setup->_XODEFAULTS->MAKEPERSISTENT());
    // Destroys the old store, so a reference taken to it earlier would dangle. Reading back
    // through a new one proves the file and not the memory.
    setup->_XODEFAULTS = std::make_unique<tamo::app::OYDEFAULTS>(setup.get());
    ASSERT_TRUE(setup->_XODEFAULTS->LOADFROMFILE());
    LVP j(&owner, pa, *titel, *lv, *nachl);
    j.LOADOPTIONS();
    EXPECT_FALSE(j._XLOPTIONPRINTVR1);
    EXPECT_TRUE(j._XLOPTIONPRINTVR2);
    EXPECT_EQ(j._XSIOPTIONLANG, LVP::KKURZLANG);
    EXPECT_EQ(j._XIOPTIONSTARTPAGE, 7);
    EXPECT_EQ(j._XCOPTIONTITLE, "Rohbau");
    EXPECT_TRUE(j._XLOPTIONTOOZ);
    EXPECT_EQ(j._XCOPTIONTOOZ, "02");
}

// Each switch stored under its own key: one at a time on, every other off,
// so a switch written with a neighbour's value reads back wrong.
TEST_F(LvPrintLayout, EachSwitchKeepsItsOwnValue) {
    open();
    struct Switch {
        // The part of the key after LVP_OPTION_. It can differ from the member's name:
        // _XLOPTIONFROMOZ is stored as USEFROMOZ, because LVP_OPTION_FROMOZ holds the OZ itself.
        const char* name;
        // A pointer to member lets one loop set and compare the switches on different jobs.
        bool LVP::*option;
    };
    const Switch switches[] = {
        {"PREISE", &LVP::_XLOPTIONPREISE},
        {"NACHL", &LVP::_XLOPTIONNACHL},
        {"PRINTSTLB", &LVP::_XLOPTIONPRINTSTLB},
        {"PRINTSTLBUSER", &LVP::_XLOPTIONPRINTSTLBUSER},
        {"PRINTZVEH", &LVP::_XLOPTIONPRINTZVEH},
        {"PRINTOXMAT", &LVP::_XLOPTIONPRINTOXMAT},
        {"PRINTDBD", &LVP::_XLOPTIONPRINTDBD},
        {"PRINTFREECODE", &LVP::_XLOPTIONPRINTFREECODE},
        {"POSDATAATEND", &LVP::_XLOPTIONPOSDATAATEND},
        {"USEFROMOZ", &LVP::_XLOPTIONFROMOZ},
        {"USETOOZ", &LVP::_XLOPTIONTOOZ},
        {"PRINTVR1", &LVP::_XLOPTIONPRINTVR1},
        {"PRINTVR2", &LVP::_XLOPTIONPRINTVR2},
        {"PRINTSUM", &LVP::_XLOPTIONPRINTSUM},
        {"UST", &LVP::_XLOPTIONUST},
    };
    for (const Switch& on : switches) {
        // Both directions are needed: with 15 switches this makes 30 rounds, and a switch stuck at
        // one value fails in at least one of them.
        for (const bool value : {true, false}) {
            SCOPED_TRACE(std::string(on.name) + (value ? " alone on" : " alone off"));
            {
                LVP j(&owner, pa, *titel, *lv, *nachl);
                j.LOADOPTIONS();
                // Sets all switches to the opposite first; the next line then changes the one
                // under test, so the order matters.
                for (const Switch& s : switches) j.*s.option = !value;
                j.*on.option = value;
                j.SAVEOPTIONS();
            }
            LVP j(&owner, pa, *titel, *lv, *nachl);
            j.LOADOPTIONS();
            for (const Switch& s : switches) EXPECT_EQ(j.*s.option, s.option == on.option ? value : !value) << s.name;
            // Looks at the key itself. Two keys swapped in loading and saving alike would still
            // read back right above, but not here. The fallback -1 is neither 0 nor 1, so a
            // missing key fails too.
            EXPECT_EQ(
                setup->_XODEFAULTS->GETDEFAULT(std::string("LVP_OPTION_") + on.name, tamo::Value(-1.0)).numberOr(-1),
                value ? 1 : 0);
        }
    }
}

TEST_F(LvPrintLayout, FilesThatAreGoneFallBack) {
    open();
    const std::string kept = in("OWN.OYW");
    // The content hardly matters to LOADOPTIONS, which is expected to keep the path of a layout
    // file that exists.
    std::ofstream(kept) << "[Config]\n";
    tamo::app::OYDEFAULTS& store = *setup->_XODEFAULTS;
    EXPECT_TRUE(store.SETDEFAULT("LVP_OPTION_DOTFILE", tamo::Value(in("deleted.dotx"))));
    EXPECT_TRUE(store.SETDEFAULT("LVP_OPTION_OYWFILE", tamo::Value(kept)));
    // Here it is the folder that is missing: the stored path is given up for LV.docx in the
    // project.
    EXPECT_TRUE(store.SETDEFAULT("LVP_OPTION_OUTFILE", tamo::Value(in("never/LV.docx"))));
    LVP j(&owner, pa, *titel, *lv, *nachl);
    j.LOADOPTIONS();
    EXPECT_EQ(j._XCOPTIONDOTFILE, tamo::app::masterDataFile("LV_ARIAL11.dotx"));
    EXPECT_EQ(j._XCOPTIONOYWFILE, kept);
    EXPECT_EQ(j._XCOPTIONOUTFILE, (project / "LV.docx").string());
}

TEST_F(LvPrintLayout, CodeKindsInTheirOrder) {
    open();
    LVP j(&owner, pa, *titel, *lv, *nachl);
    j._XLOPTIONPRINTSTLB = j._XLOPTIONPRINTSTLBUSER = j._XLOPTIONPRINTZVEH = j._XLOPTIONPRINTOXMAT =
        j._XLOPTIONPRINTDBD = true;
    j.SETMATCODES();
    // The list has a fixed order that is not ascending: 5 stands before 3 and 4.
    EXPECT_EQ(j._XAMATCODES, (std::vector<int>{1, 2, 5, 3, 4}));
    j._XLOPTIONPRINTSTLB = j._XLOPTIONPRINTSTLBUSER = j._XLOPTIONPRINTZVEH = j._XLOPTIONPRINTOXMAT =
        j._XLOPTIONPRINTDBD = false;
    // SETMATCODES is not called again, so the empty list below shows that SAVEOPTIONS rebuilds it
    // as well.
    j.SAVEOPTIONS();
    EXPECT_TRUE(j._XAMATCODES.empty());
    // The factor is the rounded 28.34648, not 72 / 2.54 = 28.346457. EXPECT_DOUBLE_EQ tells the
    // two apart.
    EXPECT_DOUBLE_EQ(LVP::CENTIMETERSTOPOINTS(1), 28.34648);
    EXPECT_DOUBLE_EQ(LVP::CENTIMETERSTOPOINTS(0), 0);
}

TEST(LvPrintSplit, QuantityPartsWithTwoDecimals) {
    struct Case {
        double quantity;
        const char* whole;
        const char* decimals;
    };
    // A whole quantity has no decimals at all, but 2.999 is rounded to 3.00 first and keeps ",00".
    // For -0.5 the sign stays with the whole part, "-0", since the decimals carry none.
    for (const Case& c : {Case{12.5, "12", ",50"}, Case{12.05, "12", ",05"}, Case{12, "12", ""}, Case{0, "0", ""},
                          Case{2.999, "3", ",00"}, Case{-0.5, "-0", ",50"}, Case{-3.25, "-3", ",25"}}) {
        // Both start with a text, so an output that is left untouched, such as the decimals of 12,
        // would be noticed.
        std::string whole = "x", decimals = "x";
        EXPECT_TRUE(LVPSPLITMENGE(c.quantity, 2, whole, decimals));
        EXPECT_EQ(whole, c.whole) << c.quantity;
        EXPECT_EQ(decimals, c.decimals) << c.quantity;
    }
}
