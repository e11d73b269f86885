#include "sound.h"

#include "core/vault.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace vornak {
namespace {

class EffectPlayer final : public SoundBackend {
public:
    void play(const QString &path, bool fallBackToSystemSound) override {
        if (!QFileInfo(path).isFile()) {
            if (fallBackToSystemSound)
                QApplication::beep();
            return;
        }
        if (!m_effect)
            m_effect = new QSoundEffect(qApp);
        m_effect->stop();
        m_effect->setSource(QUrl::fromLocalFile(path));
        m_effect->play();
    }

private:
    QSoundEffect *m_effect = nullptr;
};

SoundBackend *g_backend = nullptr;

SoundBackend &Backend() {
    static EffectPlayer real;
    return g_backend ? *g_backend : real;
}

} // namespace

void SetSoundBackend(SoundBackend *backend) { g_backend = backend; }

void PlayWave(const QString &path) { Backend().play(path, false); }

void PlayTheme(const QString &dataPath) { Backend().play(dataPath + kSoundFile, true); }

} // namespace vornak
