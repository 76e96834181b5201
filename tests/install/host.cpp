// A host program built against an installed tree only: the interchange
// library through lxiapi.h and the support library through ox_c2.h.
// Prints what it got; exit 0 when every answer is the expected one.
#include <cstdio>

#include "lxiapi.h"
#include "ox_c2.h"

int main() {
    int faults = 0;
    GoLXI.reset();
    if (!GoLXI.setLumSchedule(u"Halle")) ++faults;
    char16_t text[kLXITextLength] = {};
    GoLXI.getLumSchedule(text);
    const bool kept = text[0] == u'H' && text[4] == u'e' && text[5] == 0;
    std::printf("LXIAPI: version %.1f, schedule %s\n", GoLXI.getVersion(), kept ? "kept" : "lost");
    if (!kept) ++faults;

    const char* const square[] = {"0,0", "10,0", "10,10", "0,10"};
    const int inside = PointInRegion("5,5", square, 4);
    const int outside = PointInRegion("15 5", square, 4);
    std::printf("ox_c2: 5,5 %s, 15 5 %s\n", inside ? "inside" : "outside", outside ? "inside" : "outside");
    if (inside != 1 || outside != 0) ++faults;
    return faults == 0 ? 0 : 1;
}
