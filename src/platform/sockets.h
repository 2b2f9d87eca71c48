#pragma once

// The handset's asynchronous TCP calls. A socket is a positive number (0 is none); every callback
// comes from the main run loop, never from inside one of these calls, and may close its socket or
// install another callback. Results are the platform codes of kernel.h: -1 failure, -2 no such
// socket, -9 no callback, -16 unsupported, -19 would block.

#include <cstdint>
#include <string>

namespace host {
class TcpStream;
}

/// (result, data): the network layer is open (0).
using NetConnectCallback = void (*)(int result, void* data);
/// (socket, result, data): result 0 is "ready" (connected, bytes to read, room to write), -1 a
/// failed stream. `data` is the value given with the callback.
using NetSocketCallback = void (*)(int socket, int result, void* data);

/// One socket. A single system socket serves as both the read and the write stream.
struct NetSocket {
    bool inUse = false;
    std::string hostName;               // as given to the connect, or the dotted address
    uint16_t port = 0;                  // host byte order
    host::TcpStream* stream = nullptr;  // owned; made by the connect, released by the close
    NetSocketCallback connectCallback = nullptr;
    void* connectData = nullptr;
    NetSocketCallback readCallback = nullptr;
    void* readData = nullptr;
    NetSocketCallback writeCallback = nullptr;
    void* writeData = nullptr;
};

inline constexpr int kNetDomainIPv4 = 2;
inline constexpr int kNetTypeStream = 1;
/// Sockets that may be open at once.
inline constexpr int kNetSocketCount = 16;

/// Calls callback(0, data) at once and returns 0; -1 and no call without a callback.
int TK_netConnect(NetConnectCallback callback, void* data);
/// Nothing to close on this platform.
void TK_netClose(int code);

/// A new socket; -16 for a domain other than IPv4 or a type other than stream, -1 when all are taken.
int TK_netSocket(int domain, int type);
/// Starts connecting to a host name (UTF-8) at a port in network byte order (`TK_utilHtons`). 0 while
/// under way, the outcome later through `callback`; -9 without a callback (tested first), -2 for no
/// socket, -1 when no connection can be started (no name, already connected, no system socket).
int TK_netSocketConnectEx(int socket, const char* hostName, int port, NetSocketCallback callback, void* data);
/// The same for an IPv4 address in network byte order.
int TK_netSocketConnect(int socket, uint32_t address, int port, NetSocketCallback callback, void* data);
/// Installs the callback for bytes to read; it replaces the connect callback. 0; -9, -2.
int TK_netSetReadCB(int socket, NetSocketCallback callback, void* data);
/// Installs the callback for room to write; it is called once soon after, and again after each
/// write when there is room. 0; -9, -2.
int TK_netSetWriteCB(int socket, NetSocketCallback callback, void* data);
/// Up to n bytes without waiting: the count, 0 at the end of the stream, -19 when none have
/// arrived (the buffer is left alone), -1 for a failed stream, -2 for no socket.
int TK_netSocketRead(int socket, void* buffer, int n);
/// Up to n bytes without waiting: the count (maybe less than n), -19 when nothing could be
/// written, -1 for a failed stream, -2 for no socket.
int TK_netSocketWrite(int socket, const void* buffer, int n);
/// Closes the connection and frees the socket; 0, or -2 for no socket.
int TK_netSocketClose(int socket);

/// Swap the bytes of the low 16 bits; the result is sign-extended, so mask with 0xFFFF to get a
/// port back.
int TK_utilHtons(int value);
int TK_utilNtohs(int value);

/// 1 when a network can be used (loopback counts), else 0.
int TK_netGetActiveWiFi();

/// Closes every socket without calling anything: a fresh start for a new game in the same process.
void ResetNetSockets();
