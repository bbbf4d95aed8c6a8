/*
 * Keeps one message and one terminate flag for the whole program, held in a function-local static
 * built on first use. The three message setters all pass through _SetMessage, and ReInit returns
 * both parts to their starting state.
 */
#include "XsdLog.h"

namespace XSD {

Log::State& Log::Instance() {
    static State state;
    return state;
}

void Log::SetMessage(const char* text) {
    _SetMessage(text, Set);
}
void Log::AppendMessage(const char* text) {
    _SetMessage(text, Append);
}
void Log::InsertMessage(const char* text) {
    _SetMessage(text, Insert);
}

void Log::_SetMessage(const char* text, int mode) {
    // Copied first, so text may point into the message itself, as GetMessageA returns it.
    const std::string piece = text ? text : "";
    std::string& message = Instance().message;
    switch (mode) {
    case Insert:
        message.insert(0, piece);
        break;
    case Append:
        message += piece;
        break;
    default:
        message = piece;
        break;
    }
}

void Log::ClearMessage() {
    Instance().message.clear();
}
bool Log::IsEmpty() {
    return Instance().message.empty();
}
const char* Log::GetMessageA() {
    return Instance().message.c_str();
}
void Log::SetTerminate(bool terminate) {
    Instance().terminate = terminate;
}
bool Log::IsTerminate() {
    return Instance().terminate;
}

void Log::ReInit() {
    State& state = Instance();
    if (!state.message.empty()) state.message.clear();
    state.terminate = false;
}

} // namespace XSD
