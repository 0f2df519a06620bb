// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound_outputs.h"

// Outputs that come and go when the test says: tell() emits listed, as the
// real one does once it has looked at the server.
class FakeSoundOutputs : public SoundOutputs {
public:
    void follow() override { following = true; }
    void tell(const std::optional<SoundOutputList> &outputs) { emit listed(outputs); }

    bool following = false;
};
