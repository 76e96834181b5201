// The result XML of the lighting program taken back by the converter into
// the interchange server holding a sound request.
#include <cstddef>
#include <cstdint>
#include <string>

#include "converter/core/luxomatovlt.h"
#include "converter/core/lxicomserver.h"
#include "fuzz/fuzzsupport.h"

namespace {

const char* const kRequest =
    "[General]\r\nVersion=3.2\r\nIssuedBy=0\r\nUnits=1\r\nRooms=1\r\n"
    "[ROOM]\r\nName=Office|O1\r\nType=0\r\nHEIGHT=2.8\r\nPOINTS=4\r\nPOINT1=0,0,0\r\nPOINT2=5,0,0\r\n"
    "POINT3=5,4,0\r\nPOINT4=0,0,0\r\nReflectance=0\r\nLumtypes=1\r\nLumType1ID=DL\r\nLums=1\r\n"
    "Lum1ID=LUMTYPE_1\r\nLum1Coordinate=1,2,2.8\r\nLum1Rotations=0\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tamo::fuzz::Run run;
    vlt::LXICOMSERVER server;
    if (!server.ReadFromFile(tamo::fuzz::put("request.lxi", kRequest))) return 0;
    server.Reset();
    vlt::cLuxomatoVLT convert([](const std::string&, const std::string&) {}, [](const std::string&) {});
    if (convert.ConvertFile(tamo::fuzz::put("result.lvx", data, size), server)) tamo::fuzz::accepted();
    return 0;
}
