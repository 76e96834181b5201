// tamoCAD main program.
#include <cstdio>

// Prints one fixed notice and exits with 0, whatever the arguments.
int main(int argc, char** argv) {
    std::puts("tamoCAD R4: the platform layers are built; the program's start-up sequence is not yet in place.");
    return 0;
}
