#pragma once

#include "platform/audio/Mixer.h"

#include <string_view>

namespace rf {

// The game's sounds, made when first asked for rather than read from files: the
// clip's name says what it is ("ButtonClick", "EngineLoop", "Explosion", ...), by
// the first of these words it contains (letter case ignored):
//   click, tap, button         a short click
//   engine, car, bus, tank,
//   hum, drive                 an engine's hum (loops smoothly)
//   rotor, heli                a helicopter's rotor
//   gun, shot, bullet, fire    gunfire
//   missile, rocket            a missile's whoosh
//   explo, blast, boom, crash  an explosion
//   roar, dragon, growl        a roar
//   step, walk, foot           a footstep
//   wing, flap                 wing beats
//   type, typing, text, blip   a typing blip
//   menu music / music, theme,
//   song, loop                 two music loops, the menu's and the level's
// and a soft blip for any other name. The same name always gives the same sound.
SampleBuffer SynthesizeClip(std::string_view name);

}  // namespace rf
