// SPDX-License-Identifier: GPL-3.0-or-later
// Plays of a short file in a row through the media player, as a long run
// makes them: open, play, wait for the end the player reports, stop, close.
// Each play must report its sound flowing before its end, and its end must
// come no sooner than the file lasts: a play that did not sound whole fails
// the soak. Resident memory and open descriptors are taken before the first
// play, after a warm-up (GStreamer loads its plugins and fills its caches on
// the first plays) and at the end: from the warm-up on they should stay
// where they are.
//
//   bench_soak PLAYS WARMUP [OUTPUT]
//
// OUTPUT names the sound server's output to play on, as a user chooses one;
// the desktop's default when not given.
#include "bench/proc_stats.h"
#include "bench/table.h"
#include "platform/gst_media_player.h"
#include "testkit/wav_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

struct Footprint {
    long residentKiB;
    int descriptors;
};

Footprint footprint()
{
    return {residentKiB(::getpid()), openDescriptors(::getpid())};
}

constexpr double fileSeconds = 0.3;

// Gives the time from open to close, in milliseconds.
double playToTheEnd(GstMediaPlayer &media, const QString &file, const PlayDestination &destination)
{
    QElapsedTimer played;
    played.start();
    QElapsedTimer sounding;
    QString failure;
    bool over = false;
    QEventLoop loop;
    const QMetaObject::Connection connections[] = {
        QObject::connect(&media, &MediaPlayer::started, &loop, [&] { sounding.start(); }),
        QObject::connect(&media, &MediaPlayer::ended, &loop, [&] {
            over = true;
            loop.quit();
        }),
        QObject::connect(&media, &MediaPlayer::failed, &loop, [&](const QString &, const QString &error) {
            failure = error;
            loop.quit();
        }),
    };
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    media.open(file, destination);
    media.play();
    loop.exec();
    for (const QMetaObject::Connection &connection : connections)
        QObject::disconnect(connection);
    if (!failure.isEmpty())
        throw std::runtime_error("a play failed: " + failure.toStdString());
    if (!over)
        throw std::runtime_error("a play did not reach its end in 10 s");
    if (!sounding.isValid())
        throw std::runtime_error("a play ended without its sound flowing");
    // The end is placed by the sink's clock, which runs from the sound's
    // first moment: a play cut short ends sooner.
    if (sounding.elapsed() < qint64(fileSeconds * 1000) * 9 / 10)
        throw std::runtime_error("a play ended " + std::to_string(sounding.elapsed()) + " ms after its sound began");
    media.stop();
    media.close();
    return double(played.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: bench_soak PLAYS WARMUP [OUTPUT]\n");
        return 2;
    }
    try {
        const int plays = std::stoi(argv[1]);
        const int warmup = std::stoi(argv[2]);
        const PlayDestination destination{argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString()};
        if (warmup < 1 || warmup >= plays)
            throw std::invalid_argument("the warm-up must be shorter than the soak");
        const QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("short.wav"));
        writeToneWav(file, fileSeconds, 440);

        GstMediaPlayer media;
        const Footprint start = footprint();
        Footprint warm{};
        std::vector<double> playMs;
        for (int play = 1; play <= plays; ++play) {
            playMs.push_back(playToTheEnd(media, file, destination));
            if (play == warmup)
                warm = footprint();
            if (play % std::max(1, plays / 10) == 0)
                std::fprintf(stderr, "bench_soak: after %d plays: %ld KiB resident, %d descriptors\n", play,
                             footprint().residentKiB, footprint().descriptors);
        }
        const Footprint end = footprint();

        const std::string where = destination.output.isEmpty() ? std::string() : ", on a chosen output";
        const std::string soak
            = "Soak" + where + ", " + std::to_string(plays) + " plays of a " + fixed(fileSeconds, 1) + " s file: ";
        const auto mib = [](long kib) { return fixed(double(kib) / 1024, 1); };
        printRow(soak + "resident memory before / after " + std::to_string(warmup) + " plays / at the end (MiB)",
                 mib(start.residentKiB) + " / " + mib(warm.residentKiB) + " / " + mib(end.residentKiB));
        printRow(soak + "resident memory growth after the warm-up (KiB)", std::to_string(end.residentKiB - warm.residentKiB));
        printRow(soak + "open descriptors before / after " + std::to_string(warmup) + " plays / at the end",
                 std::to_string(start.descriptors) + " / " + std::to_string(warm.descriptors) + " / "
                     + std::to_string(end.descriptors));
        printRow(soak + "plays whole: sound flowing, then the end no sooner than the file lasts",
                 std::to_string(playMs.size()) + " of " + std::to_string(plays));
        printRow(soak + "one play, open to close, median (ms)", fixed(median(playMs), 1));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_soak: %s\n", error.what());
        return 1;
    }
    return 0;
}
