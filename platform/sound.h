#pragma once
// Wave-file playback through the media control interface.
#include "platform/types.h"

enum : UINT { MCI_OPEN = 0x0803, MCI_CLOSE = 0x0804, MCI_PLAY = 0x0806 };
enum : DWORD {
  MCI_NOTIFY = 0x00000001,
  MCI_WAIT = 0x00000002,
  MCI_OPEN_ELEMENT = 0x00000200,
  MCI_OPEN_TYPE = 0x00002000,
};

struct MCI_OPEN_PARMS {
  DWORD dwCallback;
  UINT wDeviceID;          // set by MCI_OPEN
  const char* lpstrDeviceType;   // "waveaudio"
  const char* lpstrElementName;  // the file
  const char* lpstrAlias;
};
struct MCI_PLAY_PARMS {
  DWORD dwCallback;
  DWORD dwFrom;
  DWORD dwTo;
};
struct MCI_GENERIC_PARMS {
  DWORD dwCallback;
};

// MCI_OPEN fails (nonzero) when the file is missing or not a wave file. MCI_PLAY with
// MCI_WAIT returns when the sound has ended; without an audio device it returns at once.
DWORD mciSendCommand(UINT deviceId, UINT message, DWORD flags, void* params);

// Makes ready for the first sound: the program calls it when the sound is switched on,
// so that first click is not held up by loading what plays it.
void PrepareSound();
