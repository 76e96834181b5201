#pragma once
// What an insert-macro button hands the macro assistant, which comes later,
// beside the macro text and the insert position: the explorer's item tree
// and the item being edited.
#include <memory>
#include <string>
#include <utility>

#include "common/value.h"

namespace tamo::classification {

class OYOB;
class OYOBS;

class OYMACROITEM : public tamo::Object {
public:
    OYMACROITEM(OYOBS* tree, std::shared_ptr<OYOB> item) : tree_(tree), item_(std::move(item)) {}
    std::string className() const override { return "OYMACROITEM"; }
    OYOBS* tree() const { return tree_; }
    const std::shared_ptr<OYOB>& item() const { return item_; }

private:
    OYOBS* tree_;
    std::shared_ptr<OYOB> item_;
};

}  // namespace tamo::classification
