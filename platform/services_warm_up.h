#pragma once

class MediaWarmUp;
class PulseOutputVolume;
class QWidget;

// Readies the media system and the sound server connection just after the
// window has first been painted, so that neither delays its appearing; both
// go on in the background while the program is idle.
void warmUpServicesAfterFirstPaint(QWidget &window, MediaWarmUp &media, PulseOutputVolume &volume);
