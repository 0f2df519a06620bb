// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media_warm_up.h"

#include "platform/gst_media_device.h"
#include "platform/platform_error.h"
#include "resources/wav_encoding.h"

#include <QDir>
#include <QTemporaryFile>

#include <vector>

namespace {

// Long enough to hold a buffer for the sink to preroll, short enough to
// write in no time.
constexpr int warmUpSamples = wavSampleRate / 20;

} // namespace

void warmUpMedia()
{
    QTemporaryFile silence(QStringLiteral("%1/velmora-warm-up-XXXXXX.wav").arg(QDir::tempPath()));
    if (!silence.open() || silence.write(wavBytes(std::vector<float>(warmUpSamples, 0.0F))) < 0 || !silence.flush())
        return;
    try {
        // Opened and closed, never played: nothing is heard.
        GstMediaDevice device;
        device.open(silence.fileName());
        device.close();
    } catch (const PlatformError &) {
        // The same failure meets the first real play, which reports it.
    }
}

