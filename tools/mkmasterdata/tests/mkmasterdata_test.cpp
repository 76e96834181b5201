#include "tools/mkmasterdata/builder.h"

#include "app/datalang.h"
#include "app/oydefaults.h"
#include "app/tests/lang_testenv.h"

using namespace tamo::app;
using namespace lang_test;

namespace {

class MasterData : public LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        ASSERT_TRUE(tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", md.string()));
    }
};

}  // namespace

TEST_F(MasterData, ShippedInterfaceTermsTranslate) {
    translationOn();
    T t;
    setTranslator(&t);
    ASSERT_EQ(t._XSIRC(), 0);
    EXPECT_FALSE(t._XLONLINE());
    struct Case {
        std::string text, category, expected;
    } cases[] = {
        {"Größe", "APP_PROMPT", "Size"},
        {"Temperatur in °C", "APP_PROMPT", "Temperature in °C"},
        {"Abbrechen", "PUSHBUTTON", "Cancel"},
        {"Deutsch", "LANGMAN", "German"},
        {"Eingehende Währung festlegen", "DIALOG_CAPTION", "Set incoming currency"},
        {"Dieser Arbeitsschritt ist noch nicht freigeschaltet.", "MBOX", "This step is not available yet."},
        {"Symbol einfügen", "_ARX", "Insert symbol"},
    };
    for (const auto& c : cases) EXPECT_EQ(_T(c.text, c.category), c.expected) << c.text;
    // Every shipped term has its translation.
    for (const auto& row : records(md / "OXLANG.DBF")) EXPECT_FALSE(row[2].empty()) << row[1];
    ASSERT_TRUE(t.OPENDB());
    ASSERT_TRUE(t.WRITECADFILE());
    t.CLOSEDB();
    EXPECT_NE(readAll(md / "OXLANG.CAD").find("Einfuegepunkt angeben\\noder Return\r\nSpecify insertion point\\nor Return\r\n"),
              std::string::npos);
}

TEST_F(MasterData, ShippedDataLanguageTranslates) {
    OYLANGMANAGER m(nullptr, md.string());
    m.LOADLANG();
    ASSERT_EQ(m.languages().size(), 2u);
    EXPECT_EQ(m.languages()[1]->_XCDESCR, "English");
    ASSERT_TRUE(m.SETLANG(m.SEEKLANG(2)));
    EXPECT_EQ(m.TRANSLATE("Stück"), "pcs");
    EXPECT_EQ(m.TRANSLATE("Kabelrinne"), "Cable tray");
    EXPECT_EQ(m.TRANSLATE("Bemerkung"), "");
    EXPECT_EQ(m.TRANSLATEREVERSE("Luminaire"), "Leuchte");
}

TEST_F(MasterData, MalformedTextIsRefused) {
    const auto src = root / "src";
    stdfs::copy(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", src, stdfs::copy_options::recursive);
    writeAll(src / "oxlang.tsv", "APP_PROMPT\tnur zwei Felder\n");
    EXPECT_FALSE(tamo::masterdata::build(src.string(), (root / "out").string()));
    writeAll(src / "oxlang.tsv", "APP_PROMPT\tOK\tOK\n");
    writeAll(src / "OYLANG.INI", "[LANGUAGES]\nHowMany=1\nLANG1ID=2\nLANG1DATAPATH=..\\..\\etc\\\n");
    EXPECT_FALSE(tamo::masterdata::build(src.string(), (root / "out").string()));
}
