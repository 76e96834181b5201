// The INI editor's metadata file ("<settings>.MTD") with the settings file
// it describes: one input holds both, split at a mark line. Loading walks
// every section, section group, key and key group the metadata counts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "classification/config/cfgmaninifile.h"
#include "classification/config/inieditor.h"
#include "fuzz/fuzzsupport.h"
#include "platform/profile/profile.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    profile::clearCache();
    const auto [metadata, settingsText] = fuzz::split(fuzz::bytes(data, size), "\n#SETTINGS#\n");
    const std::string settingsFile = fuzz::put("TEST.INI", settingsText);
    (void)fuzz::put("TEST.INI.MTD", metadata);
    auto settings = std::make_shared<classification::OXCFGMANINIFILE>(settingsFile, false, false);
    // A full path as the name puts the metadata file beside the settings file.
    settings->_XCFILENAME = settingsFile;
    classification::OXINIEDITOR editor(settings);
    profile::clearCache();
    if (editor._XSIRC == 0) fuzz::accepted();
    return 0;
}
