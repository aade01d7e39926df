#pragma once

#include "Speaker.h"

#include <memory>

// The speaker of the speech module beside the program (kelmos_speech_qt), loaded now;
// without the module, or with one that cannot load, a speaker that says nothing and
// tells why in Finnish.
std::unique_ptr<Speaker> loadSpeechModule();
