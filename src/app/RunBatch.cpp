/*
 * Runs the windowless export. It sets up the run environment without per-stream decoder lookups,
 * then hands the paths to the start-up sequence with RemoveAssociations passed along and returns
 * its exit code.
 */
#include "app/RunEnvironment.h"
#include "app/RunModes.h"
#include "app/Associations.h"
#include "list/FileList.h"
#include "app/Startup.h"

namespace mv {

int RunBatch(const std::vector<sys::WidePath>& args, const std::string& programFolder) {
  RunEnvironment environment(programFolder);
  environment.LeaveStreamDecodersUnasked();  // the export has no column for them
  FileList list;
  return BuildMainState(list, args, programFolder, environment.Analysis(), {RemoveAssociations}).exitCode;
}

}  // namespace mv
