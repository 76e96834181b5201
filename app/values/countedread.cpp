#include "app/values/countedread.h"

namespace tamo::app {

int COUNTEDENTRIES(OYINIFILE& ini, std::string_view section, std::string_view key, const COUNTEDENTRYOF& entry,
                   std::string_view incomplete) {
    return COUNTEDENTRIES(ini.CFILE(), ini.GETINTVALUE(section, key, 0), entry, incomplete);
}

}  // namespace tamo::app
