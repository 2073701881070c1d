// Morvelin's entry point: the media framework's worker when the program starts itself as one, before
// anything else is set up; otherwise it finds the program's data, then a batch run for "<path> /e",
// the command line for scripts ("--json" and its kind), the main window otherwise. The executable
// links neither Qt nor GStreamer: the window and GStreamer are modules it loads when it needs them
// (src/modules), so the batch run and the command line map neither.
#include <malloc.h>

#include <string>
#include <vector>

#include "app/MissingProgramData.h"
#include "app/ProgramData.h"
#include "app/ProgramMediaFramework.h"
#include "app/RunModes.h"
#include "app/ScriptCommandLine.h"
#include "sys/ProgramPath.h"
#include "sys/WidePath.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
  // Each file analysed takes and frees read windows of a few hundred KiB. By default the allocator
  // maps such blocks afresh or hands the heap's top back after each file, and the next file pays a
  // page fault for every page again: keep them in the heap for reuse instead.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  if (mv::IsFrameworkWorkerRun(argc, argv)) return mv::RunFrameworkWorker();
  const std::vector<std::string> nativeArgs(argv + 1, argv + argc);
  if (mv::IsScriptCommandLine(nativeArgs)) return mv::RunScriptCommandLine(nativeArgs);
  std::vector<mv::sys::WidePath> args;
  for (int i = 1; i < argc; ++i) args.push_back(mv::sys::FromNative(argv[i]));
  if (const std::string error = mv::CommandLineError(args); !error.empty()) return mv::ReportWrongCommandLine(error);
  const mv::ProgramDataSearch data = mv::FindProgramData(mv::sys::ProgramPath());
  if (!mv::IsBatchRun(args)) return mv::RunWindowModule(argc, argv, data);
  if (data.folder.empty()) {
    const int code = mv::ReportMissingProgramData(data);
    return mv::IsExportRun(args) ? mv::kExitExportNotWritten : code;
  }
  return mv::RunBatch(args, data.folder);
}
