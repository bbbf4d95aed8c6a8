#pragma once
// What the benchmarks share: a folder for data made at run time, files of pseudo-random bytes,
// timings of the standard tools that do the same work, and the lexicon server registered for the
// benchmarks that make appraisals.

#include <cstddef>
#include <string>

namespace benchkit {

// $TRX_ROOT/bench-data (the run's own state folder), made when missing.
std::string DataDir();
// A file of size pseudo-random bytes below DataDir, made once and then reused.
std::string RandomFile(const std::string& name, size_t size);
// The file's bytes.
std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);
// Seconds of one run of a shell command with its output discarded; negative when it fails.
double TimeCommand(const std::string& command);
// Registers the built lexicon server (TRX_LEXIKON_SERVER) in $TRX_ROOT's registry.
void RegisterLexicon();

} // namespace benchkit
