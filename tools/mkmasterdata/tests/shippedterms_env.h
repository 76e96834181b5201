#pragma once
// A test environment whose translator works from the master data built from
// resources/masterdata, as shipped: the English terms the program shows.
#include "app/tests/lang_testenv.h"
#include "tools/mkmasterdata/builder.h"

#include <memory>

namespace lang_test {

class ShippedTermsEnv : public LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        ASSERT_TRUE(
            tamo::masterdata::build((stdfs::path(TAMO_SOURCE_DIR) / "resources/masterdata").string(), md.string()));
        translationOn();
        translator_ = std::make_unique<tamo::app::T>();
        tamo::app::setTranslator(translator_.get());
        ASSERT_EQ(translator_->_XSIRC(), 0);
    }
    void TearDown() override {
        tamo::app::setTranslator(nullptr);
        translator_.reset();
        LangEnv::TearDown();
    }

    std::unique_ptr<tamo::app::T> translator_;
};

}  // namespace lang_test
