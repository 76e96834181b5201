// Growth of the import checks that run over a whole file before anything is
// changed: the ZEPT offer's block check (each block's line numbered as the
// file is read, never counted from its start) and the GAEB 90 record check,
// at 1k, 4k and 16k positions with quantities. The counter peak_rss_kb
// states the process's peak memory after the run.
#include <sys/resource.h>

#include <string>

#include "bench/benchsupport.h"
#include "tender/filters/zeptimport.h"
#include "tender/gaeb/gaebcheck.h"

namespace {

std::string zeptBlock(int pos) {
    const std::string lines[] = {"\"" + std::to_string(10 * pos) + "\"", "\"0\"", "x", "\"0\"", "x",
                                 "\"" + std::to_string(pos % 97 + 1) + "\"", "\"VEP 00000000\"", "\"00\"",
                                 "\"Kabel " + std::to_string(pos) + "\"", "\"zwei\"", "x", "x", "x", "x", "x", "x",
                                 "\"12.5\"", "\"2\"", "x", "x", "x", "x", "\"3.5\"", "x", "\"4.25\"", "\"#TEXT#\"",
                                 "\"Langtext der Position\""};
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// n positions in titles of 100.
std::string zeptFile(int n) {
    std::string out = "\"0001K01\",\"Angebot\"\r\n\"[EOFAngebot]\"\r\n";
    for (int t = 0; t * 100 < n; ++t) {
        out += "[Titeldatei:0001K01.ANG\r\n";
        for (int i = 2; i <= 9; ++i) out += "x\r\n";
        out += "\"0001\",\"10\",\"" + std::to_string(t + 1) + "\",\"Titel\"\r\ny\r\n\"#VEPOS#\"\r\n";
        for (int p = t * 100; p < n && p < (t + 1) * 100; ++p) out += zeptBlock(p);
        out += "[TitelEnde]\r\n";
    }
    return out + "[INI]\r\n";
}

std::string gaebRecord(const std::string& type, const std::string& body) {
    std::string line = type + body;
    line.resize(80, ' ');
    return line + "\r\n";
}

std::string gaebFile(int n) {
    std::string opening(60, ' ');
    opening.append("1122PPPPI");
    std::string out = gaebRecord("00", opening);
    for (int p = 0; p < n; ++p) {
        char oz[16];
        std::snprintf(oz, sizeof oz, "%08d ", p);
        out += gaebRecord("21", std::string(oz) + "NN" + std::string(10, ' ') + "00000002000m2");
        out += gaebRecord("22", std::string(oz) + " 0000001000");
        out += gaebRecord("25", "Kabel");
    }
    return out + gaebRecord("99", "");
}

void peakMemory(benchmark::State& state) {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}

void BM_ZeptCheck(benchmark::State& state) {
    const std::string bytes = zeptFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto fault = tamo::tender::filters::ZEPTCHECKFILE(bytes);
        if (fault) state.SkipWithError("the file is refused");
        benchmark::DoNotOptimize(fault);
    }
    tamo::bench::perElement(state, bytes.size());
    peakMemory(state);
}
BENCHMARK(BM_ZeptCheck)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_Gaeb90Check(benchmark::State& state) {
    const std::string bytes = gaebFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto fault = tamo::tender::GAEBCHECKRECORDS(bytes);
        if (fault) state.SkipWithError("the file is refused");
        benchmark::DoNotOptimize(fault);
    }
    tamo::bench::perElement(state, bytes.size());
    peakMemory(state);
}
BENCHMARK(BM_Gaeb90Check)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
