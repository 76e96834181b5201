// tamoCAD main program.
#include "shell/startup.h"

int main(int argc, char** argv) { return tamo::app::APP_START(argc, argv); }
