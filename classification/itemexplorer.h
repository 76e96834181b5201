#pragma once
// What the explorer offers the attribute-aware item editors of later
// subsystems (its tree and window), and the registrations their clients make
// before showing it.
#include <string>

class QWidget;

namespace tamo::classification {

class OYOBS;

class ITEMEXPLORER {
public:
    virtual ~ITEMEXPLORER();
    virtual OYOBS& OOBS() = 0;
    // The owner window of the editors; may be null.
    virtual QWidget* explorerWindow() const = 0;
    // An editor class for the levels of a class ID (new-item editor when newItem).
    virtual bool REGISTERDIALOGBYCLASS(int classId, const std::string& dialogClass, bool newItem) = 0;
    // An editor class for one level number.
    virtual bool REGISTERDIALOG(int level, const std::string& dialogClass, bool newItem) = 0;
};

}  // namespace tamo::classification
