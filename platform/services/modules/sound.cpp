// The sound module: wave files on Qt Multimedia.
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include "platform/services/modules/modules.h"

namespace {

class QtSound : public layer_modules::Sound {
 public:
  bool HaveOutput() override { return !QMediaDevices::audioOutputs().isEmpty(); }

  // The effect reports the end of playing once its data is handed to the sound server,
  // which for a short click is long before it has been heard; ending the effect then
  // would cut the click off. So the wait also lasts the file's own length from the start.
  void PlayAndWait(const QString& path, long durationMs) override {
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
      qint64 left = durationMs - playing.elapsed();
      if (left > 0) QTimer::singleShot(static_cast<int>(left), &loop, &QEventLoop::quit);
      else loop.quit();
    });
    QTimer::singleShot(static_cast<int>(durationMs + 2000), &loop, &QEventLoop::quit);
    effect.setSource(QUrl::fromLocalFile(path));
    startWhenReady();
    if (effect.status() == QSoundEffect::Error) return;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }

  void* Start(const QString& path) override {
    auto* effect = new QSoundEffect;
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
    return effect;
  }

  void Stop(void* playing) override {
    auto* effect = static_cast<QSoundEffect*>(playing);
    effect->stop();
    delete effect;
  }
};

}  // namespace

extern "C" Q_DECL_EXPORT layer_modules::Sound* ZiffraSoundModule() {
  static QtSound sound;
  return &sound;
}
