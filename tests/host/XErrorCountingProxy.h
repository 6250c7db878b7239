#pragma once

// Stands between the X clients of this process that connect to it and the X server that DISPLAY
// names, passes their bytes through unchanged, and counts the errors the server sends them. It
// shows what a plug-in's own connection asks of the server, which the host cannot otherwise see:
// the plug-in keeps its X errors to itself.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hostcheck
{
class XErrorCountingProxy
{
public:
    struct Error
    {
        int code = 0;          ///< BadWindow, BadDrawable, ...
        int majorOpcode = 0;   ///< the failed request
        uint32_t resource = 0; ///< the window or drawable it named
    };

    /** Listens on a display number of its own, for clients of the server DISPLAY names now. */
    XErrorCountingProxy();
    ~XErrorCountingProxy();
    XErrorCountingProxy (const XErrorCountingProxy&) = delete;
    XErrorCountingProxy& operator= (const XErrorCountingProxy&) = delete;

    /** ":N", for DISPLAY; empty when no display number could be had. */
    const std::string& displayName() const noexcept { return name; }

    /** Clients whose connection the server accepted. */
    int numAcceptedClients() const noexcept { return accepted.load(); }
    /** Clients the server refused (an X server with access control refuses them). */
    int numRefusedClients() const noexcept { return refused.load(); }

    std::vector<Error> errors() const;

private:
    struct Connection
    {
        int client = -1, server = -1;
        bool setupDone = false;
        std::vector<uint8_t> fromServer; ///< what is not yet a whole message
    };

    void pump();
    bool forward (int from, int to, std::vector<uint8_t>* parsed);
    void parse (Connection&);

    std::string name;
    int listener = -1, realServerNumber = -1;
    int wakeUp[2] = { -1, -1 };
    std::vector<Connection> connections;
    std::atomic<int> accepted { 0 }, refused { 0 };
    mutable std::mutex lock;
    std::vector<Error> seen;
    std::thread thread;
};
} // namespace hostcheck
