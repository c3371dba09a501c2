/*
 * Opens a TCP listener on the loopback address, reports its port, takes one connection and closes
 * the listener, so the process serves that one client. Each failure closes what was opened and
 * returns -1 with the reason from errno.
 */
#include "app/dap/DapListen.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int AcceptOneClient(uint16_t a_nPort, void (*a_onListening)(uint16_t), std::string& a_strError)
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        a_strError = std::string("cannot make a socket: ") + std::strerror(errno);
        return -1;
    }
    const int yes = 1;
    // SO_REUSEADDR lets the port be bound again soon after an earlier socket on it closed; its
    // result is not checked.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(a_nPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0) {
        a_strError = "cannot listen on 127.0.0.1:" + std::to_string(a_nPort) + ": " + std::strerror(errno);
        close(listener);
        return -1;
    }
    socklen_t length = sizeof address;
    // With port 0 the system picks the port, and getsockname reads it back; a given port reads
    // back as itself.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    if (a_onListening != nullptr) a_onListening(ntohs(address.sin_port));

    int client = -1;
    do {
        client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    } while (client < 0 && errno == EINTR);
    if (client < 0) a_strError = std::string("no connection: ") + std::strerror(errno);
    // The listener is closed after the first connection, so no second client can connect.
    close(listener);
    return client;
}
