// DapListen: the --port form of the adapter. Listens on 127.0.0.1 only (never on another
// interface) and takes the first editor that connects; one session per process.
#pragma once

#include <cstdint>
#include <string>

// Binds 127.0.0.1:a_nPort (0: a free port the system picks), calls a_onListening with the
// port actually bound, waits for one connection and returns its descriptor. -1 with
// a_strError set when the port cannot be bound or the connection fails.
int AcceptOneClient(uint16_t a_nPort, void (*a_onListening)(uint16_t), std::string& a_strError);
