// Morvelin's entry point: a batch run for "<path> /e", the main window otherwise; and the media
// framework's worker when the program starts itself as one, before anything else is set up.
#include <vector>

#include "app/ProgramMediaFramework.h"
#include "app/RunModes.h"
#include "sys/WidePath.h"
#include "ui/Startup.h"

int main(int argc, char** argv) {
  if (mv::IsFrameworkWorkerRun(argc, argv)) return mv::RunFrameworkWorker();
  std::vector<mv::sys::WidePath> args;
  for (int i = 1; i < argc; ++i) args.push_back(mv::sys::FromNative(argv[i]));
  return mv::IsBatchRun(args) ? mv::RunBatch(args) : mv::RunWindow(args);
}
