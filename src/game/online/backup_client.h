#pragma once

#include <cstdint>
#include <span>
#include <string>

// The client of the backup server, which keeps copies of the save slots keyed by the device's
// identity. One request a connection: connect, send, read the answer, close. Every message has a
// five-byte header (two-byte big-endian total length, the header length 5, the kind, 0); texts are
// fixed-width and zero-padded, numbers big-endian. Whatever happens is told to the hooks below, always
// from the run loop.

/// Request kinds of the backup server.
inline constexpr int SAVE_REQ = 50;
inline constexpr int LOAD_REQ = 51;
inline constexpr int LOAD_INQUIRY = 52;

inline constexpr int kBackupServerPort = 20019;
inline constexpr int kBackupHeaderBytes = 5;
inline constexpr int kBackupIdentityBytes = 42;
inline constexpr int kBackupNicknameBytes = 32;
inline constexpr int kBackupDateBytes = 16;

/// Values of BackupData_GetStatus.
namespace BackupStatus {
enum Id : int { Idle = 0, Connecting = 1, Waiting = 2, ClosedByServer = 3 };
}

/// Events passed to the `message` hook.
namespace BackupEvent {
enum Id : int {
    Failed = -1,
    Connected = 0,
    Saved = 1,
    SaveRefused = 2,
    SlotsListed = 3,
    InquiryFailed = 4,
    Restored = 5,
    RestoreFailed = 6,
};
}

/// The client's own error codes, the value of a Failed event.
namespace BackupError {
enum Id : int { NoConnection = 1, StreamFailed = 2, Unreadable = 4 };
}

/// A slot to upload. `data` must stay valid until the request has gone out.
struct BackupUpload {
    int reason = 0;
    int slot = 0;
    int heroClass = 0;
    std::string nickname;
    std::string date;
    std::span<const uint8_t> data;
    int lastMail = 0;
};

/// What the backup screens do with the client's news. A missing hook drops that news.
struct BackupHooks {
    void (*message)(int event, int value) = nullptr;
    void (*slotInfo)(int slot, int heroClass, const char* nickname, const char* date) = nullptr;
    /// Writes a restored slot; 1 when written. `data` has two spare bytes after the stream.
    int (*slotData)(int slot, std::span<uint8_t> data, int size, int lastMail) = nullptr;
};
void BackupData_SetHooks(const BackupHooks& hooks);

/// Closes an open connection, then connects to the backup server; status 1.
void BackupData_Initilize();
/// Closes the connection and clears the client's state; status 0.
void BackupData_Finalize();
int BackupData_GetStatus();
/// The platform clock's time of the last change to status 1 or 3.
int64_t BackupData_GetConnectTime();
/// Each sends one request on the open connection (status 2); false when none is open or the upload
/// does not fit a message.
bool BackupData_Save(const BackupUpload& upload);
bool BackupData_Load(int slot);
bool BackupData_Inquiry();

/// Handles a complete answer body (after the header); false when it cannot be read.
bool Buffer_Receive_SAVE_REQ(std::span<const uint8_t> body);
bool Buffer_Receive_LOAD_INQUIRY(std::span<const uint8_t> body);
bool Buffer_Receive_LOAD_REQ(std::span<const uint8_t> body);

/// The server address in use: the build setting unless a test has set another.
std::string BackupData_ServerHost();
/// For tests: a host and port to use in place of the build setting and the server port.
void BackupData_SetServerForTesting(const std::string& host, int port);
/// For tests: the device identity to send in place of the handset's.
void BackupData_SetIdentityForTesting(const std::string& identity);
