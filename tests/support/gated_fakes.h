#pragma once

#include "tests/support/fake_media_device.h"
#include "tests/support/fake_output_volume.h"
#include "tests/support/gate.h"

#include <mutex>

// The fake media device and output behind a gate, for tests of the
// controls that carry their calls out on a worker thread: every call but
// position and length (which never wait) first passes the gate, then
// reaches the fake under a lock, so that the test may look at the fake, or
// change it, while the worker runs.
class GatedMediaDevice : public MediaDevice {
public:
    // Looks at, or changes, the fake under its lock.
    template <typename Use>
    auto withFake(Use how)
    {
        const std::scoped_lock lock(m_mutex);
        return how(m_fake);
    }

    void open(const QString &fileName) override { gated([&](FakeMediaDevice &fake) { fake.open(fileName); }); }
    bool isOpen() const override;
    void prepare(const QString &fileName) override { gated([&](FakeMediaDevice &fake) { fake.prepare(fileName); }); }
    void cancelPrepared() override { gated([](FakeMediaDevice &fake) { fake.cancelPrepared(); }); }
    void play() override { gated([](FakeMediaDevice &fake) { fake.play(); }); }
    void stop() override { gated([](FakeMediaDevice &fake) { fake.stop(); }); }
    void close() override { gated([](FakeMediaDevice &fake) { fake.close(); }); }
    qint64 position() override { return withFake([](FakeMediaDevice &fake) { return fake.position(); }); }
    qint64 length() override { return withFake([](FakeMediaDevice &fake) { return fake.length(); }); }

    Gate gate;

private:
    template <typename Call>
    void gated(Call call)
    {
        gate.pass();
        withFake(call);
    }

    mutable std::mutex m_mutex;
    FakeMediaDevice m_fake;
};

inline bool GatedMediaDevice::isOpen() const
{
    const std::scoped_lock lock(m_mutex);
    return m_fake.isOpen();
}

class GatedOutputVolume : public OutputVolume {
public:
    std::optional<ChannelLevels> read() override;
    void set(ChannelLevels levels) override;
    std::vector<ChannelLevels> history() const;

    Gate gate;

private:
    mutable std::mutex m_mutex;
    FakeOutputVolume m_fake;
};

inline std::optional<ChannelLevels> GatedOutputVolume::read()
{
    gate.pass();
    const std::scoped_lock lock(m_mutex);
    return m_fake.read();
}

inline void GatedOutputVolume::set(ChannelLevels levels)
{
    gate.pass();
    const std::scoped_lock lock(m_mutex);
    m_fake.set(levels);
}

inline std::vector<ChannelLevels> GatedOutputVolume::history() const
{
    const std::scoped_lock lock(m_mutex);
    return m_fake.history;
}
