// Wave files through the media control interface, played by the sound module (Qt
// Multimedia), which is loaded with the first sound played or prepared for. A play with
// MCI_WAIT returns when the sound has ended; it returns at once, silently, when there is
// no audio device, no sound module or the sound cannot be played.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <strings.h>
#include <utility>

#include "platform/services/internal.h"
#include "platform/services/modules/modules.h"
#include "platform/sound.h"
#include "platform/testing/internal.h"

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
  void* playing = nullptr;  // a sound playing without MCI_WAIT, from the sound module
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
  if (d.playing) layer_modules::LoadSound()->Stop(std::exchange(d.playing, nullptr));
}

}  // namespace

namespace platform_internal {
void CloseAllSounds() {
  for (auto& [id, d] : devices) Close(d);
  devices.clear();
}
}  // namespace platform_internal

void PrepareSound() { layer_modules::LoadSound(); }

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
      layer_modules::Sound* sound = layer_modules::LoadSound();
      if (!sound || !sound->HaveOutput()) return 0;
      const QString path = QString::fromLocal8Bit(d.path.c_str());
      if (flags & MCI_WAIT) {
        sound->PlayAndWait(path, d.durationMs);
      } else {
        Close(d);
        d.playing = sound->Start(path);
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
