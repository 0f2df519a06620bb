// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the desktop services that keep a machine awake, for tests on
// a private bus: each answers an inhibit request as the real one does and
// prints every request and every release on its output, one line each.
//
//   fake_sleep_services SERVICE...
//     portal         the desktop portal (session bus)
//     silent-portal  a portal that takes the request and never answers
//     screensaver    the screen saver (session bus)
//     login          logind's manager (system bus), handing out a descriptor
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QSocketNotifier>
#include <QVariantMap>

#include <cstdio>
#include <unistd.h>

namespace {

void record(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class PortalRequest : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")
public slots:
    void Close()
    {
        record(QStringLiteral("portal Close"));
        deleteLater();
    }
};

class Portal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")
public:
    explicit Portal(bool answers) : m_answers(answers) {}

public slots:
    QDBusObjectPath Inhibit(const QString &, uint flags, const QVariantMap &options, const QDBusMessage &call)
    {
        record(QStringLiteral("portal Inhibit %1 %2").arg(flags).arg(options.value("reason").toString()));
        // The request object is there before any answer, as the real
        // portal makes it.
        QString sender = call.service();
        sender.remove(0, 1).replace(u'.', u'_');
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value("handle_token").toString());
        QDBusConnection::sessionBus().registerObject(path, new PortalRequest, QDBusConnection::ExportAllSlots);
        if (!m_answers)
            call.setDelayedReply(true);
        return QDBusObjectPath(path);
    }

private:
    bool m_answers;
};

class ScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public slots:
    uint Inhibit(const QString &, const QString &reason)
    {
        record(QStringLiteral("screensaver Inhibit %1").arg(reason));
        return 7;
    }
    void UnInhibit(uint cookie) { record(QStringLiteral("screensaver UnInhibit %1").arg(cookie)); }
};

class LoginManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public slots:
    // The request lasts as long as the caller keeps the descriptor open:
    // its closing shows here as the end of the pipe.
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &, const QString &why, const QString &mode)
    {
        record(QStringLiteral("login Inhibit %1 %2 %3").arg(what, why, mode));
        int ends[2];
        if (::pipe(ends) != 0)
            return {};
        const QDBusUnixFileDescriptor handed(ends[1]);
        ::close(ends[1]);
        auto *watch = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
        connect(watch, &QSocketNotifier::activated, this, [watch, fd = ends[0]] {
            char byte;
            if (::read(fd, &byte, 1) > 0)
                return;
            record(QStringLiteral("login released"));
            watch->setEnabled(false);
            watch->deleteLater();
            ::close(fd);
        });
        return handed;
    }
};

bool offer(QDBusConnection bus, const QString &name, const QString &path, QObject *object)
{
    return bus.registerObject(path, object, QDBusConnection::ExportAllSlots) && bus.registerService(name);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    for (const QString &service : app.arguments().mid(1)) {
        bool offered = false;
        if (service == QLatin1String("portal") || service == QLatin1String("silent-portal"))
            offered = offer(QDBusConnection::sessionBus(), QStringLiteral("org.freedesktop.portal.Desktop"),
                            QStringLiteral("/org/freedesktop/portal/desktop"), new Portal(service == "portal"));
        else if (service == QLatin1String("screensaver"))
            offered = offer(QDBusConnection::sessionBus(), QStringLiteral("org.freedesktop.ScreenSaver"),
                            QStringLiteral("/org/freedesktop/ScreenSaver"), new ScreenSaver);
        else if (service == QLatin1String("login"))
            offered = offer(QDBusConnection::systemBus(), QStringLiteral("org.freedesktop.login1"),
                            QStringLiteral("/org/freedesktop/login1"), new LoginManager);
        if (!offered) {
            std::fprintf(stderr, "cannot offer %s\n", qPrintable(service));
            return 1;
        }
    }
    record(QStringLiteral("ready"));
    return app.exec();
}

#include "fake_sleep_services_main.moc"
