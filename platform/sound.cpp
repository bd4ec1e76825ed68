// Wave files through the media control interface, played with Qt Multimedia. A play with
// MCI_WAIT returns when the sound has ended; it returns at once, silently, when there is
// no audio device or the sound cannot be played.
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <strings.h>

#include "platform/internal.h"
#include "platform/sound.h"

using namespace platform_internal;

namespace {

enum : DWORD {
  MCIERR_INVALID_DEVICE_ID = 257,
  MCIERR_UNRECOGNIZED_COMMAND = 261,
  MCIERR_INVALID_DEVICE_NAME = 263,
  MCIERR_FILE_NOT_FOUND = 275,
  MCIERR_NULL_PARAMETER_BLOCK = 294,
};
constexpr UINT MCI_ALL_DEVICE_ID = 0xFFFF;

struct Device {
  std::string path;
  long durationMs = 0;
  QSoundEffect* effect = nullptr;  // a sound playing without MCI_WAIT
};
std::map<UINT, Device> devices;
UINT nextDevice = 1;

std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A RIFF/WAVE file with a format and a data chunk; gives its length in milliseconds.
bool ReadWave(const char* path, long* durationMs) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  unsigned char head[12];
  bool ok = std::fread(head, 1, 12, f) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
            std::memcmp(head + 8, "WAVE", 4) == 0;
  std::uint32_t byteRate = 0, dataSize = 0;
  bool haveData = false;
  while (ok && !haveData) {
    unsigned char chunk[8];
    if (std::fread(chunk, 1, 8, f) != 8) break;
    std::uint32_t size = Le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      unsigned char fmt[16];
      if (std::fread(fmt, 1, 16, f) != 16) break;
      byteRate = Le32(fmt + 8);
      if (std::fseek(f, static_cast<long>(size - 16 + (size & 1)), SEEK_CUR) != 0) break;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      dataSize = size;
      haveData = true;
    } else if (std::fseek(f, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) {
      break;
    }
  }
  std::fclose(f);
  if (!ok || !haveData || byteRate == 0) return false;
  // A header may claim any length; the wait is kept within what a timer can hold.
  *durationMs = static_cast<long>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(dataSize) * 1000 / byteRate, 3600000));
  return true;
}

void Close(Device& d) {
  if (d.effect) {
    d.effect->stop();
    delete d.effect;
    d.effect = nullptr;
  }
}

// The effect reports the end of playing once its data is handed to the sound server,
// which for a short click is long before it has been heard; ending the effect then would
// cut the click off. So the wait also lasts the file's own length from the start.
void PlayAndWait(const Device& d) {
  QSoundEffect effect;
  QEventLoop loop;
  QElapsedTimer playing;
  auto startWhenReady = [&] {
    if (effect.status() == QSoundEffect::Ready && !playing.isValid()) {
      playing.start();
      effect.play();
    } else if (effect.status() == QSoundEffect::Error) {
      loop.quit();
    }
  };
  QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, startWhenReady);
  QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
    if (effect.isPlaying() || !playing.isValid()) return;
    qint64 left = d.durationMs - playing.elapsed();
    if (left > 0) QTimer::singleShot(static_cast<int>(left), &loop, &QEventLoop::quit);
    else loop.quit();
  });
  QTimer::singleShot(static_cast<int>(d.durationMs + 2000), &loop, &QEventLoop::quit);
  effect.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(d.path.c_str())));
  startWhenReady();
  if (effect.status() == QSoundEffect::Error) return;
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

namespace platform_internal {
void CloseAllSounds() {
  for (auto& [id, d] : devices) Close(d);
  devices.clear();
}
}  // namespace platform_internal

DWORD mciSendCommand(UINT deviceId, UINT message, DWORD flags, void* params) {
  switch (message) {
    case MCI_OPEN: {
      auto* p = static_cast<MCI_OPEN_PARMS*>(params);
      if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
      if ((flags & MCI_OPEN_TYPE) && p->lpstrDeviceType &&
          strcasecmp(p->lpstrDeviceType, "waveaudio") != 0)
        return MCIERR_INVALID_DEVICE_NAME;
      Device d;
      if (!(flags & MCI_OPEN_ELEMENT) || !p->lpstrElementName ||
          !ReadWave(p->lpstrElementName, &d.durationMs))
        return MCIERR_FILE_NOT_FOUND;
      d.path = p->lpstrElementName;
      UINT id = nextDevice++;
      if (nextDevice == MCI_ALL_DEVICE_ID) nextDevice = 1;
      devices[id] = d;
      p->wDeviceID = id;
      return 0;
    }
    case MCI_PLAY: {
      auto it = devices.find(deviceId);
      if (it == devices.end()) return MCIERR_INVALID_DEVICE_ID;
      Device& d = it->second;
      if (seam().active) {
        seam().sounds.push_back(d.path);
        return 0;
      }
      if (!HaveApplication() || QMediaDevices::audioOutputs().isEmpty()) return 0;
      if (flags & MCI_WAIT) {
        PlayAndWait(d);
      } else {
        Close(d);
        d.effect = new QSoundEffect;
        d.effect->setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(d.path.c_str())));
        d.effect->play();
      }
      return 0;
    }
    case MCI_CLOSE: {
      if (deviceId == MCI_ALL_DEVICE_ID) {
        CloseAllSounds();
        return 0;
      }
      auto it = devices.find(deviceId);
      if (it == devices.end()) return MCIERR_INVALID_DEVICE_ID;
      Close(it->second);
      devices.erase(it);
      return 0;
    }
    default:
      return MCIERR_UNRECOGNIZED_COMMAND;
  }
}
