// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fake_sleep_services.h"

#include "tests/support/wait.h"
#include "testkit/file_bytes.h"

#include <QFile>

#include <stdexcept>

namespace {

const QString ready = QStringLiteral("ready");

} // namespace

FakeSleepServices::FakeSleepServices(const std::string &sessionBus, const std::string &systemBus,
                                     const std::vector<std::string> &services)
{
    std::vector<std::string> arguments{VELMORA_FAKE_SLEEP_SERVICES};
    arguments.insert(arguments.end(), services.begin(), services.end());
    m_process = std::make_unique<ChildProcess>(ChildProcess::Options{
        .arguments = arguments,
        .environment = {"DBUS_SESSION_BUS_ADDRESS=" + sessionBus, "DBUS_SYSTEM_BUS_ADDRESS=" + systemBus},
        .outputFile = QFile::encodeName(m_dir.filePath(QStringLiteral("calls"))).toStdString()});
    // An exit ends the wait early, and is looked at again afterwards, since a child may print
    // ready and still be gone.
    if (!waitUntil([&] { return output().contains(ready) || m_process->exitCode(); }, std::chrono::seconds(30))
        || m_process->exitCode())
        throw std::runtime_error("the fake sleep services did not start: " + output().join('\n').toStdString());
}

QStringList FakeSleepServices::output() const
{
    return QString::fromUtf8(readFile(m_dir.filePath(QStringLiteral("calls"))).value_or(QByteArray()))
        .split(u'\n', Qt::SkipEmptyParts);
}

QStringList FakeSleepServices::calls() const
{
    const QStringList lines = output();
    // With ready at index 0, mid(1) drops just that line; without it, indexOf gives -1 and mid(0)
    // keeps them all.
    return lines.mid(lines.indexOf(ready) + 1);
}

bool FakeSleepServices::waitForCalls(qsizetype count, std::chrono::milliseconds limit) const
{
    return waitUntil([&] { return calls().size() >= count; }, limit);
}
