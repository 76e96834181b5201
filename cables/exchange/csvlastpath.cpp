// The CSV manager's last folder, through the store plugged in at start-up.
#include "cables/exchange/csvlastpath.h"

#include <utility>

namespace tamo::cables {

namespace {

CSVLASTPATHLINKS& csvLastPathLinks() {
    static CSVLASTPATHLINKS links;
    return links;
}

}  // namespace

void setCsvLastPathLinks(CSVLASTPATHLINKS links) { csvLastPathLinks() = std::move(links); }

std::string csvLastPath() {
    const auto& get = csvLastPathLinks().get;
    return get ? get() : std::string();
}

bool storeCsvLastPath(const std::string& folder) {
    const auto& set = csvLastPathLinks().set;
    return set && set(folder);
}

}  // namespace tamo::cables
