#pragma once
// The schematic generator: everything one schematic of a radial cabling
// system needs, from the options of the output dialog through the model that
// the analysis of the cable run list "OXKL.DBF" builds to the field matrix.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"
#include "boards/schematic/oxdiagcad.h"
#include "boards/schematic/oxdiaglog.h"
#include "boards/schematic/oxdiagmodel.h"
#include "boards/schematic/oxdiagsort.h"
#include "common/value.h"

namespace tamo::gui {
class ComboBox;
class ListBox;
}  // namespace tamo::gui

namespace tamo::classification {
class OYOBS;
class OYOSYSTEM;
}  // namespace tamo::classification

class QWidget;

namespace tamo::boards::schematic {

class OXDIAG : public tamo::Object {
public:
    // Whoever creates the generator hands over the cable text of the output lists.
    explicit OXDIAG(CableTextFormatter cableText = {});
    ~OXDIAG() override;
    std::string className() const override { return "OXDIAG"; }
    OXDIAG(const OXDIAG&) = delete;
    OXDIAG& operator=(const OXDIAG&) = delete;

    // Label attributes; 1..6 are also the cargo positions (7, 8: zone texts).
    static constexpr int KATTRIBNONE = 0;
    static constexpr int KATTRIBADR = 1;
    static constexpr int KATTRIBSWADR = 2;
    static constexpr int KATTRIBOB = 3;
    static constexpr int KATTRIBDESCR = 4;
    static constexpr int KATTRIBUVNAME = 5;
    static constexpr int KATTRIBAOK = 6;
    static constexpr int KMAXDEPTH = 10;
    static constexpr int KCABLETEXTALWAYS = 1;
    static constexpr int KCABLETEXTONCHANGE = 2;
    static constexpr int KCABLETEXTNONE = 3;

    // Options (the output dialog sets them).
    bool _XLWIRING = false;
    bool _XLCUM = false;
    bool _XLCUMZONE = false;
    std::int16_t _XSITEXT1 = 0, _XSITEXT2 = 0, _XSITEXT3 = 0, _XSITEXT4 = 0;
    std::int16_t _XSICABLETEXTMODE = 0;
    bool _XLCABLENO = false;
    bool _XLZONES = false;
    std::string _XCZONEPROP;
    int _XISPLITUV = 0;
    int _XIONELINE = 0;
    bool _XLADERCOLOR = false;
    bool _XLSKIPNONEXTERN = false;
    bool _XLSCALA = false;
    std::string _XCTEMPLATE;
    int _XIMAXROWS = 0;
    int _XIMAXCOLS = 0;
    double _XFTEMPLATEOFFSETX = 0;
    double _XFTEMPLATEOFFSETY = 0;
    bool _XLPSPACE = false;

    // Layout settings of "OXSCHEM.INI".
    double FSIZEROW() const { return sizeRow_; }
    double FSIZECOL() const { return sizeCol_; }
    double FSIZETEXT() const { return sizeText_; }
    double sizeHeaderText = 0;
    double symSym = 0;
    double distCableTextX = 0, distCableTextY = 0;
    double sublineOffsetX = 0, sublineOffsetY = 0, sublineOffsetText = 0;
    double symTextOffsetX = 0, symTextOffsetY = 0;
    std::string _XCLAYERGER, _XCLAYERGERTEXT;
    std::string _XCLAYERKABEL, _XCLAYERKABELTEXT;
    std::string _XCLAYERVERT, _XCLAYERVERTTEXT;
    std::vector<std::string> _XADETAILTARGETS;
    std::vector<std::string> _XADIRECTLINKTARGETS;

    // Model and working data.
    std::int16_t _XSIRC = 0;
    std::string _XCERRMSG;
    std::unique_ptr<OXDIAGLOG> log;
    std::unique_ptr<OXDIAGUVS> uvs;
    std::vector<OXDIAGOBJECTPTR> _XATBOBJECTS;
    std::unique_ptr<OXDIAGLINKTABLE> _XOLINKTABLE;
    // {object unique handle, count}
    std::vector<std::pair<std::string, int>> symbolCheckList;
    OXDIAGUVPTR rootUv;
    bool selectedIsRoot = false;
    // Rows of cells; an empty row is an absent one, an empty cell nullptr.
    std::vector<std::vector<std::shared_ptr<OXDIAGFIELD>>> fieldMatrix;
    std::vector<int> _XASKIPLINES;
    OXDIAGSORTPTR _XOSORT;
    // Row list of the field placement: {row, rows taken from it}, in placement order.
    std::vector<std::pair<int, int>> rowList;
    // Smallest first-line and largest last-line row over the points (GETLINEMINMAX).
    int lineMinRow = 0;
    int lineMaxRow = 0;
    // The objects the schematic-root list offers, found again by their unique handle.
    std::vector<OXDIAGOBJECTPTR> rootChoices;
    std::vector<std::string> sheetNames;
    std::vector<OXDIAGOBJECTPTR> _XADETAILOBJECTS;
    std::vector<OXDIAGOBJECTPTR> _XAOBJECTS;
    bool _XLOBJECTHIT = false;
    std::string previousCableType;

    // Builds the model from the project's "OXKL.DBF"; FALSE (status -1) with
    // the reasons in the log.
    bool INITDATA();
    OXDIAG& GETSETTINGS();
    // The last step of a generation: writes "OXDIAG.CAD" from the field
    // matrix, registers the pages, copies the prototype and hands over to
    // the CAD side. FALSE (reason in the log) when a symbol is missing from
    // the library, a symbol stayed undrawn, the file cannot be written or
    // the registration fails; the CAD side is then not called.
    [[nodiscard]] bool GEN(const classification::OYOSYSTEM& system, int depth, QWidget* owner,
                           const std::string& prototype);
    int GENSUBLINE(OXDIAGCADFILE& file, const common::OXGPOINT3D& feed, common::OXGPOINT3D& symbol, int subLine,
                   int counter, const OXDIAGCABLE& cable);
    // Where GEN takes a symbol's drawing file from (empty: not in the
    // library); unset: the document manager's symbol library.
    std::function<std::string(const std::string& symbolOz)> symbolFileSource;

    // Output primitives of the drawing command file; the caller's points
    // stay as they are.
    void PSPACEOUT(OXDIAGCADFILE& file) const;
    void LAYEROUT(OXDIAGCADFILE& file, const std::string& layer) const;
    bool LINEOUT(OXDIAGCADFILE& file, common::OXGPOINT3D a, common::OXGPOINT3D b, double dx = 0, double dy = 0) const;
    // FALSE and nothing written for an empty or blank text; height 0: the text size.
    bool TEXTOUT(OXDIAGCADFILE& file, common::OXGPOINT3D at, const std::string& text, double height = 0, int number = 0,
                 bool rightAligned = false, double dx = 0, double dy = 0) const;
    bool INSERTOUT(OXDIAGCADFILE& file, const common::OXGPOINT3D& at, const std::string& block,
                   const std::string& text1, const std::string& text2 = {}) const;
    // Size 0: the symbol size.
    bool SYMOUT(OXDIAGCADFILE& file, const common::OXGPOINT3D& at, const std::string& symbolFile, double size = 0,
                bool frame = false, const std::string& frameName = {}) const;
    bool WRITEPAGE(OXDIAGCADFILE& file, const std::string& sheetName, int firstRow, int lastRow) const;
    bool WRITEPAGES(OXDIAGCADFILE& file, const classification::OYOSYSTEM& system) const;
    // The page scale; FALSE and nothing written unless _XLSCALA is set.
    bool CREATESCALA(OXDIAGCADFILE& file) const;
    // "Diag_" + system description + "_" + root name, made a valid file name.
    std::string sheetBaseName(const classification::OYOSYSTEM& system) const;

    // Enters the pages of one generation into the drawing list and fills
    // sheetNames; FALSE (reason in _XCERRMSG and the log) when the group
    // tree or drawing list cannot be opened or a sheet cannot be saved.
    [[nodiscard]] bool REGFILE(QWidget* owner, const classification::OYOSYSTEM& system, const std::string& baseName,
                               const std::string& rootName);
    // The older registration of the overview-schematic path has no body.
    void REGFILEOLD() {}

    // The analysis of the open cable run list.
    bool CHECKUVS(app::OXDBSERVER& table);
    bool CHECKLINESNEW(app::OXDBSERVER& table);
    bool CUMLINES();
    bool STORE2LINKTABLE(OXDIAGLINE& line);
    bool SETLASTINLINE();
    bool SETZONE(OXDIAGOBJECT& object);
    bool ISDETAILTARGET(const std::string& symbolNumber) const;

    // The building tree the zone lookup fetched (nullptr before the first use).
    const classification::OYOBS* buildingTree() const { return buildingTree_; }
    int buildingTreeFetches() const { return treeFetches_; }
    const CableTextFormatter& cableText() const { return cableText_; }
    // Where the zone lookup takes the building tree from; empty: the
    // document manager's.
    std::function<const classification::OYOBS*()> buildingTreeSource;

    // Field placement: the model on the field matrix, the line order and the page breaks.
    [[nodiscard]] bool PREPAREGEN(int depth, const OXDIAGOBJECTPTR& root, int columnLimit);
    // The older grid preparation: lines straight into their rows (_XILINE),
    // frames of the points and the feeds of further points; no caller.
    OXDIAG& PREPAREGENOLD();
    static int GETSYMSONROW(int limit, int startColumn, int startIndex, const std::vector<OXDIAGOBJECTPTR>& objects);

    // Stored line order in "OXDIAGSORT.INI" of the project; without a root
    // nothing is read or written. SAVELINEORDER is FALSE when a write fails.
    bool LOADLINEORDER(const std::string& keyPrefix, const OXDIAGOBJECTPTR& root);
    [[nodiscard]] bool SAVELINEORDER(const std::string& keyPrefix, const OXDIAGOBJECTPTR& root);

    // Page layout of the field matrix.
    bool pageBreakStep();
    int GETPAGE(int row, bool onPage = false) const;
    std::string GETQUADRANTPAGE(int row) const;
    std::string GETQUADRANTX(int column) const;
    std::string GETQUADRANTY(int row) const;
    int SLGETSKIPLINE(int row) const;
    int GETSTARTINDEXFROMDATAROW(int row) const;
    int GETSTOPINDEXFROMDATAROW(int row) const;
    bool SLCALCPAGES();
    std::shared_ptr<OXDIAGFIELD> INSERTFIELD(int row, int column);
    // The field at a cell, nullptr when the cell is empty or outside the matrix.
    std::shared_ptr<OXDIAGFIELD> fieldAt(int row, int column) const;
    int GETMINROWS() const;
    int GETMINCOLS() const;
    // The schematic roots: values are the objects' unique handles (rootChoice finds them).
    bool DIAGS2LB(gui::ListBox& list);
    OXDIAGOBJECTPTR rootChoice(const std::string& handle) const;
    // The label attributes: values are their constants.
    bool ATTRIBS2LB(gui::ListBox& list) const;
    bool ATTRIBS2LB(gui::ComboBox& list) const;
    bool ADDDETAILOBJECT(const OXDIAGOBJECTPTR& object);
    bool ISDETAILOBJECT(const OXDIAGOBJECTPTR& object) const;
    bool ISDIRECTLINIKTARGET(const std::string& symbolNumber) const;
    int TRANSFORMLINEVAL(int row) const;
    int GETFIRSTPAGELINE(int page) const;
    int GETPAGELINES(int page) const;
    OXDIAG& GETLINEMINMAX();
    OXDIAGOBJECTPTR SEEKOBJECT(const OXDIAGOBJECTPTR& object);

private:
    // The steps of a field placement (PREPAREGEN) and the state they share.
    struct PlaceRun;
    // The steps of writing a generation's drawing command file (GEN) and the state they share.
    struct GenRun;

    // Reads an end object of the current row with its cargo.
    OXDIAGOBJECTPTR readObject(app::OXDBSERVER& table, bool from);
    bool cableRow(app::OXDBSERVER& table);
    void checkListAdd(const std::string& handle);
    void checkListCount(const std::string& handle);
    // The entry of a handle in symbolCheckList, null when it has none.
    std::pair<std::string, int>* checkListEntry(const std::string& handle);

    // Handle -> position in symbolCheckList, checked before it is trusted and
    // built again when the list has changed from outside.
    std::unordered_map<std::string, std::size_t> checkListIndex_;
    std::size_t checkListIndexed_ = 0;

    // The cells of the field matrix are made in blocks of a store that every
    // cell in the matrix shares: one allocation for many cells, laid out in
    // the order they were placed. A store that nobody shares any more is
    // cleared and used again.
    class FieldStore;
    std::shared_ptr<FieldStore> fieldStore_;
    std::shared_ptr<OXDIAGFIELD> newField();
    // A new cell showing the object and cable given: a cell taken again that
    // showed the same keeps them, with no count of shares touched (a
    // placement after another on the same analysis lays out the same cells).
    std::shared_ptr<OXDIAGFIELD> newField(const OXDIAGOBJECTPTR& sym, const OXDIAGCABLEPTR& cable);
    // The matrix's slot of a cell, the matrix grown to hold it (nullptr
    // outside it).
    std::shared_ptr<OXDIAGFIELD>* fieldSlot(int row, int column);
    // INSERTFIELD with the cell's object and cable set; with keepSym a cell
    // that was there already keeps its object.
    std::shared_ptr<OXDIAGFIELD> insertField(int row, int column, const OXDIAGOBJECTPTR& sym,
                                             const OXDIAGCABLEPTR& cable, bool keepSym = false);
    // At the start of a placement, with the matrix empty: the store again
    // when nobody holds its cells any more, else a new one.
    void restartFieldStore();
    // Empties the field matrix for a new placement; its rows are kept
    // (empty) to be taken again as the new matrix grows.
    void clearFieldMatrix();
    // At the end of a placement: clears what it left of the one before.
    void finishFieldStore();
    std::vector<std::vector<std::shared_ptr<OXDIAGFIELD>>> spareRows_;
    // Where a cell of this matrix points at another of its cells: a pointer
    // that does not share the store, so that the store does not hold itself.
    std::shared_ptr<OXDIAGFIELD> cellReference(const std::shared_ptr<OXDIAGFIELD>& cell) const;
    // Page breaks as separator rows in the field matrix (pageBreakStep).
    void insertSeparatorRows();

    double sizeRow_ = 0, sizeCol_ = 0, sizeText_ = 0;
    CableTextFormatter cableText_;
    const classification::OYOBS* buildingTree_ = nullptr;
    int treeFetches_ = 0;
};

}  // namespace tamo::boards::schematic
