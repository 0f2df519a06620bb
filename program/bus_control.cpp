// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/bus_control.h"

#include "platform/platform_error.h"
#include "app/ring_setup.h"
#include "playback/run.h"
#include "resources/texts.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

#include <exception>
#include <utility>

namespace {

// Puts the run and the ring's set-up on the session bus as one object. Calls from outside go on to
// Run and RingSetup, and changes travel the other way: the constructor ties the signals of those
// two to PropertiesChanged messages. The last output, ducking and first file are remembered, so a
// signal that leaves them as they were sends nothing. Until publish has won a name no connection
// is stored, and changes are noted without being sent.
const QString serviceName = QStringLiteral("org.velmora.Velmora");
const QString objectPath = QStringLiteral("/org/velmora/Velmora");
const QString interfaceName = QStringLiteral("org.velmora.Velmora");
const QString refusedError = QStringLiteral("org.velmora.Velmora.Error.Refused");
const QString failedError = QStringLiteral("org.velmora.Velmora.Error.Failed");
const QString unknownOutputError = QStringLiteral("org.velmora.Velmora.Error.UnknownOutput");

// A bus name's parts may not begin with a digit, so a second copy's name
// spells its number out after a word.
QString numberedName(int copy)
{
    // Copy 1 takes the bare name and copy 2 org.velmora.Velmora.Copy2, so .Copy1 is never asked
    // for.
    return copy == 1 ? serviceName : serviceName + QStringLiteral(".Copy%1").arg(copy);
}

} // namespace

// currentSlotFile() reads m_setup while the initialisers still run; this holds because m_setup is
// declared, and so initialised, before m_announcedFirstFile.
BusControl::BusControl(Run &run, RingSetup &setup)
    : m_run(run), m_setup(setup), m_announcedFirstFile(currentSlotFile()), m_announcedOutput(setup.output()),
      m_announcedDucking(setup.ducking())
{
    connect(&setup, &RingSetup::soundChoiceChanged, this, [this] {
        // One signal covers both choices, so each is compared with its own last value.
        // std::exchange stores the new value and returns the old one in a single step.
        if (const QString now = output(); std::exchange(m_announcedOutput, now) != now)
            announce(QStringLiteral("Output"), now);
        if (const bool now = ducking(); std::exchange(m_announcedDucking, now) != now)
            announce(QStringLiteral("Ducking"), now);
    });
    connect(&run, &Run::runningChanged, this, [this](bool running) { announce(QStringLiteral("Running"), running); });
    connect(&run, &Run::nowPlayingChanged, this,
            [this](const QString &file) { announce(QStringLiteral("Playing"), file); });
    connect(&setup, &RingSetup::fileChanged, this, &BusControl::firstFileMayHaveChanged);
}

void BusControl::publish(QDBusConnection bus)
{
    // The object is registered before any name is requested, so a caller who finds the name finds
    // the object already behind it.
    if (!bus.isConnected() || !bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableContents))
        return;
    // One short call for the first copy; each copy already running costs
    // another.
    for (int copy = 1;; ++copy) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
            = bus.interface()->registerService(numberedName(copy));
        // An invalid reply means the call itself failed, not that the name is taken, so trying
        // further numbers would not help and the object is withdrawn. A taken name gives a valid
        // reply and the loop goes on.
        if (!reply.isValid()) {
            bus.unregisterObject(objectPath);
            return;
        }
        if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            m_bus = bus;
            return;
        }
    }
}

bool BusControl::running() const
{
    return m_run.isRunning();
}

// An empty slot is empty here, whatever its field shows in the user's
// language, as Playing is when nothing plays.
QString BusControl::currentSlotFile() const
{
    const QString file = m_setup.firstFile();
    return file == texts::placeholder() ? QString() : file;
}

QString BusControl::output() const
{
    return m_setup.output();
}

void BusControl::setOutput(const QString &name)
{
    if (m_run.outputKnown(name))
        m_setup.chooseOutput(name);
}

void BusControl::ChooseOutput(const QString &name)
{
    // answer runs the lambda before it returns, so capturing name by reference is enough.
    answer([&] {
        if (!m_run.outputKnown(name))
            sendErrorReply(unknownOutputError, QStringLiteral("No sound output is named \"%1\".").arg(name));
        else
            m_setup.chooseOutput(name);
    });
}

bool BusControl::ducking() const
{
    return m_setup.ducking();
}

void BusControl::setDucking(bool ducking)
{
    m_setup.setDucking(ducking);
}

QString BusControl::playing() const
{
    return m_run.nowPlaying();
}

void BusControl::Start()
{
    answer([this] {
        const QString refusal = m_run.start();
        // A refusal goes out under the Refused name and a thrown failure under Failed, so a script
        // can tell them apart without reading the text.
        if (!refusal.isEmpty())
            sendErrorReply(refusedError, refusal);
    });
}

void BusControl::Stop()
{
    answer([this] { m_run.stop(); });
}

void BusControl::Next()
{
    answer([this] { m_run.next(); });
}

void BusControl::answer(const std::function<void()> &method)
{
    // No std::exception may leave a slot into Qt's dispatching. sendErrorReply answers the bus
    // call being handled, so this wrapper suits only methods reached over the bus.
    try {
        method();
    } catch (const PlatformError &error) {
        sendErrorReply(failedError, error.text());
    } catch (const std::exception &error) {
        sendErrorReply(failedError, QString::fromLocal8Bit(error.what()));
    }
}

void BusControl::announce(const QString &property, const QVariant &value)
{
    if (!m_bus)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The empty list at the end is for properties announced without their value; here the new
    // value is in the map.
    signal << interfaceName << QVariantMap{{property, value}} << QStringList();
    // Queued on the connection: the window never waits for the bus.
    m_bus->send(signal);
}

void BusControl::firstFileMayHaveChanged(int slot)
{
    // Slots count from 0, so this is the one the header calls slot 1.
    if (slot != 0)
        return;
    const QString file = currentSlotFile();
    if (file == m_announcedFirstFile)
        return;
    m_announcedFirstFile = file;
    announce(QStringLiteral("CurrentSlotFile"), file);
}
