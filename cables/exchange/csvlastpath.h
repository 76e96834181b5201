#pragma once
// The folder the CSV manager's file dialogs start in. The folder is kept by
// the exchange subsystem, which plugs its store in at start-up; until then
// no folder is known and none is stored.
#include <functional>
#include <string>

namespace tamo::cables {

struct CSVLASTPATHLINKS {
    std::function<std::string()> get;
    std::function<bool(const std::string&)> set;  // TRUE when the folder was written
};

void setCsvLastPathLinks(CSVLASTPATHLINKS links);

std::string csvLastPath();
[[nodiscard]] bool storeCsvLastPath(const std::string& folder);

}  // namespace tamo::cables
