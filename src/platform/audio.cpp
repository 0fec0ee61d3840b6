#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <limits>
#include <map>

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/services.h"

namespace platform {
namespace {
bool g_deviceOpen = false;
}

bool audioDeviceOpen() { return g_deviceOpen; }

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

void AudioSource::setClip(ClipRef clip) {
  stop();
  clip_ = std::move(clip);
}

void AudioSource::play() {
  stop();
  if (!clip_) return;
  channel_ = services().audio().play(*this, *clip_);
}

void AudioSource::stop() {
  if (channel_ < 0) return;
  services().audio().stop(channel_);
  channel_ = -1;
}

bool AudioSource::isPlaying() const { return channel_ >= 0 && services().audio().isPlaying(channel_); }

MixerAudio::MixerAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    logInfo(std::string("no audio device, sounds are silent: ") + SDL_GetError());
    return;
  }
  Mix_AllocateChannels(kChannels);
  open_ = g_deviceOpen = true;
}

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
  Mix_CloseAudio();
  g_deviceOpen = false;
}

int MixerAudio::play(const AudioSource&, const AudioClip& clip) {
  if (!open_) return -1;
  auto [it, added] = chunks_.try_emplace(clip.file, nullptr);
  if (added) {
    it->second = Mix_LoadWAV(clip.file.string().c_str());
    if (!it->second) logWarning("cannot load sound " + clip.file.string() + ": " + Mix_GetError());
  }
  if (!it->second) return -1;
  const int channel = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(it->second), 0);
  if (channel < 0 || channel >= kChannels) return -1;
  const int handle = nextSerial_ * kChannels + channel;
  nextSerial_ = (nextSerial_ + 1) % (std::numeric_limits<int>::max() / kChannels);
  handleOnChannel_[static_cast<size_t>(channel)] = handle;
  return handle;
}

void MixerAudio::stop(int handle) {
  if (!open_ || handle < 0) return;
  const int channel = handle % kChannels;
  if (handleOnChannel_[static_cast<size_t>(channel)] != handle) return;  // another sound's now
  Mix_HaltChannel(channel);
  handleOnChannel_[static_cast<size_t>(channel)] = -1;
}

bool MixerAudio::isPlaying(int handle) const {
  if (!open_ || handle < 0) return false;
  const int channel = handle % kChannels;
  return handleOnChannel_[static_cast<size_t>(channel)] == handle && Mix_Playing(channel) != 0;
}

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
