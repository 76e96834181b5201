#pragma once
// What a window hands the tendering report dialog, which comes later and is
// opened by class name: the report definitions and the objects of the
// revision the dialog and its writers work on.
#include <memory>
#include <string>

#include "common/value.h"

class QWidget;

namespace tamo::classification {
class OZMASKE;
class OYOBS;
}  // namespace tamo::classification

namespace tamo::tender {
class KXPROJEKTANGABEN;
class ProjectRevisions;
class LV;
class LVNACHL;
class LVTITEL;
class MASSEN;
}  // namespace tamo::tender

namespace tamo::tender::reports {

class KXREPORTS;

class KXREPORTOWNER : public tamo::Object {
public:
    virtual QWidget* reportOwnerWindow() = 0;
    virtual KXREPORTS* OREPORTS() = 0;
    virtual std::shared_ptr<ProjectRevisions> OREVS() = 0;
    virtual std::shared_ptr<KXPROJEKTANGABEN> OPA() = 0;
    virtual std::shared_ptr<classification::OZMASKE> OOZMASKE() = 0;
    virtual std::shared_ptr<LVNACHL> ONACHL() = 0;
    virtual std::shared_ptr<LV> OLV() = 0;
    virtual std::shared_ptr<LVTITEL> OTITEL() = 0;
    virtual std::shared_ptr<MASSEN> OMASSEN() = 0;
    virtual classification::OYOBS* OOBS() { return nullptr; }
    std::string className() const override { return "KXREPORTOWNER"; }
};

}  // namespace tamo::tender::reports
