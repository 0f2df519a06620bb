// SPDX-License-Identifier: GPL-3.0-or-later
// The built program ringing in another room: the test's own sound server
// sends an output of its own over RTP with the server's modules, as the
// README tells a user to, and a second private server on this machine
// receives it and plays it on its null sink, whose monitor is the listener
// in that room. The program runs with --run --output on the sender.
#include "testkit/file_bytes.h"
#include "testkit/heard_tone.h"
#include "testkit/monitor_recorder.h"
#include "testkit/wav_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/pactl.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int slotCount = 6;
const std::string defaultSink = "velmora_null";
const std::vector<std::uint32_t> usersLevel{40000, 40000};

// Each slot is told from the others by its length and its level.
double secondsOf(int slot)
{
    return 0.3 + 0.15 * slot;
}

int levelOf(int slot)
{
    return slot + 3;
}

bool onPipeWire()
{
    const char *kind = std::getenv("VELMORA_SOUND_SERVER");
    return kind && std::string(kind) == "pipewire";
}

// The module arguments that carry the sound from one server to the other on
// this machine alone. PulseAudio announces a session (SAP) to the address it
// sends to, so an address of the loopback network of this test's own keeps
// runs side by side apart. pipewire-pulse's module-rtp-send announces on the
// standard multicast group whatever the destination, so there the sound goes
// out on the multicast defaults, looped back to this machine.
// PulseAudio 16's receiver aborts when more than 64 KiB wait for it at once:
// its stream runs from when the session starts, before the server reads it,
// and a sender's null sink may hold its sound back for two seconds and send
// it at once. That is a third of a second of 44.1 kHz stereo; at 8 kHz mono,
// four seconds, which even a test machine under full load keeps within.
// PipeWire's receiver has no such limit. It holds back 100 ms unless told,
// too little for a loaded machine: it drops out mid-bell. Half a second is
// PulseAudio's own. It keeps 16 kHz, at which it has always played whole; at
// 8 kHz it dropped out mid-bell.
struct RtpArguments {
    std::string send;
    std::string receive;
};

RtpArguments rtpArguments()
{
    if (onPipeWire())
        return {"rate=16000 channels=1 loop=1", "latency_msec=500"};
    const pid_t pid = ::getpid();
    const std::string address = "127.77." + std::to_string((pid >> 8) & 0xff) + "." + std::to_string((pid & 0xff) | 1);
    return {"rate=8000 channels=1 destination_ip=" + address, "sap_address=" + address};
}

struct Rooms : testing::Test {
    PrivateServer receiver;
    MonitorRecorder inTheRoom;
    MonitorRecorder atTheDesk;
    QTemporaryDir startDir;
    QTemporaryDir logs;

    ~Rooms() override
    {
        inTheRoom.stop();
        atTheDesk.stop();
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "--- the receiver's logs ---\n" << receiver.logs();
    }

    void SetUp() override
    {
        const CommandResult started = receiver.start(onPipeWire() ? "pipewire" : "pulseaudio");
        ASSERT_EQ(started.status, 0) << started.output;
        const RtpArguments rtp = rtpArguments();

        pactl("load-module module-null-sink sink_name=rooms sink_properties=device.description=Rooms");
        pactl("set-sink-volume " + defaultSink + " " + std::to_string(usersLevel[0]));
        {
            ServerAddress inReceiver(receiver.address());
            inTheRoom.start();
            pactl("load-module module-rtp-recv " + rtp.receive);
        }
        pactl("load-module module-rtp-send source=rooms.monitor " + rtp.send);
        // The session starts at the receiver once the sender's first
        // announcement reaches it (PulseAudio announces every 5 s).
        ASSERT_TRUE(waitUntil([&] {
            ServerAddress inReceiver(receiver.address());
            return !pactl("list short sink-inputs").empty();
        }, 30s)) << "the receiver never played what the sender sends";
        atTheDesk.start();
    }

    // The ring in the start directory, each slot at once after the one
    // before at its own level, the run starting at once.
    void writeRing()
    {
        QByteArray settings = "0\r\n";
        for (int slot = 0; slot < slotCount; ++slot) {
            const QString file = startDir.filePath(QStringLiteral("slot%1.wav").arg(slot + 1));
            writeToneWav(file, secondsOf(slot), 440 + 110 * slot);
            settings += file.toUtf8() + "\r\n0\r\n" + QByteArray::number(levelOf(slot)) + "\r\n";
        }
        writeFile(startDir.filePath("ZT.cfg"), settings);
    }
};

std::string told(const std::vector<SoundStretch> &heard)
{
    std::string text;
    for (const SoundStretch &s : heard)
        text += " [" + std::to_string(s.begin.count()) + ", " + std::to_string(s.end.count()) + "] ms at "
                + std::to_string(s.left);
    return text;
}

TEST_F(Rooms, ARunOnTheSendersOutputIsHeardWholeAndInOrderInTheRoomAndNeverAtTheDesk)
{
    writeRing();
    const std::string log = QFile::encodeName(logs.filePath("velmora.log")).toStdString();
    // No session bus: the run needs none, and the test's host's must not be
    // reached.
    ChildProcess program({.arguments = {VELMORA_BINARY, "--run", "--output", "rooms"},
                          .workingDirectory = QFile::encodeName(startDir.path()).toStdString(),
                          .environment = {"QT_QPA_PLATFORM=offscreen",
                                          "DBUS_SESSION_BUS_ADDRESS=unix:path="
                                              + QFile::encodeName(startDir.filePath("no-bus")).toStdString()},
                          .outputFile = log});

    const auto heardInTheRoom = [&] { return MonitorRecorder::stretches(inTheRoom.levels(), monitorSilence); };
    // Once round the ring, and a second's silence after the last bell.
    const bool roundHeard = waitUntil([&] {
        const auto heard = heardInTheRoom();
        const auto levels = inTheRoom.levels();
        return heard.size() >= slotCount && levels.back().at > heard.back().end + 1s;
    }, 120s);
    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.waitForExit(60s), 0);
    inTheRoom.stop();
    atTheDesk.stop();
    if (HasFailure() || !roundHeard)
        std::cerr << "--- the program's output ---\n" << readFile(logs.filePath("velmora.log")).value_or(QByteArray()).toStdString();
    ASSERT_TRUE(roundHeard) << heardInTheRoom().size() << " bells heard in the room:" << told(heardInTheRoom());

    const auto heard = heardInTheRoom();
    ASSERT_GE(heard.size(), std::size_t(slotCount)) << told(heard);
    // The link between the servers may scale the sound as a whole (PipeWire's
    // does): each bell's loudness is weighed against the first's. PulseAudio's
    // receiver plays faster or slower to hold its latency (8.6 % fast has
    // been seen on a loaded machine): a bell's length may be off by a tenth.
    const SoundStretch &first = heard.front();
    for (int slot = 0; slot < slotCount; ++slot) {
        const SoundStretch &bell = heard[std::size_t(slot)];
        const auto played = std::chrono::milliseconds(int(secondsOf(slot) * 1000));
        EXPECT_LE(std::chrono::abs(bell.end - bell.begin - played), 60ms + played / 10)
            << "slot " << slot + 1 << " heard whole: " << told({bell});
        const double expected = heardAtLevel(levelOf(slot)) / heardAtLevel(levelOf(0));
        EXPECT_TRUE(heardNear(bell.left / first.left, expected)) << "slot " << slot + 1 << ": " << bell.left;
        EXPECT_TRUE(heardNear(bell.right / first.right, expected)) << "slot " << slot + 1 << ": " << bell.right;
    }
    EXPECT_EQ(MonitorRecorder::stretches(atTheDesk.levels(), monitorSilence).size(), 0u)
        << "heard at the desk:" << told(MonitorRecorder::stretches(atTheDesk.levels(), monitorSilence));
    EXPECT_EQ(sinkVolumeSeenByPactl(defaultSink), usersLevel);
    EXPECT_NE(pactl("get-default-sink").find(defaultSink), std::string::npos);
}

} // namespace
