/*
 * Creates an intermediate table, lets a cable run fill it, and gives FALSE as soon as either step
 * fails. The caller owns the table pointer.
 */
#include "results/oxmcables.h"

#include <algorithm>

#include "results/oxkltables.h"
#include "results/oxm.h"

namespace tamo::results {

bool OXMKABZL(OXM& oxm, cables::KABZLRUN& run, const drawings::OXDWGS& drawings, const cables::KABZLRUN::Args& args,
              app::OXDBSERVERPTR& table, const std::string& folder) {
    if (!CREATEOXKL(table, folder)) return false;
    const bool ok = run.KABZL(*table, drawings, args);
    if (!ok) return false;
    std::vector<std::vector<std::string>> levels;
    for (const auto& [drawing, level] : run.engine()._XAREFERENCEDLEVELS) levels.push_back({drawing, level});
    // Compares drawing names alone; being stable, the sort keeps a drawing's levels in the
    // engine's order. A failed run leaves the manager's earlier levels untouched.
    std::stable_sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
    oxm._XAREFERENCEDLEVELS = std::move(levels);
    return ok;
}

bool OXMKABLINKS(cables::KABZLRUN& run, app::OXDBSERVERPTR& table, const std::string& folder) {
    if (!CREATEOXL(table, folder)) return false;
    return run.KABLINKS(*table);
}

}  // namespace tamo::results
