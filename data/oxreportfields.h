#pragma once
// The field ids of the report definitions (OXREPS.DBF, built from
// resources/masterdata/oxreps.tsv): a definition's column lists map these
// ids to column letters ("24=B"), and a writer asks OYREPORT::GETCOL (or
// GETSCOL/GETNCOL for the second and third list) for the letters of the
// field it fills. One numbering serves all outputs; a field means the same
// wherever the same kind of value is written, the lists named are those
// that write it today.
//
// Taken without a constant here: 108-114, 119-121, 169-171, 173, 175,
// 177-179, 183-189 and 401-419 stand in definitions of oxreps.tsv that no
// writer asks for by number. Free: 3, 5, 9-16, 54-100, 102, 124-139,
// 141-149, 156, 182, 190-200, 203-215, 217, 218, 220-300, 310-400, 420 on.

namespace tamo::data::field {

// ---- the cable run list (OXKL.DBF), the riser routes and the device lists
inline constexpr long Board = 1;                 // distribution board ("DIST", "UV")
inline constexpr long Line = 2;                  // line (circuit) description
inline constexpr long LayingMethod = 4;          // laying method ("VA")
inline constexpr long Length = 6;                // run length; the circuit summary's cable length
inline constexpr long Cable = 7;                 // cable designation of the run list row
inline constexpr long CableType = 8;             // cable type and dimension
inline constexpr long FromAddress = 17;          // run list: from address; customer lists: incoming line
inline constexpr long FromPlace = 18;            // run list: from place ("VONORT"); customer lists: outgoing line
inline constexpr long FromSymbol = 19;           // from symbol ("VONSYM")
inline constexpr long ToAddress = 20;            // run list: to address; device list: hardware address
inline constexpr long ToPlace = 21;              // run list: to place; device list: place ("ORT")
inline constexpr long ToSymbol = 22;             // run list: to symbol; device list: symbol
inline constexpr long ItemCode = 23;             // item code ("OZ")
inline constexpr long Description = 24;          // bills of materials: description
inline constexpr long Version = 25;              // version ("AUSF") or subtype
inline constexpr long Quantity = 26;             // quantity or count
inline constexpr long RiserToLevel = 27;         // riser routes: the section's other end, its level
inline constexpr long RiserToShaft = 28;         // riser routes: the other end's shaft
inline constexpr long RiserToRaceway = 29;       // riser routes: the other end's raceway
inline constexpr long RiserLevel = 30;           // riser routes: level group
inline constexpr long RiserShaft = 31;           // riser routes: shaft group
inline constexpr long RiserRaceway = 32;         // riser routes: raceway group
inline constexpr long CrossSection = 33;         // riser routes: summed cross-sections
inline constexpr long Weight = 34;               // riser routes: weight
inline constexpr long FireLoad = 35;             // riser routes: fire load
inline constexpr long Conduit = 36;              // conduit ("ROHR")
inline constexpr long ConduitItemCode = 37;      // conduit item code ("ROHROZ")
inline constexpr long ConduitLength = 38;        // conduit length ("ROHRL")
inline constexpr long SoftwareAddress = 39;      // run list: to software address; device list: software address
inline constexpr long Raceways = 40;             // the raceways a run passes (memo)
inline constexpr long FromSoftwareAddress = 41;  // run list: from software address
inline constexpr long FromLineSuffix = 42;       // run list: line suffix of the start object
inline constexpr long ToLineSuffix = 43;         // run list: line suffix of the end object
inline constexpr long ConnectedValue = 44;       // connected value ("CONVAL"), load
inline constexpr long StartDesignation = 45;     // run list: designation of the start object
inline constexpr long EndDesignation = 46;       // run list: AOK of the end object; device list: device property
inline constexpr long ProductCode = 47;          // product code ("PCODE")
inline constexpr long SecondValue = 48;          // second connected value ("CONVAL2")
inline constexpr long ModuleId = 49;             // board bill of materials: module id ("MOD_ID")
inline constexpr long PhaseL1 = 50;              // circuit summary: load of phase L1; 51 and 52 follow
inline constexpr long CableLength = 53;          // circuit summary and drum list: cable length

// ---- the drawing-number registers, the J8 lists and the customer lists
inline constexpr long DrawingFile = 101;       // drawing file
inline constexpr long DrawingIndex = 103;      // drawing index
inline constexpr long IndexDate = 104;         // index date
inline constexpr long DrawingTitle = 105;      // drawing title
inline constexpr long Building = 106;          // building
inline constexpr long DrawingStatus = 107;     // drawing status
inline constexpr long DrawingGroup = 115;      // drawing group
inline constexpr long Xref = 116;              // external reference
inline constexpr long XrefIndex = 117;         // index of the external reference
inline constexpr long DrawingNumber = 118;     // drawing number, logical name
inline constexpr long SecondIndexDate = 122;   // date of the index history's second entry
inline constexpr long FifthIndexDate = 123;    // date of the index history's fifth entry
inline constexpr long IndexedBy = 140;         // who made the index
inline constexpr long RoomDescription = 150;   // J8: room description
inline constexpr long RoomDescription2 = 151;  // J8: second room description
inline constexpr long DrumNumber = 152;        // drum list: drum number
inline constexpr long UserCode1 = 153;         // J8: user codes 1 to 3
inline constexpr long UserCode2 = 154;
inline constexpr long UserCode3 = 155;
inline constexpr long ZoneBefore = 157;     // J8: zones 1 to 5 are 158 to 162 (157 + zone)
inline constexpr long J8Level = 163;        // J8: level
inline constexpr long ProjectNumber = 164;  // J8: project number
inline constexpr long J8Phase = 165;        // J8: phase text
inline constexpr long J8Terminal = 166;     // J8: terminal text
inline constexpr long J8Class = 167;        // J8: class from user code 1
inline constexpr long J8Location = 168;     // J8: location
inline constexpr long Picture = 172;        // bills of materials: the symbol's picture
inline constexpr long TypeShort = 174;      // bills of materials: short type
inline constexpr long DrumCapacity = 176;   // drum list: drum capacity
inline constexpr long RoomDescr1 = 180;     // earlier room book: room description 1
inline constexpr long RoomDescr2 = 181;     // earlier room book: room description 2
inline constexpr long PositionX = 201;      // distribution-point cables: X
inline constexpr long PositionY = 202;      // distribution-point cables: Y
inline constexpr long InternalDate = 216;   // AFL list: internal date
inline constexpr long ExternalDate = 219;   // AFL list: external date

// ---- the take-off (second and third column lists)
inline constexpr long TakeOffBlock = 301;     // block
inline constexpr long TakeOffCoding = 302;    // coding
inline constexpr long TakeOffWidth = 303;     // width ("BREITE")
inline constexpr long TakeOffQuantity = 304;  // quantity
inline constexpr long TakeOffUnit = 305;      // unit
inline constexpr long TakeOffText = 306;      // short text
inline constexpr long TakeOffMaker = 307;     // maker
inline constexpr long TakeOffType = 308;      // type
inline constexpr long TakeOffError = 309;     // the error found

}  // namespace tamo::data::field
