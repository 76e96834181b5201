#pragma once
// Another workstation holding a drawing: run in a testsupport::HoldingChild,
// it reads its own ini folder and locks the drawing (not persistently); the
// lock lives on in the child until the holder ends.
#include <functional>
#include <memory>
#include <string>

#include "app/values/appvalues.h"
#include "data/oyrltc.h"
#include "platform/profile/profile.h"

namespace results_test {

inline std::function<char()> holdDrawingElsewhere(const std::string& ini, const std::string& master,
                                                  const std::string& folder, const std::string& withoutExtension) {
    return [=] {
        static std::unique_ptr<tamo::data::OYRLTC> rltc;
        tamo::app::setIniDirectory(ini);
        tamo::profile::clearCache();
        rltc = std::make_unique<tamo::data::OYRLTC>(master);
        tamo::data::RLTCDWG r;
        r._XCLOGICALNAME = "IN-0001";
        r._XCPHYSICALNAME = "IN-0001";
        r._XCPATH = folder;
        r._XCDWGWITHOUTEXTENSION = withoutExtension;
        auto res = rltc->BUILDRESFROMDWGOBJECT(r, tamo::data::OYRLTC::KFILELOCKNONPERSISTENT, false);
        return rltc->LOCKRES(*res) ? 'y' : 'n';
    };
}

}  // namespace results_test
