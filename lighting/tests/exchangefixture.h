#pragma once
// The settings object with its defaults store, a master-data folder and a
// drawing whose settings convert millimetres to metres, for the exchange
// files of the lighting calculation.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/tests/docman_fixture.h"
#include "testsupport/testsupport.h"

namespace exchange_test {

using namespace tamo;
using namespace tamo::objects;
namespace xfs = std::filesystem;

class ExchangeTest : public docman_test::DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        oldIni_ = app::iniDirectory();
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(dir_.string());
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "MVLT.INI").string());
        setup_->SETUP();
        setup_->_XLUS = false;
        setup_->CBUILDINFO("4.3 Build 17");
        app::setAppObject(setup_.get());
    }
    void TearDown() override {
        app::setWorkspaceSetup(nullptr);
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        DocManTest::TearDown();
    }

    std::string master() const { return links_.master; }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A drawing in millimetres (scale 1 : 1000 of a metre) with its 3D floor level.
    void openDrawing(const std::string& floorLevel) {
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        OXIOBJECT settings;
        settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "1");
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "1");
        settings.SETPROPVALUE(OXI::KPROPSETTINGS3DFLOORLEVEL, floorLevel);
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
    }

    // A luminaire symbol; an empty text leaves the property unset.
    static OXIOBJECTPTR luminaireSymbol(const std::string& at, const std::string& cargo, const std::string& type) {
        auto o = std::make_shared<OXIOBJECT>();
        o->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        if (!at.empty()) o->SETPROPVALUE(OXI::KPROPCADCOORD3D, at);
        if (!cargo.empty()) o->SETPROPVALUE(OXI::KPROPCARGO, cargo);
        if (!type.empty()) o->SETPROPVALUE(OXI::KPROPLUMTYPE, type);
        return o;
    }
    static OXIOBJECTPTR route(const std::string& at) {
        auto o = std::make_shared<OXIOBJECT>();
        o->SETUPOBJECT(OXI::KOBJECTTYPETR).SETUPPROPS();
        o->SETPROPVALUE(OXI::KPROPCADCOORD3D, at);
        return o;
    }

    static std::string readText(const std::string& file) { return tamo::testsupport::readAll(file); }
    static void writeText(const std::string& file, const std::string& text) {
        xfs::create_directories(xfs::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::unique_ptr<app::OYSETUP> setup_;
    std::string oldIni_;
};

}  // namespace exchange_test
