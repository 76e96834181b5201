#pragma once
// The document manager with the program's own symbol library (built from the
// symbol fixtures), 40-pixel bitmaps for two of its cells, a lighting
// attribute set, a layer choice that answers by itself and helpers to make
// imported luminaires and read the matching tables.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "app/tests/workbook_readback.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "lighting/dlxmatchsym.h"
#include "objects/tests/docman_fixture.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsymgroup.h"
#include "symbols/symlinks.h"
#include "symbols/tests/libfixture.h"
#include "testsupport/testsupport.h"

namespace lighting_test {

using namespace tamo;
using namespace tamo::lighting;
namespace stdfs = std::filesystem;

struct LightingLibraryBuilder : symbols::testing::LibraryTest {
    void TestBody() override {}
    using LibraryTest::buildTrees;
    using LibraryTest::settings_;
    using LibraryTest::SetUp;
    using LibraryTest::TearDown;
};

// The layer choice of groups with several layers: the last layer, or cancel.
class AnsweringLayers : public symbols::SymbolDialogLinks {
public:
    symbols::LayerChoiceResult pickLayer(QWidget*, bool, const symbols::LayerChoice& choice) override {
        ++asked;
        if (cancel || !choice.group || choice.group->_XALAYERS.empty()) return {};
        const auto& layers = choice.group->_XALAYERS;
        return {true, layers.back(), static_cast<int>(layers.size())};
    }
    int asked = 0;
    bool cancel = false;
};

// Lighting attribute names as the match dialog writes them.
inline const char* kLightingUda =
    "[Lighting]\r\nUDA_SET_NAME=Lighting\r\nUDA_DESCR_NAME=DESCRIPTION\r\nUDA_PRODUCT_NAME=LUM_PRODUCT\r\n"
    "UDA_IES_NAME=IES\r\nUDA_SCHEDULE_NAME=LUMSCHED\r\nUDA_SCHEDULEINDEX_NAME=LUMSCHED_INDEX\r\n"
    "[UDA]\r\nHowMany=5\r\n"
    "Att1Name=DESCRIPTION\r\nAtt1Type=C\r\nAtt1Len=200\r\nAtt1AllowEmpty=1\r\n"
    "Att2Name=LUM_PRODUCT\r\nAtt2Type=C\r\nAtt2Len=80\r\nAtt2AllowEmpty=1\r\n"
    "Att3Name=IES\r\nAtt3Type=C\r\nAtt3Len=80\r\nAtt3AllowEmpty=1\r\n"
    "Att4Name=LUMSCHED\r\nAtt4Type=C\r\nAtt4Len=40\r\nAtt4AllowEmpty=1\r\n"
    "Att5Name=LUMSCHED_INDEX\r\nAtt5Type=C\r\nAtt5Len=40\r\nAtt5AllowEmpty=1\r\n"
    "[UDA_SET]\r\nHowMany=1\r\nSet1Name=Lighting\r\nSet1UDAs=1,2,3,4,5\r\n";

class LightingTest : public docman_test::DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        builder_.SetUp();
        oldIni_ = app::iniDirectory();
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(dir_.string());
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "MVLT.INI").string());
        setup_->SETUP();
        setup_->_XLUS = false;
        setup_->_XLUK = false;
        app::setAppObject(setup_.get());
        writeUda(kLightingUda);
        links_.makeLibrary = [] {
            return std::unique_ptr<objects::SymbolLibrary>(
                std::make_unique<symbols::DocManSymbolLibrary>(std::make_unique<symbols::OXSL>()));
        };
        ASSERT_TRUE(dm_.SETCURRENTSYMLIBOZ("002"));
        symbols::setSymbolDialogLinks(&layers_);
        stdfs::create_directories(libraryFolder());
        writeBitmap("LAMP1_40.BMP", Qt::red);
        writeBitmap("PEND_40.BMP", Qt::blue);
    }
    void TearDown() override {
        symbols::setSymbolDialogLinks(nullptr);
        app::setWorkspaceSetup(nullptr);
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        builder_.TearDown();
        DocManTest::TearDown();
    }

    symbols::testing::FakeSettings& settings() { return builder_.settings_; }
    std::string libraryFolder() { return settings().symbols + "/002"; }
    symbols::OXSL& library() { return *symbols::documentLibrary(); }

    void writeUda(const std::string& text) {
        for (const std::string& suffix :
             {std::string(), app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())})
            std::ofstream(settings().master + "/UDA.INI" + suffix, std::ios::binary) << text;
    }
    void writeBitmap(const std::string& name, Qt::GlobalColor colour) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(libraryFolder() + "/" + name), "BMP"));
    }

    // A library symbol with its sub-type and the type's attributes taken over.
    symbols::OXSLSYMPTR symbol(const std::string& oz, const std::string& typeOz = {}) {
        auto s = library()._XOSYMS->GETSYM(oz);
        if (!s) return nullptr;
        s->_XCTYPEOZ = typeOz;
        s->SETTYPEATTTRIBS(&library());
        return s;
    }

    static DIALUXSYMPTR luminaire(const std::string& man, const std::string& order,
                                  const std::string& descr = "Leuchte", double x = 0, double y = 0, double z = 0) {
        auto l = std::make_shared<DIALUXSYM>();
        l->_XCMAN = man;
        l->_XCORDERNR = order;
        l->_XCDESCR = descr;
        l->_XOPOINT = common::OXGPOINT3D(x, y, z);
        return l;
    }

    // Rows of a matching table in record order: "MANUFACT|ORDERNR|LNAME|SYMOZ|TYPEOZ", trimmed.
    static std::vector<std::string> tableRows(const std::string& file) {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(file, dbf::Share::Shared)) return {"(cannot open)"};
        for (t.goTop(); !t.eof(); t.skip()) {
            std::string row;
            for (const char* f : {"MANUFACT", "ORDERNR", "LNAME", "SYMOZ", "TYPEOZ"})
                row += (row.empty() ? "" : "|") + (t.fieldPos(f) ? t.getString(f, true) : std::string("-"));
            out.push_back(row);
        }
        return out;
    }

    // A table as a reader that is not ours sees it: the code page, then the
    // rows "MANUFACT|ORDERNR|SYMOZ|TYPEOZ".
    static std::vector<std::string> dbfreadRows(const std::string& file) {
        return readback::pythonLines(
            "import sys, dbfread\n"
            "t = dbfread.DBF(sys.argv[1])\n"
            "print(t.encoding)\n"
            "for r in t:\n"
            "  print('|'.join((r[k] or '').strip() for k in ('MANUFACT', 'ORDERNR', 'SYMOZ', 'TYPEOZ')))\n",
            {file});
    }

    LightingLibraryBuilder builder_;
    AnsweringLayers layers_;
    std::unique_ptr<app::OYSETUP> setup_;
    std::string oldIni_;
};

}  // namespace lighting_test
