// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/session_manager.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// The client is a process of the test's own user on the same machine.
Bool acceptLocalClient(char *) { return True; }

// libICE's default ends the whole process when a connection breaks; a
// client that goes away is what some tests wait for.
void ignoreBrokenConnection(IceConn) {}

} // namespace

// libSM calls these with the manager as its data; each takes ownership of
// what it is handed, as libSM asks.
struct SessionManager::Callbacks {
    // The pointer is the `this` given to SmsInitialize, which newClient copies into the entries it
    // fills, so the cast gets the same manager back.
    static SessionManager &of(SmPointer data) { return *static_cast<SessionManager *>(data); }

    // Runs inside IceProcessMessages, once the ICE connection stands and the client opens XSMP on
    // it. The mask must name each callback that is filled in below, since libSM copies only the
    // entries whose bit is set. Returning 0 refuses the client.
    static Status newClient(SmsConn client, SmPointer data, unsigned long *mask, SmsCallbacks *callbacks, char **)
    {
        SessionManager &manager = of(data);
        // One client at a time: a second would overwrite m_client, and the first could no longer
        // be cleaned up.
        if (manager.m_client)
            return 0;
        // Kept from here, before the client registers, so that dropClient also releases one that
        // goes away without registering.
        manager.m_client = client;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
                | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
                | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
                | SmsGetPropertiesProcMask;
        *callbacks = {};
        callbacks->register_client = {registerClient, data};
        // Saves are asked for with SmInteractStyleNone, so a request to interact gets no answer.
        callbacks->interact_request = {[](SmsConn, SmPointer, int) {}, data};
        callbacks->interact_done = {[](SmsConn, SmPointer, Bool) {}, data};
        callbacks->save_yourself_request = {[](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}, data};
        // Phase 2 is for clients that must save after all others. With one client there is nobody
        // to wait for, so it is granted at once; without the grant the client would not go on to
        // report its save done.
        callbacks->save_yourself_phase2_request = {[](SmsConn client, SmPointer) { SmsSaveYourselfPhase2(client); },
                                                   data};
        // The success flag is ignored: a save the client reports as failed counts as done too.
        callbacks->save_yourself_done = {[](SmsConn, SmPointer data, Bool) { ++of(data).m_savesDone; }, data};
        callbacks->close_connection = {closeConnection, data};
        callbacks->set_properties = {setProperties, data};
        callbacks->delete_properties = {deleteProperties, data};
        // Answers with none, in keeping with setProperties, which stores nothing. The reply must
        // still be sent, because the client waits for it.
        callbacks->get_properties = {[](SmsConn client, SmPointer) { SmsReturnProperties(client, 0, nullptr); },
                                     data};
        return 1;
    }

    // Every client gets a new identity; a new client's first save is the
    // protocol's own rule.
    static Status registerClient(SmsConn client, SmPointer data, char *previousId)
    {
        // Null for a client that had no earlier identity, which free accepts.
        std::free(previousId);
        char *id = SmsGenerateClientID(client);
        if (!id)
            return 0;
        // The reply goes out before the save request, so the client knows its identity by the time
        // it is asked to save.
        const Status replied = SmsRegisterClientReply(client, id);
        std::free(id);
        of(data).m_registered = true;
        // The client's answer to this raises m_savesDone from 0 to 1, which is what waitForClient
        // looks for.
        SmsSaveYourself(client, SmSaveLocal, False, SmInteractStyleNone, False);
        return replied;
    }

    static void closeConnection(SmsConn, SmPointer data, int count, char **reasons)
    {
        // Frees the strings and their array together, unlike the two callbacks below, which free
        // element by element.
        SmFreeReasons(count, reasons);
        of(data).dropClient();
    }

    static void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
    {
        // SmFreeProperty frees one property with its values; the array that held the pointers is a
        // separate allocation.
        for (int i = 0; i < count; ++i)
            SmFreeProperty(properties[i]);
        std::free(properties);
    }

    static void deleteProperties(SmsConn, SmPointer, int count, char **names)
    {
        for (int i = 0; i < count; ++i)
            std::free(names[i]);
        std::free(names);
    }
};

// The XSMP callbacks are registered before any socket listens, so a client can't connect to a
// manager that doesn't know the protocol yet. The sockets are open afterwards, but nothing is
// accepted until a waiting call runs serveUntil.
SessionManager::SessionManager()
{
    char error[256] = "";
    // With a handler that returns, a broken connection comes back as a result of
    // IceProcessMessages, and serveUntil turns that into dropClient.
    IceSetIOErrorHandler(ignoreBrokenConnection);
    if (!SmsInitialize("Velmora tests", "1", Callbacks::newClient, this, acceptLocalClient, sizeof error, error)
        || !IceListenForConnections(&m_listenerCount, &m_listeners, sizeof error, error))
        throw std::runtime_error(std::string("cannot serve session management: ") + error);
    // Only the local socket is handed to the client: no port is opened to
    // the network for it.
    for (int i = 0; i < m_listenerCount; ++i) {
        // ICE asks for permission when the connection is set up and XSMP asks again when its
        // protocol starts. This answers the first question; the function given to SmsInitialize
        // answers the second.
        IceSetHostBasedAuthProc(m_listeners[i], acceptLocalClient);
        char *id = IceGetListenConnectionString(m_listeners[i]);
        // The text before the slash names the transport, as in "local/host:/path" against
        // "tcp/host:port". The string is copied before libICE's own is freed.
        if (std::string(id).starts_with("local/"))
            m_networkIds = id;
        std::free(id);
    }
    if (m_networkIds.empty())
        throw std::runtime_error("cannot serve session management: no local socket");
}

SessionManager::~SessionManager()
{
    dropClient();
    if (m_listeners)
        IceFreeListenObjs(m_listenerCount, m_listeners);
}

std::string SessionManager::environmentEntry() const
{
    return "SESSION_MANAGER=" + m_networkIds;
}

bool SessionManager::waitForClient(std::chrono::milliseconds limit)
{
    // Exactly 1, so this belongs before the first saveYourself: once the count reaches 2 the
    // condition can't hold again and the call would run to its limit.
    return serveUntil([this] { return m_registered && m_savesDone == 1; }, limit);
}

bool SessionManager::saveYourself(bool shutdown, std::chrono::milliseconds limit)
{
    if (!m_client)
        return false;
    // Read before the request, so an earlier save can't satisfy the wait: after the first save the
    // count is 1, and only a rise to 2 ends it. If the client leaves without reporting, the wait
    // runs to its limit and gives false.
    const int donesBefore = m_savesDone;
    SmsSaveYourself(m_client, SmSaveBoth, shutdown, SmInteractStyleNone, False);
    return serveUntil([&] { return m_savesDone > donesBefore; }, limit);
}

bool SessionManager::clientAnswers(std::chrono::milliseconds limit)
{
    bool answered = false;
    // Called from IceProcessMessages when the reply arrives; the pointer is the address of the
    // local flag passed to IcePing.
    const auto onReply = [](IceConn, IcePointer answered) { *static_cast<bool *>(answered) = true; };
    if (!m_connection || !IcePing(m_connection, onReply, &answered))
        return false;
    // The ping may still sit in libICE's output buffer, and serveUntil would then wait for a reply
    // to something never sent.
    IceFlush(m_connection);
    // A lost connection ends the wait early, since no reply can follow; the last test then makes
    // the result false.
    return serveUntil([&] { return answered || !m_connection; }, limit) && answered;
}

void SessionManager::cancelShutdown()
{
    if (m_client)
        SmsShutdownCancelled(m_client);
}

void SessionManager::die()
{
    if (m_client)
        SmsDie(m_client);
}

bool SessionManager::waitForClientGone(std::chrono::milliseconds limit)
{
    // Already true when no client has connected, so call waitForClient first if its departure is
    // what matters.
    return serveUntil([this] { return !m_connection; }, limit);
}

// The one place where sockets are read, and so where the callbacks run and the members that `done`
// looks at change. The condition is tried before the time, so one that already holds succeeds even
// with a limit of 0.
bool SessionManager::serveUntil(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    const auto due = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // Rounded down to whole milliseconds, so less than 1 ms left counts as time up. This also
        // keeps a negative value from poll, which would take it as "wait for ever".
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // Built afresh each round, as a connection can come or go in between. The listeners come
        // first, so listener i is found at index i.
        std::vector<pollfd> watched;
        for (int i = 0; i < m_listenerCount; ++i)
            watched.push_back({IceGetListenConnectionNumber(m_listeners[i]), POLLIN, 0});
        if (m_connection)
            watched.push_back({IceConnectionNumber(m_connection), POLLIN, 0});
        // A timeout or an interrupted poll goes back to the top, where the condition and the time
        // left decide.
        if (::poll(watched.data(), watched.size(), int(left.count())) <= 0)
            continue;
        for (int i = 0; i < m_listenerCount; ++i) {
            if (watched[std::size_t(i)].revents & POLLIN)
                accept(m_listeners[i]);
        }
        // Hang-ups and errors are read as well, because it is the failed read that reveals a lost
        // connection. Whatever result isn't success drops the client.
        if (m_connection && (watched.back().revents & (POLLIN | POLLHUP | POLLERR))
            && IceProcessMessages(m_connection, nullptr, nullptr) != IceProcessMessagesSuccess)
            dropClient();
    }
    return true;
}

void SessionManager::accept(IceListenObj listener)
{
    IceAcceptStatus status;
    IceConn connection = IceAcceptConnection(listener, &status);
    if (!connection)
        return;
    // Accepted and then closed rather than left alone: a connection waiting in the queue would
    // keep its listener readable and make poll return at once every time.
    if (m_connection) {
        IceCloseConnection(connection);
        return;
    }
    // The connection's own set-up is answered before the client speaks XSMP.
    IceConnectStatus state;
    while ((state = IceConnectionStatus(connection)) == IceConnectPending) {
        // Breaking off here leaves the state at IceConnectPending, so the check below closes the
        // connection as it does a rejected one.
        if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError)
            break;
    }
    if (state != IceConnectAccepted) {
        IceCloseConnection(connection);
        return;
    }
    m_connection = connection;
}

// Each pointer is cleared as its object is released, so calling this twice, as closeConnection and
// then serveUntil or the destructor may, does nothing the second time. m_registered and
// m_savesDone stay as they are.
void SessionManager::dropClient()
{
    if (m_client) {
        // XSMP is taken down before the ICE connection that carries it; SmsCleanUp leaves that
        // connection open.
        SmsCleanUp(m_client);
        m_client = nullptr;
    }
    if (m_connection) {
        // Without this, closing could turn into an exchange with the client, which may be gone or
        // not answering.
        IceSetShutdownNegotiation(m_connection, False);
        IceCloseConnection(m_connection);
        m_connection = nullptr;
    }
}
