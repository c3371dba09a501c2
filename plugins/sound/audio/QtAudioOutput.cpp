#include "plugins/sound/audio/QtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QSemaphore>
#include <QThread>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "plugins/sound/model/PlaybackFeed.h"
#include "plugins/sound/model/SampleRing.h"

namespace {

// How long Open waits for the sink to start.
constexpr int START_TIMEOUT_MS = 3000;
// The sink's own buffer, in milliseconds of sound: short, the ring holds the rest.
constexpr int SINK_BUFFER_MS = 50;

// Once an audio device is in use, Qt Multimedia runs the audio service's threads and
// keeps them for the whole process; it must not be unloaded with this library, which the
// host releases at exit. Marking it never-to-unload keeps it for the process.
void KeepQtMultimediaLoaded()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&QMediaDevices::defaultAudioOutput), &info) != 0 && info.dli_fname != nullptr)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Qt Multimedia also holds blocks it allocated while being initialised at load; unloaded
// with this library they would be lost. It stays for the process from the start (by its
// name: while this library is still being initialised, the address lookup above would
// name this library rather than Qt's).
[[maybe_unused]] const bool g_bQtMultimediaKept =
    dlopen("libQt6Multimedia.so." QT_STRINGIFY(QT_VERSION_MAJOR), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;

// The ring as a sequential device the sink pulls from; it always delivers what is asked
// for (PlaybackFeed), so the sink never stalls or goes idle.
class RingReader final : public QIODevice {
public:
    RingReader(SampleRing& a_ring, const std::atomic<bool>& a_paused) : m_feed(a_ring), m_paused(a_paused) {}

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return QIODevice::bytesAvailable() + qint64(PlaybackFeed::PREROLL_SAMPLES) * 2;
    }

protected:
    qint64 readData(char* a_pData, qint64 a_nMaxBytes) override
    {
        // In pieces through an aligned buffer: the sink's buffer need not be.
        const size_t count = size_t(std::max<qint64>(a_nMaxBytes, 0) / 2);
        const bool paused = m_paused.load(std::memory_order_relaxed);
        for (size_t done = 0; done < count;) {
            int16_t chunk[512];
            const size_t n = std::min(count - done, std::size(chunk));
            m_feed.Fill(chunk, n, paused);
            std::memcpy(a_pData + done * 2, chunk, n * 2);
            done += n;
        }
        return qint64(count) * 2;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    PlaybackFeed m_feed;
    const std::atomic<bool>& m_paused;
};

// The thread that owns the sink and runs the event loop that feeds it.
class SinkThread final : public QThread {
public:
    SinkThread(const QAudioDevice& a_device, const QAudioFormat& a_format, SampleRing& a_ring,
               const std::atomic<bool>& a_paused)
        : m_device(a_device), m_format(a_format), m_ring(a_ring), m_paused(a_paused)
    {
    }

    // After start(): true once the sink plays, or when it is still starting after the
    // time-out (it may yet come up); false when it failed.
    bool WaitForStart()
    {
        if (!m_started.tryAcquire(1, START_TIMEOUT_MS)) return true;
        return m_bPlaying;
    }

protected:
    void run() override
    {
        RingReader reader(m_ring, m_paused);
        reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QAudioSink sink(m_device, m_format);
        sink.setBufferSize(m_format.bytesForDuration(qint64(SINK_BUFFER_MS) * 1000));
        sink.start(&reader);
        m_bPlaying = sink.error() == QAudio::NoError && sink.state() != QAudio::StoppedState;
        m_started.release();
        if (m_bPlaying) exec();
        sink.stop();
    }

private:
    QAudioDevice m_device;
    QAudioFormat m_format;
    SampleRing& m_ring;
    const std::atomic<bool>& m_paused;
    QSemaphore m_started;
    bool m_bPlaying = false; // written before m_started is released
};

class QtAudioOutput final : public IAudioOutput {
public:
    ~QtAudioOutput() override { Close(); }

    bool Open(SampleRing& a_ring, uint32_t a_nSampleRate) override
    {
        Close();
        // The sink's thread needs Qt's event loop, which needs an application.
        if (QCoreApplication::instance() == nullptr) return false;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) return false;
        QAudioFormat format;
        format.setSampleRate(int(a_nSampleRate));
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format)) return false;
        KeepQtMultimediaLoaded();

        m_pThread = std::make_unique<SinkThread>(device, format, a_ring, m_paused);
        m_pThread->start();
        if (m_pThread->WaitForStart()) return true;
        Close();
        return false;
    }

    void SetPaused(bool a_bPaused) override { m_paused.store(a_bPaused, std::memory_order_relaxed); }

    void Close() override
    {
        if (!m_pThread) return;
        m_pThread->quit();
        m_pThread->wait();
        m_pThread.reset();
        m_paused.store(false, std::memory_order_relaxed);
    }

private:
    std::atomic<bool> m_paused{false};
    std::unique_ptr<SinkThread> m_pThread;
};

} // namespace

std::unique_ptr<IAudioOutput> MakeQtAudioOutput()
{
    return std::make_unique<QtAudioOutput>();
}
