// The program entry: the Qt face's windows (app/program.cpp).
#include "app/program.h"

int main(int argc, char* argv[]) { return runMain(argc, argv, QH_VERSION); }
