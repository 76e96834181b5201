#pragma once
// The kind of a raceway rather than its catalogue product: the raceway
// system types of "OXVS.INI" with their sub-types and the project's default
// product per type (kept in the project's "CSSGEN.INI"), the trunking sizes
// and the device boxes of "OXTRUNKING.INI". Each list reads its file when it
// is constructed; nothing is cached.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tamo::gui {
class ComboBox;
class ListBox;
}  // namespace tamo::gui

namespace tamo::raceways {

class OXVSTYPE;
class OXTRUNK;
class OXBOX;
using OXVSTYPEPTR = std::shared_ptr<OXVSTYPE>;
using OXTRUNKPTR = std::shared_ptr<OXTRUNK>;
using OXBOXPTR = std::shared_ptr<OXBOX>;

// A list or combo box the fillers below write into, with each entry's
// object (or sub-type id) kept beside the control.
using VsListValue = std::variant<std::monostate, OXVSTYPEPTR, OXTRUNKPTR, OXBOXPTR, int>;

class VsList {
public:
    explicit VsList(gui::ComboBox& combo);
    explicit VsList(gui::ListBox& list);

    void clear();
    int add(const std::string& text, VsListValue entry);
    int itemCount() const;
    std::string itemText(int no) const;
    int currentItemNo() const;  // 0 = none
    void setCurrentItemNo(int no);

    const VsListValue& value(int no) const;
    OXVSTYPEPTR type(int no) const;
    OXTRUNKPTR trunk(int no) const;
    OXBOXPTR box(int no) const;
    // The sub-type id of an entry; 0 for an entry without one.
    int subType(int no) const;

private:
    gui::ComboBox* combo_ = nullptr;
    gui::ListBox* list_ = nullptr;
    std::vector<VsListValue> values_;
};

class OXVSTYPE {
public:
    static constexpr std::int16_t KTYPETRAY = 1;
    static constexpr std::int16_t KTYPETRUNK = 2;
    static constexpr std::int16_t KTYPECONDUIT = 3;
    static constexpr std::int16_t KTYPEOTHER = 0;
    static constexpr std::int16_t KTYPENONE = -1;

    // An empty type: id 0, class 0, only the "<ohne>" sub-type.
    OXVSTYPE();

    std::int16_t _XSIRC = 0;
    int _XIID = 0;
    std::string _XCDESCR;
    std::int16_t _XSICLASSID = KTYPEOTHER;
    std::vector<std::pair<std::string, int>> _XASUBTYPES;  // first: {"<ohne>", 0}
    int _XIDEFAULTPRODUCT = 0;

    void SUBTYPES2LB(VsList& list, int wanted, bool withNone = true) const;
    // The class id of an "UShape" code: 1 tray, 2 conduit, 3 trunking.
    static std::int16_t classOfShape(int shape);
};

class OXTRUNK {
public:
    std::int16_t _XSIRC = 0;
    int _XIID = 0;  // position in the file; 0 for "<individuell>"
    std::string _XCDESCR;
    double _XFWIDTH = 0.0;  // millimetres
    double _XFDEPTH = 0.0;
    double _XFFILLFACT = 0.0;
};

class OXTRUNKING {
public:
    // "OXTRUNKING.INI" of the application's master-data folder, or of the given one.
    OXTRUNKING();
    explicit OXTRUNKING(const std::string& masterDataFolder);

    std::int16_t _XSIRC = 0;
    std::vector<OXTRUNKPTR> _XATRUNKS;

    void TRUNKS2LB(VsList& list, int wanted, bool withIndividual) const;

private:
    void INIT(const std::string& masterDataFolder);
};

class OXBOX {
public:
    static constexpr std::int16_t KSHAPECYLINDER = 1;
    static constexpr std::int16_t KSHAPEBOX = 2;
    static constexpr std::int16_t KINSERTBOTTOM = 1;
    static constexpr std::int16_t KINSERTCENTER = 2;
    static constexpr std::int16_t KINSERTTOP = 3;

    std::int16_t _XSIRC = 0;
    int _XIID = 0;  // position in the file; 0 for "<ohne>"
    std::string _XCDESCR;
    // Not part of the file; kept for the record's shape only.
    double _XFLENGTH = 0.0, _XFWIDTH = 0.0, _XFHEIGHT = 0.0;
    std::int16_t _XSISHAPE = 0, _XSIINSERT1 = 0, _XSIINSERT2 = 0;
};

class OXBOXES {
public:
    OXBOXES();
    explicit OXBOXES(const std::string& masterDataFolder);

    std::int16_t _XSIRC = 0;
    std::vector<OXBOXPTR> _XABOXES;

    void BOXES2LB(VsList& list, int wanted) const;
    // Nothing for an id no box has.
    OXBOXPTR GETBOXBYID(int id) const;

private:
    void INIT(const std::string& masterDataFolder);
};

class OXVSTYPES {
public:
    // "OXVS.INI" of the application's master-data folder (or the project's
    // own copy) and "CSSGEN.INI" of the current project.
    OXVSTYPES();
    // The same for the given folders (tests, tools).
    OXVSTYPES(const std::string& masterDataFolder, const std::string& projectFolder);

    std::int16_t _XSIRC = 0;
    std::vector<OXVSTYPEPTR> _XATYPES;
    std::unique_ptr<OXTRUNKING> _XOTRUNKING;

    void TYPES2LB(VsList& list, int wanted, bool withNone) const;
    void ITEMS2LB(const OXVSTYPE& type, VsList& list, int wanted) const;
    // An empty type with id -1 for an id no type has.
    OXVSTYPEPTR GETTYPEBYID(int id) const;
    // Writes every type's default product to [DEFAULTS] of the project's
    // "CSSGEN.INI" in one write; false without a project folder or when it
    // fails, and the file is then as it was.
    [[nodiscard]] bool SAVEPRODUCTDEFAULTS();
    std::string productDefaultsFile() const;

    const std::string& projectFolder() const { return project_; }

private:
    void INIT(const std::string& masterDataFolder, const std::string& projectFolder);
    std::string master_;
    std::string project_;
};

// The project folder "CSSGEN.INI" lies in: the current project, empty while none is open.
std::string racewayProjectFolder();

}  // namespace tamo::raceways
