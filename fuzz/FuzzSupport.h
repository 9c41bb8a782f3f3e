#pragma once
// What every fuzz target shares: the input as a file (our parsers read files), quiet reports, and a
// sandboxed program and data folder.
#include <cstddef>
#include <cstdint>
#include <string>

// Writes the input to this process's scratch file and returns its name.
std::string inputFile(const std::uint8_t* data, std::size_t size, const char* suffix = "");
// Silences the reports of the pure code and points the folders into a scratch folder (once).
void quietSandbox();
