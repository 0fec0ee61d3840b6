// Sound: clips loaded from the resource store, played on an object's audio source.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

struct SDL_Thread;

namespace platform {
struct MixerLibrary;
}

namespace platform {

// A sound of the resource store. Its decoded samples belong to the audio output that plays it.
struct AudioClip {
  std::string path;            // "Sounds/drop"
  std::filesystem::path file;  // the sound file
};

using ClipRef = std::shared_ptr<const AudioClip>;

// The clip at `path`; nullptr (logged) when there is no such sound.
ClipRef loadClip(std::string_view path);

class AudioSource : public Component {
 public:
  ~AudioSource() override;
  ClipRef clip() const { return clip_; }
  // Replacing the clip stops whatever the source was playing.
  void setClip(ClipRef clip);
  void play();
  void stop();
  bool isPlaying() const;
  void onDestroy() override { stop(); }

 private:
  ClipRef clip_;
  int channel_ = -1;
};

// Where sources send their sound. The real one mixes through SDL_mixer; tests record.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Returns a channel handle, or -1.
  virtual int play(const AudioSource& source, const AudioClip& clip) = 0;
  virtual void stop(int channel) = 0;
  virtual bool isPlaying(int channel) const = 0;
};

class MixerAudio : public AudioOutput {
 public:
  // Opens the default audio device on a thread of its own, so that a start does not wait for
  // the mixer's library and the sound server; the first call that needs the device waits for
  // it. Without one, plays nothing (and says so once).
  MixerAudio();
  ~MixerAudio() override;
  bool isOpen() const;
  int play(const AudioSource& source, const AudioClip& clip) override;
  void stop(int handle) override;
  bool isPlaying(int handle) const override;

 private:
  static int openDevice(void* self);
  // Returns once the device is open or known to be missing.
  void waitForDevice() const;

  mutable SDL_Thread* opening_ = nullptr;
  const MixerLibrary* mixer_ = nullptr;  // set once the device is open
  static constexpr int kChannels = 16;
  // The mixer hands a finished channel to the next sound, so a handle names one sound: it is
  // serial * kChannels + channel, and only the newest handle of a channel reaches it.
  std::vector<int> handleOnChannel_ = std::vector<int>(kChannels, -1);
  int nextSerial_ = 0;
  bool open_ = false;
  // Decoded samples by sound file, loaded at first play and freed before the device closes.
  std::map<std::filesystem::path, void*> chunks_;  // Mix_Chunk*, null when it cannot load
};

// The locator's default: plays nothing.
class SilentAudio : public AudioOutput {
 public:
  int play(const AudioSource&, const AudioClip&) override { return -1; }
  void stop(int) override {}
  bool isPlaying(int) const override { return false; }
};

struct PlayedSound {
  std::string objectName;
  std::string clipPath;
};

class RecordingAudio : public AudioOutput {
 public:
  int play(const AudioSource& source, const AudioClip& clip) override;
  void stop(int) override {}
  bool isPlaying(int) const override { return false; }
  std::vector<PlayedSound> played;
};

void registerAudioComponents();

}  // namespace platform
