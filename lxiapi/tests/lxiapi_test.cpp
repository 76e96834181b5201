// The interchange library seen from a host: only its public header.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lxiapi.h"
#include "testsupport/runtool.h"

// Memory that runs out: the nth allocation from now on fails, of any kind
// (throwing bad_alloc) or only of those without exceptions (0: none).
static int failAllocationAt = 0, failNothrowAt = 0;
// Blocks allocated and not yet freed, to see that nothing is left behind.
static long liveAllocations = 0;

// The nth matching call returns null and leaves its counter at 0, which also disarms it. A test
// can therefore look at the counter afterwards to learn whether the failure really happened. A
// call refused by failAllocationAt returns before the second counter is touched, and a refused
// block is not added to liveAllocations.
static void* allocate(std::size_t size, bool nothrow) {
    if (failAllocationAt > 0 && --failAllocationAt == 0) return nullptr;
    if (nothrow && failNothrowAt > 0 && --failNothrowAt == 0) return nullptr;
    // malloc may answer null for size 0, which would look like memory running out, while operator
    // new has to return a real block.
    void* p = std::malloc(size ? size : 1);
    if (p) ++liveAllocations;
    return p;
}
static void release(void* p) {
    // Deleting null is allowed and must not lower the count, since allocate counted only blocks it
    // handed out.
    if (p) --liveAllocations;
    std::free(p);
}

// Replaces the global operator for the whole program, so test code and gtest draw on the same
// counters. A counter left armed would hit whichever allocation comes next, so tests disarm it
// right after the call they examine.
void* operator new(std::size_t size) {
    if (void* p = allocate(size, false)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size, false)) return p;
    throw std::bad_alloc();
}
// The forms without exceptions pass the null on to the caller, and only they count down
// failNothrowAt.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, true); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, true); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
// The size is of no use to free. The sized forms are still replaced so that each kind of delete
// lowers the same count that allocate raised.
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace {

namespace stdfs = std::filesystem;

// UTF-8 text (a path below a folder with umlauts) as the wide text the
// interface takes.
std::u16string U(const std::string& s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow: 0xC3 gives one. For the bytes C3 BC the start
        // value is 3, and (3 << 6) | 0x3C makes 0xFC, the letter ü. The text is expected to be
        // well-formed UTF-8; a sequence cut off by the end of the string just stops early.
        const int more = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t u = more == 0 ? c : more == 1 ? c & 0x1F : more == 2 ? c & 0x0F : c & 0x07;
        for (int k = 1; k <= more && i + k < s.size(); ++k)
            u = (u << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += std::size_t(more) + 1;
        // Code points above 0xFFFF need two UTF-16 units, with the offset 0x10000 taken off before
        // the split.
        if (u >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(u);
        }
    }
    return out;
}

// Makes wide text comparable with plain literals. Each unit outside ASCII becomes one '#', so the
// length stays the same but different special characters can't be told apart. The pointer must not
// be null.
std::string A(const char16_t* s) {
    std::string out;
    for (; *s; ++s) out += *s < 0x80 ? static_cast<char>(*s) : '#';
    return out;
}

// A folder of its own for each test, deleted with everything in it when the object goes out of
// scope. Files a test needs must therefore be used while its TempDir lives.
struct TempDir {
    stdfs::path path;
    TempDir() {
        std::string t = (stdfs::temp_directory_path() / "lxiapiXXXXXX").string();
        // mkdtemp replaces the six X in place and returns the same buffer, so it needs the
        // writable string `t`.
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The form with an error code keeps a failed clean-up from throwing out of the destructor.
        stdfs::remove_all(path, ec);
    }
    std::u16string file(const std::string& name) const { return U((path / name).string()); }
    // Returns the bytes unchanged, so line ends can be compared too. A file that can't be opened
    // gives an empty string, not an error.
    std::string text(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::u16string write(const std::string& name, const std::string& content) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a reader gets the path.
        std::ofstream(path / name, std::ios::binary) << content;
        return file(name);
    }
};

// What a tool prints on stdout, started without a shell.
std::string run(const std::vector<std::string>& argv) { return tamo::testsupport::runTool(argv).output; }

// Reports a null room as a test failure and returns an empty name, so the comparison in the caller
// fails too instead of crashing.
std::string roomName(LXIRoom* room) {
    if (!room) {
        ADD_FAILURE() << "no room";
        return {};
    }
    // getRoomName takes no size, so the caller has to provide a buffer of the full field length.
    char16_t buf[kLXITextLength];
    room->getRoomName(buf);
    return A(buf);
}

// The room made active; a room that cannot be had fails the test and hands
// back an empty room of its own, so the test goes on instead of crashing.
LXIRoom* activeRoom(LXI& lxi, int n) {
    // Besides returning the room, this changes which room of `lxi` is active; a later getRoom on
    // the same object sees that change.
    LXIRoom* room = nullptr;
    if (lxi.setActiveRoom(n)) lxi.getRoom(&room);
    if (room) return room;
    ADD_FAILURE() << "room " << n << " cannot be made active";
    static LXIRoom none;
    none = LXIRoom();
    return &none;
}

// The first room's section carries no number and the second one is [ROOM2]. The three points have
// nine different coordinates, so a mixed-up axis or index shows in the checks.
const char* kTwoRooms =
    "[General]\nVersion=3.2\nIssuedBy=0\nUnits=1\nRooms=2\n"
    "[ROOM]\nName=A\nPOINTS=3\nPOINT1=1,2,3\nPOINT2=4,5,6\nPOINT3=7,8,9\n"
    "[ROOM2]\nName=B\n";

}  // namespace

// ------------------------------------------------------------------ objects

TEST(Objects, AFreshObjectHasTheInitialState) {
    LXI lxi;
    EXPECT_EQ(lxi.getVersion(), 3.3);
    EXPECT_EQ(lxi.getRooms(), 0);
    EXPECT_EQ(lxi.getInitialized(), 0);
    // Starts as some non-null address, so the null found below must have been stored by getRoom.
    // The pointer is never followed.
    LXIRoom* room = reinterpret_cast<LXIRoom*>(&lxi);
    EXPECT_EQ(lxi.getRoom(&room), 1);
    EXPECT_EQ(room, nullptr);
    char16_t buf[kLXIPathLength];
    lxi.getLumSchedule(buf);
    EXPECT_EQ(A(buf), "LXI_NIL");
    // The shared instance is in the same state when the library is loaded.
    EXPECT_EQ(GoLXI.getVersion(), 3.3);
    EXPECT_EQ(GoLXI.getRooms(), 0);
}

TEST(Objects, BoundaryLeavesElementZeroAndActiveRoomIsChecked) {
    TempDir d;
    LXI lxi;
    ASSERT_EQ(lxi.readFromFile(d.write("r.lxi", kTwoRooms).c_str()), 1);
    // Room numbers start at 1, so with two rooms both 0 and 3 lie just outside the range.
    EXPECT_EQ(lxi.setActiveRoom(0), 0);
    EXPECT_EQ(lxi.setActiveRoom(3), 0);
    LXIRoom* room = activeRoom(lxi, 1);
    ASSERT_NE(room, nullptr);
    LXIPoint3d pts[4];
    // A marker to show that element 0 stays untouched. Points are stored from element 1, so three
    // points need an array of four.
    pts[0] = {-7, -7, -7};
    std::int32_t n = 0;
    EXPECT_EQ(room->getBoundary(pts, &n), 1);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(pts[0].x, -7);
    EXPECT_EQ(pts[1].x, 1);
    EXPECT_EQ(pts[3].z, 9);
    EXPECT_EQ(roomName(activeRoom(lxi, 2)), "B");
}

TEST(Objects, TypeReferencesCountsAndLookups) {
    LXIRoom room;
    // Ten types make "T1" a prefix of "T10", so a lookup that compared only the beginning would
    // give the wrong reference.
    for (int i = 1; i <= 10; ++i) {
        LXILumType* t = nullptr;
        ASSERT_EQ(room.addLumType(&t), 1);
        t->setTypeID(U("T" + std::to_string(i)).c_str());
    }
    char16_t ref[kLXITextLength];
    ASSERT_EQ(room.getLumTypeRefByID(u"T2", ref), 1);
    EXPECT_EQ(A(ref), "LUMTYPE_2");
    ASSERT_EQ(room.getLumTypeRefByID(u"T10", ref), 1);
    EXPECT_EQ(A(ref), "LUMTYPE_10");
    EXPECT_EQ(room.getLumTypeRefByID(u"t2", ref), 0);  // exact, with regard to case

    // Three luminaires refer to type 1 by reference, one by its ID.
    for (const char16_t* id : {u"LUMTYPE_1", u"T1", u"LUMTYPE_1", u"LUMTYPE_1"}) {
        LXILum* l = nullptr;
        ASSERT_EQ(room.addLum(&l), 1);
        l->setTypeID(id);
    }
    // With byType 1 the key is a type's ID and the luminaires holding that type's reference count;
    // with 0 the key is compared with the luminaire's own text. "T1" thus gives 3 and 1.
    // "LUMTYPE_1" with byType 1 gives 0, because no type has that ID.
    struct Case {
        const char16_t* key;
        std::int16_t byType;
        int count;
    };
    for (const Case& c : {Case{u"T1", 1, 3}, Case{u"T1", 0, 1}, Case{u"LUMTYPE_1", 0, 3}, Case{u"T99", 1, 0},
                          Case{u"LUMTYPE_1", 1, 0}}) {
        EXPECT_EQ(room.getLumCount(c.key, c.byType), c.count) << A(c.key) << " " << c.byType;
        LXILum* lum = nullptr;
        // Matches are numbered from 1 to the count, and the number after the last one is refused.
        for (int n = 1; n <= c.count; ++n) EXPECT_EQ(room.getLumByTypeandIndex(c.key, n, &lum, c.byType), 1);
        EXPECT_EQ(room.getLumByTypeandIndex(c.key, c.count + 1, &lum, c.byType), 0);
    }
    LXILum* third = nullptr;
    ASSERT_EQ(room.getLumByTypeandIndex(u"T1", 2, &third, 1), 1);  // luminaire 3 in order
    LXILum* viaIndex = nullptr;
    ASSERT_EQ(room.getLumByTypeandIndex(u"LUMTYPE_1", 2, &viaIndex, 0), 1);
    // Both ways of asking must lead to the same object, not merely to an equal one.
    EXPECT_EQ(third, viaIndex);

    LXILumType* t = nullptr;
    // Types are numbered from 1 as well: with ten of them 0 and 11 are refused and 10 is the last.
    EXPECT_EQ(room.getLumTypeByIndex(0, &t), 0);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(room.getLumTypeByIndex(11, &t), 0);
    EXPECT_EQ(room.getLumTypeByIndex(10, &t), 1);
}

TEST(Objects, PolylinesStopAtTheirLimits) {
    auto type = std::make_unique<LXILumType>();
    EXPECT_EQ(type->addPolyPoint(1, {}), 0);  // no polyline yet
    // addPoly answers the number of the new polyline, which addPolyPoint then takes as its first
    // argument. After 100 polylines the answer is -1.
    for (int k = 1; k <= 100; ++k) ASSERT_EQ(type->addPoly(), k);
    EXPECT_EQ(type->addPoly(), -1);
    EXPECT_EQ(type->addPolyPoint(101, {}), 0);
    EXPECT_EQ(type->addPolyPoint(0, {}), 0);
    // The last polyline is the one filled, so its hundredth point is the very last place of the
    // whole outline.
    for (int m = 1; m <= 100; ++m) ASSERT_EQ(type->addPolyPoint(100, {double(m), 0, 0}), 1);
    EXPECT_EQ(type->addPolyPoint(100, {}), 0);
}

TEST(Objects, RotationsTakeOnlyTheCountedPairs) {
    LXILum lum;
    const LXILum_Rotation z = kLumRotationZ;
    const double angle = 45;
    // Only the counted pairs are looked at, so with a count of 1 the other two may be null.
    EXPECT_EQ(lum.setRotations(&z, &angle, nullptr, nullptr, nullptr, nullptr, 1), 1);
    LXILum_Rotation a[3];
    double g[3];
    std::int32_t n = -1;
    ASSERT_EQ(lum.getRotations(&a[0], &g[0], &a[1], &g[1], &a[2], &g[2], &n), 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(a[0], kLumRotationZ);
    EXPECT_EQ(g[0], 45);
    // A count beyond the three pairs, or a counted pair without its values, is refused.
    EXPECT_EQ(lum.setRotations(&z, &angle, &z, &angle, &z, &angle, 4), 0);
    EXPECT_EQ(lum.setRotations(&z, &angle, nullptr, nullptr, nullptr, nullptr, 2), 0);
    lum.getRotations(&a[0], &g[0], &a[1], &g[1], &a[2], &g[2], &n);
    // The two refused calls must leave the earlier rotation in place, hence still one.
    EXPECT_EQ(n, 1);
}

// A caller without one of the seven targets gets 0, and nothing is written.
TEST(Objects, RotationsWithoutEveryTargetAnswerZero) {
    LXILum lum;
    const LXILum_Rotation z = kLumRotationZ;
    const double angle = 45;
    // All three pairs are set, so a refusal below can come only from the missing target and not
    // from too few rotations.
    ASSERT_EQ(lum.setRotations(&z, &angle, &z, &angle, &z, &angle, 3), 1);
    for (int missing = 0; missing < 7; ++missing) {
        SCOPED_TRACE(missing);
        // The start values differ from the stored Z and 45, so even a partial write before the
        // refusal would be noticed.
        LXILum_Rotation a[3] = {kLumRotationX, kLumRotationX, kLumRotationX};
        double g[3] = {-1, -1, -1};
        std::int32_t n = -1;
        // Collecting the targets as void pointers lets the loop take away one at a time, whatever
        // its type; the casts in the call restore the types.
        void* targets[7] = {&a[0], &g[0], &a[1], &g[1], &a[2], &g[2], &n};
        targets[missing] = nullptr;
        EXPECT_EQ(lum.getRotations(static_cast<LXILum_Rotation*>(targets[0]), static_cast<double*>(targets[1]),
                                   static_cast<LXILum_Rotation*>(targets[2]), static_cast<double*>(targets[3]),
                                   static_cast<LXILum_Rotation*>(targets[4]), static_cast<double*>(targets[5]),
                                   static_cast<std::int32_t*>(targets[6])),
                  0);
        EXPECT_EQ(a[0], kLumRotationX);
        EXPECT_EQ(g[0], -1);
        EXPECT_EQ(n, -1);
    }
}

// The texts of a type or a zone nobody set are "LXI_NIL", wherever the object
// is made (here on memory of zeros, which a missing start value would leave empty).
TEST(Objects, TextsNobodySetAreNil) {
    // The memory comes from operator new and the object is built into it by placement new.
    // Destructor and operator delete must then be called by hand, in that order.
    const auto zeroed = [](std::size_t size) {
        auto* p = static_cast<unsigned char*>(::operator new(size));
        std::fill(p, p + size, 0);
        return p;
    };
    unsigned char* typeMemory = zeroed(sizeof(LXILumType));
    auto* type = new (typeMemory) LXILumType();
    char16_t buf[kLXIPathLength];
    using Getter = std::int16_t (LXILumType::*)(char16_t*) const noexcept;
    // Pairs of a label and a member function pointer, so one loop can check the getters and name
    // the one that fails.
    const std::pair<const char*, Getter> getters[] = {
        {"type", &LXILumType::getTypeID},
        {"manufacturer", &LXILumType::getManufacturer},
        {"product code", &LXILumType::getProductCode},
        {"product", &LXILumType::getProductDescr},
        {"lamp", &LXILumType::getLampDescr},
        {"mounting", &LXILumType::getMountingType},
        {"IES file", &LXILumType::getIESFile},
        {"schedule file", &LXILumType::getScheduleFile},
    };
    for (const auto& [name, get] : getters) {
        // Puts another text into the buffer before each call; otherwise a getter that wrote
        // nothing would pass on the "LXI_NIL" left by the one before it.
        buf[0] = u'?';
        buf[1] = 0;
        (type->*get)(buf);
        EXPECT_EQ(A(buf), "LXI_NIL") << name;
    }
    type->~LXILumType();
    ::operator delete(typeMemory);

    TempDir d;
    unsigned char* zoneMemory = zeroed(sizeof(LXICalcZone));
    auto* zone = new (zoneMemory) LXICalcZone();
    // The zone's name is checked through the file the zone writes, with 1 as its number.
    EXPECT_EQ(zone->writeToFile(d.file("z.lxi").c_str(), 1), 1);
    zone->~LXICalcZone();
    ::operator delete(zoneMemory);
    EXPECT_NE(d.text("z.lxi").find("Name=LXI_NIL"), std::string::npos) << d.text("z.lxi");
}

// A caller without the point array or the count gets 0, and nothing is written.
TEST(Objects, BoundaryWithoutArrayOrCountAnswersZero) {
    TempDir d;
    LXI lxi;
    ASSERT_EQ(lxi.readFromFile(d.write("r.lxi", kTwoRooms).c_str()), 1);
    LXIRoom* room = activeRoom(lxi, 1);
    ASSERT_NE(room, nullptr);
    LXIPoint3d pts[4];
    // The marker sits in element 1, the first one getBoundary would fill.
    pts[1] = {-7, -7, -7};
    std::int32_t n = -5;
    EXPECT_EQ(room->getBoundary(nullptr, &n), 0);
    EXPECT_EQ(n, -5);
    EXPECT_EQ(room->getBoundary(pts, nullptr), 0);
    EXPECT_EQ(pts[1].x, -7);
}

// Memory running out while the rooms are made anew: the rooms made so far
// stay, fresh, and the reset answers 0; the rooms it gave up are freed at
// once, not held while the object lives.
TEST(Objects, AResetWithoutMemoryKeepsTheRoomsItCouldMake) {
    TempDir d;
    const std::u16string file = d.write("r.lxi", kTwoRooms);
    // failAt picks the allocation without exceptions that fails during the reset. With two rooms
    // to make, failing the first leaves none, failing the second leaves one, and a third is never
    // asked for, so that reset succeeds with both.
    const struct {
        int failAt;
        std::int16_t answer;
        std::int32_t rooms;
    } cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 1, 2}};
    {
        // The reader's first use makes what it keeps for later.
        LXI first;
        ASSERT_EQ(first.readFromFile(file.c_str()), 1);
    }
    const long beforeRoom = liveAllocations;
    auto* room = new LXIRoom;
    // Measures how many blocks one room takes, including those its constructor asks for, so the
    // check below needs no fixed number.
    const long perRoom = liveAllocations - beforeRoom;
    delete room;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAt);
        // Taken before the object exists, so the comparison after the reset also covers anything
        // the read left behind.
        const long before = liveAllocations;
        {
            LXI lxi;
            ASSERT_EQ(lxi.readFromFile(file.c_str()), 1);
            failNothrowAt = c.failAt;
            const std::int16_t answer = lxi.reset();
            // Disarmed at once, because in the third case the counter has not run out and would
            // otherwise fail some later allocation.
            failNothrowAt = 0;
            // Compared while `lxi` still lives: with one room left, exactly one room's blocks may
            // remain. This shows that the old rooms went during the reset and not only in the
            // destructor.
            EXPECT_EQ(liveAllocations - before, c.rooms * perRoom);
            EXPECT_EQ(answer, c.answer);
            EXPECT_EQ(lxi.getRooms(), c.rooms);
            for (int r = 1; r <= c.rooms; ++r) EXPECT_EQ(roomName(activeRoom(lxi, r)), "LXI_NIL") << r;
        }
        // The inner block has ended, so the destructor has run and the count must be back at its
        // start.
        EXPECT_EQ(liveAllocations, before);
    }
}

TEST(Objects, ResetKeepsRoomCountAndZones) {
    TempDir d;
    LXI lxi;
    ASSERT_EQ(lxi.readFromFile(d.write("r.lxi", kTwoRooms).c_str()), 1);
    lxi.addCalcZone();
    EXPECT_EQ(lxi.setActiveCalcZone(1), 1);
    EXPECT_EQ(lxi.setActiveCalcZone(2), 0);
    // A reset empties the rooms but keeps their number. fillAnswer builds on this when it reads a
    // request, resets and then fills room 1.
    EXPECT_EQ(lxi.reset(), 1);
    EXPECT_EQ(lxi.getRooms(), 2);
    EXPECT_EQ(roomName(activeRoom(lxi, 1)), "LXI_NIL");
    EXPECT_EQ(roomName(activeRoom(lxi, 2)), "LXI_NIL");
    std::int32_t n = 0;
    LXIPoint3d pts[4];
    activeRoom(lxi, 1)->getBoundary(pts, &n);
    // After a reset the outline has 0 points, unlike the -1 that a file without a point count
    // gives.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(lxi.setActiveCalcZone(1), 1);  // the zone is still there
}

TEST(Objects, CopiesShareNoChildren) {
    TempDir d;
    // Kept on the heap so that it can be destroyed before its copies are used again below.
    auto original = std::make_unique<LXI>();
    ASSERT_EQ(original->readFromFile(d.write("r.lxi", kTwoRooms).c_str()), 1);
    LXI copy(*original);
    LXI assigned;
    assigned = *original;
    // Changes one copy only; the original must still answer "A", which it could not if both
    // pointed to the same room.
    activeRoom(copy, 1)->setRoomName(u"changed");
    EXPECT_EQ(roomName(activeRoom(*original, 1)), "A");
    original.reset();  // the copies still own their rooms
    EXPECT_EQ(roomName(activeRoom(copy, 1)), "changed");
    EXPECT_EQ(roomName(activeRoom(assigned, 2)), "B");

    LXIRoom room;
    LXILumType* t = nullptr;
    room.addLumType(&t);
    t->setTypeID(u"X");
    for (int i = 0; i < 2; ++i) {
        LXILum* lum = nullptr;
        ASSERT_EQ(room.addLum(&lum), 1);
        lum->setTypeID(u"LUMTYPE_1");
    }
    LXIRoom roomCopy;
    roomCopy = room;
    LXIRoom madeCopy(room);
    // The type is renamed after both copies were made, so finding "X" in a copy proves that it
    // holds a type of its own.
    t->setTypeID(u"Y");
    char16_t ref[kLXITextLength];
    EXPECT_EQ(roomCopy.getLumTypeRefByID(u"X", ref), 1);
    // One copy was assigned and the other constructed, and both must have taken over the counts
    // along with the children.
    for (const LXIRoom* r : {&roomCopy, &madeCopy}) {
        EXPECT_EQ(r->getLumTypeCount(), 1);
        EXPECT_EQ(r->getLumCount(u"LUMTYPE_1", 0), 2);
    }

    // The general values go with the copy: who issued the file among them.
    LXI issued;
    // With no rooms in the file, only the general values are there to be copied.
    ASSERT_EQ(issued.readFromFile(d.write("issued.lxi", "[General]\nIssuedBy=1\nRooms=0\n").c_str()), 1);
    const LXI issuedCopy(issued);
    EXPECT_EQ(issuedCopy.getIssuedBy(), kIssuedByLXIAPI);
    LXI issuedAssigned;
    issuedAssigned = issued;
    EXPECT_EQ(issuedAssigned.getIssuedBy(), kIssuedByLXIAPI);
}

// An assignment frees the zones it replaces.
TEST(Objects, AssignedZonesReplaceTheOldOnes) {
    // The baseline for both objects; the old two zones and the copied one must all be gone when
    // the block ends.
    const long before = liveAllocations;
    {
        LXI many;
        ASSERT_NE(many.addCalcZone(), nullptr);
        ASSERT_NE(many.addCalcZone(), nullptr);
        LXI one;
        ASSERT_NE(one.addCalcZone(), nullptr);
        // The target holds more zones than the source, so afterwards zone 2 must no longer be
        // selectable.
        many = one;
        EXPECT_EQ(many.setActiveCalcZone(1), 1);
        EXPECT_EQ(many.setActiveCalcZone(2), 0);
    }
    EXPECT_EQ(liveAllocations, before);
}

TEST(Objects, DimensionsNeedEveryTarget) {
    LXILumType type;
    ASSERT_EQ(type.setDimensions(1, 2, 3), 1);
    double a = -1, b = -1, c = -1;
    // Each of the first three rows takes away a different target, the last one takes away all.
    const struct {
        double *x, *y, *z;
    } refused[] = {{nullptr, &b, &c}, {&a, nullptr, &c}, {&a, &b, nullptr}, {nullptr, nullptr, nullptr}};
    for (const auto& r : refused) EXPECT_EQ(type.getDimensions(r.x, r.y, r.z), 0);
    // A refusal writes nothing, not even to the targets that were given.
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, -1);
    ASSERT_EQ(type.getDimensions(&a, &b, &c), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
}

// A copied luminaire type, made or assigned, writes the same fields and
// outline as the one it was copied from, its fullest polyline included.
TEST(Objects, ACopiedLuminaireTypeWritesItsWholeOutline) {
    TempDir d;
    auto type = std::make_unique<LXILumType>();
    type->setTypeID(u"T1");
    type->setManufacturer(u"Maker");
    type->setIESFile(u"T1.IES");
    type->setDimensions(600, 600, 80);
    ASSERT_EQ(type->setOrigin({1, 2, 3}), 1);
    ASSERT_EQ(type->addPoly(), 1);
    ASSERT_EQ(type->addPolyPoint(1, {0.5, 0.25, 0}), 1);
    ASSERT_EQ(type->addPoly(), 2);
    // Fills the second polyline to its limit of 100 points, with a different x and y for each, so
    // a copy that stops early or mixes coordinates gives a different file.
    for (int m = 1; m <= 100; ++m) ASSERT_EQ(type->addPolyPoint(2, {double(m), double(-m), 7}), 1);
    ASSERT_EQ(type->writeToFile(d.file("original.lxi").c_str(), 1, 1), 1);
    const std::string original = d.text("original.lxi");
    // Makes sure that the reference text itself holds the last point; otherwise two equally
    // shortened outlines would compare as equal.
    ASSERT_NE(original.find("LumType1Poly_2_100=100.000000,-100.000000,7.000000"), std::string::npos) << original;

    const LXILumType made(*type);
    LXILumType assigned;
    assigned = *type;
    // The source is gone before the copies are examined, so they can't lean on its memory.
    type.reset();
    // `made` is const and `assigned` is not; the cast gives both pointers one type, which the list
    // in the loop needs.
    for (const LXILumType* copy : {&made, const_cast<const LXILumType*>(&assigned)}) {
        // Copies the copy once more, so the values must survive two steps.
        auto again = std::make_unique<LXILumType>(*copy);
        char16_t text[kLXIPathLength];
        ASSERT_EQ(again->getTypeID(text), 1);
        EXPECT_EQ(std::u16string(text), u"T1");
        ASSERT_EQ(again->getManufacturer(text), 1);
        EXPECT_EQ(std::u16string(text), u"Maker");
        ASSERT_EQ(again->getIESFile(text), 1);
        EXPECT_EQ(std::u16string(text), u"T1.IES");
        double d1 = 0, d2 = 0, d3 = 0;
        ASSERT_EQ(again->getDimensions(&d1, &d2, &d3), 1);
        EXPECT_EQ(d3, 80);
        ASSERT_EQ(again->writeToFile(d.file("copy.lxi").c_str(), 1, 1), 1);
        EXPECT_EQ(d.text("copy.lxi"), original);
        // Removed so that the second round can't read the file written by the first.
        std::filesystem::remove(d.path / "copy.lxi");
    }
}

TEST(Objects, TextsAreCutToTheirFields) {
    // Both texts are longer than their fields. A name keeps 254 characters and a path 511, each
    // followed by the closing zero.
    const std::u16string longText(300, u'a');
    const std::u16string longPath(600, u'p');
    LXIRoom room;
    room.setRoomName(longText.c_str());
    char16_t buf[kLXIPathLength];
    room.getRoomName(buf);
    EXPECT_EQ(std::u16string(buf).size(), 254u);
    LXI lxi;
    lxi.setLumSchedule(longPath.c_str());
    lxi.getLumSchedule(buf);
    EXPECT_EQ(std::u16string(buf).size(), 511u);
    auto type = std::make_unique<LXILumType>();
    type->setIESFile(longPath.c_str());
    type->getIESFile(buf);
    EXPECT_EQ(std::u16string(buf).size(), 511u);
    EXPECT_EQ(room.setRoomName(nullptr), 0);
}

// A count read as -1 (the key is missing) must not make the next child land
// in the unused slot 0, unreachable and never written.
TEST(Objects, AddingAfterAMissingCountAppendsTheFirstChild) {
    TempDir d;
    LXI lxi;
    ASSERT_EQ(lxi.readFromFile(d.write("r.lxi", "[General]\nIssuedBy=0\n[Room]\nName=R\n").c_str()), 1);
    LXIRoom* room = activeRoom(lxi, 1);
    // The section has no LumTypes key, which reads as -1. Adding one to that would give 0, yet the
    // first child has to become number 1.
    ASSERT_EQ(room->getLumTypeCount(), -1);
    LXILumType* t = nullptr;
    ASSERT_EQ(room->addLumType(&t), 1);
    t->setTypeID(u"NEW");
    EXPECT_EQ(room->getLumTypeCount(), 1);
    LXILumType* first = nullptr;
    ASSERT_EQ(room->getLumTypeByIndex(1, &first), 1);
    EXPECT_EQ(first, t);
    LXILum* l = nullptr;
    ASSERT_EQ(room->addLum(&l), 1);
    // The new luminaire has no type set, so its text is "LXI_NIL" and it can be found under that.
    EXPECT_EQ(room->getLumCount(u"LXI_NIL", 0), 1);
    ASSERT_EQ(lxi.writeToFile(d.file("a.lxi").c_str()), 1);
    const std::string out = d.text("a.lxi");
    // The written file ends its lines with CR and LF, so the search text spells out both.
    EXPECT_NE(out.find("LumTypes=1\r\nLumType1ID=NEW"), std::string::npos) << out;
    EXPECT_NE(out.find("Lums=1\r\n"), std::string::npos);
}

// A writer that could not write must not answer that the file is there.
TEST(Objects, WritingIntoAMissingFolderAnswersZero) {
    TempDir d;
    LXI lxi;
    ASSERT_EQ(lxi.readFromFile(d.write("r.lxi", kTwoRooms).c_str()), 1);
    // The folder above the file does not exist, so the file can't be created. Each of the four
    // writers has to report that with 0.
    const std::u16string missing = U((d.path / "no" / "such" / "a.lxi").string());
    EXPECT_EQ(lxi.writeToFile(missing.c_str()), 0);
    EXPECT_EQ(activeRoom(lxi, 1)->writeToFile(missing.c_str(), 1), 0);
    auto zone = std::make_unique<LXICalcZone>();
    EXPECT_EQ(zone->writeToFile(missing.c_str(), 1), 0);
    auto type = std::make_unique<LXILumType>();
    EXPECT_EQ(type->writeToFile(missing.c_str(), 1, 1), 0);
}

// ------------------------------------------------------------------ reader

TEST(Reader, AVersion31RequestIsOneRoomWhateverTheLetterCase) {
    TempDir d;
    LXI lxi;
    // The file has no Rooms key, which stands for one room. Section and key names change between
    // upper and lower case and must be matched regardless of it.
    ASSERT_EQ(lxi.readFromFile(d.write("r.lxi",
                                       "[General]\nVersion=3.1\nIssuedBy=0\nUnits=1\n"
                                       "[room]\nName=Office\nType=0\nHEIGHT=2.75\nLumtypes=2\n"
                                       "LumType1ID=A\nLUMTYPE2ID=B\nLums=1\nLum1ID=A\n"
                                       "Lum1Coordinate=1,2,0.5\nLum1Rotations=1\nLum1Rot1Axis=2\n"
                                       "Lum1Rot1Angle=90.000000\n")
                                   .c_str()),
              1);
    EXPECT_EQ(lxi.getVersion(), 3.1);
    EXPECT_EQ(lxi.getIssuedBy(), kIssuedByCAD);
    EXPECT_EQ(lxi.getUnits(), 1);
    EXPECT_EQ(lxi.getInitialized(), 1);
    ASSERT_EQ(lxi.getRooms(), 1);
    LXIRoom* room = nullptr;
    lxi.getRoom(&room);  // room 1 is active after reading
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(roomName(room), "Office");
    EXPECT_EQ(room->getHeight(), 2.75);
    EXPECT_EQ(room->getLumTypeCount(), 2);
    EXPECT_EQ(room->getLumCount(u"A", 1), 0);  // refers by ID, not by reference
    EXPECT_EQ(room->getLumCount(u"A", 0), 1);
    LXILum* lum = nullptr;
    ASSERT_EQ(room->getLumByTypeandIndex(u"A", 1, &lum, 0), 1);
    LXIPoint3d at;
    lum->getCoordinate(&at);
    EXPECT_EQ(at.y, 2);
    EXPECT_EQ(at.z, 0.5);
}

TEST(Reader, IssuedByDecidesWhetherTheFileIsRead) {
    TempDir d;
    LXI lxi;
    ASSERT_EQ(lxi.readFromFile(d.write("good.lxi", kTwoRooms).c_str()), 1);
    // One file lacks IssuedBy and the other gives -1; both are refused with 0. The version has
    // been taken over by then, while the two rooms from the good file stay.
    for (const char* general : {"[General]\nVersion=2.5\n", "[General]\nVersion=2.5\nIssuedBy=-1\n"}) {
        EXPECT_EQ(lxi.readFromFile(d.write("bad.lxi", general).c_str()), 0) << general;
        EXPECT_EQ(lxi.getVersion(), 2.5);  // only the version has changed
        EXPECT_EQ(lxi.getRooms(), 2);
        EXPECT_EQ(roomName(activeRoom(lxi, 1)), "A");
    }
    EXPECT_EQ(lxi.readFromFile(d.file("missing.lxi").c_str()), 0);
    // Rooms=0 is a valid file without rooms, which is not the same as leaving the key out.
    EXPECT_EQ(lxi.readFromFile(d.write("zero.lxi", "[General]\nIssuedBy=0\nRooms=0\n").c_str()), 1);
    EXPECT_EQ(lxi.getRooms(), 0);
    // Non-null before the call, so the null afterwards was written by getRoom.
    LXIRoom* room = reinterpret_cast<LXIRoom*>(&lxi);
    EXPECT_EQ(lxi.getRoom(&room), 1);
    EXPECT_EQ(room, nullptr);
    // No place for the answer: no answer.
    EXPECT_EQ(lxi.getRoom(nullptr), 0);
}

TEST(Reader, CoordinateSystemNumbersAndTypeLookUp) {
    TempDir d;
    LXI lxi;
    ASSERT_EQ(lxi.readFromFile(d.write("r.lxi",
                                       "[General]\nIssuedBy=0\n[Room]\nLCSOrigin=1,2,3\nLCSX=4,5,6\nLCSY=7,8,9\n"
                                       "Height=1e+2\nReflectance=1\nReflectance_Floor=25E-2\n"
                                       "Reflectance_Wall=5e1\nReflectance_Ceiling=+.5\nLumTypes=1\n")
                                   .c_str()),
              1);
    LXIRoom* room = activeRoom(lxi, 1);
    LXIPoint3d pts[4] = {};
    ASSERT_EQ(room->getCoordinateSystem(pts), 1);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // The nine numbers run on from 1 to 9, so point 2 has to be 4, 5, 6: 3 * 2 - 2 = 4 and so
        // on.
        EXPECT_EQ(pts[i].x, 3 * i - 2);
        EXPECT_EQ(pts[i].y, 3 * i - 1);
        EXPECT_EQ(pts[i].z, 3 * i);
    }
    // Exponents with and without their sign.
    EXPECT_EQ(room->getHeight(), 100);
    // The texts are 25E-2, 5e1 and +.5, so the last one also covers a leading plus and a number
    // that starts with its point.
    double f = 0, w = 0, c = 0;
    ASSERT_EQ(room->getReflectance(&f, &w, &c), 1);
    EXPECT_EQ(f, 0.25);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(c, 0.5);
    // A type asked for without a place for the answer is no answer.
    EXPECT_EQ(room->getLumTypeByIndex(1, nullptr), 0);
    LXILumType* t = nullptr;
    EXPECT_EQ(room->getLumTypeByIndex(1, &t), 1);
}

// Numbers beyond a double: too small reads as 0 with its sign, too large as infinity.
TEST(Reader, NumbersBeyondADoubleReadAsZeroOrInfinity) {
    TempDir d;
    LXI lxi;
    ASSERT_EQ(lxi.readFromFile(d.write("r.lxi",
                                       "[General]\nIssuedBy=0\n[Room]\nHeight=1e-400\nReflectance=1\n"
                                       "Reflectance_Floor=-2.5E-999\nReflectance_Wall=1e400\n"
                                       "Reflectance_Ceiling=.5e-400\n")
                                   .c_str()),
              1);
    LXIRoom* room = activeRoom(lxi, 1);
    EXPECT_EQ(room->getHeight(), 0);
    // The start values differ from what is expected, so a target that was not written would fail
    // the checks.
    double f = 1, w = 0, c = 1;
    ASSERT_EQ(room->getReflectance(&f, &w, &c), 1);
    EXPECT_EQ(f, 0);
    // Minus zero compares equal to 0, so only signbit can show that the sign was kept.
    EXPECT_TRUE(std::signbit(f));
    EXPECT_EQ(w, HUGE_VAL);
    EXPECT_EQ(c, 0);
}

TEST(Reader, EmptyOrBlankNumbersReadAsZero) {
    TempDir d;
    LXI lxi;
    // The keys are present but hold nothing or only blanks, which reads as 0. A key that is absent
    // gives -1 for the height instead.
    ASSERT_EQ(lxi.readFromFile(d.write("r.lxi",
                                       "[General]\nIssuedBy=0\n[Room]\nHeight=\nReflectance=1\n"
                                       "Reflectance_Floor= \t\nReflectance_Wall=0.5\nReflectance_Ceiling= 0.7\n")
                                   .c_str()),
              1);
    LXIRoom* room = activeRoom(lxi, 1);
    EXPECT_EQ(room->getHeight(), 0);
    double f = 1, w = 0, c = 0;
    ASSERT_EQ(room->getReflectance(&f, &w, &c), 1);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(w, 0.5);
    EXPECT_EQ(c, 0.7);
}

// A room read again holds only the new file's types and luminaires (the
// checked build also sees the old ones freed).
TEST(Reader, ARoomReadAgainHoldsOnlyTheNewFile) {
    TempDir d;
    // There is no [General] section here: a room reads its own section by number, and its
    // references point to types in the same room.
    const std::u16string first = d.write("a.lxi",
                                         "[Room]\nLumTypes=2\nLumType1ID=A\nLumType2ID=B\n"
                                         "Lums=2\nLum1ID=LUMTYPE_1\nLum2ID=LUMTYPE_2\n");
    const std::u16string second = d.write("b.lxi", "[Room]\nLumTypes=1\nLumType1ID=C\nLums=1\nLum1ID=LUMTYPE_1\n");
    LXIRoom room;
    ASSERT_EQ(room.readFromFile(first.c_str(), 1), 1);
    ASSERT_EQ(room.getLumTypeCount(), 2);
    ASSERT_EQ(room.readFromFile(second.c_str(), 1), 1);
    EXPECT_EQ(room.getLumTypeCount(), 1);
    // The first luminaire now refers to type "C". Neither type "B" nor the reference LUMTYPE_2 may
    // be found any more.
    EXPECT_EQ(room.getLumCount(u"C", 1), 1);
    EXPECT_EQ(room.getLumCount(u"B", 1), 0);
    EXPECT_EQ(room.getLumCount(u"LUMTYPE_2", 0), 0);
}

TEST(Reader, AMissingRoomSectionReadsAsDefaults) {
    TempDir d;
    LXI lxi;
    // One room is announced, but its section is not in the file. The room is still made, with -1
    // for each value that can't be found; even its name reads "-1".
    ASSERT_EQ(lxi.readFromFile(d.write("r.lxi", "[General]\nIssuedBy=0\nRooms=1\n").c_str()), 1);
    LXIRoom* room = activeRoom(lxi, 1);
    EXPECT_EQ(roomName(room), "-1");
    EXPECT_EQ(room->getGeomType(), -1);
    EXPECT_EQ(room->getHeight(), -1);
    LXIPoint3d pts[4];
    std::int32_t n = 0;
    room->getBoundary(pts, &n);
    EXPECT_EQ(n, -1);
    room->getCoordinateSystem(pts);
    EXPECT_EQ(pts[1].x, -1);
    EXPECT_EQ(room->getLumTypeCount(), -1);
    // A count of -1 must be taken as no luminaires when searching, so the answer is 0.
    EXPECT_EQ(room->getLumCount(u"LXI_NIL", 0), 0);
    double f = 9, w = 9, c = 9;
    // Without the Reflectance flag there is no answer, and the caller's values stay as they were.
    EXPECT_EQ(room->getReflectance(&f, &w, &c), 0);
    EXPECT_EQ(f, 9);
}

TEST(Reader, ReflectanceFlagAndRotationCounts) {
    TempDir d;
    LXI lxi;
    ASSERT_EQ(lxi.readFromFile(d.write("r.lxi",
                                       "[General]\nIssuedBy=0\n[Room]\nReflectance=2\nReflectance_Wall=0.4\n"
                                       "Lums=2\nLum1Rotations=4\nLum1Rot1Axis=2\nLum1Rot1Angle=10\n"
                                       "Lum1Rot2Axis=1\nLum1Rot2Angle=20\nLum1Rot3Axis=0\nLum1Rot3Angle=30\n"
                                       "Lum2Rotations=2\nLum2Rot1Axis=2\nLum2Rot1Angle=10\n"
                                       "Lum2Rot2Axis=1\nLum2Rot2Angle=20\n")
                                   .c_str()),
              1);
    LXIRoom* room = activeRoom(lxi, 1);
    double f = 0, w = 0, c = 0;
    // The flag 2 counts as set, like 1. Only the wall is given in the file, so floor and ceiling
    // take 0.2 and 0.8.
    ASSERT_EQ(room->getReflectance(&f, &w, &c), 1);
    EXPECT_EQ(f, 0.2);
    EXPECT_EQ(w, 0.4);
    EXPECT_EQ(c, 0.8);
    LXILum* lum = nullptr;
    LXILum_Rotation a[3];
    double g[3];
    std::int32_t n = -1;
    // Neither luminaire has an ID in the file, so both are found under "LXI_NIL", in the order of
    // their numbers.
    ASSERT_EQ(room->getLumByTypeandIndex(u"LXI_NIL", 1, &lum, 0), 1);
    lum->getRotations(&a[0], &g[0], &a[1], &g[1], &a[2], &g[2], &n);
    EXPECT_EQ(n, 0);  // four rotations: none kept
    ASSERT_EQ(room->getLumByTypeandIndex(u"LXI_NIL", 2, &lum, 0), 1);
    lum->getRotations(&a[0], &g[0], &a[1], &g[1], &a[2], &g[2], &n);
    EXPECT_EQ(n, 2);
    // In the file axis 2 is Z and axis 1 is Y.
    EXPECT_EQ(a[0], kLumRotationZ);
    EXPECT_EQ(g[0], 10);
    EXPECT_EQ(a[1], kLumRotationY);
    EXPECT_EQ(g[1], 20);
}

TEST(Reader, PointTexts) {
    struct Case {
        const char* text;
        LXIPoint3d want;
    };
    // The second case looks odd but follows from the separators: in "1, 2, 3" the first blank ends
    // an empty y, 2 becomes z, and the 3 is no longer read. A part without digits, such as "abc",
    // gives 0.
    const Case cases[] = {
        {"1.5,,3", {1.5, 0, 3}}, {"1, 2, 3", {1, 0, 2}},  // the blank after a comma ends an empty number
        {"4,5", {4, 5, 0}},      {"1 2 3", {1, 2, 3}},   {"-2.5e1,+3,abc", {-25, 3, 0}},
        {"  7x,8", {7, 8, 0}},  // the value comes trimmed; "7x" reads 7
        {"", {0, 0, 0}},
    };
    TempDir d;
    // The luminaire count comes from the table, so a new case needs only a new row.
    std::string file = "[General]\nIssuedBy=0\n[Room]\nLums=" + std::to_string(std::size(cases)) + "\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        file += "Lum" + std::to_string(i + 1) + "Coordinate=" + cases[i].text + "\n";
    LXI lxi;
    ASSERT_EQ(lxi.readFromFile(d.write("r.lxi", file).c_str()), 1);
    LXIRoom* room = activeRoom(lxi, 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        LXILum* lum = nullptr;
        // As no luminaire has an ID, the nth match for "LXI_NIL" is luminaire n, which belongs to
        // case n - 1.
        ASSERT_EQ(room->getLumByTypeandIndex(u"LXI_NIL", int(i + 1), &lum, 0), 1);
        LXIPoint3d p;
        lum->getCoordinate(&p);
        EXPECT_EQ(p.x, cases[i].want.x) << cases[i].text;
        EXPECT_EQ(p.y, cases[i].want.y) << cases[i].text;
        EXPECT_EQ(p.z, cases[i].want.z) << cases[i].text;
    }
}

TEST(Reader, ASecondFileReplacesTheRooms) {
    TempDir d;
    LXI lxi;
    ASSERT_EQ(lxi.readFromFile(d.write("a.lxi", kTwoRooms).c_str()), 1);
    // The second file has no Rooms key, so the two rooms before it must shrink to one.
    ASSERT_EQ(lxi.readFromFile(d.write("b.lxi", "[General]\nIssuedBy=1\n[ROOM]\nNAME=Only\n").c_str()), 1);
    EXPECT_EQ(lxi.getRooms(), 1);
    EXPECT_EQ(lxi.getIssuedBy(), kIssuedByLXIAPI);
    EXPECT_EQ(roomName(activeRoom(lxi, 1)), "Only");
}

// Memory that runs out while a file is read: the read answers 0, never
// that the file was read; a room that cannot be had keeps the rooms before it.
TEST(Reader, MemoryRunningOutFailsTheRead) {
    TempDir d;
    const std::u16string path = d.write("three.lxi", "[General]\nIssuedBy=0\nRooms=3\n[ROOM]\nName=A\n");
    LXI lxi;
    // Makes the very first allocation of the read fail, of whatever kind it is.
    failAllocationAt = 1;
    std::int16_t read = lxi.readFromFile(path.c_str());
    // A counter at 0 shows that the failure took place. It is saved and cleared before the
    // assertions, because gtest allocates memory too.
    const bool failedOne = failAllocationAt == 0;
    failAllocationAt = 0;
    ASSERT_TRUE(failedOne) << "the read needed no memory";
    EXPECT_EQ(read, 0);

    // The first room gets its memory and the second does not, so of three rooms only the first
    // stays.
    failNothrowAt = 2;
    read = lxi.readFromFile(path.c_str());
    failNothrowAt = 0;
    EXPECT_EQ(read, 0);
    EXPECT_EQ(lxi.getRooms(), 1);
    EXPECT_EQ(roomName(activeRoom(lxi, 1)), "A");

    // The same object must still be able to read the whole file once memory is available again.
    EXPECT_EQ(lxi.readFromFile(path.c_str()), 1);
    EXPECT_EQ(lxi.getRooms(), 3);
}

// ---------------------------------------------------------- over the limits

TEST(OverLimit, FilesBeyondTheTablesReadUpToTheirEnds) {
    TempDir d;
    // Each table gets one entry more than it can hold, and the texts are longer than their fields.
    // The checks below show the limits: 500 rooms, 200 points, 99 types and 999 luminaires.
    // Exceeding them still counts as a successful read.
    std::string file = "[General]\nIssuedBy=0\nRooms=501\nLumSchedule=" + std::string(600, 's') + "\n";
    file += "[Room]\nName=" + std::string(300, 'n') + "\nPoints=201\n";
    for (int i = 1; i <= 201; ++i) file += "POINT" + std::to_string(i) + "=" + std::to_string(i) + ",0,0\n";
    file += "LumTypes=100\n";
    for (int i = 1; i <= 100; ++i) file += "LumType" + std::to_string(i) + "ID=T" + std::to_string(i) + "\n";
    file += "LumType1Schedule=" + std::string(600, 'x') + "\nLums=1000\n";
    for (int i = 1; i <= 1000; ++i) file += "Lum" + std::to_string(i) + "ID=LUMTYPE_1\n";
    LXI lxi;
    ASSERT_EQ(lxi.readFromFile(d.write("big.lxi", file).c_str()), 1);
    EXPECT_EQ(lxi.getRooms(), 500);
    char16_t path[kLXIPathLength];
    lxi.getLumSchedule(path);
    EXPECT_EQ(std::u16string(path).size(), 511u);
    LXIRoom* room = activeRoom(lxi, 1);
    EXPECT_EQ(roomName(room).size(), 254u);
    // One element more than the limit, because element 0 is not used.
    std::vector<LXIPoint3d> pts(kLXIMaxRoomPoints + 1);
    std::int32_t n = 0;
    room->getBoundary(pts.data(), &n);
    EXPECT_EQ(n, 200);
    EXPECT_EQ(pts[200].x, 200);
    EXPECT_EQ(room->getLumTypeCount(), 99);
    LXILumType* type = nullptr;
    ASSERT_EQ(room->getLumTypeByIndex(1, &type), 1);
    type->getScheduleFile(path);
    EXPECT_EQ(std::u16string(path).size(), 511u);
    // All 1000 luminaires of the file refer to type 1, so this count is also the number of
    // luminaires that were kept.
    EXPECT_EQ(room->getLumCount(u"T1", 1), 999);
    LXILum* lum = nullptr;
    // With full tables, adding must be refused and the counts must not move on.
    EXPECT_EQ(room->addLum(&lum), 0);
    EXPECT_EQ(room->addLumType(&type), 0);
    EXPECT_EQ(room->getLumTypeCount(), 99);
    // Every room of the cut table can be reached and freed.
    EXPECT_EQ(lxi.setActiveRoom(500), 1);
    EXPECT_EQ(lxi.setActiveRoom(501), 0);
}

TEST(OverLimit, AddingBeyondTheTablesAddsNothing) {
    auto zone = std::make_unique<LXICalcZone>();
    // A zone takes 2000 points; the next one is refused.
    for (int i = 1; i <= 2000; ++i) ASSERT_EQ(zone->addPoint({double(i), 0, 0}, i), 1);
    EXPECT_EQ(zone->addPoint({}, 0), 0);
    LXI lxi;
    // Zones end at 500, where addCalcZone answers null instead of 0, so callers have to check the
    // pointer.
    for (int i = 1; i <= 500; ++i) ASSERT_NE(lxi.addCalcZone(), nullptr);
    EXPECT_EQ(lxi.addCalcZone(), nullptr);
    EXPECT_EQ(lxi.setActiveCalcZone(500), 1);
    const std::u16string longText(300, u'z');
    // A name that is too long is still accepted, as the answer 1 shows.
    EXPECT_EQ(zone->setName(longText.c_str()), 1);
}

// ------------------------------------------------------------------ writer

namespace {

// The answer of the golden file: twelve luminaire types so that the numbered
// keys reach two digits, one luminaire with three rotations, one zone.
void fillAnswer(LXI& lxi, const std::u16string& request) {
    // An ASSERT leaves only this helper and not the test that called it, so a failure here is
    // still followed by the caller's own checks.
    ASSERT_EQ(lxi.readFromFile(request.c_str()), 1);
    // Empties the room that the request brought but keeps it, so room 1 can be filled without
    // being added.
    lxi.reset();
    lxi.setUnits(static_cast<LXI_Units>(1));
    lxi.setLumSchedule(u"C:\\Light\\schedule.vsc");
    LXIRoom* room = activeRoom(lxi, 1);
    room->setRoomName(u"Office|O1");
    room->setReflectance(0.2, 0.5, 0.7);
    for (int i = 1; i <= 12; ++i) {
        LXILumType* t = nullptr;
        ASSERT_EQ(room->addLumType(&t), 1);
        t->setTypeID(U("TYPE" + std::to_string(i)).c_str());
        // Only the first type is filled in; the other eleven show how values nobody set are
        // written.
        if (i == 1) {
            t->setLoad(0.5);
            t->setLightFactor(0.8);
            t->setGeomType(kLumTypeGeomTypeROUND);
            t->setDimensions(0.25, 0.25, 0.1);
            t->setManufacturer(u"Lumen \u20ac");  // the euro sign is in cp1252
            t->setProductCode(u"DL-240");
            t->setProductDescr(u"Downlight \u4e2d");  // not in cp1252: "?"
            t->setOrigin({1, 2, 3});
            // The points go to the polyline whose number addPoly has just answered.
            const short p = t->addPoly();
            t->addPolyPoint(p, {0, 0, 0});
            t->addPolyPoint(p, {0.25, 0, 0});
        }
    }
    LXILum* lum = nullptr;
    ASSERT_EQ(room->addLum(&lum), 1);
    lum->setTypeID(u"LUMTYPE_1");
    lum->setCoordinate({2.5, 2, 2.8});
    // setRotations takes addresses, so axes and angles need named variables.
    const LXILum_Rotation x = kLumRotationX, y = kLumRotationY, z = kLumRotationZ;
    const double a = 0, b = -1.25, c = 90;
    lum->setRotations(&x, &a, &y, &b, &z, &c, 3);
    LXICalcZone* zone = lxi.addCalcZone();
    zone->setName(u"Work plane");
    zone->setOrigin({0, 0, 0.85});
    zone->addPoint({1, 1, 0.85}, 512.5);
}

std::string fixture(const std::string& name) {
    // A file that can't be opened gives an empty string, so the caller has to check for that
    // before comparing.
    std::ifstream in(std::string(LXIAPI_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(Writer, GoldenAnswerFile) {
    TempDir d;
    // The request says version 3.2, yet the answer is expected to carry 0.90: the version of the
    // request is not passed on.
    const std::u16string request = d.write("req.lxi", "[General]\nVersion=3.2\nIssuedBy=0\nRooms=1\n[ROOM]\nName=x\n");
    {
        LXI lxi;
        fillAnswer(lxi, request);
        ASSERT_EQ(lxi.writeToFile(d.file("answer.lxi").c_str()), 1);
    }
    // LXIAPI_WRITE_GOLDEN=<file> writes a new golden file (look at it before taking it).
    if (const char* out = std::getenv("LXIAPI_WRITE_GOLDEN")) stdfs::copy_file(d.path / "answer.lxi", out);
    const std::string golden = fixture("answer_golden.lxi");
    // Catches a fixture that could not be read, which would otherwise show up only as a confusing
    // difference.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(d.text("answer.lxi"), golden);

    // An independent reader of INI files agrees on the values.
    const std::string py =
        "import configparser,sys\n"
        "c=configparser.ConfigParser(interpolation=None)\n"
        "c.optionxform=str\n"
        "c.read(sys.argv[1],encoding='cp1252')\n"
        "print(c['General']['Version'],c['General']['IssuedBy'],c['General']['Rooms'],c['General']['CalcZones'])\n"
        "r=c['ROOM']\n"
        "print(r['LumType1Load'],r['LumType10ID'],r['LumType11ID'],r['LumType12ID'])\n"
        "print(r['LumType1Manufacturer'],r['LumType1ProductDescr'],r['Lum1Coordinate'],r['Lum1Rot2Angle'])\n"
        "print(c['CALCZONE']['PointVal1'],list(r.keys())[:4])\n";
    // Setting optionxform to str keeps the letter case of the keys, which configparser would
    // otherwise turn to lower case; the printed key list depends on it. The temporary stream
    // closes here, so Python finds the whole script.
    std::ofstream(d.path / "read.py") << py;
    const std::string out = run({"python3", (d.path / "read.py").string(), (d.path / "answer.lxi").string()});
    EXPECT_EQ(out,
              "0.90 1 1 1\n"
              "0.500000 TYPE10 TYPE11 TYPE12\n"
              "Lumen \u20ac Downlight ? 2.500000,2.000000,2.800000 -1.250000\n"
              "512.500000 ['NAME', 'Reflectance', 'Reflectance_Floor', 'Reflectance_Wall']\n");

    // The number texts do not follow a decimal-comma locale.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup makes this locale";
    {
        LXI lxi;
        fillAnswer(lxi, request);
        ASSERT_EQ(lxi.writeToFile(d.file("answer_de.lxi").c_str()), 1);
    }
    // The locale belongs to the whole process, so it is set back before the tests that follow.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(d.text("answer_de.lxi"), golden);
}

// Characters the file's code page lacks become "?" one for one: a
// character above the surrogates and a lone surrogate take nothing with them.
TEST(Writer, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
    TempDir d;
    const std::u16string request = d.write("req.lxi", "[General]\nIssuedBy=0\nRooms=1\n[ROOM]\nName=x\n");
    // The lone surrogates are built from their number because a literal can't spell them. One
    // stands between letters and one at the very end, where no second half can follow. The last
    // name starts with a character of two UTF-16 units that still gives a single "?".
    const struct {
        std::u16string name;
        const char* written;
    } cases[] = {{u"\uFF21x", "NAME=?x"},
                 {u"a" + std::u16string(1, char16_t(0xDC00)) + u"b", "NAME=a?b"},
                 {std::u16string(1, char16_t(0xD800)), "NAME=?"},
                 {u"\U0001F600z", "NAME=?z"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        LXI lxi;
        ASSERT_EQ(lxi.readFromFile(request.c_str()), 1);
        activeRoom(lxi, 1)->setRoomName(c.name.c_str());
        ASSERT_EQ(lxi.writeToFile(d.file("answer.lxi").c_str()), 1);
        const std::string text = d.text("answer.lxi");
        const auto at = text.find("NAME=");
        ASSERT_NE(at, std::string::npos);
        // Cuts the line at its end, so an extra "?" or a lost letter after it would be noticed.
        EXPECT_EQ(text.substr(at, text.find_first_of("\r\n", at) - at), c.written);
    }
}

TEST(Writer, RoundTripKeepsTheAnswerData) {
    TempDir d;
    const std::u16string request = d.write(
        "req.lxi", "[General]\nIssuedBy=0\nRooms=1\n[ROOM]\nName=x\nHEIGHT=3\nPOINTS=1\nPOINT1=1,1,0\n");
    LXI lxi;
    // The request has a height and an outline point, but neither may turn up in the answer that is
    // read back below.
    fillAnswer(lxi, request);
    // Writing replaces what was in the file before.
    d.write("answer.lxi", "[Stale]\nKey=1\n");
    ASSERT_EQ(lxi.writeToFile(d.file("answer.lxi").c_str()), 1);
    EXPECT_EQ(d.text("answer.lxi").find("Stale"), std::string::npos);

    // Reads into a new object, so nothing can be left over from the one that wrote the file.
    LXI back;
    ASSERT_EQ(back.readFromFile(d.file("answer.lxi").c_str()), 1);
    EXPECT_EQ(back.getVersion(), 0.9);
    EXPECT_EQ(back.getIssuedBy(), kIssuedByLXIAPI);
    LXIRoom* room = activeRoom(back, 1);
    EXPECT_EQ(roomName(room), "Office|O1");
    double f = 0, w = 0, c = 0;
    ASSERT_EQ(room->getReflectance(&f, &w, &c), 1);
    EXPECT_EQ(c, 0.7);
    EXPECT_EQ(room->getLumTypeCount(), 12);
    // The luminaire was stored with the reference LUMTYPE_1, and asking by the ID "TYPE1" must
    // lead to it after the round trip.
    EXPECT_EQ(room->getLumCount(u"TYPE1", 1), 1);
    LXILum* lum = nullptr;
    ASSERT_EQ(room->getLumByTypeandIndex(u"TYPE1", 1, &lum, 1), 1);
    LXILum_Rotation a[3];
    double g[3];
    std::int32_t n = 0;
    lum->getRotations(&a[0], &g[0], &a[1], &g[1], &a[2], &g[2], &n);
    EXPECT_EQ(n, 3);
    // The second pair was given as Y with -1.25, so both the order and the sign are kept.
    EXPECT_EQ(g[1], -1.25);
    EXPECT_EQ(a[2], kLumRotationZ);
    // Outline, height and coordinate system are not part of an answer.
    std::int32_t points = 0;
    LXIPoint3d pts[2];
    room->getBoundary(pts, &points);
    // -1 is what a file without the key gives; a 0 would mean that a point count had been written.
    EXPECT_EQ(points, -1);
    EXPECT_EQ(room->getHeight(), -1);
}

// ------------------------------------------------------------- the library

TEST(Library, ExportsOnlyTheInterface) {
    // Lists the symbols that other programs can link to: -D takes the dynamic table, -C turns
    // mangled names into readable ones, and --defined-only drops what the library itself imports.
    const std::string symbols = run({"nm", "-D", "-C", "--defined-only", LXIAPI_LIBRARY_FILE});
    ASSERT_FALSE(symbols.empty());
    // Allows GoLXI and members of the listed classes. A helper from another namespace, or an entry
    // such as "typeinfo for ...", does not match and fails the test.
    const std::regex ours(R"(^(GoLXI|(LXI|LXIRoom|LXILumType|LXILum|LXICalcZone|LXIPoint3d)::\S.*)$)");
    std::istringstream lines(symbols);
    std::string line;
    int count = 0;
    bool goLXI = false;
    while (std::getline(lines, line)) {
        // "<address> <kind> <name>"
        const auto second = line.find(' ', line.find(' ') + 1);
        // Cuts after the second blank only, because a readable name can hold blanks itself, as in
        // "LXI::getRooms() const".
        const std::string name = line.substr(second + 1);
        EXPECT_TRUE(std::regex_match(name, ours)) << name;
        goLXI = goLXI || name == "GoLXI";
        ++count;
    }
    EXPECT_TRUE(goLXI);
    // A lower bound, so that output which was cut short or misread can't pass with just a few
    // names.
    EXPECT_GT(count, 60);
    // The plain name, not a mangled one.
    EXPECT_NE(run({"nm", "-D", "--defined-only", LXIAPI_LIBRARY_FILE}).find(" GoLXI\n"), std::string::npos);
}

TEST(Library, NeedsNoLibraryOfOursAndNoQt) {
    // The dynamic section names each library that must be present when this one is loaded, as a
    // NEEDED entry.
    const std::string dynamic = run({"readelf", "-d", LXIAPI_LIBRARY_FILE});
    const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    int count = 0;
    for (std::sregex_iterator it(dynamic.begin(), dynamic.end(), needed), end; it != end; ++it) {
        const std::string lib = (*it)[1];
        // rfind with position 0 tests for a beginning, so the version number after the name may
        // vary. The dots in "libm." and "libc." keep longer names with the same start from
        // matching.
        EXPECT_TRUE(lib.rfind("libstdc++", 0) == 0 || lib.rfind("libm.", 0) == 0 || lib.rfind("libgcc_s", 0) == 0 ||
                    lib.rfind("libc.", 0) == 0)
            << lib;
        ++count;
    }
    // No match at all would mean that the output was not understood, not that the library needs
    // nothing.
    EXPECT_GT(count, 0) << dynamic;
}

// The answer that the host program, built against an installed copy, wrote
// for the request fixture (run by ctest after the host build).
TEST(HostAnswer, ReadsBackWhatTheHostWrote) {
    const char* answer = std::getenv("LXIAPI_HOST_ANSWER");
    // Without the variable there is no file to check, so the test is skipped rather than failed.
    if (!answer) GTEST_SKIP() << "run through ctest after lxiapi_host";
    LXI lxi;
    ASSERT_EQ(lxi.readFromFile(U(answer).c_str()), 1);
    EXPECT_EQ(lxi.getIssuedBy(), kIssuedByLXIAPI);
    ASSERT_EQ(lxi.getRooms(), 2);
    struct Want {
        const char* name;
        const char16_t* type;
        double x;
    };
    // The second field is a type ID, so the lookup below goes from the ID to the luminaires that
    // refer to that type.
    const Want want[] = {{"Office|O1", u"DL-240", 2.5}, {"Archive", u"FL-158", 6.5}};
    for (int n = 1; n <= 2; ++n) {
        LXIRoom* room = activeRoom(lxi, n);
        EXPECT_EQ(roomName(room), want[n - 1].name);
        LXILum* lum = nullptr;
        ASSERT_EQ(room->getLumByTypeandIndex(want[n - 1].type, 1, &lum, 1), 1);
        LXIPoint3d at;
        lum->getCoordinate(&at);
        EXPECT_EQ(at.x, want[n - 1].x);
    }
    // The host's calculation zone with its one measured point.
    std::ifstream in(answer, std::ios::binary);
    // The zone is checked in the raw text, including the order of its keys, the CR LF line ends
    // and the six decimals.
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[CALCZONE]\r\nName=Work plane\r\nOrigin=0.000000,0.000000,0.000000\r\nPoints=1\r\n"
                              "Point1=1.000000,1.000000,0.850000\r\nPointVal1=512.500000"),
              std::string::npos)
        << text.str();
}
