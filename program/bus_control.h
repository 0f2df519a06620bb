// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class RingSetup;
class Run;

// The run driven from outside the window, on the session bus: a script or an
// administrator's ssh session starts, stops and moves the ring on, and reads
// what it does, as the window's buttons and labels let a person. Nothing
// here shows a box: an answer nobody would see on the screen goes back to
// the caller instead.
class BusControl : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.velmora.Velmora")
    Q_PROPERTY(bool Running READ running)
    Q_PROPERTY(QString CurrentSlotFile READ currentSlotFile)
    Q_PROPERTY(QString Playing READ playing)
    // The output the bells go to, by name; empty for the desktop's default.
    // Set, it is kept as a choice in the window's menu is. QtDBus gives a
    // property's setter no way to answer with an error, so a name the sound
    // server does not list is not taken (the property keeps its value), and
    // ChooseOutput is the call that says why.
    Q_PROPERTY(QString Output READ output WRITE setOutput)
    Q_PROPERTY(bool Ducking READ ducking WRITE setDucking)

public:
    BusControl(Run &run, RingSetup &setup);

    // Offers the control on the bus under the program's name or, when
    // another copy (in another start directory) holds it, under the first
    // free one of its numbered names. Without a bus nothing is offered and
    // nothing said: the window works as before.
    void publish(QDBusConnection bus);

    bool running() const;
    QString currentSlotFile() const;
    QString playing() const;
    QString output() const;
    void setOutput(const QString &name);
    bool ducking() const;
    void setDucking(bool ducking);

public slots:
    // "Старт": refused with the text of the box the window would show.
    Q_SCRIPTABLE void Start();
    // "Стоп".
    Q_SCRIPTABLE void Stop();
    // "Следующий".
    Q_SCRIPTABLE void Next();
    // As setting Output; an output the sound server does not list is refused
    // with an error naming it, and nothing is kept.
    Q_SCRIPTABLE void ChooseOutput(const QString &name);

private:
    // A method's edge: a failure goes back to the caller as an error reply.
    void answer(const std::function<void()> &method);
    // QtDBus announces no change of an object's properties by itself.
    void announce(const QString &property, const QVariant &value);
    void firstFileMayHaveChanged(int slot);

    Run &m_run;
    RingSetup &m_setup;
    std::optional<QDBusConnection> m_bus;
    // The last slot 1's file announced: a rotation may bring the same name
    // back into slot 1, which changes nothing a caller sees.
    QString m_announcedFirstFile;
    QString m_announcedOutput;
    bool m_announcedDucking = false;
};
