// A stand-in of Tamvaronix for the launcher's tests: it notes its start in "runs.log" beside
// itself and writes each line of "messages.txt" (beside itself) to the start-up mailslot as the
// program does, NUL-terminated; without that file it writes nothing.

#include "Mailslot.h"
#include "PlatformFolders.h"

#include <fstream>
#include <string>

int main() {
    const std::string exe = platform::ExePath();
    const std::string dir = exe.substr(0, exe.rfind('/') + 1);
    std::ofstream(dir + "runs.log", std::ios::app) << "started\n";
    std::ifstream messages(dir + "messages.txt");
    if (!messages) return 0;
    platform::MailslotWriter writer;
    if (!writer.Open("\\\\*\\mailslot\\TamvaronixMailSlot")) return 1;
    std::string line;
    while (std::getline(messages, line))
        writer.Write(line.c_str(), line.size() + 1);
    return 0;
}
