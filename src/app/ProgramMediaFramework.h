#pragma once
// The media framework the program asks about files: GStreamer, run in a worker process (this same
// executable, started with kFrameworkWorkerSwitch), so that a plugin that crashes, hangs or runs out
// of memory on a file costs that file's answer and never the scan, the export or the window's list.
// The codecs page and the codec checks ask GStreamer in the program itself: they open no media file.
#include <string>
#include <string_view>

#include "sys/MediaFramework.h"

namespace mv {

inline constexpr std::string_view kFrameworkWorkerSwitch = "--framework-worker";

// True for the start of a worker by the program (the switch alone, and the worker's socket in place);
// main() asks before anything else.
bool IsFrameworkWorkerRun(int argc, char** argv);
// The worker's whole run: answers the program over the socket it was started with until the program
// closes it. Returns the exit code.
int RunFrameworkWorker();

// The program's framework, made on first use; its workers are started on the first question.
sys::MediaFramework& ProgramMediaFramework();
// Starts one of its workers now (it stays for the first question), which loads GStreamer and brings
// its plugin registry up to date within the worker's start bound. False, with the reason, when the
// worker did not start: GStreamer would not start in this process either, or not in time.
bool StartFrameworkWorker(std::string* reason);
// The executable the workers run: this one unless named otherwise before the first use (a test
// program that links the program's code names the real program here).
void SetFrameworkWorkerProgram(std::string program);

}  // namespace mv
