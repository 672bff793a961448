// The program's entry: sets the floating-point environment, then runs the
// main procedure, which ends the process itself. Command-line arguments are
// ignored.
#include "main/main.h"

#include "textio/textio.h"

int main() {
  valkaron::set_fp_environment();
  valkaron::VALKARON();
}
