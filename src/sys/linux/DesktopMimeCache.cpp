/*
 * Regenerates an applications folder's MIME cache by spawning update-desktop-database on it and
 * waiting for it to exit.
 */
#include "sys/linux/DesktopMimeCache.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace mv::sys {

bool RefreshDesktopMimeCache(const std::string& applicationsFolder) {
  if (applicationsFolder.empty()) return false;
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  // The tool has nothing to tell the user: its output goes nowhere, and it reads nothing.
  for (const int fd : {0, 1, 2})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  std::string program = "update-desktop-database";
  std::string quiet = "-q";
  std::string folder = applicationsFolder;
  // posix_spawnp takes mutable char* arguments, so each argument is first copied into its own
  // string.
  char* argv[] = {program.data(), quiet.data(), folder.data(), nullptr};
  pid_t child = 0;
  // The p variant looks the tool up on PATH, and environ passes the program's environment on to
  // it.
  const int started = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // A nonzero exit and a death by signal both count as failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace mv::sys
