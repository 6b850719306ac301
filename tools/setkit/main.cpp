/*
 * Hands the command line to setkit::Main and exits with its result.
 */
#include "tools/setkit/commands.h"

int main(int argc, char** argv) {
  return setkit::Main(argc, argv);
}
