#include "exchange/tpx.h"

#include <utility>

#include "app/appvalues.h"
#include "app/translator.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::exchange {

TPX::TPX() : TPX(app::currentProjectDirectory()) {}

TPX::TPX(std::string projectFolder)
    : projectFolder_(std::move(projectFolder)),
      tempFolder_(fs::exchangeFolder().string()),
      workFolder_(tempFolder_ + "/TPX") {}

std::string TPX::CINFO() const {
    return app::_T("Exportiert am  :") + " " + dtoc(creationDate_) + " " + app::_T("von:") + " " + author_ +
           "\r\n" + app::_T("Kommentar      :") + "\r\n" + "----------------\r\n" + comment_;
}

bool tpxOptionOn(const std::string& value) {
    const std::string v = common::trimSpaces(value);
    return v.empty() || v == "1";
}

bool TPX::GETOPTIONS(const std::string& iniFile) {
    const auto option = [&](const char* key) {
        return tpxOptionOn(profile::getString(iniFile, "SUBSYSTEMS", key, ""));
    };
    _XLV = option("V");
    _XLEIB = option("EIB");
    _XLCABLE = option("CABLE");
    _XLILIB = option("ILIB");
    return true;
}

}  // namespace tamo::exchange
