// The audio output through Qt Multimedia: the default audio device, a QAudioSink on a
// thread of its own pulling samples from the ring. The only part of the sound device
// that uses Qt.
//
// Open needs a running Qt application (the sink's thread runs a Qt event loop) and an
// audio device that takes 16-bit mono at the given rate; without either it answers false.
// It waits at most a few seconds for the sink to start, so a stuck audio service cannot
// hang the host's start-up.
#pragma once

#include <memory>

#include "plugins/sound/audio/IAudioOutput.h"

std::unique_ptr<IAudioOutput> MakeQtAudioOutput();
