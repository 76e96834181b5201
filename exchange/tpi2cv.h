#pragma once
// The converter of network-calculation results: every calculation table
// "OXINSU.DBF" in the subfolders of one import root folder becomes a top
// item of the project's "TPI2STR.DBF" with one item per feeding node and
// one line item per branch; each branch's line OZ goes back into the
// calculation's "CADLINK" field.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace tamo::classification {
class OYOBS;
}

namespace tamo::exchange {

inline constexpr const char* kTpi2cvTarget = "TPI2STR.DBF";
inline constexpr const char* kTpi2cvSource = "OXINSU.DBF";

class TPI2CV {
public:
    // INIT: creates "TPI2STR.DBF" of the project when missing and opens it
    // emptied, with the first ordering system of "OXCM.INI"; _XSIRC -1 when
    // that cannot be done.
    TPI2CV();
    ~TPI2CV();
    void INIT();

    // Imports every calculation below the import root folder, subfolders in
    // name order, and saves the tree; FALSE only when the tree cannot be saved.
    bool IMPORTFILES(QWidget* owner = nullptr);
    // One calculation table; TRUE when its items were made. A calculation
    // that fails is left out whole: nothing of it is inserted or written.
    bool IMPORTFILE(const std::string& table, const std::string& subfolder);

    // The import root folder: the main settings file's [tamoCAD path]
    // "TPI2CV", the per-user folder while none is stored.
    static std::string importRoot();

    std::int16_t _XSIRC = 0;
    // The tree in work (for reading; the converter fills it).
    const classification::OYOBS* tree() const { return tree_.get(); }

private:
    std::shared_ptr<classification::OYOBS> tree_;
    int counter_ = 1;
};

}  // namespace tamo::exchange
