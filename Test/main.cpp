#include "Test/Start.h"

int main(int argc, char** argv) { return OpticaMain(argc, argv); }
