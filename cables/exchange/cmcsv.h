#pragma once
// The exchange of distribution boards and their circuits with the UK
// calculation program through comma-separated files: the program's boards
// read from its CSV file, the project's boards built from the cabling
// system and its cables, the comparison list of one board of each side,
// the take-over of cable type and size, and the export of one board.
#include <memory>
#include <string>
#include <vector>

#include "cables/exchange/oycsv.h"

class QWidget;

namespace tamo::gui {
class ImageList;
class ListBox;
class ListView;
}  // namespace tamo::gui

namespace tamo::cables {

class OXCM;
class OXKABELSTAMM;
class CMEXCHANGEDRAWINGS;

// One board: its record (kind "DISTBOARD", "DIST BOARD" and, for a board of
// the project, "OZ") and its circuit records in order.
class CMCSVBOARD {
public:
    // The first circuit whose "WAY NO" is the way as a number and whose
    // "PHASE" is the phase (both trimmed, case ignored); nullptr for none.
    OYCSVRECPTR GETCIRCUITREC(const std::string& way, const std::string& phase) const;

    OYCSVRECPTR _XOREC;
    std::vector<OYCSVRECPTR> _XACIRCUITRECS;
};

using CMCSVBOARDPTR = std::shared_ptr<CMCSVBOARD>;

// One entry of the cable mapping file "CSVCABLE.INI".
struct CMCSVCABLE {
    std::string _XCTYPECSV, _XCTYPECAD, _XCDIMCSV, _XCDIMCAD;
};

// The cable mapping file of the cable data folder, entries in file order.
class CMCSVCABLES {
public:
    CMCSVCABLES();  // reads the file
    static constexpr const char* kFileName = "CSVCABLE.INI";
    std::vector<CMCSVCABLE> _XACABLES;
};

class CMCSV {
public:
    // The column tags.
    static constexpr const char* KTAGBOARDNAME = "DIST BOARD";
    static constexpr const char* KTAGWAY = "WAY NO";
    static constexpr const char* KTAGPHASE = "PHASE";
    static constexpr const char* KTAGCABLETYPE = "CABLE TYPE";
    static constexpr const char* KTAGCABLEDIM = "CORES X SIZE";
    static constexpr const char* KTAGLENGTH1 = "LENGTH TO FIRST FITTING";
    static constexpr const char* KTAGLENGTH = "LENGTH";
    static constexpr const char* KTAGLOAD = "LOAD";
    static constexpr const char* KTAGOZ = "OZ";
    static constexpr const char* kBoardKind = "DISTBOARD";
    static constexpr const char* kCircuitKind = "CIRCUIT";
    static constexpr const char* kExportName = "CADEXPORT.CSV";

    // Without `drawings` the document manager opens the drawings.
    CMCSV(OXCM& engine, OXKABELSTAMM& master, CMEXCHANGEDRAWINGS* drawings = nullptr);
    ~CMCSV();

    // The boards of the program's file; TRUE when the file gave a record.
    bool READFILE(const std::string& fileName);
    // "<ohne>" (no value), then one entry per board, its value the board's
    // position ("1", "2", ...); the entry at `select` is selected.
    void BOARDS2LB(gui::ListBox& lb) const;
    void CADBOARDS2LB(gui::ListBox& lb, int select = 1) const;
    // The board behind a list entry's value; nullptr for "<ohne>".
    CMCSVBOARDPTR csvBoardOf(const std::string& value) const;
    CMCSVBOARDPTR cadBoardOf(const std::string& value) const;

    // Builds the project's boards from the cabling system, leaving out the
    // items of those OZs. FALSE, with the boards built so far, when a line's
    // cables have no start cable; FALSE and no board when a voltage or the
    // power factor of the project defaults is not above 0 (with a message).
    bool INITCADBOARDS(QWidget* owner, const std::vector<std::string>& leaveOut = {});

    void SETUPLV(gui::ListView& lv);
    // The circuits of the CSV board (else the CAD board), each with its
    // partner on the other side and a closing empty row. Always TRUE.
    bool BOARD2LV(const CMCSVBOARD* csv, const CMCSVBOARD* cad, gui::ListView& lv, bool checkType, bool checkDim,
                  bool checkLength1, bool checkLength, bool checkLoad) const;

    // Writes cable type and size of each given CSV circuit into every cable
    // of its partner line, adding an unknown type or size to the cable
    // master data. FALSE (reported) when a record or the master data could
    // not be written.
    [[nodiscard]] bool IMPORT(const CMCSVBOARD* csv, const CMCSVBOARD* cad, const std::vector<OYCSVRECPTR>& recs);
    // FALSE when the file could not be written; nothing is reported here.
    [[nodiscard]] bool EXPORTCSV(const CMCSVBOARD& cad, const std::string& fileName) const;

    std::vector<CMCSVBOARDPTR> _XACSVBOARDS;
    std::vector<CMCSVBOARDPTR> _XACADBOARDS;

    // Row images of the comparison list.
    static constexpr int kUnmarked = 1, kMarked = 2;
    static constexpr int kNoResult = 1, kOk = 2, kError = 3;

private:
    OXCM& engine_;
    OXKABELSTAMM& master_;
    CMEXCHANGEDRAWINGS* drawings_;
    std::shared_ptr<gui::ImageList> images_, states_;
};

}  // namespace tamo::cables
