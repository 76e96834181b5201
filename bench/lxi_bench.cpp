// Writing the lighting interchange file of rooms full of luminaires: the
// time grows with the number of keys, not with its square.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lxiapi/lxiapi.h"

namespace {

namespace stdfs = std::filesystem;

std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// An answer of `lums` luminaires in rooms of at most `perRoom`, each with a
// type, a coordinate and three rotations, as the converter writes it.
struct Answer {
    stdfs::path dir;
    LXI lxi;

    Answer(int lums, int perRoom) {
        dir = stdfs::temp_directory_path() / ("lxi-bench-" + std::to_string(::getpid()));
        stdfs::create_directories(dir);
        const int rooms = (lums + perRoom - 1) / perRoom;
        std::ofstream request(dir / "request.lxi", std::ios::binary);
        request << "[General]\r\nVersion=3.2\r\nIssuedBy=0\r\nRooms=" << rooms << "\r\n";
        for (int r = 1; r <= rooms; ++r)
            request << "[ROOM" << (r == 1 ? std::string() : std::to_string(r)) << "]\r\nName=R" << r << "\r\n";
        request.close();
        lxi.readFromFile(wide((dir / "request.lxi").string()).c_str());
        const LXILum_Rotation x = kLumRotationX, y = kLumRotationY, z = kLumRotationZ;
        const double a = 0, b = -1.25, c = 90;
        for (int r = 1, left = lums; r <= rooms; ++r, left -= perRoom) {
            lxi.setActiveRoom(r);
            LXIRoom* room = nullptr;
            lxi.getRoom(&room);
            LXILumType* type = nullptr;
            room->addLumType(&type);
            type->setTypeID(u"TYPE1");
            for (int i = 0; i < left && i < perRoom; ++i) {
                LXILum* lum = nullptr;
                room->addLum(&lum);
                lum->setTypeID(u"TYPE1");
                lum->setCoordinate({0.5 * i, 0.25 * r, 2.8});
                lum->setRotations(&x, &a, &y, &b, &z, &c, 3);
            }
        }
    }
    ~Answer() { stdfs::remove_all(dir); }
};

}  // namespace

// Rooms of 250 luminaires: 250, 1,000 and 4,000 luminaires in one file.
static void BM_LxiWriteLuminaires(benchmark::State& state) {
    const int lums = static_cast<int>(state.range(0));
    Answer answer(lums, 250);
    const std::u16string file = wide((answer.dir / "answer.lxi").string());
    for (auto _ : state) benchmark::DoNotOptimize(answer.lxi.writeToFile(file.c_str()));
    state.SetItemsProcessed(state.iterations() * lums);
    state.counters["bytes"] = static_cast<double>(stdfs::file_size(answer.dir / "answer.lxi"));
}
BENCHMARK(BM_LxiWriteLuminaires)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// One room with the most luminaires a room takes.
static void BM_LxiWriteFullRoom(benchmark::State& state) {
    Answer answer(kLXIMaxLums, kLXIMaxLums);
    const std::u16string file = wide((answer.dir / "answer.lxi").string());
    for (auto _ : state) benchmark::DoNotOptimize(answer.lxi.writeToFile(file.c_str()));
    state.SetItemsProcessed(state.iterations() * kLXIMaxLums);
    state.counters["bytes"] = static_cast<double>(stdfs::file_size(answer.dir / "answer.lxi"));
}
BENCHMARK(BM_LxiWriteFullRoom)->Unit(benchmark::kMillisecond);
