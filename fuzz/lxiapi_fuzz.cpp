// The lighting interchange library reading an interchange file: every room,
// its outline, luminaire types and luminaires looked at through the
// library's interface, and the whole file copied.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "lxiapi/lxiapi.h"

// Control descends from file to room to luminaire type to luminaire, and a step that fails skips
// only its own branch. Indexes are 1-based at each level. Results land in a few buffers that later
// calls overwrite, since the values themselves are not used. An input counts as accepted once the
// file reads and holds at least one room.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tamo::fuzz::Run run;
    const std::string file = tamo::fuzz::put("T.LXI", data, size);
    // Widening byte by byte yields correct UTF-16 only while the path is plain ASCII.
    const std::u16string path(file.begin(), file.end());
    auto lxi = std::make_unique<LXI>();
    if (!lxi->readFromFile(path.c_str())) return 0;
    if (lxi->getRooms() > 0) tamo::fuzz::accepted();
    // Shared by the schedule, room name and file name calls, so it has the path length rather than
    // the text length.
    char16_t text[kLXIPathLength];
    (void)lxi->getLumSchedule(text);
    auto points = std::make_unique<LXIPoint3d[]>(kLXIMaxRoomPoints + 4);
    for (std::int32_t r = 1; r <= lxi->getRooms(); ++r) {
        // getRoom takes no index, so the active room has to be set first.
        if (!lxi->setActiveRoom(r)) continue;
        LXIRoom* room = nullptr;
        if (!lxi->getRoom(&room) || !room) continue;
        (void)room->getRoomName(text);
        std::int32_t count = 0;
        (void)room->getBoundary(points.get(), &count);
        (void)room->getCoordinateSystem(points.get());
        double floor = 0, wall = 0, ceiling = 0;
        (void)room->getReflectance(&floor, &wall, &ceiling);
        for (std::int32_t t = 1; t <= room->getLumTypeCount(); ++t) {
            LXILumType* type = nullptr;
            if (!room->getLumTypeByIndex(t, &type) || !type) continue;
            char16_t id[kLXITextLength];
            (void)type->getTypeID(id);
            (void)type->getIESFile(text);
            (void)type->getScheduleFile(text);
            double d1 = 0, d2 = 0, d3 = 0;
            (void)type->getDimensions(&d1, &d2, &d3);
            char16_t ref[kLXITextLength];
            (void)room->getLumTypeRefByID(id, ref);
            for (const std::int16_t byType : {std::int16_t(0), std::int16_t(1)}) {
                // Key and flag must agree: byType 0 goes with the reference, 1 with the type ID,
                // here and in the lookup below.
                const std::int32_t lums = room->getLumCount(byType ? id : ref, byType);
                for (std::int32_t n = 1; n <= lums; ++n) {
                    LXILum* lum = nullptr;
                    if (!room->getLumByTypeandIndex(byType ? id : ref, n, &lum, byType) || !lum) continue;
                    LXIPoint3d at;
                    (void)lum->getCoordinate(&at);
                    LXILum_Rotation a1{}, a2{}, a3{};
                    double r1 = 0, r2 = 0, r3 = 0;
                    std::int32_t rotations = 0;
                    (void)lum->getRotations(&a1, &r1, &a2, &r2, &a3, &r3, &rotations);
                }
            }
        }
    }
    // Original and copy are both destroyed at return, the copy first, so they must not own the
    // same memory.
    const auto copy = std::make_unique<LXI>(*lxi);
    (void)copy->getRooms();
    return 0;
}
