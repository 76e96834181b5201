#include "common/rwpromptlink.h"

namespace tamo::common {

namespace {
class NoRwPrompt final : public RacewayPrompts {
public:
    std::string GETSYSTEMDESCRBYID(int) const override { return {}; }
    std::string GETPARTDESCRBYTAG(const std::string&) const override { return {}; }
};

RwPromptMaker& maker() {
    static RwPromptMaker m;
    return m;
}
}  // namespace

std::unique_ptr<RacewayPrompts> makeRwPrompt() {
    if (maker()) {
        if (auto prompt = maker()()) return prompt;
    }
    return std::make_unique<NoRwPrompt>();
}

void setRwPromptMaker(RwPromptMaker m) { maker() = std::move(m); }

}  // namespace tamo::common
