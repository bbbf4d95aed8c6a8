#pragma once
// The single-instance guard: one running program per user, program file and machine root. The first
// instance holds a lock in the run folder, a 260-byte shared block (its window handle at offset 0,
// a handed path at offset 4, at most 255 cp1250 bytes and a NUL) and a local socket on which later
// instances ask it to come to the front and to open the path they hand over. A killed instance
// leaves only its lock file, which the next start takes over with the stale block and socket.
// Only processes of the same user are heard. A block of that name that belongs to another user is
// left alone: the instance then keeps the block to itself and the socket carries the requests.

#include "VXString.h"

#include <cstdint>
#include <functional>
#include <string>

// What reaches the first instance through the socket, on its GUI thread.
struct TInstanceRequests {
    // Restore the main window when minimised and bring it to the front.
    std::function<void()> Raise;
    // A later instance left a path in the block (GetPassedFileName): the posted open-file message.
    std::function<void()> OpenPassedFile;
};
void SetInstanceRequests(TInstanceRequests requests);

// The block's name for a program file and user: the prefix, the path with every separator turned
// into '.', "@u" and the user id, then (with TRX_ROOT) a digest of the root; a name too long for
// the system becomes the prefix and a digest of it.
std::string InstanceGuardName(const std::string& exePath, const std::string& stateRoot, uint32_t uid);

// 0: this is the first instance, and ownWindow is stored in the block. Otherwise the running
// instance's window handle (1 when its block cannot be read), after asking it to come to the
// front. Raises EVXException only when the run folder or its lock file cannot be had.
uint32_t FindRunningInstance(uint32_t ownWindow);
// The command line of a later instance (UTF-8) as the path it hands over; EVXException with the
// valuer's message when cp1250 cannot spell it or it is longer than 255 bytes.
TVXString HandoverPath(const std::string& commandLine);
// Copies the path with its NUL to offset 4. A path longer than 255 bytes is refused with an
// EVXException (cutting it would open another file).
void PassFileToRunningInstance(const TVXString& path);
// The open-file message: hands the path of the block to the running instance, without waiting
// for it to be opened.
void PostOpenFileMessage();
// The path at offset 4, up to its NUL; "" without a block.
const char* GetPassedFileName();
// Unmaps and closes what is present; the first instance also removes its block and socket.
void ReleaseInstanceGuard();
