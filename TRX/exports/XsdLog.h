#pragma once
// The validation text of the value being tested: the restrictions explain every refusal in it and
// raise its terminate flag when the value cannot be sent; the exporter empties it before each value.

#include <string>

namespace XSD {

class Log {
public:
    enum Maintainance { Insert = 0, Set = 1, Append = 2 };

    // A null text counts as the empty text.
    static void SetMessage(const char* text);
    static void AppendMessage(const char* text);
    static void InsertMessage(const char* text);
    // Any other mode than Insert or Append replaces the message.
    static void _SetMessage(const char* text, int mode);
    static void ClearMessage();
    static bool IsEmpty();
    // Valid until the message next changes.
    static const char* GetMessageA();
    static void SetTerminate(bool terminate);
    static bool IsTerminate();
    // Empties the message and clears the terminate flag.
    static void ReInit();

private:
    struct State {
        std::string message;
        bool terminate = false;
    };
    static State& Instance();
};

} // namespace XSD
