// Plays of a short file in a row through the media device, as a long run
// makes them: readied shortly before it is opened, then open, play, wait for
// the end, stop, close. Resident memory
// and open descriptors are taken before the first play, after a warm-up
// (GStreamer loads its plugins and fills its caches on the first plays) and
// at the end: from the warm-up on they should stay where they are.
//
//   bench_soak PLAYS WARMUP
#include "bench/proc_stats.h"
#include "bench/table.h"
#include "platform/gst_media_device.h"
#include "testkit/wav_writer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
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

// A run readies slot 1's file a second before its pause ends; a tenth of
// that keeps the soak short and still lets the readied stream wait.
constexpr auto readiedAhead = 100ms;

// Gives the time from open to close, in milliseconds.
double playToTheEnd(GstMediaDevice &media, const QString &file)
{
    media.prepare(file);
    std::this_thread::sleep_for(readiedAhead);
    QElapsedTimer played;
    played.start();
    media.open(file);
    media.play();
    QElapsedTimer clock;
    clock.start();
    // As often as a poll could matter: a play of 300 ms is over in 60 looks.
    while (media.position() != media.length()) {
        if (clock.elapsed() > 10000)
            throw std::runtime_error(std::string("a play did not reach its end in 10 s: ")
                                     + (media.lastOpenWasReadied() ? "readied" : "opened afresh") + ", at "
                                     + std::to_string(media.position()) + " of " + std::to_string(media.length())
                                     + " ms");
        std::this_thread::sleep_for(5ms);
    }
    media.stop();
    media.close();
    return double(played.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_soak PLAYS WARMUP\n");
        return 2;
    }
    try {
        const int plays = std::stoi(argv[1]);
        const int warmup = std::stoi(argv[2]);
        if (warmup < 1 || warmup >= plays)
            throw std::invalid_argument("the warm-up must be shorter than the soak");
        const QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("short.wav"));
        // Long enough that the readying does not take it in whole: a file that
        // runs to its end while readied is opened afresh.
        constexpr double fileSeconds = 0.3;
        writeToneWav(file, fileSeconds, 440);

        GstMediaDevice media;
        const Footprint start = footprint();
        Footprint warm{};
        std::vector<double> playMs;
        int readied = 0;
        for (int play = 1; play <= plays; ++play) {
            playMs.push_back(playToTheEnd(media, file));
            readied += media.lastOpenWasReadied();
            if (play == warmup)
                warm = footprint();
            if (play % std::max(1, plays / 10) == 0)
                std::fprintf(stderr, "bench_soak: after %d plays: %ld KiB resident, %d descriptors\n", play,
                             footprint().residentKiB, footprint().descriptors);
        }
        const Footprint end = footprint();
        std::fprintf(stderr, "bench_soak: %d of %d plays played the file readied for them\n", readied, plays);

        const std::string soak = "Soak, " + std::to_string(plays) + " plays of a " + fixed(fileSeconds, 1) + " s file: ";
        const auto mib = [](long kib) { return fixed(double(kib) / 1024, 1); };
        printRow(soak + "resident memory before / after " + std::to_string(warmup) + " plays / at the end (MiB)",
                 mib(start.residentKiB) + " / " + mib(warm.residentKiB) + " / " + mib(end.residentKiB));
        printRow(soak + "resident memory growth after the warm-up (KiB)", std::to_string(end.residentKiB - warm.residentKiB));
        printRow(soak + "open descriptors before / after " + std::to_string(warmup) + " plays / at the end",
                 std::to_string(start.descriptors) + " / " + std::to_string(warm.descriptors) + " / "
                     + std::to_string(end.descriptors));
        printRow(soak + "one play, open to close, median (ms)", fixed(median(playMs), 1));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_soak: %s\n", error.what());
        return 1;
    }
    return 0;
}
