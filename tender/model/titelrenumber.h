#pragma once
// A table of the bill keyed by title OZ that follows when the titles are
// renumbered (the discounts): the run starts once, then each title that
// moves is renamed from its old OZ to its new one.
#include <string>

namespace tamo::tender {

class TITELRENUMBERTARGET {
public:
    // Forgets the records renamed by an earlier run.
    virtual void beginTitleRenumbering() = 0;
    [[nodiscard]] virtual bool RENAMETITELEXACT(const std::string& oldOz, const std::string& newOz) = 0;

protected:
    ~TITELRENUMBERTARGET() = default;
};

}  // namespace tamo::tender
