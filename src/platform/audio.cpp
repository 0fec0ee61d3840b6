/*
 * Plays sound clips through a mixer library that is loaded at run time, on a device opened by a
 * background thread. A source passes its clip to the current audio output and keeps the handle it
 * gets back, with -1 meaning nothing to stop. Mixer output calls first join the opening thread,
 * then decode each sound file at its first play. Handles carry a serial number besides the
 * channel, so a source holding an old one cannot stop or query a later sound on the same channel.
 */
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/services.h"

namespace platform {
// The mixer's functions the game calls. The desktop build loads the library when the device
// opens instead of linking it: it brings some fifteen libraries for codecs the game never plays,
// and every library loaded before the first frame slows the start (the renderer's own libraries
// are looked up in all of them). The browser build links it.
struct MixerLibrary {
  decltype(&Mix_OpenAudio) openAudio = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_LoadWAV) loadWav = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_PlayChannel) playChannel = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_Playing) playing = nullptr;
};

namespace {

// Each function from the library by its name, or linked in the browser.
#ifdef __EMSCRIPTEN__
#define TEETER_MIXER_FUNCTION(member, name) mixer.member = &name
#else
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
#define TEETER_MIXER_FUNCTION(member, name) \
  mixer.member = reinterpret_cast<decltype(&name)>(SDL_LoadFunction(library, #name))
#endif

// The mixer, loaded once for the process; nullptr, with the reason in `why`, when it cannot be.
const MixerLibrary* loadMixer(std::string& why) {
  // These outlive the call, so the outcome is settled once: a filled table is reused, and a
  // recorded failure text is returned again without another attempt. The lock covers both the
  // loading and the reading of the result.
  static std::mutex mutex;
  static std::optional<MixerLibrary> loaded;
  static std::string failure;
  std::lock_guard lock(mutex);
  if (!loaded && failure.empty()) {
    MixerLibrary mixer;
#ifndef __EMSCRIPTEN__
    void* library = SDL_LoadObject(kMixerLibrary);
    if (!library) failure = SDL_GetError();
#endif
    if (failure.empty()) {
      TEETER_MIXER_FUNCTION(openAudio, Mix_OpenAudio);
      TEETER_MIXER_FUNCTION(allocateChannels, Mix_AllocateChannels);
      TEETER_MIXER_FUNCTION(closeAudio, Mix_CloseAudio);
      TEETER_MIXER_FUNCTION(loadWav, Mix_LoadWAV);
      TEETER_MIXER_FUNCTION(freeChunk, Mix_FreeChunk);
      TEETER_MIXER_FUNCTION(playChannel, Mix_PlayChannel);
      TEETER_MIXER_FUNCTION(haltChannel, Mix_HaltChannel);
      TEETER_MIXER_FUNCTION(playing, Mix_Playing);
      // The table is accepted only when complete, so code holding a MixerLibrary can call any
      // member without a null check.
      if (mixer.openAudio && mixer.allocateChannels && mixer.closeAudio && mixer.loadWav && mixer.freeChunk &&
          mixer.playChannel && mixer.haltChannel && mixer.playing)
        loaded = mixer;
      else
        failure = std::string("the mixer library lacks a function: ") + SDL_GetError();
    }
  }
  why = failure;
  return loaded ? &*loaded : nullptr;
}
#undef TEETER_MIXER_FUNCTION

}  // namespace

// The result is cached even when it is null, so a missing sound is searched for and warned about
// once per path. Later calls with the same path share one clip.
ClipRef loadClip(std::string_view path) {
  static std::map<std::string, ClipRef, std::less<>> cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  ClipRef result;
  if (auto file = findResourceFile(path, {".wav", ".ogg"})) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = std::string(path);
    clip->file = *file;
    result = clip;
  } else {
    logWarning("no sound \"" + std::string(path) + "\"");
  }
  cache.emplace(std::string(path), result);
  return result;
}

AudioSource::~AudioSource() { stop(); }

// Stops first, while channel_ still belongs to the old clip's sound.
void AudioSource::setClip(ClipRef clip) {
  stop();
  clip_ = std::move(clip);
}

// A source holds one handle, so the earlier sound is stopped before its handle is overwritten.
// Without a clip this amounts to stop().
void AudioSource::play() {
  stop();
  if (!clip_) return;
  channel_ = services().audio().play(*this, *clip_);
}

// Resetting to -1 makes repeated calls harmless, as when onDestroy() is followed by the
// destructor. The early return also leaves the audio service untouched for a source that has
// nothing playing.
void AudioSource::stop() {
  if (channel_ < 0) return;
  services().audio().stop(channel_);
  channel_ = -1;
}

bool AudioSource::isPlaying() const { return channel_ >= 0 && services().audio().isPlaying(channel_); }

MixerAudio::MixerAudio() {
  opening_ = SDL_CreateThread(&MixerAudio::openDevice, "audio", this);
  // The browser has no threads to spare: there the device opens now.
  if (!opening_) openDevice(this);
}

// Runs on the opening thread, or directly in the constructor when no thread could be created.
// Failure leaves open_ false, which turns later plays into -1.
int MixerAudio::openDevice(void* self) {
  auto& audio = *static_cast<MixerAudio*>(self);
  std::string why;
  const MixerLibrary* mixer = loadMixer(why);
  if (!mixer) {
    logInfo("no sound mixer, sounds are silent: " + why);
    return 0;
  }
  // Asks for 44100 Hz, signed 16-bit stereo with a buffer of 1024 sample frames, about 23 ms of
  // sound.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || mixer->openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    logInfo(std::string("no audio device, sounds are silent: ") + SDL_GetError());
    return 0;
  }
  mixer->allocateChannels(kChannels);
  audio.mixer_ = mixer;
  audio.open_ = true;
  return 0;
}

// Joining the thread is what makes its writes to mixer_ and open_ visible here, so read them only
// after this. Clearing opening_ keeps a thread from being joined twice.
void MixerAudio::waitForDevice() const {
  if (!opening_) return;
  SDL_WaitThread(opening_, nullptr);
  opening_ = nullptr;
}

bool MixerAudio::isOpen() const {
  waitForDevice();
  return open_;
}

// isOpen() joins the opening thread, which still uses this object. Channels are halted before
// their chunks are freed, and chunks are freed while the device is still open.
MixerAudio::~MixerAudio() {
  if (!isOpen()) return;
  mixer_->haltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) mixer_->freeChunk(static_cast<Mix_Chunk*>(chunk));
  mixer_->closeAudio();
}

int MixerAudio::play(const AudioSource&, const AudioClip& clip) {
  if (!isOpen()) return -1;
  // A failed load stays in the map as null, so the file is neither read nor warned about again.
  auto [it, added] = chunks_.try_emplace(clip.file, nullptr);
  if (added) {
    it->second = mixer_->loadWav(clip.file.string().c_str());
    if (!it->second) logWarning("cannot load sound " + clip.file.string() + ": " + SDL_GetError());
  }
  if (!it->second) return -1;
  // Channel -1 takes any free channel and 0 means no repeats; when none is free the sound is
  // skipped.
  const int channel = mixer_->playChannel(-1, static_cast<Mix_Chunk*>(it->second), 0);
  if (channel < 0 || channel >= kChannels) return -1;
  // With 16 channels, serial 2 on channel 3 gives 2 * 16 + 3 = 35, and 35 % 16 gives back 3. The
  // serial wraps before the product could exceed int.
  const int handle = nextSerial_ * kChannels + channel;
  nextSerial_ = (nextSerial_ + 1) % (std::numeric_limits<int>::max() / kChannels);
  handleOnChannel_[static_cast<size_t>(channel)] = handle;
  return handle;
}

void MixerAudio::stop(int handle) {
  if (!isOpen() || handle < 0) return;
  const int channel = handle % kChannels;
  if (handleOnChannel_[static_cast<size_t>(channel)] != handle) return;  // another sound's now
  mixer_->haltChannel(channel);
  handleOnChannel_[static_cast<size_t>(channel)] = -1;
}

bool MixerAudio::isPlaying(int handle) const {
  if (!isOpen() || handle < 0) return false;
  const int channel = handle % kChannels;
  // A channel reused since then holds a newer handle, so the older sound counts as finished even
  // while the channel is busy.
  return handleOnChannel_[static_cast<size_t>(channel)] == handle && mixer_->playing(channel) != 0;
}

// Returning -1 leaves the source without a handle, so its later stop() does not reach this output.
int RecordingAudio::play(const AudioSource& source, const AudioClip& clip) {
  played.push_back({source.gameObject().name(), clip.path});
  return -1;
}

void registerAudioComponents() {
  registerComponentType("AudioSource", [](const SceneFields& f) {
    auto source = std::make_unique<AudioSource>();
    f.set(*source, &AudioSource::setClip, "clip");
    return source;
  });
}

}  // namespace platform
