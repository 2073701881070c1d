#pragma once
// The worker's side of FrameworkWorkerClient: answers the program's questions about files with a
// media framework of this process, over the socket it was started with, one question at a time.
#include "sys/MediaFramework.h"

namespace mv::sys {

// Says it is ready, then serves until the program closes the socket (returns 0) or the conversation
// breaks (returns 1; a question that does not decode: 2). The exit code of the worker process.
int ServeMediaFramework(MediaFramework& framework, int socket);

}  // namespace mv::sys
