// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dbus_sleep_inhibitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

// Obtains one inhibit request through a chain of asynchronous calls. hold starts with the portal;
// ask sends the call, its reply reaches answered, and a refusal goes through askAfter to the next
// way, while a success is recorded in m_held. giveBack undoes whichever way that is. m_wanted is
// what the caller last asked for and may change while a call is under way, so answered checks it
// again when the reply comes.
constexpr std::chrono::milliseconds desktopAnswerLimit{3000};

// The portal's inhibit flags.
constexpr uint suspend = 4;
constexpr uint idle = 8;

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString loginService = QStringLiteral("org.freedesktop.login1");

QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method,
                  const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // A service that is not running is not started for us: its start-up
    // could take longer than the request is worth (a portal without a
    // desktop to serve waits out the bus's whole time limit).
    message.setAutoStartService(false);
    return message;
}

// Where the portal puts the request object for a call with this token, so
// that a request whose answer came too late can still be closed.
QString portalRequestPath(const QDBusConnection &bus, const QString &token)
{
    QString sender = bus.baseService();
    // The bus name ":1.42" becomes "1_42", so the token velmora1 gives a path ending in
    // request/1_42/velmora1.
    sender.remove(0, 1).replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

void closePortalRequest(QDBusConnection &bus, const QString &path)
{
    bus.send(call(portalService, path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Close"), {}));
}

} // namespace

DBusSleepInhibitor::DBusSleepInhibitor(QString reason)
    : m_reason(std::move(reason)), m_answerLimit(desktopAnswerLimit)
{
}

DBusSleepInhibitor::DBusSleepInhibitor(QString reason, QDBusConnection session, QDBusConnection system,
                                       std::chrono::milliseconds answerLimit)
    : m_reason(std::move(reason)), m_session(std::move(session)), m_system(std::move(system)),
      m_answerLimit(answerLimit)
{
}

DBusSleepInhibitor::~DBusSleepInhibitor()
{
    release();
}

void DBusSleepInhibitor::hold()
{
    m_wanted = true;
    // Keeps to one call or one request at a time. A hold that comes while a call is unanswered
    // only sets m_wanted, and the answer is then kept.
    if (m_asking || m_held)
        return;
    ask(Way::Portal);
}

void DBusSleepInhibitor::release()
{
    // A request still being asked for is given back when its answer comes.
    m_wanted = false;
    if (m_held)
        giveBack();
}

QDBusConnection &DBusSleepInhibitor::busFor(Way way)
{
    // Each bus is connected to when it is first needed.
    if (way == Way::Login) {
        if (!m_system)
            m_system = QDBusConnection::systemBus();
        return *m_system;
    }
    if (!m_session)
        m_session = QDBusConnection::sessionBus();
    return *m_session;
}

void DBusSleepInhibitor::ask(Way way)
{
    QDBusConnection &bus = busFor(way);
    // logind answers with a file descriptor, so a bus that cannot carry one is passed over just
    // like one that is not connected.
    const bool passesDescriptors = bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing;
    if (!bus.isConnected() || (way == Way::Login && !passesDescriptors)) {
        askAfter(way);
        return;
    }
    const QString application = QCoreApplication::applicationName();
    QDBusMessage message;
    switch (way) {
    case Way::Portal: {
        // Worked out before the call is sent, so that the path is known even if no answer comes.
        // The counter gives each of this object's requests a path of its own.
        m_portalRequest = portalRequestPath(bus, QStringLiteral("velmora%1").arg(++m_requests));
        // The last part of the path is the token itself.
        const QVariantMap options{{QStringLiteral("handle_token"), m_portalRequest.section(u'/', -1)},
                                  {QStringLiteral("reason"), m_reason}};
        message = call(portalService, QStringLiteral("/org/freedesktop/portal/desktop"),
                       QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"),
                       {QString(), suspend | idle, options});
        break;
    }
    case Way::ScreenSaver:
        message = call(screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("Inhibit"),
                       {application, m_reason});
        break;
    case Way::Login:
        message = call(loginService, QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"),
                       {QStringLiteral("sleep:idle"), application, m_reason, QStringLiteral("block")});
        break;
    }
    m_asking = true;
    // Being a child of this object, the watcher goes with it, so the lambda cannot run on a
    // destroyed inhibitor.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, int(m_answerLimit.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, way](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        // Cleared before answered runs, because answered may ask the next way and set it again;
        // the other order would leave it false with a call under way.
        m_asking = false;
        answered(way, finished->reply());
    });
}

void DBusSleepInhibitor::answered(Way way, const QDBusMessage &reply)
{
    const QVariant first = reply.arguments().value(0);
    bool taken = reply.type() == QDBusMessage::ReplyMessage;
    switch (way) {
    case Way::Portal:
        // The path the portal returns replaces the computed one. After a timeout only the computed
        // one is known, and it is closed because the portal may still grant the request late.
        if (taken)
            m_portalRequest = qvariant_cast<QDBusObjectPath>(first).path();
        else if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
            closePortalRequest(busFor(Way::Portal), m_portalRequest);
        break;
    case Way::ScreenSaver:
        m_screenSaverCookie = first.toUInt();
        break;
    case Way::Login:
        m_loginLock = qvariant_cast<QDBusUnixFileDescriptor>(first);
        // A reply without a usable descriptor holds nothing, so it counts as a refusal.
        taken = taken && m_loginLock.isValid();
        break;
    }
    if (!taken) {
        // After a release in the meantime the chain stops here instead of asking the next way.
        if (m_wanted)
            askAfter(way);
        return;
    }
    // Set before the check below, since giveBack reads it to know what to undo.
    m_held = way;
    if (!m_wanted)
        giveBack();
}

void DBusSleepInhibitor::askAfter(Way way)
{
    switch (way) {
    case Way::Portal:
        ask(Way::ScreenSaver);
        break;
    case Way::ScreenSaver:
        ask(Way::Login);
        break;
    case Way::Login:
        // Nobody to ask: the run goes on without a request.
        break;
    }
}

void DBusSleepInhibitor::giveBack()
{
    // Needs m_held to be set: release tests it first, and answered has just set it.
    switch (*m_held) {
    case Way::Portal:
        closePortalRequest(busFor(Way::Portal), m_portalRequest);
        break;
    case Way::ScreenSaver:
        busFor(Way::ScreenSaver)
            .send(call(screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("UnInhibit"),
                       {m_screenSaverCookie}));
        break;
    case Way::Login:
        // logind ends the request when the last copy of its descriptor closes.
        m_loginLock = QDBusUnixFileDescriptor();
        break;
    }
    // Cleared last, after the switch has used it; the next hold then starts again from the portal.
    m_held.reset();
}
