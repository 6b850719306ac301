#include "setforge/setforge.h"

#include "dos/console.h"

int SetforgeMain(int, char**) {
  Usage();
}

void Usage() {
  dos::exit(1);
}
