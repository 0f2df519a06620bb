// From open to the first sound of a play, by how long before it the file was
// readied: a run readies slot 1's file a second ahead, but the readying may
// still be going on, or just over, when the play comes. Against the same
// file opened afresh, nothing readied. Plays follow one another at once, as
// a run's do after pauses of 0 minutes, the leads taken in turn so that the
// machine's load falls on all of them alike.
//
//   bench_readied_ahead ROUNDS SERVER
//
// SERVER names the sound server in the rows (PulseAudio, PipeWire).
#include "bench/heard_onsets.h"
#include "bench/table.h"
#include "platform/gst_media_device.h"
#include "platform/pulse_output_volume.h"
#include "testkit/monitor_recorder.h"
#include "testkit/wav_writer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Lead of the readying before the play; none: opened afresh.
const std::vector<std::optional<std::chrono::milliseconds>> leads = {std::nullopt, 20ms, 100ms, 300ms, 1000ms};

std::string leadName(const std::optional<std::chrono::milliseconds> &lead)
{
    return lead ? "readied " + std::to_string(lead->count()) + " ms ahead" : "opened afresh";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_readied_ahead ROUNDS SERVER\n");
        return 2;
    }
    try {
        const int rounds = std::max(1, std::stoi(argv[1]));
        const QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bell.wav"));
        writeToneWav(file, 0.3, 440);

        // Heard at full level whatever the benchmark before left the output
        // at (a run's last play mutes it), and given back as found.
        PulseOutputVolume volume;
        const std::optional<ChannelLevels> userLevel = volume.read();
        if (!userLevel)
            throw std::runtime_error("no sound server reachable");
        volume.set({ChannelLevels::full, ChannelLevels::full});
        GstMediaDevice media;
        MonitorRecorder recorder;
        recorder.start();
        // The monitor's first windows are placed less exactly, while the
        // server's latency reports settle.
        std::this_thread::sleep_for(2s);
        std::vector<Ms> stamps;
        for (int round = 0; round < rounds; ++round) {
            for (const auto &lead : leads) {
                if (lead) {
                    media.prepare(file);
                    std::this_thread::sleep_for(*lead);
                }
                stamps.push_back(recorder.elapsed());
                media.open(file);
                media.play();
                while (media.position() != media.length())
                    std::this_thread::sleep_for(5ms);
                media.stop();
                media.close();
            }
        }
        recorder.stop();
        volume.set(*userLevel);

        const std::vector<double> found = latencies(stamps, recorder.levels());
        std::map<std::size_t, std::vector<double>> byLead;
        for (std::size_t play = 0; play < found.size(); ++play)
            byLead[play % leads.size()].push_back(found[play]);
        // The process's first play pays for loading GStreamer's plugins.
        byLead[0].erase(byLead[0].begin());
        const std::vector<double> &afresh = byLead[0];
        for (std::size_t lead = 1; lead < leads.size(); ++lead) {
            const std::string figure = std::string("Open to first sound on ") + argv[2] + ", " + leadName(leads[lead])
                + " (baseline: " + leadName(std::nullopt) + ")";
            printRow(figure + ", median (ms)", median(byLead[lead]), median(afresh), 1);
            printRow(figure + ", slowest (ms)", maximum(byLead[lead]), maximum(afresh), 1);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_readied_ahead: %s\n", error.what());
        return 1;
    }
    return 0;
}
