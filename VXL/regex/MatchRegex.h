#pragma once
// The whole-text regular-expression match shared by the input checks and the XML exports.
// Plain C++ without the core library, so that any tier can use it.

#include <string>

// True when the pattern matches the whole text, from its first to its last character (no search
// for a part). The pattern uses the engine's normal syntax: alternation, grouping, * + ? and
// intervals {m,n}, bracket lists with [[:name:]] classes and backslash escapes inside them,
// back-references \1 to \9; characters are compared as bytes, without locale collation. An empty
// pattern or text stands for the empty text. A malformed pattern, or one too complex to match in
// bounded time, answers false and never throws.
bool MatchRegex(const std::string& pattern, const std::string& text);
