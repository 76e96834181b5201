#pragma once
// The texts that describe raceway systems and fittings in prompts and lists
// (the cable manager shows them for a cable's raceway segments). The raceway
// catalogue installs its maker at start-up; until then every lookup answers
// an empty text.
#include <functional>
#include <memory>
#include <string>

namespace tamo::common {

class RacewayPrompts {
public:
    virtual ~RacewayPrompts() = default;
    // The description of the raceway system with that id, empty when none has it.
    virtual std::string GETSYSTEMDESCRBYID(int id) const = 0;
    // The description of the fitting with that tag, empty when none has it.
    virtual std::string GETPARTDESCRBYTAG(const std::string& tag) const = 0;
};

using RwPromptMaker = std::function<std::unique_ptr<RacewayPrompts>()>;

// Loads the prompt texts through the installed maker (never null).
std::unique_ptr<RacewayPrompts> makeRwPrompt();
void setRwPromptMaker(RwPromptMaker maker);

}  // namespace tamo::common
