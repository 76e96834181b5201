/*
 * Keeps one program-wide list of named setup steps and runs it on a new project after the data
 * version is recorded.
 */
#include "data/newproject.h"

#include "app/values/oydefaults.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tamo::data {

namespace {

std::vector<std::pair<std::string, NewProjectStep>>& steps() {
    // Made on first use, so steps can be added from static initialisers of other source files,
    // whatever their order.
    static std::vector<std::pair<std::string, NewProjectStep>> s;
    return s;
}

}  // namespace

void addNewProjectStep(const std::string& name, NewProjectStep step) {
    auto& s = steps();
    const auto it = std::find_if(s.begin(), s.end(), [&](const auto& e) { return e.first == name; });
    if (it != s.end())
        it->second = std::move(step);
    else
        s.emplace_back(name, std::move(step));
}

void removeNewProjectStep(const std::string& name) {
    auto& s = steps();
    s.erase(std::remove_if(s.begin(), s.end(), [&](const auto& e) { return e.first == name; }), s.end());
}

bool SETUPNEWPROJECT(const std::string& projectDir) {
    bool ok = app::OYDEFAULTS::SETVERSION(projectDir, "4.3");
    // A copy: a step may add or remove steps.
    const auto all = steps();
    // An empty step is skipped and does not count as a failure.
    for (const auto& [name, step] : all)
        if (step && !step(projectDir)) ok = false;
    return ok;
}

}  // namespace tamo::data
