#pragma once
// What the fuzz targets share: the input as a file (the readers and loaders take paths) and a fresh,
// quiet analysis state for every input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ContainerReader.h"
#include "sys/WidePath.h"

namespace mv::fuzz {

// A private folder for this process, made on first use and removed at exit.
const std::string& WorkFolder();

// Writes the input to WorkFolder()/name (replacing what was there) and returns the file's path.
std::string WriteInput(const uint8_t* data, size_t size, const std::string& name = "input.bin");

// The reader texts (with their format placeholders), messages swallowed and silent mode off, so
// that message texts are formatted.
void PrepareAnalysis();

// PrepareAnalysis, then the reader on the input written to a file. Aborts when the reader fails
// without a reason, or in a way only the analysis or the media framework may.
void RunReader(ContainerReader reader, const uint8_t* data, size_t size);

}  // namespace mv::fuzz
