/*
 * Relays bytes between local X clients and the X server that DISPLAY names, and records the errors
 * the server sends back. The constructor binds an abstract-namespace Unix socket under a display
 * number picked from the process id, then starts a thread running pump. pump polls a wake-up pipe,
 * the listener and both sides of every connection. Each accepted client gets its own server
 * socket, and forward copies bytes across unchanged. Only server-to-client bytes are kept, in the
 * connection's fromServer, where parse frames them into the setup reply and then messages. It
 * counts accepted and refused setups and appends each error under the mutex that errors() reads.
 * The destructor writes to the pipe and joins the thread before it closes any descriptor.
 */
#include "XErrorCountingProxy.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace hostcheck
{
namespace
{
// Xlib and xcb look for a local server's socket in the abstract namespace first, under the
// path of its file.
sockaddr_un abstractAddress (int displayNumber, socklen_t& length)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto path = "/tmp/.X11-unix/X" + std::to_string (displayNumber);
    // sun_path[0] stays zero from the value-initialisation, which marks the abstract namespace,
    // and the name follows it with no terminating zero.
    std::memcpy (address.sun_path + 1, path.data(), path.size());
    // The length counts the leading zero byte and the path bytes, but no terminator; display 3
    // gives the 17-byte "/tmp/.X11-unix/X3", so the length is the offset plus 18.
    length = (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + path.size());
    return address;
}

int connectToServer (int displayNumber)
{
    const auto fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    auto address = abstractAddress (displayNumber, length);

    // The abstract name is tried first, and on failure the same descriptor is tried against the
    // socket file at that path.
    if (::connect (fd, reinterpret_cast<sockaddr*> (&address), length) == 0)
        return fd;

    sockaddr_un file {};
    file.sun_family = AF_UNIX;
    const auto path = "/tmp/.X11-unix/X" + std::to_string (displayNumber);
    std::strncpy (file.sun_path, path.c_str(), sizeof (file.sun_path) - 1);

    // The whole zero-filled structure is passed, so the path ends at its first zero byte.
    if (::connect (fd, reinterpret_cast<sockaddr*> (&file), sizeof (file)) == 0)
        return fd;

    ::close (fd);
    return -1;
}

uint32_t read32 (const uint8_t* p)
{
    // Clients on this machine speak little-endian ('l' in their first byte).
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}
} // namespace

XErrorCountingProxy::XErrorCountingProxy()
{
    // Only a local ":N" display is relayed; an unset DISPLAY or a host name leaves listener at -1
    // and name empty.
    const char* display = std::getenv ("DISPLAY");

    if (display == nullptr || display[0] != ':')
        return;

    // atoi stops at the first non-digit, so ":1.0" gives server 1.
    realServerNumber = std::atoi (display + 1);

    // Tries up to 500 numbers in 3000..5999 from a start taken from the pid, stopping at the first
    // that binds; pid 100 starts at 3000 + 700 = 3700 and goes on 3701, 3702, wrapping back to
    // 3000 after 5999.
    for (int attempt = 0; attempt < 500 && listener < 0; ++attempt)
    {
        const auto number = 3000 + (int) ((getpid() * 7 + attempt) % 3000);
        const auto fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        socklen_t length = 0;
        auto address = abstractAddress (number, length);

        // A number another process already listens on fails to bind, and the next one is tried.
        if (::bind (fd, reinterpret_cast<sockaddr*> (&address), length) == 0 && ::listen (fd, 4) == 0)
        {
            listener = fd;
            name = ":" + std::to_string (number);
        }
        else
        {
            ::close (fd);
        }
    }

    // With no listener or no pipe the thread never starts, so the destructor skips the stop byte
    // and the join.
    if (listener < 0 || ::pipe (wakeUp) != 0)
        return;

    // From here on, pump alone touches connections, until the destructor joins the thread.
    thread = std::thread ([this] { pump(); });
}

XErrorCountingProxy::~XErrorCountingProxy()
{
    if (thread.joinable())
    {
        const char stop = 0;
        // Any byte on the pipe makes pump return; joining before the closes below keeps pump from
        // using descriptors that are being closed.
        [[maybe_unused]] const auto written = ::write (wakeUp[1], &stop, 1);
        thread.join();
    }

    for (auto& c : connections)
    {
        ::close (c.client);
        ::close (c.server);
    }

    // Entries still at -1, from a failed bind or pipe, are skipped.
    for (auto fd : { listener, wakeUp[0], wakeUp[1] })
        if (fd >= 0)
            ::close (fd);
}

std::vector<XErrorCountingProxy::Error> XErrorCountingProxy::errors() const
{
    // Returns a copy taken under the lock, because parse appends from the pump thread.
    const std::lock_guard<std::mutex> guard (lock);
    return seen;
}

// Does one read of up to 64 KiB and writes it all out, looping over partial writes. It returns
// false on end of file or on a read or write failure, and pump then closes both sides. Bytes are
// appended to parsed only once they have all been written.
bool XErrorCountingProxy::forward (int from, int to, std::vector<uint8_t>* parsed)
{
    uint8_t buffer[65536];
    const auto got = ::read (from, buffer, sizeof (buffer));

    if (got <= 0)
        return false;

    for (ssize_t sent = 0; sent < got;)
    {
        const auto n = ::write (to, buffer + sent, (size_t) (got - sent));

        if (n <= 0)
            return false;

        sent += n;
    }

    if (parsed != nullptr)
        parsed->insert (parsed->end(), buffer, buffer + got);

    return true;
}

void XErrorCountingProxy::parse (Connection& c)
{
    // Whole messages are taken from the front of the buffer, and a partial one stays there until
    // the next read completes it.
    auto& bytes = c.fromServer;
    size_t used = 0;

    for (;;)
    {
        const auto available = bytes.size() - used;
        const auto* p = bytes.data() + used;

        if (! c.setupDone)
        {
            if (available < 8)
                break;

            // Bytes 6 and 7 give the rest of the setup reply in 4-byte units, little-endian; with
            // p[6] = 2 and p[7] = 0 the reply is 8 + 8 = 16 bytes.
            const auto total = 8 + 4 * (size_t) (p[6] | (p[7] << 8));

            if (available < total)
                break;

            // Status byte 1 means success, and every other status is counted as refused.
            ++(p[0] == 1 ? accepted : refused);
            c.setupDone = true;
            used += total;
            continue;
        }

        if (available < 32)
            break;

        // The top bit marks an event sent by another client, so it is masked off before the type
        // is compared.
        const auto type = p[0] & 0x7f;
        // Replies and generic events say how much follows their first 32 bytes.
        const auto total = (type == 1 || type == 35) ? 32 + 4 * (size_t) read32 (p + 4) : 32;

        // A reply whose length field is 3 takes 32 + 12 = 44 bytes; until all 44 are here the loop
        // stops.
        if (available < total)
            break;

        // In an error, byte 1 is the error code, bytes 4 to 7 are the resource it named and byte
        // 10 is the major opcode.
        if (type == 0)
        {
            const std::lock_guard<std::mutex> guard (lock);
            seen.push_back ({ p[1], p[10], read32 (p + 4) });
        }

        used += total;
    }

    // One erase after the loop, rather than one per message, keeps any incomplete tail at the
    // front.
    bytes.erase (bytes.begin(), bytes.begin() + (std::ptrdiff_t) used);
}

void XErrorCountingProxy::pump()
{
    for (;;)
    {
        // Rebuilt on every pass because connections change. The order is fixed: the pipe at 0, the
        // listener at 1, then each connection's client and server at 2 + 2i and 3 + 2i, which the
        // loop below relies on.
        std::vector<pollfd> polled { { wakeUp[0], POLLIN, 0 }, { listener, POLLIN, 0 } };

        for (const auto& c : connections)
        {
            polled.push_back ({ c.client, POLLIN, 0 });
            polled.push_back ({ c.server, POLLIN, 0 });
        }

        // A failed poll, such as one cut short by a signal, just goes round again; a timeout of -1
        // waits with no limit.
        if (::poll (polled.data(), (nfds_t) polled.size(), -1) < 0)
            continue;

        // Checked first, so a stop request ends the thread even when data is waiting.
        if (polled[0].revents != 0)
            return;

        if ((polled[1].revents & POLLIN) != 0)
        {
            const auto client = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);
            // The server is dialled only for a client that was accepted; if it cannot be reached,
            // the client is closed right away.
            const auto server = client >= 0 ? connectToServer (realServerNumber) : -1;

            if (server >= 0)
                connections.push_back ({ client, server, false, {} });
            else if (client >= 0)
                ::close (client);
        }

        for (size_t i = 0; i < connections.size(); ++i)
        {
            auto& c = connections[i];
            const auto& clientSide = polled[2 + 2 * i];
            const auto& serverSide = polled[3 + 2 * i];
            bool open = true;

            // Any event counts, hang-up and error included; read then returns 0 or -1 and forward
            // reports the pair closed.
            if (clientSide.revents != 0)
                open = forward (c.client, c.server, nullptr);

            if (open && serverSide.revents != 0)
            {
                // Server bytes are kept and parsed at once, so errors are recorded as they pass to
                // the client.
                open = forward (c.server, c.client, &c.fromServer);
                parse (c);
            }

            if (! open)
            {
                ::close (c.client);
                ::close (c.server);
                // Marked rather than erased, so the indices into polled stay in step for the rest
                // of this loop; the erase below removes them.
                c.client = c.server = -1;
            }
        }

        connections.erase (std::remove_if (connections.begin(), connections.end(), [] (const Connection& c) { return c.client < 0; }),
                           connections.end());
    }
}
} // namespace hostcheck
