#pragma once
// The route graph the CAD side writes for an L: 6.25 east, then 2.25 north,
// each edge offset 150 to both sides (the demo's 300 wide raceway).
namespace raceway_fixture {

inline constexpr const char* kLShapeGraph =
    "[GENERAL]\r\nGENMODE=0\r\n[EDGES]\r\nHowMany=2\r\n"
    "[EDGE_1]\r\nINDEX=1\r\nTYPE=1\r\nMODEL=1\r\nFROM=0,0,0\r\nTO=6.25,0,0\r\nOFFSET1=150\r\nOFFSET2=150\r\n"
    "HANDLE=1F\r\n"
    "[EDGE_2]\r\nINDEX=2\r\nTYPE=1\r\nMODEL=1\r\nFROM=6.25,0,0\r\nTO=6.25,2.25,0\r\nOFFSET1=150\r\n"
    "OFFSET2=150\r\nHANDLE=2F\r\n"
    "[NODES]\r\nHowMany=3\r\n"
    "[NODE_1]\r\nCoordinate=0,0,0\r\nHowMany=1\r\nEDGE_1=1\r\n"
    "[NODE_2]\r\nCoordinate=6.25,0,0\r\nHowMany=2\r\nEDGE_1=1\r\nEDGE_2=2\r\n"
    "[NODE_3]\r\nCoordinate=6.25,2.25,0\r\nHowMany=1\r\nEDGE_1=2\r\n";

}  // namespace raceway_fixture
