#pragma once
// Czech order and case of cp1250 texts, as the whole system sorts and compares them.

// -1, 0 or 1: letters by their place in the Czech alphabet ("ch" after "h", accented letters with
// their base letter, but č, ř, š and ž after it), digits after letters; texts alike so far by their
// length, then by their upper-case bytes. Neither text may be null.
int Cp1250Compare(const char* a, const char* b);
// The same walk, but a search text that runs out first compares equal (0) to a longer text.
int Cp1250ComparePrefix(const char* search, const char* text);

// Case of one cp1250 byte.
unsigned char Cp1250Upper(unsigned char c);
unsigned char Cp1250Lower(unsigned char c);
