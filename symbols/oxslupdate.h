#pragma once
// Library update sets: a folder with a settings file ("*.UPD"), a copy of the
// library tables, the cell library and the symbol files of one library,
// imported into this installation's symbol library under a free or a named
// library number.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <functional>

#include "classification/oyob.h"

class QWidget;

namespace tamo::symbols {

// The choice of the dependent resources to copy: each item's cargo holds the
// display text of the library's counterpart (nothing when the library lacks it) and
// comes back as a logical, true for "copy or overwrite". The built-in keeps what the library has and copies
// what it lacks; the symbol manager's dialog plugs in here.
using ResourceMergeStep = std::function<void(QWidget* owner, std::vector<classification::OYOBPTR>& items)>;
void setResourceMergeStep(ResourceMergeStep step);

class OXSLUPDATELIB {
public:
    bool READFROMFILE(const std::string& path);
    [[nodiscard]] bool SAVE2FILE();

    std::int16_t _XSIRC = 0;
    std::string _XCFILE;
    bool _XLDONE = true;
    std::string _XCDESCR, _XCPATH, _XCINLIB, _XCOUTLIB;
};
using OXSLUPDATELIBPTR = std::shared_ptr<OXSLUPDATELIB>;

class OXSLUPDATE {
public:
    explicit OXSLUPDATE(QWidget* owner) : _XOOWNER(owner) {}

    int IHOWMANY() const { return static_cast<int>(_XASETS.size()); }
    void SETFILE(const std::string& path);
    void CHECKFILES();
    // Imports every pending set in turn; FALSE at the first that fails.
    [[nodiscard]] bool PROCESS(const std::string& setDirectory = {});
    bool IMPORTLIB(OXSLUPDATELIB& set, const std::string& setDirectory = {});

    // The message when the set's fields would lead outside the library or
    // the import folder; empty when they are sound.
    static std::string checkSet(const OXSLUPDATELIB& set, const std::string& setDirectory);

    std::int16_t _XSIRC = 0;
    QWidget* _XOOWNER = nullptr;
    std::vector<OXSLUPDATELIBPTR> _XASETS;
};

}  // namespace tamo::symbols
