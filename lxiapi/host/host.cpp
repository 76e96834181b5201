// A host program of the interchange library: reads a request, answers it
// with one luminaire type and one luminaire per room, and writes the answer.
#include <cstdio>

#include "lxiapi.h"

// Turns a request file into an answer file through the shared GoLXI. The first pass copies what
// the answer needs out of each room into local arrays, because reset() then replaces the rooms and
// frees their types and luminaires. The second pass fills the blank rooms, which keep their
// numbers, so room n of the answer matches room n of the request. One calculation zone is added
// before everything is written. Exit codes are 2 for wrong usage and 1 for a failed read or write.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: lxihost answer <request> <answer>\n");
        return 2;
    }
    auto wide = [](const char* s) {
        // The buffer is shared by all calls, so each result must be used before the next call.
        static char16_t buf[kLXIPathLength];
        int i = 0;
        for (; s[i] && i + 1 < kLXIPathLength; ++i) buf[i] = static_cast<unsigned char>(s[i]);
        buf[i] = 0;
        return buf;
    };
    if (!GoLXI.readFromFile(wide(argv[2]))) {
        std::fprintf(stderr, "not an interchange file: %s\n", argv[2]);
        return 1;
    }
    const int rooms = GoLXI.getRooms();
    // Keep the request's room names and luminaire IDs for the answer.
    char16_t names[kLXIMaxRooms + 1][kLXITextLength];
    char16_t ids[kLXIMaxRooms + 1][kLXITextLength];
    LXIPoint3d at[kLXIMaxRooms + 1];
    for (int n = 1; n <= rooms; ++n) {
        LXIRoom* room = nullptr;
        GoLXI.setActiveRoom(n);
        GoLXI.getRoom(&room);
        room->getRoomName(names[n]);
        ids[n][0] = 0;
        at[n] = {};
        LXILumType* type = nullptr;
        // The count can be negative after a read, hence the test for at least 1.
        if (room->getLumTypeCount() >= 1 && room->getLumTypeByIndex(1, &type)) type->getTypeID(ids[n]);
        LXILum* lum = nullptr;
        if (room->getLumByTypeandIndex(ids[n], 1, &lum, 1)) lum->getCoordinate(&at[n]);
    }
    GoLXI.reset();
    for (int n = 1; n <= rooms; ++n) {
        LXIRoom* room = nullptr;
        GoLXI.setActiveRoom(n);
        GoLXI.getRoom(&room);
        room->setRoomName(names[n]);
        room->setReflectance(0.2, 0.5, 0.7);
        LXILumType* type = nullptr;
        room->addLumType(&type);
        type->setTypeID(ids[n]);
        type->setManufacturer(u"Host");
        type->setLoad(36);
        type->setDimensions(0.6, 1.2, 0.1);
        const short poly = type->addPoly();
        type->addPolyPoint(poly, {0, 0, 0});
        type->addPolyPoint(poly, {0.6, 1.2, 0});
        LXILum* lum = nullptr;
        room->addLum(&lum);
        // Luminaires name their type by slot, and the type just added to a blank room sits in slot
        // 1.
        lum->setTypeID(u"LUMTYPE_1");
        lum->setCoordinate(at[n]);
        // With a count of 1 only the first pair is read, so the others may be null.
        const LXILum_Rotation z = kLumRotationZ;
        const double angle = 90;
        lum->setRotations(&z, &angle, nullptr, nullptr, nullptr, nullptr, 1);
    }
    LXICalcZone* zone = GoLXI.addCalcZone();
    zone->setName(u"Work plane");
    zone->addPoint({1, 1, 0.85}, 512.5);
    if (!GoLXI.writeToFile(wide(argv[3]))) {
        std::fprintf(stderr, "could not write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
