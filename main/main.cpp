// The program's entry: answers --help and --version and ends; creates the
// trace file of --trace FILE; then sets the floating-point environment and
// runs the main procedure, which ends the process itself. Every other
// argument is ignored.
#include "main/main.h"

#include "main/options.h"
#include "textio/textio.h"
#include "xfloat/xfloat.h"

int main(int argc, char** argv) {
  if (const auto status = valkaron::answer_option(argc, argv)) return *status;
  if (const auto status = valkaron::start_trace(argc, argv)) return *status;
  valkaron::set_fp_environment();
  valkaron::VALKARON();
}
